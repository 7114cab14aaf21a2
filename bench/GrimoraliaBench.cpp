// The encyclopedia's tables: what an opening of the encyclopedia builds (the
// screen layout and the content table for the device, the four statistics
// tables whole), and a tower stat record once its table is kept, as the
// mission's tower hint builds two per refresh.
#include <benchmark/benchmark.h>

#include <string>

#include "app/base/GlobalRes.h"
#include "data/DATA_TYPE_ID.h"
#include "data/LayoutTables.h"
#include "grimoralia/TowerInfo.h"

namespace {

using data::DATA_TYPE_ID;

void BM_EncyclopediaOpeningTables(benchmark::State& state) {
  data::registerLayoutTables();
  for (auto _ : state) {
    benchmark::DoNotOptimize(app::GlobalRes::loadDeviceData(DATA_TYPE_ID::SCREEN_GRIMORALIA));
    benchmark::DoNotOptimize(app::GlobalRes::loadDeviceData(DATA_TYPE_ID::GRIMORALIA_GRIMORALIA_DATA));
    benchmark::DoNotOptimize(app::GlobalRes::loadData(DATA_TYPE_ID::GRIMORALIA_TOWERS_STATS));
    benchmark::DoNotOptimize(app::GlobalRes::loadData(DATA_TYPE_ID::GRIMORALIA_UNIT_STATS));
    benchmark::DoNotOptimize(app::GlobalRes::loadData(DATA_TYPE_ID::GRIMORALIA_BUILDING_STATS));
    benchmark::DoNotOptimize(app::GlobalRes::loadData(DATA_TYPE_ID::GRIMORALIA_ABILITIES));
  }
}
BENCHMARK(BM_EncyclopediaOpeningTables)->Unit(benchmark::kMillisecond);

void BM_TowerInfoAfterTheFirst(benchmark::State& state) {
  data::registerLayoutTables();
  const grimoralia::TowerInfo first(std::string("denTower"));
  const std::string name = "cryptOfSplittingSoulsTower";  // three abilities
  for (auto _ : state) {
    const grimoralia::TowerInfo info(name);
    benchmark::DoNotOptimize(info.ability.data());
  }
}
BENCHMARK(BM_TowerInfoAfterTheFirst)->Unit(benchmark::kMicrosecond);

}  // namespace
