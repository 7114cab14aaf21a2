/*
 * Checks the life of a Unit from creation to death or escape: which map layer it follows, when it
 * walks or flies, how it picks up, carries, loses and steals gems, and how it transforms. The
 * fixture's helpers create units, find gems by number and step the world until a condition holds.
 * Signals are recorded into local lists, so the tests compare the order of events as well as the
 * final state. Unlike a world stripped of its gems, the fixture's keeps both until a test removes
 * them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace veltmark::tdengine {
namespace {

constexpr double STEP = 1.0 / 30.0;

class UnitTest : public ::testing::Test {
 protected:
  // The world the helpers work on: the fixture's, or a fresh one of a table row.
  testing::TestWorld& w() const { return active != nullptr ? *active : *world; }

  std::shared_ptr<Unit> makeUnit(const std::string& subName, double x, double y) {
    auto unit = std::dynamic_pointer_cast<Unit>(w().createActor("unit", subName));
    EXPECT_TRUE(unit) << subName;
    if (unit) unit->setPosition(x, y, 0);
    return unit;
  }

  // Searches the actors and not the map, so it still finds a gem that was picked up and has left
  // the map. An unknown number gives null.
  std::shared_ptr<Gem> gem(int number) const {
    for (const auto& actor : w().get_actors()) {
      auto found = std::dynamic_pointer_cast<Gem>(actor);
      if (found && found->number == number) return found;
    }
    return nullptr;
  }

  void removeGemsFromMap() const {
    const auto lying = w().get_map()->get_gems();
    for (const auto& gemObject : lying) w().get_map()->removeGem(gemObject);
  }

  // Steps the world until done() holds; false when the time ran out first.
  bool stepUntil(const std::function<bool()>& done, double seconds) const {
    // The condition is tested before each step and once more after the loop, so one met by the
    // very last step still counts.
    for (double t = 0; t < seconds; t += STEP) {
      if (done()) return true;
      w().process(STEP);
    }
    return done();
  }

  // A missing parameter is reported before it can be dereferenced. The ASSERT leaves only this
  // helper, so the calling test runs on after the failure.
  static void setValue(actor::Actor& actor, const std::string& name, double value) {
    ASSERT_TRUE(actor.getParameter(name)) << name;
    actor.getParameter(name)->set_value(value);
  }

  testing::WorldScope world{testing::makeWorld()};
  // Doesn't own the world it points to. A test that sets it must set it back to null before that
  // world is destroyed, or w() would return a dangling reference.
  testing::TestWorld* active = nullptr;
};

TEST_F(UnitTest, LayersFollowBreakAndFlyingAndGemsOnTheMap) {
  struct Case {
    const char* subName;
    bool gemsOnMap;
    const char* layer;
    const char* baseLayer;
  };
  const Case cases[] = {
      {"walker", true, "gems", "base"},
      {"flyer", true, "gemsFlying", "baseFlying"},
      {"breaker", true, "gemsObstacle", "baseObstacle"},
      {"walker", false, "base", "base"},
      {"flyer", false, "baseFlying", "baseFlying"},
      {"breaker", false, "baseObstacle", "baseObstacle"},
  };
  for (const Case& c : cases) {
    // The gems are never put back, so the rows that need them on the map have to come first.
    if (!c.gemsOnMap) removeGemsFromMap();
    const auto unit = makeUnit(c.subName, 1.5, 1.5);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->get_mapLayerId(), c.layer) << c.subName << " gems " << c.gemsOnMap;
    EXPECT_EQ(unit->get_mapBaseLayerId(), c.baseLayer) << c.subName;
  }
}

TEST_F(UnitTest, CreationSetsToleranceHitPointsAimAndTheBossCapacity) {
  const auto walker = makeUnit("walker", 1.5, 1.5);
  const auto boss = makeUnit("boss", 2.5, 1.5);
  EXPECT_DOUBLE_EQ(walker->get_moveTargetTolerance(), Unit::MOVE_TARGET_TOLERANCE);
  const auto hp = walker->getParameter("hp");
  EXPECT_EQ(hp->get_value(), hp->def->maxValue) << "hp starts at its maximum";
  EXPECT_EQ(walker->getParameter("gemCapacity")->get_value(), 1);
  EXPECT_EQ(boss->getParameter("gemCapacity")->get_value(), 100) << "a boss carries every gem";
  // The aim lies half a tile above the unit and follows its height: 0 gives 0.5, and 2 gives 2.5.
  EXPECT_DOUBLE_EQ(walker->get_zTarget(), 0.5);
  walker->setPosition(1.5, 1.5, 2);
  EXPECT_DOUBLE_EQ(walker->get_zTarget(), 2.5);
}

// The changed text limits a boss's gemCapacity to 3, yet creation must still give 100. Raising the
// value alone would not do if it were held to the limit of the definition.
TEST_F(UnitTest, ABossCarriesAHundredWhateverItsBoundEvenBeforeTheMapLoads) {
  testing::WorldTexts texts;
  texts.actors = testing::replaced(texts.actors, R"(<actor name="unit" subName="boss">
        <parameters>)",
                                   R"(<actor name="unit" subName="boss">
        <parameters>
          <parameter parameterName="gemCapacity" maxValue="3" defaultValue="1"/>)");
  // Unloaded: the spawner definitions name the bosses before any wave exists.
  testing::WorldScope bounded(testing::makeUnloadedWorld(texts));
  const auto boss = std::dynamic_pointer_cast<Unit>(bounded->createActor("unit", "boss"));
  ASSERT_TRUE(boss);
  EXPECT_EQ(boss->getParameter("gemCapacity")->get_value(), 100);
}

// The tile can overrule the kind: a walker placed on grass is in the air and dies as dyingFlying,
// just as a flyer does. On the road it walks and ends as dead.
TEST_F(UnitTest, StartingTileChoosesWalkingOrFlyingAndAKillEndsInTheMatchingState) {
  struct Case {
    const char* subName;
    double x;
    double y;
    bool inAir;
    const char* deathState;
  };
  // (8, 3) is grass, which ground units cannot pass; (1, 1) is road.
  const Case cases[] = {
      {"walker", 1.5, 1.5, false, "dead"},
      {"walker", 8.5, 3.5, true, "dyingFlying"},
      {"flyer", 8.5, 3.5, true, "dyingFlying"},
      {"breaker", 1.5, 2.5, false, "dead"},
  };
  for (const Case& c : cases) {
    const auto unit = makeUnit(c.subName, c.x, c.y);
    EXPECT_EQ(unit->get_inAir(), c.inAir) << c.subName << " at " << c.x;
    EXPECT_EQ(unit->stateIsCurrent("walking"), !c.inAir) << "one condition at a time";
    std::vector<std::string> started;
    // Connected after the unit was placed, so the state chosen by its tile isn't recorded; exactly
    // one state may start, the one for its death.
    unit->signalStateStarted.addSlot(signal::VltSlot<Unit*, std::string>::closure(
        [&](Unit*, const std::string& state) { started.push_back(state); }));
    int died = 0;
    unit->signalDie.addSlot(signal::VltSlot<Unit*>::closure([&](Unit*) { ++died; }));
    setValue(*unit, "hp", 0);
    unit->process(STEP);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(started, std::vector<std::string>{c.deathState}) << c.subName << " at " << c.x;
    EXPECT_TRUE(unit->get_dead());
    EXPECT_TRUE(unit->get_disposed());
  }
}

TEST_F(UnitTest, ABreakerOnTheRubbleFliesUpAndLandsOnTheRoad) {
  removeGemsFromMap();
  // The rubble on (2, 7) blocks the ground layers but not the obstacle ones.
  const auto unit = makeUnit("breaker", 1.5, 1.5);
  // Created on the road first and then moved, so the unit is walking when it finds itself on the
  // rubble. Asking for the next waypoint is what makes it take off.
  unit->setPosition(2.5, 7.5, 0);
  std::vector<std::string> started;
  unit->signalStateStarted.addSlot(signal::VltSlot<Unit*, std::string>::closure(
      [&](Unit*, const std::string& state) { started.push_back(state); }));
  unit->getNextWaypoint();
  EXPECT_EQ(started, std::vector<std::string>{"flying"});
  EXPECT_TRUE(unit->get_inAir());
  ASSERT_TRUE(stepUntil([&] { return !unit->get_inAir(); }, 3));
  EXPECT_EQ(started, (std::vector<std::string>{"flying", "walking"}));
  // Packs the tile into one number, column times 100 plus row, so 207 is the rubble's (2, 7). Rows
  // below 100 keep the numbers distinct.
  EXPECT_NE(static_cast<int>(unit->x) * 100 + static_cast<int>(unit->y), 207) << "landed off the rubble";
}

// The unit turns back only once it is full. With a capacity of 1 the first gem sends it to its
// reverse layer, and a breaker to the obstacle one; with 2 it stays on the gems layer.
TEST_F(UnitTest, PickingUpFillsTheCapacityBeforeTurningBack) {
  struct Case {
    const char* subName;
    double capacity;
    const char* layerAfterFirst;
  };
  const Case cases[] = {
      {"walker", 1, "reverse"},
      {"flyer", 1, "reverse"},
      {"breaker", 1, "reverseObstacle"},
      {"walker", 2, "gems"},
  };
  for (const Case& c : cases) {
    testing::WorldScope fresh(testing::makeWorld());
    // Makes the helpers below, gem() and makeUnit() among them, work on this row's world.
    active = fresh.get().get();
    const auto unit = makeUnit(c.subName, 8.5, 1.5);
    setValue(*unit, "gemCapacity", c.capacity);
    std::vector<Gem*> picked;
    unit->signalGemPickedUp.addSlot(
        signal::VltSlot<Unit*, Gem*>::closure([&](Unit*, Gem* gem) { picked.push_back(gem); }));
    unit->pickGem(gem(1).get());
    EXPECT_EQ(unit->get_mapLayerId(), c.layerAfterFirst) << c.subName << " capacity " << c.capacity;
    EXPECT_EQ(picked, std::vector<Gem*>{gem(1).get()});
    EXPECT_TRUE(unit->stateIsCurrent("carrying"));
    EXPECT_TRUE(gem(1)->get_carried());
    EXPECT_TRUE(gem(1)->mapObject->touched);
    EXPECT_EQ(w().get_map()->get_gems().size(), 1u) << "the gem left the map";
    // Cleared before the end of the row destroys the fresh world it points to.
    active = nullptr;
  }
}

// The signal comes after the layer has been chosen again, so the handler sees the new one: still
// gems after the first of two, reverse once the second fills the capacity.
TEST_F(UnitTest, ACapacityOfTwoWalksToTheSecondGemThenHeadsOut) {
  const auto unit = makeUnit("walker", 8.5, 1.5);
  setValue(*unit, "gemCapacity", 2);
  std::vector<std::string> layersAtPickUp;
  unit->signalGemPickedUp.addSlot(signal::VltSlot<Unit*, Gem*>::closure(
      [&](Unit* self, Gem*) { layersAtPickUp.push_back(self->get_mapLayerId()); }));
  ASSERT_TRUE(stepUntil([&] { return unit->get_gems().size() == 2; }, 40)) << unit->x << ", " << unit->y;
  EXPECT_EQ(layersAtPickUp, (std::vector<std::string>{"gems", "reverse"}));
  EXPECT_EQ(unit->get_gems().at(0), gem(1));
  EXPECT_EQ(unit->get_gems().at(1), gem(2));
  // The gems ride on the unit, and their map records follow.
  world->process(STEP);
  // The second step lets the gem picked up last catch up with its carrier before positions are
  // compared.
  world->process(STEP);
  EXPECT_DOUBLE_EQ(gem(1)->x, unit->x);
  EXPECT_DOUBLE_EQ(gem(2)->y, unit->y);
  EXPECT_DOUBLE_EQ(gem(2)->mapObject->x, unit->x);
}

// The loser must change its target during the taker's pickGem call and not at a later step, since
// the world isn't stepped between that call and the checks.
TEST_F(UnitTest, AUnitWhoseGemIsTakenHeadsForTheNextOne) {
  const auto taker = makeUnit("walker", 7.5, 2.5);
  const auto loser = makeUnit("walker", 9.5, 2.5);
  EXPECT_FALSE(loser->get_target()) << "placed: the waypoint taken before is dropped";
  w().process(STEP);
  ASSERT_EQ(loser->get_target(), std::static_pointer_cast<actor::topdown::ITarget>(gem(1)))
      << "the gem lies on the next tile";
  taker->pickGem(gem(1).get());
  ASSERT_TRUE(loser->get_target());
  EXPECT_NE(loser->get_target(), std::static_pointer_cast<actor::topdown::ITarget>(gem(1)));
  EXPECT_EQ(loser->get_mapLayerId(), "gems") << "gem 2 still lies on the map";
  ASSERT_TRUE(stepUntil([&] { return loser->get_hasGem(); }, 20));
  EXPECT_EQ(loser->get_gems().front(), gem(2));
}

// Two ends of a path are met in turn. At the cave the base layer runs out and the unit, carrying
// nothing, switches to reverse; where that one runs out at the top it only asks, and leaves if a
// handler calls escape().
TEST_F(UnitTest, TheEndOfTheBaseLayerTurnsBackAndTheEndOfTheReverseOneAsksToEscape) {
  removeGemsFromMap();
  // The cave's upper row (6, 8) and (7, 8) holds the base layer's exits.
  const auto unit = makeUnit("walker", 6.5, 6.5);
  setValue(*unit, "speed", 3);
  std::vector<std::string> events;
  // The layer is noted before escape() is called, because escape() emits signalEscaped itself and
  // would otherwise put its event first.
  unit->signalTryEscape.addSlot(signal::VltSlot<Unit*>::closure([&](Unit* self) {
    events.push_back("tryEscape " + self->get_mapLayerId());
    self->escape();
  }));
  unit->signalEscaped.addSlot(signal::VltSlot<Unit*>::closure([&](Unit*) { events.push_back("escaped"); }));
  unit->signalWalkedOut.addSlot(
      signal::VltSlot<Unit*>::closure([&](Unit*) { events.push_back("walkedOut"); }));
  ASSERT_TRUE(stepUntil([&] { return unit->get_mapBaseLayerId() == "reverse"; }, 5));
  EXPECT_EQ(unit->get_mapLayerId(), "reverse");
  EXPECT_EQ(static_cast<int>(unit->y), 8) << "turned back on the exit tile";
  ASSERT_TRUE(stepUntil([&] { return unit->get_disposed(); }, 30)) << unit->x << ", " << unit->y;
  EXPECT_EQ(events, (std::vector<std::string>{"tryEscape reverse", "escaped", "walkedOut"}));
  EXPECT_LT(unit->y, -2) << "walked out three tiles beyond the top edge";
}

// The exit must be found before the flag is set or the signal sent, so a failed call leaves the
// unit as it was.
TEST_F(UnitTest, EscapeAwayFromAnExitFailsAndChangesNothing) {
  const auto unit = makeUnit("walker", 3.5, 3.5);
  int escaped = 0;
  unit->signalEscaped.addSlot(signal::VltSlot<Unit*>::closure([&](Unit*) { ++escaped; }));
  EXPECT_EQ(testing::errorOf([&] { unit->escape(); }), "A straight exit can be found only for an exit tile");
  EXPECT_FALSE(unit->escaped);
  EXPECT_EQ(escaped, 0);
}

// The walker's definition has drops of its own, and the added potion is marked with the group
// required. Exactly one potion may fall on escape, so the ordinary drops stay out even with
// dropAfterEscape at 1.
TEST_F(UnitTest, AnEscapingCarrierStealsItsGemAndDropsOnlyItsRequiredGroup) {
  const auto unit = makeUnit("walker", 8.5, 1.5);
  setValue(*unit, "dropAfterEscape", 1);
  auto required = std::make_shared<actor::database::ActorReference>("item", "manaPotion");
  required->attributes["group"] = "required";
  unit->get_def()->addActorRef("drop", required);
  std::vector<std::string> dropped;
  world->signalItemCreated.addSlot(
      signal::VltSlot<Item*>::closure([&](Item* item) { dropped.push_back(item->get_def()->subName); }));
  unit->signalTryEscape.addSlot(signal::VltSlot<Unit*>::closure([](Unit* self) { self->escape(); }));
  ASSERT_TRUE(stepUntil([&] { return unit->get_hasGem(); }, 10));
  EXPECT_EQ(unit->get_mapLayerId(), "reverse");
  ASSERT_TRUE(stepUntil([&] { return unit->escaped; }, 30)) << unit->x << ", " << unit->y;
  EXPECT_TRUE(gem(1)->stolen);
  EXPECT_FALSE(gem(2)->stolen);
  EXPECT_EQ(dropped, std::vector<std::string>{"manaPotion"});
  ASSERT_TRUE(stepUntil([&] { return unit->get_disposed(); }, 30));
  EXPECT_TRUE(gem(1)->get_carried()) << "the stolen gem left with its carrier";
}

// A boss is used because its capacity holds both gems at once. The map is empty of gems while they
// are carried and has two again after the death.
TEST_F(UnitTest, ADyingCarrierPutsItsGemsBackWhereItFell) {
  const auto unit = makeUnit("boss", 8.5, 1.5);
  unit->pickGem(gem(1).get());
  unit->pickGem(gem(2).get());
  ASSERT_TRUE(world->get_map()->get_gems().empty());
  // Moved away from where the gems lay, so finding them here shows they fell with the unit and
  // didn't return home.
  unit->setPosition(2.5, 1.5, 0);
  std::vector<Gem*> dropped;
  unit->signalGemDropped.addSlot(
      signal::VltSlot<Unit*, Gem*>::closure([&](Unit*, Gem* gem) { dropped.push_back(gem); }));
  setValue(*unit, "hp", 0);
  unit->process(STEP);
  EXPECT_EQ(dropped, (std::vector<Gem*>{gem(2).get(), gem(1).get()})) << "last picked first";
  EXPECT_TRUE(unit->stateIsCurrent("dead"));
  // Gem 2 is dropped first, and it is the one found on the unit's tile (2, 1).
  EXPECT_EQ(world->get_map()->getGemInTile(2, 1), gem(2)->mapObject);
  EXPECT_EQ(world->get_map()->get_gems().size(), 2u);
  EXPECT_FALSE(gem(1)->get_carried());
  EXPECT_DOUBLE_EQ(gem(1)->mapObject->x, unit->x);
}

// Three damages from two guns must give two credits, in the order of their first hits. The first
// gun hit twice, yet its kill count goes up by 1, not 2.
TEST_F(UnitTest, EachGunIsCreditedOnceWhateverNumberOfItsDamagesTheUnitCarries) {
  const auto unit = makeUnit("walker", 1.5, 1.5);
  const auto first = std::dynamic_pointer_cast<Gun>(world->createActor("gun", "arrow"));
  const auto second = std::dynamic_pointer_cast<Gun>(world->createActor("gun", "arrow"));
  ASSERT_TRUE(first && second);
  // A hit leaves a copy of the gun's damage on the unit, naming the gun as its source.
  const auto hit = [&](Gun& gun) {
    const auto* damages = gun.getPropertiesByName("damage");
    ASSERT_TRUE(damages && !damages->empty());
    unit->addProperty(damages->front()->get_def()->clone());
  };
  hit(*first);
  hit(*first);
  hit(*second);
  ASSERT_TRUE(unit->getPropertiesByName("damage"));
  ASSERT_EQ(unit->getPropertiesByName("damage")->size(), 3u);
  std::vector<Gun*> credited;
  unit->signalKilledByGun.addSlot(
      signal::VltSlot<Unit*, Gun*>::closure([&](Unit*, Gun* gun) { credited.push_back(gun); }));
  setValue(*unit, "hp", 0);
  unit->process(STEP);
  EXPECT_EQ(credited, (std::vector<Gun*>{first.get(), second.get()}));
  EXPECT_EQ(first->get_killCount(), 1);
  EXPECT_EQ(second->get_killCount(), 1);
}

// The new type brings its own drops, and the required one is moved over and put at the end: three
// of the walker's plus one makes 4. The shield starts at 20 again, although it was 0 when the
// change began.
TEST_F(UnitTest, TransformationsKeepRequiredDropsAndRefillTheShield) {
  const auto unit = makeUnit("shielded", 1.5, 1.5);
  auto required = std::make_shared<actor::database::ActorReference>("item", "skull");
  required->attributes["group"] = "required";
  unit->get_def()->addActorRef("drop", required);
  EXPECT_EQ(unit->getParameter("shieldHP")->get_value(), 20) << "full at creation";
  setValue(*unit, "shieldHP", 0);
  unit->process(STEP);
  EXPECT_EQ(unit->get_def()->subName, "walker") << "the broken shield transforms the unit";
  EXPECT_EQ(unit->getParameter("shieldHP")->get_value(), 20);
  const auto* drops = unit->get_def()->getActorsRefs("drop");
  ASSERT_TRUE(drops);
  EXPECT_EQ(drops->back(), required);
  EXPECT_EQ(drops->size(), 4u) << "the walker's own three and the kept one";
}

// Both rows meet the condition for the charge transformation, as the living unit with 30 hit
// points shows by becoming a walker. At 0 hit points the death comes first, so the unit is
// disposed while still shielded.
TEST_F(UnitTest, ADeathInAStepEndsTheStepBeforeAnyChargeTransformation) {
  struct Case {
    double hp;
    const char* subNameAfter;
    bool disposed;
  };
  const Case cases[] = {{0, "shielded", true}, {30, "walker", false}};
  for (const Case& c : cases) {
    const auto unit = makeUnit("shielded", 1.5, 1.5);
    // The type has no such parameter of its own, so it is added to this unit before the percentage
    // makes the step read it.
    unit->addParameter(std::make_shared<core::parameter::ParameterDef>("specialCharges", 0, 10, 0));
    setValue(*unit, "transformSpecialChargesPercent", 0.5);
    setValue(*unit, "hp", c.hp);
    unit->process(STEP);
    EXPECT_EQ(unit->get_def()->subName, c.subNameAfter) << "hp " << c.hp;
    EXPECT_EQ(unit->get_disposed(), c.disposed);
  }
}

// The spoiled definition is a copy, so the rows don't affect each other, and the list of problems
// must match exactly.
TEST_F(UnitTest, TheDefinitionCheckNamesWhatAUnitTypeLacks) {
  struct Case {
    const char* subName;
    std::function<void(actor::database::ActorDef&)> spoil;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {"walker", [](actor::database::ActorDef&) {}, {}},
      {"walker",
       [](actor::database::ActorDef& def) { def.removeParameterDef("gemCapacity"); },
       {"missing parameter \"gemCapacity\""}},
      {"walker",
       [](actor::database::ActorDef& def) {
         // The charges are needed only by a type that transforms on them: a percentage of 0.5
         // makes specialCharges required, while the unchanged walker passes without it.
         def.getParameterDef("transformSpecialChargesPercent")->defaultValue = 0.5;
       },
       {"missing parameter \"specialCharges\""}},
      {"walker",
       [](actor::database::ActorDef& def) {
         def.addActorRef("transformTo", std::make_shared<actor::database::ActorReference>("tower", "archer"));
       },
       {"\"transformTo\" names \"tower\" / \"archer\", which is not a unit kind"}},
      {"shielded", [](actor::database::ActorDef&) {}, {}},
  };
  const auto* dataBase = world->get_dataBase();
  for (const Case& c : cases) {
    const auto def = dataBase->getActorTypeDefCopy("unit", c.subName);
    c.spoil(*def);
    std::vector<std::string> problems;
    Unit::checkDefinition(*def, *dataBase, problems);
    EXPECT_EQ(problems, c.problems) << c.subName;
  }
}

}  // namespace
}  // namespace veltmark::tdengine
