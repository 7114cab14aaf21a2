/*
 * Checks a projectile that stays on its target and hits again and again instead of ending with its
 * first hit. Each ray is created on the spot it aims at, so it arrives in its first active step,
 * and a slot on its hit signal counts the hits. With processPeriod at 0 the time given to process
 * is handled as one step, which lets the tests predict hits and the remaining timer exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ShotFixture.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/tdengine/actor/PersistentProjectile.h"

namespace veltmark::tdengine {
namespace {

using PersistentProjectileTest = testing::ShotTest;

TEST_F(PersistentProjectileTest, OneLongStepHoldsSeveralHitsUntilAHitEndsThem) {
  struct Case {
    const char* name;
    bool groundTarget;
    // What the first hit does besides hitting.
    std::function<void(PersistentProjectile&, Unit&)> onFirstHit;
    int hits;
    double timerAfter;
  };
  // The figures fit hits 0.5 apart that start on arrival: in 1.2 they fall at 0, 0.5 and 1.0, and
  // 0.3 remains until the one at 1.5. Disposing either side during the first hit must stop the
  // rest of the same step and leave the timer at 0.
  const std::vector<Case> cases = {
      {"on a unit", false, [](PersistentProjectile&, Unit&) {}, 3, 0.3},
      {"on the ground", true, [](PersistentProjectile&, Unit&) {}, 3, 0.3},
      {"the hit disposes the target", false, [](PersistentProjectile&, Unit& u) { u.dispose(); }, 1, 0},
      {"the hit disposes the projectile", false, [](PersistentProjectile& p, Unit&) { p.dispose(); }, 1, 0},
  };
  for (const Case& c : cases) {
    const std::shared_ptr<Unit> unit = makeUnit(6.5, 2.5);
    const auto ray = make<PersistentProjectile>("projectile3", "ray", 6.5, 2.5, 0.5);
    ASSERT_TRUE(ray) << c.name;
    ray->processPeriod = 0;  // one step with all the time
    if (c.groundTarget) {
      ray->setTarget(std::make_shared<actor::topdown::Vector2DTarget>(6.5, 2.5));
    } else {
      ray->setTarget(unit);
    }
    int hits = 0;
    ray->signalHit.addSlot(signal::VltSlot<Projectile*>::closure([&](Projectile*) {
      if (++hits == 1) c.onFirstHit(*ray, *unit);
    }));
    ray->process(1.2);
    EXPECT_EQ(hits, c.hits) << c.name;
    EXPECT_NEAR(ray->get_hitTimer(), c.timerAfter, 1e-9) << c.name;
    ray->dispose();
  }
}

TEST_F(PersistentProjectileTest, HitsAreNotEndsAndASuspendedRayWaits) {
  const std::shared_ptr<Unit> unit = makeUnit(6.5, 2.5);
  const auto ray = make<PersistentProjectile>("projectile3", "ray", 6.5, 2.5);
  ASSERT_TRUE(ray);
  ray->processPeriod = 0;
  ray->setTarget(unit);
  int hits = 0;
  ray->signalHit.addSlot(signal::VltSlot<Projectile*>::closure([&](Projectile*) { ++hits; }));
  ray->setSuspended();
  ray->process(1.2);
  EXPECT_EQ(hits, 0);
  ray->removeSuspended();
  // The 1.2 spent suspended is not made up for: this step brings one hit, not three.
  ray->process(0.1);
  EXPECT_EQ(hits, 1);  // the first hit comes in the step of the arrival
  EXPECT_FALSE(ray->get_disposed());
  // This makes 0.4 since arrival, short of the second hit; the next 0.2 makes 0.6 and passes it.
  ray->process(0.3);
  EXPECT_EQ(hits, 1);
  ray->process(0.2);
  EXPECT_EQ(hits, 2);
  EXPECT_FALSE(ray->get_disposed());
}

}  // namespace
}  // namespace veltmark::tdengine
