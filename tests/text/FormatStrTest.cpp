// Texts with placeholders, formatted the way their screens do.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "text/FormatStr.h"
#include "text/TextRes.h"

namespace {

using text::formatStr;
// Hands out the shared text object through its interface, so the tests read the same strings as
// the screens; the short name keeps the expectations on one line.
const text::ITextRes& e() { return text::TextRes::instance(); }

TEST(FormatStr, SkillHintsTakeTheRankValue) {
  EXPECT_EQ(formatStr(e().ORC_STANDARD_DESIGN_HINT(), 2),
            "Makes the next tower of the same kind 2 gold cheaper.");
  EXPECT_EQ(formatStr(e().ORC_STANDARD_DESIGN_HINT_NEXT(), 2), "2 gold");
  // A double prints in its short decimal form, so 0.03 stays 0.03 while 300.0 further down loses
  // its fraction and reads 300.
  EXPECT_EQ(formatStr(e().DEMONS_TELEKINESIS_HINT(), 0.03),
            "Dropped gems move to the cave covering 0.03 tiles per second.");
  EXPECT_EQ(formatStr(e().UNDEAD_MANA_VAULT_HINT(), 300.0), "+300 to maximum mana.");
  EXPECT_EQ(formatStr(e().ORC_HOME_FRONT_HINT_NEXT(), 7), "7 seconds");
  // Tree totals hold no placeholder and read the same whatever is passed.
  EXPECT_EQ(formatStr(e().DRILLING_HINT(), 12.5), e().DRILLING_HINT());
}

TEST(FormatStr, ScreenTextsKeepTheirLineBreaksAndMarkUp) {
  EXPECT_EQ(formatStr(e().COMPLETE_MISSION(), 6), "COMPLETE\nMISSION 6\nTO UNLOCK");
  EXPECT_EQ(formatStr(e().VALUE_LEVELS_STARS(), 17, 48), "17/48");
  EXPECT_EQ(formatStr(e().BUY_GOLD_INFO(), 1000), "Adds 1000 gold");
  // This text holds no placeholder, so the value passed is ignored and the text comes back
  // unchanged.
  EXPECT_EQ(formatStr(e().BUY_MANA_INFO(), 1), e().BUY_MANA_INFO());
  EXPECT_EQ(formatStr(e().SKILLS_REQUIRED_DEMONS_STARS(), 5), "Req. 5 demons points");
  EXPECT_EQ(formatStr(e().WIN_MASSAGE_AD_EXTRA_XP_DESCRIPTION(), 250),
            "Watch video AD and get extra\n<font color='#FF8E00'>250</font> XP");
}

TEST(FormatStr, LevelBriefingsBreakWhereTheLayoutSays) {
  // Tablet layouts put a blank for "{1}" and a line break for "{2}".
  const std::string twenty = formatStr(e().LEVEL_DESCR_20(), " ", "\n");
  EXPECT_EQ(twenty.find("{1}"), std::string::npos);
  // With "\n" passed for "{2}", finding no break shows that mission 20 has neither a "{2}" nor a
  // break of its own. The three breaks in the phone text below therefore come from three "{1}"
  // marks.
  EXPECT_EQ(twenty.find('\n'), std::string::npos);
  const std::string phone = formatStr(e().LEVEL_DESCR_20(), "\n", " ");
  EXPECT_EQ(std::count(phone.begin(), phone.end(), '\n'), 3);
  const std::string nineteen = formatStr(e().LEVEL_DESCR_19(), " ", "\n");
  EXPECT_EQ(std::count(nineteen.begin(), nineteen.end(), '\n'), 1);
  EXPECT_EQ(formatStr(e().LEVEL_DESCR_3(), " ", "\n"), e().LEVEL_DESCR_3());
}

TEST(FormatStr, NumbersPrintWithoutATrailingPointAndAbsentValuesKeepTheirPlaceholder) {
  EXPECT_EQ(text::FormatValue(5.0).toString(), "5");
  // The sum is 0.30000000000000004 as a double, so the expected 0.3 holds only while the printed
  // precision is limited.
  EXPECT_EQ(text::FormatValue(0.1 + 0.2).toString(), "0.3");
  EXPECT_EQ(text::FormatValue(-3).toString(), "-3");
  EXPECT_EQ(text::FormatValue(1e20).toString(), "1e+20");
  EXPECT_EQ(formatStr("{1}/{2}", 1), "1/{2}");
  // An empty value in the middle does not shift the later ones: "c" still fills "{3}", and a
  // repeated "{1}" is filled both times.
  EXPECT_EQ(formatStr("{1} {1} {3}", "a", {}, "c"), "a a c");
  // Values go in one after another. "{1}" becomes "{1}{2}", the inserted "{1}" is not expanded
  // again, but the inserted "{2}" is then filled with "x".
  EXPECT_EQ(formatStr("{1}", "{1}{2}", "x"), "{1}x");
}

// Has the signature the formatting hook expects: the text and three values, here left unused. The
// added "!" shows that the call arrived with its placeholders untouched.
std::string shouting(const std::string& text, const text::FormatValue&, const text::FormatValue&,
                     const text::FormatValue&) {
  return text + "!";
}

TEST(FormatStr, TheShellCanTakeOverFormatting) {
  text::setFormatStrFunction(&shouting);
  EXPECT_EQ(formatStr("{1}", 1), "{1}!");
  // The hook is global state, so it must be reset before the test ends; null brings the built-in
  // formatting back.
  text::setFormatStrFunction(nullptr);
  EXPECT_EQ(formatStr("{1}", 1), "1");
}

}  // namespace

namespace text {
namespace {

// What a player reads: one decimal at most, none where the figure is whole;
// the bonuses' long tails (a 0.5 % skill on 1.5 s, 3 s) rounded away.
TEST(PlayerFigures, RoundToOneDecimalAndDropItWhereWhole) {
  // The edge cases are the negatives: -0.04 must read 0 without a minus sign, and the tie -1.25
  // goes to -1.2, not -1.3.
  const std::pair<double, const char*> cases[] = {{1.4925, "1.5"}, {2.985, "3"},   {5.025, "5"}, {7.035, "7"},
                                                  {0.5, "0.5"},    {4.2, "4.2"},   {12, "12"},   {0, "0"},
                                                  {-0.04, "0"},    {-1.25, "-1.2"}};
  for (const auto& [value, shown] : cases) EXPECT_EQ(playerFigureText(value), shown) << value;
}

TEST(PlayerFigures, AUnitWordTakesThePluralItsFigureNeeds) {
  EXPECT_EQ(unitWord("second(s)", 1), "second");
  // The plural follows the rounded figure a player sees, not the raw value: 1.04 is shown as 1 and
  // so takes the singular.
  EXPECT_EQ(unitWord("second(s)", 1.04), "second") << "reads 1";
  EXPECT_EQ(unitWord("second(s)", 0.5), "seconds");
  EXPECT_EQ(unitWord("second(s)", 0), "seconds");
  EXPECT_EQ(unitWord("tile(s)", 4.2), "tiles");
  EXPECT_EQ(unitWord("Sekunden", 1), "Sekunden") << "a word without the (s) form stays";
  EXPECT_EQ(unitWord("", 2), "");
}

}  // namespace
}  // namespace text
