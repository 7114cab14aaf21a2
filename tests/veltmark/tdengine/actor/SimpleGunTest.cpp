/*
 * Checks the firing cycle of a simple gun: recharge, start of the shot, an optional wait before
 * the volley, then the volley itself. The fixture counts the gun's signals, and the tests step the
 * gun alone, so units and arrows stay where they were put and the arrows can be counted and
 * inspected. Parameters are set before stepping, as they decide the timing and the targets of the
 * next shot.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ShotFixture.h"
#include "veltmark/tdengine/actor/SimpleGun.h"

namespace veltmark::tdengine {
namespace {

constexpr double STEP = testing::SHOT_STEP;

// A simple gun at (6.5, 4.5) with its signals counted.
class SimpleGunTest : public testing::ShotTest {
 protected:
  // A failed assertion here keeps the test body from running, so the tests use the gun without
  // checking it. The number of arrows is recorded inside the experience slot, which is how a test
  // can tell whether experience came before or after the volley.
  void SetUp() override {
    gun = std::dynamic_pointer_cast<SimpleGun>(makeGun("gun", "arrow"));
    ASSERT_TRUE(gun);
    gun->signalChargeStarted.addSlot(signal::VltSlot<Gun*>::closure([this](Gun*) { ++chargeStarted; }));
    gun->signalShotStarted.addSlot(signal::VltSlot<Gun*>::closure([this](Gun*) { ++shotStarted; }));
    gun->signalXpGenerated.addSlot(signal::VltSlot<Gun*>::closure([this](Gun*) {
      ++xp;
      arrowsAtXp.push_back(count("projectile", "arrow"));
    }));
  }

  // Steps the gun alone until a shot starts; false when none did in time.
  bool stepUntilShot(double seconds) {
    // Compares with the count on entry, so shots from an earlier call do not end this one.
    const int before = shotStarted;
    for (double t = 0; t < seconds; t += STEP) {
      gun->process(STEP);
      if (shotStarted > before) return true;
    }
    return false;
  }

  std::shared_ptr<SimpleGun> gun;
  int chargeStarted = 0;
  int shotStarted = 0;
  int xp = 0;
  std::vector<std::size_t> arrowsAtXp;
};

TEST_F(SimpleGunTest, WithoutPreShotTimeTheVolleyLeavesInTheStepOfTheShot) {
  setValue(*gun, "preShotTime", 0);
  const std::shared_ptr<Unit> unit = makeUnit(6.5, 2.5);
  ASSERT_TRUE(stepUntilShot(2));
  EXPECT_EQ(chargeStarted, 1);
  EXPECT_EQ(xp, 1);
  EXPECT_EQ(arrowsAtXp, std::vector<std::size_t>{0});  // experience before the volley
  const auto arrows = world->getActors("projectile", "arrow");
  ASSERT_EQ(arrows.size(), 1U);
  EXPECT_EQ(arrows[0]->get_target().get(), unit.get());
  EXPECT_DOUBLE_EQ(arrows[0]->xGlobal, 6.5);
  EXPECT_DOUBLE_EQ(arrows[0]->yGlobal, 4.5);
  EXPECT_EQ(countProperties(*arrows[0], "damage"), 1U);  // the rules of "shot"
  EXPECT_FALSE(gun->get_shotInProgress());
  // The recharge starts over from the full 1 in the very step of the shot, with nothing of that
  // step taken off.
  EXPECT_DOUBLE_EQ(gun->get_rechargeTimer(), 1);
}

TEST_F(SimpleGunTest, TheVolleyAimsAtTheTargetsOfTheMomentItLeaves) {
  setValue(*gun, "preShotTime", 0.3);
  setValue(*gun, "multiTarget", 3);
  makeUnit(6.5, 2.5);
  ASSERT_TRUE(stepUntilShot(2));
  EXPECT_TRUE(gun->get_shotInProgress());
  EXPECT_EQ(count("projectile", "arrow"), 0U);
  // This unit arrives after the shot has started and still gets an arrow, as targets are gathered
  // when the volley leaves. With multiTarget at 3 and two units in reach, two arrows fly.
  makeUnit(7.5, 4.5);
  // The wait of 0.3 is nine steps. Seven steps reach about 0.23 and ten reach about 0.33, so the
  // checks keep clear of rounding around the ninth.
  for (int i = 0; i < 7; ++i) gun->process(STEP);
  EXPECT_EQ(count("projectile", "arrow"), 0U);
  for (int i = 0; i < 3; ++i) gun->process(STEP);
  EXPECT_EQ(count("projectile", "arrow"), 2U);
  EXPECT_FALSE(gun->get_shotInProgress());
}

TEST_F(SimpleGunTest, WithoutLockedTargetTheTimerFallsAndTheGunFiresOnLock) {
  // Three seconds take the timer from 1 down to -2. It passes zero once, so the charge is
  // signalled once even though no shot can follow.
  for (int i = 0; i < 90; ++i) gun->process(STEP);
  EXPECT_NEAR(gun->get_rechargeTimer(), -2, 1e-9);
  EXPECT_EQ(chargeStarted, 1);
  EXPECT_EQ(shotStarted, 0);
  makeUnit(6.5, 2.5);
  gun->process(STEP);
  EXPECT_EQ(shotStarted, 1);
  EXPECT_DOUBLE_EQ(gun->get_rechargeTimer(), 1);  // the overshoot is dropped
}

TEST_F(SimpleGunTest, CharmedGunTurnsButItsTimersStandStill) {
  setValue(*gun, "charmed", 1);
  const std::shared_ptr<Unit> unit = makeUnit(6.5, 2.5);
  // Two seconds would be enough to fire, so an unchanged timer shows that the charm stops the
  // clock and not just the shot.
  const double timer = gun->get_rechargeTimer();
  for (int i = 0; i < 60; ++i) gun->process(STEP);
  EXPECT_EQ(gun->get_target().get(), unit.get());
  EXPECT_TRUE(gun->get_targetLocked());
  EXPECT_DOUBLE_EQ(gun->get_rechargeTimer(), timer);
  EXPECT_EQ(shotStarted + chargeStarted + xp, 0);
  setValue(*gun, "charmed", 0);
  EXPECT_TRUE(stepUntilShot(1.1));
}

// The locks and the stop flag are the names the world's rules give: the
// game's names hold no gun in a world whose rules name others.
TEST_F(SimpleGunTest, OnlyTheWorldsRulesLockOrStopAGun) {
  // These rules replace the fixture's own, so "charmed", "dwarfSmoke" and "lockGun" become
  // ordinary names that neither stop nor suspend the gun.
  ActorRules rules;
  rules.gunLocks = {"frost"};
  rules.gunStopFlag = "stilled";
  world->set_actorRules(rules);
  const std::shared_ptr<Unit> unit = makeUnit(6.5, 2.5);
  setValue(*gun, "charmed", 1);
  addProperty(*gun, "dwarfSmoke");
  addProperty(*gun, "lockGun");
  EXPECT_FALSE(gun->get_suspended());
  EXPECT_TRUE(stepUntilShot(1.1));

  setValue(*gun, "stilled", 1);
  const double timer = gun->get_rechargeTimer();
  for (int i = 0; i < 30; ++i) gun->process(STEP);
  EXPECT_DOUBLE_EQ(gun->get_rechargeTimer(), timer);
  setValue(*gun, "stilled", 0);
  // The handle is kept because the lock is lifted by removing this very property. While it is
  // there the gun is suspended and without a target; afterwards it must find the unit again by
  // itself.
  const std::shared_ptr<actor::Property> frost = addProperty(*gun, "frost");
  EXPECT_TRUE(gun->get_suspended());
  EXPECT_EQ(gun->get_target(), nullptr);
  gun->removeProperty(frost.get());
  EXPECT_FALSE(gun->get_suspended());
  EXPECT_TRUE(stepUntilShot(1.1));
  EXPECT_EQ(gun->get_target().get(), unit.get());
}

TEST_F(SimpleGunTest, GunThatTargetsItselfSplashesOverItsRange) {
  auto cannon = std::dynamic_pointer_cast<SimpleGun>(makeGun("gun2", "cannon", 4.5, 2.5));
  ASSERT_TRUE(cannon);
  setValue(*cannon, "targetsGun", 1);
  setValue(*cannon, "preShotTime", 0);
  makeUnit(4.5, 3.5);
  // Stops at the first bomb, so a second shot cannot spoil the count. Seventy steps, about 2.3
  // seconds, bound the wait.
  for (int i = 0; i < 70 && count("projectile2", "bomb") == 0; ++i) cannon->process(STEP);
  const auto bombs = world->getActors("projectile2", "bomb");
  ASSERT_EQ(bombs.size(), 1U);
  // The cannon aims at the ground: the point under itself.
  ASSERT_TRUE(bombs[0]->get_target());
  EXPECT_DOUBLE_EQ(bombs[0]->get_target()->get_xTarget(), 4.5);
  EXPECT_DOUBLE_EQ(bombs[0]->get_target()->get_yTarget(), 2.5);
  // The splash radius is taken from the gun's range, here 4, in place of the bomb's own.
  EXPECT_DOUBLE_EQ(bombs[0]->getParameter("splashRadius")->get_value(), 4);
}

TEST_F(SimpleGunTest, GunThatDisposesAfterShotStillSendsItsVolley) {
  setValue(*gun, "preShotTime", 0);
  setValue(*gun, "disposeAfterShot", 1);
  makeUnit(6.5, 2.5);
  ASSERT_TRUE(stepUntilShot(2));
  // The gun is disposed in the step that sends the volley. The fixture's shared pointer keeps the
  // object readable for this check.
  EXPECT_TRUE(gun->get_disposed());
  EXPECT_EQ(count("projectile", "arrow"), 1U);
}

}  // namespace
}  // namespace veltmark::tdengine
