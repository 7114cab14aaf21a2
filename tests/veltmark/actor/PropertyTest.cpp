/*
 * Drives single properties by hand, calling process and checkLifeTime directly instead of stepping
 * the manager, to pin when they trigger and when they expire. Processing advances the lifetime in
 * whole periods and fires triggers, but expiry happens only in checkLifeTime, so a test can look
 * at the lifetime between the two. Several expectations allow for the rounding error of summing
 * 1/30 s.
 */
#include "veltmark/actor/Property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "veltmark/actor/ActorTestSupport.h"

namespace veltmark::actor {
namespace {

using database::PropertyDef;
using database::PropertyState;
using testing::World;

// The numbers after the state are the passive duration, the active duration, the trigger period
// and the trigger delay, so the order here differs from that of this function's parameters.
std::shared_ptr<PropertyDef> activeDef(double delay, double period, double duration = 100) {
  return std::make_shared<PropertyDef>("p", &PropertyState::ACTIVE, 100, duration, period, delay);
}

// Lifetimes (in whole periods) at which the property triggered.
std::vector<int> triggerPeriods(Property& property, double seconds, bool oneCall) {
  // Rounding turns a lifetime such as 0.4999999 s back into period 15, where a plain cast would
  // give 14.
  std::vector<int> periods;
  property.signalTriggered.addSlot(signal::VltSlot<Property*>::closure(
      [&periods](Property* p) { periods.push_back(static_cast<int>(std::lround(p->get_lifetime() * 30))); }));
  if (oneCall) {
    property.process(seconds);
  } else {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 30)); ++i) property.process(World::STEP);
  }
  return periods;
}

TEST(Property, TriggersAfterItsDelayThenEveryPeriodInTheSamePeriodsWhateverTheCalls) {
  World world;
  const std::shared_ptr<Property> separate = world.manager->createPropertyByDef(activeDef(0.5, 1));
  const std::shared_ptr<Property> together = world.manager->createPropertyByDef(activeDef(0.5, 1));
  const std::vector<int> periods = triggerPeriods(*separate, 2.5, false);
  ASSERT_EQ(periods.size(), 2u);
  // Sums of 1/30 s may land a hair beside 0.5 s, so the first trigger may be one period off 15.
  // The gap to the next one has to be exactly 30 periods, and one long call has to give the same
  // list as 75 short ones.
  EXPECT_NEAR(periods[0], 15, 1);
  EXPECT_EQ(periods[1] - periods[0], 30);
  EXPECT_EQ(triggerPeriods(*together, 2.5, true), periods);
}

TEST(Property, ZeroPeriodTriggersEveryPeriodAndNegativeDelayAtOnce) {
  World world;
  const std::shared_ptr<Property> zero = world.manager->createPropertyByDef(activeDef(-1, 0));
  // 0.1 s holds three periods, and a trigger period of 0 fires once in each of them rather than
  // looping without end.
  EXPECT_EQ(triggerPeriods(*zero, 0.1, false), (std::vector<int>{1, 2, 3}));
  // Comparisons with NaN are false, so a trigger time of NaN is never reached.
  const std::shared_ptr<Property> never =
      world.manager->createPropertyByDef(activeDef(std::numeric_limits<double>::quiet_NaN(), 1));
  EXPECT_TRUE(triggerPeriods(*never, 1, false).empty());
}

TEST(Property, PassiveNeverTriggersAndExpiresAfterItsDurationStrictly) {
  World world;
  auto def = std::make_shared<PropertyDef>("p", &PropertyState::PASSIVE, 1, 5, 0, 0);
  const std::shared_ptr<Property> property = world.manager->createPropertyByDef(def);
  EXPECT_TRUE(triggerPeriods(*property, 1, false).empty());
  EXPECT_EQ(property->get_duration(), 1);
  // The first second was processed without a lifetime check, so the property is still alive and
  // can start again from zero.
  property->resetLifetime();
  property->process(1.0);  // whole periods: a hair short of or at 1 s
  const double lifetime = property->get_lifetime();
  property->checkLifeTime();
  // Compares with the measured lifetime, since rounding decides whether thirty periods pass 1 s.
  EXPECT_EQ(property->get_disposed(), lifetime > 1);
  property->process(World::STEP);
  property->checkLifeTime();
  EXPECT_TRUE(property->get_disposed());
}

TEST(Property, ActivateAndDeactivateSwitchDurations) {
  World world;
  auto def = std::make_shared<PropertyDef>("p", &PropertyState::PASSIVE, 3, 7, 1, 0.25);
  const std::shared_ptr<Property> property = world.manager->createPropertyByDef(def);
  EXPECT_EQ(property->get_state(), &PropertyState::PASSIVE);
  property->process(0.5);
  property->activate();
  EXPECT_EQ(property->get_state(), &PropertyState::ACTIVE);
  EXPECT_EQ(property->get_duration(), 7);
  // The trigger time starts again from the delay of 0.25 s, and the 0.5 s spent passive does not
  // count towards it.
  EXPECT_EQ(property->get_triggerTime(), 0.25);
  EXPECT_EQ(property->get_lifetime(), 0);
  property->deactivate();
  EXPECT_EQ(property->get_duration(), 3);
}

}  // namespace
}  // namespace veltmark::actor

namespace veltmark::actor {
namespace {

// Lifetimes end strictly after their duration: a lifetime that lands exactly
// on the duration keeps the property (periods of 0.25 s sum without error).
TEST(Property, LifetimeEqualToTheDurationDoesNotExpire) {
  World world;
  auto def = std::make_shared<database::PropertyDef>("p", &database::PropertyState::PASSIVE, 0.5, 5, 0, 0);
  const std::shared_ptr<Property> property = world.manager->createPropertyByDef(def);
  // Must be set before processing, so that process(0.5) runs as two periods of 0.25 s.
  property->processPeriod = 0.25;
  property->process(0.5);
  ASSERT_EQ(property->get_lifetime(), 0.5);
  property->checkLifeTime();
  EXPECT_FALSE(property->get_disposed());
  // The third period brings the lifetime to 0.75 s, now above the duration of 0.5 s.
  property->process(0.25);
  property->checkLifeTime();
  EXPECT_TRUE(property->get_disposed());
}

}  // namespace
}  // namespace veltmark::actor
