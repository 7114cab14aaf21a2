// The whole fixture level of the mission tests simulated without views: the
// mission model built from its definition files, then 25 waves in ticks of
// 1/30 s against the scripted towers until the victory. Target: under 2 s.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>

#include "mission/MissionFixture.h"
#include "mission/MissionScript.h"

namespace {

using mission::test::LEVEL_TICK_LIMIT;
using mission::test::MissionFixture;
using mission::test::MissionScript;
using mission::test::PlayResult;

void BM_MissionWholeLevel(benchmark::State& state) {
  std::int64_t ticks = 0;
  for (auto _ : state) {
    MissionFixture fixture;
    fixture.start("day", [](mission::MissionDef& def) { def.randomSeed = 1; });
    MissionScript script(fixture, true);
    const PlayResult result = script.play(LEVEL_TICK_LIMIT);
    if (!result.over || fixture.mission->get_missionStats()->isFail())
      throw std::runtime_error("the scripted towers did not win the fixture level");
    ticks += result.ticks;
    benchmark::DoNotOptimize(result);
  }
  state.counters["ticks"] =
      benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MissionWholeLevel)->Unit(benchmark::kMillisecond);

}  // namespace
