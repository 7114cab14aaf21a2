/*
 * Checks a gun that holds one lasting beam on its target instead of firing single shots. The
 * fixture sets up gun and boss and counts shot, XP and hit signals. Most tests step the world
 * until a beam appears, then let it run out or take away its reason to exist: the target is lost,
 * the gun is charmed or the gun is disposed. They then compare the beam, the signals and the
 * recharge timer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ShotFixture.h"
#include "veltmark/tdengine/actor/ContinuousGun.h"
#include "veltmark/tdengine/actor/PersistentProjectile.h"

namespace veltmark::tdengine {
namespace {

constexpr double STEP = testing::SHOT_STEP;

// A beam gun at (6.5, 4.5) (range 3, recharge 1 s, beams of at most 3 s)
// and a boss, too strong to fall to it, 2 tiles away; the whole world is stepped.
class ContinuousGunTest : public testing::ShotTest {
 protected:
  void SetUp() override {
    gun = std::dynamic_pointer_cast<ContinuousGun>(makeGun("gun3", "beam"));
    ASSERT_TRUE(gun);
    unit = makeUnit(6.5, 2.5, "boss");
    ASSERT_TRUE(unit);
    gun->signalShotStarted.addSlot(signal::VltSlot<Gun*>::closure([this](Gun*) { ++shotStarted; }));
    gun->signalShotEnded.addSlot(signal::VltSlot<Gun*>::closure([this](Gun*) { ++shotEnded; }));
    gun->signalXpGenerated.addSlot(signal::VltSlot<Gun*>::closure([this](Gun*) { ++xp; }));
  }

  // Steps the world until the gun holds a beam; counts the beam's hits.
  std::shared_ptr<Projectile> stepUntilBeam(double seconds) {
    for (double t = 0; t < seconds && !gun->get_projectile(); t += STEP) world->process(STEP);
    const std::shared_ptr<Projectile> beam = gun->get_projectile();
    // Connected after the step in which the beam appears, so hits are counted from the next step
    // on. The result is null if no beam came in time, which callers must check.
    if (beam) beam->signalHit.addSlot(signal::VltSlot<Projectile*>::closure([this](Projectile*) { ++hits; }));
    return beam;
  }

  void stepFor(double seconds) {
    for (double t = 0; t < seconds; t += STEP) world->process(STEP);
  }

  std::shared_ptr<ContinuousGun> gun;
  std::shared_ptr<Unit> unit;
  int shotStarted = 0;
  int shotEnded = 0;
  int xp = 0;
  int hits = 0;
};

TEST_F(ContinuousGunTest, BeamHitsEveryHalfSecondUntilMaxShotTime) {
  const std::shared_ptr<Projectile> beam = stepUntilBeam(1.5);
  ASSERT_TRUE(beam);
  EXPECT_NE(std::dynamic_pointer_cast<PersistentProjectile>(beam), nullptr);
  EXPECT_EQ(beam->get_target().get(), unit.get());
  EXPECT_EQ(shotStarted, 1);

  // The origin of the beam follows the gun.
  gun->setPosition(6.5, 4.25, 0.5);
  // The beam takes over the gun's new position during a step, not within setPosition.
  world->process(STEP);
  EXPECT_DOUBLE_EQ(beam->get_lastTargetChangedPos().get_x(), 6.5);
  EXPECT_DOUBLE_EQ(beam->get_lastTargetChangedPos().get_y(), 4.25);
  EXPECT_DOUBLE_EQ(beam->get_lastTargetChangedPos().get_z(), 0.5);

  while (gun->get_projectile()) world->process(STEP);
  EXPECT_TRUE(beam->get_disposed());
  EXPECT_EQ(shotEnded, 1);
  EXPECT_NEAR(gun->get_shotTimer(), 3, STEP * 1.01);
  // Hits come at about 0, 0.5, 1, 1.5, 2 and 2.5 s after arrival. A seventh would fall past the
  // limit of 3 s.
  EXPECT_EQ(hits, 6);  // on arrival, then every 0.5 s within 3 s
  EXPECT_EQ(xp, hits);
  EXPECT_DOUBLE_EQ(gun->get_rechargeTimer(), 1);
  // The first factor is the half second between hits and the divisor comes from the gun's range of
  // 3.
  EXPECT_DOUBLE_EQ(gun->get_xpPerShot(), 0.5 * Gun::XP_FACTOR / std::pow(3.0, 1.3));
}

TEST_F(ContinuousGunTest, WithoutMaxShotTimeTheBeamLastsWhileTheTargetIsLocked) {
  gun->removeParameter("maxShotTime");
  const std::shared_ptr<Projectile> beam = stepUntilBeam(1.5);
  ASSERT_TRUE(beam);
  // Twice the limit of 3 s that would otherwise have ended the beam.
  stepFor(6);
  EXPECT_EQ(gun->get_projectile(), beam);
  EXPECT_FALSE(beam->get_disposed());

  // An invisible unit cannot stay locked, so a single step drops target and beam. The same step
  // already counts down the recharge, which leaves 1 - STEP and not 1.
  setValue(*unit, "invisible", 1);
  world->process(STEP);
  EXPECT_EQ(gun->get_target(), nullptr);
  EXPECT_EQ(gun->get_projectile(), nullptr);
  EXPECT_TRUE(beam->get_disposed());
  EXPECT_EQ(shotEnded, 1);
  EXPECT_NEAR(gun->get_rechargeTimer(), 1 - STEP, 1e-9);
}

TEST_F(ContinuousGunTest, CharmedGunLosesItsBeamAndRestartsItsRecharge) {
  const std::shared_ptr<Projectile> beam = stepUntilBeam(1.5);
  ASSERT_TRUE(beam);
  setValue(*gun, "charmed", 1);
  stepFor(1);
  EXPECT_TRUE(beam->get_disposed());
  EXPECT_EQ(gun->get_projectile(), nullptr);
  EXPECT_EQ(shotEnded, 1);
  // After a whole second the timer still shows its full value, so it does not run while the gun is
  // charmed, and no second shot starts.
  EXPECT_DOUBLE_EQ(gun->get_rechargeTimer(), 1);
  EXPECT_EQ(shotStarted, 1);
}

TEST_F(ContinuousGunTest, DisposedGunTakesItsBeamAlong) {
  const std::shared_ptr<Projectile> beam = stepUntilBeam(1.5);
  ASSERT_TRUE(beam);
  gun->dispose();
  EXPECT_TRUE(beam->get_disposed());
  // Gives the world time to clear the disposed beam away, and would reveal a new one.
  stepFor(0.5);
  EXPECT_EQ(count("projectile3", "ray"), 0U);
}

}  // namespace
}  // namespace veltmark::tdengine
