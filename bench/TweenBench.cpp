/*
 * Builds the tweens before the timed loop and disposes them after it, so only the process calls
 * and a small sum are measured. The tweens are not reset in between: each iteration goes on from
 * where the last one left them.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace {

using veltmark::tween::Transition;
using veltmark::tween::Tween;

// 10,000 tweens on a mix of curves, each stepped 300 times (ten seconds of
// game time), repeating without end so that every step computes a value.
void BM_TweensStepped(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  constexpr int STEPS = 300;
  const Transition::EasingFunction curves[] = {&Transition::linear, &Transition::quadInAndOut,
                                               &Transition::backOut, &Transition::elasticOut,
                                               &Transition::bounce};
  std::vector<std::shared_ptr<Tween>> tweens;
  tweens.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The remainders by 5, 7, 10 and 4 repeat together after 140 tweens, so 10,000 cover every mix
    // they give.
    auto transition = std::make_shared<Transition>(curves[i % 5], 0, 100 + i % 7, 0.5 + (i % 10) * 0.1);
    tweens.push_back(veltmark::core::create<Tween>(transition, (i % 4) * 0.1, false, 0));
  }
  double sum = 0;
  for (auto _ : state) {
    for (int step = 0; step < STEPS; ++step) {
      for (const auto& tween : tweens) tween->process(1.0 / 30.0);
    }
    sum += tweens.front()->currentValue;
  }
  benchmark::DoNotOptimize(sum);
  for (const auto& tween : tweens) tween->dispose();
  // One item is one process call: 10,000 tweens times 300 steps make 3,000,000 per iteration.
  state.SetItemsProcessed(state.iterations() * count * STEPS);
}
BENCHMARK(BM_TweensStepped)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
