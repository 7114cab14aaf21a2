// The encyclopedia's content table: its three device variants, the entry
// lists, the tablet geometry, and what the screens rely on (every list fits
// its positions and shelves, every font exists, every entry has its texts and
// statistics).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data/Templates.h"
#include "data/grimoralia/BuildingStats.h"
#include "data/grimoralia/GrimoraliaData.h"
#include "data/grimoralia/TowersStats.h"
#include "data/grimoralia/UnitStats.h"
#include "text/TextRes.h"

namespace {

using nlohmann::json;
using text::TextRes;
namespace grimoralia = data::grimoralia;

// The keys of the data's root record, in the spelling variant() looks up. Most device loops below
// run over this list, and the first test holds the root to exactly these three keys, so a variant
// added to the data fails there until it is listed here as well.
const char* const VARIANTS[] = {"iPad", "iPhone", "iPhone5"};

// Builds the content tree once for the suite and lets its tests read it through const references.
// Those references, and the pointers collectTextBoxes gathers, point into the shared tree, so they
// hold only until TearDownTestSuite deletes it.
class GrimoraliaData : public testing::Test {
 protected:
  // The parentheses matter: with braces, nlohmann's initializer-list constructor can wrap the
  // value in a one-element array, and every lookup by variant would then fail.
  static void SetUpTestSuite() { s_root = new json(grimoralia::GrimoraliaData::getData()); }
  static void TearDownTestSuite() {
    delete s_root;
    s_root = nullptr;
  }
  // at() throws on a missing key instead of inserting one, so a misspelt variant ends the test as
  // a failure and leaves the shared tree as it was.
  static const json& variant(const char* name) { return s_root->at(name); }
  static const json& iPad() { return variant("iPad"); }

  static json* s_root;
};
json* GrimoraliaData::s_root = nullptr;

// Takes the "name" of each entry in list order, keeping duplicates, because callers check both
// order and uniqueness. An entry without a name throws; an empty list gives an empty result.
std::vector<std::string> names(const json& list) {
  std::vector<std::string> out;
  for (const json& entry : list) out.push_back(entry.at("name").get<std::string>());
  return out;
}

// Every path of the tree with the kind of its value; arrays collapse to "[]"
// and the two kinds of number to one, as the screens read them.
void collectKinds(const json& value, const std::string& path, std::set<std::string>& out) {
  // The last case takes whatever is not an object, array or string, so integers and fractions both
  // come out as "number". The variants can therefore compare equal even though the tablet's scale
  // is an integer and the phones' is a fraction.
  const char* kind = value.is_object()   ? "record"
                     : value.is_array()  ? "array"
                     : value.is_string() ? "text"
                                         : "number";
  // The node itself is recorded before its children, so an empty array still leaves a trace: the
  // empty scrolls list yields "/drops/scrolls:array" and nothing below it.
  out.insert(path + ":" + kind);
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) collectKinds(child, path + "/" + key, out);
  } else if (value.is_array()) {
    // Elements share one path and the set merges them, so list lengths do not count. A tip with
    // three text boxes and one with two both give "/tips/[]/texts/[]:record".
    for (const json& child : value) collectKinds(child, path + "/[]", out);
  }
}

// Every text box of a tree, with where it stands.
void collectTextBoxes(const json& value, const std::string& path,
                      std::vector<std::pair<std::string, const json*>>& out) {
  // A record counts as a text box when it has a "textFont". The walk goes on into its children
  // afterwards, so boxes nested in such a record are found too. Only pointers are stored, so the
  // tree must outlive the result.
  if (value.is_object()) {
    if (value.contains("textFont")) out.emplace_back(path, &value);
    for (const auto& [key, child] : value.items()) collectTextBoxes(child, path + "/" + key, out);
  } else if (value.is_array()) {
    // Unlike collectKinds, this keeps the element's index in the path, so a failure message names
    // the exact box, for example "/tips/0/texts/2".
    for (std::size_t i = 0; i < value.size(); ++i)
      collectTextBoxes(value[i], path + "/" + std::to_string(i), out);
  }
}

TEST_F(GrimoraliaData, VariantsHaveTheSameKeysAndRecordKinds) {
  std::set<std::string> keys;
  for (const auto& [key, value] : s_root->items()) keys.insert(key);
  EXPECT_EQ(keys, (std::set<std::string>{"iPad", "iPhone", "iPhone5"}));

  // Paths with kinds for each variant; kinds[name] creates the empty set that collectKinds then
  // fills.
  std::map<std::string, std::set<std::string>> kinds;
  for (const char* name : VARIANTS) {
    const json& v = variant(name);
    std::set<std::string> top;
    for (const auto& [key, value] : v.items()) top.insert(key);
    EXPECT_EQ(top, (std::set<std::string>{"screen", "tabs", "towers", "enemies", "buildings", "drops", "tips",
                                          "tipsInGame"}))
        << name;
    collectKinds(v, "", kinds[name]);
  }
  // The right scroll bar is the tablet's alone.
  std::set<std::string> iPadKinds = kinds["iPad"];
  // erase returns how many elements it removed, so the 1 proves the tablet has the path. The
  // record and both of its numbers must go, because collectKinds lists each node separately. The
  // equality checks that follow then also prove that the phones have none of the three.
  for (const char* path : {"/screen/wndLeft/rightScrollBar:record", "/screen/wndLeft/rightScrollBar/x:number",
                           "/screen/wndLeft/rightScrollBar/y:number"})
    EXPECT_EQ(iPadKinds.erase(path), 1u) << path;
  EXPECT_EQ(kinds["iPhone"], iPadKinds);
  EXPECT_EQ(kinds["iPhone5"], iPadKinds);
}

// collectKinds folds both number types into one, so the difference between 1 and 1.0 has to be
// checked here by type. The value itself is read as double in either case.
TEST_F(GrimoraliaData, ScaleIsAnIntegerOnTheTabletAndAFractionOnPhones) {
  const json& tablet = iPad().at("/screen/wndLeft/scale"_json_pointer);
  EXPECT_TRUE(tablet.is_number_integer());
  EXPECT_EQ(tablet.get<double>(), 1.0);
  for (const char* name : {"iPhone", "iPhone5"}) {
    const json& phone = variant(name).at("/screen/wndLeft/scale"_json_pointer);
    EXPECT_TRUE(phone.is_number_float()) << name;
    EXPECT_EQ(phone.get<double>(), 1.0) << name;
  }
  const json& small = iPad().at("/screen/wndLeftSmall/scale"_json_pointer);
  EXPECT_TRUE(small.is_number_float());
  EXPECT_DOUBLE_EQ(small.get<double>(), 0.9);
}

TEST_F(GrimoraliaData, EntryListsHaveTheirSizesAndNoNameTwice) {
  // Each row is a JSON pointer below the variant and the exact number of entries expected there;
  // the sizes are the same for all three variants.
  const struct {
    const char* path;
    std::size_t size;
  } lists[] = {
      {"/towers/orcs", 9},        {"/towers/undead", 9},   {"/towers/demons", 9}, {"/enemies/regular", 24},
      {"/enemies/champions", 11}, {"/enemies/bosses", 8},  {"/buildings", 14},    {"/drops/basic", 2},
      {"/drops/scrolls", 0},      {"/drops/resources", 6}, {"/tips", 13},         {"/tipsInGame", 1}};
  for (const char* name : VARIANTS) {
    // One set per variant, shared by all its lists, so a name may not recur in another list
    // either: the single in-game tip cannot be called "1" to "13", for instance.
    std::set<std::string> seen;
    for (const auto& list : lists) {
      const json& entries = variant(name).at(json::json_pointer(list.path));
      EXPECT_EQ(entries.size(), list.size) << name << list.path;
      // insert().second is false when the name is already in the set, which is how a repeated name
      // shows up.
      for (const std::string& entry : names(entries))
        EXPECT_TRUE(seen.insert(entry).second) << name << " " << entry;
    }
  }
  // Tips "1" to "13" in order; every enemy back rises with its list.
  const std::vector<std::string> tips = names(iPad().at("tips"));
  for (std::size_t i = 0; i < tips.size(); ++i) EXPECT_EQ(tips[i], std::to_string(i + 1));
  for (const char* group : {"regular", "champions", "bosses"}) {
    // Starts afresh for each group; the empty string sorts before every back, so the first entry
    // passes. Equal neighbours are allowed. The comparison goes character by character, so a
    // suffix "10" would sort before "2".
    std::string previous;
    for (const json& entry : iPad().at("enemies").at(group)) {
      const std::string back = entry.at("back").get<std::string>();
      EXPECT_TRUE(back.starts_with("EnemyBackSetting")) << back;
      EXPECT_LE(previous, back) << group;
      previous = back;
    }
  }
}

TEST_F(GrimoraliaData, PhonesSwapTheDwarvesAndKeepTwoTextsOfTipsEightAndNine) {
  // Gives the index of the first match. A name that is missing gives the list's size and so counts
  // as standing after all the others, without a failure of its own.
  const auto position = [](const json& list, const char* name) {
    const std::vector<std::string> all = names(list);
    return std::find(all.begin(), all.end(), name) - all.begin();
  };
  // tabletOrder is the expected result of "first name stands before second name" for both dwarf
  // pairs: true on the tablet, false on the phones. tipTexts is the number of text boxes in tips 8
  // and 9.
  const struct {
    const char* variant;
    bool tabletOrder;
    std::size_t tipTexts;
  } cases[] = {{"iPad", true, 3}, {"iPhone", false, 2}, {"iPhone5", false, 2}};
  for (const auto& c : cases) {
    const json& enemies = variant(c.variant).at("enemies");
    EXPECT_EQ(
        position(enemies.at("regular"), "dwarfEngineer") < position(enemies.at("regular"), "dwarfSoldier"),
        c.tabletOrder)
        << c.variant;
    EXPECT_EQ(position(enemies.at("champions"), "dwarfDrillMaster") <
                  position(enemies.at("champions"), "dwarfCommander"),
              c.tabletOrder)
        << c.variant;
    // Positions count from zero while tips are named from "1", so index 7 is tip "8" and index 8
    // is tip "9".
    EXPECT_EQ(variant(c.variant).at("tips").at(7).at("texts").size(), c.tipTexts) << c.variant;
    EXPECT_EQ(variant(c.variant).at("tips").at(8).at("texts").size(), c.tipTexts) << c.variant;
  }
  // Apart from those, the phones hold the tablet's lists.
  for (const char* phone : {"iPhone", "iPhone5"}) {
    // Whole subtrees are compared here. The regular and champion enemies and the tips are left out
    // because they are the lists that differ between devices.
    for (const char* path : {"/towers", "/buildings", "/drops", "/enemies/bosses"}) {
      const json::json_pointer pointer(path);
      EXPECT_EQ(variant(phone).at(pointer), iPad().at(pointer)) << phone << path;
    }
  }
}

TEST_F(GrimoraliaData, ShelvesFitTheLongestListOfTheirVariant) {
  // The counts are exact for each device, so changing a layout means changing its row here.
  // elemsInLine is the number of entries per row and the divisor in the shelf check below.
  const struct {
    const char* variant;
    int elemsInLine;
    std::size_t positions, shelves;
  } cases[] = {{"iPad", 3, 27, 7}, {"iPhone", 2, 24, 12}, {"iPhone5", 3, 32, 12}};
  for (const auto& c : cases) {
    const json& v = variant(c.variant);
    const json& shelves = v.at("/screen/wndThreeInLine"_json_pointer);
    EXPECT_EQ(shelves.at("elemsInLine"), c.elemsInLine) << c.variant;
    EXPECT_EQ(shelves.at("positions").size(), c.positions) << c.variant;
    EXPECT_EQ(shelves.at("shelfPositions").size(), c.shelves) << c.variant;
    EXPECT_EQ(shelves.at("positions1").size(), 1u);
    EXPECT_EQ(shelves.at("positions2").size(), 2u);
    for (const char* path : {"/enemies/regular", "/enemies/champions", "/enemies/bosses", "/buildings",
                             "/drops/resources", "/tips"}) {
      // The size is unsigned, so for an empty list n - 1 would wrap to a huge value and fail the
      // shelf check. The paths above all name filled lists; the empty scrolls list is not among
      // them.
      const std::size_t n = v.at(json::json_pointer(path)).size();
      EXPECT_LE(n, shelves.at("positions").size()) << c.variant << path;
      // (n - 1) / elemsInLine is the zero-based index of the last row, and it may not exceed the
      // number of shelf positions. On the tablet 24 entries give 23 / 3 = 7 against 7 shelves; on
      // the iPhone 23 / 2 = 11 against 12.
      EXPECT_LE((n - 1) / static_cast<std::size_t>(c.elemsInLine), shelves.at("shelfPositions").size())
          << c.variant << path;
    }
    // Towers need equality, not just room: each race must fill the tower window's positions
    // exactly, so a tower added to one race alone fails here.
    for (const char* race : {"orcs", "undead", "demons"})
      EXPECT_EQ(v.at("towers").at(race).size(), v.at("/screen/wndTowers/positions"_json_pointer).size());
  }
  // The 24 regular enemies of the tablet need every one of its 7 shelf rows.
  const json& tablet = iPad().at("/screen/wndThreeInLine"_json_pointer);
  // Equality, where the loop above accepts less. With three per row, 22 to 24 enemies give 7; a
  // 25th would give 24 / 3 = 8 and need another shelf.
  EXPECT_EQ(
      (iPad().at("/enemies/regular"_json_pointer).size() - 1) / tablet.at("elemsInLine").get<std::size_t>(),
      tablet.at("shelfPositions").size());
}

TEST_F(GrimoraliaData, TabletGeometryIsAsDesigned) {
  // Each sample pairs a JSON pointer into the tablet's variant with the expected subtree as JSON
  // text. A number in a pointer indexes an array, so "/tips/0" is the first tip, and bare values
  // such as -30 are valid JSON too.
  const struct {
    const char* path;
    const char* expected;
  } samples[] = {
      {"/screen/leftBack", R"({"x": -20, "y": 0, "id": "GrimoraliaLeftBack"})"},
      {"/screen/tabsBack", R"({"x": -20, "y": 0, "id": "TabsBack"})"},
      {"/screen/bottomFore", R"({"x": -20, "y": 718, "id": "BottomFore"})"},
      {"/screen/wndTowers/options", R"({"x": 650, "y": 100, "width": 354, "height": 686})"},
      {"/screen/wndTowers/demons", R"({"back": {"x": 75, "y": 140, "type": "TowersBack"}})"},
      {"/screen/wndTowers/groupOffsetY", "-30"},
      {"/screen/wndThreeInLine/positions2", R"([{"x": 148, "y": 187}, {"x": 241, "y": 187}])"},
      {"/screen/wndThreeInLine/shelfHeader",
       R"({"x": 30, "y": 7, "HeaderID": "GrimoraliaShelfHeader", "HeaderEndID": "GrimoraliaShelfHeaderEnd",
           "Shelf": "GrimoraliaShelf", "ShelfEnd": "GrimoraliaShelfEnd", "TipShelfNoHeader": "GrimoraliaTipShelfNoHeader"})"},
      {"/screen/wndThreeInLine/txtHeader",
       R"({"textX": 20, "textY": 43, "textWidth": 354, "textHeight": 60, "textFont": "fontGrimoraliaRightHeader"})"},
      {"/screen/tipTemplates/three/geometry/0",
       R"({"x": -159, "y": 20, "backWidth": 338, "backHeight": 672, "width": 338, "height": 672, "rotation": 0})"},
      {"/screen/wndLeft/options", R"({"x": 0, "y": 75, "width": 670, "height": 630})"},
      {"/screen/wndLeft/inGameTxtTitle",
       R"({"textX": -1, "textY": -42, "textWidth": 700, "textHeight": 80, "textFont": "fontGrimoraliaLetterHeader"})"},
      {"/screen/wndLeft/header/titleSeparator", R"({"x": 209, "y": 87})"},
      {"/screen/wndLeft/stats/stepY", "45"},
      {"/screen/wndLeft/stats/durability/back", R"("stHealthBack")"},
      {"/screen/wndLeft/stats/durability/txtValue",
       R"({"textX": 20, "textY": 2, "textWidth": 120, "textHeight": 40, "textFont": "fontGrimoraliaStatsValueSpeed"})"},
      {"/screen/wndLeft/abilities/txtCostGold",
       R"({"textX": 450, "textY": 2, "textWidth": 100, "textHeight": 40, "textFont": "fontGrimoraliaAbilityCostGold"})"},
      {"/screen/wndLeftSmall/header/txtTitle",
       R"({"textX": -31, "textY": 40, "textWidth": 400, "textHeight": 160, "textFont": "fontGrimoraliaHeader3"})"},
      {"/screen/wndLeftSmall/stats/txtQuote/textY", "130"},
      {"/tabs/step", R"({"x": 164, "y": 0})"},
      {"/tabs/txtCaptionUp1/textFont", R"("fontGrimoraliaTab1Down")"},
      {"/tabs/txtCaptionDown5",
       R"({"textX": -59, "textY": -23, "textWidth": 120, "textHeight": 80, "textFont": "fontGrimoraliaTab5Down"})"},
      {"/drops/basic",
       R"([{"name": "meteorSpell", "back": "SpellsBack1"}, {"name": "terrorSpell", "back": "SpellsBack3"}])"},
      {"/tips/0",
       R"({"name": "1", "back": "SpellsBack1", "image": {"x": 345, "y": 370, "type": "BasicsTip1"}, "texts": [
           {"textX": 45, "textY": 113, "textWidth": 600, "textHeight": 60, "textFont": "fontGrimoraliaBasicAndTips"},
           {"textX": -63, "textY": 570, "textWidth": 600, "textHeight": 60, "textFont": "fontGrimoraliaBasicAndTips"},
           {"textX": 51, "textY": 168, "textWidth": 300, "textHeight": 120, "textFont": "fontGrimoraliaBasicAndTipsWnd"},
           {"textX": 444, "textY": 519, "textWidth": 200, "textHeight": 180, "textFont": "fontGrimoraliaBasicAndTipsWnd"}]})"},
  };
  // Comparing dumps is stricter than comparing values: nlohmann treats 1 and 1.0 as equal, but
  // they print differently. Parsing the expected text first and dumping it again evens out its
  // spacing and key order.
  for (const auto& s : samples)
    EXPECT_EQ(iPad().at(json::json_pointer(s.path)).dump(), json::parse(s.expected).dump()) << s.path;

  // The positions by their formulas: three columns, rows 140 apart.
  const json& shelves = iPad().at("/screen/wndThreeInLine"_json_pointer);
  // The top row sits at 207 instead of the 200 the formula would give. For i = 4 the row is 1 and
  // the column 1, so x = 101 + 93 = 194 and y = 200 + 140 = 340.
  for (int i = 0; i < 27; ++i) {
    const int row = i / 3;
    EXPECT_EQ(shelves.at("positions").at(i).dump(),
              (json{{"x", 101 + 93 * (i % 3)}, {"y", row == 0 ? 207 : 200 + 140 * row}}).dump())
        << i;
  }
  // The shelves run from y = 220 to 220 + 140 * 6 = 1060.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(shelves.at("shelfPositions").at(i).dump(), (json{{"x", 30}, {"y", 220 + 140 * i}}).dump()) << i;
  // Statistic rows 45 apart put a tower's three rows at 0, 45 and 90.
  EXPECT_EQ(iPad().at("/screen/wndLeft/stats/stepY"_json_pointer).get<int>() * 2, 90);
}

TEST_F(GrimoraliaData, PhonesNameTheirOwnFrameAndShelfArt) {
  // One row per path, with the art name expected on each phone. The two phones differ in every
  // row, and some iPhone names, such as "GrimoraliaShelf", are the same as the tablet's.
  const struct {
    const char* path;
    const char* iPhone;
    const char* iPhone5;
  } arts[] = {
      {"/screen/leftBack/id", "GrimoraliaLeftBack_Iphone4", "GrimoraliaLeftBack_Iphone5"},
      {"/screen/tabsBack/id", "TabsBackIphone4", "TabsBackIphone5"},
      {"/screen/bottomFore/id", "BottomForeIphone4", "BottomForeIphone5"},
      {"/screen/wndThreeInLine/shelfHeader/HeaderID", "GrimoraliaShelfHeaderIphone",
       "GrimoraliaShelfHeaderIphone5"},
      {"/screen/wndThreeInLine/shelfHeader/HeaderEndID", "GrimoraliaShelfHeaderIphoneEnd",
       "GrimoraliaShelfHeaderEndIphone5"},
      {"/screen/wndThreeInLine/shelfHeader/Shelf", "GrimoraliaShelf", "GrimoraliaShelfIphone5"},
      {"/screen/wndThreeInLine/shelfHeader/ShelfEnd", "GrimoraliaShelfEnd", "GrimoraliaShelfEndIphone5"},
      {"/screen/wndThreeInLine/shelfHeader/TipShelfNoHeader", "GrimoraliaTipShelfNoHeader",
       "GrimoraliaTipShelfNoHeaderIphone5"},
      {"/screen/wndTowers/undead/back/type", "TowersBack", "TowersBackIphone5"},
  };
  for (const auto& a : arts) {
    EXPECT_EQ(variant("iPhone").at(json::json_pointer(a.path)), a.iPhone) << a.path;
    EXPECT_EQ(variant("iPhone5").at(json::json_pointer(a.path)), a.iPhone5) << a.path;
  }
}

TEST_F(GrimoraliaData, EveryTextFontIsATemplateOfItsDevice) {
  // There are two font sets for three variants: the tablet has its own and both phones share the
  // other.
  const json tablet = data::Templates::getData().at("font");
  const json phone = data::Templates::getDataIPhone().at("font");
  int checked = 0;
  for (const char* name : VARIANTS) {
    // The boxes point into the shared tree, so the walk copies no records.
    std::vector<std::pair<std::string, const json*>> boxes;
    collectTextBoxes(variant(name), "", boxes);
    const json& fonts = std::string(name) == "iPad" ? tablet : phone;
    for (const auto& [path, box] : boxes) {
      EXPECT_TRUE(fonts.contains(box->at("textFont").get<std::string>())) << name << path;
      for (const char* field : {"textX", "textY", "textWidth", "textHeight"})
        EXPECT_TRUE(box->at(field).is_number()) << name << path << field;
      // Counts boxes over all variants. Without the minimum below, a walk that found nothing would
      // run no checks and still pass.
      ++checked;
    }
  }
  EXPECT_GT(checked, 250);
}

// The tip pages: each paragraph of a tip has a text box, in the fonts,
// counts and bounds the sheet was drawn for.
TEST_F(GrimoraliaData, TabletTipTextBoxesFitTheSheet) {
  const char* const R = "fontGrimoraliaBasicAndTips";
  // One digit per text box of the tip, in box order: 1 for the window font, 0 for the plain one.
  // Tip 1's "0011" means four boxes, the last two in the window font. The string's length is also
  // the required number of boxes.
  const std::map<std::string, std::string> windowBoxes = {
      {"1", "0011"}, {"2", "101"}, {"3", "0110"}, {"4", "001"}, {"5", "011"},    {"6", "0110"}, {"7", "011"},
      {"8", "000"},  {"9", "000"}, {"10", "011"}, {"11", "0"},  {"12", "11000"}, {"13", "011"}};
  for (const json& tip : iPad().at("tips")) {
    const std::string name = tip.at("name").get<std::string>();
    const json& texts = tip.at("texts");
    // at() throws for a tip without a row, so a new tip cannot go unchecked.
    const std::string& kinds = windowBoxes.at(name);
    // This has to be an ASSERT because the loop below indexes kinds by box. It ends the whole
    // test, so the tips after a mismatch are not looked at.
    ASSERT_EQ(texts.size(), kinds.size()) << name;
    // A tip may have fewer paragraphs than boxes but never more, or a paragraph would have no box
    // to stand in.
    EXPECT_LE(TextRes::getTipTexts(name).size(), texts.size()) << name;
    EXPECT_EQ(tip.at("image").at("type"), "BasicsTip" + name);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const json& box = texts[i];
      const bool window = kinds[i] == '1';
      const int x = box.at("textX"), y = box.at("textY"), w = box.at("textWidth"), h = box.at("textHeight");
      EXPECT_EQ(box.at("textFont"), window ? "fontGrimoraliaBasicAndTipsWnd" : R) << name << " " << i;
      // The limits are inclusive and some boxes touch them. In tip 1 the second box starts at x =
      // -63, the first at y = 113, and the last ends at 519 + 180 = 699.
      EXPECT_GE(x, -63) << name << " " << i;
      EXPECT_LE(x + w, 730) << name << " " << i;
      EXPECT_GE(y, 113) << name << " " << i;
      EXPECT_LE(y + h, 699) << name << " " << i;
      EXPECT_GE(w, 200) << name << " " << i;
      // The font decides the size range: window boxes are 200 to 300 wide and 120 to 200 high,
      // plain ones 200 to 650 wide and 60 to 120 high.
      EXPECT_LE(w, window ? 300 : 650) << name << " " << i;
      EXPECT_GE(h, window ? 120 : 60) << name << " " << i;
      EXPECT_LE(h, window ? 200 : 120) << name << " " << i;
    }
  }
}

// Entry names are the keys into the statistics and the texts, so renaming an entry in the content
// table means renaming it there too. Towers, enemies and buildings need both; drops and tips are
// checked for a title only.
TEST_F(GrimoraliaData, EveryEntryHasItsTitleAndItsStatistics) {
  const json towers = grimoralia::TowersStats::getData();
  const json units = grimoralia::UnitStats::getData();
  const json buildings = grimoralia::BuildingStats::getData();
  for (const char* name : VARIANTS) {
    const json& v = variant(name);
    for (const auto& [race, list] : v.at("towers").items()) {
      for (const std::string& id : names(list)) {
        EXPECT_TRUE(towers.contains(id)) << id;
        EXPECT_FALSE(TextRes::getTowerName(id).empty()) << id;
      }
    }
    for (const auto& [group, list] : v.at("enemies").items()) {
      for (const std::string& id : names(list)) {
        EXPECT_TRUE(units.contains(id)) << id;
        EXPECT_FALSE(TextRes::getUnitName(id).empty()) << id;
      }
    }
    for (const std::string& id : names(v.at("buildings"))) {
      EXPECT_TRUE(buildings.contains(id)) << id;
      EXPECT_FALSE(TextRes::getBuildingName(id).empty()) << id;
    }
    for (const auto& [group, list] : v.at("drops").items()) {
      // The scrolls list is empty and adds no checks here.
      for (const std::string& id : names(list)) EXPECT_FALSE(TextRes::getDropName(id).empty()) << id;
    }
    for (const std::string& id : names(v.at("tips"))) EXPECT_FALSE(TextRes::getTipName(id).empty()) << id;
  }
}

// A plain TEST without the fixture: it alters a tree of its own, so the shared one stays intact
// for the other tests.
TEST(GrimoraliaDataTree, EveryCallBuildsThreeVariantsOfItsOwn) {
  json first = grimoralia::GrimoraliaData::getData();
  first["iPad"]["screen"]["wndThreeInLine"]["elemsInLine"] = 7;
  first.erase("iPhone");
  // Fetched only after the first tree was changed. If the calls shared one tree, this one would
  // show 7 per line and lack the iPhone.
  const json second = grimoralia::GrimoraliaData::getData();
  EXPECT_EQ(second.at("/iPad/screen/wndThreeInLine/elemsInLine"_json_pointer), 3);
  EXPECT_TRUE(second.contains("iPhone"));
}

}  // namespace
