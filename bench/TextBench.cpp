// Text fetches: a getter is one virtual call that answers a constant; the
// facade's lookups scan small fixed tables.
#include <benchmark/benchmark.h>

#include <string>

#include "text/AbilityInfo.h"
#include "text/TextRes.h"

namespace {

void BM_TextGetter(benchmark::State& state) {
  const text::ITextRes& texts = text::TextRes::instance();
  for (auto _ : state) benchmark::DoNotOptimize(&texts.LEVEL_DESCR_20());
}
BENCHMARK(BM_TextGetter);

void BM_UnitNameLookup(benchmark::State& state) {
  const std::string id = "waterElementalMinion";  // near the end of its table
  for (auto _ : state) benchmark::DoNotOptimize(text::TextRes::getUnitName(id));
}
BENCHMARK(BM_UnitNameLookup);

void BM_SeizeStepLine(benchmark::State& state) {
  const std::string id = "town";
  for (auto _ : state) benchmark::DoNotOptimize(text::TextRes::getBuildingSeizeStepsText(id, 3));
}
BENCHMARK(BM_SeizeStepLine);

void BM_AbilityCard(benchmark::State& state) {
  AbilityInfo info;
  for (auto _ : state) {
    info.parse("SplashDamage_1.8");
    benchmark::DoNotOptimize(info.description);
  }
}
BENCHMARK(BM_AbilityCard);

}  // namespace
