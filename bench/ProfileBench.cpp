/*
 * Times turning a filled profile into bytes and back, wholly in memory. Both benchmarks start from
 * the same profile built by fullProfile. The encoding one repeats the map building and the
 * encoding; the decoding one encodes once up front, then repeatedly fills a new profile from those
 * bytes. Steam is switched off before a profile is created and switched on again at the end,
 * whatever its state was before.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "badges/Badges.h"
#include "metagame/SkillTreeSet.h"
#include "platform/steam/Steam.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "purchases/PremiumCurrency.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/metrics/Metric.h"

namespace {

// A profile far into the campaign: every level won, skill points spent,
// every metric set, tutorial steps done. Budgets: encoding under 0.5 ms,
// decoding into a fresh profile under 2 ms (Release, no file access).
std::shared_ptr<progress::Profile> fullProfile() {
  auto profile = veltmark::core::create<progress::Profile>(true);
  profile->levelsStats->__cheetOpenLevel(progress::LevelsStat::LEVEL_COUNT);
  profile->set_xp(1500000);
  profile->premiumCurrency->addSkulls(1234);
  for (std::int32_t tree = 0; tree < metagame::SkillTreeSet::TREE_COUNT; ++tree) {
    for (std::int32_t skill = 0; skill < 10; ++skill) {
      // Ten is only the upper bound of the indices tried: a null skill is skipped, so a shorter
      // tree needs no count of its own.
      if (auto s = profile->skillTreeSet->getSkillTree(tree)->getSkill(skill)) s->setPoints(3);
    }
  }
  double value = 1;
  // The values rise by one from 1 in list order, so each set_value call gets a different, non-zero
  // number.
  for (const auto& id : badges::Badges::METRICS_IDS) profile->get_badges()->getMetric(id)->set_value(value++);
  for (std::int32_t step = 0; step < 40; ++step) profile->tutorialManager->addShowed(step);
  return profile;
}

void BM_ProfileEncode(benchmark::State& state) {
  platform::steam::Steam::setActive(false);
  auto profile = fullProfile();
  for (auto _ : state) {
    // serializeMap stays inside the loop, so the figure covers building the map as well as
    // encoding it.
    std::vector<std::uint8_t> bytes = progress::ProfileHelper::encode(profile->serializeMap());
    benchmark::DoNotOptimize(bytes.data());
  }
  profile->dispose();
  platform::steam::Steam::setActive(true);
}
BENCHMARK(BM_ProfileEncode)->Unit(benchmark::kMicrosecond);

void BM_ProfileDecode(benchmark::State& state) {
  platform::steam::Steam::setActive(false);
  auto profile = fullProfile();
  const std::vector<std::uint8_t> bytes = progress::ProfileHelper::encode(profile->serializeMap());
  // The loop needs only the bytes, so the source profile can go before timing starts.
  profile->dispose();
  for (auto _ : state) {
    auto loaded = veltmark::core::create<progress::Profile>(true);
    loaded->deserializeMap(progress::ProfileHelper::decode(bytes));
    benchmark::DoNotOptimize(loaded.get());
    // Creating and disposing the profile are both timed, so the decoding figure includes them.
    loaded->dispose();
  }
  platform::steam::Steam::setActive(true);
}
BENCHMARK(BM_ProfileDecode)->Unit(benchmark::kMicrosecond);

}  // namespace
