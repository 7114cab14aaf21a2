// The encyclopedia's four statistics tables: their sizes, the rows whose
// numbers or kinds are irregular, and their agreement with the ability texts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/base/GlobalRes.h"
#include "data/DATA_TYPE_ID.h"
#include "data/LayoutTables.h"
#include "data/grimoralia/Abilities.h"
#include "data/grimoralia/BuildingStats.h"
#include "data/grimoralia/GrimoraliaData.h"
#include "data/grimoralia/TowersStats.h"
#include "data/grimoralia/UnitStats.h"
#include "text/AbilityInfo.h"

namespace {

using data::DATA_TYPE_ID;
using nlohmann::json;
namespace grimoralia = data::grimoralia;

// The dump tells 3 from 3.0, which json's own comparison does not.
void expectSameValue(const json& actual, const char* expected, const std::string& where) {
  // Both sides are compared as dumped text. The expected literal is parsed first, so its spacing
  // and key order don't count, since json keeps object keys sorted, but array order does. A
  // malformed literal throws and fails the test.
  EXPECT_EQ(actual.dump(), json::parse(expected).dump()) << where;
}

// Without an underscore find gives npos and substr keeps the whole line: "Charges_3-7" becomes
// "Charges", while "Flying" stays "Flying".
std::string abilityId(const std::string& line) { return line.substr(0, line.find('_')); }

// Every "ability" array of the three entry tables, with where it stands.
struct AbilityList {
  std::string where;
  // Borrowed from the table passed to abilityLists; it dangles once that table is destroyed or its
  // entry is removed.
  const json* lines;
};
// The arguments must be named tables that outlive the result. With a getData() call written
// straight into the argument list, the pointers would refer to a destroyed temporary. A missing
// "ability" field makes at throw.
std::vector<AbilityList> abilityLists(const json& units, const json& towers, const json& buildings) {
  std::vector<AbilityList> lists;
  for (const auto& [id, entry] : units.items()) lists.push_back({"unit " + id, &entry.at("ability")});
  for (const auto& [id, entry] : towers.items()) lists.push_back({"tower " + id, &entry.at("ability")});
  // Buildings nest one level deeper, with one record per state, so the lighthouse yields two
  // lists, "building lighthouse normal" and "building lighthouse seized".
  for (const auto& [id, building] : buildings.items()) {
    for (const auto& [state, record] : building.items())
      lists.push_back({"building " + id + " " + state, &record.at("ability")});
  }
  return lists;
}

TEST(GrimoraliaStatistics, TablesHoldTheirEntriesWithEveryFieldOfTheirKind) {
  const json units = grimoralia::UnitStats::getData();
  const json towers = grimoralia::TowersStats::getData();
  const json buildings = grimoralia::BuildingStats::getData();
  const json costs = grimoralia::Abilities::getData();
  EXPECT_EQ(units.size(), 48u);
  EXPECT_EQ(towers.size(), 27u);
  EXPECT_EQ(buildings.size(), 14u);
  EXPECT_EQ(costs.size(), 18u);

  for (const auto& [id, unit] : units.items()) {
    // With hp and speed read here and ability read through at in abilityLists, a size of three
    // leaves no room for an extra field.
    EXPECT_EQ(unit.size(), 3u) << id;
    EXPECT_TRUE(unit.at("hp").is_number_integer()) << id;
    // Speed may be of either kind: the valkyrie has the integer 2, the knight the float 1.25. Hit
    // points must be integers.
    EXPECT_TRUE(unit.at("speed").is_number()) << id;
  }
  for (const auto& [id, tower] : towers.items()) {
    EXPECT_EQ(tower.size(), 5u) << id;
    EXPECT_TRUE(tower.at("rank").is_number_integer()) << id;
    EXPECT_GE(tower.at("rank").get<int>(), 1) << id;
    EXPECT_LE(tower.at("rank").get<int>(), 5) << id;
    EXPECT_TRUE(tower.at("damage").is_number_integer()) << id;
    EXPECT_TRUE(tower.at("range").is_number()) << id;
    EXPECT_TRUE(tower.at("fireRate").is_number()) << id;
    // Only the temple of many eyes reaches a fraction of a tile.
    EXPECT_EQ(tower.at("range").is_number_float(), id == "templeOfManyEyesTower") << id;
  }
  std::set<std::string> seized;
  for (const auto& [id, building] : buildings.items()) {
    for (const auto& [state, record] : building.items()) {
      EXPECT_TRUE(state == "normal" || state == "seized") << id << " " << state;
      EXPECT_EQ(record.size(), 2u) << id;
      // An empty "stats" array passes, as in the seized supply depot. Values are strings even
      // where they look numeric, such as "1.5".
      for (const json& row : record.at("stats")) {
        EXPECT_EQ(row.size(), 2u) << id;
        EXPECT_TRUE(row.at("value").is_string()) << id;
        const std::string name = row.at("name").get<std::string>();
        EXPECT_TRUE(name == "damage" || name == "recharge" || name == "range") << id << " " << name;
      }
    }
    EXPECT_TRUE(building.contains("normal")) << id;
    if (building.contains("seized")) seized.insert(id);
  }
  // Comparing the whole set catches both a lost seized state and a new one, and names the building
  // in the failure message.
  EXPECT_EQ(seized, (std::set<std::string>{"lighthouse", "supplyDepot", "tavern"}));

  int mana = 0, gold = 0;
  for (const auto& [id, cost] : costs.items()) {
    // ASSERT rather than EXPECT, because the next line dereferences begin(), which an empty object
    // doesn't allow.
    ASSERT_EQ(cost.size(), 1u) << id;
    EXPECT_TRUE(cost.begin()->is_number_integer()) << id;
    mana += cost.contains("manaCost") ? 1 : 0;
    gold += cost.contains("goldCost") ? 1 : 0;
  }
  // Each cost holds a single key, so none is counted twice. As 14 + 4 equals the 18 entries, each
  // ability is priced in either mana or gold, never under another key.
  EXPECT_EQ(mana, 14);
  EXPECT_EQ(gold, 4);
}

// Entries compared whole, kinds included: the dwarf kings, the extremes of
// speed, the temples' zeros of both kinds, the stat values that are texts.
TEST(GrimoraliaStatistics, IrregularRowsKeepTheirValuesAndKinds) {
  // These tables stay named locals because the rows below hold references to them.
  const json units = grimoralia::UnitStats::getData();
  const json towers = grimoralia::TowersStats::getData();
  const json buildings = grimoralia::BuildingStats::getData();
  // The four dwarf king entries share this ability list, so it is written once and joined into
  // each expected text.
  const char* const kings = R"(["TheMytrhilKing_5", "TheMineKing_7", "TheBrewKing"])";
  const struct {
    const json& table;
    const char* id;
    // A std::string rather than a char pointer, since the kings' texts are joined at run time and
    // the row has to own the result.
    std::string expected;
  } rows[] = {
      {units, "theDwarfKings", std::string(R"({"hp": 7000, "speed": 0.7, "ability": )") + kings + "}"},
      {units, "theDwarfKingBeer", std::string(R"({"hp": 7000, "speed": 0.5, "ability": )") + kings + "}"},
      {units, "theDwarfKingMine", std::string(R"({"hp": 7000, "speed": 0.7, "ability": )") + kings + "}"},
      {units, "theDwarfKingMitril", std::string(R"({"hp": 7000, "speed": 0.7, "ability": )") + kings + "}"},
      {units, "flagship", R"({"hp": 10000, "speed": 0, "ability": ["Cannonade", "Diving", "Fearless"]})"},
      {units, "knight", R"({"hp": 80, "speed": 1.25, "ability": ["Armor_2", "FinalRush_50"]})"},
      {units, "valkyrie", R"({"hp": 65, "speed": 2, "ability": ["Flying"]})"},
      {units, "peasant", R"({"hp": 35, "speed": 1.5, "ability": []})"},
      {units, "monkey", R"({"hp": 200, "speed": 2.7, "ability": []})"},
      {units, "parrot", R"({"hp": 40, "speed": 2.1, "ability": []})"},
      {towers, "denTower", R"({"rank": 1, "damage": 5, "range": 5, "fireRate": 1.5, "ability": []})"},
      {towers, "ballistaDenTower",
       R"({"rank": 3, "damage": 13, "range": 7, "fireRate": 3.0, "ability": ["SplashDamage_1.8"]})"},
      {towers, "bunkerDenTower",
       R"({"rank": 5, "damage": 3, "range": 5, "fireRate": 0.2, "ability": ["CriticalHit_50"]})"},
      {towers, "templeTower",
       R"({"rank": 1, "damage": 2, "range": 4, "fireRate": 0, "ability": ["ContinuousFire"]})"},
      {towers, "templeOfManyEyesTower",
       R"({"rank": 3, "damage": 4, "range": 4.2, "fireRate": 0, "ability": ["ContinuousFire", "Multiocular_2"]})"},
      {towers, "templeOfInfernoTower",
       R"({"rank": 3, "damage": 16, "range": 4, "fireRate": 5, "ability": ["AreaDamage"]})"},
      {towers, "templeOfBeholderTower",
       R"({"rank": 5, "damage": 4, "range": 6, "fireRate": 0.0, "ability": ["ContinuousFire", "Multiocular_3"]})"},
      {towers, "templeOfBlackSunTower",
       R"({"rank": 5, "damage": 4, "range": 4, "fireRate": 0.0, "ability": ["ContinuousFire", "AreaDamage"]})"},
      {buildings, "graveyard",
       R"({"normal": {"stats": [{"name": "damage", "value": "10"}, {"name": "recharge", "value": "1.5"},
           {"name": "range", "value": "7"}],
           "ability": ["Charges_3-7", "InstallChargeGenerator_1", "BoostGenerator_2-5"]}})"},
      {buildings, "lighthouse",
       R"({"normal": {"stats": [{"name": "range", "value": "7"}], "ability": ["Multiocular_3", "Hast", "BreakLamp_1-3"]},
           "seized": {"stats": [{"name": "damage", "value": "4"}], "ability": ["Multiocular_3", "InstallFireLamp_1-3"]}})"},
      {buildings, "supplyDepot",
       R"({"normal": {"stats": [{"name": "recharge", "value": "3"}, {"name": "range", "value": "7"}],
           "ability": ["UrgentBeerDelivery", "FrightenTheStaff_1-3"]},
           "seized": {"stats": [], "ability": ["ManaIncome_0-3", "SendGoblinLooter_4-6"]}})"},
      {buildings, "town",
       R"({"normal": {"stats": [], "ability": ["Mobilization_1000", "CurseQuarter_1-4"]}})"},
  };
  // An id missing from its table makes at throw, which ends the test at that row instead of
  // reporting a mismatch.
  for (const auto& row : rows) expectSameValue(row.table.at(row.id), row.expected.c_str(), row.id);

  // Seven of the nine temples recharge continuously: Int 0 in four, Float 0.0 in three.
  int intZeros = 0, floatZeros = 0;
  for (const auto& [id, tower] : towers.items()) {
    const json& fireRate = tower.at("fireRate");
    // Reading as double lets 0 and 0.0 through alike; the kind is told apart only when counting
    // below. The temple of inferno, with a fire rate of 5, is skipped here.
    if (fireRate.get<double>() != 0) continue;
    EXPECT_TRUE(id.starts_with("temple")) << id;
    (fireRate.is_number_integer() ? intZeros : floatZeros) += 1;
  }
  EXPECT_EQ(intZeros, 4);
  EXPECT_EQ(floatZeros, 3);
}

TEST(GrimoraliaStatistics, EveryAbilityIsOneTheAbilityTextsKnow) {
  const json units = grimoralia::UnitStats::getData();
  const json towers = grimoralia::TowersStats::getData();
  const json buildings = grimoralia::BuildingStats::getData();
  std::set<std::string> ids;
  for (const AbilityList& list : abilityLists(units, towers, buildings)) {
    for (const json& line : *list.lines) {
      // Checked before get<std::string>, which throws on any other kind.
      ASSERT_TRUE(line.is_string()) << list.where;
      // A fresh object for each line, so that a title left from an earlier ability can't make an
      // unknown one pass.
      AbilityInfo info;
      info.parse(line.get<std::string>());
      EXPECT_TRUE(info.title.has_value() && !info.title->empty()) << line << " of " << list.where;
      // The parser's own cut of the name must agree with abilityId, on which the cost test below
      // relies.
      EXPECT_EQ(info.subName, abilityId(line.get<std::string>())) << list.where;
      ids.insert(abilityId(line.get<std::string>()));
    }
  }
  // Counts distinct ids, not lines: "ContinuousFire" appears on several temples but adds one, and
  // so do "Multiocular_2" and "Multiocular_3" together.
  EXPECT_EQ(ids.size(), 88u);
}

// The priced abilities are the last of every building state, and the
// graveyard's charge generator; the incomes have no price.
TEST(GrimoraliaStatistics, CostKeysAreTheLastAbilityOfEveryBuildingStateAndTheChargeGenerator) {
  const json buildings = grimoralia::BuildingStats::getData();
  const json costs = grimoralia::Abilities::getData();
  // Put in by hand because the graveyard lists it in the middle; its last ability is
  // "BoostGenerator_2-5".
  std::set<std::string> expected = {"InstallChargeGenerator"};
  int states = 0;
  for (const auto& [id, building] : buildings.items()) {
    for (const auto& [state, record] : building.items()) {
      // Calling back() on an empty array is undefined, so the test stops here first.
      ASSERT_FALSE(record.at("ability").empty()) << id << " " << state;
      expected.insert(abilityId(record.at("ability").back().get<std::string>()));
      ++states;
    }
  }
  // Fourteen normal states and three seized ones. With the charge generator that makes at most 18
  // expected ids, the size of the cost table, so the last abilities must all differ.
  EXPECT_EQ(states, 17);
  std::set<std::string> keys;
  for (const auto& [id, cost] : costs.items()) keys.insert(id);
  EXPECT_EQ(keys, expected);
  // "ManaIncome_0-3" stands before "SendGoblinLooter_4-6" in the seized supply depot, so the rule
  // of the last ability leaves it out.
  EXPECT_FALSE(costs.contains("ManaIncome"));
  EXPECT_FALSE(costs.contains("GoldIncome"));

  // The ability texts take their prices from this table.
  AbilityInfo info;
  info.parse("StealAle_1-3", &costs);
  // The table holds prices as integers, but the parsed info gives them as text. With only a gold
  // price, the mana cost stays unset.
  EXPECT_EQ(info.goldCost, "75");
  EXPECT_FALSE(info.manaCost.has_value());
}

struct Builder {
  // Bound by reference, so setting up BUILDERS reads no string and doesn't depend on the ids being
  // constructed first.
  const std::string& id;
  json (*getData)();
};
const Builder BUILDERS[] = {{DATA_TYPE_ID::GRIMORALIA_UNIT_STATS, &grimoralia::UnitStats::getData},
                            {DATA_TYPE_ID::GRIMORALIA_TOWERS_STATS, &grimoralia::TowersStats::getData},
                            {DATA_TYPE_ID::GRIMORALIA_BUILDING_STATS, &grimoralia::BuildingStats::getData},
                            {DATA_TYPE_ID::GRIMORALIA_ABILITIES, &grimoralia::Abilities::getData},
                            {DATA_TYPE_ID::GRIMORALIA_GRIMORALIA_DATA, &grimoralia::GrimoraliaData::getData}};

TEST(GrimoraliaTables, EveryCallBuildsATreeOfItsOwn) {
  for (const Builder& builder : BUILDERS) {
    json first = builder.getData();
    // The text is taken before the tree is emptied, so the second call is compared with what the
    // first one built.
    const std::string built = first.dump();
    first.clear();
    EXPECT_EQ(builder.getData().dump(), built) << builder.id;
  }
}

TEST(GrimoraliaTables, TheResourceFacadeAnswersThemOnceRegistered) {
  // Must come before the lookups below, which expect the tables to be registered.
  data::registerLayoutTables();
  for (const Builder& builder : BUILDERS)
    EXPECT_EQ(app::GlobalRes::loadData(builder.id).dump(), builder.getData().dump());
  // The statistics have no device level; the content table answers the tablet variant.
  EXPECT_TRUE(app::GlobalRes::loadDeviceData(DATA_TYPE_ID::GRIMORALIA_UNIT_STATS).is_null());
  const json content = app::GlobalRes::loadDeviceData("GRIMORALIA_GRIMORALIA");
  // The device lookup gives just the "iPad" branch, so the paths below start inside it.
  EXPECT_EQ(content.dump(), grimoralia::GrimoraliaData::getData().at("iPad").dump());
  // This uses json's own comparison and would accept 3.0 as well; the scroll bar below is also
  // held to integer kinds.
  EXPECT_EQ(content.at("/screen/wndThreeInLine/elemsInLine"_json_pointer), 3);
  expectSameValue(content.at("/screen/wndLeft/rightScrollBar"_json_pointer), R"({"x": 1005, "y": 40})",
                  "scroll bar");
}

}  // namespace
