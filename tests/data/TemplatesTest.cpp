// The text-style templates of both layout families, read back as the
// text-style facade reads them.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/DefaultAssetLibrary.h"
#include "data/Templates.h"

namespace {

using data::Templates;
using nlohmann::json;

// A colour as the facade parses it: "0x" and hexadecimal digits.
long colorOf(const json& record, const char* field) {
  // Base 16 lets std::stol accept the "0x" prefix, so "0xFFFFFF" gives 16777215. A missing field
  // or text without a number throws, which ends the calling test as failed.
  return std::stol(record.at(field).get<std::string>(), nullptr, 16);
}

// Groups the records by the text in one field. A value that no record carries gets no key, so
// comparing the whole map also catches an unexpected value, such as a misspelt alignment.
std::map<std::string, int> tally(const json& fonts, const char* field) {
  std::map<std::string, int> counts;
  for (const auto& [name, record] : fonts.items()) ++counts[record.at(field).get<std::string>()];
  return counts;
}

// The rules both families share, run on the tablet and the phone table alike. The checks are
// EXPECTs, so one bad record does not hide the next, but a missing field makes at() throw and ends
// the test.
void expectWellFormed(const json& table) {
  const json& fonts = table.at("font");
  const json& glows = table.at("glow");
  for (const auto& [name, record] : fonts.items()) {
    SCOPED_TRACE(name);
    for (const char* field : {"textFace", "textColor", "textAlign"})
      EXPECT_TRUE(record.at(field).is_string());
    // Asks for the stored kind of number, not just its value: 25 passes while 25.0 would fail.
    EXPECT_TRUE(record.at("textSize").is_number_integer());
    // Eight characters are "0x" and six digits, as in "0x6B2E2B", so a colour with a dropped
    // leading zero fails here.
    EXPECT_EQ(record.at("textColor").get<std::string>().size(), 8u);
    // A filter is optional, but when present it must name a glow of the same table; otherwise the
    // font would refer to nothing.
    if (record.contains("filter")) {
      EXPECT_TRUE(glows.contains(record.at("filter").get<std::string>()));
    }
    // Comparing two booleans checks both directions: fontTutorialInfo must have the margin, and
    // every other font must not.
    EXPECT_EQ(record.contains("leftMargin"), name == "fontTutorialInfo");
    EXPECT_EQ(record.contains("rightMargin"), name == "fontTutorialInfo");
  }
  for (const auto& [name, record] : glows.items()) {
    SCOPED_TRACE(name);
    // The seven fields read below leave room for exactly one more, the color, so an extra or
    // misspelt field shows up as a wrong count.
    EXPECT_EQ(record.size(), 8u);
    EXPECT_TRUE(record.at("alpha").is_number_integer());
    // Read as a double because the value is stored as the integer 1, which the line before insists
    // on.
    EXPECT_EQ(record.at("alpha").get<double>(), 1.0);
    EXPECT_EQ(record.at("quality"), 1);
    EXPECT_EQ(record.at("inner"), false);
    EXPECT_EQ(record.at("knockout"), false);
    // Since the blur is the same both ways, the sample test further down can compare blurX alone.
    EXPECT_EQ(record.at("blurX"), record.at("blurY"));
    EXPECT_TRUE(record.at("strength").is_number_integer());
  }
}

// Pins the tablet table as a whole through counts and tallies, so that a lost, added or altered
// template is noticed even when no test names it.
TEST(Templates, TabletTableHoldsEveryTemplateWithItsValues) {
  const json table = Templates::getData();
  ASSERT_EQ(table.size(), 2u);
  const json& fonts = table.at("font");
  const json& glows = table.at("glow");
  EXPECT_EQ(fonts.size(), 105u);
  EXPECT_EQ(glows.size(), 46u);
  expectWellFormed(table);

  // Counts the fonts that name a glow and collects the distinct names. A glow shared by several
  // fonts counts once in the set: 61 fonts share 42 of the 46 glows.
  int filtered = 0;
  std::set<std::string> usedGlows;
  for (const auto& [name, record] : fonts.items())
    if (record.contains("filter")) {
      ++filtered;
      usedGlows.insert(record.at("filter").get<std::string>());
    }
  EXPECT_EQ(filtered, 61);
  // The four glows no font refers to are pinned by name, so a font that loses its filter or gains
  // a wrong one can change this set.
  std::set<std::string> unused;
  for (const auto& [name, record] : glows.items())
    if (!usedGlows.count(name)) unused.insert(name);
  EXPECT_EQ(unused, (std::set<std::string>{"glowOutlineBig", "glowOutlineDarkBlur", "glowGrimoraliaValue",
                                           "glowGrimoraliaValueDamage"}));
  // The three counts add up to the 105 fonts, 71 + 33 + 1, so each font has one of these
  // alignments.
  EXPECT_EQ(tally(fonts, "textAlign"),
            (std::map<std::string, int>{{"center", 71}, {"left", 33}, {"right", 1}}));
  EXPECT_EQ(fonts.at("fontStatistic2").at("textAlign"), "right");
  // The six styles of the encyclopedia's statistic and ability values set
  // their figures in the bold sans: the display face's figures are
  // old-style hairlines, too small and thin to read on the dark plates.
  EXPECT_EQ(
      tally(fonts, "textFace"),
      (std::map<std::string, int>{{app::DefaultAssetLibrary::DISPLAY_FONT_NAME, 82}, {"Roboto Bold", 23}}));

  const json& tutorial = fonts.at("fontTutorialInfo");
  EXPECT_EQ(tutorial.at("leftMargin"), 10);
  EXPECT_EQ(tutorial.at("rightMargin"), 10);
  EXPECT_FALSE(fonts.at("fontVersion").contains("filter"));
  // The same colours as numbers: 16777215 is 0xFFFFFF and 1268501 is 0x135B15.
  EXPECT_EQ(colorOf(fonts.at("fontButtonWhite"), "textColor"), 16777215);
  EXPECT_EQ(colorOf(glows.at("glowGrimoraliaRecharge"), "color"), 1268501);
  // These two glows sit at the ends of the range the loop below allows, so the bounds 30 and 1 are
  // both reached.
  EXPECT_EQ(glows.at("glowCloudCaption").at("strength"), 30);
  EXPECT_EQ(glows.at("glowOutlineDarkBlur").at("strength"), 1);
  for (const auto& [name, record] : glows.items()) {
    EXPECT_LE(record.at("strength").get<int>(), 30) << name;
    EXPECT_GE(record.at("strength").get<int>(), 1) << name;
  }
}

TEST(Templates, TabletTableSampleMatchesTheStyleSheet) {
  const json table = Templates::getData();
  // The nested braces become JSON objects because every inner list is a pair that starts with a
  // string. An entry that breaks this pattern would turn its list into an array and fail the
  // comparison.
  const json expectedFonts = {
      {"fontButton",
       {{"textFace", "Ashen Display"},
        {"textSize", 25},
        {"textColor", "0x6B2E2B"},
        {"textAlign", "center"},
        {"filter", "glowButtonStart"}}},
      {"fontButtonPrice",
       {{"textFace", "Roboto Bold"},
        {"textSize", 25},
        {"textColor", "0xFCD063"},
        {"textAlign", "center"},
        {"filter", "glowButtonRank"}}},
      {"fontVersion",
       {{"textFace", "Roboto Bold"}, {"textSize", 14}, {"textColor", "0xFECB00"}, {"textAlign", "left"}}},
      {"fontTutorialInfo",
       {{"textFace", "Ashen Display"},
        {"textSize", 14},
        {"textColor", "0xBF7B49"},
        {"textAlign", "center"},
        {"leftMargin", 10},
        {"rightMargin", 10}}},
      {"fontStatisticXP",
       {{"textFace", "Ashen Display"}, {"textSize", 70}, {"textColor", "0x943838"}, {"textAlign", "center"}}},
      {"fontMissionMenuSpeedInfo",
       {{"textFace", "Ashen Display"},
        {"textSize", 30},
        {"textColor", "0xFFFFCC"},
        {"textAlign", "left"},
        {"filter", "glowMenuPaused"}}},
      {"fontScrInAppButtonSkullsNotEnough",
       {{"textFace", "Roboto Bold"}, {"textSize", 25}, {"textColor", "0xFF0000"}, {"textAlign", "left"}}},
      {"fontGrimoraliaStatsTitle1",
       {{"textFace", "Ashen Display"},
        {"textSize", 10},
        {"textColor", "0xE9B10C"},
        {"textAlign", "left"},
        {"filter", "glowGrimoraliaQuote"}}},
      {"fontGrimoraliaTab5Down",
       {{"textFace", "Ashen Display"},
        {"textSize", 18},
        {"textColor", "0xFDF9D7"},
        {"textAlign", "center"},
        {"filter", "glowGrimoraliaTab5Down"}}},
  };
  // Whole records are compared, so a field too many fails as well as a wrong value: fontVersion,
  // for one, must come without a filter.
  for (const auto& [name, record] : expectedFonts.items())
    EXPECT_EQ(table.at("font").at(name), record) << name;
  // Name, color, blur and strength; the remaining glow fields hold the same values in every record
  // and are checked by expectWellFormed.
  const std::tuple<const char*, const char*, int, int> glows[] = {
      {"glowButton", "0x4A4649", 5, 7},         {"glowButtonStart", "0xCEDA61", 6, 10},
      {"glowOutlineBig", "0x434337", 13, 13},   {"glowMessageFreeze", "0x3888E9", 8, 7},
      {"glowBadgeSoFar", "0x4E4656", 3, 8},     {"glowGrimoraliaRightHeader", "0x3D454E", 10, 5},
      {"glowGrimoraliaTips", "0xDBCC62", 3, 5}, {"glowGrimoraliaValueMana", "0x374951", 5, 9},
  };
  for (const auto& [name, color, blur, strength] : glows) {
    SCOPED_TRACE(name);
    const json& g = table.at("glow").at(name);
    EXPECT_EQ(g.at("color"), color);
    EXPECT_EQ(g.at("blurX"), blur);
    EXPECT_EQ(g.at("strength"), strength);
  }
}

TEST(Templates, PhoneTableDiffersInSizesAndSixValues) {
  const json tablet = Templates::getData();
  const json phone = Templates::getDataIPhone();
  const json& fonts = phone.at("font");
  const json& glows = phone.at("glow");
  // Two fewer than the tablet's 105: the two mission menu fonts refused below are the ones left
  // out.
  EXPECT_EQ(fonts.size(), 103u);
  EXPECT_EQ(glows.size(), 47u);
  expectWellFormed(phone);
  EXPECT_FALSE(fonts.contains("fontMissionMenuCursorWarning"));
  EXPECT_FALSE(fonts.contains("fontMissionMenuResolutionButtons"));
  // Follows from the tablet's tally: three left-aligned fonts became centred, 71 + 3 = 74, and the
  // two fonts left out were left-aligned too, 33 - 3 - 2 = 28.
  EXPECT_EQ(tally(fonts, "textAlign"),
            (std::map<std::string, int>{{"center", 74}, {"left", 28}, {"right", 1}}));
  EXPECT_EQ(
      tally(fonts, "textFace"),
      (std::map<std::string, int>{{app::DefaultAssetLibrary::DISPLAY_FONT_NAME, 80}, {"Roboto Bold", 23}}));

  // The one glow the tablet table lacks, hence 47 glows against 46. Nothing can be compared with
  // the tablet here, so the full record is spelled out.
  EXPECT_EQ(glows.at("glowButtonsetting"), (json{{"color", "0x393940"},
                                                 {"alpha", 1},
                                                 {"blurX", 8},
                                                 {"blurY", 8},
                                                 {"strength", 7},
                                                 {"quality", 1},
                                                 {"inner", false},
                                                 {"knockout", false}}));
  EXPECT_EQ(fonts.at("fontScrSettingsTitle").at("filter"), "glowButtonsetting");
  EXPECT_EQ(fonts.at("fontMissionMenuSpeedInfo").at("textAlign"), "center");
  EXPECT_EQ(fonts.at("fontScrSkillsSkillDescription").at("textAlign"), "center");
  EXPECT_EQ(fonts.at("fontScrSkillsSkillDescriptionNext").at("textAlign"), "center");
  EXPECT_EQ(glows.at("glowBadgeSoFar").at("color"), "0x4E4656");
  EXPECT_EQ(glows.at("glowButtonStart").at("color"), "0xEFFF55");

  // Samples across the range of phone sizes. They follow no single factor: fontVersion goes from
  // 14 to 7, but fontStatisticXP from 70 to 20.
  const std::pair<const char*, int> sizes[] = {
      {"fontGrimoraliaStatsTitle1", 5},
      {"fontVersion", 7},
      {"fontTutorialInfo", 8},
      {"fontBadgesWindowXP", 9},
      {"fontGrimoraliaTab4", 10},
      {"fontXP", 11},
      {"fontTutorialTitle", 12},
      {"fontScrSkillsSkillName", 13},
      {"fontLevelInfo", 14},
      {"fontWndYesNoText", 15},
      {"fontSkillPoints", 16},
      {"fontSystemMessage", 18},
      {"fontLevelName", 19},
      {"fontStatisticXP", 20},
      {"fontButtonStartTitle", 20},
      {"fontScrSettingsTitle", 22},
      {"fontInAppMessageMana", 23},
      {"fontProfileRankNumber", 24},
      {"fontScrInAppSkulls", 28},
      {"fontNewGame", 30},
  };
  for (const auto& [name, size] : sizes) EXPECT_EQ(fonts.at(name).at("textSize"), size) << name;

  // Apart from the sizes and the six values above, every field is the tablet's.
  const std::set<std::pair<std::string, std::string>> changed = {
      {"fontScrSettingsTitle", "filter"},
      {"fontMissionMenuSpeedInfo", "textAlign"},
      {"fontScrSkillsSkillDescription", "textAlign"},
      {"fontScrSkillsSkillDescriptionNext", "textAlign"},
  };
  // Counts the fonts whose size is not the tablet's; the comparison adds 1 or 0.
  int sizesThatDiffer = 0;
  for (const auto& [name, record] : fonts.items()) {
    // Throws if the phone table has a font the tablet lacks, so the phone's fonts must be a
    // subset.
    const json& base = tablet.at("font").at(name);
    sizesThatDiffer += record.at("textSize") != base.at("textSize");
    for (const auto& [field, value] : record.items()) {
      // Skips the size and the listed pairs of font and field. Their phone values are pinned by
      // the checks above, and a new difference needs both an entry here and a check there.
      if (field != "textSize" && !changed.count({name, field})) {
        EXPECT_EQ(value, base.at(field)) << name << field;
      }
    }
    // The inner loop walks the phone's fields only, so a field missing from the phone record would
    // go unseen without this count.
    EXPECT_EQ(record.size(), base.size()) << name;
  }
  // Equals the number of phone fonts: not one keeps its tablet size, so a size copied over
  // unchanged fails.
  EXPECT_EQ(sizesThatDiffer, 103);
  for (const auto& [name, record] : glows.items()) {
    if (name != "glowButtonsetting" && name != "glowBadgeSoFar" && name != "glowButtonStart") {
      EXPECT_EQ(record, tablet.at("glow").at(name)) << name;
    }
  }
}

// Callers may edit the table they get: a change to one result must not reach the next one.
TEST(Templates, EveryCallBuildsAFreshTable) {
  json first = Templates::getData();
  const json second = Templates::getData();
  EXPECT_EQ(first, second);
  first["font"]["fontButton"]["textSize"] = 99;
  first["glow"].erase("glowButton");
  // The third table is compared with the second, which was taken before the edits and left alone,
  // so neither the new size nor the erased glow may have leaked.
  EXPECT_EQ(Templates::getData(), second);

  json phone = Templates::getDataIPhone();
  phone["font"].clear();
  EXPECT_EQ(Templates::getDataIPhone().at("font").size(), 103u);
  EXPECT_EQ(Templates::TABLE_ID, "TEMPLATES");
}

}  // namespace
