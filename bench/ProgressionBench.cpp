#include <benchmark/benchmark.h>

#include <memory>

#include "badges/Badges.h"
#include "metagame/SkillTreeSet.h"

namespace {

// What the title screen pays for every profile it loads: fresh badges (116
// metrics, 55 badges with their conditions) and the three skill trees.
void BM_FreshBadgesAndSkillTrees(benchmark::State& state) {
  for (auto _ : state) {
    auto badges = std::make_unique<badges::Badges>();
    auto trees = std::make_unique<metagame::SkillTreeSet>();
    benchmark::DoNotOptimize(badges.get());
    benchmark::DoNotOptimize(trees.get());
  }
}
BENCHMARK(BM_FreshBadgesAndSkillTrees)->Unit(benchmark::kMicrosecond);

}  // namespace
