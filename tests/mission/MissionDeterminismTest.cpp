#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "MissionScript.h"
#include "platform/Random.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/actor/Unit.h"

// A mission repeats exactly for its seed, whatever else draws numbers.
namespace mission::test::determinism {
namespace {

using veltmark::signal::VltSlot;

constexpr std::uint64_t SEED = 20251;
// The first six waves, the champion of the fifth among them: long enough
// for kills, drops, mines and upgrades.
constexpr std::int64_t TICKS = 30LL * 60 * 6 + 30 * 30;
// A snapshot every five seconds besides those at the starts and ends of the attacks.
constexpr std::int64_t SNAPSHOT_PERIOD = 30 * 5;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// One line of the statistics, gold, mana and the position of every unit.
std::string snapshot(Mission& mission, const char* when) {
  const MissionStats& stats = *mission.get_missionStats();
  std::string line =
      std::string(when) + " t=" + number(mission.get_lifetime()) + " gold=" + number(mission.get_gold()) +
      " mana=" + number(mission.get_mana()) + " enemies=" + number(stats.enemies->get_value()) + "/" +
      number(stats.enemies->def->maxValue) + " champions=" + number(stats.champions->get_value()) +
      " bosses=" + number(stats.bosses->get_value()) + " gems=" + number(stats.gems->get_value()) +
      " result=" + std::to_string(stats.missionResult) + " towers=" + std::to_string(stats.towerCounter) +
      " units:";
  for (const auto& actor : mission.get_actors()) {
    if (actor->get_disposed() || dynamic_cast<veltmark::tdengine::Unit*>(actor.get()) == nullptr) continue;
    line += " " + actor->get_def()->subName + "(" + number(actor->x) + "," + number(actor->y) + ")";
  }
  return line;
}

// The snapshots of one scripted run of the fixture level.
std::vector<std::string> run(std::uint64_t seed, bool drawBetweenTicks) {
  MissionFixture fixture;
  // Mines after kills and extra coin drops: chances drawn all through the game.
  for (const int slot : {8, 18, 28}) fixture.bonuses->setBonus(slot, 25);
  fixture.bonuses->setBonus(1, 20);
  Mission& mission = fixture.start("day", [seed](MissionDef& def) { def.randomSeed = seed; });
  std::vector<std::string> log;
  Mission* observed = &mission;
  mission.signalAttackStarted.addSlot(VltSlot<int, bool>::closure(
      [&log, observed](int, bool) { log.push_back(snapshot(*observed, "start")); }));
  mission.signalAttackFinished.addSlot(
      VltSlot<>::closure([&log, observed] { log.push_back(snapshot(*observed, "end")); }));
  MissionScript script(fixture, true);
  script.afterTick = [&log](Mission& played, std::int64_t tick) {
    if (tick % SNAPSHOT_PERIOD == 0) log.push_back(snapshot(played, "tick"));
  };
  if (drawBetweenTicks) {
    // As sounds and views do between the model's steps.
    script.betweenTicks = [] {
      for (int i = 0; i < 3; ++i) (void)platform::random();
    };
  }
  script.play(TICKS);
  log.push_back(snapshot(mission, "last"));
  return log;
}

TEST(MissionDeterminismTest, ASeedRepeatsTheMissionWhateverThePlatformDraws) {
  const std::vector<std::string> first = run(SEED, false);
  ASSERT_GT(first.size(), TICKS / SNAPSHOT_PERIOD + 10);

  EXPECT_EQ(run(SEED, true), first) << "the same seed, and the platform's numbers decide nothing";
  EXPECT_NE(run(SEED + 1, false), first) << "the seed decides the drops and the mines";
}

}  // namespace
}  // namespace mission::test::determinism
