#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "actor/WorldFixture.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Unit.h"

// A whole mission without a display: the fixture map, its two waves and two
// archer towers, the test answering every escape request as the mission does.
namespace veltmark::tdengine::testing {
namespace {

using signal::VltSlot;

std::string point(double x, double y) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.4f, %.4f)", x, y);
  return text;
}

// What happened, in order: positions at each wave start, kills, pick-ups,
// drops, escapes and the ends of the attacks.
struct MissionLog {
  std::vector<std::string> events;
  int waves = 0;
  int finishes = 0;
  int kills = 0;
  int pickUps = 0;
  int gemDrops = 0;
  int itemDrops = 0;
};

void play(std::uint64_t seed, MissionLog& log) {
  math::RandomSource::seed(seed);
  WorldScope world(makeWorld());
  TowerDefenseWorld& w = *world;
  auto now = [&w] { return std::to_string(static_cast<long long>(w.get_lifetime() * 30 + 0.5)); };

  w.signalEnemyCreated->addSlot(VltSlot<Unit*>::closure([&log, now](Unit* unit) {
    unit->signalTryEscape->addSlot(VltSlot<Unit*>::closure([](Unit* escaping) { escaping->escape(); }));
    unit->signalEscaped->addSlot(VltSlot<Unit*>::closure([&log, now](Unit* escaped) {
      log.events.push_back(now() + " escape " + escaped->get_def()->subName);
    }));
    unit->signalKilledByGun->addSlot(VltSlot<Unit*, Gun*>::closure([&log, now](Unit* killed, Gun* gun) {
      ++log.kills;
      log.events.push_back(now() + " kill " + killed->get_def()->subName + " by " + gun->get_def()->subName +
                           " at " + point(killed->x, killed->y));
    }));
    unit->signalGemPickedUp->addSlot(VltSlot<Unit*, Gem*>::closure([&log, now](Unit* carrier, Gem* gem) {
      ++log.pickUps;
      log.events.push_back(now() + " pick gem" + std::to_string(gem->number) + " at " +
                           point(carrier->x, carrier->y));
    }));
    unit->signalGemDropped->addSlot(VltSlot<Unit*, Gem*>::closure([&log, now](Unit* carrier, Gem* gem) {
      ++log.gemDrops;
      log.events.push_back(now() + " drop gem" + std::to_string(gem->number) + " at " +
                           point(carrier->x, carrier->y));
    }));
  }));
  w.signalItemCreated->addSlot(VltSlot<Item*>::closure([&log, now](Item* item) {
    ++log.itemDrops;
    log.events.push_back(now() + " item " + item->get_def()->subName);
  }));
  w.signalAttackStarted->addSlot(VltSlot<int, bool>::closure([&log, &w, now](int index, bool) {
    ++log.waves;
    std::string line = now() + " wave " + std::to_string(index);
    for (const auto& actor : w.get_actors()) {
      if (dynamic_cast<Unit*>(actor.get()) != nullptr && !actor->get_disposed())
        line += " " + point(actor->x, actor->y);
    }
    log.events.push_back(line);
  }));
  w.signalAttackFinished->addSlot(VltSlot<>::closure([&log, now] {
    ++log.finishes;
    log.events.push_back(now() + " finish");
  }));

  for (const auto& [col, row] : {std::pair{8, 3}, std::pair{5, 6}}) {
    const auto tower =
        std::dynamic_pointer_cast<actor::topdown::TopDownActor>(w.createActor("tower", "archer"));
    ASSERT_TRUE(w.addActorOnMap(col, row, tower));
  }
  w.spawnTimerOn = true;
  world->setSpawnPeriod(60);
  world->setSpawnTimer(1);
  for (int step = 0; step < 30 * 180 && log.finishes < 2; ++step) w.process(1.0 / 30);
  // Nothing may be left of the game's draws for the next test.
  math::RandomSource::set(nullptr);
}

TEST(TowerDefenseWorldReplayTest, AMissionReplaysFromItsSeed) {
  MissionLog first;
  play(7, first);
  EXPECT_EQ(first.waves, 2);
  EXPECT_EQ(first.finishes, 2);
  EXPECT_GT(first.kills, 0);
  EXPECT_GT(first.pickUps, 0);
  EXPECT_GT(first.gemDrops, 0);

  MissionLog again;
  play(7, again);
  EXPECT_EQ(again.events, first.events);

  MissionLog other;
  play(8, other);
  EXPECT_NE(other.events, first.events);
}

}  // namespace
}  // namespace veltmark::tdengine::testing
