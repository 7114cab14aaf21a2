/*
 * Checks a gun that gathers suspended projectiles on an orbit around itself and launches them one
 * at a time at a locked target. The fixture records launches and XP signals in lists and counters.
 * The tests step the gun until enough charges wait, then add a unit, end a charge or dispose the
 * gun and look at what is left waiting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "ShotFixture.h"
#include "veltmark/tdengine/actor/ChargeGun.h"

namespace veltmark::tdengine {
namespace {

constexpr double STEP = testing::SHOT_STEP;

// The smallest turn between two headings.
double angleGap(double a, double b) { return std::fabs(std::atan2(std::sin(a - b), std::cos(a - b))); }

// A charging gun at (6.5, 4.5): at most 3 charges on an orbit of 0.5; the
// gun alone is stepped, so launched charges stay where they were.
class ChargeGunTest : public testing::ShotTest {
 protected:
  void SetUp() override {
    gun = std::dynamic_pointer_cast<ChargeGun>(makeGun("gun5", "orb"));
    ASSERT_TRUE(gun);
    // Set after construction, when the first recharge of 1 s is already running. Charges therefore
    // arrive at about 1, 3 and 5 s, which explains the 3.1 s and 5.1 s used below.
    setValue(*gun, "rechargeTime", 2);
    gun->signalChargeLaunched.addSlot(
        signal::VltSlot<Projectile*>::closure([this](Projectile* charge) { launched.push_back(charge); }));
    gun->signalXpGenerated.addSlot(signal::VltSlot<Gun*>::closure([this](Gun*) { ++xp; }));
  }

  void stepFor(double seconds) {
    // The small margin keeps a rounding error in the summed time from adding a step.
    for (double t = 0; t < seconds - 1e-9; t += STEP) gun->process(STEP);
  }

  std::shared_ptr<ChargeGun> gun;
  std::vector<Projectile*> launched;
  int xp = 0;
};

TEST_F(ChargeGunTest, ChargesGatherOnAnEvenlySpacedTurningOrbit) {
  // The first charge comes one recharge (of the first definition: 1 s) after construction.
  stepFor(0.9);
  EXPECT_TRUE(gun->get_charges().empty());
  stepFor(0.2);
  EXPECT_EQ(gun->get_charges().size(), 1U);
  stepFor(4);
  EXPECT_EQ(gun->get_charges().size(), 3U);
  const double timer = gun->get_rechargeTimer();
  stepFor(3);
  EXPECT_EQ(gun->get_charges().size(), 3U);
  EXPECT_DOUBLE_EQ(gun->get_rechargeTimer(), timer);  // stands still while full

  const std::vector<std::shared_ptr<Projectile>>& charges = gun->get_charges();
  const double first = std::atan2(charges[0]->yGlobal - 4.5, charges[0]->xGlobal - 6.5);
  // The product keeps growing while atan2 stays within one turn, so the two are compared by their
  // angular gap.
  EXPECT_NEAR(angleGap(first, gun->get_lifetime() * ChargeGun::CHARGES_ROTATION_SPEED), 0, 1e-6);
  for (std::size_t i = 0; i < charges.size(); ++i) {
    const double dx = charges[i]->xGlobal - 6.5;
    const double dy = charges[i]->yGlobal - 4.5;
    EXPECT_NEAR(std::hypot(dx, dy), 0.5, 1e-9) << i;
    // Three charges stand a third of a turn apart: 0, 120 and 240 degrees ahead of the first.
    EXPECT_NEAR(angleGap(std::atan2(dy, dx) - first, 2 * std::numbers::pi / 3 * static_cast<double>(i)), 0,
                1e-9)
        << i;
    EXPECT_TRUE(charges[i]->get_suspended()) << i;
    EXPECT_EQ(charges[i]->get_target().get(), gun.get()) << i;
  }
  EXPECT_EQ(xp, 0);
}

TEST_F(ChargeGunTest, LaunchesTakeTheNewestChargeAtMostEveryHalfSecond) {
  stepFor(5.1);
  ASSERT_EQ(gun->get_charges().size(), 3U);
  std::vector<Projectile*> waiting;
  for (const auto& charge : gun->get_charges()) waiting.push_back(charge.get());

  const std::shared_ptr<Unit> unit = makeUnit(6.5, 2.5);
  gun->process(STEP);
  ASSERT_EQ(launched.size(), 1U);
  // Charges wait in order of arrival, so the newest is the last one, index 2, and index 1 follows.
  EXPECT_EQ(launched[0], waiting[2]);
  EXPECT_FALSE(launched[0]->get_suspended());
  EXPECT_EQ(launched[0]->get_target().get(), unit.get());
  EXPECT_EQ(xp, 1);
  // Still inside the pause of half a second; the further 0.1 s passes it.
  stepFor(0.45);
  EXPECT_EQ(launched.size(), 1U);
  stepFor(0.1);
  ASSERT_EQ(launched.size(), 2U);
  EXPECT_EQ(launched[1], waiting[1]);
}

TEST_F(ChargeGunTest, WithoutWaitingChargeNothingIsLaunched) {
  makeUnit(6.5, 2.5);
  // Ends before the first charge arrives at 1 s. The target is locked and the shot timer has run
  // out, so the missing charge alone holds the launch back.
  stepFor(0.9);
  EXPECT_TRUE(gun->get_targetLocked());
  EXPECT_TRUE(gun->get_shotTimer() < 0);
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(xp, 0);
}

TEST_F(ChargeGunTest, AChargeEndedElsewhereNoLongerWaits) {
  stepFor(5.1);
  ASSERT_EQ(gun->get_charges().size(), 3U);
  // Holding the pointer keeps the object alive, so its address cannot be reused by a new charge
  // and confuse the comparison.
  const std::shared_ptr<Projectile> lost = gun->get_charges()[1];
  lost->dispose();
  gun->process(STEP);
  ASSERT_EQ(gun->get_charges().size(), 2U);
  EXPECT_NE(gun->get_charges()[0], lost);
  EXPECT_NE(gun->get_charges()[1], lost);
  // One recharge of 2 s fills the free place again.
  stepFor(2);
  EXPECT_EQ(gun->get_charges().size(), 3U);
}

TEST_F(ChargeGunTest, DisposedGunTakesItsWaitingChargesAlong) {
  stepFor(3.1);
  // A copy, since the gun's own list may change when the gun is disposed.
  const std::vector<std::shared_ptr<Projectile>> charges = gun->get_charges();
  ASSERT_EQ(charges.size(), 2U);
  gun->dispose();
  for (const auto& charge : charges) EXPECT_TRUE(charge->get_disposed());
}

}  // namespace
}  // namespace veltmark::tdengine
