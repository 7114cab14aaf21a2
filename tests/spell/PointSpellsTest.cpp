/*
 * Covers the two spells cast at a point, meteor and terror, each of which creates one projectile
 * there. A test casts, fetches the projectile through watched, then steps the world and compares
 * the hits counted and the unit's hp. The order matters: watched must run after the cast, which
 * creates the projectile, and before the steps, since a projectile is disposed once it has hit and
 * earlier hits would go uncounted.
 */
#include <gtest/gtest.h>

#include "SpellFixture.h"

namespace spell::testing {
namespace {

using veltmark::signal::VltSlot;

class PointSpellsTest : public ::testing::Test {
 protected:
  // Counts the hits of the one projectile of that subtype.
  std::shared_ptr<Projectile> watched(const std::string& subName) {
    // Null if the cast made no projectile; no slot is added then, and the tests stop at their own
    // assertion.
    std::shared_ptr<Projectile> projectile = m_world->projectile("projectile2", subName);
    if (projectile)
      projectile->signalHit.addSlot(VltSlot<Projectile*>::closure([this](Projectile*) { ++hits; }));
    return projectile;
  }

  SoundsLocked m_sounds;
  SpellWorldScope m_world{makeSpellWorld()};
  int hits = 0;
};

TEST_F(PointSpellsTest, MeteorWaitsAtItsPointThenHitsThere) {
  const std::shared_ptr<Unit> unit = m_world->standingWalker(5.5, 5.5);
  const double hp = SpellWorld::hpOf(*unit);

  ASSERT_TRUE(m_world->getSpell("meteor")->activate(m_world.get(), 5, 5));
  const std::shared_ptr<Projectile> meteor = watched("meteor");
  ASSERT_TRUE(meteor);
  EXPECT_DOUBLE_EQ(meteor->xGlobal, 5);
  EXPECT_DOUBLE_EQ(meteor->yGlobal, 5);
  EXPECT_DOUBLE_EQ(meteor->zGlobal, 0);

  // 18 steps of 1/30 s: the meteor must still be waiting. The next 6 steps, up to 0.8 s, must
  // bring exactly one hit.
  m_world->run(0.6);
  EXPECT_EQ(hits, 0);
  EXPECT_FALSE(meteor->get_disposed());
  EXPECT_DOUBLE_EQ(meteor->xGlobal, 5);
  EXPECT_DOUBLE_EQ(meteor->yGlobal, 5);
  EXPECT_EQ(SpellWorld::hpOf(*unit), hp);

  m_world->run(0.2);
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(meteor->get_disposed());
  // The hp is read only after 3 more steps, as the damage need not show in the step of the hit.
  m_world->run(0.1);
  EXPECT_LT(SpellWorld::hpOf(*unit), hp);
}

TEST_F(PointSpellsTest, TerrorHitsInItsFirstStep) {
  const std::shared_ptr<Unit> unit = m_world->standingWalker(6.5, 4.5);
  const double hp = SpellWorld::hpOf(*unit);
  ASSERT_TRUE(m_world->getSpell("terror")->activate(m_world.get(), 6, 5.5));
  const std::shared_ptr<Projectile> terror = watched("terror");
  ASSERT_TRUE(terror);

  m_world->process(SpellWorld::STEP);
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(terror->get_disposed());
  m_world->run(0.1);
  EXPECT_LT(SpellWorld::hpOf(*unit), hp);
}

TEST_F(PointSpellsTest, AbsentYCountsAsTheTopRow) {
  ASSERT_TRUE(m_world->getSpell("terror")->activate(m_world.get(), 6.25));
  const std::shared_ptr<Projectile> terror = watched("terror");
  ASSERT_TRUE(terror);
  EXPECT_DOUBLE_EQ(terror->xGlobal, 6.25);
  EXPECT_DOUBLE_EQ(terror->yGlobal, 0);
}

// A unit waiting outside an entrance is off the map: neither spell reaches it.
TEST_F(PointSpellsTest, CastOffTheMapHitsNobody) {
  for (const char* name : {"meteor", "terror"}) {
    SCOPED_TRACE(name);
    const std::shared_ptr<Unit> outside = m_world->standingWalker(-0.5, 0.5);
    const double hp = SpellWorld::hpOf(*outside);
    ASSERT_TRUE(m_world->getSpell(name)->activate(m_world.get(), -0.5, 0.5));
    // Longer than the meteor's wait of at most 0.8 s, so both spells have hit by the time the unit
    // is checked.
    m_world->run(1.2);
    EXPECT_EQ(outside->getPropertiesByName("damage"), nullptr);
    EXPECT_EQ(SpellWorld::hpOf(*outside), hp);
  }
}

}  // namespace
}  // namespace spell::testing
