// The 25-wave fixture level of the mission tests played through the mission
// controller, headless and without rendering: the start record over the
// fixture files, the controller's build, then frames of 1/30 s with the
// scripted towers and every wave called early (the forced attack runs up to
// a hundred world ticks per controller tick) until the controller reports
// the mission over after its countdown, the build included. Target: under 2 s.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>

#include "mission/controller/MissionRunner.h"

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
  state.counters["ticks"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MissionAppWholeLevelForced)->Unit(benchmark::kMillisecond);

}  // namespace
