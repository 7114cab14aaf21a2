// The layout tables, read as the screens read them: through the resource
// facade, by identifier and device variant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/base/GlobalRes.h"
#include "app/base/ScreenConstKX5.h"
#include "data/DATA_TYPE_ID.h"
#include "data/LayoutTables.h"
#include "data/Templates.h"

namespace {

using data::DATA_TYPE_ID;
using nlohmann::json;

// One row ties together the three ways a layout table is reached: the name that the cases below
// and the failure messages use, the identifier the facade takes, and the function that builds the
// tree directly.
struct Table {
  const char* name;
  // A reference, not a copy: the row points at the DATA_TYPE_ID string itself, which has to live
  // as long as the row. A temporary string must not be put here.
  const std::string& id;
  json (*getData)();
};

// The list is built on the first call, from inside a running test, so the identifier strings of
// other translation units are already initialised when the rows bind to them. It holds the tables
// with a variant level; TEMPLATES and VERSION are left out because their trees have another shape
// and are tested on their own.
const std::vector<Table>& tables() {
  static const std::vector<Table> TABLES = {
      {"ScrTitle", DATA_TYPE_ID::SCREEN_TITLE, &data::ScrTitle::getData},
      {"ScrMap", DATA_TYPE_ID::SCREEN_MAP, &data::ScrMap::getData},
      {"ScrStatistic", DATA_TYPE_ID::SCREEN_STATISTIC, &data::ScrStatistic::getData},
      {"ScrMissionMenu", DATA_TYPE_ID::SCREEN_MISSION_MENU, &data::ScrMissionMenu::getData},
      {"ScrSettings", DATA_TYPE_ID::SCREEN_SETTINGS, &data::ScrSettings::getData},
      {"SettingsSliders", DATA_TYPE_ID::SETTINGS_SLIDERS, &data::SettingsSliders::getData},
      {"WndYesNo", DATA_TYPE_ID::YES_NO_WINDOW, &data::WndYesNo::getData},
      {"ScrMessageSkullGift", DATA_TYPE_ID::SCREEN_MSG_SKULL_GIFT, &data::ScrMessageSkullGift::getData},
      {"ScrMessageNightLevel", DATA_TYPE_ID::SCREEN_MSG_NIGHT_LEVEL, &data::ScrMessageNightLevel::getData},
      {"ScrMessageAdSafeGem", DATA_TYPE_ID::SCREEN_MSG_AD_SAFE_GEM, &data::ScrMessageAdSafeGem::getData},
      {"ScrMessageAdExtraXP", DATA_TYPE_ID::SCREEN_MSG_AD_EXTRA_XP, &data::ScrMessageAdExtraXP::getData},
      {"ScrSkills", DATA_TYPE_ID::SCREEN_SKILLS, &data::ScrSkills::getData},
      {"ScrBadges", DATA_TYPE_ID::SCREEN_BADGES, &data::ScrBadges::getData},
      {"AchivementWindow", DATA_TYPE_ID::ACHIVEMENT_WINDOW, &data::AchivementWindow::getData},
      {"ScrInAppPurchase", DATA_TYPE_ID::SCREEN_IN_APP_PURCHASE, &data::ScrInAppPurchase::getData},
      {"ScrInAppMessage", DATA_TYPE_ID::SCREEN_IN_APP_MESSAGE, &data::ScrInAppMessage::getData},
      {"TutorialsData", DATA_TYPE_ID::TUTORIALS_DATA, &data::TutorialsData::getData},
      {"ScrGrimoralia", DATA_TYPE_ID::SCREEN_GRIMORALIA, &data::ScrGrimoralia::getData},
  };
  return TABLES;
}

// Looks a table up by the name in its row and builds a fresh tree. Comparing a std::string with
// the char pointer compares the text, not the address.
json tableNamed(const std::string& name) {
  for (const Table& table : tables()) {
    if (name == table.name) return table.getData();
  }
  // ADD_FAILURE is used because the fatal gtest macros return without a value and so cannot stand
  // in a function that returns json. The null tree that follows makes a later at() throw, which
  // gtest also reports as a failure of the calling test.
  ADD_FAILURE() << "no table " << name;
  return nullptr;
}

// Equal content and equal kinds all the way down: 1 and 1.0 differ here,
// although nlohmann::json compares them as equal numbers.
void expectSameValue(const json& actual, const json& expected, const std::string& where) {
  // The dump prints 1 and 1.0 differently, which is what separates the kinds. Plain json keeps its
  // keys sorted, so two trees filled in a different order still give the same text.
  EXPECT_EQ(actual.dump(), expected.dump()) << where;
}

// Every path of object keys in a tree; arrays collapse to "[]".
void collectPaths(const json& value, const std::string& prefix, std::set<std::string>& out) {
  // For {"a":{"b":1},"c":[{"d":2}]} the set becomes /a, /a/b, /c and /c/[]/d. Scalars end the
  // recursion, and an array of scalars adds nothing beyond the path of the array itself.
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      // The key goes in before its child is visited, so a group has a path of its own and an empty
      // object still shows up in the comparison.
      out.insert(prefix + "/" + key);
      collectPaths(child, prefix + "/" + key, out);
    }
  } else if (value.is_array()) {
    // All elements share the one prefix and the set drops the repeats, so neither the length of an
    // array nor the order of its elements affects the result.
    for (const json& child : value) collectPaths(child, prefix + "/[]", out);
  }
}

std::set<std::string> pathsOf(const json& value) {
  std::set<std::string> paths;
  collectPaths(value, "", paths);
  return paths;
}

// Switches the device type for one test and restores the program's profile.
class DeviceType {
 public:
  // The type is a static of the program, so it is read in the initialiser list, before anything
  // here can change it. The requested type is assigned last, after initScreenParam, so that it
  // holds whatever that call leaves behind.
  explicit DeviceType(int type) : m_saved(app::ScreenConstKX5::m_devType) {
    m_profile.initScreenParam(1024, 768);
    app::ScreenConstKX5::m_devType = type;
  }
  // Runs at the end of the enclosing scope, also when an ASSERT returns early or an exception
  // unwinds, so a failed test does not pass its device type on to the next one.
  ~DeviceType() { app::ScreenConstKX5::m_devType = m_saved; }

 private:
  // Must stay declared before m_profile: members are initialised in the order of declaration, and
  // the old type has to be saved before the profile object is constructed.
  int m_saved;
  app::ScreenConstKX5 m_profile;
};

// Fixture for the tests that ask the facade for data. Tests that call getData() directly are plain
// TESTs and need no registration.
class LayoutFacade : public testing::Test {
 protected:
  // gtest calls this once, ahead of the first test of the suite, so the tables are registered with
  // the facade before any lookup in these tests.
  static void SetUpTestSuite() { data::registerLayoutTables(); }
};

TEST(DataTypeId, ValuesAreTheMemberNamesInDeclarationOrderExceptTheEncyclopediaData) {
  const char* names[] = {"TEMPLATES",
                         "VERSION",
                         "TUTORIALS_DATA",
                         "ACHIVEMENT_WINDOW",
                         "SETTINGS_SLIDERS",
                         "YES_NO_WINDOW",
                         "GRIMORALIA_ABILITIES",
                         "GRIMORALIA_BUILDING_STATS",
                         "GRIMORALIA_GRIMORALIA",
                         "GRIMORALIA_TOWERS_STATS",
                         "GRIMORALIA_UNIT_STATS",
                         "SCREEN_BADGES",
                         "SCREEN_TITLE",
                         "SCREEN_MAP",
                         "SCREEN_SETTINGS",
                         "SCREEN_GRIMORALIA",
                         "SCREEN_SKILLS",
                         "SCREEN_IN_APP_PURCHASE",
                         "SCREEN_MISSION_MENU",
                         "SCREEN_STATISTIC",
                         "SCREEN_IN_APP_MESSAGE",
                         "SCREEN_MSG_NIGHT_LEVEL",
                         "SCREEN_MSG_SKULL_GIFT",
                         "SCREEN_MSG_AD_SAFE_GEM",
                         "SCREEN_MSG_AD_EXTRA_XP"};
  // The sizes are asserted first because the loop indexes ALL by the length of names; with a
  // shorter ALL it would read past the end. A new identifier therefore has to be added to names as
  // well, at the position where it is declared.
  ASSERT_EQ(DATA_TYPE_ID::ALL.size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(*DATA_TYPE_ID::ALL[i], names[i]) << i;
  // The exception in the test's title: the member's name ends in _DATA but its value does not.
  // Lookups go by the value, so the member's name is one of the strings that must answer null
  // further down.
  EXPECT_EQ(DATA_TYPE_ID::GRIMORALIA_GRIMORALIA_DATA, "GRIMORALIA_GRIMORALIA");
  // The facade knows the same identifiers.
  const std::set<std::string> facade(app::GlobalRes::TABLE_IDS.begin(), app::GlobalRes::TABLE_IDS.end());
  // Checked in one direction: each declared identifier must be known to the facade, while
  // identifiers known only to the facade would not fail here.
  for (const std::string* id : DATA_TYPE_ID::ALL) EXPECT_TRUE(facade.contains(*id)) << *id;
}

TEST_F(LayoutFacade, EveryIdentifierAnswersItsTableWholeAndItsIPadVariant) {
  for (const Table& table : tables()) {
    SCOPED_TRACE(table.name);
    // The tree built directly is the reference: loadData must return all variants of it and
    // loadDeviceData just the "iPad" branch. No DeviceType is set in this test, so the second
    // check relies on the type the test program starts with being a tablet.
    const json whole = table.getData();
    expectSameValue(app::GlobalRes::loadData(table.id), whole, "loadData");
    expectSameValue(app::GlobalRes::loadDeviceData(table.id), whole.at("iPad"), "loadDeviceData");
  }
  // Both values are strings, the build number too, and the comparison by dump would reject a plain
  // 6.
  expectSameValue(app::GlobalRes::loadData("VERSION"), json::parse(R"({"build": "6", "version": "1.5.0"})"),
                  "VERSION");
  expectSameValue(app::GlobalRes::loadData("TEMPLATES"), data::Templates::getData(), "TEMPLATES");
}

TEST_F(LayoutFacade, IdentifiersOfNoTableAnswerNull) {
  // Identifiers match exactly. Lower case, a trailing space, the name of the C++ member in place
  // of its value and the name of the table's class all miss, and a miss is a null value rather
  // than an exception.
  for (const char* id : {"version", "", "GRIMORALIA_GRIMORALIA_DATA", "SCREEN_TITLE ", "ScrTitle"}) {
    EXPECT_TRUE(app::GlobalRes::loadData(id).is_null()) << id;
  }
  // The version record has no variant level.
  EXPECT_TRUE(app::GlobalRes::loadDeviceData("VERSION").is_null());
}

TEST_F(LayoutFacade, OtherDevicesGetTheirOwnVariant) {
  const json title = data::ScrTitle::getData();
  // Several types share a variant: 1 and 2 read "iPad", 3 and 4 read "iPhone", and 5 has "iPhone5"
  // to itself.
  const struct {
    int type;
    const char* key;
  } cases[] = {{1, "iPad"}, {2, "iPad"}, {3, "iPhone"}, {4, "iPhone"}, {5, "iPhone5"}};
  for (const auto& c : cases) {
    // Lives for one pass of the loop, so the type is restored before the next case sets its own.
    DeviceType device(c.type);
    expectSameValue(app::GlobalRes::loadDeviceData("SCREEN_TITLE"), title.at(c.key), std::to_string(c.type));
  }
  {
    // Type 6 selects "iPhone6". A table without that key answers null for it and does not fall
    // back to "iPhone". The braces end the override before the next block begins.
    DeviceType device(6);
    expectSameValue(app::GlobalRes::loadDeviceData("ACHIVEMENT_WINDOW"),
                    data::AchivementWindow::getData().at("iPhone6"), "6");
    // Only the badge pop-up has the two wide-phone variants.
    EXPECT_TRUE(app::GlobalRes::loadDeviceData("SCREEN_TITLE").is_null());
  }
  {
    DeviceType device(3);
    // The templates have no variant keys to pick from: loadData itself answers with the phone set
    // when the device is a phone, and with the tablet set in the tablet test above.
    expectSameValue(app::GlobalRes::loadData("TEMPLATES"), data::Templates::getDataIPhone(),
                    "phone templates");
  }
}

// The text styles build their glows in the order the data lists them, so
// the templates reach them with that order kept: on a phone the glows it adds
// follow the tablet's, wherever their names would sort.
TEST_F(LayoutFacade, TemplatesKeepTheOrderOfTheData) {
  // Loaded before the DeviceType below exists, so this is the tablet's set; the same call after it
  // gives the phone's set.
  const nlohmann::ordered_json tablet = app::GlobalRes::loadOrderedData("TEMPLATES");
  // ordered_json stores its members as a sequence, so this equality also fails when the same keys
  // come in another order. Plain json would sort them and hide the difference.
  EXPECT_EQ(tablet, data::Templates::getOrderedData());
  DeviceType device(3);
  const nlohmann::ordered_json phone = app::GlobalRes::loadOrderedData("TEMPLATES");
  EXPECT_EQ(phone, data::Templates::getOrderedDataIPhone());
  std::vector<std::string> tabletGlows;
  std::vector<std::string> phoneGlows;
  for (const auto& glow : tablet.at("glow").items()) tabletGlows.push_back(glow.key());
  for (const auto& glow : phone.at("glow").items()) phoneGlows.push_back(glow.key());
  // Strictly more glows on the phone means there is at least one addition whose place matters. It
  // also ensures that the resize below only cuts the list and does not pad it with empty names.
  ASSERT_GT(phoneGlows.size(), tabletGlows.size());
  // Cutting the phone's list to the tablet's length leaves its first names, which must be the
  // tablet's in the same order. With a, b on the tablet, a phone list a, b, c passes, while a, c,
  // b is cut to a, c and fails.
  phoneGlows.resize(tabletGlows.size());
  EXPECT_EQ(phoneGlows, tabletGlows);
}

TEST(LayoutTable, EveryCallBuildsATreeOfItsOwn) {
  for (const Table& table : tables()) {
    SCOPED_TRACE(table.name);
    json first = table.getData();
    const json second = table.getData();
    // The trees must be equal before the edits; otherwise the check after them would say nothing
    // about sharing.
    ASSERT_EQ(first.dump(), second.dump());
    // One edit goes inside a variant, where operator[] inserts the missing key, and one removes a
    // whole variant, so both a shared branch and a shared root would be noticed.
    first["iPad"]["added"] = 1;
    first.erase("iPhone");
    // Compares a tree taken before the edits with one built after them. A change that leaked into
    // the older tree or into the source of new ones would make the two differ.
    EXPECT_EQ(second.dump(), table.getData().dump());
  }
  json version = data::Version::getData();
  version["build"] = "0";
  EXPECT_EQ(data::Version::getData().at("build"), "6");
}

TEST(LayoutTable, VariantsAreTheDevicesOfTheTable) {
  for (const Table& table : tables()) {
    SCOPED_TRACE(table.name);
    std::set<std::string> keys;
    const json tree = table.getData();
    // The loop gathers the top-level keys and requires an object under each, because
    // loadDeviceData hands such a branch to the screens as a whole.
    for (const auto& [key, variant] : tree.items()) {
      keys.insert(key);
      EXPECT_TRUE(variant.is_object());
    }
    // The sets must be equal, so a variant too many fails just like a missing one. The name is
    // wrapped in std::string because comparing two char pointers would compare addresses.
    const std::set<std::string> devices =
        std::string(table.name) == "AchivementWindow"
            ? std::set<std::string>{"iPhone", "iPad", "iPhone5", "iPhone6", "iPhone6L"}
            : std::set<std::string>{"iPhone", "iPad", "iPhone5"};
    EXPECT_EQ(keys, devices);
  }
  const json version = data::Version::getData();
  EXPECT_EQ(version.size(), 2u);
  EXPECT_TRUE(version.at("version").is_string());
  EXPECT_TRUE(version.at("build").is_string());
}

// The phone variants carry the names of "iPad" but for the differences each
// table lists.
TEST(LayoutTable, PhoneVariantsCarryTheIPadNamesButForTheListedDifferences) {
  // A case names one variant and where it departs from "iPad"; an empty set means no departure in
  // that direction. The sizes tested further down agree: "iPad" of ScrMissionMenu has 25 names in
  // wnd, and the 13 listed as missing leave 12 on the phone.
  const struct {
    const char* table;
    const char* variant;
    std::set<std::string> missing;  // paths of "iPad" the variant lacks
    std::set<std::string> extra;    // paths the variant has beyond "iPad"
  } cases[] = {
      {"ScrTitle", "iPhone", {"/btnQuit"}, {}},
      {"ScrTitle", "iPhone5", {"/btnQuit"}, {}},
      {"ScrSettings", "iPhone", {"/wnd/btnQuit", "/wnd/btnClose"}, {}},
      {"ScrMessageSkullGift", "iPhone", {}, {"/wnd/sliders"}},
      {"ScrMessageSkullGift", "iPhone5", {}, {"/wnd/sliders", "/wnd/txtTitle"}},
      {"ScrMessageNightLevel", "iPhone", {}, {"/wnd/sliders"}},
      {"ScrMessageNightLevel", "iPhone5", {}, {"/wnd/sliders"}},
      {"ScrSkills",
       "iPhone",
       {},
       {"/btnOk/textX", "/btnOk/textY", "/btnOk/textWidth", "/btnOk/textHeight", "/btnOk/textFont"}},
      {"ScrMissionMenu",
       "iPhone5",
       {"/wnd/btnOk", "/wnd/btnQuitGame", "/wnd/btnClose", "/wnd/txtResolution", "/wnd/comboResolutions",
        "/wnd/wndResolutions", "/wnd/btnResolution", "/wnd/txtCursor", "/wnd/txtCursor_Up",
        "/wnd/txtCursor_Down", "/wnd/txtCursorWarning", "/wnd/system", "/wnd/custom"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.variant);
    const json tree = tableNamed(c.table);
    const std::set<std::string> pad = pathsOf(tree.at("iPad"));
    const std::set<std::string> phone = pathsOf(tree.at(c.variant));
    for (const std::string& path : pad) {
      bool listed = false;
      // A listed path covers itself and everything below it. The slash is added before the prefix
      // test so that /wnd/txtCursor does not also cover /wnd/txtCursor_Up, which is why such names
      // are listed one by one.
      for (const std::string& m : c.missing) listed |= path == m || path.starts_with(m + "/");
      // The equality works both ways: a path that is not listed must exist on the phone, and a
      // listed one must be absent. A difference that disappears from the data has to leave the
      // list too.
      EXPECT_EQ(phone.contains(path), !listed) << path;
    }
    // The same test in the other direction, so names found only on the phone cannot go unnoticed.
    // For ScrSkills the five text fields of btnOk are accepted here because the tablet's button
    // has no caption.
    for (const std::string& path : phone) {
      bool listed = false;
      for (const std::string& e : c.extra) listed |= path == e || path.starts_with(e + "/");
      EXPECT_EQ(pad.contains(path), !listed) << path;
    }
  }
  // Every other table: the same names in every variant (but the tutorial's
  // edge rule, which only "iPad" has).
  for (const char* name :
       {"ScrMap", "ScrStatistic", "SettingsSliders", "WndYesNo", "ScrMessageAdSafeGem", "ScrMessageAdExtraXP",
        "ScrBadges", "AchivementWindow", "ScrInAppPurchase", "ScrInAppMessage", "ScrGrimoralia"}) {
    // Runs over all variants in the tree, so the two extra phones of AchivementWindow are covered
    // as well. ScrBadges has 8, 6 and 3 badge cells in its variants and still matches, because
    // array elements share a single path.
    const json tree = tableNamed(name);
    for (const auto& [key, variant] : tree.items())
      EXPECT_EQ(pathsOf(variant), pathsOf(tree.at("iPad"))) << name << key;
  }
  // Tutorials are kept out of the loop above because some "iPad" records carry steam_modify. Phone
  // records have 15 fields; a tablet record has 15 without the rule, such as "4", or 16 with it,
  // such as "1".
  const json tutorials = data::TutorialsData::getData();
  for (const char* variant : {"iPhone", "iPhone5"}) {
    for (const auto& [key, record] : tutorials.at(variant).items()) {
      EXPECT_FALSE(record.contains("steam_modify")) << variant << key;
      EXPECT_EQ(record.size(), 15u) << variant << key;
    }
  }
}

// Collects the numbers of a tree with their paths. Unlike collectPaths it keeps the array index,
// so the path points at one element, such as /iPad/alphas/7/alpha, and a rule can single that
// element out. The values are copied and do not depend on the tree afterwards.
void walkNumbers(const json& value, const std::string& path, std::vector<std::pair<std::string, json>>& out) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) walkNumbers(child, path + "/" + key, out);
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) walkNumbers(value[i], path + "/" + std::to_string(i), out);
  } else if (value.is_number()) {
    out.emplace_back(path, value);
  }
}

// Numbers are 32-bit integers except where a table lists fractions; no key
// holds null.
TEST(LayoutTable, NumbersAreWholeUnlessTheTableListsAFraction) {
  // Full paths, because the same key holds a whole number elsewhere in ScrSettings; the "iPhone"
  // entry is 12.6. The announcement times below are matched by key alone, since they are fractions
  // in every record.
  const std::set<std::string> fractional = {"/iPhone/wnd/btnOk/textHeight", "/iPhone5/wnd/btnOk/textHeight"};
  const std::set<std::string> timeKeys = {"beginTime", "appearTime", "showTime", "hideTime", "endTime"};
  int floats = 0;
  for (const Table& table : tables()) {
    std::vector<std::pair<std::string, json>> numbers;
    const json tree = table.getData();
    walkNumbers(tree, "", numbers);
    // A null at any depth prints as null, so one search of the text covers the whole tree. Strings
    // in the tables must not contain that word either.
    EXPECT_EQ(tree.dump().find("null"), std::string::npos) << table.name;
    for (const auto& [path, number] : numbers) {
      // The text after the last slash is the key: /iPad/alphas/7/alpha gives alpha. Paths begin
      // with a slash, so one is found each time.
      const std::string key = path.substr(path.rfind('/') + 1);
      const std::string name(table.name);
      // Whole is the default, and the three rules below apply to different tables, so at most one
      // of them can change it.
      bool fraction = false;
      if (name == "ScrSettings") fraction = fractional.contains(path);
      if (name == "ScrInAppMessage") fraction = timeKeys.contains(key);
      // The alphas rise from 0.1 to a final 1, which is written as an integer. Entry 7 is
      // therefore excluded, leaving seven fractions in each variant.
      if (name == "AchivementWindow" && key == "alpha") fraction = !path.ends_with("/7/alpha");
      SCOPED_TRACE(name + path);
      // Holds in both directions: an unlisted fraction fails, and so does a whole number where a
      // fraction is listed, even if its value would be equal.
      EXPECT_EQ(number.is_number_float(), fraction);
      if (number.is_number_integer()) {
        // Read as 64 bits so that a value too large for 32 bits reaches the range check unchanged
        // instead of being cut down to fit.
        const auto v = number.get<std::int64_t>();
        EXPECT_GE(v, std::numeric_limits<std::int32_t>::min());
        EXPECT_LE(v, std::numeric_limits<std::int32_t>::max());
      }
      // Adds 1 for a fraction and 0 otherwise. The total below keeps the test from passing when a
      // table loses its fractions or a rule no longer meets any number.
      floats += number.is_number_float();
    }
  }
  // 2 text heights, 5 variants x 7 alphas, 3 variants x 4 records x 5 times.
  EXPECT_EQ(floats, 2 + 35 + 60);
}

// Records of the "iPad" variants as the tables list them (kinds included).
TEST(LayoutTable, IPadRecordsHoldTheListedValues) {
  // The middle column is a JSON Pointer into the tree, where a number serves as an array index or
  // as an object key, depending on what it meets. The last column is JSON text, so a string needs
  // its inner quotes and 12.6 is read as a fraction.
  const struct {
    const char* table;
    const char* pointer;
    const char* expected;
  } cases
      [] =
          {
              {"ScrTitle", "/iPad/winBack", R"("ScrTitleProfileBack")"},
              {"ScrTitle", "/iPad/btnStart",
               R"({"type":"scrIntButton","x":512,"y":637,"textX":-100,"textY":-17,"textWidth":200,"textHeight":30,"textFont":"fontButtonStartTitle"})"},
              {"ScrTitle", "/iPad/btnSettings", R"({"type":"ButtonSettings","x":40,"y":50})"},
              {"ScrTitle", "/iPad/txtVersion",
               R"({"textX":932,"textY":750,"textWidth":100,"textHeight":28,"textFont":"fontVersion"})"},
              {"ScrTitle", "/iPad/wndProfiles/options",
               R"({"x":152,"y":300,"width":720,"height":400,"backLeftMargin":15,"backTopMargin":5,"backRightMargin":5,"backBottomMargin":10})"},
              {"ScrTitle", "/iPad/wndProfiles/btnProfile/wndProfileInfoAllow/options",
               R"({"type":"SlotGame","x":15,"y":0})"},
              {"ScrTitle", "/iPad/wndProfiles/btnProfile/wndProfileInfoDelete/btnDeleteNo",
               R"({"type":"ButtonNoSmall","x":49,"y":25})"},
              {"ScrTitle", "/iPhone/winBack", R"("ScrTitleProfileBackIPhone")"},
              {"ScrMap", "/iPad/flags/0", R"({"x":205,"y":292})"},
              {"ScrMap", "/iPad/flags/23", R"({"x":903,"y":85})"},
              {"ScrMap", "/iPad/flagStarsDayOffset", R"({"x":0,"y":-1})"},
              {"ScrMap", "/iPhone/flagStarsDayOffset/y", "0"},
              {"ScrMap", "/iPad/btnSkills",
               R"({"type":"SkillButton","x":690,"y":710,"textX":-100,"textY":30,"textWidth":200,"textHeight":30,"textFont":"fontButtonWhite","hit_zone":"ButtonCloseHitZone"})"},
              {"ScrMap", "/iPad/btnRight", R"({"id":"MapScrollButtonRightClass","x":1024,"y":225})"},
              {"ScrMap", "/iPad/wndLevelInfo/btnClose", R"({"x":880,"y":5})"},
              {"ScrMap", "/iPad/wndLevelInfo/txtNightComplete",
               R"({"textX":0,"textY":-55,"textWidth":200,"textHeight":60,"textFont":"fontScrMapNightCompleteMission"})"},
              {"ScrMap", "/iPhone/backID", R"("MapSmallBackIPhone4")"},
              {"ScrMap", "/iPhone5/backID_1", R"("MapSmallBackIPhone5_1")"},
              {"ScrMap", "/iPhone5/wndLevelInfo/wndBackID", R"("WndLevelPreview_iPhone")"},
              {"ScrStatistic", "/iPad/wnd/options",
               R"({"x":25,"y":-10,"width":900,"height":750,"backLeftMargin":15,"backTopMargin":15,"backRightMargin":15,"backBottomMargin":5})"},
              {"ScrStatistic", "/iPad/wnd/separator6", R"({"id":"TextSeparatorSmall","x":528,"y":550})"},
              {"ScrStatistic", "/iPad/wnd/txtTotalPercent",
               R"({"textX":550,"textY":505,"textWidth":700,"textHeight":80,"textFont":"fontStatistic"})"},
              {"ScrStatistic", "/iPhone/wnd/paperBack", R"({"id":"WndStatistic"})"},
              {"ScrStatistic", "/iPhone5/wnd/paperBack", R"({"id":"WndStatistic_iPhone5"})"},
              {"ScrStatistic", "/iPhone5/wnd/separator4/id", R"("text_separatoriphone5")"},
              {"ScrStatistic", "/iPhone5/wnd/separator6/id", R"("text_separator_smalliphone5")"},
              {"ScrMissionMenu", "/iPad/wnd/id", R"("MissionMenuBack")"},
              {"ScrMissionMenu", "/iPad/wnd/btnResolution",
               R"({"type":"resolution_btn","x":10,"y":4,"textX":2,"textY":4,"textWidth":334,"textHeight":30,"textFont":"fontMissionMenuResolutionButtons","step_y":35})"},
              {"ScrMissionMenu", "/iPad/wnd/btnClose", R"({"type":"GrimoraliaButtonQuit","x":800,"y":-30})"},
              {"ScrMissionMenu", "/iPad/wnd/btnRestart/textY", "-19"},
              {"ScrMissionMenu", "/iPad/wnd/btnQuitGame/textY", "-17"},
              {"ScrMissionMenu", "/iPhone/wnd/id", R"("MissionMenuBackIPhone")"},
              {"ScrMissionMenu", "/iPhone5/wnd/btnResume/type", R"("MissionMenuButtonResume")"},
              {"ScrSettings", "/iPad/wnd/btnQuit",
               R"({"type":"MissionMenuButtonQuit","x":180,"y":380,"textX":-100,"textY":-17,"textWidth":200,"textHeight":30,"textFont":"fontButtonBigRed"})"},
              {"ScrSettings", "/iPhone/wnd/btnOk/textHeight", "12.6"},
              {"SettingsSliders", "/iPad/sliderMusic", R"({"x":48,"y":90,"beginX":10,"endX":350})"},
              {"SettingsSliders", "/iPad/btnMusicInc", R"({"type":"ButtonMusicInc","x":460,"y":102})"},
              {"WndYesNo", "/iPad",
               R"({"wnd":{"options":{"type":"MissionSkillsReset","x":300,"y":150},"btnYes":{"type":"ButtonYes","x":65,"y":185},"btnNo":{"type":"ButtonNoSmall","x":270,"y":210},"txt":{"textX":-23,"textY":115,"textWidth":480,"textHeight":200,"textFont":"fontWndYesNoText"}}})"},
              {"WndYesNo", "/iPhone5/wnd/options/type", R"("MissionSkillsResetIPhone")"},
              {"ScrMessageSkullGift", "/iPad",
               R"({"wnd":{"windowBackId":"WndEmptyMessage","x":0,"y":0,"icon":{"type":"MSG_ICON_SKULL_GIFT","x":-230,"y":0},"txtDescription":{"textX":-127,"textY":-116,"textWidth":400,"textHeight":350,"textFont":"fontScrSettingsTitleNewDes"},"btnOk":{"type":"ScrTitleStartButton","x":4,"y":90,"textX":-100,"textY":-17,"textWidth":200,"textHeight":30,"textFont":"fontButtonBig"}}})"},
              {"ScrMessageSkullGift", "/iPhone5/wnd/txtTitle/textFont", R"("fontScrSettingsTitle")"},
              {"ScrMessageNightLevel", "/iPad/wnd/txtTitle",
               R"({"textX":-296,"textY":-140,"textWidth":600,"textHeight":200,"textFont":"fontScrSettingsTitleNew"})"},
              {"ScrMessageNightLevel", "/iPad/wnd/btnOk/y", "102"},
              {"ScrMessageAdSafeGem", "/iPad/wnd/btnNo",
               R"({"type":"ScrTitleStartButton","x":-210,"y":120,"textX":-100,"textY":-17,"textWidth":200,"textHeight":30,"textFont":"fontButtonBig"})"},
              {"ScrMessageAdExtraXP", "/iPad/wnd/icon", R"({"type":"MSG_ICON_EXTRA_XP","x":-230,"y":-40})"},
              {"ScrMessageAdExtraXP", "/iPad/wnd/txtDescription/textFont", R"("fontScrSettingsTitleNew")"},
              {"ScrSkills", "/iPad/icons",
               R"({"stepX":104,"firstRowOffset":{"x":20,"y":-25},"secondRowOffset":{"x":-25,"y":97}})"},
              {"ScrSkills", "/iPad/wndInfo/rcFreePoints", R"({"x":130,"y":85,"width":200})"},
              {"ScrSkills", "/iPad/btnOk", R"({"type":"GrimoraliaButtonQuit","x":937,"y":16})"},
              {"ScrSkills", "/iPad/wndInfo/btnReset", R"({"type":"ResetSkillsButtton","x":90,"y":705})"},
              {"ScrSkills", "/iPad/txtOrcs/textX", "-4"},
              {"ScrSkills", "/iPhone/btnOk/type", R"("ScrTitleStartButton")"},
              {"ScrSkills", "/iPhone5/btnOk/textFont", R"("fontButtonBig")"},
              {"ScrSkills", "/iPhone/skillsBack/id", R"("SkillsBack2")"},
              {"ScrSkills", "/iPhone5/skillPanelPart/redID", R"("SkillsPanelRed3")"},
              {"ScrBadges", "/iPad/groupWidth", "1024"},
              {"ScrBadges", "/iPad/badges/7", R"({"x":517,"y":480})"},
              {"ScrBadges", "/iPad/dots", R"({"x":7,"y":743,"width":1024,"dotWidth":22})"},
              {"ScrBadges", "/iPad/badge/soFarValue/fontDisabled",
               R"("<font size='16' color='#CCCCCC'>{1}</font><font size='16' color='#CCCCCC'> / {2}</font>")"},
              {"ScrBadges", "/iPad/badge/txtXP",
               R"({"textX":10,"textY":110,"textWidth":120,"textHeight":80,"textFont":"fontBadgeXP","textFontDisabled":"fontBadgeXPDisabled"})"},
              {"ScrBadges", "/iPad/titleValue/filter", R"("glowBadgesTitle")"},
              {"ScrBadges", "/iPhone/back/id", R"("ScreenBadgesBack_Iphone4")"},
              {"ScrBadges", "/iPhone5/back/id", R"("ScreenBadgesBack_Iphone5")"},
              {"AchivementWindow", "/iPad",
               R"({"pos":{"x":512,"y":650},"icon":{"x":-167,"y":0},"txtUnlocked":{"textX":-70,"textY":-45,"textWidth":250,"textHeight":80,"textFont":"fontBadgesWindowUnlocked"},"txtXP":{"textX":-266,"textY":30,"textWidth":200,"textHeight":80,"textFont":"fontBadgesWindowXP"},"txtDescription":{"textX":-100,"textY":-10,"textWidth":300,"textHeight":80,"textFont":"fontBadgesWindowDescription"},"visibleFrame":4,"alphas":[{"alpha":0.1},{"alpha":0.1},{"alpha":0.1},{"alpha":0.3},{"alpha":0.3},{"alpha":0.4},{"alpha":0.4},{"alpha":1}],"appearStopFrame":26,"disappearBeginFrame":36})"},
              // The dealer's cloud stands 35 pixels left of the first table's
              // 540, so that its longest caption ends clear of the quit button.
              {"ScrInAppPurchase", "/iPad",
               R"({"wnd":{"position":{"x":135,"y":40},"id":"InAppWnd","back":{"x":0,"y":0},"dealer":{"x":-45,"y":-35},"cloud":{"back":{"x":505,"y":75},"txtCaption":{"textX":-170,"textY":-60,"textWidth":350,"textHeight":60,"textFont":"fontScrInAppCloudCaption"},"txtInfo":{"textX":-170,"textY":-15,"textWidth":350,"textHeight":90,"textFont":"fontScrInAppCloudInfo","multiline":"true"}},"icons":{"startX":420,"startY":310,"stepX":180,"stepY":180},"skulls":{"x":560,"y":625},"txtSkulls":{"textX":60,"textY":-2,"textWidth":300,"textHeight":60,"textFont":"fontScrInAppSkulls"},"btnQuit":{"type":"GrimoraliaButtonQuit","x":710,"y":-5}}})"},
              {"ScrInAppPurchase", "/iPhone/wnd/id", R"("InAppWndIPhone")"},
              {"ScrInAppMessage", "/iPad/mana",
               R"({"animBelow":"InAppMessageMana","animAbove":"","beginTime":0.8,"appearTime":0.96,"showTime":1.63,"hideTime":1.83,"endTime":1.93})"},
              {"ScrInAppMessage", "/iPad/gold",
               R"({"animBelow":"InAppMessageGoldBelow","animAbove":"InAppMessageGoldAbove","beginTime":0.26,"appearTime":0.5,"showTime":1.2,"hideTime":1.43,"endTime":1.5})"},
              {"ScrInAppMessage", "/iPad/spriteBelow/armageddon/text",
               R"({"textX":-512,"textY":-30,"textWidth":1024,"textHeight":60,"textFont":"fontInAppMessageArmageddon"})"},
              {"ScrInAppMessage", "/iPad/spriteBelow/options", R"({"x":512,"y":384})"},
              {"ScrInAppMessage", "/iPad/spriteAbove", R"({"x":512,"y":384})"},
              {"TutorialsData", "/iPad/2",
               R"({"name":"MAP_LEARN_NEW_SKILLS","back":"TutorialMediumDown","move":"down","steam_modify":"learn_new_skills","x":685,"y":600,"fontTitle":"fontTutorialTitle","textTitleX":-120,"textTitleY":7,"textTitleWidth":240,"textTitleHeight":40,"fontInfo":"fontTutorialInfo","textInfoX":-201,"textInfoY":36,"textInfoWidth":400,"textInfoHeight":400})"},
              {"TutorialsData", "/iPad/10/textInfoWidth", "700"},
              {"TutorialsData", "/iPad/11/steam_modify", R"("panel_center_anchor")"},
              {"TutorialsData", "/iPad/13/name", R"("MISSION_4_NEW_SPELL_TERROR")"},
              {"TutorialsData", "/iPhone/7/back", R"("TutorialSmallDownRight")"},
              {"TutorialsData", "/iPad/7/back", R"("TutorialSmallUpRight")"},
              {"ScrGrimoralia", "/iPad",
               R"({"btnOk":{"type":"GrimoraliaButtonQuit","x":937,"y":16},"btnOkInGame":{"type":"ScrTitleStartButton","x":346,"y":655,"textX":-100,"textY":-17,"textWidth":200,"textHeight":30,"textFont":"fontButtonBig"},"skullButton":{"x":66,"y":55}})"},
              {"ScrGrimoralia", "/iPhone/btnOkInGame/textX", "-100"},
          };
  for (const auto& c : cases) {
    const json tree = tableNamed(c.table);
    const json::json_pointer pointer(c.pointer);
    // Checked first because at() throws on a missing path; this way the message names the table
    // and the pointer. Being fatal, it ends the test at the first missing entry, and the cases
    // after it are not run.
    ASSERT_TRUE(tree.contains(pointer)) << c.table << c.pointer;
    // Key order carries no meaning: parse the expectation into the same map.
    expectSameValue(tree.at(pointer), json::parse(c.expected), std::string(c.table) + c.pointer);
  }
}

// How many names the tables hold, where the screens rely on the count.
TEST(LayoutTable, GroupsHoldTheListedNumberOfKeys) {
  // For an object size() counts its own keys, not those below them, and for an array its elements.
  // The numbers fit the listed differences: ScrTitle has 8 names on "iPad" and 7 on "iPhone",
  // which lacks btnQuit.
  const struct {
    const char* table;
    const char* pointer;
    std::size_t size;
  } cases[] = {
      {"ScrTitle", "/iPad", 8},
      {"ScrTitle", "/iPad/wndProfiles/btnProfile/wndProfileInfoAllow", 10},
      {"ScrTitle", "/iPhone", 7},
      {"ScrMap", "/iPad", 22},
      {"ScrMap", "/iPhone5", 22},
      {"ScrMap", "/iPad/wndLevelInfo", 13},
      {"ScrMap", "/iPhone/wndLevelInfo", 13},
      {"ScrMap", "/iPad/flags", 24},
      {"ScrMap", "/iPhone/flags", 24},
      {"ScrMap", "/iPad/wndLevelInfo/btnClose", 2},
      {"ScrStatistic", "/iPad", 5},
      {"ScrStatistic", "/iPad/wnd", 27},
      {"ScrStatistic", "/iPhone5/wnd", 27},
      {"ScrMissionMenu", "/iPad/wnd", 25},
      {"ScrMissionMenu", "/iPhone/wnd", 12},
      {"ScrSettings", "/iPad/wnd", 6},
      {"ScrSettings", "/iPhone5/wnd", 4},
      {"SettingsSliders", "/iPad", 6},
      {"WndYesNo", "/iPhone/wnd", 4},
      {"ScrMessageSkullGift", "/iPad/wnd", 6},
      {"ScrMessageSkullGift", "/iPhone/wnd", 7},
      {"ScrMessageNightLevel", "/iPad/wnd", 7},
      {"ScrMessageAdSafeGem", "/iPad/wnd", 7},
      {"ScrSkills", "/iPad", 23},
      {"ScrSkills", "/iPad/wndInfo", 12},
      {"ScrBadges", "/iPad", 15},
      {"ScrBadges", "/iPad/badge", 10},
      {"ScrBadges", "/iPad/badges", 8},
      {"ScrBadges", "/iPhone5/badges", 6},
      {"ScrBadges", "/iPhone/badges", 3},
      {"AchivementWindow", "/iPhone6L", 9},
      {"AchivementWindow", "/iPhone/alphas", 8},
      {"ScrInAppPurchase", "/iPad/wnd", 9},
      {"ScrInAppPurchase", "/iPad/wnd/cloud", 3},
      {"ScrInAppMessage", "/iPad", 6},
      {"ScrInAppMessage", "/iPhone/spriteBelow", 5},
      {"ScrInAppMessage", "/iPad/freeze", 7},
      {"TutorialsData", "/iPad", 13},
      {"TutorialsData", "/iPad/1", 16},
      {"TutorialsData", "/iPad/4", 15},
      {"ScrGrimoralia", "/iPhone5", 3},
  };
  for (const auto& c : cases) {
    // A pointer that leads nowhere makes at() throw, which gtest records as a failure of the test,
    // so a renamed group does not pass unnoticed.
    EXPECT_EQ(tableNamed(c.table).at(json::json_pointer(c.pointer)).size(), c.size) << c.table << c.pointer;
  }
}

TEST(LayoutTable, MissingNamesReadAsAbsent) {
  // at() returns a reference into the temporary tree, so the branch is copied into a value here.
  // Declaring it as a reference would leave it dangling once the statement ends.
  const json title = data::ScrTitle::getData().at("iPad");
  // A button without a caption has no text fields at all, rather than zeros or empty values, so
  // the presence of the key is what tells the two kinds of button apart.
  EXPECT_FALSE(title.at("btnSettings").contains("textX"));
  const json skills = data::ScrSkills::getData();
  EXPECT_FALSE(skills.at("iPad").at("btnOk").contains("textFont"));
  const json statistic = data::ScrStatistic::getData().at("iPad").at("wnd");
  for (const char* name : {"txtBrilliantBonusMiddle", "txtTotalPercentMiddle", "txtTotalXPRight"})
    EXPECT_FALSE(statistic.contains(name)) << name;
  // The title belongs to the "iPhone5" variant, where it is listed as an extra name; the tablet's
  // window does without it.
  EXPECT_FALSE(data::ScrMessageSkullGift::getData().at("iPad").at("wnd").contains("txtTitle"));
  const json tutorials = data::TutorialsData::getData().at("iPad");
  // The 13 records are keyed by text, not by number, so "01" does not find "1", and neither 0 nor
  // 14 exists.
  for (const char* key : {"01", "14", "0"}) EXPECT_FALSE(tutorials.contains(key)) << key;
  for (const char* key : {"3", "4", "5", "6"})
    EXPECT_FALSE(tutorials.at(key).contains("steam_modify")) << key;
  // In the tablet's dealer window txtInfo is the text that carries multiline; the caption and the
  // skull count leave the key out instead of setting it to false.
  const json dealer = data::ScrInAppPurchase::getData().at("iPad").at("wnd");
  EXPECT_FALSE(dealer.at("cloud").at("txtCaption").contains("multiline"));
  EXPECT_FALSE(dealer.at("txtSkulls").contains("multiline"));
}

// The positions the screens compute from the tables.
TEST(LayoutFormula, SkillSlotsZigZagFromTheRaceOrigins) {
  const json skills = data::ScrSkills::getData().at("iPad");
  const json& icons = skills.at("icons");
  // Position of slot i for the race whose origin is named. Odd slots take the first row's offset
  // and even ones the second's, and i / 2 gives two neighbouring slots the same column. With the
  // orcs' origin at 200, 93, slot 0 is at 200 - 25, 93 + 97 = 175, 190, slot 1 at 220, 68, and
  // slot 3 one step of 104 further right, at 324, 68.
  auto slot = [&](const char* origin, int i) {
    const json& row = icons.at(i % 2 == 1 ? "firstRowOffset" : "secondRowOffset");
    const json& o = skills.at(origin);
    return std::pair<int, int>{
        row.at("x").get<int>() + o.at("x").get<int>() + icons.at("stepX").get<int>() * (i / 2),
        row.at("y").get<int>() + o.at("y").get<int>()};
  };
  const std::pair<int, int> orcs[] = {{175, 190}, {220, 68},  {279, 190}, {324, 68},  {383, 190},
                                      {428, 68},  {487, 190}, {532, 68},  {591, 190}, {636, 68}};
  // The three races share one pattern and differ only in height: the undead slots lie 247 below
  // the orcs' and the demons' 494, twice that.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(slot("iconsOrcOffset", i), orcs[i]) << i;
    EXPECT_EQ(slot("iconsUndeadOffset", i), std::make_pair(orcs[i].first, orcs[i].second + 247)) << i;
    EXPECT_EQ(slot("iconsDemonsOffset", i), std::make_pair(orcs[i].first, orcs[i].second + 494)) << i;
  }
  // The free points group centred in its band, the next description under the text.
  const json& info = skills.at("wndInfo");
  const json& band = info.at("rcFreePoints");
  // Half of the width left over goes to each side: 130 + (200 - 60) / 2 = 200 for a group 60 wide,
  // and 130 + (200 - 100) / 2 = 180 for one of 100.
  for (const auto& [w, x] : {std::pair{60, 200}, std::pair{100, 180}}) {
    EXPECT_EQ(band.at("x").get<int>() + (band.at("width").get<int>() - w) / 2, x);
  }
  const json& description = info.at("txtSkillDescription");
  const json& offset = info.at("nextDescriptionOffset");
  EXPECT_EQ(description.at("textX").get<int>() + offset.at("x").get<int>(), 37);
  EXPECT_EQ(description.at("textY").get<int>() + 40 + offset.at("y").get<int>(), 320);
}

TEST(LayoutFormula, BadgePagesAndDots) {
  const json badges = data::ScrBadges::getData().at("iPad");
  // The page size is the number of cells in the table, 8 on the tablet, so changing the cells
  // changes the paging with them.
  const int perPage = static_cast<int>(badges.at("badges").size());
  const int groupWidth = badges.at("groupWidth").get<int>();
  // Every cell starts inside its page, pages stand a page width apart.
  EXPECT_EQ(groupWidth, 1024);
  for (const json& cell : badges.at("badges")) EXPECT_LT(cell.at("x").get<int>(), groupWidth);
  for (const auto& [count, pages] : {std::pair{55, 7}, std::pair{48, 6}, std::pair{8, 1}, std::pair{9, 2}}) {
    // Adding perPage - 1 before the integer division rounds up. 55 badges give 62 / 8 = 7 pages,
    // 48 give 55 / 8 = 6 with no empty page after them, and 9 give 16 / 8 = 2.
    EXPECT_EQ((count + perPage - 1) / perPage, pages) << count;
  }
  // The last of 7 pages holds badges 48 to 54 at entries 0 to 6.
  EXPECT_EQ(55 - 6 * perPage, 7);
  const json& dots = badges.at("dots");
  // Centres the row of dots: half the strip, 512, less half the width of 7 dots, 22 * 7 / 2 = 77,
  // leaves 435. The strip's own x of 7 is added afterwards, so the first dot is at 442 and the
  // seventh at 442 + 6 * 22 = 574.
  const double x0 = dots.at("width").get<double>() / 2 - dots.at("dotWidth").get<double>() * 7 / 2;
  EXPECT_EQ(x0, 435);
  const int expected[] = {442, 464, 486, 508, 530, 552, 574};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(dots.at("x").get<double>() + x0 + k * dots.at("dotWidth").get<double>(), expected[k]) << k;
  }
}

TEST(LayoutFormula, RowsAndWindowsLandWhereTheScreensShowThem) {
  const json title = data::ScrTitle::getData().at("iPad").at("wndProfiles").at("btnProfile").at("options");
  // The profile rows share one x and move down by stepY: from 75 to 198 to 321 is 123 each time.
  int y = title.at("beginY").get<int>();
  for (int expected : {75, 198, 321}) {
    EXPECT_EQ(title.at("beginX").get<int>(), 30);
    EXPECT_EQ(y, expected);
    y += title.at("stepY").get<int>();
  }
  const json slider = data::SettingsSliders::getData().at("iPad").at("sliderSound");
  // The middle of the slider's track, with 0.5 as the position along it. Ends of 10 and 350, as
  // listed for sliderMusic, give 10 + 0.5 * 340 = 180.
  EXPECT_EQ(slider.at("beginX").get<double>() +
                0.5 * (slider.at("endX").get<int>() - slider.at("beginX").get<int>()),
            180);
  const json row = data::ScrMissionMenu::getData().at("iPad").at("wnd").at("btnResolution");
  // Rows are counted from 0, so this is the eighth one: 4 + 35 * 7 = 249.
  EXPECT_EQ(row.at("y").get<int>() + row.at("step_y").get<int>() * 7, 249);
  const json night = data::ScrMap::getData().at("iPad").at("wndLevelInfo");
  // The night captions are placed relative to the start button, so moving the button moves them
  // too. The expected 373 is the button's y of 428 plus the caption's offset of -55.
  const json& button = night.at("btnStartNight");
  EXPECT_EQ(button.at("x").get<int>() + night.at("txtNightLocked").at("textX").get<int>(), 363);
  EXPECT_EQ(button.at("y").get<int>() + night.at("txtNightLocked").at("textY").get<int>(), 388);
  EXPECT_EQ(button.at("y").get<int>() + night.at("txtNightComplete").at("textY").get<int>(), 373);
  // The preview's frame stands on the preview in every variant.
  const json maps = data::ScrMap::getData();
  // The frame and the preview keep separate coordinates in the table, so whoever moves one must
  // move the other, in each variant.
  for (const auto& [key, variant] : maps.items()) {
    const json& info = variant.at("wndLevelInfo");
    const json& frame = info.at("framePreview").at("options");
    EXPECT_EQ(frame.at("x"), info.at("preview").at("x")) << key;
    EXPECT_EQ(frame.at("y"), info.at("preview").at("y")) << key;
  }
  const json cards = data::ScrInAppPurchase::getData().at("iPad").at("wnd").at("icons");
  std::vector<std::pair<int, int>> placed;
  // Rows are the outer loop, so the cards are placed left to right and then down. The steps of 180
  // take x from 420 to 600 and y from 310 to 490.
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c)
      placed.emplace_back(cards.at("startX").get<int>() + c * cards.at("stepX").get<int>(),
                          cards.at("startY").get<int>() + r * cards.at("stepY").get<int>());
  }
  EXPECT_EQ(placed, (std::vector<std::pair<int, int>>{{420, 310}, {600, 310}, {420, 490}, {600, 490}}));
  const json yesNo = data::WndYesNo::getData().at("iPad").at("wnd");
  // Buttons and text are offsets from the window's corner at 300, 150: btnYes lands at x 300 + 65
  // = 365, btnNo at y 150 + 210 = 360, and the text at x 300 - 23 = 277, a little outside the
  // window's left edge.
  const json& window = yesNo.at("options");
  EXPECT_EQ(window.at("x").get<int>() + yesNo.at("btnYes").at("x").get<int>(), 365);
  EXPECT_EQ(window.at("y").get<int>() + yesNo.at("btnNo").at("y").get<int>(), 360);
  EXPECT_EQ(window.at("x").get<int>() + yesNo.at("txt").at("textX").get<int>(), 277);
}

TEST(LayoutFormula, AnnouncementTimelinesRiseAndMatchInEveryVariant) {
  const json table = data::ScrInAppMessage::getData();
  for (const char* record : {"mana", "gold", "freeze", "armageddon"}) {
    const json& pad = table.at("iPad").at(record);
    // Starts below any valid time so that the first key passes. After that each time must be
    // strictly later than the one before: for gold 0.26, 0.5, 1.2, 1.43, 1.5. Two equal times
    // would fail.
    double previous = -1;
    for (const char* key : {"beginTime", "appearTime", "showTime", "hideTime", "endTime"}) {
      EXPECT_LT(previous, pad.at(key).get<double>()) << record << key;
      previous = pad.at(key).get<double>();
    }
    for (const char* variant : {"iPhone", "iPhone5"}) EXPECT_EQ(table.at(variant).at(record), pad) << record;
  }
  // The frames and alphas of the badge pop-up must be the same on all devices. They are compared
  // as text, so an alpha of 1 in one variant and 1.0 in another would count as a difference.
  const json pop = data::AchivementWindow::getData();
  for (const auto& [key, variant] : pop.items()) {
    for (const char* timing : {"appearStopFrame", "visibleFrame", "disappearBeginFrame", "alphas"})
      EXPECT_EQ(variant.at(timing).dump(), pop.at("iPad").at(timing).dump()) << key << timing;
  }
}

// Gathers the template names a table refers to as pairs of kind and name. The kind is spelled like
// the group in the templates tree, so the caller can use it directly as a key. Keys outside the
// listed ones are only searched further, which leaves out fontDisabled of the badges: it holds
// markup, not the name of a template.
void collectTemplates(const json& value, std::vector<std::pair<std::string, std::string>>& out) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      if (child.is_string() &&
          (key == "textFont" || key == "textFontDisabled" || key == "fontTitle" || key == "fontInfo")) {
        out.emplace_back("font", child.get<std::string>());
      } else if (child.is_string() && key == "filter") {
        out.emplace_back("glow", child.get<std::string>());
      } else {
        // Reached by all other children, including a listed key whose value is not a string.
        // Scalars fall through the recursion without effect.
        collectTemplates(child, out);
      }
    }
  } else if (value.is_array()) {
    for (const json& child : value) collectTemplates(child, out);
  }
}

TEST(LayoutTable, EveryTemplateNamedExistsInTheTemplatesOfItsDevice) {
  const json tablet = data::Templates::getData();
  const json phone = data::Templates::getDataIPhone();
  int checked = 0;
  for (const Table& table : tables()) {
    const json whole = table.getData();
    for (const auto& [variant, tree] : whole.items()) {
      std::vector<std::pair<std::string, std::string>> named;
      collectTemplates(tree, named);
      // Only "iPad" is checked against the tablet's templates; the remaining variants, the two
      // wide phones included, use the phone's. A font defined for one kind of device is therefore
      // not enough for a name that both use.
      const json& templates = variant == "iPad" ? tablet : phone;
      for (const auto& [kind, name] : named) {
        EXPECT_TRUE(templates.at(kind).contains(name))
            << table.name << " " << variant << " " << kind << " " << name;
        // Counts references, not distinct names. The lower bound at the end makes the test fail if
        // the walk stops finding names, for instance after a font key is renamed, instead of
        // passing with nothing checked.
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 350);
}

}  // namespace
