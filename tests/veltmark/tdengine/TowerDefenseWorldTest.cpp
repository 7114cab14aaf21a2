/*
 * Checks the world class against a small fixture map of 16 by 10 tiles: loading, definition
 * checks, the wave timer, unit entry, the end of an attack, radius tests, placing, disposal and
 * signals. Tests build their own world, with makeWorld when they need the loaded map and
 * makeUnloadedWorld when the tables and definitions are enough. The helpers below build waves by
 * hand, list the living units and record attack signals as text. Time moves when a test calls
 * process(), so the expected timer values follow from the steps passed in.
 */
#include "veltmark/tdengine/TowerDefenseWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "actor/WorldFixture.h"
#include "platform/Trace.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace veltmark::tdengine::testing {
namespace {

using actor::topdown::TopDownActor;
using veltmark::testing::ScriptedRandom;

// Leaves out units that are disposed but still in the world's list. The result keeps the list's
// order, which tests rely on when they index into it.
std::vector<std::shared_ptr<Unit>> unitsOf(const TowerDefenseWorld& world) {
  std::vector<std::shared_ptr<Unit>> units;
  for (const auto& actor : world.get_actors()) {
    if (auto unit = std::dynamic_pointer_cast<Unit>(actor); unit && !unit->get_disposed())
      units.push_back(unit);
  }
  return units;
}

// Walks over the separate vector unitsOf() returns, so a change to the world's actor list during a
// disposal cannot upset the loop.
void disposeUnits(const TowerDefenseWorld& world) {
  for (const auto& unit : unitsOf(world)) unit->dispose();
}

// Keeps the squads in the order given, so a test can put one squad ahead of another.
std::shared_ptr<spawner::SpawnWave> waveOf(std::vector<std::shared_ptr<spawner::SpawnSquad>> squads) {
  auto wave = std::make_shared<spawner::SpawnWave>();
  for (auto& squad : squads) wave->addSquad(squad);
  return wave;
}

// Without an entrance the squad is left to draw from the map's entries; with one, its units start
// from that column and row. The values are doubles and need not name a real entry of the map.
std::shared_ptr<spawner::SpawnSquad> squadOf(
    const std::string& subName, int number,
    std::optional<std::pair<double, double>> entrance = std::nullopt) {
  auto squad = std::make_shared<spawner::SpawnSquad>();
  squad->unit = std::make_shared<actor::database::ActorReference>("unit", subName);
  squad->number = number;
  if (entrance) {
    squad->hasSpecificEntrance = true;
    squad->entranceCol = entrance->first;
    squad->entranceRow = entrance->second;
  }
  return squad;
}

// The attack signals as text: "start 0 boss", "start 1", "finish".
struct AttackLog {
  // The slots capture this, so the log must not be copied or moved, and must exist for as long as
  // the world may raise these signals.
  explicit AttackLog(TowerDefenseWorld& world) {
    world.signalAttackStarted.addSlot(signal::VltSlot<int, bool>::closure([this](int index, bool boss) {
      events.push_back("start " + std::to_string(index) + (boss ? " boss" : ""));
    }));
    world.signalAttackFinished.addSlot(signal::VltSlot<>::closure([this] { events.push_back("finish"); }));
  }
  std::vector<std::string> events;
};

// --- loading ---

TEST(TowerDefenseWorldTest, LoadingMakesTheGemsAndTheMapObjectActors) {
  // Fixes the order of the loaded actors: two gems, the rubble, the camp. Other tests depend on it
  // when they take actor 0 as a gem and actor 3 as the camp.
  WorldScope world(makeWorld());
  const auto& actors = world->get_actors();
  ASSERT_EQ(actors.size(), 4u);
  // Gems first, in the map's order, each paired with its gem record.
  for (int i = 0; i < 2; ++i) {
    auto gem = std::dynamic_pointer_cast<Gem>(actors[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(gem);
    // Gem numbers count from 1 while the list counts from 0.
    EXPECT_EQ(gem->number, i + 1);
    // The pairing is looked up both ways, from gem to map object and back, as the two lookups
    // could disagree.
    EXPECT_EQ(world->getMapObjectByGem(gem.get()), gem->mapObject);
    EXPECT_EQ(world->getGemByMapObject(gem->mapObject.get()), gem);
  }
  EXPECT_DOUBLE_EQ(actors[1]->x, 12.5);
  // Then the rubble and the camp, at the centre of the tiles they cover.
  EXPECT_EQ(actors[2]->get_def()->subName, "rubble");
  EXPECT_DOUBLE_EQ(actors[2]->x, 2.5);
  EXPECT_DOUBLE_EQ(actors[2]->y, 7.5);
  ASSERT_TRUE(std::dynamic_pointer_cast<Building>(actors[3]));
  // A whole number here means the camp is an even number of tiles across; an odd number would give
  // a half, as with the rubble at 2.5.
  EXPECT_DOUBLE_EQ(actors[3]->x, 11);
  EXPECT_DOUBLE_EQ(actors[3]->y, 5);
  EXPECT_EQ(world->getActorByMapObject(world->getMapObjectByActor(actors[3].get()).get()), actors[3]);
  ASSERT_TRUE(world->get_spawner());
  // An index of -1 means that no wave has started yet; the first wave is 0.
  EXPECT_EQ(world->get_spawner()->get_curWaveIndex(), -1);
}

// The table is read in two directions. After the rows below, the archer points first to
// "forestPlot" and then to "building", while "building" points first to the archer and then to the
// camp. The root's name does not matter, and the element that is not an "object" is passed over
// although it has no mapObjectId.
TEST(TowerDefenseWorldTest, ActorsMapObjectsTable) {
  WorldTexts texts;
  texts.actorsMapObjects =
      "<anyRoot>"
      "<object actorName='tower' actorSubName='archer' mapObjectId='forestPlot'/>"
      "<comment actorName='tower'/>"
      "<object actorName='tower' actorSubName='archer' mapObjectId='building'/>"
      "<object actorName='building' actorSubName='camp' mapObjectId='building'/>"
      "</anyRoot>";
  WorldScope world(makeUnloadedWorld(texts));
  // A later row for the same actor replaces the id; for the same id, the actor.
  ASSERT_TRUE(world->getActorMapObjectDef("tower", "archer"));
  EXPECT_EQ(world->getActorMapObjectDef("tower", "archer")->id, "building");
  EXPECT_EQ(world->getActorRefByMapObject("building")->subName, "camp");
  // Replacing the archer's id does not take away the older entry from "forestPlot" back to an
  // actor, so the two directions need not mirror each other.
  EXPECT_FALSE(world->getActorRefByMapObject("forestPlot") == nullptr);
  EXPECT_EQ(world->getActorMapObjectDef("tower", "cannon"), nullptr);
  EXPECT_EQ(world->getActorRefByMapObject("cave"), nullptr);
}

// Each block starts from fresh fixture texts and spoils one thing, so the expected message can
// come from that change alone.
TEST(TowerDefenseWorldTest, BadTablesAndMapsFail) {
  {
    WorldTexts texts;
    texts.actorsMapObjects = "<t><object actorName='tower' actorSubName='archer'/></t>";
    EXPECT_EQ(errorOf([&] { makeUnloadedWorld(texts); }), "object is missing attribute mapObjectId");
  }
  {
    // The row itself is well formed here. The id has to be held against the map definition, so
    // this case builds the world with its map loaded.
    WorldTexts texts;
    texts.actorsMapObjects =
        replaced(texts.actorsMapObjects, "mapObjectId=\"obstaclePlot\"", "mapObjectId=\"moat\"");
    EXPECT_EQ(errorOf([&] { WorldScope world(makeWorld(texts)); }),
              "ActorsMapObjects.xml names map object \"moat\", which the map definition lacks");
  }
  {
    // All three entrances must go before the layer counts as having no entry; with one left, units
    // would still have somewhere to come from.
    WorldTexts texts;
    texts.map = replaced(texts.map, "<entrance col=\"0\" row=\"0\"/>", "");
    texts.map = replaced(texts.map, "<entrance col=\"5\" row=\"0\"/>", "");
    texts.map = replaced(texts.map, "<entrance col=\"15\" row=\"4\"/>", "");
    EXPECT_EQ(errorOf([&] { WorldScope world(makeWorld(texts)); }),
              "Map \"world\" has no entry on its \"base\" path layer");
  }
}

// --- the actor database check ---

TEST(TowerDefenseWorldTest, TheFixtureDatabasePassesTheCheck) {
  // Runs the check through the world and through the static function, which needs no world. A
  // clean result is an empty list, the baseline for the spoiled databases below.
  WorldScope world(makeUnloadedWorld());
  EXPECT_EQ(world->checkActorDefinitions(), std::vector<std::string>());
  EXPECT_EQ(TowerDefenseWorld::checkActorDataBase(*world->get_dataBase()), std::vector<std::string>());
}

// Making the world is enough to fail; no map has to be loaded first. Each case changes one piece
// of the actor text, and the message must name type, subtype and problem.
TEST(TowerDefenseWorldTest, ABadDefinitionFailsNamingTypeSubtypeAndProblem) {
  struct Case {
    const char* from;
    const char* to;
    const char* error;
  };
  const Case cases[] = {
      // A parameter a class reads without a test, missing from the units but the boss.
      {"          <parameter parameterName=\"hp\"/>\n          <parameter parameterName=\"gemCapacity\"/>",
       "          <parameter parameterName=\"gemCapacity\"/>",
       "Actor type \"unit\" subtype \"breaker\": missing parameter \"hp\""},
      // A gun whose projectile list names no projectile kind.
      {"<actorReference name=\"projectile2\" subName=\"bomb\"/>",
       "<actorReference name=\"unit\" subName=\"walker\"/>",
       "Actor type \"gun2\" subtype \"cannon\": \"projectiles\" names \"unit\" / \"walker\", which is not a "
       "projectile "
       "kind"},
      // A subtype the mission binds is checked with its own class.
      {"          <parameter parameterName=\"maxCharges\"/>\n", "",
       "Actor type \"gun5\" subtype \"orb\": missing parameter \"maxCharges\""},
  };
  for (const Case& c : cases) {
    WorldTexts texts;
    // The edit starts from the fixture's own text each time, so cases do not add up. The from text
    // includes line breaks and indentation and must follow the fixture's layout.
    texts.actors = replaced(texts.actors, c.from, c.to);
    EXPECT_EQ(errorOf([&] { makeUnloadedWorld(texts); }), c.error);
  }
}

// Unlike making a world, which fails with one message, this call returns the problems as a list.
// Two parameters are removed, but just one of them is required, so four item subtypes are reported
// and no obstacle.
TEST(TowerDefenseWorldTest, TheStandaloneCheckListsEveryProblem) {
  WorldTexts texts;
  texts.actors = replaced(texts.actors, "          <parameter parameterName=\"durability\"/>\n", "");
  texts.actors = replaced(texts.actors, "<parameter parameterName=\"active\"/>", "");
  actor::database::ActorsDataBase dataBase;
  dataBase.parseXml(*parseDocument(texts.actors));
  const std::vector<std::string> problems =
      TowerDefenseWorld::checkActorDataBase(dataBase, fixtureActorRules());
  // Obstacles read "durability" with a presence test: only the items' "active" is missing.
  std::vector<std::string> expected;
  // The comparison covers order too, so these names stand in the order in which the check reports
  // them.
  for (const char* item : {"goldCoin", "manaPotion", "skull", "treasureChest"})
    expected.push_back(std::string("Actor type \"item\" subtype \"") + item +
                       "\": missing parameter \"active\"");
  EXPECT_EQ(problems, expected);
}

// --- wave timer ---

TEST(TowerDefenseWorldTest, ATimerRunningOutInsideAStepStartsTheWaveAndKeepsTheOvershoot) {
  // A timer of 0.5 s meets a step of 1 s: it falls to -0.5, the wave starts, and the period of 60
  // s is added, which leaves 59.5. Setting it to a flat 60 would let each wave slip by the
  // overshoot.
  WorldScope world(makeWorld());
  AttackLog log(*world);
  world->processPeriod = 0;
  world->spawnTimerOn = true;
  world->setSpawnTimer(0.5);
  world->process(1);
  EXPECT_EQ(log.events, std::vector<std::string>{"start 0"});
  EXPECT_DOUBLE_EQ(world->get_spawnTimer(), 59.5);
  EXPECT_TRUE(world->get_attackInProgress());
  EXPECT_EQ(unitsOf(*world).size(), 5u);
}

// The switch stops the countdown, not the watch over a running attack. The first part passes 100 s
// with the timer off and still finds 60 on it; the second starts an attack, turns the timer off
// and expects the attack to finish.
TEST(TowerDefenseWorldTest, WithTheTimerOffNoWaveComesButAnAttackStillEnds) {
  WorldScope world(makeWorld());
  AttackLog log(*world);
  world->processPeriod = 0;
  world->process(100);
  EXPECT_DOUBLE_EQ(world->get_spawnTimer(), 60);
  EXPECT_TRUE(log.events.empty());

  world->spawnTimerOn = true;
  world->setSpawnTimer(0);
  world->process(0.1);
  world->spawnTimerOn = false;
  // Read after the wave has started, so the last check can show that ending the attack leaves the
  // timer alone.
  const double timer = world->get_spawnTimer();
  // The camp's walkers come later: nothing but units and buildings count.
  for (const auto& actor : world->get_actors()) {
    // A building with units still to send would hold the attack open, so the camp has to go as
    // well as the units.
    if (auto building = std::dynamic_pointer_cast<Building>(actor)) building->dispose();
  }
  disposeUnits(*world);
  world->process(0.1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"start 0", "finish"}));
  EXPECT_FALSE(world->get_attackInProgress());
  EXPECT_DOUBLE_EQ(world->get_spawnTimer(), timer);
}

// The timer runs 0 - 0.5 + 10 = 9.5 at the first wave, then 9.5 - 10 + 10 = 9.5 at the second. The
// fixture has two waves, so the next 10 s take it to -0.5 with no period added, and one more
// second to -1.5.
TEST(TowerDefenseWorldTest, WavesComeEveryPeriodAndStopWhenTheSpawnerRunsOut) {
  WorldScope world(makeWorld());
  AttackLog log(*world);
  world->processPeriod = 0;
  world->spawnTimerOn = true;
  world->setSpawnPeriod(10);
  world->setSpawnTimer(0);
  world->process(0.5);
  // The next wave comes a period later whether or not the attack is over.
  world->process(10);
  EXPECT_EQ(log.events, (std::vector<std::string>{"start 0", "start 1 boss"}));
  const double afterLast = world->get_spawnTimer();
  EXPECT_DOUBLE_EQ(afterLast, 9.5);
  world->process(10);
  world->process(1);
  // Out of waves: the timer stays run out, nothing is announced.
  EXPECT_EQ(log.events.size(), 2u);
  EXPECT_LT(world->get_spawnTimer(), 0);
  // The index stays on the last wave that came and does not move past the end.
  EXPECT_EQ(world->get_spawner()->get_curWaveIndex(), 1);
}

// Unit k stays suspended until 1.5 * k seconds have passed. At 3.75 s, for example, units 0, 1 and
// 2 (due at 0, 1.5 and 3) are off, while units 3 and 4 (due at 4.5 and 6) still wait.
TEST(TowerDefenseWorldTest, TheUnitsOfAWaveSetOffOneAndAHalfSecondsApart) {
  WorldScope world(makeWorld());
  world->placeUnitWaveOnMap(*world->get_spawner()->getWaveByIndex(0));
  const std::vector<std::shared_ptr<Unit>> units = unitsOf(*world);
  ASSERT_EQ(units.size(), 5u);
  // Sampled between the set-off times 0, 1.5, 3, 4.5 and 6.
  double t = 0;
  for (const double at : {0.75, 2.25, 3.75, 5.25, 6.75}) {
    // The sample times are absolute, so the step is the difference from the last one: 0.75 at
    // first, then 1.5 each time.
    world->process(at - t);
    t = at;
    for (std::size_t k = 0; k < units.size(); ++k)
      EXPECT_EQ(units[k]->get_suspended(), 1.5 * static_cast<double>(k) > at) << "unit " << k << " at " << at;
  }
}

// An entry on an edge is pushed 3 tiles beyond the map along that axis, and half a tile is added
// on the other axis. (15, 4) gives x = 16 + 3 = 19 and y = 4.5. In a corner both edges apply: (0,
// 9) gives x = -3 + 0.5 = -2.5 and y = 10 + 3 + 0.5 = 13.5.
TEST(TowerDefenseWorldTest, UnitsStartOutsideTheMapBesideTheirEntry) {
  struct Case {
    double col, row, x, y;
  };
  const Case cases[] = {
      {0, 0, -2.5, -2.5},  // top-left corner: both offsets
      {15, 4, 19, 4.5},    // right edge, inner row
      {5, 0, 5.5, -3},     // a specific entrance on the top edge
      {0, 9, -2.5, 13.5},  // bottom-left corner
      {7, 5, 7, 5},        // on no edge: the point itself
  };
  for (const Case& c : cases) {
    // A new world for each case keeps the list of units down to the single walker placed here.
    WorldScope world(makeWorld());
    world->placeUnitWaveOnMap(*waveOf({squadOf("walker", 1, std::make_pair(c.col, c.row))}));
    const auto units = unitsOf(*world);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_DOUBLE_EQ(units[0]->x, c.x) << c.col << "," << c.row;
    EXPECT_DOUBLE_EQ(units[0]->y, c.y) << c.col << "," << c.row;
  }
}

TEST(TowerDefenseWorldTest, EachUnitDrawsItsOwnEntry) {
  WorldScope world(makeWorld());
  // The three scripted draws lie in different thirds of the range from 0 to 1, and the map has
  // three entries, so each walker gets another one. A single draw for the whole squad would put
  // them all in one place.
  ScriptedRandom random({0.0, 0.5, 0.99});
  world->placeUnitWaveOnMap(*waveOf({squadOf("walker", 3)}));
  const auto units = unitsOf(*world);
  ASSERT_EQ(units.size(), 3u);
  std::vector<std::pair<double, double>> positions;
  for (const auto& unit : units) positions.emplace_back(unit->x, unit->y);
  // Sorted because the test asks which entries were used, not which walker got which.
  std::sort(positions.begin(), positions.end());
  EXPECT_EQ(positions, (std::vector<std::pair<double, double>>{{-2.5, -2.5}, {5.5, -3}, {19, 4.5}}));
}

// The squad with the unknown subtype comes first, so any time it used up would delay the walkers
// behind it.
TEST(TowerDefenseWorldTest, AnUnknownUnitIsSkippedAndTheOthersKeepTheirTimes) {
  WorldScope world(makeWorld());
  platform::TraceCapture trace;
  world->placeUnitWaveOnMap(*waveOf(
      {squadOf("ghost", 2, std::make_pair(5.0, 0.0)), squadOf("walker", 2, std::make_pair(5.0, 0.0))}));
  const auto units = unitsOf(*world);
  ASSERT_EQ(units.size(), 2u);
  // One trace line for each of the two missing units, not one for the squad.
  EXPECT_EQ(trace.lines(), 2);
  world->process(0.1);
  // After 0.1 s the first walker is already moving, so the two skipped units have not pushed it
  // back; the second still waits for its own turn.
  EXPECT_FALSE(units[0]->get_suspended());
  EXPECT_TRUE(units[1]->get_suspended());
}

// --- the end of an attack ---

TEST(TowerDefenseWorldTest, ASpawningBuildingKeepsTheAttackOpen) {
  WorldScope world(makeWorld());
  AttackLog log(*world);
  std::shared_ptr<Building> camp;
  for (const auto& actor : world->get_actors()) {
    if (auto building = std::dynamic_pointer_cast<Building>(actor)) camp = building;
  }
  ASSERT_TRUE(camp);
  world->spawnTimerOn = true;
  world->setSpawnTimer(0);
  world->process(1.0 / 30);
  world->spawnTimerOn = false;
  // The camp has units to send as soon as the attack has begun, which the loop below depends on.
  ASSERT_TRUE(camp->get_hasUnitsToSpawn());

  // Every unit is gone at once, in every step, but the camp still sends its own.
  int campUnits = 0;
  // Added after the wave's own units were made, so the counter takes in just what comes later, the
  // camp's two units.
  world->signalEnemyCreated.addSlot(signal::VltSlot<Unit*>::closure([&campUnits](Unit*) { ++campUnits; }));
  // Stops at the second event, the finish, or after 300 steps (10 s) if it never comes.
  for (int step = 0; step < 300 && log.events.size() < 2; ++step) {
    disposeUnits(*world);
    // Read before the step, because the step may send the camp's last unit. The attack must still
    // be open at the end of that step, since the new unit is disposed only in the next round.
    const bool spawning = camp->get_hasUnitsToSpawn();
    world->process(1.0 / 30);
    if (spawning) {
      EXPECT_TRUE(world->get_attackInProgress());
    }
  }
  EXPECT_EQ(log.events, (std::vector<std::string>{"start 0", "finish"}));
  EXPECT_EQ(campUnits, 2);
  EXPECT_FALSE(camp->get_hasUnitsToSpawn());
}

// --- radius searches ---

TEST(TowerDefenseWorldTest, OnlyPointsOnTheMapAreInARadius) {
  // A point counts when it is on the map and within the radius, with both borders included: the
  // map's edges at 16 and 10, and the circle itself.
  WorldScope world(makeWorld());
  // Comparisons with NaN are false, so a test written as "not outside" would let such a point
  // through; the last case expects it to be refused.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double cx, cy, r, px, py;
    bool inside;
  };
  const Case cases[] = {
      {0, 0, 1, -0.1, 0, false},    // off the left edge, within the radius
      {16, 5, 1, 16, 5, true},      // exactly on the right edge
      {5, 10, 1, 5, 10, true},      // exactly on the bottom edge
      {16, 5, 1, 16.01, 5, false},  // just beyond the right edge
      {5, 5, 1, 5, 6, true},        // on the circle
      {5, 5, 1, 5, 6.001, false},   // just outside it
      {5, 5, 1, nan, 5, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(world->pointIsInRadius(c.cx, c.cy, c.r, c.px, c.py), c.inside) << c.px << "," << c.py;
}

// --- placing actors ---

TEST(TowerDefenseWorldTest, AUnitIsPlacedOnAFreeSpawnTileOfTheActorsMapObject) {
  // The tile comes from the map object that belongs to the actor, not from the actor's position.
  WorldScope world(makeWorld());
  const std::shared_ptr<TopDownActor> camp = world->get_actors()[3];
  const actor::database::ActorReference walker("unit", "walker");
  // The second round puts its unit on the same tile as the first, so a unit standing there does
  // not make the tile taken.
  for (const bool canSkullDrop : {false, true}) {
    const std::shared_ptr<Unit> unit = world->placeUnitNearActor(*camp, walker, canSkullDrop);
    ASSERT_TRUE(unit);
    // The ruin's spawn tile (12, 5); the camp's own two lie on the walls below it.
    EXPECT_DOUBLE_EQ(unit->x, 12.5);
    EXPECT_DOUBLE_EQ(unit->y, 5.5);
    // Unlike units of a wave, which wait for their turn, this one moves at once.
    EXPECT_FALSE(unit->get_suspended());
    ASSERT_TRUE(unit->getParameter("canSkullDrop"));
    // The flag is handed over as a parameter on the unit, with 1 for true and 0 for false.
    EXPECT_EQ(unit->getParameter("canSkullDrop")->get_value(), canSkullDrop ? 1 : 0);
  }
}

TEST(TowerDefenseWorldTest, WithoutAFreeSpawnTileNoUnitIsMade) {
  {
    WorldTexts texts;
    // Without the ruin, the spawn tiles that remain near the camp are the two blocked by walls.
    texts.map = replaced(texts.map, "<option optionId=\"ruin\"/>", "");
    WorldScope world(makeWorld(texts));
    // The count is compared as well as the result, so a unit that was made and then not placed
    // would be noticed.
    const std::size_t before = world->get_actors().size();
    EXPECT_EQ(
        world->placeUnitNearActor(*world->get_actors()[3], actor::database::ActorReference("unit", "walker")),
        nullptr);
    EXPECT_EQ(world->get_actors().size(), before);
  }
  {
    WorldScope world(makeWorld());
    // Created but not put on the map, so the tower has no map object to look for spawn tiles
    // around.
    const auto tower = std::dynamic_pointer_cast<TopDownActor>(world->createActor("tower", "archer"));
    const std::size_t before = world->get_actors().size();
    EXPECT_EQ(world->placeUnitNearActor(*tower, actor::database::ActorReference("unit", "walker")), nullptr);
    EXPECT_EQ(world->get_actors().size(), before);
  }
}

// Creating an actor and putting it on the map are separate steps; the map object, the position and
// the signal come with the second.
TEST(TowerDefenseWorldTest, AnActorStandsAtTheCentreOfTheTilesItCovers) {
  std::vector<TopDownActor*> added;
  WorldScope world(makeWorld());
  world->signalActorAddedOnMap.addSlot(
      signal::VltSlot<TopDownActor*>::closure([&](TopDownActor* actor) { added.push_back(actor); }));
  const auto cannon = std::dynamic_pointer_cast<TopDownActor>(world->createActor("tower", "cannon"));
  EXPECT_TRUE(world->canPlaceActorOnMap(3, 4, "tower", "cannon"));
  const auto mapObject = world->addActorOnMap(3, 4, cannon);
  ASSERT_TRUE(mapObject);
  // The cannon covers two tiles each way, so from the corner (3, 4) its centre is (3 + 1, 4 + 1).
  // The archer further down covers one tile, and (8, 3) becomes (8.5, 3.5).
  EXPECT_DOUBLE_EQ(cannon->x, 4);
  EXPECT_DOUBLE_EQ(cannon->y, 5);
  EXPECT_EQ(world->getMapObjectByActor(cannon.get()), mapObject);
  EXPECT_EQ(added, std::vector<TopDownActor*>{cannon.get()});

  // The spot is taken now; a type without a map object is never placed.
  const auto archer = std::dynamic_pointer_cast<TopDownActor>(world->createActor("tower", "archer"));
  EXPECT_FALSE(world->canPlaceActorOnMap(3, 4, "tower", "archer"));
  EXPECT_EQ(world->addActorOnMap(3, 4, archer), nullptr);
  EXPECT_FALSE(world->canPlaceActorOnMap(-1, 4, "tower", "archer"));
  const auto walker = std::dynamic_pointer_cast<TopDownActor>(world->createActor("unit", "walker"));
  // The tile is free, as the archer placed there below shows; the walker is refused because its
  // type has no map object.
  EXPECT_FALSE(world->canPlaceActorOnMap(8, 3, "unit", "walker"));
  EXPECT_EQ(world->addActorOnMap(8, 3, walker), nullptr);
  // Still one entry: placements that failed must not raise the signal.
  EXPECT_EQ(added.size(), 1u);

  ASSERT_TRUE(world->addActorOnMap(8, 3, archer));
  EXPECT_DOUBLE_EQ(archer->x, 8.5);
  EXPECT_DOUBLE_EQ(archer->y, 3.5);
}

// Disposing a tower has to undo what placing it did: the map object leaves the map, both lookups
// come back empty, and the tile can be built on again.
TEST(TowerDefenseWorldTest, ADisposedTowerLeavesItsTiles) {
  // Declared first: the listener outlives the scope's own disposals.
  std::vector<TopDownActor*> disposed;
  WorldScope world(makeWorld());
  world->signalActorDisposed.addSlot(
      signal::VltSlot<TopDownActor*>::closure([&](TopDownActor* actor) { disposed.push_back(actor); }));
  const auto archer = std::dynamic_pointer_cast<TopDownActor>(world->createActor("tower", "archer"));
  const auto mapObject = world->addActorOnMap(8, 3, archer);
  ASSERT_TRUE(mapObject);
  // A reference to the map's own list, not a copy, so the search after the disposal sees the
  // change.
  const auto& objects = world->get_map()->objects;
  ASSERT_NE(std::find(objects.begin(), objects.end(), mapObject), objects.end());

  archer->dispose();
  // The tower, then its gun with it.
  ASSERT_EQ(disposed.size(), 2u);
  EXPECT_EQ(disposed.front(), archer.get());
  EXPECT_EQ(std::find(objects.begin(), objects.end(), mapObject), objects.end());
  EXPECT_EQ(world->getMapObjectByActor(archer.get()), nullptr);
  // The shared pointer held by the test keeps the map object alive, so it can still be used as a
  // key after the map has dropped it.
  EXPECT_EQ(world->getActorByMapObject(mapObject.get()), nullptr);
  EXPECT_TRUE(world->canPlaceActorOnMap(8, 3, "tower", "archer"));
}

// Holds the world directly instead of in a WorldScope, because the disposal is the thing under
// test.
TEST(TowerDefenseWorldTest, DisposingTheWorldDisposesItsActors) {
  int announced = 0;
  const std::shared_ptr<TestWorld> world = makeWorld();
  world->signalActorDisposed.addSlot(
      signal::VltSlot<TopDownActor*>::closure([&announced](TopDownActor*) { ++announced; }));
  const auto gem = std::dynamic_pointer_cast<Gem>(world->get_actors()[0]);
  const auto walker = std::dynamic_pointer_cast<Unit>(world->createActor("unit", "walker"));
  walker->setPosition(8.5, 2.5, 0);
  // A unit carrying a gem ties two actors together, so the disposal is also tried with such a link
  // in place.
  walker->pickGem(gem.get());
  ASSERT_TRUE(walker->get_hasGem());
  // A copy of the list, which keeps the actors alive and reachable whatever the world does to its
  // own list.
  const std::vector<std::shared_ptr<TopDownActor>> actors = world->get_actors();
  world->dispose();
  for (const auto& actor : actors) EXPECT_TRUE(actor->get_disposed()) << actor->toString();
  // The signals went first: nobody hears of the actors' end.
  EXPECT_EQ(announced, 0);
}

// --- signals ---

TEST(TowerDefenseWorldTest, EveryNewActorIsAnnouncedByItsClass) {
  std::vector<std::string> log;
  WorldScope world(makeWorld());
  // Returns a lambda with an auto* parameter, so one helper fits the slots of all the actor
  // classes. The name is kept as a pointer, which is fine for the string literals passed here.
  auto note = [&log](const char* name) { return [&log, name](auto*) { log.push_back(name); }; };
  world->signalEnemyCreated.addSlot(signal::VltSlot<Unit*>::closure(note("enemy")));
  world->signalItemCreated.addSlot(signal::VltSlot<Item*>::closure(note("item")));
  world->signalWallCreated.addSlot(signal::VltSlot<Obstacle*>::closure(note("wall")));
  world->signalGunCreated.addSlot(signal::VltSlot<Gun*>::closure(note("gun")));
  world->signalTowerCreated.addSlot(signal::VltSlot<Tower*>::closure(note("tower")));
  world->signalProjectileCreated.addSlot(signal::VltSlot<Projectile*>::closure(note("projectile")));
  world->signalBuildingCreated.addSlot(signal::VltSlot<Building*>::closure(note("building")));
  world->signalGemCreated.addSlot(signal::VltSlot<Gem*>::closure(note("gem")));

  struct Case {
    const char* name;
    const char* subName;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"unit", "boss", {"enemy"}},
      {"item", "skull", {"item"}},
      {"obstacle", "rubble", {"wall"}},
      {"gun3", "beam", {"gun"}},
      {"gun5", "orb", {"gun"}},
      // The tower's gun is made while the tower is made, and announced first.
      {"tower", "archer", {"gun", "tower"}},
      {"building", "camp", {"building"}},
      {"projectile3", "ray", {"projectile"}},
      {"projectile2", "bomb", {"projectile"}},
      // Only loadMap announces gems.
      {"gem", "gem", {}},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so an expected list holds just what that one creation announces.
    log.clear();
    ASSERT_TRUE(world->createActor(c.name, c.subName)) << c.name;
    EXPECT_EQ(log, c.expected) << c.name << " " << c.subName;
  }
}

// A spell without a second coordinate is announced with 0 in its place, so (1, none) arrives as
// (1, 0). The spell pointer is passed on and may be null here because the slot does not touch it.
TEST(TowerDefenseWorldTest, SpellsAreAnnouncedWithTheirPoint) {
  std::vector<std::pair<double, double>> points;
  WorldScope world(makeWorld());
  world->signalSpellActivated.addSlot(signal::VltSlot<spells::Spell*, double, double>::closure(
      [&](spells::Spell*, double x, double y) { points.emplace_back(x, y); }));
  world->onSpellActivated(nullptr, 2.5, 3.5);
  world->onSpellActivated(nullptr, 1, std::nullopt);
  EXPECT_EQ(points, (std::vector<std::pair<double, double>>{{2.5, 3.5}, {1, 0}}));
  // Asking for a spell the world does not have gives null.
  EXPECT_EQ(world->getSpell("meteor"), nullptr);
}

}  // namespace
}  // namespace veltmark::tdengine::testing
