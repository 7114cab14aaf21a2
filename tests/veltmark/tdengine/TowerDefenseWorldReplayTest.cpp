/*
 * Plays a seeded mission step by step, turns what the world signals into lines of text, and
 * compares those lines between runs. play() seeds the random source, builds a world, hooks slots
 * onto it and steps it until two attacks have finished; the slots write into a MissionLog. The
 * test then wants the same lines from the same seed and other lines from another seed. Seeding has
 * to come before the world is built, and the slots have to be in place before the first step, or
 * early draws and events would escape the comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "actor/WorldFixture.h"
#include "media/MediaLock.h"
#include "spell/MeteorSpell.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/spawner/SpawnSquad.h"
#include "veltmark/tdengine/spawner/SpawnWave.h"

// A whole mission without a display: the fixture map, its two waves and two
// archer towers, the test answering every escape request as the mission does;
// a reinforcement caller and an egg layer come in during the first attack and
// a meteor falls on the way to the cave at a fixed time.
namespace veltmark::tdengine::testing {
namespace {

using signal::VltSlot;

// Four fixed decimals make equal positions give equal text, and a drift that changes the rounded
// fourth decimal is enough to make two logs differ.
std::string point(double x, double y) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.4f, %.4f)", x, y);
  return text;
}

// What happened, in order: positions at each wave start, kills, pick-ups,
// drops, escapes and the ends of the attacks.
struct MissionLog {
  // The events are what two runs are compared by. The counters let the test check that the first
  // run really had kills, pick-ups, drops, calls and meteor hits in it, since two empty logs would
  // also be equal.
  std::vector<std::string> events;
  int deaths = 0;
  int meteorHits = 0;
  int called = 0;
  int waves = 0;
  // Also read by the loop in play(), which stops once it reaches 2.
  int finishes = 0;
  int kills = 0;
  int pickUps = 0;
  int gemDrops = 0;
  int itemDrops = 0;
};

// The caller calls once, five seconds after it comes, when it has walked in.
WorldTexts missionTexts() {
  WorldTexts texts;
  // The raw strings carry their line break and indentation, so they are tied to the layout of the
  // fixture's text.
  texts.actors = replaced(texts.actors, R"(<property name="callUnits" state="active">
        <active duration="infinite" triggerPeriod="1" triggerDelay="1"/>)",
                          R"(<property name="callUnits" state="active">
        <active duration="6" triggerPeriod="infinite" triggerDelay="5"/>)");
  return texts;
}

// The radius of 1.5 is repeated in play(), where the units near the landing point are counted, and
// the subName "meteor" is what play() picks the projectile out by. Change them together.
constexpr const char* METEOR = R"(<spells><meteor name="meteor"><area id="radius" radius="1.5"/>
  <actorReferences><projectiles><actorReference name="projectile2" subName="meteor"/></projectiles>
  </actorReferences></meteor></spells>)";
// Steps (of 1/30 s) at which the ability units come and the meteor is cast.
constexpr int ABILITY_UNITS_STEP = 30 * 4;
// Step 540, or 18 s of world time; the ability units come at step 120, or 4 s.
constexpr int METEOR_STEP = 30 * 18;

// Fills a log passed by reference instead of returning one, because ASSERT_TRUE can only be used
// in a function returning void. The slots keep a reference to the log, so it must outlive the
// world built here.
void play(std::uint64_t seed, MissionLog& log) {
  math::RandomSource::seed(seed);
  media::MediaLock::bind([] { return true; });
  WorldScope world(makeWorld(missionTexts()));
  TowerDefenseWorld& w = *world;
  // World time as a whole number of steps. Adding 0.5 before the cut to an integer absorbs
  // rounding error: a lifetime of 0.9999999 s gives 30.4999 and so 30, not 29.
  auto now = [&w] { return std::to_string(static_cast<long long>(w.get_lifetime() * 30 + 0.5)); };

  // Slots are hooked onto a unit at the moment it is announced, so units that come late in the
  // mission are followed like those of the first wave.
  w.signalEnemyCreated.addSlot(VltSlot<Unit*>::closure([&log, now](Unit* unit) {
    if (unit->get_def()->subName == "caller" || unit->get_def()->subName == "eggLayer") {
      log.events.push_back(now() + " enter " + unit->get_def()->subName);
      unit->signalPropertyTriggered.addSlot(VltSlot<actor::Actor*, actor::Property*>::closure(
          [&log, now](actor::Actor*, actor::Property* property) {
            // The signal is raised for a property given as an argument, so triggers of other
            // properties have to be filtered out here.
            if (property->get_def()->name != "callUnits") return;
            ++log.called;
            log.events.push_back(now() + " call");
          }));
    }
    unit->signalDie.addSlot(VltSlot<Unit*>::closure([&log, now](Unit* dying) {
      ++log.deaths;
      log.events.push_back(now() + " die " + dying->get_def()->subName + " at " + point(dying->x, dying->y));
    }));
    unit->signalTryEscape.addSlot(VltSlot<Unit*>::closure([](Unit* escaping) { escaping->escape(); }));
    unit->signalEscaped.addSlot(VltSlot<Unit*>::closure([&log, now](Unit* escaped) {
      log.events.push_back(now() + " escape " + escaped->get_def()->subName);
    }));
    unit->signalKilledByGun.addSlot(VltSlot<Unit*, Gun*>::closure([&log, now](Unit* killed, Gun* gun) {
      ++log.kills;
      // The gun's subtype is part of the line, so a kill credited to another kind of gun shows up
      // even when time and place agree.
      log.events.push_back(now() + " kill " + killed->get_def()->subName + " by " + gun->get_def()->subName +
                           " at " + point(killed->x, killed->y));
    }));
    unit->signalGemPickedUp.addSlot(VltSlot<Unit*, Gem*>::closure([&log, now](Unit* carrier, Gem* gem) {
      ++log.pickUps;
      log.events.push_back(now() + " pick gem" + std::to_string(gem->number) + " at " +
                           point(carrier->x, carrier->y));
    }));
    unit->signalGemDropped.addSlot(VltSlot<Unit*, Gem*>::closure([&log, now](Unit* carrier, Gem* gem) {
      ++log.gemDrops;
      log.events.push_back(now() + " drop gem" + std::to_string(gem->number) + " at " +
                           point(carrier->x, carrier->y));
    }));
  }));
  w.signalProjectileCreated.addSlot(VltSlot<Projectile*>::closure([&log, &w, now](Projectile* projectile) {
    if (projectile->get_def()->subName != "meteor") return;
    // The projectile's disposal is taken as its landing, and the units within the spell's radius
    // are counted at that moment. The line is written even when the count is 0.
    projectile->signalDisposed.addSlot(
        VltSlot<core::VltDisposableObject*>::closure([&log, &w, now, projectile](core::VltDisposableObject*) {
          int near = 0;
          for (const auto& unit : w.getActors("unit")) {
            if (w.pointIsInRadius(projectile->x, projectile->y, 1.5, unit->x, unit->y)) ++near;
          }
          log.meteorHits += near;
          log.events.push_back(now() + " meteor lands at " + point(projectile->x, projectile->y) + " on " +
                               std::to_string(near));
        }));
  }));
  w.signalItemCreated.addSlot(VltSlot<Item*>::closure([&log, now](Item* item) {
    ++log.itemDrops;
    log.events.push_back(now() + " item " + item->get_def()->subName);
  }));
  // Puts the position of each living unit into one line, in the order of the world's actor list,
  // so a difference in movement or in list order shows at the next wave.
  w.signalAttackStarted.addSlot(VltSlot<int, bool>::closure([&log, &w, now](int index, bool) {
    ++log.waves;
    std::string line = now() + " wave " + std::to_string(index);
    for (const auto& actor : w.get_actors()) {
      if (dynamic_cast<Unit*>(actor.get()) != nullptr && !actor->get_disposed())
        line += " " + point(actor->x, actor->y);
    }
    log.events.push_back(line);
  }));
  w.signalAttackFinished.addSlot(VltSlot<>::closure([&log, now] {
    ++log.finishes;
    log.events.push_back(now() + " finish");
  }));

  for (const auto& [col, row] : {std::pair{8, 3}, std::pair{5, 6}}) {
    const auto tower =
        std::dynamic_pointer_cast<actor::topdown::TopDownActor>(w.createActor("tower", "archer"));
    ASSERT_TRUE(w.addActorOnMap(col, row, tower));
  }
  // The timer starts at 1 s and the period is 60 s, so the waves are due at about 1 s and 61 s.
  w.spawnTimerOn = true;
  world->setSpawnPeriod(60);
  world->setSpawnTimer(1);
  const auto meteorDocument = parseDocument(METEOR);
  const auto meteor = core::create<spell::MeteorSpell>();
  meteor->parseXml(meteorDocument->root().firstChild("meteor"));
  std::vector<std::string> problems;
  meteor->checkActorsRefs(*w.get_dataBase(), problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
  // The limit of 5400 steps (180 s) ends a mission that never finishes; the count of finishes then
  // fails the test instead of the loop hanging.
  for (int step = 0; step < 30 * 180 && log.finishes < 2; ++step) {
    if (step == ABILITY_UNITS_STEP) {
      // This wave goes straight onto the map, not through the wave timer, so the test still
      // expects just two started waves.
      spawner::SpawnWave abilities;
      for (const char* subName : {"caller", "eggLayer"}) {
        auto squad = std::make_shared<spawner::SpawnSquad>();
        squad->unit = std::make_shared<actor::database::ActorReference>("unit", subName);
        squad->number = 1;
        abilities.addSquad(squad);
      }
      w.placeUnitWaveOnMap(abilities);
    }
    if (step == METEOR_STEP) {
      log.events.push_back(now() + " meteor " + (meteor->activate(&w, 6.5, 6.5) ? "cast" : "refused"));
    }
    w.process(1.0 / 30);
  }
  // The spell was cast on this world, so it is disposed while the world still exists.
  meteor->dispose();
  media::MediaLock::bind(nullptr);
  // Nothing may be left of the game's draws for the next test.
  math::RandomSource::set(nullptr);
}

// Runs seed 7 twice and seed 8 once, each into a fresh log. The checks on the first run make sure
// the comparison covers something; the last one shows that the seed has an influence on the
// mission at all.
TEST(TowerDefenseWorldReplayTest, AMissionReplaysFromItsSeed) {
  MissionLog first;
  play(7, first);
  EXPECT_EQ(first.waves, 2);
  EXPECT_EQ(first.finishes, 2);
  EXPECT_GT(first.kills, 0);
  EXPECT_GT(first.pickUps, 0);
  EXPECT_GT(first.gemDrops, 0);
  EXPECT_GT(first.called, 0) << "the caller brought reinforcements";
  EXPECT_GT(first.meteorHits, 0) << "the meteor fell among the heroes";

  MissionLog again;
  play(7, again);
  EXPECT_EQ(again.events, first.events);

  MissionLog other;
  play(8, other);
  EXPECT_NE(other.events, first.events);
}

}  // namespace
}  // namespace veltmark::tdengine::testing
