#include <benchmark/benchmark.h>

#include "app/base/GlobalText.h"

namespace {

// The screens format their texts every time a value changes; the patterns are
// compiled once, so a call costs the three substitutions.
void BM_GlobalTextFormatStr(benchmark::State& state) {
  const std::string text = "Wave {1} of {2}: {3} gold";
  for (auto _ : state) {
    benchmark::DoNotOptimize(app::GlobalText::formatStr(text, 7, 20, "1500"));
  }
}
BENCHMARK(BM_GlobalTextFormatStr);

}  // namespace
