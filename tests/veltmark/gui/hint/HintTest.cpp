/*
 * Checks how a hint is placed beside a target and shown on screen. The connector does the
 * geometry: it puts the hint rectangle at a side of the target, a margin away, and moves on to
 * other sides when it does not fit the view. The window wraps a view with a named text field and
 * background, stretches the background around the text, and holds the side and area used for
 * placing. The layer keeps windows by index, attaches them to its container when shown, and
 * disposes them with itself. Text is measured by a fake engine with fixed metrics, so the expected
 * sizes can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/TextField.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/graphic/FakeTextEngine.h"
#include "veltmark/graphic/GraphicTestViews.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltSpriteNME.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/hint/HintConnector.h"
#include "veltmark/gui/hint/HintLayer.h"
#include "veltmark/gui/hint/HintWindow.h"

namespace veltmark::gui::hint {
namespace {

using core::create;
using platform::display::Rectangle;

Rectangle rect(double x, double y, double w, double h) { return Rectangle{x, y, w, h}; }

// Gives the placement tests one geometry: a target spanning x 100 to 140 and y 100 to 120, a 60 x
// 30 hint and a gap of 2.
HintConnector connector(UiSideType side, UiAlignmentType alignment, Rectangle view) {
  HintConnector c;
  c.dockSide = side;
  c.alignment = alignment;
  c.margin = 2;
  c.target = rect(100, 100, 40, 20);
  c.hint = rect(0, 0, 60, 30);
  c.viewRect = view;
  return c;
}

TEST(HintConnector, SidesAreTriedInTheirOrder) {
  // The number counts steps away from the preferred side: 0 is that side itself, 3 the last
  // alternative, and 4 has no side left.
  EXPECT_EQ(HintConnector::getNextDockSide(UiSideType::RIGHT, 1), UiSideType::LEFT);
  EXPECT_EQ(HintConnector::getNextDockSide(UiSideType::BOTTOM, 3), UiSideType::RIGHT);
  EXPECT_EQ(HintConnector::getNextDockSide(UiSideType::TOP, 0), UiSideType::TOP);
  EXPECT_EQ(HintConnector::getNextDockSide(UiSideType::LEFT, 4), std::nullopt);
  EXPECT_EQ(toString(UiSideType::BOTTOM), "UiSideType.BOTTOM");
  EXPECT_EQ(toString(UiAlignmentType::CENTER), "UiAlignmentType.CENTER");
}

TEST(HintConnector, PlacesAlongTheSideClampedOnlyAlongIt) {
  struct Case {
    const char* name;
    UiSideType side;
    UiAlignmentType alignment;
    Rectangle view;
    double x, y;
  };
  // Centred below gives x = 100 + (40 - 60) / 2 = 90 and y = 100 + 20 + 2 = 122. A view starting
  // at 95 raises x to 95, and one ending at 140 lowers it to 140 - 60 = 80. On the left, x = 100 -
  // 2 - 60 = 38 and y = 120 - 30 = 90. In the last case x = 142 stays although the view ends at
  // 120, since clamping across the side would push the hint over its target.
  const Case cases[] = {
      {"centred below", UiSideType::BOTTOM, UiAlignmentType::CENTER, {0, 0, 1024, 768}, 90, 122},
      {"clamped to the left edge", UiSideType::BOTTOM, UiAlignmentType::CENTER, {95, 0, 929, 768}, 95, 122},
      {"clamped to the right edge", UiSideType::BOTTOM, UiAlignmentType::CENTER, {0, 0, 140, 768}, 80, 122},
      {"left, bottoms aligned", UiSideType::LEFT, UiAlignmentType::RIGHT_BOTTOM, {0, 0, 1024, 768}, 38, 90},
      {"above, lefts aligned", UiSideType::TOP, UiAlignmentType::LEFT_TOP, {0, 0, 1024, 768}, 100, 68},
      {"right, not clamped across", UiSideType::RIGHT, UiAlignmentType::LEFT_TOP, {0, 0, 120, 768}, 142, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HintConnector h = connector(c.side, c.alignment, c.view);
    h.updatePosition(c.side, c.alignment);
    EXPECT_DOUBLE_EQ(h.hint.x, c.x);
    EXPECT_DOUBLE_EQ(h.hint.y, c.y);
  }
}

TEST(HintConnector, KeepsTheFirstSideThatFitsAndTheFourthWhenNoneDoes) {
  // Above, y would be 100 - 2 - 30 = 68, over the view's top at 90. Left and right would both fit
  // at y = 95, so the 122 shows that the opposite side is tried next.
  HintConnector top = connector(UiSideType::TOP, UiAlignmentType::CENTER, {0, 90, 1024, 678});
  EXPECT_TRUE(top.updateConnect());
  EXPECT_DOUBLE_EQ(top.hint.y, 122) << "below";
  // The side that was used does not replace the preferred one.
  EXPECT_EQ(top.dockSide, UiSideType::TOP);

  // The view is exactly the target, 40 x 20, so a 60 x 30 hint fits at no side.
  HintConnector none = connector(UiSideType::LEFT, UiAlignmentType::CENTER, {100, 100, 40, 20});
  EXPECT_FALSE(none.updateConnect());
  EXPECT_DOUBLE_EQ(none.hint.y, 122) << "left at the fourth try, below";
}

// A window around a 120 x 40 text and a 100 x 50 background.
class HintWindowTest : public testing::Test {
 protected:
  // The text measures 116 + 4 = 120 wide and 30 + 10 = 40 high. Both children get their names
  // before the window is built around the view. The width of 80 is set first as well, because it
  // is the one restored when autosizing is switched off.
  void SetUp() override {
    engine.engine->perRun = true;
    engine.engine->width = 116;  // the auto-sized field adds its 4-unit gutter
    engine.engine->ascent = 30;
    engine.engine->descent = 10;
    view = create<graphic::VltSpriteNME>();
    auto back = graphic::test::bitmap(1, 0, 100, 50);
    back->set_name(HintWindow::BACK_IMAGE_NAME);
    view->addChild(back);
    auto text = create<graphic::VltTextFieldNME>(1.0);
    text->set_width(80);
    text->set_name(HintWindow::TEXT_FIELD_NAME);
    view->addChild(text);
    window = create<HintWindow>(view, rect(0, 0, 1024, 768));
  }
  // The layer tests have already disposed the window through its layer, so this can be a second
  // call and dispose has to accept that.
  void TearDown() override { window->dispose(); }

  // Declared first and so destroyed last: the engine outlives the text field held by the view and
  // the window.
  graphic::test::ScopedTextEngine engine;
  std::shared_ptr<graphic::VltSpriteNME> view;
  std::shared_ptr<HintWindow> window;
};

TEST_F(HintWindowTest, ANewWindowIsHiddenWithItsMarginsAndStretchesItsBackgroundAroundTheText) {
  EXPECT_FALSE(view->get_visible());
  EXPECT_EQ(window->get_textHMargin(), 5);
  EXPECT_EQ(window->get_textVMarginTop(), 5);
  EXPECT_EQ(window->get_textVMarginDown(), 5);
  EXPECT_EQ(window->get_margin(), 2);
  window->setText("<b>hint</b>");
  const auto back = window->get_background();
  // The width is 120 plus 5 on either side plus a further 6, or 136, a scale of 1.36 on the
  // 100-wide picture. The height is 40 + 10 + 5 = 55, a scale of 1.1 on 50.
  EXPECT_DOUBLE_EQ(back->get_scaleX() * 100, 120 + 10 + 6);
  EXPECT_DOUBLE_EQ(back->get_scaleY() * 50, 40 + 10 + 5);
  EXPECT_EQ(back->get_x(), -5);
  EXPECT_EQ(back->get_y(), -5);
  EXPECT_EQ(window->get_text()->get_htmlText(), "<b>hint</b>");
}

TEST_F(HintWindowTest, BottomMarginDefaultsToTheTopOne) {
  window->setTextMargin(3, 4);
  EXPECT_EQ(window->get_textVMarginDown(), 4);
  // Zero is a real margin and must not be taken for an omitted one; the oversized value below does
  // fall back to the top margin.
  window->setTextMargin(3, 4, 0);
  EXPECT_EQ(window->get_textVMarginDown(), 0);
  window->setTextMargin(3, 4, 5000000);
  EXPECT_EQ(window->get_textVMarginDown(), 4);
}

TEST_F(HintWindowTest, SwitchingAutosizeOffRestoresTheFirstWidthAndWraps) {
  auto* text = window->get_text();
  EXPECT_FALSE(text->get_wordWrap());
  window->set_autosize(false);
  EXPECT_TRUE(text->get_wordWrap());
  // This is the width the field had before the window was built, not the 120 of the autosized
  // text.
  EXPECT_EQ(text->get_width(), 80);
  window->set_autosize(true);
  EXPECT_FALSE(text->get_wordWrap());
}

TEST_F(HintWindowTest, LayerShowsAndHidesByIndexAndIgnoresIndicesOutsideItsList) {
  auto layerView = create<graphic::VltSpriteNME>();
  auto layer = create<HintLayer>(layerView);
  EXPECT_EQ(layer->addHintWindow(window), 0);
  auto other = create<HintWindow>(create<graphic::VltSpriteNME>(), rect(0, 0, 1024, 768));
  EXPECT_EQ(layer->addHintWindow(other), 1);
  EXPECT_EQ(layer->getHintWindow(-1), nullptr);
  EXPECT_EQ(layer->getHintWindow(2), nullptr);

  window->set_dockSide(UiSideType::BOTTOM);
  layer->showHintAtRect(rect(100, 100, 40, 20), 0);
  EXPECT_TRUE(view->get_visible());
  EXPECT_TRUE(layer->IsVisible(0));
  EXPECT_DOUBLE_EQ(view->get_y(), 122);
  // IsVisible tells whether the window is attached to the layer, not whether its view is drawn, so
  // hiding the window itself does not change the answer.
  window->hide();
  EXPECT_TRUE(layer->IsVisible(0)) << "hide keeps it attached";
  layer->hideHint(0);
  EXPECT_FALSE(layer->IsVisible(0));
  // Showing or hiding at an index without a window does nothing; only -1 has a meaning for
  // hideHint, tested below.
  layer->showHintAtRect(rect(0, 0, 1, 1), 7);
  layer->showHintAtObject(view.get(), -3);
  EXPECT_FALSE(layer->IsVisible(7));
  layer->hideHint(9);

  layer->showHintAtRect(rect(100, 100, 40, 20), 0);
  // A child that is no hint window: hideHint(-1) empties the whole container, not just the
  // attached windows.
  layerView->addChild(graphic::test::bitmap(1));
  layer->hideHint(-1);
  EXPECT_EQ(layerView->get_numChildren(), 0);
  layer->dispose();
  // The layer disposes each window added to it, including the one that was never shown.
  EXPECT_TRUE(window->get_disposed());
  EXPECT_TRUE(other->get_disposed());
}

// A hint shown at a view is placed beside that view's bounds, taken in the
// space of the parent of the layer's container.
TEST_F(HintWindowTest, LayerShowsAHintBesideAViewsBounds) {
  auto stage = create<graphic::VltSpriteNME>();
  auto layerView = create<graphic::VltSpriteNME>();
  stage->addChild(layerView);
  // The group's offset makes the target's own position, (40, 60), differ from its place on the
  // stage: 60 + 40 = 100 and 40 + 60 = 100. Using the local position would put the hint at y = 60
  // + 20 + 2 = 82.
  auto group = create<graphic::VltSpriteNME>();
  group->set_x(60);
  group->set_y(40);
  auto target = graphic::test::bitmap(1, 0, 40, 20);  // at (100, 100, 40, 20) on the stage
  target->set_x(40);
  target->set_y(60);
  group->addChild(target);
  stage->addChild(group);
  auto layer = create<HintLayer>(layerView);
  const int index = layer->addHintWindow(window);
  window->set_dockSide(UiSideType::BOTTOM);

  layer->showHintAtObject(target.get(), index);
  EXPECT_TRUE(layer->IsVisible(index));
  EXPECT_TRUE(view->get_visible());
  EXPECT_DOUBLE_EQ(view->get_x(), 100) << "lefts aligned";
  EXPECT_DOUBLE_EQ(view->get_y(), 100 + 20 + 2) << "below, at the window's margin";
  layer->dispose();
  stage->dispose();
}

// The background lies its margins left of and above the place found for the
// window; only where that would cross the area's top or left edge is it
// moved back inside, so that no caption is cut by the screen.
TEST_F(HintWindowTest, ABackgroundNeverLeavesTheAreaByTheMarginsItLiesAboveItsPlace) {
  auto layer = create<HintLayer>(create<graphic::VltSpriteNME>());
  const int index = layer->addHintWindow(window);
  window->setText("hint");
  window->set_dockSide(UiSideType::BOTTOM);
  layer->showHintAtRect(rect(100, 100, 40, 20), index);
  // The background starts 5 left of and above the view, at (95, 117), so nothing needs moving.
  EXPECT_DOUBLE_EQ(view->get_y(), 122) << "inside the area, the place as found";
  EXPECT_DOUBLE_EQ(view->get_x(), 100);

  window->set_dockSide(UiSideType::TOP);
  // Aligned with the target's left, the view would stand at x = 0 and the background at -5, so
  // both move right by 5. The next placement does the same vertically, with the target at y = 0.
  layer->showHintAtRect(rect(0, 300, 40, 20), index);
  EXPECT_DOUBLE_EQ(window->get_background()->getBounds(view->get_parent()).x, 0) << "its left at the area's";
  window->set_dockSide(UiSideType::LEFT);
  layer->showHintAtRect(rect(400, 0, 40, 20), index);
  EXPECT_DOUBLE_EQ(window->get_background()->getBounds(view->get_parent()).y, 0) << "its top at the area's";
  layer->dispose();
}

// Sprites, 100 x 50 pictures for any clip, and text fields at scale 1.
class PlainManager : public core::VltBaseObject, public virtual graphic::IVltViewManager {
 public:
  // The name is ignored, and createBitmap comes through here too, so either call yields a picture
  // 100 wide.
  ViewPtr createAnimation(const std::string&, bool = false) override {
    return graphic::test::bitmap(1, 0, 100, 50);
  }
  ViewPtr createBitmap(const std::string& name) override { return createAnimation(name); }
  ViewPtr createSprite() override { return create<graphic::VltSpriteNME>(); }
  ViewPtr createTextField() override { return create<graphic::VltTextFieldNME>(1.0); }
  ViewPtr createGraphics() override { return create<graphic::VltSpriteNME>(); }
  ViewPtr createButton(const ViewPtr&, const ViewPtr&, const ViewPtr&, const ViewPtr&,
                       const ViewPtr&) override {
    return create<graphic::VltSpriteNME>();
  }
  platform::display::GlowFilter createGlowFilter(std::uint32_t, double, double, double, double, int, bool,
                                                 bool) override {
    return {};
  }
};

TEST(HintWindowImage, AWidenedBackgroundUnderATextFieldOfItsWidth) {
  // Created before the image, so the engine is in place when the text field is built.
  graphic::test::ScopedTextEngine engine;
  auto manager = create<PlainManager>();
  auto format = std::make_shared<graphic::VltTextFormat>();
  format->size = 18;
  const auto image = HintWindow::createHintWindowImage(*manager, "HintBack", format);
  auto* container = dynamic_cast<graphic::VltViewObjectContainer*>(image.get());
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->get_numChildren(), 2);
  const auto back = container->getChildAt(0);
  EXPECT_EQ(back->get_name(), "back");
  // The picture is widened to 100 * 1.05 = 105, which is the width expected of the text field
  // below.
  EXPECT_DOUBLE_EQ(back->get_scaleX(), 1.05);
  auto text = std::dynamic_pointer_cast<graphic::VltTextFieldNME>(container->getChildAt(1));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->get_name(), "text");
  // Compares pointers: the field holds the given format object, not a copy.
  EXPECT_EQ(text->get_textFormat(), format);
  EXPECT_DOUBLE_EQ(text->get_textField()->get_width(), 105);
  image->dispose();
  manager->dispose();
}

}  // namespace
}  // namespace veltmark::gui::hint
