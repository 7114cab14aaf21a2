/*
 * Checks what a Unit's abilities do, from fear, called units and thrown projectiles to shields,
 * death effects and gem attraction. The fixture holds a world whose gems are taken off the map,
 * with helpers that create units, follow the path tile by tile and copy property definitions. A
 * test places a unit, sets the ability off by a direct call or by a property while the world is
 * stepped, then reads actors, parameters or signals. Tests that need gems, a clean world per case
 * or changed texts build worlds of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "WorldFixture.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/actor/database/PropertyState.h"
#include "veltmark/math/NumberOperator.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace veltmark::tdengine {
namespace {

constexpr double STEP = 1.0 / 30.0;

using actor::database::ActorDef;
using actor::database::ModifyOperationDef;
using actor::database::PropertyDef;
using tilemap::TilePoint;

// Scripts the simulation's draws for one test and restores the generator.
class ScriptedDraws {
 public:
  explicit ScriptedDraws(double value) {
    math::RandomSource::set([value] { return value; });
  }
  // Runs also when a failed ASSERT leaves the test early, so a fixed draw can't leak into the
  // tests after it.
  ~ScriptedDraws() { math::RandomSource::set({}); }
  ScriptedDraws(const ScriptedDraws&) = delete;
  ScriptedDraws& operator=(const ScriptedDraws&) = delete;
};

class UnitAbilitiesTest : public ::testing::Test {
 protected:
  UnitAbilitiesTest() {
    // Without gems on the map every unit follows its base layer down to the cave.
    const auto lying = world->get_map()->get_gems();
    // Walks a copy of the list, because removing a gem could invalidate a loop over the map's own
    // container.
    for (const auto& gemObject : lying) world->get_map()->removeGem(gemObject);
  }

  // A wrong name or type records a failure and returns null. ASSERT can't be used here, as the
  // function returns a value.
  std::shared_ptr<Unit> makeUnit(const std::string& subName, double x, double y, double z = 0) {
    auto unit = std::dynamic_pointer_cast<Unit>(world->createActor("unit", subName));
    EXPECT_TRUE(unit) << subName;
    if (unit) unit->setPosition(x, y, z);
    return unit;
  }

  std::vector<std::shared_ptr<actor::topdown::TopDownActor>> actorsBut(
      const std::string& name, const std::shared_ptr<actor::topdown::TopDownActor>& except = nullptr) const {
    std::vector<std::shared_ptr<actor::topdown::TopDownActor>> found;
    for (const auto& actor : world->getActors(name)) {
      if (actor != except) found.push_back(actor);
    }
    return found;
  }

  // The tile after (col, row) on a layer; the test fails without one.
  TilePoint next(const std::string& layer, TilePoint from) const {
    const std::optional<TilePoint> tile = world->get_map()->getNextTo(layer, from.x, from.y);
    EXPECT_TRUE(tile) << layer << " after " << from.x << ", " << from.y;
    // The missing tile has already failed the test; the starting tile lets it run on without
    // reading an empty optional.
    return tile.value_or(from);
  }

  std::shared_ptr<PropertyDef> propertyDef(const std::string& name) const {
    auto def = world->get_dataBase()->getPropertyDefCopy(name);
    EXPECT_TRUE(def) << name;
    return def;
  }

  // The fixture's damage, active and repeating every second.
  std::shared_ptr<PropertyDef> repeatingDamage() const {
    auto def = propertyDef("damage");
    def->initialState = &actor::database::PropertyState::ACTIVE;
    def->triggerPeriod = 1;
    // Far longer than the tests run, so the damage doesn't expire before its expected hits.
    def->durationActive = 100;
    return def;
  }

  // The reference leads into the definition itself: setting critChance or op through it changes
  // the damage that is added later, and reading it shows where that damage now aims.
  static ModifyOperationDef& hitOf(PropertyDef& def) {
    auto hit = std::dynamic_pointer_cast<ModifyOperationDef>(def.getTriggerOperation(Unit::SUB_ACTOR_HP));
    EXPECT_TRUE(hit);
    return *hit;
  }

  void run(double seconds) const {
    for (double t = 0; t < seconds; t += STEP) world->process(STEP);
  }

  testing::WorldScope world{testing::makeWorld()};
};

// The cave lies at larger y and the entrances at smaller y, so comparing a waypoint's y with the
// unit's 5.5 tells which way it is heading.
TEST_F(UnitAbilitiesTest, FearTurnsTheWaypointsTowardTheEntrancesUntilItEnds) {
  const auto unit = makeUnit("walker", 6.5, 5.5);
  const double ahead = unit->getNextWaypoint()->get_yTarget();
  ASSERT_GT(ahead, 5.5) << "the base layer leads down to the cave";

  // The world isn't stepped between these calls, so the unit stays where it is and only the
  // property can change the answer. The last waypoint can therefore be compared with the first for
  // exact equality.
  const auto fear = unit->addProperty(propertyDef("fear"));
  ASSERT_TRUE(fear);
  EXPECT_LT(unit->getNextWaypoint()->get_yTarget(), 5.5) << "fleeing back up toward the entrances";
  fear->dispose();
  EXPECT_EQ(unit->getNextWaypoint()->get_yTarget(), ahead) << "back on its way once the fear ends";

  // A coward is born afraid for two seconds: it walks up, then down again.
  const auto coward = makeUnit("coward", 6.5, 5.5);
  // At 1.5 seconds the two seconds of fear are still on, so the coward must be above its start.
  // The further 4 seconds leave about 3.5 without fear, enough to pass the turning height by half
  // a tile.
  run(1.5);
  EXPECT_LT(coward->y, 5.5);
  const double turned = coward->y;
  run(4);
  EXPECT_GT(coward->y, turned + 0.5);
}

// The scripted draw selects the squad's kind, one value near each end of the range: 0.0 gives the
// walker and 0.99 the flyer. Both members must be of the drawn kind.
TEST_F(UnitAbilitiesTest, ReinforcementsComeAsAWaveAtTheEntrancesWithTheSquadSize) {
  struct Case {
    double draw;
    const char* kind;
  };
  for (const Case c : {Case{0.0, "walker"}, Case{0.99, "flyer"}}) {
    testing::WorldScope fresh(testing::makeWorld());
    const auto lying = fresh->get_map()->get_gems();
    for (const auto& gemObject : lying) fresh->get_map()->removeGem(gemObject);
    // Off the map: the squad still comes, nobody appears ahead.
    auto caller = std::dynamic_pointer_cast<Unit>(fresh->createActor("unit", "caller"));
    ASSERT_TRUE(caller);
    caller->setPosition(-2.5, 0.5, 0);
    {
      // Covers only the spawning call; creating the world and the caller uses the ordinary
      // generator.
      ScriptedDraws draws(c.draw);
      caller->spawnUnits();
    }
    std::vector<std::shared_ptr<actor::topdown::TopDownActor>> squad;
    for (const auto& actor : fresh->getActors("unit")) {
      if (actor != caller) squad.push_back(actor);
    }
    ASSERT_EQ(squad.size(), 2u) << "unitToSpawnNumber 2";
    for (const auto& unit : squad) {
      EXPECT_EQ(unit->get_def()->subName, c.kind) << "draw " << c.draw;
      // Rounded down and not cut off: a cast turns -0.5 into 0, which is a tile on the map, while
      // floor gives -1.
      EXPECT_TRUE(fresh->get_map()->get_bounds().isOutOfBounds(static_cast<int>(std::floor(unit->x)),
                                                               static_cast<int>(std::floor(unit->y))))
          << "sent in from beyond an entrance";
    }
    EXPECT_TRUE(squad[1]->get_suspended()) << "the second one waits its turn";
  }
}

TEST_F(UnitAbilitiesTest, UnitsNearStandOnTheTilesAheadAtTheCallersHeight) {
  struct Case {
    double x;
    double y;
    bool endOfPath;
  };
  for (const Case c : {Case{6.5, 3.5, false}, Case{6.5, 8.5, true}}) {
    const auto caller = makeUnit("caller", c.x, c.y, 1.5);
    // Taken after the caller exists and before it calls, so the caller counts as old. A unit
    // missing from this list is new, and the bounds check below drops the squad waiting beyond the
    // entrances.
    const auto before = actorsBut("unit");
    caller->spawnUnits();
    std::vector<std::shared_ptr<actor::topdown::TopDownActor>> near;
    for (const auto& actor : world->getActors("unit")) {
      if (std::find(before.begin(), before.end(), actor) == before.end() &&
          world->get_map()->get_bounds().isOutOfBounds(static_cast<int>(std::floor(actor->x)),
                                                       static_cast<int>(std::floor(actor->y))) == false) {
        near.push_back(actor);
      }
    }
    ASSERT_EQ(near.size(), 3u);
    TilePoint expected{static_cast<int>(c.x), static_cast<int>(c.y)};
    const char* kinds[] = {"walker", "flyer", "breaker"};
    for (std::size_t i = 0; i < near.size(); ++i) {
      // Each unit stands one tile further on than the one before. From (6, 3) the walker gets the
      // next tile, the flyer the one after and the breaker the third. On (6, 8) the path has
      // ended, so the three stand together at (6.5, 8.5).
      if (!c.endOfPath) expected = next("base", expected);
      EXPECT_EQ(near[i]->get_def()->subName, kinds[i]);
      EXPECT_DOUBLE_EQ(near[i]->x, expected.x + 0.5) << i << " end " << c.endOfPath;
      EXPECT_DOUBLE_EQ(near[i]->y, expected.y + 0.5) << i << " end " << c.endOfPath;
      EXPECT_DOUBLE_EQ(near[i]->z, 1.5);
    }
    for (const auto& actor : world->getActors("unit")) actor->dispose();
  }
}

// One shot makes three projectiles with different aims: the first arrow goes for the second tile
// ahead, the bomb for the thrower's own spot, and the second arrow, which starts suspended, for
// the first tile ahead.
TEST_F(UnitAbilitiesTest, ProjectilesLandOnTheCornerAheadOrAtTheThrowersFeet) {
  const auto thrower = makeUnit("thrower", 6.5, 3.5);
  thrower->shotProjectiles();
  const auto arrows = world->getActors("projectile", "arrow");
  const auto bombs = world->getActors("projectile2", "bomb");
  ASSERT_EQ(arrows.size(), 2u);
  ASSERT_EQ(bombs.size(), 1u);

  const TilePoint first = next("base", {6, 3});
  const TilePoint second = next("base", first);
  struct Expected {
    std::shared_ptr<actor::topdown::TopDownActor> projectile;
    double x;
    double y;
    bool suspended;
  };
  // The arrows aim at tile corners, so their targets are whole numbers without the half added for
  // called units.
  const Expected cases[] = {{arrows[0], static_cast<double>(second.x), static_cast<double>(second.y), false},
                            {bombs[0], 6.5, 3.5, false},
                            {arrows[1], static_cast<double>(first.x), static_cast<double>(first.y), true}};
  for (const Expected& c : cases) {
    ASSERT_TRUE(c.projectile->get_target());
    EXPECT_DOUBLE_EQ(c.projectile->get_target()->get_xTarget(), c.x) << c.projectile->toString();
    EXPECT_DOUBLE_EQ(c.projectile->get_target()->get_yTarget(), c.y) << c.projectile->toString();
    EXPECT_DOUBLE_EQ(c.projectile->x, 6.5);
    EXPECT_DOUBLE_EQ(c.projectile->y, 3.5);
    EXPECT_DOUBLE_EQ(c.projectile->z, Unit::DEFAULT_THROW_HEIGHT);
    EXPECT_EQ(c.projectile->get_suspended(), c.suspended);
  }
}

// Here the abilities go off by their own trigger and not by a direct call. The caller's 5 is its
// squad of two plus the three units near it; an empty subType accepts them whatever their kind.
TEST_F(UnitAbilitiesTest, TriggeredAbilitiesCallLayAndThrowEachSecond) {
  struct Case {
    const char* subName;
    const char* type;
    const char* subType;
    std::size_t perTrigger;
  };
  const Case cases[] = {{"caller", "unit", "", 5},
                        {"eggLayer", "item", "manaPotion", 1},
                        {"eggLayer", "item", "goldCoin", 0},
                        {"thrower", "projectile2", "bomb", 1}};
  for (const Case& c : cases) {
    testing::WorldScope fresh(testing::makeWorld());
    auto unit = std::dynamic_pointer_cast<Unit>(fresh->createActor("unit", c.subName));
    ASSERT_TRUE(unit);
    unit->setPosition(6.5, 3.5, 0);
    // Counted as they are made: a thrown bomb aimed at the thrower's feet bursts at once.
    std::size_t made = 0;
    // Connected after the unit was created, so the unit doesn't count as one of its own products.
    fresh->signalActorCreated.addSlot(
        signal::VltSlot<actor::topdown::TopDownActor*>::closure([&](actor::topdown::TopDownActor* actor) {
          const auto& def = *actor->get_def();
          if (def.name == c.type && (*c.subType == '\0' || def.subName == c.subType)) ++made;
        }));
    const auto count = [&] { return made; };
    for (double t = 0; t < 0.9; t += STEP) fresh->process(STEP);
    EXPECT_EQ(count(), 0u) << c.subName << " waits its first second";
    // Now at about 1.1 seconds, past the first trigger and well before a second, so the count is
    // that of one trigger.
    for (double t = 0; t < 0.2; t += STEP) fresh->process(STEP);
    EXPECT_EQ(count(), c.perTrigger) << c.subName << " " << c.type << " " << c.subType;
  }
}

// Rounded down, -0.7 belongs to tile -1, so the layer is outside the map and its egg has to be
// moved onto an entrance tile.
TEST_F(UnitAbilitiesTest, EggsLaidJustBeyondTheTopLeftCornerLandOnTheMap) {
  // Within a tile of the edge: the truncated tile would be (0, 0), on the map.
  const auto layer = makeUnit("eggLayer", -0.7, -0.7);
  std::shared_ptr<actor::topdown::TopDownActor> egg;
  world->signalItemCreated.addSlot(signal::VltSlot<Item*>::closure([&](Item* item) {
    egg = std::dynamic_pointer_cast<actor::topdown::TopDownActor>(item->shared_from_this());
  }));
  ASSERT_NO_THROW(layer->onPropertyTriggered(layer->getPropertiesByName("dropEggs")->front().get()));
  ASSERT_TRUE(egg);
  EXPECT_EQ(egg->get_def()->subName, "manaPotion");
  EXPECT_FALSE(
      world->get_map()->get_bounds().isOutOfBounds(static_cast<int>(egg->x), static_cast<int>(egg->y)))
      << "laid on the entrance";
}

TEST_F(UnitAbilitiesTest, TheShieldTakesTheDamageFirstThenTheHitPoints) {
  const auto unit = makeUnit("guarded", 6.5, 3.5);
  unit->addProperty(repeatingDamage());
  std::vector<std::pair<double, double>> seen;
  const auto record = [&] {
    const std::pair<double, double> now{unit->getParameter("shieldHP")->get_value(),
                                        unit->getParameter("hp")->get_value()};
    // Keeps a pair only when it differs from the last, so the expected list doesn't depend on how
    // many steps lie between hits.
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  };
  record();
  // Long enough for four hits of 10, one soon after the start and one after each further second.
  // Two empty the shield of 20, then two bring the hit points from 30 to 10.
  for (double t = 0; t < 3.5; t += STEP) {
    world->process(STEP);
    record();
  }
  EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{20, 30}, {10, 30}, {0, 30}, {0, 20}, {0, 10}}))
      << "the same property points at the shield, then back at the hit points";

  // Hits, each its own fresh property aimed at "hp": the first two go to the shield.
  const auto hit = makeUnit("guarded", 1.5, 1.5);
  for (int i = 0; i < 3; ++i) {
    // A new definition for each hit, so an aim changed by the previous one can't carry over; the
    // unit has to redirect it again.
    auto once = propertyDef("damage");
    once->initialState = &actor::database::PropertyState::ACTIVE;
    once->triggerPeriod = PropertyDef::DEFAULT_TIME;
    hit->addProperty(once);
    world->process(STEP);
    world->process(STEP);
  }
  EXPECT_EQ(hit->getParameter("shieldHP")->get_value(), 0);
  EXPECT_EQ(hit->getParameter("hp")->get_value(), 20);

  // The walker has no shield: its damage keeps aiming at the hit points.
  const auto bare = makeUnit("walker", 2.5, 1.5);
  auto bareDamage = repeatingDamage();
  bare->addProperty(bareDamage);
  world->process(STEP);
  world->process(STEP);
  EXPECT_EQ(bare->getParameter("hp")->get_value(), 20);
  EXPECT_EQ(hitOf(*bareDamage).parameterDef->name, "hp");
}

// The killed rows differ only in canShotProjectilesOnDeath: the walker is called both times, the
// arrow is thrown only at 1. In the last row the properties end on a living unit, and neither
// effect may happen.
TEST_F(UnitAbilitiesTest, DeathEffectsComeOnlyFromADeadUnitAndTheShotOnlyWhenAllowed) {
  struct Case {
    bool kill;
    double canShoot;
    std::size_t called;
    std::size_t thrown;
  };
  const Case cases[] = {{true, 1, 1, 1}, {true, 0, 1, 0}, {false, 1, 0, 0}};
  for (const Case& c : cases) {
    testing::WorldScope fresh(testing::makeWorld());
    const auto lying = fresh->get_map()->get_gems();
    for (const auto& gemObject : lying) fresh->get_map()->removeGem(gemObject);
    auto martyr = std::dynamic_pointer_cast<Unit>(fresh->createActor("unit", "martyr"));
    ASSERT_TRUE(martyr);
    martyr->setPosition(6.5, 3.5, 0);
    martyr->getParameter("canShotProjectilesOnDeath")->set_value(c.canShoot);
    if (c.kill) {
      martyr->getParameter("hp")->set_value(0);
      // Steps the unit and not the world, so the called walker can't leave the tile compared
      // below.
      martyr->process(STEP);
      ASSERT_TRUE(martyr->get_disposed());
    } else {
      // The effects end on a living unit: nothing happens.
      const auto called = *martyr->getPropertiesByName("callUnitsOnDeath");
      const auto shot = *martyr->getPropertiesByName("shootProjectileOnDeath");
      called.front()->dispose();
      shot.front()->dispose();
    }
    const auto walkers = fresh->getActors("unit", "walker");
    EXPECT_EQ(walkers.size(), c.called) << "kill " << c.kill << " canShoot " << c.canShoot;
    EXPECT_EQ(fresh->getActors("projectile", "arrow").size(), c.thrown)
        << "kill " << c.kill << " canShoot " << c.canShoot;
    if (!walkers.empty()) {
      // Looked up in the fixture's world, whose map comes from the same makeWorld as the fresh
      // one.
      const TilePoint ahead = next("base", {6, 3});
      EXPECT_DOUBLE_EQ(walkers.front()->x, ahead.x + 0.5);
      EXPECT_DOUBLE_EQ(walkers.front()->y, ahead.y + 0.5);
    }
  }
}

// Both rows use a critical chance of 1 and a fixed draw of 0.5, so they differ only in the
// operation. SUB lowers the hit points and signals once; ADD raises them and must stay silent.
TEST_F(UnitAbilitiesTest, OnlyACriticalWoundSignalsACriticalHit) {
  struct Case {
    const math::NumberOperator* op;
    int signals;
  };
  for (const Case c : {Case{&math::NumberOperator::SUB, 1}, Case{&math::NumberOperator::ADD, 0}}) {
    const auto unit = makeUnit("walker", 1.5, 1.5);
    int signals = 0;
    unit->signalCriticalHit.addSlot(signal::VltSlot<Unit*>::closure([&](Unit*) { ++signals; }));
    auto critical = propertyDef("damage");
    critical->initialState = &actor::database::PropertyState::ACTIVE;
    ModifyOperationDef& hit = hitOf(*critical);
    hit.critChance = 1;
    hit.op = c.op;
    {
      ScriptedDraws draws(0.5);
      unit->addProperty(critical);
      world->process(STEP);
      world->process(STEP);
    }
    EXPECT_EQ(signals, c.signals) << c.op->name;
    // The slot refers to this row's counter, so the unit must be gone before the next row steps
    // the same world.
    unit->dispose();
  }
}

// The attractor marks the tile where its unit stands when it is added. The unit then walks on,
// which tells apart clearing the remembered tile and clearing the one it is on at the end.
TEST_F(UnitAbilitiesTest, AnAttractorLeavesTheTileItWasPutOnAndDrawsGemsMeanwhile) {
  testing::WorldScope withGems(testing::makeWorld());
  const auto map = withGems->get_map();
  auto unit = std::dynamic_pointer_cast<Unit>(withGems->createActor("unit", "breaker"));
  ASSERT_TRUE(unit);
  unit->setPosition(5.5, 2.5, 0);
  // Without capacity the unit can't carry the gem off, so a change of the gem's x comes from the
  // attraction.
  unit->getParameter("gemCapacity")->set_value(0);
  std::shared_ptr<Gem> gem;
  for (const auto& actor : withGems->get_actors()) {
    if (auto found = std::dynamic_pointer_cast<Gem>(actor); found && found->number == 1) gem = found;
  }
  ASSERT_TRUE(gem);
  const double gemX = gem->x;

  const auto attractor = unit->addProperty(propertyDef("gemAttractor"));
  ASSERT_TRUE(attractor);
  EXPECT_TRUE(map->isExit(map::TDMap::GEM_ATTRACTORS, 5, 2));
  const int startCol = static_cast<int>(unit->x);
  const int startRow = static_cast<int>(unit->y);
  // Stops as soon as the unit leaves tile (5, 2). The limit of 2.5 seconds ends the loop for a
  // stuck unit, which then fails the check below.
  for (double t = 0;
       t < 2.5 && static_cast<int>(unit->x) == startCol && static_cast<int>(unit->y) == startRow; t += STEP) {
    withGems->process(STEP);
  }
  for (int i = 0; i < 40; ++i) withGems->process(STEP);
  EXPECT_LT(gem->x, gemX) << "the gem lying at 8.5 is drawn toward the attractor";
  EXPECT_TRUE(static_cast<int>(unit->x) != startCol || static_cast<int>(unit->y) != startRow)
      << "the unit walked on";
  attractor->dispose();
  EXPECT_FALSE(map->hasGemAttractors()) << "the attractor left the tile where it was put";
  EXPECT_FALSE(map->isExit(map::TDMap::GEM_ATTRACTORS, 5, 2));

  // Off the map there is no tile to put one on, nor to take one from.
  auto outside = std::dynamic_pointer_cast<Unit>(withGems->createActor("unit", "walker"));
  outside->setPosition(-2.5, 0.5, 0);
  const auto offMap = outside->addProperty(propertyDef("gemAttractor"));
  EXPECT_FALSE(map->hasGemAttractors());
  // Moved onto the map before the property ends: the attractor was put nowhere, so ending it must
  // not touch the unit's present tile.
  outside->setPosition(0.5, 0.5, 0);
  offMap->dispose();
  EXPECT_FALSE(map->hasGemAttractors());
}

// Each row changes a copy of a type's definition and compares the full list of problems, so an
// extra, missing or reordered message fails.
TEST_F(UnitAbilitiesTest, TheDefinitionCheckNamesBadAbilityData) {
  using actor::database::ActorReference;
  struct Case {
    const char* subName;
    std::function<void(ActorDef&)> spoil;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"caller", [](ActorDef&) {}, {}},
      {"thrower", [](ActorDef&) {}, {}},
      {"martyr", [](ActorDef&) {}, {}},
      {"caller",
       [](ActorDef& def) { def.removeParameterDef("unitToSpawnNumber"); },
       {"missing parameter \"unitToSpawnNumber\""}},
      {"martyr",
       [](ActorDef& def) {
         def.addActorRef("unitsToSpawnNear", std::make_shared<ActorReference>("item", "skull"));
       },
       {"\"unitsToSpawnNear\" names \"item\" / \"skull\", which is not a unit kind"}},
      {"martyr",
       [](ActorDef& def) {
         def.addActorRef("unitsToSpawnNear", std::make_shared<ActorReference>("unit", "ghost"));
       },
       {"\"unitsToSpawnNear\" names \"unit\" / \"ghost\", which is not a unit kind"}},
      {"thrower",
       [](ActorDef& def) {
         // A gun has the subName arrow too, so the subName alone isn't enough; the name must be a
         // projectile's.
         def.addActorRef("projectilesToShot", std::make_shared<ActorReference>("gun", "arrow"));
       },
       {"\"projectilesToShot\" names \"gun\" / \"arrow\", which is not a projectile kind"}},
  };
  const auto* dataBase = world->get_dataBase();
  for (const Case& c : cases) {
    const auto def = dataBase->getActorTypeDefCopy("unit", c.subName);
    ASSERT_TRUE(def) << c.subName;
    c.spoil(*def);
    std::vector<std::string> problems;
    Unit::checkDefinition(*def, *dataBase, problems);
    EXPECT_EQ(problems, c.problems) << c.subName;
  }
}

// The damage property needs a modify operation named subActorHp, through which a shielded unit can
// turn its aim. The first row puts the same text back and loads. The second renames the operation,
// the third keeps the name but makes it a remove, and both must be refused.
TEST(UnitAbilitiesDataTest, AShieldedTypeNeedsADamageThatCanBeAimedAtTheShield) {
  struct Case {
    const char* replacement;
    bool fails;
  };
  const Case cases[] = {
      {R"(<modify opName="subActorHp" parameterName="hp")", false},
      {R"(<modify opName="wound" parameterName="hp")", true},
      {R"(<remove opName="subActorHp" parameterName="hp")", true},
  };
  for (const Case& c : cases) {
    testing::WorldTexts texts;
    texts.actors =
        testing::replaced(texts.actors, R"(<modify opName="subActorHp" parameterName="hp")", c.replacement);
    if (!c.fails) {
      EXPECT_NO_THROW(testing::WorldScope ok(testing::makeUnloadedWorld(texts))) << c.replacement;
      continue;
    }
    try {
      testing::WorldScope bad(testing::makeUnloadedWorld(texts));
      ADD_FAILURE() << c.replacement << " was accepted";
    } catch (const std::runtime_error& error) {
      // The message has to name both the property and the operation; the rest of its wording is
      // left open.
      EXPECT_NE(std::string(error.what()).find("\"damage\""), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("subActorHp"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace veltmark::tdengine
