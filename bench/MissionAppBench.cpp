// Whole missions played through the mission controller with every view
// block, headless and without rendering: the start record, the controller's
// build, then frames of 1/30 s with every wave called as soon as the
// controller allows it (the forced attack runs up to a hundred world ticks
// per controller tick), until the controller reports the mission over after
// its countdown, the build included. Target for each: under 2 s.
// - the 25-wave fixture level of the mission tests with the scripted towers;
// - the campaign's longest level (level 15 by day, 35 waves) on the built
//   definition files and its atlas, with the auto-player's simple player.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "app/DataManager.h"
#include "app/DefaultAssetLibrary.h"
#include "autoplay/Autoplay.h"
#include "autoplay/Players.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "mission/controller/MissionRunner.h"
#include "mission/stats/MissionStats.h"
#include "platform/display/Assets.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace {

using mission::test::FORCED_LEVEL_TICK_LIMIT;
using mission::test::MissionRunner;
using mission::test::MissionRunnerOptions;
using mission::test::ScriptedPlayer;

void BM_MissionAppWholeLevelForced(benchmark::State& state) {
  std::int64_t ticks = 0;
  for (auto _ : state) {
    MissionRunnerOptions options;
    options.seed = 1;
    options.stepViews = false;
    // The pictures of the build still come from the atlases; none is drawn.
    mission::test::playFixture(options, VELTMARK_ART_DIR);
    MissionRunner runner(options);
    ScriptedPlayer player(true);
    runner.beforeFrame = [&player](MissionRunner& played) { player(played); };
    ticks += runner.runUntilOver(FORCED_LEVEL_TICK_LIMIT);
    if (runner.mission().get_missionStats()->isFail())
      throw std::runtime_error("the scripted towers did not win the fixture level");
    benchmark::DoNotOptimize(runner.missionOverCount);
  }
  state.counters["ticks"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MissionAppWholeLevelForced)->Unit(benchmark::kMillisecond);

constexpr int LONGEST_LEVEL = 15;

void BM_MissionAppLongestLevelForced(benchmark::State& state) {
  autoplay::useBuiltAssets(VELTMARK_ASSET_DIR);
  std::int64_t ticks = 0;
  int waves = 0;
  bool won = true;
  for (auto _ : state) {
    MissionRunnerOptions options;
    options.levelIndex = LONGEST_LEVEL - 1;
    options.seed = 1;
    options.stepViews = false;
    options.dataManager = std::make_shared<app::DataManager>();
    // The built files serve the level's atlas too, so that the views get
    // their real pictures.
    options.assets = std::make_shared<app::DefaultAssetLibrary>("manifest", false);
    MissionRunner runner(options);
    autoplay::SimplePlayer player;
    runner.beforeFrame = [&player](MissionRunner& played) {
      player(played);
      played.forceAttackIfAllowed();
    };
    ticks += runner.runUntilOver(FORCED_LEVEL_TICK_LIMIT);
    won = won && !runner.mission().get_missionStats()->isFail();
    waves = runner.mission().get_spawner()->get_curWaveIndex() + 1;
    benchmark::DoNotOptimize(runner.missionOverCount);
  }
  platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
  // A lost level ends early: the figure then covers fewer waves.
  state.counters["won"] = won ? 1 : 0;
  state.counters["waves"] = waves;
  state.counters["ticks"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MissionAppLongestLevelForced)->Unit(benchmark::kMillisecond);

}  // namespace
