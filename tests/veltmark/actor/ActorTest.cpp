#include "veltmark/actor/Actor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Trace.h"
#include "veltmark/actor/ActorTestSupport.h"
#include "veltmark/core/parameter/ParameterDef.h"

namespace veltmark::actor {
namespace {

using database::PropertyDef;
using database::PropertyState;
using testing::countOf;
using testing::ScriptedRandom;
using testing::value;
using testing::World;

// Records what an actor's signals report, in order. The record is shared
// with the listeners, so it outlives whichever of them goes first.
class Journal {
 public:
  explicit Journal(Actor& actor) {
    std::shared_ptr<std::vector<std::string>> log = m_events;
    actor.signalPropertyAdded.addSlot(signal::VltSlot<Actor*, Property*>::closure(
        [log](Actor*, Property* p) { log->push_back("added " + (p ? p->get_def()->name : "null")); }));
    actor.signalPropertyRemoved.addSlot(signal::VltSlot<Actor*, Property*>::closure(
        [log](Actor*, Property* p) { log->push_back("removed " + p->get_def()->name); }));
    actor.signalPropertyTriggered.addSlot(signal::VltSlot<Actor*, Property*>::closure(
        [log](Actor*, Property* p) { log->push_back("triggered " + p->get_def()->name); }));
    actor.signalChildRemoved.addSlot(signal::VltSlot<Actor*>::closure(
        [log](Actor* c) { log->push_back("child removed " + c->get_def()->name); }));
    actor.signalTransformed.addSlot(
        signal::VltSlot<Actor*>::closure([log](Actor*) { log->push_back("transformed"); }));
    actor.signalSelfDisposed.addSlot(
        signal::VltSlot<Actor*>::closure([log](Actor*) { log->push_back("self disposed"); }));
  }
  const std::vector<std::string>& events() const { return *m_events; }

 private:
  std::shared_ptr<std::vector<std::string>> m_events = std::make_shared<std::vector<std::string>>();
};

TEST(Actor, IsBuiltWithParametersChildrenAndInitialProperties) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "rank1");
  ASSERT_TRUE(tower);
  EXPECT_EQ(value(*tower, "damage"), 25);
  EXPECT_EQ(value(*tower, "hp"), 300);
  EXPECT_EQ(value(*tower, "speed"), 0.5);  // 1, halved by the burning it starts with
  EXPECT_EQ(countOf(*tower, "burning"), 1u);
  EXPECT_EQ(countOf(*tower, "aura"), 1u);
  for (const std::shared_ptr<PropertyDef>& def : tower->get_def()->get_properties()) {
    ASSERT_TRUE(def->initialActor);
    EXPECT_EQ(def->initialActor->getObject(), tower.get());
  }
  ASSERT_EQ(tower->get_children().size(), 1u);
  const std::shared_ptr<Actor> gun = tower->get_children().front();
  EXPECT_EQ(gun->get_parent(), tower);
  EXPECT_EQ(gun->toString(), "Actor: gun subName: light");
  EXPECT_EQ(world.make("tower", "base")->get_selfDisposeTime(), Actor::DEFAULT_SELF_DISPOSE_TIME);
  EXPECT_EQ(world.make("nothing", ""), nullptr);
}

TEST(Actor, ExpiredPropertyUndoesItsAddOperationsAndAppliesItsRemoveOperations) {
  World world;
  const std::shared_ptr<Actor> unit = world.make("unit", "orc");
  ASSERT_EQ(value(*unit, "speed"), 2);
  std::shared_ptr<PropertyDef> burning = world.property("burning");
  burning->durationActive = 2.9;
  ASSERT_TRUE(unit->addProperty(burning));
  EXPECT_EQ(value(*unit, "speed"), 1);
  world.step(30 * 3);  // burns at 0.5, 1.5 and 2.5 s
  EXPECT_EQ(countOf(*unit, "burning"), 0u);
  EXPECT_EQ(value(*unit, "speed"), 2);
  EXPECT_EQ(value(*unit, "armor"), 21);
  EXPECT_EQ(value(*unit, "hp"), 85);
}

TEST(Actor, CumulativePropertyRestartsTheOneItHoldsWithTheNewDurations) {
  World world;
  const std::shared_ptr<Actor> unit = world.make("unit", "orc");
  const std::shared_ptr<Property> first = unit->addProperty(world.property("burning"));
  world.step(30);
  Journal journal(*unit);
  std::shared_ptr<PropertyDef> longer = world.property("burning");
  longer->durationActive = 10;
  EXPECT_EQ(unit->addProperty(longer), first);
  EXPECT_EQ(countOf(*unit, "burning"), 1u);
  EXPECT_EQ(first->get_lifetime(), 0);
  EXPECT_EQ(first->get_duration(), 10);
  EXPECT_EQ(journal.events(), (std::vector<std::string>{"added burning"}));
  EXPECT_EQ(value(*unit, "speed"), 1);  // slowed once, not twice
}

TEST(Actor, AnActivePropertyCanRefuseOrRemoveAnother) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "rank1");
  const std::shared_ptr<Actor> gun = tower->get_children().front();
  // Arriving after poison, cleanse removes it.
  ASSERT_TRUE(tower->addProperty(world.property("poison")));
  ASSERT_EQ(countOf(*gun, "poison"), 1u);
  ASSERT_TRUE(tower->addProperty(world.property("cleanse")));
  EXPECT_EQ(countOf(*tower, "poison"), 0u);
  EXPECT_EQ(countOf(*gun, "poison"), 0u);  // the gun got cleanse too
  // While cleanse is there, poison is refused and not passed to the children
  // (a new child does not hold cleanse, so it would keep it).
  const std::shared_ptr<Actor> newGun = world.make("gun", "light");
  tower->addChildActor(newGun);
  Journal journal(*tower);
  EXPECT_EQ(tower->addProperty(world.property("poison")), nullptr);
  EXPECT_TRUE(journal.events().empty());
  EXPECT_EQ(countOf(*newGun, "poison"), 0u);
}

TEST(Actor, PropertiesChangeTheAmountsOfOtherProperties) {
  World world;
  const std::shared_ptr<Actor> unit = world.make("unit", "orc");
  unit->addProperty(world.property("empower"));  // raises burning's burn from 5 to 10 on arrival
  unit->addProperty(world.property("burning"));
  world.step(16);  // the first burn, at 0.5 s
  EXPECT_EQ(value(*unit, "hp"), 90);
}

TEST(Actor, TriggersOfOneStepAreAllAppliedInTheActorsStep) {
  World world;
  const std::shared_ptr<Actor> unit = world.make("unit", "orc");
  std::shared_ptr<PropertyDef> rapid = world.property("poison");
  rapid->initialState = &PropertyState::ACTIVE;
  rapid->triggerPeriod = 0.0125;  // 1/30 s holds three periods of it
  unit->addProperty(rapid);
  Journal journal(*unit);
  world.step();
  EXPECT_EQ(journal.events(), std::vector<std::string>(3, "triggered poison"));
  EXPECT_EQ(value(*unit, "hp"), 94);
}

TEST(Actor, ActHandsOnMatchingPropertiesByTheRules) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "rank1");
  const std::shared_ptr<Actor> unit = world.make("unit", "orc");
  ScriptedRandom random({0.5});
  tower->act("hit", unit.get());
  // burning (active -> active) and the passive aura (chance 1: no draw).
  EXPECT_EQ(countOf(*unit, "burning"), 1u);
  ASSERT_EQ(countOf(*unit, "aura"), 1u);
  EXPECT_EQ(unit->getPropertiesByName("aura")->front()->get_state(), &PropertyState::ACTIVE);
  EXPECT_EQ(random.draws(), 0u);
  // Units have no rule to act by.
  tower->act("shot", unit.get());
  unit->act("hit", tower.get());
  EXPECT_EQ(countOf(*tower, "aura"), 1u);
}

TEST(Actor, PassiveToActiveChanceIsDrawnFromTheRandomSource) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "base");
  tower->addProperty(world.property("poison"));  // passive, chance 0.25
  for (const auto& [draw, handed] : {std::pair{0.3, false}, std::pair{0.2, true}}) {
    const std::shared_ptr<Actor> unit = world.make("unit", "orc");
    ScriptedRandom random({draw});
    tower->act("hit", unit.get());
    EXPECT_EQ(countOf(*unit, "poison"), handed ? 1u : 0u) << draw;
    EXPECT_EQ(random.draws(), 1u);
  }
}

TEST(Actor, TransformKeepsAcquiredPropertiesAndInheritedValues) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "rank1");
  const std::shared_ptr<core::parameter::Parameter> damage = tower->getParameter("damage");
  const std::shared_ptr<Actor> oldGun = tower->get_children().front();
  ScriptedRandom random({0.9});  // empower's might is never critical here
  tower->addProperty(world.property("empower"));
  tower->getParameter("range")->set_value(7);
  world.step(3);
  Journal journal(*tower);

  tower->transformTo(world.db().getActorTypeDefCopy("tower", "rank2"));
  EXPECT_EQ(tower->get_def()->subName, "rank2");
  EXPECT_EQ(tower->get_def()->originalSubName, "rank1");
  EXPECT_EQ(tower->get_lifetime(), 0);
  // Initial properties of the old type go (burning's slow is undone), acquired ones stay.
  EXPECT_EQ(countOf(*tower, "burning"), 0u);
  EXPECT_EQ(countOf(*tower, "aura"), 0u);
  EXPECT_EQ(countOf(*tower, "empower"), 1u);
  EXPECT_EQ(value(*tower, "speed"), 1);  // only the old type had it: still there
  // The type's own parameters take the new settings in the same objects; the
  // kept empower is applied again on top.
  EXPECT_EQ(tower->getParameter("damage"), damage);
  EXPECT_EQ(value(*tower, "damage"), 40 + 20);
  EXPECT_EQ(value(*tower, "hp"), 600);
  EXPECT_EQ(value(*tower, "range"), 7);
  EXPECT_TRUE(oldGun->get_disposed());
  ASSERT_EQ(tower->get_children().size(), 1u);
  EXPECT_EQ(tower->get_children().front()->get_def()->subName, "heavy");
  EXPECT_EQ(journal.events().back(), "transformed");
}

TEST(Actor, TransformRefusesAnotherKindAndIgnoresTheSameSubtype) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "rank1");
  const std::shared_ptr<database::ActorDef> before = tower->get_def();
  tower->transformTo(world.db().getActorTypeDefCopy("tower", "rank1"));
  EXPECT_EQ(tower->get_def(), before);
  try {
    tower->transformTo(world.db().getActorTypeDefCopy("unit", "orc"));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Can't transform an actor (tower) to (unit)");
  }
  EXPECT_EQ(tower->get_def(), before);
}

TEST(Actor, TransformNeverWritesIntoDefinitionsSharedWithOthers) {
  World world;
  // Two actors built from one definition object share its parameter definitions.
  const std::shared_ptr<database::ActorDef> shared = world.db().getActorTypeDefCopy("tower", "rank1");
  auto first = core::create<Actor>(shared, world.manager);
  auto second = core::create<Actor>(shared, world.manager);
  first->transformTo(world.db().getActorTypeDefCopy("tower", "rank2"));
  EXPECT_EQ(value(*first, "damage"), 40);
  EXPECT_EQ(second->getParameter("damage")->def->defaultValue, 25);
  EXPECT_EQ(shared->getParameterDef("damage")->defaultValue, 25);
  EXPECT_EQ(world.db().getActorTypeDef("tower", "rank1")->getParameterDef("damage")->defaultValue, 25);
  first->dispose();
  second->dispose();
}

TEST(Actor, RemovedChildForgetsItsFormerParent) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "rank1");
  const std::shared_ptr<Actor> other = world.make("tower", "base");
  const std::shared_ptr<Actor> gun = tower->get_children().front();
  Journal journal(*tower);
  tower->removeChildActor(gun.get());
  EXPECT_EQ(gun->get_parent(), nullptr);
  other->addChildActor(gun);
  EXPECT_EQ(gun->get_parent(), other);
  EXPECT_EQ(journal.events(), (std::vector<std::string>{"child removed gun"}));
  // Moving a child takes it from its current parent once.
  Journal otherJournal(*other);
  tower->addChildActor(gun);
  EXPECT_EQ(otherJournal.events(), (std::vector<std::string>{"child removed gun"}));
  EXPECT_TRUE(other->get_children().empty());
}

TEST(Actor, AttachingAChildActsByTheRulesAndLaterPropertiesReachIt) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "base");
  tower->addProperty(world.property("empower"));
  const std::shared_ptr<Actor> gun = world.make("gun", "light");
  tower->addChildActor(gun);
  EXPECT_EQ(countOf(*gun, "empower"), 1u);
  EXPECT_EQ(countOf(*gun, "burning"), 0u);
  tower->addProperty(world.property("burning"));
  EXPECT_EQ(countOf(*gun, "burning"), 1u);
}

TEST(Actor, SelfDisposesAfterItsTimeAndDisposesChildrenThenProperties) {
  World world;
  const std::shared_ptr<Actor> bullet = world.make("bullet");
  Journal journal(*bullet);
  world.step(59);
  EXPECT_FALSE(bullet->get_disposed());
  world.step(2);
  EXPECT_TRUE(bullet->get_disposed());
  EXPECT_EQ(journal.events(), (std::vector<std::string>{"self disposed"}));

  const std::shared_ptr<Actor> tower = world.make("tower", "rank1");
  const std::shared_ptr<Actor> gun = tower->get_children().front();
  const std::shared_ptr<Property> burning = tower->getPropertiesByName("burning")->front();
  tower->dispose();
  EXPECT_TRUE(gun->get_disposed());
  EXPECT_TRUE(burning->get_disposed());
  EXPECT_EQ(gun->get_parent(), nullptr);
}

}  // namespace
}  // namespace veltmark::actor

namespace veltmark::actor {
namespace {

TEST(Actor, CriticalAddIsSignalledAndUndoneExactlyOnExpiry) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "base");
  std::shared_ptr<PropertyDef> empower = world.property("empower");
  empower->durationActive = 0.5;
  auto criticals = std::make_shared<int>(0);
  // The property is announced before it meets the actor: listen to its criticals from there.
  tower->signalPropertyAdded.addSlot(
      signal::VltSlot<Actor*, Property*>::closure([criticals](Actor*, Property* p) {
        p->signalCritical.addSlot(signal::VltSlot<Property*, operation::IOperation*>::closure(
            [criticals](Property*, operation::IOperation*) { ++*criticals; }));
      }));
  ScriptedRandom random({0.1, 0.9});  // critical on arrival; an undo roll would not be
  const std::shared_ptr<Property> property = tower->addProperty(empower);
  ASSERT_TRUE(property);
  EXPECT_EQ(value(*tower, "damage"), 10 + 60);
  EXPECT_EQ(*criticals, 1);
  world.step(30);
  EXPECT_TRUE(property->get_disposed());
  EXPECT_EQ(value(*tower, "damage"), 10);
  EXPECT_EQ(random.draws(), 1u);
  EXPECT_EQ(*criticals, 1);
}

}  // namespace
}  // namespace veltmark::actor

namespace veltmark::actor {
namespace {

TEST(Actor, TypesThatMakeThemselvesStopNestingInsteadOfOverflowing) {
  World world;
  auto loop = std::make_shared<database::ActorDef>("loop", "");
  loop->addActorRef("childActors", std::make_shared<database::ActorReference>("loop", ""));
  world.db().addActorTypeDef(loop);
  platform::TraceCapture trace;
  const std::shared_ptr<Actor> root = world.make("loop");
  ASSERT_TRUE(root);
  int depth = 0;
  for (const Actor* actor = root.get(); !actor->get_children().empty();
       actor = actor->get_children().front().get()) {
    ++depth;
  }
  EXPECT_EQ(depth, Actor::MAX_INIT_DEPTH);
  EXPECT_EQ(trace.lines(), 1);
}

}  // namespace
}  // namespace veltmark::actor

namespace veltmark::actor {
namespace {

// Lifetimes end strictly after their duration: an actor whose lifetime
// equals its self-dispose time exactly (periods of 0.25 s) is still alive.
TEST(Actor, LifetimeEqualToTheSelfDisposeTimeDoesNotEndIt) {
  World world;
  const std::shared_ptr<Actor> bullet = world.make("bullet");
  ASSERT_EQ(bullet->get_selfDisposeTime(), 2);
  bullet->processPeriod = 0.25;
  bullet->process(2);
  ASSERT_EQ(bullet->get_lifetime(), 2);
  bullet->checkLifeTime();
  EXPECT_FALSE(bullet->get_disposed());
  bullet->process(0.25);
  bullet->checkLifeTime();
  EXPECT_TRUE(bullet->get_disposed());
}

// The actor's step drops a property name whose list became empty; a kept
// empty list would make a cumulative property (burning) impossible to add
// again once it expired.
TEST(Actor, ACumulativePropertyCanBeAddedAgainAfterItExpired) {
  World world;
  const std::shared_ptr<Actor> unit = world.make("unit", "orc");
  std::shared_ptr<PropertyDef> burning = world.property("burning");
  burning->durationActive = 0.5;
  ASSERT_TRUE(unit->addProperty(burning));
  world.step(30);  // expires after 0.5 s; a later step sweeps it
  EXPECT_EQ(unit->getPropertiesByName("burning"), nullptr);
  EXPECT_EQ(value(*unit, "speed"), 2);
  EXPECT_TRUE(unit->addProperty(world.property("burning")));
  EXPECT_EQ(countOf(*unit, "burning"), 1u);
  EXPECT_EQ(value(*unit, "speed"), 1);
}

// The self-dispose time belongs to the type: a transform reads it again
// from the new definition.
TEST(Actor, TransformReadsTheSelfDisposeTimeOfTheNewType) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "rank1");
  ASSERT_EQ(tower->get_selfDisposeTime(), Actor::DEFAULT_SELF_DISPOSE_TIME);
  const std::shared_ptr<database::ActorDef> rank2 = world.db().getActorTypeDefCopy("tower", "rank2");
  rank2->addParameterDef(std::make_shared<core::parameter::ParameterDef>("selfDisposeTime", 0, 100, 2));
  tower->transformTo(rank2);
  EXPECT_EQ(tower->get_selfDisposeTime(), 2);
}

// A parameter read while missing is found once a transformation brings it.
TEST(Actor, AParameterReadWhileMissingIsFoundOnceATransformationBringsIt) {
  World world;
  const std::shared_ptr<Actor> tower = world.make("tower", "rank2");
  ASSERT_EQ(tower->getParameter("speed"), nullptr);
  tower->transformTo(world.db().getActorTypeDefCopy("tower", "rank1"));
  EXPECT_NE(tower->getParameter("speed"), nullptr);
}

}  // namespace
}  // namespace veltmark::actor
