/*
 * Exercises buildings inside a small simulated world: seizing them into their next type, sizing
 * and timing the groups of units they spawn, producing resources while waves are timed, and
 * checking a building's definition. The tests take the building that stands on the map's plot or
 * create a loose one. They then connect slots to its signals, act on it and advance the world in
 * fixed steps. Slots have to be connected before the action, since some signals come within the
 * call itself and others in a later step. Tests that need altered texts swap in a new world first
 * and fetch their building from that one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "WorldFixture.h"
#include "platform/Trace.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/spawner/SpawnWave.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/tdengine/spawner/SpawnerFamily.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace veltmark::tdengine {
namespace {

using testing::makeWorld;
using testing::replaced;
using testing::WorldScope;
using testing::WorldTexts;

// Length of one simulation step in seconds, so run(2) makes 60 steps and run(STEP) exactly one.
constexpr double STEP = 1.0 / 30;

// A spawner whose current wave has this difficulty and these main units,
// and a unit cost for each listed unit subtype (a subtype left out has none).
std::shared_ptr<spawner::UnitSpawner> waveSpawner(double difficulty,
                                                  const std::vector<std::string>& waveUnits,
                                                  const std::vector<std::pair<std::string, double>>& costs) {
  auto def = std::make_shared<spawner::SpawnerDef>();
  // Costs are keyed by actor name and subtype joined with an underscore, so "walker" is stored
  // under "unit_walker". A subtype without an entry is still a valid member of the wave.
  for (const auto& [subName, cost] : costs) def->m_units["unit_" + subName] = cost;
  auto result = std::make_shared<spawner::UnitSpawner>(def);
  auto family = std::make_shared<spawner::SpawnerFamily>();
  spawner::ActorRefs tier;
  for (const std::string& subName : waveUnits) {
    tier.push_back(std::make_shared<actor::database::ActorReference>("unit", subName));
  }
  // One generation holds all the wave's units, and its entry in m_obsoleteTiers is infinite, so no
  // finite value can pass it. The two lists are filled in parallel, one entry each.
  family->m_generations.push_back(tier);
  family->m_obsoleteTiers.push_back(std::numeric_limits<double>::infinity());
  result->m_mainFamily = family;
  auto wave = std::make_shared<spawner::SpawnWave>();
  wave->difficulty = difficulty;
  result->m_waves.push_back(wave);
  // Index of the wave pushed just above, the only one in the list.
  result->m_currentWaveIndex = 0;
  return result;
}

// The world's texts with the map's building plot standing for another
// building type, and with further map-object parameters.
WorldTexts textsWithPlotAs(const std::string& subName, const std::string& extraParameters = "") {
  WorldTexts texts;
  texts.actorsMapObjects =
      replaced(texts.actorsMapObjects, "actorSubName=\"camp\"", "actorSubName=\"" + subName + "\"");
  if (!extraParameters.empty()) {
    // The further parameters go directly behind the map's seed parameter, which is kept, so they
    // land in the same parameter list and the plot's building still has its seed.
    const std::string seed = "<parameter parameterName=\"randomSeed\" defaultValue=\"77\"/>";
    texts.map = replaced(texts.map, seed, seed + extraParameters);
  }
  return texts;
}

// Holds the world behind a pointer so that a test can replace it in the middle of its run.
// Buildings fetched before a replacement belong to the old world and must be fetched again.
class BuildingTest : public ::testing::Test {
 protected:
  // The new world is built completely before the assignment destroys the old one, so both exist
  // for a moment.
  void use(const WorldTexts& texts) { world = std::make_unique<WorldScope>(makeWorld(texts)); }
  // The building that stands on the map's building plot.
  std::shared_ptr<Building> plotBuilding() const {
    for (const auto& actor : (*world)->get_actors()) {
      // The map object tells the plot's building apart from those of makeBuilding. The search goes
      // by object and not by type, so it still finds the building after a seize has changed its
      // type.
      if (auto building = std::dynamic_pointer_cast<Building>(actor);
          building && (*world)->getMapObjectByActor(building.get())) {
        return building;
      }
    }
    return nullptr;
  }
  // Such a building has no map object and so none of the map's parameters, such as the seed. The
  // result is null if the created actor is not a Building.
  std::shared_ptr<Building> makeBuilding(const std::string& subName) const {
    return std::dynamic_pointer_cast<Building>((*world)->createActor("building", subName));
  }
  std::size_t count(const std::string& name, const std::string& subName) const {
    return (*world)->getActors(name, subName).size();
  }
  void run(double seconds, const std::function<void(double)>& afterStep = nullptr) {
    // Rounded and not cut off, because a quotient a hair below a whole number would otherwise lose
    // a step.
    const int steps = static_cast<int>(std::lround(seconds / STEP));
    for (int i = 1; i <= steps; ++i) {
      (*world)->process(STEP);
      // The callback runs after the step and gets the time since the start of this run, not the
      // world's time. Multiplying by the index avoids summing up rounding errors.
      if (afterStep) afterStep(i * STEP);
    }
  }

  std::unique_ptr<WorldScope> world = std::make_unique<WorldScope>(makeWorld());
};

// --- seizing ---

TEST_F(BuildingTest, SeizeStepsTurnTheBuildingInItsNextStep) {
  struct Case {
    int seizes;  // before one step
    const char* typeAfter;
    int signals;
  };
  // Two seizes before a single step are both worked off in that step: the camp passes through
  // campTaken to campRuin and signals twice.
  const std::vector<Case> cases = {{1, "campTaken", 1}, {2, "campRuin", 2}};
  for (const Case& c : cases) {
    // A fresh world for each case, as the coin and the changed type of the case before would spoil
    // the counts.
    use({});
    const std::shared_ptr<Building> camp = plotBuilding();
    ASSERT_TRUE(camp);
    int signals = 0;
    camp->signalSiezed.addSlot(signal::VltSlot<Building*>::closure([&](Building*) { ++signals; }));
    EXPECT_TRUE(camp->get_canBeSeized());
    EXPECT_EQ(camp->get_seizeStep(), 0);
    EXPECT_EQ(camp->get_seizeCost(), 50);
    EXPECT_EQ(camp->get_seizeResource(), GameResource::GOLD);
    // The seize step counts up within the call, while the type and the signal wait for the next
    // world step. That is why the checks before run see the new step together with the old type.
    for (int i = 0; i < c.seizes; ++i) camp->seize();
    EXPECT_EQ(camp->get_seizeStep(), c.seizes);
    EXPECT_EQ(camp->get_def()->subName, "camp") << "the type changes in the next step";
    EXPECT_EQ(signals, 0);
    run(STEP);
    EXPECT_EQ(camp->get_def()->subName, c.typeAfter);
    EXPECT_EQ(signals, c.signals);
    EXPECT_EQ(camp->get_seizeStep(), c.seizes);
    // Only the camp drops (a coin); the taken camp has nothing to drop.
    EXPECT_EQ(count("item", "goldCoin"), 1u);
  }
  // A building without structure stays as it is.
  const std::shared_ptr<Building> ruin = plotBuilding();
  // This is the building of the second case, already at step 2. A further seize must leave both
  // its step and its type alone.
  EXPECT_FALSE(ruin->get_canBeSeized());
  ruin->seize();
  run(STEP);
  EXPECT_EQ(ruin->get_def()->subName, "campRuin");
  EXPECT_EQ(ruin->get_seizeStep(), 2);
}

TEST_F(BuildingTest, LastSeizeStepDropsTheChestOfItsMapObject) {
  struct Case {
    const char* name;
    std::string mapParameters;
    std::size_t chests;
  };
  // A parameter value of 0 has to act like a missing parameter, so both of the last two rows
  // expect no chest.
  const std::vector<Case> cases = {
      {"chest", "<parameter parameterName=\"treasureChest\" defaultValue=\"1\"/>", 1},
      {"chest 0", "<parameter parameterName=\"treasureChest\" defaultValue=\"0\"/>", 0},
      {"no chest", "", 0},
  };
  for (const Case& c : cases) {
    use(textsWithPlotAs("camp", c.mapParameters));
    const std::shared_ptr<Building> camp = plotBuilding();
    ASSERT_TRUE(camp) << c.name;
    // The two seizes get a step each, unlike in the test above, so that the state between them can
    // be checked: after the first one there must be no chest yet.
    camp->seize();
    run(STEP);
    EXPECT_EQ(count("item", "treasureChest"), 0u) << c.name << ": structure is left";
    camp->seize();
    run(STEP);
    ASSERT_EQ(count("item", "treasureChest"), c.chests) << c.name;
    // Without a chest the list is empty and front() below would be invalid.
    if (c.chests == 0) continue;
    const auto chest = std::dynamic_pointer_cast<Item>((*world)->getActors("item", "treasureChest").front());
    ASSERT_TRUE(chest);
    EXPECT_DOUBLE_EQ(chest->x, camp->x);
    EXPECT_DOUBLE_EQ(chest->y, camp->y);
    EXPECT_EQ(chest->z, 0);
  }
}

// --- spawning ---

TEST_F(BuildingTest, SpawnedUnitsComeAfterTheDelayOneEverySecond) {
  use(textsWithPlotAs("village"));
  const std::shared_ptr<Building> village = plotBuilding();
  ASSERT_TRUE(village);
  // Times at which the number of waiting units was seen to fall. A step that released two units
  // would add just one entry, so three entries also show that the units came out in different
  // steps.
  std::vector<double> placed;
  std::vector<std::size_t> finished;  // units on the map at each signalFinishSpawn
  village->signalFinishSpawn.addSlot(
      signal::VltSlot<Building*>::closure([&](Building*) { finished.push_back(count("unit", "walker")); }));
  int left = 0;
  // Difficulty 3, every unit costing 1: three units after a delay of 2 s.
  village->spawnUnits(waveSpawner(3, {"walker"}, {{"walker", 1}}).get());
  EXPECT_TRUE(village->get_hasUnitsToSpawn());
  // Baseline for the comparison after each step. The count is already known here, before any step
  // has run.
  left = village->get_unitToSpawnCount();
  ASSERT_EQ(left, 3);
  run(6, [&](double t) {
    if (village->get_unitToSpawnCount() < left) {
      placed.push_back(t);
      left = village->get_unitToSpawnCount();
      // The newest unit stands on the plot's one free spawn tile, (12, 5).
      const auto unit = (*world)->getActors("unit").back();
      EXPECT_NEAR(unit->x, 12.5, 0.2);
      EXPECT_NEAR(unit->y, 5.5, 0.2);
    }
  });
  ASSERT_EQ(placed.size(), 3u);
  const double expected[] = {2, 3, 4};
  for (std::size_t i = 0; i < 3; ++i) {
    // One step of lag per unit at most, as units come out one per step.
    EXPECT_GE(placed[i], expected[i] - 1e-9) << i;
    // For the third unit (i = 2) the window runs from 4 s to 4 + 3/30 = 4.1 s. The tiny extra term
    // absorbs floating-point error.
    EXPECT_LE(placed[i], expected[i] + (static_cast<double>(i) + 1) * STEP + 1e-9) << i;
  }
  // A single entry of 3 shows that the signal came once and that the last unit was already on the
  // map by then.
  EXPECT_EQ(finished, std::vector<std::size_t>{3});
  EXPECT_FALSE(village->get_hasUnitsToSpawn());
  EXPECT_EQ(count("unit", "walker"), 3u);
}

// With a share of 0.1 * 100 = 10, the count is the share divided by the unit's cost, rounded up:
// 10 / 3 gives 4, 10 / 200 gives 1 and 10 / 2 gives 5. A unit without a cost comes once. A kind
// must belong both to the wave and to the village's own choice; if none does, the default unit is
// taken, here the boss, with 10 / 20 rounded up to 1.
TEST_F(BuildingTest, SpawnCountIsTheWavesShareOverTheUnitsDifficulty) {
  struct Case {
    const char* name;
    std::vector<std::string> waveUnits;
    std::vector<std::pair<std::string, double>> costs;
    const char* chosen;
    int count;
  };
  // The village's share is set to 0.1 of a wave of difficulty 100.
  const std::vector<Case> cases = {
      {"cost 3", {"walker"}, {{"walker", 3}}, "walker", 4},
      {"cost 200", {"walker"}, {{"walker", 200}}, "walker", 1},
      {"no cost", {"walker"}, {}, "walker", 1},
      {"only the wave's kinds", {"shielded", "flyer"}, {{"flyer", 2}, {"walker", 1}}, "flyer", 5},
      {"no kind of the wave: the default", {"shielded"}, {{"boss", 20}}, "boss", 1},
  };
  for (const Case& c : cases) {
    const std::shared_ptr<Building> village = makeBuilding("village");
    ASSERT_TRUE(village);
    // Has to be set before spawnUnits, which fixes unit, count and timer during the call; no step
    // runs before they are read.
    village->getParameter("unitDifficultyPercent")->set_value(0.1);
    int started = 0;
    village->signalStartSpawn.addSlot(signal::VltSlot<Building*>::closure([&](Building*) { ++started; }));
    village->spawnUnits(waveSpawner(100, c.waveUnits, c.costs).get());
    ASSERT_TRUE(village->get_unitToSpawn()) << c.name;
    EXPECT_EQ(village->get_unitToSpawn()->subName, c.chosen) << c.name;
    EXPECT_EQ(village->get_unitToSpawnCount(), c.count) << c.name;
    EXPECT_EQ(village->get_spawnTimer(), 2) << c.name;
    EXPECT_EQ(started, 1) << c.name;
    // All cases share one world, so each village is removed before the next one is made.
    village->dispose();
  }
}

TEST_F(BuildingTest, SameMapSeedChoosesTheSameUnitsWhateverTheSimulationDraws) {
  const auto choices = [this](double draw) {
    // Put in place before the world is built, so that draws made during construction are scripted
    // too.
    veltmark::testing::ScriptedRandom random({draw});
    // A new world restarts the building's own sequence from the map's seed. Going on with the same
    // building would continue the sequence instead of repeating it.
    use(textsWithPlotAs("village"));
    const std::shared_ptr<Building> village = plotBuilding();
    const auto spawner = waveSpawner(3, {"walker", "flyer", "breaker"}, {{"walker", 1}});
    std::vector<std::string> chosen;
    for (int i = 0; i < 12; ++i) {
      // Calling again while units are still waiting makes a new choice, so twelve calls give
      // twelve picks without a step in between.
      village->spawnUnits(spawner.get());
      chosen.push_back(village->get_unitToSpawn()->subName);
    }
    return chosen;
  };
  const std::vector<std::string> first = choices(0.1);
  EXPECT_EQ(choices(0.9), first);
  // A choice that never varied would pass the comparison above as well; this line rules that out.
  EXPECT_NE(std::count(first.begin(), first.end(), first.front()), 12) << "the seed should mix the kinds";
}

TEST_F(BuildingTest, BuildingWithoutMapSeedDrawsItsSeedFromTheSimulation) {
  const auto choices = [this](double draw) {
    // Must exist before the building, which has no map seed and takes its seed from this source.
    // Equal draws then give equal sequences, and the draws 0.25 and 0.75 give different ones.
    veltmark::testing::ScriptedRandom random({draw});
    const std::shared_ptr<Building> village = makeBuilding("village");
    const auto spawner = waveSpawner(3, {"walker", "flyer", "breaker"}, {{"walker", 1}});
    std::vector<std::string> chosen;
    for (int i = 0; i < 12; ++i) {
      village->spawnUnits(spawner.get());
      chosen.push_back(village->get_unitToSpawn()->subName);
    }
    village->dispose();
    return chosen;
  };
  EXPECT_EQ(choices(0.25), choices(0.25));
  EXPECT_NE(choices(0.25), choices(0.75));
}

TEST_F(BuildingTest, SpawnOnSeizeIgnoresWavesAndSpawnsAtEachStep) {
  const std::shared_ptr<Building> outpost = makeBuilding("outpost");
  ASSERT_TRUE(outpost);
  int started = 0;
  outpost->signalStartSpawn.addSlot(signal::VltSlot<Building*>::closure([&](Building*) { ++started; }));
  // A wave start means nothing to a building that spawns on seize: no signal comes and no unit is
  // waiting.
  outpost->spawnUnits(waveSpawner(10, {"walker"}, {{"walker", 1}}).get());
  EXPECT_EQ(started, 0);
  EXPECT_FALSE(outpost->get_hasUnitsToSpawn());
  for (int step = 1; step <= 2; ++step) {
    // The seize itself starts the spawn once the step has changed the type. Two rounds lead from
    // outpost to outpost3.
    outpost->seize();
    run(STEP);
    EXPECT_EQ(started, step);
    EXPECT_EQ(outpost->get_unitToSpawnCount(), 1);
    EXPECT_EQ(outpost->get_unitToSpawn()->subName, "walker");
  }
  EXPECT_EQ(outpost->get_def()->subName, "outpost3");
  // And a building that spawns at wave starts ignores the call of a seize.
  const std::shared_ptr<Building> camp = makeBuilding("camp");
  // The second argument marks the call as coming from a seize, which a camp does not answer.
  camp->spawnUnits(nullptr, true);
  EXPECT_FALSE(camp->get_hasUnitsToSpawn());
}

// --- production ---

TEST_F(BuildingTest, ProductionRunsOnlyWhileWavesAreTimed) {
  const std::shared_ptr<Building> taken = makeBuilding("campTaken");  // every 5 s, 3 times, 10 gold
  ASSERT_TRUE(taken);
  std::vector<std::pair<double, double>> produced;
  // Updated after each step, while the signal comes during one. A resource made in the step that
  // ends at 5 s is therefore stamped about 4.97, which is why the check below allows two steps of
  // difference.
  double now = 0;
  taken->signalResourceGenerated.addSlot(
      signal::VltSlot<Building*, std::optional<GameResource>, double>::closure(
          [&](Building*, std::optional<GameResource> resource, double amount) {
            EXPECT_EQ(resource, GameResource::GOLD);
            produced.emplace_back(now, amount);
          }));
  (*world)->setSpawnTimer(1000);
  // The timer value of 1000 lies far beyond the 50 s simulated here. Time that passes while the
  // timer is off does not count towards production either, since the first resource comes 5 s
  // after switching on.
  run(20, [&](double t) { now = t; });
  EXPECT_TRUE(produced.empty()) << "the wave timer is off";
  (*world)->spawnTimerOn = true;
  // Thirty seconds would be enough for six periods of 5 s, so three results show that the limit on
  // repetitions holds.
  run(30, [&](double t) { now = t; });
  ASSERT_EQ(produced.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(produced[i].first, 5.0 * static_cast<double>(i + 1), 2 * STEP) << i;
    EXPECT_EQ(produced[i].second, 10);
  }
}

TEST_F(BuildingTest, NonPositiveGenerationTimerProducesNothingAndIsTracedOnce) {
  for (const char* timer : {"0", "-1"}) {
    WorldTexts texts;
    // Gives the type's bare parameter a default value in the actor definitions, so the building is
    // affected without any map object.
    texts.actors = replaced(
        texts.actors, "<parameter parameterName=\"generationTimer\"/>",
        std::string("<parameter parameterName=\"generationTimer\" defaultValue=\"") + timer + "\"/>");
    use(texts);
    const std::shared_ptr<Building> taken = makeBuilding("campTaken");
    ASSERT_TRUE(taken);
    int produced = 0;
    taken->signalResourceGenerated.addSlot(
        signal::VltSlot<Building*, std::optional<GameResource>, double>::closure(
            [&](Building*, std::optional<GameResource>, double) { ++produced; }));
    (*world)->spawnTimerOn = true;
    (*world)->setSpawnTimer(1000);
    // Capturing starts after the building is made, so the text covers just the steps that follow.
    // A message in every step would show up about 60 times.
    platform::TraceCapture trace;
    run(2);
    EXPECT_EQ(produced, 0) << timer;
    std::size_t traced = 0;
    // Counts the occurrences of the parameter name, resuming one character behind the start of the
    // previous match.
    for (std::size_t at = trace.text().find("generationTimer"); at != std::string::npos;
         at = trace.text().find("generationTimer", at + 1)) {
      ++traced;
    }
    EXPECT_EQ(traced, 1u) << timer;
  }
}

// --- the database check ---

TEST_F(BuildingTest, DefinitionCheckNamesMissingParametersAndForeignUnits) {
  // Borrowed from the fixture's world, so this test must not replace that world while the
  // reference is in use.
  const actor::database::ActorsDataBase& dataBase = *(*world)->get_dataBase();
  using actor::database::ActorDef;
  using actor::database::ActorReference;
  struct Case {
    const char* name;
    const char* subName;
    // Breaks the definition in one way. The case then names a piece of text that the reported
    // problem has to contain.
    std::function<void(ActorDef&)> spoil;
    const char* problem;  // empty: none
  };
  const std::vector<Case> cases = {
      {"camp as in the file", "camp", [](ActorDef&) {}, ""},
      {"outpost as in the file", "outpost", [](ActorDef&) {}, ""},
      {"no structure", "camp", [](ActorDef& d) { d.removeParameterDef("structure"); }, "\"structure\""},
      {"no spawn delay", "camp", [](ActorDef& d) { d.removeParameterDef("startSpawnDelay"); },
       "\"startSpawnDelay\""},
      {"spawn on seize without a number", "outpost",
       [](ActorDef& d) { d.removeParameterDef("unitToSpawnNumber"); }, "\"unitToSpawnNumber\""},
      {"a tower to spawn", "camp",
       [](ActorDef& d) {
         // The listed actor exists but is no unit, so the message has to name both the list and
         // the foreign actor type. The next row has the right type but a subtype that the database
         // does not know.
         d.addActorRef("unitsToSpawn", std::make_shared<ActorReference>("tower", "archer"));
       },
       "\"unitsToSpawn\" names \"tower\""},
      {"an unknown default unit", "camp",
       [](ActorDef& d) {
         d.addActorRef("defaultUnitToSpawn", std::make_shared<ActorReference>("unit", "ghost"));
       },
       "\"ghost\""},
      {"production without a resource", "campTaken", [](ActorDef& d) { d.removeParameterDef("resourceId"); },
       "\"resourceId\""},
  };
  for (const Case& c : cases) {
    // Works on a copy, so what one case removes or adds does not reach the next case or the
    // database.
    const std::shared_ptr<ActorDef> def = dataBase.getActorTypeDefCopy("building", c.subName);
    ASSERT_TRUE(def) << c.name;
    c.spoil(*def);
    std::vector<std::string> problems;
    Building::checkDefinition(*def, dataBase, problems);
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems[0]);
    } else {
      // Exactly one problem: a single defect must not set off follow-up messages.
      ASSERT_EQ(problems.size(), 1u) << c.name;
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
    }
  }
}

}  // namespace
}  // namespace veltmark::tdengine
