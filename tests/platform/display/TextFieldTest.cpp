#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TextField.h"
#include "veltmark/graphic/FakeTextEngine.h"

namespace platform::display {
namespace {

TEST(TextFieldHtml, KnownTagsFormatRunsAndOthersAreDropped) {
  const auto paragraphs = TextField::parseHtml(
      "<font face='PT Sans' size=\"20\" color='#FF8000'>Gold "
      "<b>x<i>y</i></b></font><span>&lt;ok&gt;&amp;&#65;</span>"
      "<br/><p align='center'><u>mid</u></p>tail",
      {});
  ASSERT_EQ(paragraphs.size(), 3u);
  const auto& first = paragraphs[0].runs;
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0].text, "Gold ");
  EXPECT_EQ(first[0].format.font, "PT Sans");
  EXPECT_EQ(first[0].format.size, 20);
  EXPECT_EQ(first[0].format.color, 0xFF8000u);
  EXPECT_EQ(first[1].format.bold, true);
  EXPECT_EQ(first[2].text, "y");
  EXPECT_EQ(first[2].format.italic, true);
  EXPECT_EQ(first[2].format.bold, true);
  EXPECT_EQ(first[3].text, "<ok>&A");
  EXPECT_FALSE(first[3].format.bold.has_value()) << "closed tags no longer apply";
  EXPECT_EQ(paragraphs[1].align, "center");
  EXPECT_EQ(paragraphs[1].runs.at(0).format.underline, true);
  EXPECT_EQ(paragraphs[2].runs.at(0).text, "tail");
  EXPECT_FALSE(paragraphs[2].align.has_value());
}

TEST(TextFieldHtml, BrokenMarkupIsText) {
  const auto paragraphs = TextField::parseHtml("a &bogus; <b unclosed", {});
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(paragraphs[0].runs.at(0).text, "a &bogus; <b unclosed");
}

TEST(TextField, MeasuresWrapsAndAutoSizes) {
  veltmark::graphic::test::ScopedTextEngine engine;  // 10 units a character, 10 high
  TextField field;
  field.set_text("aaa bbb\nccc");
  EXPECT_EQ(field.get_textWidth(), 70);
  EXPECT_EQ(field.get_textHeight(), 20);
  EXPECT_EQ(field.get_text(), "aaa bbb\rccc");
  field.set_autoSize(TextFieldAutoSize::LEFT);
  EXPECT_EQ(field.get_width(), 74);
  EXPECT_EQ(field.get_height(), 24);
  field.set_autoSize(TextFieldAutoSize::NONE);
  field.set_width(50);
  field.set_wordWrap(true);
  EXPECT_EQ(field.get_textWidth(), 30);
  EXPECT_EQ(field.get_textHeight(), 30) << "the first line wraps before bbb";
  field.set_text("");
  EXPECT_EQ(field.get_textWidth(), 0);
  EXPECT_EQ(field.get_textHeight(), 0);
  Point origin;
  EXPECT_EQ(field.rasterize(2.0, origin), nullptr);
}

// A word wider than the field (a long folder, a name without a blank) is
// cut to fit: after a path separator in the second half of the cut piece,
// else after the last letter that fits; nothing of it is lost, and a word
// too long to draw in one picture still shows.
TEST(TextField, WordsWiderThanTheFieldAreCutToFit) {
  veltmark::graphic::test::ScopedTextEngine engine;  // 10 units a character; 9 fit in 100
  struct Case {
    std::string text;
    double textWidth;
    double lines;
  };
  const std::vector<Case> cases = {
      {"abcdefghijklmnopqrstuvwxyz", 90, 3},
      {"/home/player/saves/longname", 80, 4},     // /home/ player/ saves/ longname
      {"in /home/player/saves/longname", 90, 4},  // in /home/ player/ ...
      {"x/abcdefghijklmnop", 90, 2},              // the separator lies too early: letters
      {"short words only here", 90, 3},
  };
  for (const Case& c : cases) {
    TextField field;
    field.set_width(100);
    field.set_wordWrap(true);
    field.set_text(c.text);
    EXPECT_EQ(field.get_textWidth(), c.textWidth) << c.text;
    EXPECT_EQ(field.get_textHeight(), c.lines * 10) << c.text;
    EXPECT_EQ(field.get_text(), c.text);
  }
  TextField endless;
  endless.set_width(100);
  endless.set_wordWrap(true);
  endless.set_text(std::string(1000, 'w'));
  Point origin;
  const auto picture = endless.rasterize(2.0, origin);
  ASSERT_NE(picture, nullptr);
  EXPECT_LE(picture->width(), 200);
  // Without wrapping the word stays whole, as before.
  endless.set_wordWrap(false);
  EXPECT_EQ(endless.get_textWidth(), 10000);
}

}  // namespace
}  // namespace platform::display
