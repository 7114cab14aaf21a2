/*
 * Checks GlobalText, the static facade that turns the TEMPLATES table into text formats, glow
 * filters and finished text fields. A font entry names a glow entry by its filter key; initData
 * has the factory build the glows, and the create calls hand format, text and filter to a field.
 * RecordingField and RecordingFactory keep what they were given for the tests to read. Templates,
 * glows and the current ScreenConst are static, so the fixture resets them around each test.
 * Device rules are tested by constructing a PhoneProfile, which thereby becomes the current
 * screen.
 */
#include "app/base/GlobalText.h"

#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "app/base/GlobalRes.h"
#include "app/base/ScreenConst.h"
#include "platform/Trace.h"

namespace app {
namespace {

using veltmark::graphic::GlowFilterArgs;
using veltmark::graphic::ITextField;
using veltmark::graphic::ITextViewFactory;
using veltmark::graphic::VltTextFormat;

// A view manager that records what the facade asks of it.
class RecordingField : public ITextField {
 public:
  void setTextFormat(const VltTextFormat& value) override { format = value; }
  std::string set_text(const std::string& value) override { return *(text = value); }
  void set_filters(std::vector<GlobalText::Glow> value) override {
    filters = std::move(value);
    filtersSet = true;
  }
  double set_x(double value) override { return x = value; }
  double set_y(double value) override { return y = value; }
  double set_width(double value) override { return width = value; }
  double set_height(double value) override { return height = value; }
  bool set_multiline(bool value) override { return *(multiline = value); }
  bool set_wordWrap(bool value) override { return *(wordWrap = value); }

  VltTextFormat format;
  // Starts as an empty optional, so a field that was given no text differs from one given an empty
  // string.
  std::optional<std::string> text;
  std::vector<GlobalText::Glow> filters;
  bool filtersSet = false;
  double x = -1, y = -1, width = -1, height = -1;
  std::optional<bool> multiline;
  std::optional<bool> wordWrap;
};

class RecordingFactory : public ITextViewFactory {
 public:
  std::shared_ptr<ITextField> createStyledTextField() override { return std::make_shared<RecordingField>(); }
  // Records the arguments as they arrive, then builds a real filter in which an absent value keeps
  // the GlowFilter default. Alpha and quality are not carried over, so tests read them from
  // glowArgs.
  GlobalText::Glow createGlowFilter(const GlowFilterArgs& args) override {
    glowArgs.push_back(args);
    platform::display::GlowFilter filter;
    filter.color = args.color.value_or(filter.color);
    filter.blurX = args.blurX.value_or(filter.blurX);
    filter.blurY = args.blurY.value_or(filter.blurY);
    filter.strength = args.strength.value_or(filter.strength);
    return std::make_shared<platform::display::GlowFilter>(filter);
  }
  std::vector<GlowFilterArgs> glowArgs;
};

// The smallest template table that shows each rule; its glows are not in
// alphabetical order.
nlohmann::ordered_json fixtureTable() {
  // "title" is the full entry and points to "gold"; "plain" has no filter and a colour that does
  // not parse; "lost" names a glow that is absent; "bare" has a null colour and no other key.
  return nlohmann::ordered_json::parse(R"({
    "font": {
      "title": {"textFace": "Ashen Display", "textSize": 24, "textColor": "0xFECB32", "textAlign": "center",
                "filter": "gold", "leading1": 4, "leftMargin": 2, "rightMargin": 3},
      "plain": {"textFace": "PT Sans", "textSize": 12, "textColor": "not a colour", "textAlign": "left"},
      "lost": {"textFace": "PT Sans", "textSize": 12, "textColor": "0x10", "textAlign": "right", "filter": "nowhere"}
    },
    "glow": {
      "gold": {"color": "0x332200", "alpha": 0.8, "blurX": 8, "blurY": 4, "strength": 3, "quality": 2,
               "inner": false, "knockout": false},
      "bare": {"color": null}
    }
  })");
}

// A phone profile for the device-dependent rules.
class PhoneProfile : public ScreenConst {
 public:
  PhoneProfile(bool iPhone, bool iPhone6, double scale, double sclX6) {
    m_iPhone = iPhone;
    m_iPhone6 = iPhone6;
    m_scale = scale;
    m_sclX6 = sclX6;
  }
  bool getIsIPad() const override { return false; }
  bool getIsIPhone() const override { return m_iPhone; }
  bool getIsIPhone6() const override { return m_iPhone6; }

 private:
  bool m_iPhone = false;
  bool m_iPhone6 = false;
};

class GlobalTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalText::reset();
    GlobalRes::registerOrderedTable("TEMPLATES", [] {
      ++builds;
      return fixtureTable();
    });
    builds = 0;
  }
  void TearDown() override {
    GlobalText::reset();
    GlobalRes::registerTable("TEMPLATES", nullptr);
    ScreenConst::m_instance = nullptr;
  }

  static inline int builds = 0;
  RecordingFactory factory;
};

TEST(GlobalTextFormatStr, ReplacesEveryOccurrenceAndLeavesNullPlaceholders) {
  // A null first argument makes the whole result null, while a null second or third leaves its
  // placeholder in the text. Arguments are inserted literally: the $& and $1 in one row are not
  // treated as replacement patterns.
  const struct {
    const char* text;
    FormatArg a1, a2, a3;
    std::optional<std::string> expected;
  } cases[] = {
      {"{1} of {2}", 3, 10, {}, "3 of 10"},
      {"{1} of {2} {3}", 3, 10, {}, "3 of 10 {3}"},
      {"{1} and {1}", "x", {}, {}, "x and x"},
      {"{2}{1}{2}", 0.25, "b", {}, "b0.25b"},
      {"{1}", std::nullopt, "b", "c", std::nullopt},
      {"{2} {3}", "a", std::nullopt, "c", "{2} c"},
      {"cost $ {1}", "$&$1", {}, {}, "cost $ $&$1"},
      {"no placeholders", 1, 2, 3, "no placeholders"},
      {"{1}", -7, {}, {}, "-7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlobalText::formatStr(c.text, c.a1, c.a2, c.a3), c.expected) << c.text;
  }
  // Replacement runs in order: a {2} brought in by the first argument is filled too.
  EXPECT_EQ(GlobalText::formatStr("{1}", "{2}", "two"), "two");
}

TEST(GlobalTextTrace, TheHookStartsAtTheTraceLogAndCanBeReplaced) {
  platform::TraceCapture capture;
  GlobalText::trace("one line");
  EXPECT_EQ(capture.text(), "one line\n");
  std::vector<std::string> seen;
  const auto saved = GlobalText::TRACE;
  GlobalText::TRACE = [&](const std::string& message) { seen.push_back(message); };
  GlobalText::trace("hooked");
  GlobalText::TRACE = nullptr;
  GlobalText::trace("fallback");
  GlobalText::TRACE = saved;
  EXPECT_EQ(seen, std::vector<std::string>{"hooked"});
  EXPECT_EQ(capture.lines(), 2);
}

TEST_F(GlobalTextTest, InitDataBuildsEveryGlowOnceAndKeepsItsFilters) {
  GlobalText::initData(factory);
  const GlobalText::Glow gold = GlobalText::getTextFilter("gold");
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->color, 0x332200u);
  ASSERT_EQ(factory.glowArgs.size(), 2u);
  // Built in the order the table lists them: "gold", then "bare". Missing or
  // null keys reach the factory as absent.
  EXPECT_EQ(factory.glowArgs[0].quality, 2);
  EXPECT_FALSE(factory.glowArgs[1].color);
  EXPECT_FALSE(factory.glowArgs[1].blurX);
  // A second call changes nothing: no glow is built again, the pointer stays the same and the
  // table is not read again.
  GlobalText::initData(factory);
  EXPECT_EQ(factory.glowArgs.size(), 2u);
  EXPECT_EQ(GlobalText::getTextFilter("gold"), gold);
  EXPECT_EQ(builds, 1);
  EXPECT_FALSE(GlobalText::getTextFilter("nowhere"));
  EXPECT_EQ(GlobalText::getTextFonts("plain")->at("textFace"), "PT Sans");
  EXPECT_EQ(GlobalText::getTextFonts("nothing"), std::nullopt);
}

TEST_F(GlobalTextTest, AFormatTakesTheTemplateKeysItReads) {
  const VltTextFormat title = GlobalText::createTextFormat("title");
  EXPECT_EQ(title.font, "Ashen Display");
  EXPECT_EQ(title.size, 24);
  EXPECT_EQ(title.color, 0xFECB32);
  EXPECT_EQ(title.align, "center");
  EXPECT_TRUE(title.kerning);
  EXPECT_EQ(title.leading, 0) << "leading1 is not read";
  EXPECT_EQ(title.leftMargin, 2);
  EXPECT_EQ(title.rightMargin, 3);
  EXPECT_EQ(GlobalText::createTextFormat("plain").color, 0) << "a colour that does not parse is black";
  // An unknown name is no error: it gives a default format with kerning on.
  const VltTextFormat unknown = GlobalText::createTextFormat("nothing");
  EXPECT_EQ(unknown.font, "Times New Roman");
  EXPECT_TRUE(unknown.kerning);
}

TEST_F(GlobalTextTest, AFormatAskedForBeforeInitDataReadsTheTemplates) {
  ASSERT_FALSE(GlobalText::m_inited);
  EXPECT_EQ(GlobalText::createTextFormat("title").font, "Ashen Display");
  // A format needs only the table, so asking for one reads it but does not count as initData; a
  // glow needs the factory.
  EXPECT_FALSE(GlobalText::m_inited);
  EXPECT_FALSE(GlobalText::getFilterFromFont("title")) << "filters wait for initData";
  GlobalText::initData(factory);
  EXPECT_EQ(GlobalText::getFilterFromFont("title"), GlobalText::getTextFilter("gold"));
}

TEST_F(GlobalTextTest, SizesScaleOnlyOnTheWidePhones) {
  {
    // Lives only in this block, so the next block's profile becomes the current one after it is
    // gone. 24 * 1.17 is 28.08, stored as 28.
    PhoneProfile iPhone6(true, true, 2, 1.17);
    EXPECT_EQ(GlobalText::createTextFormat("title").size, 28);
  }
  {
    PhoneProfile iPhone(true, false, 2, 1.17);
    EXPECT_EQ(GlobalText::createTextFormat("title").size, 24);
  }
}

TEST_F(GlobalTextTest, LowResolutionPhonesGetSofterGlows) {
  // Scale 1 marks the low-resolution case. Both blurs are multiplied by 0.75 (8 to 6, 4 to 3) and
  // the strength by 0.5 (3 to 1.5); alpha stays as it is.
  PhoneProfile lowRes(true, false, 1, 1);
  GlobalText::initData(factory);
  ASSERT_EQ(factory.glowArgs.size(), 2u);
  EXPECT_EQ(factory.glowArgs[0].blurX, 6.0);
  EXPECT_EQ(factory.glowArgs[0].blurY, 3.0);
  EXPECT_EQ(factory.glowArgs[0].strength, 1.5);
  EXPECT_EQ(factory.glowArgs[0].alpha, 0.8);
  // There the three are always given, a missing one as 0.
  EXPECT_EQ(factory.glowArgs[1].blurX, 0.0);
  EXPECT_EQ(factory.glowArgs[1].strength, 0.0);
}

TEST_F(GlobalTextTest, TextFieldsTakeFormatTextAndTheirTemplatesGlow) {
  // initData is not called here: handing over the factory is enough for the glow to be built.
  auto field = std::dynamic_pointer_cast<RecordingField>(
      GlobalText::createTextFieldFromFontName("title", std::string("Hello"), factory));
  ASSERT_TRUE(field);
  EXPECT_EQ(field->format.font, "Ashen Display");
  EXPECT_EQ(field->text, "Hello");
  ASSERT_EQ(field->filters.size(), 1u);
  EXPECT_EQ(field->filters[0], GlobalText::getTextFilter("gold"));

  auto plain = std::dynamic_pointer_cast<RecordingField>(
      GlobalText::createTextFieldFromFontName("plain", std::nullopt, factory));
  EXPECT_EQ(plain->text, std::nullopt);
  EXPECT_FALSE(plain->filtersSet);
}

TEST_F(GlobalTextTest, AGlowTheTableLacksGivesNoFilterRatherThanAnEmptyEntry) {
  // "lost" does name a filter, but the glow table has no such entry; the field must not be handed
  // a list holding a null pointer.
  auto field = std::dynamic_pointer_cast<RecordingField>(
      GlobalText::createTextFieldFromFontName("lost", std::string("x"), factory));
  EXPECT_FALSE(field->filtersSet);
  EXPECT_FALSE(GlobalText::getFilterFromFont("lost"));
}

TEST_F(GlobalTextTest, LayoutElementsPlaceTheFieldAndAnyMultilineKeyTurnsWordWrapOn) {
  // multiline is present but false, which tells the key's presence apart from its value: presence
  // turns wordWrap on, the value goes to multiline.
  const nlohmann::json element = {{"textFont", "plain"}, {"textX", 10},      {"textY", 20},
                                  {"textWidth", 300},    {"textHeight", 40}, {"multiline", false}};
  auto field = std::dynamic_pointer_cast<RecordingField>(
      GlobalText::createFullTextFieldFromDynamic(element, std::string("t"), factory));
  EXPECT_EQ(field->x, 10);
  EXPECT_EQ(field->y, 20);
  EXPECT_EQ(field->width, 300);
  EXPECT_EQ(field->height, 40);
  EXPECT_EQ(field->multiline, false);
  EXPECT_EQ(field->wordWrap, true);
  nlohmann::json single = element;
  single.erase("multiline");
  auto other = std::dynamic_pointer_cast<RecordingField>(
      GlobalText::createFullTextFieldFromDynamic(single, std::nullopt, factory));
  EXPECT_EQ(other->multiline, std::nullopt);
  EXPECT_EQ(other->wordWrap, std::nullopt);
}

TEST(GlobalTextAlign, TheContainersOriginLandsOnTheContentsCentre) {
  // alignCenter is a template and takes any type with these methods. View has no vertical scale,
  // so only the horizontal one can be read.
  struct View {
    double x = 0, y = 0, w = 0, h = 0, scaleX = 1;
    double get_width() const { return w; }
    double get_height() const { return h; }
    double get_scaleX() const { return scaleX; }
    void set_x(double v) { x = v; }
    void set_y(double v) { y = v; }
  };
  View container{0, 0, 0, 0, 2};
  View content{0, 0, 100, 40, 1};
  // Half the content, 50 by 20, times the scale 2 gives 100 by 40. The content moves back by that
  // much, and the container moves to 5 + 100 and 7 + 40.
  GlobalText::alignCenter(container, content, 5, 7);
  // The horizontal scale serves both axes.
  EXPECT_EQ(content.x, -100);
  EXPECT_EQ(content.y, -40);
  EXPECT_EQ(container.x, 105);
  EXPECT_EQ(container.y, 47);
}

}  // namespace
}  // namespace app
