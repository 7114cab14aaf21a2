/*
 * Drives a started mission by dispatching the signals that its units and spawner would send, then
 * reads what the mission wrote in answer: the MissionStats record, the badge metrics and its own
 * signals. The tests of the end attach EndsHeard first, force waves through the spawner, and let a
 * unit escape or an attack finish. The result in the record runs from 3 with no gem touched,
 * through 2 after a pick-up and 1 after the loss of one of two gems, to 0 with both lost. The last
 * test keeps shared pointers beyond the mission's life to see what disposal leaves in them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "support/TestSupport.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/actor/operation/ModifyOperation.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/metrics/Metric.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

// How a mission ends (the last gems gone, the last wave over), what the
// result record holds then, the events that fill it and the disposal.
namespace mission::test {
namespace {

using veltmark::actor::database::PropertyDef;
using veltmark::signal::VltSlot;
using veltmark::tdengine::Building;
using veltmark::tdengine::Gem;
using veltmark::tdengine::Tower;
using veltmark::tdengine::Unit;
using Metrics = badges::Badges;

// Throws when the unit cannot be created, so a gap in the fixture data shows up by name and not as
// a null pointer. The position is the middle of tile (5, 5).
std::shared_ptr<Unit> endUnit(Mission& mission, const std::string& subName) {
  auto unit = std::dynamic_pointer_cast<Unit>(mission.createActor("unit", subName));
  if (!unit) throw std::runtime_error("no unit " + subName);
  unit->setPosition(5.5, 5.5, 0);
  return unit;
}

std::vector<std::shared_ptr<Gem>> missionGems(Mission& mission) {
  std::vector<std::shared_ptr<Gem>> gems;
  for (const auto& actor : mission.getActors("gem")) gems.push_back(std::dynamic_pointer_cast<Gem>(actor));
  return gems;
}

// Counts the ends the mission announces.
struct EndsHeard {
  // The slot captures this, so the listener must stay where it is while the mission can still
  // announce its end.
  explicit EndsHeard(Mission& mission) {
    mission.signalMissionOver.addSlot(
        VltSlot<MissionStats*>::closure([this](MissionStats* stats) { received.push_back(stats); }));
  }
  // Borrowed pointers to the announced records. A repeated end would show as a second entry.
  std::vector<MissionStats*> received;
};

// Calls the spawner directly and dispatches no attack signals; a test that needs those sends them
// itself.
void sendWavesAtOnce(Mission& mission, int count) {
  for (int i = 0; i < count; ++i) mission.get_spawner()->spawnWave();
}

TEST(MissionEndTest, OneEscapeWithTheLastTwoGemsLosesAndCountsTheWavesNeverSent) {
  // Covers a loss before the first wave and one after 22 of the 25 waves, with waves 22 to 24
  // still to come.
  for (int sent : {0, 22}) {
    SCOPED_TRACE(sent);
    MissionFixture fixture;
    Mission& mission = fixture.start();
    EndsHeard ends(mission);
    sendWavesAtOnce(mission, sent);
    const auto& spawner = *mission.get_spawner();
    // The current index is -1 before the first wave, so adding 1 gives the first wave not sent: 0
    // in one case, 22 in the other.
    const int first = spawner.get_curWaveIndex() + 1;
    EXPECT_EQ(first, sent);
    std::shared_ptr<Unit> thief = endUnit(mission, "king");
    // One unit takes both gems, so its single escape brings the count from 2 straight to 0.
    for (const auto& gem : missionGems(mission)) thief->pickGem(gem.get());
    ASSERT_EQ(thief->get_gems().size(), 2u);

    thief->signalEscaped.dispatch(thief.get());

    const MissionStats& stats = *mission.get_missionStats();
    EXPECT_EQ(stats.gems->get_value(), 0);
    EXPECT_EQ(stats.missionResult, 0);
    EXPECT_TRUE(stats.missionIsOver);
    EXPECT_TRUE(mission.get_missionIsOver());
    ASSERT_EQ(ends.received.size(), 1u);
    EXPECT_EQ(ends.received[0], &stats);
    // At the end the units of the waves not sent are entered in the maxima. The waves already
    // forced add nothing to them here.
    EXPECT_EQ(stats.enemies->def->maxValue, spawner.getRegularUnitsNum(first));
    EXPECT_EQ(stats.champions->def->maxValue, spawner.getChampionUnitsNum(first));
    EXPECT_EQ(stats.bosses->def->maxValue, spawner.getBossUnitsNum(first));
    // Without this the equalities above would also hold if both sides were zero.
    EXPECT_GT(stats.enemies->def->maxValue, 0);

    // The end comes once; later escapes and calls change nothing.
    mission.missionOver();
    std::shared_ptr<Unit> late = endUnit(mission, "peasant");
    late->signalEscaped.dispatch(late.get());
    EXPECT_EQ(ends.received.size(), 1u);
    // Counting the unsent waves a second time would have doubled this maximum.
    EXPECT_EQ(stats.enemies->def->maxValue, spawner.getRegularUnitsNum(first));
  }
}

TEST(MissionEndTest, AnEscapeWithOneOfTwoGemsGoesOn) {
  MissionFixture fixture;
  Mission& mission = fixture.start();
  EndsHeard ends(mission);
  std::shared_ptr<Unit> thief = endUnit(mission, "peasant");
  // With one gem taken and the other left in place, the escape lowers the count from 2 to 1 and
  // the result to 1, and no end is announced.
  thief->pickGem(missionGems(mission).front().get());
  thief->signalEscaped.dispatch(thief.get());
  EXPECT_EQ(mission.get_missionStats()->gems->get_value(), 1);
  EXPECT_EQ(mission.get_missionStats()->missionResult, 1);
  EXPECT_TRUE(ends.received.empty());
}

TEST(MissionEndTest, TheEndOfTheLastAttackWins) {
  MissionFixture fixture;
  Mission& mission = fixture.start();
  EndsHeard ends(mission);
  // Leaves the spawner at index 23, one short of the last wave, so the end of this attack must not
  // finish the mission.
  sendWavesAtOnce(mission, 24);
  mission.signalAttackFinished.dispatch();
  EXPECT_TRUE(ends.received.empty());
  sendWavesAtOnce(mission, 1);
  // Index 24 is the last of the 25 waves. The win below depends on it, hence the assertion.
  ASSERT_EQ(mission.get_spawner()->get_curWaveIndex(), 24);
  mission.signalAttackFinished.dispatch();
  ASSERT_EQ(ends.received.size(), 1u);
  const MissionStats& stats = *mission.get_missionStats();
  EXPECT_EQ(stats.missionResult, 3);
  // No wave was left unsent.
  EXPECT_EQ(stats.enemies->def->maxValue, 0);
  EXPECT_EQ(stats.bosses->def->maxValue, 0);
  // An attack that ends after the end only reports to the locks.
  mission.signalAttackFinished.dispatch();
  EXPECT_EQ(ends.received.size(), 1u);
}

TEST(MissionEndTest, PickedUpGemsAndTheGemsReturn) {
  MissionFixture fixture;
  Mission& mission = fixture.start();
  int pickUps = 0;
  mission.signalPickUpGem.addSlot(VltSlot<>::closure([&] { ++pickUps; }));
  std::shared_ptr<Unit> thief = endUnit(mission, "peasant");
  const auto gem = missionGems(mission).front();
  // The signal is sent without pickGem, so the unit carries nothing. That tests the reaction to
  // the pick-up apart from the loss of a gem.
  thief->signalGemPickedUp.dispatch(thief.get(), gem.get());
  EXPECT_EQ(pickUps, 1);
  EXPECT_EQ(mission.get_missionStats()->missionResult, 2);
  // Every cast of the gems' return, successful or not, restores the result.
  mission.activatePowerUp("gemsReturnSpell");
  EXPECT_EQ(mission.get_missionStats()->missionResult, 3);
  // Another spell does not.
  thief->signalGemPickedUp.dispatch(thief.get(), gem.get());
  mission.activatePowerUp("addGoldSpell");
  EXPECT_EQ(mission.get_missionStats()->missionResult, 2);
  // A lost gem is not brought back.
  thief->pickGem(gem.get());
  // This time the unit really holds the gem, so the escape takes it out of the count. The spell
  // that restored 3 before can now reach no more than 1.
  thief->signalEscaped.dispatch(thief.get());
  mission.activatePowerUp("gemsReturnSpell");
  EXPECT_EQ(mission.get_missionStats()->missionResult, 1);
}

TEST(MissionEndTest, ASacredStoneSeizedCountsAndRebuildsTheHolyPlacesOnce) {
  MissionFixture fixture;
  Mission& mission = fixture.start();
  int rebuilt = 0;
  mission.signalUpdateHolyPlace.addSlot(VltSlot<>::closure([&] { ++rebuilt; }));
  std::shared_ptr<Building> stone;
  for (const auto& actor : mission.getActors("building"))
    if (actor->get_def()->subName == "sacredStoneBuilding")
      stone = std::dynamic_pointer_cast<Building>(actor);
  // The loop leaves null when the map has no such building, and the pointer is used below without
  // another check.
  ASSERT_NE(stone, nullptr);
  // Two entries, one for each level: the stone and the building it turns into both yield PREMIUM.
  EXPECT_EQ(mission.getBuildingSeizeResources("sacredStoneBuilding"),
            (std::vector<veltmark::tdengine::GameResource>{veltmark::tdengine::GameResource::PREMIUM,
                                                           veltmark::tdengine::GameResource::PREMIUM}));
  fixture.wallet->addSkulls(5);
  // The signal may have fired before the seizure, so the test compares the difference and not the
  // total.
  const int holyBefore = rebuilt;

  ASSERT_TRUE(mission.seizeBuilding(stone.get()));
  // The building turns into its next level in its own step.
  fixture.step();

  EXPECT_EQ(stone->get_def()->subName, "sacredStoneBuilding2");
  EXPECT_EQ(mission.get_missionStats()->sacredStonesCaptured, 1);
  EXPECT_EQ(rebuilt, holyBefore + 1);
  EXPECT_EQ(fixture.badges->getMetric(Metrics::METRIC_BUILDINGS_CAPTURED)->get_value(), 1);
}

TEST(MissionEndTest, SeizeResourcesFollowTheLevelsAndStopOnALoop) {
  MissionFixture fixture;
  Mission& mission = fixture.start();
  EXPECT_TRUE(mission.getBuildingSeizeResources("noSuchBuilding").empty());
  // A first level that turns into itself is walked once.
  auto first = mission.get_dataBase()->getActorTypeDef("building", "sacredStoneBuilding");
  (*first->getActorsRefs("transformTo"))[0] =
      std::make_shared<veltmark::actor::database::ActorReference>("building", "sacredStoneBuilding");
  // Slot 0 of transformTo now names its own type. A walk that did not notice the repeat would go
  // on without end; a single entry shows that it stops after the first level.
  EXPECT_EQ(mission.getBuildingSeizeResources("sacredStoneBuilding"),
            (std::vector<veltmark::tdengine::GameResource>{veltmark::tdengine::GameResource::PREMIUM}));
}

TEST(MissionEndTest, TowerEventsCountDispelsAndRenewOrcCriticalHits) {
  MissionFixture fixture;
  // Has to be set before the start. The value is in percent: 25 becomes the critical chance of
  // 0.25 checked below.
  fixture.bonuses->setBonus(9, 25);
  Mission& mission = fixture.start();
  const std::shared_ptr<Tower> tower = mission.buildTower("orcTower", 8, 2);
  ASSERT_NE(tower, nullptr);
  // Protection on a tower without a charm dispels nothing, so the metric must still be 0. It rises
  // only when the protection arrives after the charm.
  tower->addProperty(std::make_shared<PropertyDef>("towerProtection"));
  EXPECT_EQ(fixture.badges->getMetric(Metrics::METRIC_DISPEL_CHARM)->get_value(), 0);
  tower->addProperty(std::make_shared<PropertyDef>("charm"));
  tower->addProperty(std::make_shared<PropertyDef>("towerProtection"));
  EXPECT_EQ(fixture.badges->getMetric(Metrics::METRIC_DISPEL_CHARM)->get_value(), 1);

  // The upgrade's new guns get the critical chance too.
  tower->transformTo(mission.get_dataBase()->getActorTypeDefCopy("tower", "orcTower2"));
  // The loops pass over children without damage, damage without an hp operation and operations of
  // other kinds. The count proves that at least one gun was examined.
  int checked = 0;
  for (const auto& child : tower->get_children()) {
    const auto* damage = child->getPropertiesByName("damage");
    if (damage == nullptr) continue;
    for (const auto& property : *damage) {
      const auto* operations = property->getParameterOperation("hp");
      if (operations == nullptr) continue;
      for (const auto& operation : *operations) {
        const auto* modify =
            dynamic_cast<const veltmark::actor::operation::ModifyOperation*>(operation.get());
        if (modify == nullptr) continue;
        EXPECT_DOUBLE_EQ(modify->get_def()->critChance, 0.25);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(MissionEndTest, DisposalReleasesTheMissionAndRestoresTheRandomSource) {
  // A recognisable constant, installed before the mission exists. The mission replaces it with its
  // own 0.75 and has to bring it back on disposal.
  veltmark::math::RandomSource::set([] { return 0.125; });
  // Declared outside the block so that the record and the spell can be looked at after the fixture
  // is gone.
  std::shared_ptr<MissionStats> kept;
  std::shared_ptr<veltmark::tdengine::spells::Spell> spell;
  {
    MissionFixture fixture;
    // The lambda edits the definition before the mission is built from it; a source set later
    // would not be picked up by the construction.
    Mission& mission = fixture.start("day", [](MissionDef& def) { def.randomSource = [] { return 0.75; }; });
    EXPECT_EQ(veltmark::math::RandomSource::next(), 0.75);
    kept = mission.get_missionStats();
    kept->towerCounter = 4;
    spell = mission.getSpell("meteorSpell");
    mission.dispose();
    EXPECT_TRUE(mission.signalMissionOver.isDisposed());
    EXPECT_TRUE(mission.signalGenerateResAtXY.isDisposed());
    EXPECT_TRUE(mission.signalPickUpGem.isDisposed());
    EXPECT_EQ(mission.get_missionStats(), nullptr);
    EXPECT_EQ(mission.get_def(), nullptr);
    // The record that held the flag has been released by now, so the getter has to answer without
    // it.
    EXPECT_FALSE(mission.get_missionIsOver());
    EXPECT_EQ(mission.get_badges(), nullptr);
  }
  EXPECT_EQ(veltmark::math::RandomSource::next(), 0.125);
  // The source is shared by the whole process, so the constant must not stay behind for later
  // tests.
  veltmark::math::RandomSource::set(nullptr);
  EXPECT_TRUE(spell->get_disposed());
  EXPECT_TRUE(kept->get_disposed());
  // A disposed record keeps its plain counters, while parameters such as enemies are released. A
  // holder of the record may still read the former.
  EXPECT_EQ(kept->towerCounter, 4);
  EXPECT_EQ(kept->enemies, nullptr);
}

}  // namespace
}  // namespace mission::test
