// Prices, resources, income and factors of a mission's economy, on a
// settings file of round numbers.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MissionFixture.h"
#include "ids/RACE_ID.h"
#include "metagame/PlayerBonuses.h"
#include "mission/Mission.h"
#include "purchases/PremiumCurrency.h"
#include "support/TestSupport.h"
#include "veltmark/tdengine/actor/Tower.h"

// Its own namespace keeps its helpers apart in a unity build.
namespace mission::economy_test {
namespace {

using veltmark::tdengine::Tower;
using veltmark::testing::parseDocument;

// Orc towers 100 plus 15 for every one standing, three upgrade prices, mana
// up to 100, 10 gold and 4 mana every 5 s; no price for "cutOutSpell".
const char* const SETTINGS = R"(<missionSettings>
  <initial>
    <gold parameterName="gold" minValue="0" maxValue="100000" defaultValue="500"/>
    <mana parameterName="mana" minValue="0" maxValue="100" defaultValue="50"/>
    <premium parameterName="premium" minValue="0" maxValue="1000" defaultValue="0"/>
  </initial>
  <towerCosts>
    <tower raceId="1" cost="100"/>
    <tower raceId="2" cost="110"/>
    <tower raceId="3" cost="120"/>
  </towerCosts>
  <upgradeCosts>
    <upgrade rank="2" cost="60"/>
    <upgrade rank="3" cost="80"/>
    <upgrade rank="4" cost="120"/>
  </upgradeCosts>
  <towerCostIncrement value="15"/>
  <towerDestroyRefund value="0"/>
  <spellCosts>
    <spell name="meteorSpell" cost="50"/>
    <spell name="terrorSpell" cost="40"/>
  </spellCosts>
  <unitKillRewards>
    <spawn gold="1"/>
    <common gold="5"/>
    <champion gold="20"/>
    <boss gold="100"/>
  </unitKillRewards>
  <resIncomeTimer value="5"/>
  <resourcesIncome>
    <gold value="10"/>
    <mana value="4"/>
  </resourcesIncome>
</missionSettings>)";

// Deriving from Mission gives access to its protected members. The member pointers are formed
// through EconomyAccess, as the language demands for protected names, but have type Mission::*, so
// they apply to a plain Mission without a cast.
struct EconomyAccess : Mission {
  static std::map<std::string, std::int32_t> Mission::*towerCounters() {
    return &EconomyAccess::m_towerCounters;
  }
  static void (Mission::*income())(double) { return &EconomyAccess::processStateBlock; }
};

using Bonuses = std::vector<std::pair<std::int32_t, double>>;

// A tower of the fixture, raised to a rank through its first upgrade branch.
std::shared_ptr<Tower> towerOfRank(Mission& mission, const std::string& subName, int rank) {
  // A null result covers both a refused creation and an actor that is not a Tower. The throw stops
  // the test before the pointer is used.
  auto tower = std::dynamic_pointer_cast<Tower>(mission.createActor("tower", subName));
  if (!tower) throw std::logic_error("no fixture tower " + subName);
  tower->getParameter("xp")->set_value(Tower::MAX_RANK_XP);
  // Rank 3 takes two upgrades from rank 1, and rank 1 takes none. A refused upgrade throws,
  // because the rank would then stand still and the loop would not end.
  while (tower->get_rank() < rank) {
    if (!tower->upgrade(0))
      throw std::logic_error("fixture tower does not reach rank " + std::to_string(rank));
  }
  return tower;
}

class MissionEconomyTest : public ::testing::Test {
 protected:
  // Bonuses go in before the fixture starts the mission, because starting values are built from
  // them: 500 gold becomes 575 with 75 in slot 20.
  Mission& start(const Bonuses& bonuses = {}) {
    for (const auto& [slot, value] : bonuses) fixture.bonuses->setBonus(slot, value);
    return fixture.start("day", {}, "maps/Map_1.xml", parseDocument(SETTINGS));
  }

  // Holds the mission that start() returns by reference, so that reference is good for the length
  // of one test.
  test::MissionFixture fixture;
};

// One row: the bonuses as slot and value, a query on the started mission and the number it must
// give. A query may change its mission, by setting tower counters or creating towers, so rows must
// not share one.
struct EconomyCase {
  const char* name;
  Bonuses bonuses;
  std::function<double(Mission&)> query;
  double expected;
};

std::vector<EconomyCase> economyCases() {
  // Writes the counter directly instead of building towers. The price is 100 + 2 * 15 = 130; with
  // 5 in slot 0 the increment falls to 10, giving 100 + 2 * 10 = 120.
  const auto twoOrcsStanding = [](Mission& mission) {
    (mission.*EconomyAccess::towerCounters())[ids::RACE_ID::Orcs] = 2;
    return mission.getTowerCost(ids::RACE_ID::Orcs);
  };
  // The rank passed is the one to be reached, while the tower stays at rank 1, so the price
  // follows the argument. With 10 percent off, 60, 80 and 120 become 54, 72 and 108; ranks without
  // a price give -1, not a discounted number.
  const auto upgradePrice = [](int rank) {
    return [rank](Mission& mission) {
      return mission.getTowerUpgradeCost(rank, *towerOfRank(mission, "orcTower", 1));
    };
  };
  // A sale returns half of the base price plus the discounted upgrades. Rank 3 with 10 percent
  // off: (100 + 54 + 72) / 2 = 113. Rank 2 with 15 percent off: (100 + 51) / 2 = 75.5, rounded up
  // to 76. A modified upgrade cost drops its fraction instead, 60.9 to 60. Starting mana would be
  // 50 + 100 = 150, but the maximum, raised to 120, holds it. The damage bonuses add up on high
  // ground: 1 + 0.3 + 0.1 = 1.4.
  return {
      {"two orc towers standing", {}, twoOrcsStanding, 130},
      {"two orc towers standing, increment bonus 5", {{0, 5}}, twoOrcsStanding, 120},
      {"a race without a price", {}, [](Mission& m) { return m.getTowerCost(ids::RACE_ID::NonRace); }, -1},
      {"rank-3 orc tower sold, orc discount 10",
       {{7, 10}},
       [](Mission& m) { return m.getTowerSellPrice(*towerOfRank(m, "orcTower", 3)); },
       113},
      {"rank-2 orc tower sold, half a gold rounds up",
       {{7, 15}},
       [](Mission& m) { return m.getTowerSellPrice(*towerOfRank(m, "orcTower", 2)); },
       76},
      {"rank-1 undead tower sold",
       {},
       [](Mission& m) { return m.getTowerSellPrice(*towerOfRank(m, "undeadTower", 1)); },
       55},
      {"upgrade to rank 1", {{7, 10}}, upgradePrice(1), -1},
      {"upgrade to rank 2", {{7, 10}}, upgradePrice(2), 54},
      {"upgrade to rank 3", {{7, 10}}, upgradePrice(3), 72},
      {"upgrade to rank 4", {{7, 10}}, upgradePrice(4), 108},
      {"upgrade to rank 5, unpriced", {{7, 10}}, upgradePrice(5), -1},
      // The orc discount is not the demons'.
      {"demon upgrade with the orc discount",
       {{7, 10}},
       [](Mission& m) { return m.getTowerUpgradeCost(2, *towerOfRank(m, "demonTower", 1)); },
       60},
      {"demon upgrade with the demon discount",
       {{27, 25}},
       [](Mission& m) { return m.getTowerUpgradeCost(2, *towerOfRank(m, "demonTower", 1)); },
       45},
      {"a tower without a race pays the base price",
       {{7, 10}, {17, 10}, {27, 10}},
       [](Mission& m) { return m.modifyUpgradeCost(*towerOfRank(m, "plainTower", 1), 60.9); },
       60},
      {"mana maximum 100 with bonus 20", {{11, 20}}, [](Mission& m) { return m.get_manaMax(); }, 120},
      {"starting mana is clamped by the raised maximum",
       {{11, 20}, {10, 100}},
       [](Mission& m) { return m.get_mana(); },
       120},
      {"starting gold", {{20, 75}}, [](Mission& m) { return m.get_gold(); }, 575},
      {"meteor price 50, discount 20",
       {{24, 20}},
       [](Mission& m) { return m.getSpellCost("meteorSpell"); },
       40},
      {"terror price 40, discount 25",
       {{14, 25}},
       [](Mission& m) { return m.getSpellCost("terrorSpell"); },
       30},
      // An unpriced spell stays unpriced instead of becoming free.
      {"unpriced forest spell with its discount",
       {{4, 20}},
       [](Mission& m) { return m.getSpellCost("cutOutSpell"); },
       -1},
      {"search radius on high ground", {}, [](Mission& m) { return m.getSearchRadiusFactor(true); }, 1.5},
      {"search radius with bonus 20",
       {{31, 20}},
       [](Mission& m) { return m.getSearchRadiusFactor(false); },
       1.2},
      {"damage off high ground ignores its bonus",
       {{2, 30}, {32, 10}},
       [](Mission& m) { return m.getDamageBonus(false); },
       1.1},
      {"damage on high ground", {{2, 30}, {32, 10}}, [](Mission& m) { return m.getDamageBonus(true); }, 1.4},
      {"fire rate factor", {{30, 20}}, [](Mission& m) { return m.getFireRateFactor(); }, 0.8},
      {"high-ground tile", {}, [](Mission& m) { return m.getGroundZAt(9, 3); }, Mission::HIGH_GROUND_LIFT},
      {"grass tile", {}, [](Mission& m) { return m.getGroundZAt(8, 3); }, 0},
      {"outside the map", {}, [](Mission& m) { return m.getGroundZAt(-1, 3); }, 0},
  };
}

TEST(MissionEconomy, PricesFactorsAndBonuses) {
  for (const EconomyCase& row : economyCases()) {
    // A new fixture per row keeps bonuses, counters and created towers from reaching the next row.
    test::MissionFixture own;
    for (const auto& [slot, value] : row.bonuses) own.bonuses->setBonus(slot, value);
    Mission& mission = own.start("day", {}, "maps/Map_1.xml", parseDocument(SETTINGS));
    // The comparison allows a few units in the last place, which factors such as 1.4 need. A
    // failure names its row and lets the remaining rows run.
    EXPECT_DOUBLE_EQ(row.query(mission), row.expected) << row.name;
  }
}

TEST_F(MissionEconomyTest, HighGroundTiles) {
  Mission& mission = start();
  EXPECT_TRUE(mission.tileIsHighGround(9, 3));
  EXPECT_TRUE(mission.tileIsHighGround(10, 3));
  // Column 11 borders the raised tiles 9 and 10, so this pins where the high ground ends. The
  // negative row below must answer false as well.
  EXPECT_FALSE(mission.tileIsHighGround(11, 3));
  EXPECT_FALSE(mission.tileIsHighGround(20, 3));
  EXPECT_FALSE(mission.tileIsHighGround(9, -1));
}

TEST_F(MissionEconomyTest, IncomeWaitsForTheWaveTimerThenCatchesUp) {
  Mission& mission = start();
  // Calls the income step directly with a chosen time, so the test does not depend on what a full
  // fixture step does.
  auto income = [&mission](double dt) { (mission.*EconomyAccess::income())(dt); };

  // Before the first wave is called nothing is paid and the timer stands.
  income(12);
  EXPECT_EQ(mission.get_gold(), 500);
  EXPECT_EQ(mission.get_incomeTime(), 0);

  // One step of 12 s pays the three periods it covers; the next falls 3 s later.
  mission.spawnTimerOn = true;
  // The timer stands at 0, so 12 s take it to -12. Three payments of 5 s bring it to -7, -2 and 3,
  // adding 3 * 10 gold and 3 * 4 mana.
  income(12);
  EXPECT_EQ(mission.get_gold(), 530);
  EXPECT_EQ(mission.get_mana(), 62);
  EXPECT_DOUBLE_EQ(mission.get_incomeTime(), 3);
  // Leaves 0.5 s on the timer, so nothing is due yet.
  income(2.5);
  EXPECT_EQ(mission.get_gold(), 530);
  // Brings the timer to exactly 0, which already pays. Both 2.5 and 0.5 are exact in binary, so no
  // rounding blurs this boundary.
  income(0.5);
  EXPECT_EQ(mission.get_gold(), 540);
  // Mana stops at its maximum.
  for (int i = 0; i < 20; ++i) income(5);
  // Mana stood at 66 after four payments; twenty more would make 146 without the limit.
  EXPECT_EQ(mission.get_mana(), 100);
}

TEST_F(MissionEconomyTest, ResourcesReadAndChange) {
  fixture.wallet->addSkulls(10);
  Mission& mission = start();
  using veltmark::tdengine::GameResource;

  mission.addGameResource(GameResource::GOLD, -120.5);
  mission.addGameResource(GameResource::MANA, 7.9);
  // The getter keeps the fraction of 500 - 120.5, while getGameResourceValue cuts it off. Mana
  // behaves alike: 50 + 7.9 reads as 57.
  EXPECT_EQ(mission.get_gold(), 379.5);
  EXPECT_EQ(mission.getGameResourceValue(GameResource::GOLD), 379);
  EXPECT_EQ(mission.getGameResourceValue(GameResource::MANA), 57);
  // Gold and mana stay inside their bounds.
  mission.addGameResource(GameResource::GOLD, -1000);
  EXPECT_EQ(mission.get_gold(), 0);

  // Skulls are the wallet's, in whole skulls; the premium parameter is apart.
  mission.addGameResource(GameResource::PREMIUM, -3.7);
  // The change of -3.7 is cut towards zero to -3, so 10 skulls become 7. Rounding it to -4, or
  // cutting the sum 6.3, would give 6.
  EXPECT_EQ(fixture.wallet->getSkulls(), 7);
  EXPECT_EQ(mission.get_skull(), 7);
  EXPECT_EQ(mission.getGameResourceValue(GameResource::PREMIUM), 7);
  EXPECT_EQ(mission.getGameResParamter(GameResource::PREMIUM)->get_value(), 0);

  // Compares addresses, not values: repeated requests must hand out the same parameter object, and
  // gold and mana must not share one.
  EXPECT_EQ(mission.getGameResParamter(GameResource::GOLD).get(),
            mission.getGameResParamter(GameResource::GOLD).get());
  EXPECT_NE(mission.getGameResParamter(GameResource::GOLD), mission.getGameResParamter(GameResource::MANA));
}

}  // namespace
}  // namespace mission::economy_test
