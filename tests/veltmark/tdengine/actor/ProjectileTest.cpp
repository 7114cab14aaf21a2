/*
 * Checks what a projectile does in flight, on arrival and when it hits: direct damage, splash, and
 * the burst of arrows a cluster shell spawns. Most tests call hit directly, so that position and
 * target are known exactly; the flight tests step only the arrow while units stand still. Effects
 * are read back as "damage" properties on the units or on the spawned arrows, so a count of 1
 * means one application.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ShotFixture.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"

namespace veltmark::tdengine {
namespace {

using actor::topdown::Vector2DTarget;

constexpr double STEP = testing::SHOT_STEP;

class ProjectileTest : public testing::ShotTest {
 protected:
  // A projectile loaded as a cannon's shot loads it.
  std::shared_ptr<Projectile> makeLoaded(const std::string& name, const std::string& subName, double x,
                                         double y, double z = 0) {
    const std::shared_ptr<Projectile> projectile = make<Projectile>(name, subName, x, y, z);
    // The cannon stands far from the units of these tests and only lends the rules of its "shot"
    // to the projectile. A projectile that could not be created comes back as null, so callers
    // assert on it.
    const std::shared_ptr<Gun> cannon = makeGun("gun2", "cannon", 0.5, 9.5);
    if (projectile && cannon) cannon->act("shot", projectile.get());
    return projectile;
  }

  // Connects the fixture's counter to the hit signal. The return value is a copy taken at this
  // moment; later hits show only in the member. Connecting the same projectile twice would count
  // each of its hits twice.
  int hitSignals(Projectile& projectile) {
    projectile.signalHit.addSlot(signal::VltSlot<Projectile*>::closure([this](Projectile*) { ++hits; }));
    return hits;
  }

  // The arrows a burst made, in creation order.
  std::vector<std::shared_ptr<actor::topdown::TopDownActor>> arrows() const {
    return world->getActors("projectile", "arrow");
  }

  int hits = 0;
};

TEST_F(ProjectileTest, GroundHitWithoutSplashHitsNobodyYetSpawns) {
  // The one scripted value fixes the direction of the first arrow: 0.25 of a full turn has cosine
  // 0 and sine 1, so a target 2 away from (6.5, 2.5) lies at (6.5, 4.5).
  const veltmark::testing::ScriptedRandom random({0.25});
  const std::shared_ptr<Unit> unit = makeUnit(6.5, 2.5);
  const std::shared_ptr<Projectile> shell = make<Projectile>("projectile2", "cluster", 6.5, 2.5, 0.5);
  ASSERT_TRUE(shell);
  hitSignals(*shell);
  // Taken after the unit and the shell exist, so that draws made while creating them do not count
  // as draws of the hit.
  const std::size_t drawsBefore = random.draws();
  Vector2DTarget ground(6.5, 2.5);
  shell->hit(&ground);

  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(shell->get_disposed());
  EXPECT_EQ(countProperties(*unit, "damage"), 0U);
  // Only one arrow of the burst takes its direction by chance, hence a single draw for three
  // arrows.
  EXPECT_EQ(random.draws(), drawsBefore + 1);

  const auto burst = arrows();
  ASSERT_EQ(burst.size(), 3U);
  for (const auto& arrow : burst) {
    EXPECT_DOUBLE_EQ(arrow->xGlobal, 6.5);
    EXPECT_DOUBLE_EQ(arrow->yGlobal, 2.5);
    EXPECT_DOUBLE_EQ(arrow->zGlobal, 0.5);
  }
  // 2 away at a quarter turn, at the shell's height.
  ASSERT_TRUE(burst[0]->get_target());
  EXPECT_NEAR(burst[0]->get_target()->get_xTarget(), 6.5, 1e-12);
  EXPECT_NEAR(burst[0]->get_target()->get_yTarget(), 4.5, 1e-12);
  EXPECT_DOUBLE_EQ(burst[0]->get_target()->get_zTarget(), 0.5);
  EXPECT_EQ(countProperties(*burst[0], "damage"), 1U);
  // A fixed point, and no "spawns" rules.
  ASSERT_TRUE(burst[1]->get_target());
  EXPECT_DOUBLE_EQ(burst[1]->get_target()->get_xTarget(), 5);
  EXPECT_DOUBLE_EQ(burst[1]->get_target()->get_yTarget(), 6);
  EXPECT_DOUBLE_EQ(burst[1]->get_target()->get_zTarget(), 0.5);
  EXPECT_EQ(countProperties(*burst[1], "damage"), 0U);
  // No target from the burst: it looks for one of its own.
  EXPECT_EQ(burst[2]->get_target(), nullptr);
  EXPECT_EQ(countProperties(*burst[2], "damage"), 1U);
}

TEST_F(ProjectileTest, SpawnsMayBeBarredFromTheOriginalTargets) {
  const std::shared_ptr<Unit> hitUnit = makeUnit(6.5, 2.5);
  const std::shared_ptr<Unit> barred = makeUnit(7.5, 2.5);
  const std::shared_ptr<Projectile> shell = make<Projectile>("projectile2", "cluster", 6.5, 2.5);
  ASSERT_TRUE(shell);
  // The ban must be in place before the hit, because the arrows get their banned targets when they
  // are spawned.
  shell->addIllegalTarget(barred.get());
  shell->hit(hitUnit.get());
  EXPECT_EQ(countProperties(*hitUnit, "damage"), 1U);
  EXPECT_EQ(countProperties(*barred, "damage"), 0U);

  const auto burst = arrows();
  ASSERT_EQ(burst.size(), 3U);
  // The first arrow is barred both from the unit just struck and from the one the shell itself was
  // barred from. The third arrow's spawn carries no such bar, so both units stay open to it.
  EXPECT_FALSE(burst[0]->targetIsLegal(hitUnit.get()));
  EXPECT_FALSE(burst[0]->targetIsLegal(barred.get()));
  EXPECT_TRUE(burst[2]->targetIsLegal(hitUnit.get()));
  EXPECT_TRUE(burst[2]->targetIsLegal(barred.get()));
}

TEST_F(ProjectileTest, SplashHitsEveryActorInItsRadiusOnceEvenUnseen) {
  struct Case {
    const char* name;
    double x, y;
    bool invisible;
    bool hit;
  };
  // The bomb bursts at (6.5, 4.5) with a radius of 1.5.
  const std::vector<Case> cases = {
      {"inside", 7.5, 4.5, false, true},
      {"on the edge", 6.5, 6.0, false, true},
      {"outside", 4.5, 4.5, false, false},
      {"invisible inside", 5.5, 4.5, true, true},
      {"invisible outside", 8.5, 5.5, true, false},
  };
  // Kept in the order of the cases, since the checks below pair them by index. Distances from the
  // burst are 1, 1.5, 2, 1 and about 2.24, so the edge case shows that a distance equal to the
  // radius still counts.
  std::vector<std::shared_ptr<Unit>> units;
  for (const Case& c : cases) {
    units.push_back(makeUnit(c.x, c.y));
    if (c.invisible) setValue(*units.back(), "invisible", 1);
  }
  const std::shared_ptr<Projectile> bomb = makeLoaded("projectile2", "bomb", 6.5, 4.5);
  ASSERT_TRUE(bomb);
  // The bomb starts without the parameter and ends with it at 0, although the invisible unit was
  // hit: the splash sees the invisible only for its own search and must not leave that sight
  // behind.
  ASSERT_EQ(bomb->getParameter("seeInvisible"), nullptr);
  bomb->hit(units[0].get());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(countProperties(*units[i], "damage"), cases[i].hit ? 1U : 0U) << cases[i].name;
  ASSERT_NE(bomb->getParameter("seeInvisible"), nullptr);
  EXPECT_EQ(bomb->getParameter("seeInvisible")->get_value(), 0);

  const std::shared_ptr<Projectile> seeing = makeLoaded("projectile2", "bomb", 6.5, 4.5);
  setValue(*seeing, "seeInvisible", 1);
  // A null target is allowed here: the splash works from the bomb's own position. A bomb that
  // could already see the invisible keeps its 1 afterwards instead of being reset to 0.
  seeing->hit(nullptr);
  EXPECT_EQ(seeing->getParameter("seeInvisible")->get_value(), 1);
  EXPECT_EQ(countProperties(*units[0], "damage"), 2U);
}

TEST_F(ProjectileTest, ArrivalPutsTheProjectileOnTheTargetAndHits) {
  const std::shared_ptr<Unit> unit = makeUnit(6.5, 2.5);
  const std::shared_ptr<Projectile> arrow = makeLoaded("projectile", "arrow", 6.5, 4.5);
  ASSERT_TRUE(arrow);
  int launches = 0;
  arrow->signalLaunched.addSlot(signal::VltSlot<Projectile*>::closure([&](Projectile*) { ++launches; }));
  arrow->setTarget(unit);
  // At most one second of flight. The limit keeps the test from hanging if the arrow never
  // arrives.
  for (int i = 0; i < 30 && !arrow->get_disposed(); ++i) arrow->process(STEP);
  EXPECT_EQ(launches, 1);
  EXPECT_TRUE(arrow->get_launched());
  EXPECT_TRUE(arrow->get_disposed());
  // Compared without tolerance beyond rounding: arrival copies the target's place, whereas a
  // position advanced by speed and step would stop short of it or pass it.
  EXPECT_DOUBLE_EQ(arrow->xGlobal, unit->get_xTarget());
  EXPECT_DOUBLE_EQ(arrow->yGlobal, unit->get_yTarget());
  EXPECT_DOUBLE_EQ(arrow->zGlobal, unit->get_zTarget());
  EXPECT_EQ(countProperties(*unit, "damage"), 1U);
}

TEST_F(ProjectileTest, LosingItsTargetTheProjectileTakesAnotherOrEnds) {
  const std::shared_ptr<Unit> first = makeUnit(6.5, 2.5);
  const std::shared_ptr<Unit> second = makeUnit(7.5, 4.5);
  const std::shared_ptr<Projectile> arrow = make<Projectile>("projectile", "arrow", 6.5, 4.5);
  ASSERT_TRUE(arrow);
  arrow->setTarget(first);
  // The arrow learns of the death in its next processing, where it switches to the remaining unit.
  // Once that one is dead too, no candidate is left and the arrow is disposed.
  first->die();
  arrow->process(STEP);
  EXPECT_EQ(arrow->get_target().get(), second.get());
  second->die();
  arrow->process(STEP);
  EXPECT_TRUE(arrow->get_disposed());
}

}  // namespace
}  // namespace veltmark::tdengine
