// Entry codes, subtype names, categories and icon names of the encyclopedia.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "data/grimoralia/GrimoraliaData.h"
#include "gui/codes/SubtypeConverter.h"

namespace {

using gui::SubtypeConverter;
using nlohmann::json;

// Keeps the order of the list, which the comparisons by index rely on. An entry without a name
// makes at() throw and so fails the test.
std::vector<std::string> names(const json& list) {
  std::vector<std::string> out;
  for (const json& entry : list) out.push_back(entry.at("name").get<std::string>());
  return out;
}

// The names of a code group, asked index by index until the first miss.
std::vector<std::string> groupOf(const std::string& group, int first) {
  std::vector<std::string> out;
  for (int index = first;; ++index) {
    const std::string name = SubtypeConverter::getSubType(group + std::to_string(index));
    // An empty name is the only end mark, so a gap in the numbering would cut the group short and
    // show up as a difference from the content list.
    if (name.empty()) return out;
    out.push_back(name);
  }
}

TEST(SubtypeConverter, CodeGroupsFollowTheTabletContentLists) {
  const json content = data::grimoralia::GrimoraliaData::getData().at("iPad");
  const struct {
    const char* group;
    const char* list;
  } groups[] = {{"aa", "/tips"},          {"ba", "/towers/orcs"},     {"bb", "/towers/undead"},
                {"bc", "/towers/demons"}, {"ca", "/enemies/regular"}, {"cb", "/enemies/champions"},
                {"cc", "/enemies/bosses"}};
  // Sums the raw group sizes, so that a code added to or lost from any group changes the total
  // checked at the end.
  std::size_t codes = 0;
  for (const auto& g : groups) {
    const std::vector<std::string> listed = names(content.at(json::json_pointer(g.list)));
    // Vectors are compared, so the order counts too: code 1 of a group must be the first entry of
    // its list. Index 0 names nothing in these groups.
    EXPECT_EQ(groupOf(g.group, 1), listed) << g.group;
    EXPECT_EQ(SubtypeConverter::getSubType(std::string(g.group) + "0"), "") << g.group;
    codes += listed.size();
  }
  // The groups with an order of their own hold the same entries as the
  // content table's lists, where the table has them.
  const std::vector<std::string> da = groupOf("da", 1), db = groupOf("db", 1), dc = groupOf("dc", 1);
  // Sets are used because these groups are not in the table's order. They also swallow duplicates,
  // which only the total of codes would reveal.
  std::set<std::string> buildings(da.begin(), da.end());
  buildings.insert(db.begin(), db.end());
  buildings.insert(dc.begin(), dc.end());
  const std::vector<std::string> listedBuildings = names(content.at("buildings"));
  EXPECT_EQ(buildings, std::set<std::string>(listedBuildings.begin(), listedBuildings.end()));
  const std::vector<std::string> fa = groupOf("fa", 1), fb = groupOf("fb", 1);
  std::set<std::string> items(fa.begin(), fa.end());
  items.insert(fb.begin(), fb.end());
  const std::vector<std::string> listedItems = names(content.at("/drops/resources"_json_pointer));
  EXPECT_EQ(items, std::set<std::string>(listedItems.begin(), listedItems.end()));
  // This check runs one way: each basic drop must have a code, but the group may hold names that
  // the list lacks.
  const std::vector<std::string> spells = groupOf("ea", 1);
  for (const std::string& spell : names(content.at("/drops/basic"_json_pointer)))
    EXPECT_NE(std::find(spells.begin(), spells.end(), spell), spells.end()) << spell;
  // This group counts from 0, unlike the others, so it is asked from there; starting at 1 would
  // miss "g0".
  EXPECT_EQ(groupOf("ab", 0), (std::vector<std::string>{"g0", "g1", "g2", "g3", "g4"}));
  codes +=
      da.size() + db.size() + dc.size() + fa.size() + fb.size() + spells.size() + groupOf("ab", 0).size();
  // The total is made of 13 tips, 27 towers, 43 enemies, 14 buildings, 6 items, 3 spells and the 5
  // names from "g0" to "g4".
  EXPECT_EQ(codes, 111u);
}

// Pins single positions. For buildings and items the test above compares sets and would not notice
// two swapped codes, so a change of order there has to be caught here.
TEST(SubtypeConverter, CodesOfEntriesInTheirOwnOrder) {
  const struct {
    const char* code;
    const char* name;
  } rows[] = {{"ca1", "peasant"},
              {"cc8", "theDwarfKings"},
              {"ab0", "g0"},
              {"ab4", "g4"},
              {"aa13", "13"},
              {"da1", "town"},
              {"da7", "elevator"},
              {"db2", "manaPoolBuilding"},
              {"dc1", "tavern"},
              {"dc5", "supplyDepot"},
              {"ea1", "cutOutSpell"},
              {"ea3", "meteorSpell"},
              {"fa3", "skull"},
              {"fb1", "scrollRoots"},
              {"fb2", "scrollPolymorph"},
              {"fb3", "scrollNova"}};
  for (const auto& row : rows) EXPECT_EQ(SubtypeConverter::getSubType(row.code), row.name) << row.code;
}

// Category and name are resolved separately: "ea4" is past the last spell and has no name, yet its
// first letter still gives a category. Letters fold case, but the index must match exactly, so a
// leading zero, a sign or a blank makes the name empty. The double s in "Spellss" is part of the
// value being compared.
TEST(SubtypeConverter, CodesFoldCaseAndNamelessCodesGiveNothing) {
  const struct {
    const char* code;
    const char* category;
    const char* subtype;
  } cases[] = {
      {"CA1", "Enemies", "peasant"},
      {"Ca1", "Enemies", "peasant"},
      {"AB0", "BasicsAndTips", "g0"},
      {"AA13", "BasicsAndTips", "13"},
      {"BC9", "Towers", "templeOfBlackSunTower"},
      // Only the first letter makes the category.
      {"c", "Enemies", ""},
      {"c99", "Enemies", ""},
      {"cz1", "Enemies", ""},
      {"aa0", "BasicsAndTips", ""},
      {"aa14", "BasicsAndTips", ""},
      {"ab5", "BasicsAndTips", ""},
      {"cb12", "Enemies", ""},
      {"ea4", "Spellss", ""},
      {"fc1", "Drops", ""},
      // The index is decimal text.
      {"ca01", "Enemies", ""},
      {"ca 1", "Enemies", ""},
      {"ca1 ", "Enemies", ""},
      {"ca+1", "Enemies", ""},
      {" ca1", "Unknown", ""},
      {"", "Unknown", ""},
      {"g1", "Unknown", ""},
      // The skull gift is entry "aa13"; "jd71" names nothing.
      {"jd71", "Unknown", ""},
      {"JD71", "Unknown", ""},
      {"Jd71", "Unknown", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubtypeConverter::getTypeFromCode(c.code), c.category) << "'" << c.code << "'";
    EXPECT_EQ(SubtypeConverter::getSubType(c.code), c.subtype) << "'" << c.code << "'";
  }
}

// The categories are keyed by the mission's actor subtypes: enemy variants
// and the dwarf king's forms count, the encyclopedia's own "paladin",
// "theDwarfKings", "skull" and spell entries do not.
TEST(SubtypeConverter, SubtypeCategoriesCoverTheActorsOfAMission) {
  const json content = data::grimoralia::GrimoraliaData::getData().at("iPad");
  // Later assignments replace earlier ones, so the exceptions have to follow the loops that fill
  // in whole lists. Being a map, it also counts a name once even if several lists hold it.
  std::map<std::string, std::string> expected;
  for (const char* race : {"orcs", "undead", "demons"}) {
    for (const std::string& name : names(content.at("towers").at(race))) expected[name] = "Towers";
  }
  for (const char* group : {"regular", "champions", "bosses"}) {
    for (const std::string& name : names(content.at("enemies").at(group))) expected[name] = "Enemies";
  }
  // Must stay after the enemy loop, which has just entered both names as "Enemies".
  expected["paladin"] = expected["theDwarfKings"] = "Unknown";
  for (const std::string& name : names(content.at("buildings"))) expected[name] = "Buildings";
  for (const std::string& name : names(content.at("/drops/resources"_json_pointer))) expected[name] = "Drops";
  // Must stay after the resources loop for the same reason; it leaves 5 of the 6 items as "Drops".
  expected["skull"] = "Unknown";
  for (const std::string& name : names(content.at("/drops/basic"_json_pointer))) expected[name] = "Unknown";
  // Tip "13" stands on the tips shelf like the others.
  for (const std::string& name : names(content.at("tips"))) expected[name] = "BasicsAndTips";
  for (const char* name : {"g0", "g1", "g2", "g3", "g4"}) expected[name] = "BasicsAndTips";
  // These seven are not in the content lists, so they are added by hand to be covered at all.
  for (const char* name : {"dwarfEngineer2", "dwarfSapper2", "dwarfSoldier2", "dwarfSoldier3",
                           "theDwarfKingBeer", "theDwarfKingMine", "theDwarfKingMitril"})
    expected[name] = "Enemies";
  // Spells are known here by their short names; an entry name such as "cutOutSpell" gives
  // "Unknown".
  for (const char* name : {"capture", "meteor", "terror"}) expected[name] = "Spellss";
  // Near misses show that the whole name must match: unlike codes, subtypes do not fold case, and
  // a trailing blank, an added digit or a number past the end is not forgiven.
  for (const char* name : {"cutOutSpell", "Peasant", "", "14", "g5", "tavern2", "town "})
    expected[name] = "Unknown";

  // The expectations are built from the content table, so a list that shrank would quietly check
  // less. Fixed counts per category make such a change visible.
  std::map<std::string, int> counts;
  for (const auto& [name, category] : expected) {
    EXPECT_EQ(SubtypeConverter::getTypeFromSubtype(name), category) << "'" << name << "'";
    ++counts[category];
  }
  // These are the 13 tips and the 5 names from "g0" to "g4".
  EXPECT_EQ(counts["BasicsAndTips"], 18);
  EXPECT_EQ(counts["Buildings"], 14);
  // Of the 43 listed enemies two are "Unknown", which leaves 41; the seven added variants make 48.
  EXPECT_EQ(counts["Enemies"], 48);
  EXPECT_EQ(counts["Towers"], 27);
  EXPECT_EQ(counts["Spellss"], 3);
  EXPECT_EQ(counts["Drops"], 5);
}

// The name is put together as "icons_", the set, "_" and the subtype, with no check for empty
// parts. Folding replaces just the king's three forms by the shared entry; it is case sensitive
// and leaves other names with a suffix, such as "tavern2", as they are.
TEST(SubtypeConverter, IconNamesFoldTheDwarfKingsUnlessAskedNotTo) {
  const struct {
    const char* name;
    const char* set;
    bool fold;
    const char* icon;
  } cases[] = {
      {"theDwarfKingMine", "064", true, "icons_064_theDwarfKings"},
      {"theDwarfKingBeer", "05", true, "icons_05_theDwarfKings"},
      {"theDwarfKingMitril", "1", true, "icons_1_theDwarfKings"},
      {"theDwarfKingMine", "064", false, "icons_064_theDwarfKingMine"},
      {"theDwarfKings", "1", true, "icons_1_theDwarfKings"},
      {"theDwarfKings", "1", false, "icons_1_theDwarfKings"},
      {"thedwarfkingmine", "064", true, "icons_064_thedwarfkingmine"},
      {"tavern2", "1", true, "icons_1_tavern2"},
      {"", "", true, "icons__"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SubtypeConverter::createIconName(c.name, c.set, c.fold), c.icon) << c.name << " " << c.fold;
  // Folding is on when the caller passes nothing.
  EXPECT_EQ(SubtypeConverter::createIconName("theDwarfKingBeer", "064"), "icons_064_theDwarfKings");
  // The default folding must not touch a name that is not one of the king's forms.
  EXPECT_EQ(SubtypeConverter::createIconName("peasant", "064"), "icons_064_peasant");
}

}  // namespace
