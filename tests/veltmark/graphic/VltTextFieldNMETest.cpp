#include <gtest/gtest.h>

#include <functional>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Font.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "support/JoinPath.h"
#include "veltmark/graphic/FakeTextEngine.h"
#include "veltmark/graphic/VltRenderData.h"
#include "veltmark/graphic/VltSpriteNME.h"
#include "veltmark/graphic/VltTextFieldAutoSize.h"
#include "veltmark/graphic/VltTextFieldNME.h"

namespace veltmark::graphic {
namespace {

using core::create;
using platform::display::Rectangle;

TEST(VltTextFormat, DefaultsCopyAndTextForm) {
  const VltTextFormat format;
  EXPECT_EQ(format.font, "Times New Roman");
  EXPECT_EQ(format.size, 12);
  EXPECT_EQ(format.color, 0xFFFFFF);
  EXPECT_EQ(format.align, "left");
  const auto copy = format.getCopy();
  EXPECT_NE(copy.get(), &format);
  EXPECT_EQ(copy->toString(), format.toString());
  EXPECT_EQ(format.toString().rfind("Times New Romanleft0false", 0), 0u) << format.toString();
  EXPECT_NE(format.toString().find("12false"), std::string::npos) << "size 12.0 is written 12";
}

TEST(VltTextFieldNME, FrameworkFormatRoundsMostSizesAndDropsUnknownAlignments) {
  auto field = create<VltTextFieldNME>(1.0);
  auto format = std::make_shared<VltTextFormat>();
  format->size = 12.5;
  format->leading = 2.5;
  format->letterSpacing = 0.5;
  format->align = "centre";
  format->underline = true;
  field->set_textFormat(format);
  const auto out = field->getFrameworkTextFormat();
  EXPECT_EQ(out.size, 13);
  EXPECT_EQ(out.leading, 3);
  EXPECT_EQ(out.letterSpacing, 0.5);
  EXPECT_FALSE(out.align.has_value());
  EXPECT_EQ(out.underline, true);
  field->dispose();
}

TEST(VltTextFieldNME, WhichSettersMarkTheFieldForRedrawing) {
  test::ScopedTextEngine engine;
  auto field = create<VltTextFieldNME>(1.0);
  field->set_text("same");
  field->set_smooth(true);
  struct Case {
    const char* name;
    std::function<void(VltTextFieldNME&)> change;
    bool marks;
  };
  const Case cases[] = {
      {"the same text", [](VltTextFieldNME& f) { f.set_text("same"); }, false},
      {"another text", [](VltTextFieldNME& f) { f.set_text("other"); }, true},
      {"the same html text", [](VltTextFieldNME& f) { f.set_htmlText(""); }, false},
      {"the same smoothing", [](VltTextFieldNME& f) { f.set_smooth(true); }, false},
      {"other smoothing", [](VltTextFieldNME& f) { f.set_smooth(false); }, true},
      {"the same word wrap", [](VltTextFieldNME& f) { f.set_wordWrap(f.get_wordWrap()); }, true},
      {"the same multiline", [](VltTextFieldNME& f) { f.set_multiline(f.get_multiline()); }, true},
      {"the same format", [](VltTextFieldNME& f) { f.set_textFormat(f.get_textFormat()); }, true},
      {"a change inside the format", [](VltTextFieldNME& f) { f.get_textFormat()->size = 30; }, false},
      {"no filters", [](VltTextFieldNME& f) { f.set_filters(IVltTextField::Filters{}); }, true},
      {"an unknown auto-size", [](VltTextFieldNME& f) { f.set_autoSize(9); }, true},
      {"the same width", [](VltTextFieldNME& f) { f.set_width(f.get_textField()->get_width()); }, false},
      {"another width", [](VltTextFieldNME& f) { f.set_width(77); }, true},
      {"a position", [](VltTextFieldNME& f) { f.set_x(5); }, false},
  };
  for (const auto& c : cases) {
    field->cacheBitmap();
    ASSERT_FALSE(field->get_changed());
    c.change(*field);
    EXPECT_EQ(field->get_changed(), c.marks) << c.name;
  }
  field->dispose();
}

// The worked example: a text measured 100.2 x 19.6 units.
std::shared_ptr<VltTextFieldNME> measuredField(test::ScopedTextEngine& engine, double scale,
                                               const char* align) {
  engine.engine->perRun = true;
  engine.engine->width = 100.2;
  engine.engine->ascent = 15.6;
  engine.engine->descent = 4;
  auto field = create<VltTextFieldNME>(scale);
  auto format = std::make_shared<VltTextFormat>();
  format->align = align;
  field->set_textFormat(format);
  field->set_text("x");
  return field;
}

TEST(VltTextFieldNME, ThePictureHasInsetsAroundTheMeasuredText) {
  test::ScopedTextEngine engine;
  auto field = measuredField(engine, 2.0, "left");
  field->cacheBitmap();
  EXPECT_EQ(field->get_textRealWidth(), 101);
  EXPECT_EQ(field->get_textRealHeight(), 20);
  EXPECT_EQ(field->get_textBoxWidth(), 165);
  EXPECT_EQ(field->get_textBoxHeight(), 34);
  const auto& picture = field->get_bitmap()->get_bitmapData();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 330);
  EXPECT_EQ(picture->height(), 68);
  EXPECT_EQ(field->get_offsetX(), -64);
  EXPECT_EQ(field->get_offsetY(), -14);
  // The text (at the field's 2-unit gutter) starts hInset pixels in.
  EXPECT_EQ(picture->getPixel32(63 + 4, 14 + 4) >> 24, 0u);
  EXPECT_EQ(picture->getPixel32(64 + 4, 14 + 4) >> 24, 0xFFu);
  EXPECT_EQ(field->getBounds(nullptr), (Rectangle{-64, -14, 330, 68}));
  field->dispose();

  auto centred = measuredField(engine, 2.0, "center");
  centred->set_width(200);
  centred->cacheBitmap();
  EXPECT_EQ(centred->get_offsetX(), 35);
  centred->dispose();
}

// Sizes and bounds come from the layout alone: a field that is measured but
// never shown draws no picture, and the picture drawn when it is rendered
// fits the bounds measured before.
TEST(VltTextFieldNME, MeasuringDrawsNothingAndRenderingDrawsWhatWasMeasured) {
  test::ScopedTextEngine engine;
  VltRenderData data(std::make_shared<platform::display::Sprite>(),
                     std::make_shared<platform::display::Sprite>());
  // At the scale it is rendered at, so that rendering keeps the measure.
  auto field = measuredField(engine, 1.0, "center");
  field->set_width(200);
  EXPECT_EQ(field->get_width(), 200);
  const Rectangle measured = field->getBounds(nullptr);
  EXPECT_EQ(measured, (Rectangle{17, -7, 165, 34}));
  EXPECT_FALSE(field->get_changed());
  EXPECT_TRUE(field->get_pictureChanged());
  EXPECT_FALSE(field->get_bitmap()->get_bitmapData()) << "measured, not drawn";

  field->render(data, VltMatrix());
  EXPECT_FALSE(field->get_pictureChanged());
  const auto picture = field->get_bitmap()->get_bitmapData();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), measured.width);
  EXPECT_EQ(picture->height(), measured.height);
  EXPECT_EQ(field->getBounds(nullptr), measured);
  field->render(data, VltMatrix());
  EXPECT_EQ(field->get_bitmap()->get_bitmapData(), picture) << "nothing changed: not drawn again";

  // A new text is measured at once; the old picture stays until the next
  // rendering draws the new one.
  field->set_text("a longer text");
  EXPECT_NE(field->getBounds(nullptr), measured);
  EXPECT_EQ(field->get_bitmap()->get_bitmapData(), picture);
  field->render(data, VltMatrix());
  EXPECT_NE(field->get_bitmap()->get_bitmapData(), picture);
  EXPECT_EQ(field->get_bitmap()->get_bitmapData()->width(), field->getBounds(nullptr).width);
  field->dispose();
  data.dispose();
}

TEST(VltTextFieldNME, AnEmptyTextGetsATransparentPictureOfOneUnit) {
  test::ScopedTextEngine engine;
  auto field = create<VltTextFieldNME>(2.0);
  field->cacheBitmap();
  EXPECT_EQ(field->get_textBoxWidth(), 1);
  EXPECT_EQ(field->get_textBoxHeight(), 1);
  const auto& picture = field->get_bitmap()->get_bitmapData();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 2);
  EXPECT_EQ(picture->height(), 2);
  for (std::uint32_t pixel : picture->pixels()) EXPECT_EQ(pixel, 0u);
  field->dispose();
}

TEST(VltTextFieldNME, HeightIsTheMeasuredTextWhenAutoSized) {
  test::ScopedTextEngine engine;
  auto field = measuredField(engine, 1.0, "left");
  field->set_autoSize(VltTextFieldAutoSize::LEFT);
  EXPECT_EQ(field->get_height(), 20);
  field->set_autoSize(VltTextFieldAutoSize::NONE);
  field->set_height(50);
  // Measuring auto-sizes the framework field, which then keeps that height.
  const double height = field->get_height();
  EXPECT_EQ(height, field->get_textField()->get_height());
  EXPECT_NEAR(height, 23.6, 1e-9);
  EXPECT_EQ(field->get_autoSize(), VltTextFieldAutoSize::NONE);
  field->dispose();
}

TEST(VltTextFieldNME, HtmlTextTakesPrecedenceAndHasAStringForm) {
  test::ScopedTextEngine engine;
  auto field = create<VltTextFieldNME>(1.0);
  field->set_htmlText("<b>A</b>");
  field->set_text("zzz");
  field->cacheBitmap();
  EXPECT_EQ(field->get_textField()->get_text(), "A");
  EXPECT_EQ(field->getHtmlString(), "<b>A</b>");
  field->set_htmlText("");
  field->cacheBitmap();
  EXPECT_EQ(field->get_textField()->get_text(), "zzz");
  field->set_htmlText(nullptr);
  EXPECT_EQ(field->getHtmlString(), "<font face='Times New Roman' size='12' align='left'><b>zzz</b></font>");
  field->set_textFormat(nullptr);
  EXPECT_EQ(field->getHtmlString(), "<font face='Times New Roman' size='12' align='left'><b>zzz</b></font>")
      << "a null format reads as the default one";
  field->cacheBitmap();
  field->dispose();
}

TEST(VltTextFieldNME, RedrawsWhenTheRoundedScaleOnScreenChanges) {
  test::ScopedTextEngine engine;
  VltRenderData data(std::make_shared<platform::display::Sprite>(),
                     std::make_shared<platform::display::Sprite>());
  auto outer = create<VltSpriteNME>();
  auto inner = create<VltSpriteNME>();
  auto field = create<VltTextFieldNME>(2.0);
  field->set_text("hello");
  outer->addChild(inner);
  inner->addChild(field);
  outer->set_scaleX(0.5);
  inner->set_scaleX(1.5);
  outer->render(data, VltMatrix());
  EXPECT_DOUBLE_EQ(field->renderScale, 0.8);
  EXPECT_DOUBLE_EQ(field->get_hdScale(), 0.8);
  const auto picture = field->get_bitmap()->get_bitmapData();
  inner->set_scaleX(1.56);  // 0.78 rounds up to 0.8 as well
  outer->render(data, VltMatrix());
  EXPECT_EQ(field->get_bitmap()->get_bitmapData(), picture);
  EXPECT_EQ(data.textsPlace->numChildren(), 1);
  EXPECT_TRUE(field->get_bitmap()->get_visible());

  // Squeezed to nothing: nothing is drawn, and nothing breaks.
  outer->set_scaleX(0);
  outer->render(data, VltMatrix());
  EXPECT_FALSE(field->get_bitmap()->get_visible());
  outer->dispose();
  data.dispose();
}

TEST(VltTextFieldNME, LockedTextsAreNotShown) {
  test::ScopedTextEngine engine;
  VltRenderData data(std::make_shared<platform::display::Sprite>(),
                     std::make_shared<platform::display::Sprite>());
  auto field = create<VltTextFieldNME>(1.0);
  field->set_text("hello");
  VltTextFieldNME::LOCK_TEXT = true;
  field->render(data, VltMatrix());
  VltTextFieldNME::LOCK_TEXT = false;
  EXPECT_EQ(data.textsPlace->numChildren(), 0);
  EXPECT_FALSE(field->get_changed()) << "the matrix rebuild still measured it";
  EXPECT_FALSE(field->get_pictureChanged()) << "and the rendering drew it";
  field->dispose();
  data.dispose();
}

TEST(VltTextFieldNME, TheDebugModeFramesThePictureAndTheFieldsBox) {
  test::ScopedTextEngine engine;
  VltRenderData data(std::make_shared<platform::display::Sprite>(),
                     std::make_shared<platform::display::Sprite>());
  auto field = measuredField(engine, 2.0, "left");
  field->set_width(150);
  field->set_height(30);
  VltTextFieldNME::SHOW_TEXT_RECTANGLE = true;
  field->render(data, VltMatrix());
  VltTextFieldNME::SHOW_TEXT_RECTANGLE = false;
  const auto& picture = *field->get_bitmap()->get_bitmapData();
  EXPECT_EQ(picture.getPixel32(0, 0), 0xFF80FF80u);
  EXPECT_EQ(picture.getPixel32(1, 30), 0xFF80FF80u);
  EXPECT_EQ(picture.getPixel32(2, 2), 0u);
  ASSERT_TRUE(field->get_bitmapFull());
  const auto& full = *field->get_bitmapFull()->get_bitmapData();
  EXPECT_EQ(full.width(), 150);
  EXPECT_EQ(full.getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(data.textsPlace->numChildren(), 2);
  EXPECT_DOUBLE_EQ(field->get_bitmapFull()->get_matrix().a, 1 / field->get_hdScale())
      << "shown at 1 / hdScale";
  field->dispose();
  data.dispose();
}

TEST(VltTextFieldNME, BoundsTowardTheParentAreNotDisplacedTwice) {
  test::ScopedTextEngine engine;
  auto parent = create<VltSpriteNME>();
  auto field = measuredField(engine, 1.0, "left");
  parent->addChild(field);
  const Rectangle bounds = field->getBounds(parent.get());
  EXPECT_DOUBLE_EQ(bounds.x, -32);
  EXPECT_DOUBLE_EQ(bounds.y, -7);
  EXPECT_DOUBLE_EQ(bounds.width, 165);
  EXPECT_DOUBLE_EQ(bounds.height, 34);
  field->set_x(10);
  EXPECT_DOUBLE_EQ(field->getBounds(parent.get()).x, -22);
  parent->dispose();
}

TEST(VltTextFieldNME, IsTheTextFieldOfTheStyleFacade) {
  test::ScopedTextEngine engine;
  std::shared_ptr<ITextField> styled = create<VltTextFieldNME>(1.0);
  VltTextFormat format;
  format.size = 20;
  styled->setTextFormat(format);
  styled->set_text("styled");
  auto glow = std::make_shared<platform::display::GlowFilter>();
  styled->set_filters({nullptr, glow});
  styled->set_x(3);
  auto view = std::dynamic_pointer_cast<VltTextFieldNME>(styled);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->get_textFormat()->size, 20);
  EXPECT_EQ(view->get_text(), "styled");
  EXPECT_EQ(view->get_filters().size(), 1u) << "null filters are dropped";
  EXPECT_EQ(view->get_x(), 3);
  view->dispose();
}

#ifdef VELTMARK_FONT_DIR
TEST(VltTextFieldNME, ARealFontDrawsInsideTheTextBoxWithItsGlowAround) {
  platform::display::TextEngine::install(nullptr);
  platform::display::Font::registerFont(
      platform::display::Font("Test Sans", test_support::joinPath(VELTMARK_FONT_DIR, "/PTS55F.ttf")));
  auto field = create<VltTextFieldNME>(1.0);
  auto format = std::make_shared<VltTextFormat>();
  format->font = "Test Sans";
  format->size = 24;
  format->color = 0x000000;
  field->set_textFormat(format);
  field->set_text("Veltmark");
  field->cacheBitmap();
  const auto& picture = field->get_bitmap()->get_bitmapData();
  ASSERT_TRUE(picture);
  ASSERT_GT(field->get_textRealWidth(), 60);
  const int hInset = -field->get_offsetX();
  const int vInset = -field->get_offsetY();
  int inked = 0;
  for (int y = 0; y < picture->height(); ++y) {
    for (int x = 0; x < picture->width(); ++x) {
      if ((picture->getPixel32(x, y) >> 24) == 0) continue;
      ++inked;
      EXPECT_GE(x, hInset);
      EXPECT_LE(x, hInset + field->get_textRealWidth() + 4);
      EXPECT_GE(y, vInset);
      EXPECT_LE(y, vInset + field->get_textRealHeight() + 4);
    }
  }
  EXPECT_GT(inked, 100);

  platform::display::GlowFilter glow;
  glow.color = 0xFF0000;
  glow.blurX = glow.blurY = 6;
  field->set_filters(IVltTextField::Filters{glow});
  field->cacheBitmap();
  const auto& glowing = field->get_bitmap()->get_bitmapData();
  int red = 0;
  for (std::uint32_t pixel : glowing->pixels()) {
    if ((pixel >> 24) > 0x40 && ((pixel >> 16) & 0xFF) > 0xC0 && (pixel & 0xFF) < 0x40) ++red;
  }
  EXPECT_GT(red, 100) << "the glow shows around the black letters";
  field->dispose();
}
#endif

}  // namespace
}  // namespace veltmark::graphic
