// The game's own template table read back the way every screen reads it:
// through the text-style facade, into text formats and glow filters.
#include <gtest/gtest.h>

#include <memory>

#include "app/base/GlobalText.h"
#include "data/LayoutTables.h"
#include "veltmark/graphic/ITextViewFactory.h"

namespace {

using app::GlobalText;

// Builds plain filters from the template's arguments, like the view manager.
class FilterFactory : public veltmark::graphic::ITextViewFactory {
 public:
  // The tests here look at formats and filters alone, so there is no text field to supply.
  std::shared_ptr<veltmark::graphic::ITextField> createStyledTextField() override { return nullptr; }
  // Each argument may be unset; value_or then keeps the default that the new GlowFilter started
  // with.
  std::shared_ptr<platform::display::GlowFilter> createGlowFilter(
      const veltmark::graphic::GlowFilterArgs& args) override {
    platform::display::GlowFilter filter;
    filter.color = args.color.value_or(filter.color);
    filter.alpha = args.alpha.value_or(filter.alpha);
    filter.blurX = args.blurX.value_or(filter.blurX);
    filter.blurY = args.blurY.value_or(filter.blurY);
    filter.strength = args.strength.value_or(filter.strength);
    filter.quality = args.quality.value_or(filter.quality);
    filter.inner = args.inner.value_or(filter.inner);
    filter.knockout = args.knockout.value_or(filter.knockout);
    // Every call makes a new object. When two fonts later yield the same pointer, the sharing
    // therefore comes from GlobalText and not from this factory.
    return std::make_shared<platform::display::GlowFilter>(filter);
  }
};

class TemplatesThroughGlobalText : public testing::Test {
 protected:
  // Runs once for all tests of the suite. The tables are registered and old state is dropped
  // before initData. The factory is a local, so GlobalText must not use it after this function
  // returns.
  static void SetUpTestSuite() {
    data::registerLayoutTables();
    GlobalText::reset();
    FilterFactory factory;
    GlobalText::initData(factory);
  }
  static void TearDownTestSuite() { GlobalText::reset(); }
};

TEST_F(TemplatesThroughGlobalText, FontTemplatesBecomeTextFormats) {
  // The expected formats, with a left margin of 0 for the three fonts whose templates name none.
  const struct {
    const char* name;
    const char* face;
    double size;
    int color;
    const char* align;
    double leftMargin;
  } cases[] = {
      {"fontButton", "Ashen Display", 25, 0x6B2E2B, "center", 0},
      {"fontVersion", "Roboto Bold", 14, 0xFECB00, "left", 0},
      {"fontStatistic2", "Ashen Display", 40, 0x83644E, "right", 0},
      {"fontTutorialInfo", "Ashen Display", 14, 0xBF7B49, "center", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const veltmark::graphic::VltTextFormat format = GlobalText::createTextFormat(c.name);
    EXPECT_EQ(format.font, c.face);
    EXPECT_EQ(format.size, c.size);
    EXPECT_EQ(format.color, c.color);
    EXPECT_EQ(format.align, c.align);
    EXPECT_EQ(format.leftMargin, c.leftMargin);
    // Kerning is no field of the templates, so the facade has to turn it on itself.
    EXPECT_TRUE(format.kerning);
  }
}

// Follows a font's filter name to its glow. The color also tells the families apart:
// glowButtonStart is 0xCEDA61 on the tablet and 0xEFFF55 on the phone.
TEST_F(TemplatesThroughGlobalText, GlowTemplatesBecomeFiltersOfTheirFonts) {
  const auto button = GlobalText::getFilterFromFont("fontButton");  // glowButtonStart
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->color, 0xCEDA61u);
  EXPECT_EQ(button->alpha, 1.0);
  EXPECT_EQ(button->blurX, 6.0);
  EXPECT_EQ(button->blurY, 6.0);
  EXPECT_EQ(button->strength, 10.0);
  EXPECT_EQ(button->quality, 1);
  EXPECT_FALSE(button->inner);
  EXPECT_FALSE(button->knockout);

  EXPECT_EQ(GlobalText::getFilterFromFont("fontVersion"), nullptr);  // no glow named
  const auto price = GlobalText::getFilterFromFont("fontButtonPrice");
  const auto rank = GlobalText::getFilterFromFont("fontButtonRank");
  ASSERT_NE(price, nullptr);
  // Compares the pointers, not the values, so two equal but separate filters would fail.
  EXPECT_EQ(price, rank);  // both name glowButtonRank: one shared filter
}

}  // namespace
