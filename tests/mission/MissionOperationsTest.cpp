// The player's operations on a mission: build, upgrade, sell, seize, cast,
// power-ups and the debug commands, with the fixture's prices (orc towers
// 100 + 15 per standing orc tower, demons 150; upgrades to ranks 2, 3, 4 at
// 60, 80, 100; meteor 50 and cut-out 20 mana; 300 gold and 50 of 100 mana
// at the start). Builds use the field "maps/OpsField.xml" (grass from (2, 1)
// to (7, 23), stones on (20, 4) and (30, 0), dark at night) or the fixture
// level with its high ground on (9, 3) and (10, 3).

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "MissionFixture.h"
#include "badges/Badges.h"
#include "spell/AddGoldSpell.h"
#include "support/TestSupport.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/metrics/Metric.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Kx5Actor.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace mission::test {
namespace ops_test {

using veltmark::math::Vector2D;
using veltmark::signal::VltSlot;
using veltmark::tdengine::Building;
using veltmark::tdengine::GameResource;
using veltmark::tdengine::Tower;

constexpr const char* OPS_FIELD = "maps/OpsField.xml";

// The fixture's settings file with some lines taken out.
std::shared_ptr<veltmark::xml::XmlDocument> settingsWithout(const std::vector<std::string>& lines) {
  std::ifstream file(fixturePath("MissionSettings.xml"));
  std::stringstream buffer;
  buffer << file.rdbuf();
  std::string text = buffer.str();
  for (const std::string& line : lines) {
    const std::size_t at = text.find(line);
    if (at == std::string::npos) throw std::runtime_error("settings line not found: " + line);
    text.erase(at, line.size());
  }
  return veltmark::testing::parseDocument(text);
}

// What an operation may change.
struct Snapshot {
  double gold, mana, premium;
  std::int32_t wallet, orcs, undead, demons, raceless, towersBuilt, spellsCast;
  std::size_t mapObjects;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const MissionFixture& fixture) {
  const Mission& m = *fixture.mission;
  return {m.get_gold(),
          m.get_mana(),
          fixture.mission->getGameResParamter(GameResource::PREMIUM)->get_value(),
          fixture.wallet->getSkulls(),
          m.getTowerCounter("Orcs"),
          m.getTowerCounter("Undead"),
          m.getTowerCounter("Demons"),
          m.getTowerCounter("NonRace"),
          m.get_missionStats()->towerCounter,
          m.get_missionStats()->spellCounter,
          m.get_map()->objects.size()};
}

std::shared_ptr<Building> buildingAt(const Mission& mission, int col, int row) {
  for (const auto& object : mission.get_map()->objects) {
    if (object->col != col || object->row != row) continue;
    if (auto building = std::dynamic_pointer_cast<Building>(mission.getActorByMapObject(object.get())))
      return building;
  }
  throw std::runtime_error("no building there");
}

// A light of radius 0 in the middle of a tile lights that tile only.
void lightCell(Mission& mission, int col, int row) {
  auto light = std::make_shared<light::LightSource>();
  light->xLight = col + 0.5;
  light->yLight = row + 0.5;
  mission.addLightSource(light, nullptr);
}

void giveXp(Tower& tower, double xp) { tower.getParameter("xp")->set_value(xp); }

// ---- Build --------------------------------------------------------------------------

TEST(MissionOperations, BuildWithExactGoldLeavesNoneAndRaisesTheRacePrice) {
  MissionFixture fixture;
  Mission& mission = fixture.start();
  std::vector<Tower*> placed;
  auto onPlaced = VltSlot<Tower*>::closure([&placed](Tower* tower) { placed.push_back(tower); });
  mission.signalTowerPlacedOnMap.addSlot(onPlaced);
  ASSERT_EQ(mission.getTowerCost("Orcs"), 100);
  ASSERT_TRUE(mission.processCommand("gold", "100"));

  std::shared_ptr<Tower> tower = mission.buildTower("orcTower", 3, 3);

  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(mission.get_gold(), 0);
  EXPECT_EQ(mission.getTowerCost("Orcs"), 115);
  EXPECT_EQ(mission.getTowerCost("Undead"), 110);
  EXPECT_EQ(mission.getTowerCounter("Orcs"), 1);
  EXPECT_EQ(mission.get_missionStats()->towerCounter, 1);
  EXPECT_EQ(placed, std::vector<Tower*>{tower.get()});
  ASSERT_NE(mission.getMapObjectByActor(tower.get()), nullptr);
  EXPECT_EQ(mission.getMapObjectByActor(tower.get())->col, 3);
  EXPECT_DOUBLE_EQ(tower->z, 0);
  EXPECT_FALSE(mission.checkCanBuildTowerAt("orcTower", 3, 3));

  // With no gold left the next one is refused and nothing changes.
  const Snapshot before = snapshot(fixture);
  EXPECT_EQ(mission.buildTower("orcTower", 4, 3), nullptr);
  EXPECT_EQ(snapshot(fixture), before);
  EXPECT_EQ(placed.size(), 1u);
}

TEST(MissionOperations, TowerOnHighGroundStandsHigher) {
  MissionFixture fixture;
  Mission& mission = fixture.start();
  std::shared_ptr<Tower> high = mission.buildTower("orcTower", 9, 3);
  ASSERT_NE(high, nullptr);
  EXPECT_DOUBLE_EQ(high->z, Mission::HIGH_GROUND_LIFT);
}

TEST(MissionOperations, NightBuildNeedsEveryTileLitAndTheNearestCellSearchKeepsItsOrder) {
  MissionFixture fixture;
  Mission& mission = fixture.start("night", {}, OPS_FIELD);
  std::pair<int, int> cell{-7, -7};
  EXPECT_FALSE(mission.checkNearCellForBuildTower(5.7, 3.2, "demonTower", &cell));
  EXPECT_EQ(cell, std::make_pair(-7, -7));

  // The candidates (5, 3), (5, 2), (4, 3), (4, 2) of the pointer (5.7, 3.2)
  // become buildable from the last to the first; each time the search
  // answers the first one that is.
  for (auto [c, r] : {std::pair{4, 2}, {5, 2}, {4, 3}, {5, 3}}) lightCell(mission, c, r);
  ASSERT_TRUE(mission.checkNearCellForBuildTower(5.7, 3.2, "demonTower", &cell));
  EXPECT_EQ(cell, std::make_pair(4, 2));
  for (auto [c, r] : {std::pair{4, 4}, {5, 4}}) lightCell(mission, c, r);
  ASSERT_TRUE(mission.checkNearCellForBuildTower(5.7, 3.2, "demonTower", &cell));
  EXPECT_EQ(cell, std::make_pair(4, 3));
  for (auto [c, r] : {std::pair{6, 2}, {6, 3}}) lightCell(mission, c, r);
  ASSERT_TRUE(mission.checkNearCellForBuildTower(5.7, 3.2, "demonTower", &cell));
  EXPECT_EQ(cell, std::make_pair(5, 2));

  // (5, 3) still has one dark tile, (6, 4): refused, nothing paid.
  EXPECT_FALSE(mission.checkCanBuildTowerAt("demonTower", 5, 3));
  const Snapshot before = snapshot(fixture);
  EXPECT_EQ(mission.buildTower("demonTower", 5, 3), nullptr);
  EXPECT_EQ(snapshot(fixture), before);

  lightCell(mission, 6, 4);
  ASSERT_TRUE(mission.checkNearCellForBuildTower(5.7, 3.2, "demonTower", nullptr));
  ASSERT_TRUE(mission.checkNearCellForBuildTower(5.7, 3.2, "demonTower", &cell));
  EXPECT_EQ(cell, std::make_pair(5, 3));
  std::shared_ptr<Tower> tower = mission.buildTower("demonTower", 5, 3);
  ASSERT_NE(tower, nullptr);
  EXPECT_EQ(mission.get_gold(), 150);
  // The demon tower lights half the larger side of its 2 x 2 footprint.
  ASSERT_NE(mission.getActorLightSource(tower.get()), nullptr);
  EXPECT_DOUBLE_EQ(mission.getActorLightSource(tower.get())->radiusLight, 1);
}

// A pointer above (or left of) the map is never reported as a cell off the
// map: its cell is the floor of the position, as the answer is.
TEST(MissionOperations, NearCellSearchNeverAnswersACellOffTheMap) {
  MissionFixture fixture;
  Mission& mission = fixture.start();
  std::pair<int, int> cell{-7, -7};
  ASSERT_TRUE(mission.checkNearCellForBuildTower(6.5, 0.5, "orcTower", &cell));
  EXPECT_EQ(cell, std::make_pair(6, 0));
  EXPECT_FALSE(mission.checkNearCellForBuildTower(6.5, -0.5, "orcTower", &cell));
  EXPECT_EQ(cell, std::make_pair(6, 0));
}

// A site the player is shown is taken whole: a pointer anywhere on the
// tiles a tower of the kind takes there answers its cell, or none while no tower fits there, never a
// cell half on it; off it, and once it is taken away, the four-cell search
// answers as ever.
TEST(MissionOperations, AMarkedSiteIsTakenWholeUntilItIsTakenAway) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", {}, OPS_FIELD);
  mission.markBuildSite(5, 4, true);
  mission.markBuildSite(5, 4, true);
  std::pair<int, int> cell{-7, -7};
  for (const auto& [x, y] : {std::pair{4.0, 3.0}, {5.9, 3.1}, {4.1, 4.9}, {5.99, 4.99}, {5.5, 4.5}}) {
    ASSERT_TRUE(mission.checkNearCellForBuildTower(x, y, "demonTower", &cell)) << x << ", " << y;
    EXPECT_EQ(cell, std::make_pair(4, 3)) << x << ", " << y;
  }
  ASSERT_TRUE(mission.checkNearCellForBuildTower(5.7, 5.2, "demonTower", &cell)) << "below the site";
  EXPECT_EQ(cell, std::make_pair(5, 5));

  // A demon tower on (3, 4) takes the site's tile (4, 4): a pointer on the
  // site finds no cell, though (5, 4) is free.
  ASSERT_NE(mission.buildTower("demonTower", 3, 4), nullptr);
  ASSERT_TRUE(mission.checkCanBuildTowerAt("demonTower", 5, 4));
  cell = {-7, -7};
  EXPECT_FALSE(mission.checkNearCellForBuildTower(5.5, 4.5, "demonTower", &cell));
  EXPECT_EQ(cell, std::make_pair(-7, -7));

  // Marked twice, taken away once: gone.
  mission.markBuildSite(5, 4, false);
  ASSERT_TRUE(mission.checkNearCellForBuildTower(5.5, 4.5, "demonTower", &cell));
  EXPECT_EQ(cell, std::make_pair(5, 4));
}

// The price is paid before the actor exists: when no tower comes out of it,
// the gold and the race counter go back.
TEST(MissionOperations, BuildThatProducesNoTowerGivesThePaymentBack) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", {}, OPS_FIELD);
  mission.bindActorClass<veltmark::tdengine::Kx5Actor>("tower", std::string("plainTower"));
  std::vector<Tower*> placed;
  auto onPlaced = VltSlot<Tower*>::closure([&placed](Tower* tower) { placed.push_back(tower); });
  mission.signalTowerPlacedOnMap.addSlot(onPlaced);
  const Snapshot before = snapshot(fixture);

  EXPECT_EQ(mission.buildTower("plainTower", 3, 3), nullptr);

  EXPECT_EQ(snapshot(fixture), before);
  EXPECT_TRUE(placed.empty());
  EXPECT_TRUE(mission.checkCanBuildTowerAt("plainTower", 3, 3));
}

// ---- Upgrade --------------------------------------------------------------------------

TEST(MissionOperations, UpgradeIsPaidOnlyWhenTheTowerChanges) {
  MissionFixture fixture;
  // Upgrades priced up to rank 3 only.
  Mission& mission =
      fixture.start("day", {}, OPS_FIELD, settingsWithout({R"(<upgrade rank="4" cost="100"/>)"}));
  std::shared_ptr<Tower> tower = mission.buildTower("orcTower", 3, 3);
  ASSERT_NE(tower, nullptr);
  mission.processCommand("gold", "1000");

  // Without the experience the tower refuses and nothing is paid.
  EXPECT_FALSE(mission.checkTowerHasUpgrade(*tower));
  EXPECT_TRUE(mission.checkTowerBranchCanUpgrade(*tower, 0));
  EXPECT_FALSE(mission.upgradeTower(tower.get(), 0));
  EXPECT_EQ(mission.get_gold(), 1000);

  giveXp(*tower, 1000);
  // Too little gold.
  mission.processCommand("gold", "59");
  EXPECT_TRUE(mission.checkTowerHasUpgrade(*tower));
  EXPECT_FALSE(mission.checkTowerCanUpgrade(*tower));
  EXPECT_FALSE(mission.upgradeTower(tower.get(), 0));
  EXPECT_EQ(mission.get_gold(), 59);
  EXPECT_EQ(tower->get_def()->subName, "orcTower");

  mission.processCommand("gold", "1000");
  ASSERT_TRUE(mission.upgradeTower(tower.get(), 0));
  EXPECT_EQ(mission.get_gold(), 940);
  EXPECT_EQ(tower->get_def()->subName, "orcTower2");
  ASSERT_NE(fixture.badges->getMetric("METRIC_TOWER_RANK"), nullptr);
  EXPECT_EQ(fixture.badges->getMetric("METRIC_TOWER_RANK")->get_value(), 2);
  giveXp(*tower, 1000);
  ASSERT_TRUE(mission.upgradeTower(tower.get(), 0));
  EXPECT_EQ(mission.get_gold(), 860);
  EXPECT_EQ(tower->get_def()->subName, "orcTower3");
  EXPECT_EQ(tower->get_rank(), 3);

  // Rank 4 has no price: refused although the branch leads on, in the test as in the upgrade.
  giveXp(*tower, 1000);
  EXPECT_EQ(mission.getTowerUpgradeCost(4, *tower), -1);
  EXPECT_TRUE(mission.checkUnlockTowerUpgrade(*tower, 0));
  EXPECT_FALSE(mission.checkTowerBranchCanUpgrade(*tower, 0));
  EXPECT_FALSE(mission.checkTowerCanUpgrade(*tower));
  EXPECT_FALSE(mission.upgradeTower(tower.get(), 0));
  EXPECT_EQ(mission.get_gold(), 860);
  EXPECT_EQ(tower->get_def()->subName, "orcTower3");
}

TEST(MissionOperations, LockedUpgradeBranchIsNotOffered) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", {}, OPS_FIELD);
  std::shared_ptr<Tower> tower = mission.buildTower("orcTower", 3, 3);
  ASSERT_NE(tower, nullptr);
  giveXp(*tower, 1000);
  fixture.restrictions->createLock("orcTower2", 99, 0);

  EXPECT_FALSE(mission.checkUnlockTowerUpgrade(*tower, 0));
  EXPECT_TRUE(mission.checkUnlockTowerUpgrade(*tower, 1));
  EXPECT_FALSE(mission.checkTowerBranchCanUpgrade(*tower, 0));
  EXPECT_TRUE(mission.checkTowerCanUpgrade(*tower));
  EXPECT_TRUE(mission.checkTowerHasUpgrade(*tower));

  fixture.restrictions->createLock("orcTower2b", 99, 0);
  EXPECT_FALSE(mission.checkTowerHasUpgrade(*tower));
  EXPECT_FALSE(mission.checkTowerCanUpgrade(*tower));
  EXPECT_FALSE(mission.checkUnlockTowerUpgrade(*tower, 2));
}

// ---- Sell --------------------------------------------------------------------------

TEST(MissionOperations, SellSignalsBeforeDisposalThenAnnouncesTheGoldOnce) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", {}, OPS_FIELD);
  std::shared_ptr<Tower> tower = mission.buildTower("orcTower", 3, 3);
  ASSERT_NE(tower, nullptr);
  ASSERT_EQ(mission.get_gold(), 200);
  std::vector<std::string> events;
  auto onSell = VltSlot<Tower*>::closure([&events](Tower* sold) {
    events.push_back(std::string("sell ") + (sold->get_disposed() ? "disposed" : "standing"));
  });
  auto onGold = VltSlot<GameResource, std::string, Vector2D>::closure(
      [&events, &tower](GameResource resource, const std::string& text, const Vector2D& point) {
        events.push_back(std::string(resource == GameResource::GOLD ? "gold " : "other ") + text + " at " +
                         std::to_string(static_cast<int>(point.get_x())) + "," +
                         std::to_string(static_cast<int>(point.get_y())) +
                         (tower->get_disposed() ? " disposed" : " standing"));
      });
  mission.signalSellTower.addSlot(onSell);
  mission.signalGenerateResAtXY.addSlot(onGold);

  ASSERT_TRUE(mission.sellTower(tower.get()));

  EXPECT_EQ(events, (std::vector<std::string>{"sell standing", "gold +50 at 112,112 disposed"}));
  EXPECT_EQ(mission.get_gold(), 250);
  EXPECT_EQ(mission.getTowerCounter("Orcs"), 0);
  EXPECT_EQ(mission.getTowerCost("Orcs"), 100);
  EXPECT_TRUE(mission.checkCanBuildTowerAt("orcTower", 3, 3));

  // A sold tower is gone: it is neither sold again nor upgraded.
  const Snapshot before = snapshot(fixture);
  EXPECT_FALSE(mission.sellTower(tower.get()));
  giveXp(*tower, 1000);
  EXPECT_FALSE(mission.upgradeTower(tower.get(), 0));
  EXPECT_EQ(snapshot(fixture), before);
  EXPECT_EQ(events.size(), 2u);
}

// ---- Seize ---------------------------------------------------------------------------

// The stones are seized for 3 skulls: the wallet pays, and the test asks the
// wallet too, not the mission's own skull parameter.
TEST(MissionOperations, SeizeForSkullsPaysFromTheWalletAndTheTestAsksTheWallet) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", {}, OPS_FIELD);
  std::shared_ptr<Building> stone = buildingAt(mission, 30, 0);
  ASSERT_EQ(stone->get_seizeResource(), GameResource::PREMIUM);
  ASSERT_EQ(stone->get_seizeCost(), 3);
  fixture.wallet->addSkulls(2);
  mission.processCommand("skulls", "1000");

  const Snapshot poor = snapshot(fixture);
  EXPECT_FALSE(mission.checkBuildingCanCapture(*stone));
  EXPECT_FALSE(mission.seizeBuilding(stone.get()));
  EXPECT_EQ(snapshot(fixture), poor);
  EXPECT_TRUE(stone->get_canBeSeized());

  fixture.wallet->addSkulls(1);
  mission.processCommand("skulls", "0");
  EXPECT_TRUE(mission.checkBuildingCanCapture(*stone));
  ASSERT_TRUE(mission.seizeBuilding(stone.get()));
  EXPECT_EQ(fixture.wallet->getSkulls(), 0);
  EXPECT_EQ(mission.get_skull(), 0);
  EXPECT_EQ(mission.getGameResParamter(GameResource::PREMIUM)->get_value(), 0);
  EXPECT_EQ(mission.get_gold(), 300);

  // Once taken, it cannot be seized again.
  fixture.step(3);
  fixture.wallet->addSkulls(10);
  EXPECT_FALSE(mission.checkBuildingCanCapture(*stone));
  EXPECT_FALSE(mission.seizeBuilding(stone.get()));
  EXPECT_EQ(fixture.wallet->getSkulls(), 10);
}

// ---- Spells and power-ups ---------------------------------------------------------------

TEST(MissionOperations, SpellsCostManaOnlyWhenTheyActAndPowerUpsAreFree) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", {}, OPS_FIELD);
  std::vector<std::string> casts;
  auto onCast = VltSlot<veltmark::tdengine::spells::Spell*, double, double>::closure(
      [&casts](veltmark::tdengine::spells::Spell* spell, double x, double y) {
        casts.push_back(spell->get_name() + " " + std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)));
      });
  mission.signalSpellActivated.addSlot(onCast);
  ASSERT_EQ(mission.get_mana(), 50);

  // The cut-out finds no forest on the road: the attempt is announced, nothing paid.
  EXPECT_FALSE(mission.activateSpell("cutOutSpell", 12, 12));
  EXPECT_EQ(mission.get_mana(), 50);
  EXPECT_EQ(mission.get_missionStats()->spellCounter, 0);

  ASSERT_TRUE(mission.activateSpell("meteorSpell", 12, 12));
  EXPECT_EQ(mission.get_mana(), 0);
  EXPECT_EQ(mission.get_missionStats()->spellCounter, 1);

  // Too little mana: nothing cast, nothing announced.
  EXPECT_FALSE(mission.activateSpell("meteorSpell", 12, 12));
  EXPECT_EQ(casts, (std::vector<std::string>{"cutOutSpell 12,12", "meteorSpell 12,12"}));

  // A power-up casts at (0, 0) without mana and without counting.
  ASSERT_TRUE(mission.activatePowerUp("meteorSpell"));
  EXPECT_EQ(mission.get_mana(), 0);
  EXPECT_EQ(mission.get_missionStats()->spellCounter, 1);
  EXPECT_EQ(casts.back(), "meteorSpell 0,0");
  ASSERT_TRUE(mission.activatePowerUp("addGoldSpell"));
  EXPECT_EQ(mission.get_gold(), 300 + spell::AddGoldSpell::GOLD_BONUS);
}

// ---- Debug commands ----------------------------------------------------------------------

TEST(MissionOperations, CommandsSetTheResourcesAndCastPowerUps) {
  struct Case {
    const char* command;
    const char* argument;
    bool known;
    double gold, mana, premium;
  };
  const double bonus = spell::AddGoldSpell::GOLD_BONUS;
  const std::vector<Case> cases{
      {"gold", "250", true, 250, 50, 0},
      {"gold", "abc", true, 0, 50, 0},
      {"gold", "-5", true, 0, 50, 0},
      {"gold", "12.9", true, 12, 50, 0},
      {"mana", "0x10", true, 300, 16, 0},
      {"mana", "", true, 300, 0, 0},
      {"skulls", "7", true, 300, 50, 7},
      {"powerup", "addGoldSpell", true, 300 + bonus, 50, 0},
      {"powerup", "noSuchSpell", true, 300, 50, 0},
      {"lives", "5", false, 300, 50, 0},
      {"Gold", "5", false, 300, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.argument);
    MissionFixture fixture;
    Mission& mission = fixture.start("day", {}, OPS_FIELD);
    fixture.wallet->addSkulls(4);
    EXPECT_EQ(mission.processCommand(c.command, c.argument), c.known);
    EXPECT_EQ(mission.get_gold(), c.gold);
    EXPECT_EQ(mission.get_mana(), c.mana);
    EXPECT_EQ(mission.getGameResParamter(GameResource::PREMIUM)->get_value(), c.premium);
    EXPECT_EQ(fixture.wallet->getSkulls(), 4);
  }
}

// ---- What the data lack ----------------------------------------------------------------------

TEST(MissionOperations, UnknownNamesRacesAndSpellsAreRefusedWithNothingChanged) {
  MissionFixture fixture;
  // No price for raceless towers.
  Mission& mission =
      fixture.start("day", {}, OPS_FIELD, settingsWithout({R"(<tower raceId="0" cost="50"/>)"}));
  const Snapshot before = snapshot(fixture);

  EXPECT_EQ(mission.getTowerDef("noSuchTower"), nullptr);
  EXPECT_FALSE(mission.checkCanBuildTowerAt("noSuchTower", 3, 3));
  EXPECT_EQ(mission.buildTower("noSuchTower", 3, 3), nullptr);
  EXPECT_EQ(mission.getTowerCost("NonRace"), -1);
  EXPECT_EQ(mission.buildTower("plainTower", 3, 3), nullptr);
  EXPECT_EQ(mission.buildTower("orcTower", -1, 3), nullptr);
  EXPECT_EQ(mission.buildTower("orcTower", 3, 40), nullptr);
  EXPECT_EQ(mission.buildTower("orcTower", 12, 12), nullptr);  // road
  EXPECT_FALSE(mission.checkNearCellForBuildTower(12.5, 12.5, "orcTower"));
  EXPECT_EQ(mission.getSpellCost("addGoldSpell"), -1);
  EXPECT_FALSE(mission.activateSpell("addGoldSpell"));
  EXPECT_FALSE(mission.activateSpell("noSuchSpell", 3, 3));
  EXPECT_FALSE(mission.activatePowerUp("noSuchSpell"));
  EXPECT_FALSE(mission.upgradeTower(nullptr, 0));
  EXPECT_FALSE(mission.sellTower(nullptr));
  EXPECT_FALSE(mission.seizeBuilding(nullptr));

  EXPECT_EQ(snapshot(fixture), before);
}

TEST(MissionOperations, TowerKindWithoutRaceIsNotBuilt) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", {}, OPS_FIELD);
  std::shared_ptr<veltmark::actor::database::ActorDef> typeDef =
      mission.get_dataBase()->getActorTypeDef("tower", "undeadTower");
  ASSERT_NE(typeDef, nullptr);
  while (typeDef->getParameterDef("raceId")) typeDef->removeParameterDef("raceId");
  const Snapshot before = snapshot(fixture);

  EXPECT_EQ(mission.buildTower("undeadTower", 3, 3), nullptr);
  EXPECT_EQ(snapshot(fixture), before);
}

}  // namespace ops_test
}  // namespace mission::test
