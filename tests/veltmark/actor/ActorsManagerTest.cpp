/*
 * Checks how the manager runs a step and how it makes actors. The stepping tests record signals or
 * inspect lifetimes to pin the order of the passes, what happens to a property made during a pass,
 * and how long objects live when the manager is disposed from inside a step. The creation tests
 * cover unknown types, the choice of actor class by name and subtype, and the separate definition
 * each actor holds.
 */
#include "veltmark/actor/ActorsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "veltmark/actor/ActorTestSupport.h"

namespace veltmark::actor {
namespace {

using core::parameter::ParameterDef;
using database::ActorDef;
using database::PropertyDef;
using database::PropertyState;
using testing::World;

// Tagged and Special add nothing but a distinct dynamic type, which lets dynamic_cast show which
// binding the manager followed.
class Tagged : public Actor {
 public:
  using Actor::Actor;
};
class Special : public Actor {
 public:
  using Actor::Actor;
};

// The actor's selfDisposeTime and the property's active duration are both 0.01 s, less than one
// step of 1/30 s, so the trigger, the expiry and the actor's end must fall into a single step.
// Only the order of the passes then decides the order of the signals.
TEST(ActorsManager, StepsPropertiesThenActorsThenPropertyLifetimesThenActorLifetimes) {
  World world;
  auto probe = std::make_shared<ActorDef>("probe", "");
  probe->addParameterDef(std::make_shared<ParameterDef>("selfDisposeTime", 0, 10, 0.01));
  probe->addParameterDef(std::make_shared<ParameterDef>("hp", 0, 10, 5));
  world.db().addActorTypeDef(probe);
  const std::shared_ptr<Actor> actor = world.make("probe");
  std::shared_ptr<PropertyDef> flash = world.property("poison");
  // The property has to start active to trigger at all, as a passive one never does.
  flash->initialState = &PropertyState::ACTIVE;
  flash->durationActive = 0.01;
  const std::shared_ptr<Property> property = actor->addProperty(flash);

  std::vector<std::string> order;
  actor->signalPropertyTriggered.addSlot(signal::VltSlot<Actor*, Property*>::closure(
      [&order](Actor*, Property*) { order.push_back("applied"); }));
  actor->signalPropertyRemoved.addSlot(signal::VltSlot<Actor*, Property*>::closure(
      [&order](Actor*, Property*) { order.push_back("expired"); }));
  actor->signalSelfDisposed.addSlot(
      signal::VltSlot<Actor*>::closure([&order](Actor*) { order.push_back("ended"); }));
  world.step();
  EXPECT_EQ(order, (std::vector<std::string>{"applied", "expired", "ended"}));
  // The single trigger took 2 from the starting 5 before the property expired.
  EXPECT_EQ(testing::value(*actor, "hp"), 3);
  // The disposed property left the list in the same step; the disposed
  // actor stays listed until the next actor pass.
  EXPECT_TRUE(world.manager->get_propertiesList().empty());
  ASSERT_EQ(world.manager->get_actors().size(), 1u);
  world.step();
  EXPECT_TRUE(world.manager->get_actors().empty());
}

// The spawner's delay of 0 makes it trigger in the first step, and its period of 100 s keeps it
// from triggering again. The late property has an active duration of -1, so a lifetime of 0
// already exceeds it at the first check.
TEST(ActorsManager, PropertyCreatedDuringThePropertyPassWaitsForTheNextStep) {
  World world;
  const std::shared_ptr<Property> spawner = world.manager->createPropertyByDef(
      std::make_shared<PropertyDef>("p", &PropertyState::ACTIVE, 1, 1, 100, 0));
  std::shared_ptr<Property> late;
  spawner->signalTriggered.addSlot(signal::VltSlot<Property*>::closure([&](Property*) {
    late =
        world.manager->createPropertyByDef(std::make_shared<PropertyDef>("q", &PropertyState::ACTIVE, 1, -1));
  }));
  world.step();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->get_lifetime(), 0);  // not processed in the step that made it...
  EXPECT_TRUE(late->get_disposed());   // ...but its lifetime was checked in it
}

// An actor whose step disposes the manager: the manager lets go of its
// objects, but only once the step is over.
class ManagerBreaker : public Actor {
 public:
  using Actor::Actor;
  // Static because the actor is destroyed by the end of the step; a counter inside it could not be
  // read afterwards.
  static inline int s_stepsFinished = 0;

 protected:
  void customProcess(double dt) override {
    Actor::customProcess(dt);
    const std::shared_ptr<IActorsManager> manager = get_actorsManager();
    if (auto* disposable = dynamic_cast<core::VltDisposableObject*>(manager.get())) disposable->dispose();
    // Touches the actor's own members after the disposal, which is valid only while the manager
    // still keeps the actor alive for the rest of the step.
    m_afterDisposal = get_lifetime();
    ++s_stepsFinished;
  }

 private:
  double m_afterDisposal = 0;
};

TEST(ActorsManager, AnActorThatDisposesTheManagerInItsStepOutlivesTheStep) {
  World world;
  world.manager->setActorClass(ActorsManager<Actor>::classOf<ManagerBreaker>(), "unit", "orc");
  // A weak pointer, so that the test itself does not prolong the actor's life and expired()
  // reports what the manager does.
  std::weak_ptr<Actor> breaker = world.make("unit", "orc");
  const std::shared_ptr<Property> lasting = world.manager->createPropertyByDef(
      std::make_shared<PropertyDef>("p", &PropertyState::ACTIVE, 1, 1, 100, 0));
  ASSERT_FALSE(breaker.expired());
  ManagerBreaker::s_stepsFinished = 0;
  world.step();
  EXPECT_EQ(ManagerBreaker::s_stepsFinished, 1);
  EXPECT_TRUE(world.manager->get_disposed());
  EXPECT_TRUE(world.manager->get_actors().empty());
  EXPECT_TRUE(world.manager->get_propertiesList().empty());
  // Nothing keeps them once the step is over.
  EXPECT_TRUE(breaker.expired());
  // The test still holds this property and the manager no longer lists it, so it is disposed by
  // hand.
  lasting->dispose();
}

TEST(ActorsManager, UnknownTypesGiveNullAndBindingsChooseTheClass) {
  World world;
  EXPECT_EQ(world.make("tower", "rank9"), nullptr);
  EXPECT_EQ(world.make("ghost", ""), nullptr);
  EXPECT_TRUE(world.manager->get_actors().empty());

  world.manager->setActorClass(ActorsManager<Actor>::classOf<Tagged>(), "tower");
  // A binding with a subtype wins over the one for the name alone: rank2 becomes Special, while
  // rank1 falls back to Tagged. A name without a binding, such as gun, gets neither class.
  world.manager->setActorClass(ActorsManager<Actor>::classOf<Special>(), "tower", "rank2");
  EXPECT_NE(dynamic_cast<Tagged*>(world.make("tower", "rank1").get()), nullptr);
  EXPECT_NE(dynamic_cast<Special*>(world.make("tower", "rank2").get()), nullptr);
  const std::shared_ptr<Actor> gun = world.make("gun", "light");
  EXPECT_EQ(dynamic_cast<Tagged*>(gun.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Special*>(gun.get()), nullptr);
  EXPECT_FALSE(world.manager->getActorClass("gun", "light"));
}

TEST(ActorsManager, EveryActorOwnsItsDefinitionCopy) {
  World world;
  const std::shared_ptr<Actor> a = world.make("unit", "orc");
  const std::shared_ptr<Actor> b = world.make("unit", "orc");
  EXPECT_NE(a->get_def(), b->get_def());
  EXPECT_NE(a->get_def(), world.db().getActorTypeDef("unit", "orc"));
  a->addProperty(world.property("burning"));  // writes the slowed speed into a's definition only
  EXPECT_EQ(b->get_def()->getParameterDef("speed")->defaultValue, 2);
  EXPECT_EQ(world.db().getActorTypeDef("unit", "orc")->getParameterDef("speed")->defaultValue, 2);
}

}  // namespace
}  // namespace veltmark::actor
