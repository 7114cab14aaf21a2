/*
 * Plays whole missions through MissionFixture and compares what the mission counted with what its
 * spawner holds. Two short cases come first: the level starts in both modes, and the data manager
 * hands out its documents. The two full runs then set the same random seed, let MissionScript play
 * until the mission is over or a tick limit is reached, and read the statistics afterwards. Both
 * end in expectAllWavesCounted, since the totals must agree after a victory and after a defeat
 * alike.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MissionFixture.h"
#include "MissionScript.h"
#include "veltmark/metrics/Metric.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

// The fixture level played headless from start to end: won with the
// scripted towers, lost without any.
namespace mission::test::play {
namespace {

using veltmark::signal::VltSlot;

TEST(MissionPlayTest, TheFixtureLevelStartsByDayAndByNight) {
  for (const char* regim : {"day", "night"}) {
    SCOPED_TRACE(regim);
    MissionFixture fixture;
    Mission& mission = fixture.start(regim);
    EXPECT_EQ(mission.get_map()->get_gems().size(), 2u);
    // Index 24 is the last wave, and one past it answers null. Both full runs compare the current
    // wave with this 24, so a level with another number of waves needs all these places changed.
    EXPECT_NE(mission.get_spawner()->getWaveByIndex(24), nullptr);
    EXPECT_EQ(mission.get_spawner()->getWaveByIndex(25), nullptr);
    EXPECT_EQ(mission.isNightMode(), std::string(regim) == "night");
    // The light map exists only at night, so code that runs by day must expect null here.
    EXPECT_EQ(mission.get_lightMap() != nullptr, std::string(regim) == "night");
    fixture.step(30);
    EXPECT_FALSE(mission.get_missionIsOver());
  }
}

TEST(MissionPlayTest, TheDataManagerServesTheFixtureFolderAsLevelOne) {
  FixtureDataManager data;
  EXPECT_NE(data.createMapDefinition(), nullptr);
  EXPECT_NE(data.createActorsMapObjects(), nullptr);
  EXPECT_NE(data.createSpawnerDefs(), nullptr);
  EXPECT_NE(data.createActorsDb(), nullptr);
  EXPECT_NE(data.createSpellsDb(), nullptr);
  EXPECT_NE(data.createMissionSettings(), nullptr);
  EXPECT_NE(data.createMap(1), nullptr);
  EXPECT_NE(data.createUnitSpawner(1), nullptr);
  EXPECT_NE(data.createMap(1), data.createMap(1)) << "a fresh document on every call";
  // Level numbers start at 1 here, and the numbers on either side of it get null instead of a
  // document.
  EXPECT_EQ(data.createMap(2), nullptr);
  EXPECT_EQ(data.createUnitSpawner(0), nullptr);
}

// Every hero of every wave is in the totals at the end, whether it came or
// the mission ended before its wave.
void expectAllWavesCounted(const Mission& mission) {
  const MissionStats& stats = *mission.get_missionStats();
  const auto& spawner = *mission.get_spawner();
  // maxValue holds the total of a kind of hero, while get_value, which the tests below read,
  // counts those killed.
  EXPECT_EQ(stats.enemies->def->maxValue, spawner.getRegularUnitsNum(0));
  EXPECT_EQ(stats.champions->def->maxValue, spawner.getChampionUnitsNum(0));
  EXPECT_EQ(stats.bosses->def->maxValue, spawner.getBossUnitsNum(0));
}

TEST(MissionPlayTest, TheScriptedTowersWinTheLevel) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", [](MissionDef& def) { def.randomSeed = 1; });
  int overs = 0;
  mission.signalMissionOver.addSlot(VltSlot<MissionStats*>::closure([&overs](MissionStats*) { ++overs; }));

  MissionScript script(fixture, true);
  const PlayResult result = script.play(LEVEL_TICK_LIMIT);
  // An assertion that stops the test, because everything below reads final results and means
  // nothing for a mission still running.
  ASSERT_TRUE(result.over) << "the level did not end within " << LEVEL_TICK_LIMIT << " ticks";

  const MissionStats& stats = *mission.get_missionStats();
  EXPECT_FALSE(stats.isFail());
  EXPECT_GT(stats.missionResult, 0);
  EXPECT_EQ(mission.get_spawner()->get_curWaveIndex(), 24) << "the victory comes after the last wave";
  // The script's own count and the mission's counter must both reach the length of the plan, so a
  // tower of the plan that was refused shows up here.
  EXPECT_EQ(result.towersBuilt, towerPlan().size());
  EXPECT_EQ(stats.towerCounter, static_cast<int>(towerPlan().size()));
  EXPECT_GT(result.upgrades, 0u);
  expectAllWavesCounted(mission);
  EXPECT_EQ(stats.bosses->get_value(), 1) << "the king fell";
  EXPECT_EQ(fixture.badges->getMetric("METRIC_BOSS_5_KILLS")->get_value(), 1);
  EXPECT_EQ(fixture.badges->getMetric("METRIC_CHAMPIONS_KILLS")->get_value(), stats.champions->get_value());

  // The controller keeps stepping the mission during its final countdown.
  fixture.step(60);
  // Checked only after the extra 60 steps, so a signal sent again during the countdown would make
  // this 2.
  EXPECT_EQ(overs, 1);
}

TEST(MissionPlayTest, WithoutTowersTheHeroesTakeTheGems) {
  MissionFixture fixture;
  Mission& mission = fixture.start("day", [](MissionDef& def) { def.randomSeed = 1; });
  MissionScript script(fixture, false);
  // At 30 ticks a second, six minutes are 30 * 60 * 6 = 10800 ticks.
  const PlayResult result = script.play(30LL * 60 * 6);
  ASSERT_TRUE(result.over) << "the heroes did not take the gems within six minutes";

  const MissionStats& stats = *mission.get_missionStats();
  EXPECT_TRUE(stats.isFail());
  EXPECT_EQ(stats.gems->get_value(), 0);
  EXPECT_EQ(stats.enemies->get_value(), 0) << "nothing killed them";
  EXPECT_LT(mission.get_spawner()->get_curWaveIndex(), 24);
  // Here the mission ended before wave 24, so the totals must also include heroes that never came.
  expectAllWavesCounted(mission);
}

}  // namespace
}  // namespace mission::test::play
