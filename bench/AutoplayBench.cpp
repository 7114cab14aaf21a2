// The simple player of the auto-player plays level 15 by day (35 waves)
// headless on the built definition files, from the start record to the
// controller's end, as one campaign case does. Target: under 2 s.

#include <benchmark/benchmark.h>

#include "autoplay/Autoplay.h"
#include "platform/display/Assets.h"

namespace {

void BM_AutoplayLevel15Day(benchmark::State& state) {
  autoplay::useBuiltAssets(VELTMARK_ASSET_DIR);
  autoplay::PlayOptions options;
  options.level = 15;
  options.mode = "day";
  options.player = autoplay::PLAYER_SIMPLE;
  options.seed = 1;
  autoplay::Outcome outcome;
  for (auto _ : state) {
    outcome = autoplay::playLevel(options);
    benchmark::DoNotOptimize(outcome.wavesReached);
  }
  platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
  if (outcome.result == "timeout") state.SkipWithError("level 15 did not end within its time limit");
  // A lost level ends early: the figure then covers fewer waves.
  state.counters["won"] = outcome.won() ? 1 : 0;
  state.counters["waves"] = outcome.wavesReached;
  state.counters["missionSeconds"] = outcome.missionSeconds;
}
BENCHMARK(BM_AutoplayLevel15Day)->Unit(benchmark::kMillisecond);

}  // namespace
