/*
 * Casts the spell that sends displaced gems back to their initial places and checks the state
 * before, during and after the flight. The helpers set up the two cases it handles: a gem lying
 * away from home and a gem in a walker's hands. A cast gives each such gem a projectile as its
 * carrier, the steps of the world fly it home, and expectHome then checks the end state. The gem's
 * map record is followed throughout: off the map while carried, back on it once the gem lies down.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SpellFixture.h"

namespace spell::testing {
namespace {

using veltmark::tdengine::map::GemObject;

// The fixture map's gems lie at (8.5, 2.5) and (12.5, 7.5).
class GemsReturnSpellTest : public ::testing::Test {
 protected:
  // Sorts the gems by their initial x, so the tests don't depend on the order in which the world
  // lists them.
  void SetUp() override {
    for (const auto& actor : m_world->getActors("gem")) {
      const auto gem = std::dynamic_pointer_cast<Gem>(actor);
      ASSERT_TRUE(gem && gem->mapObject);
      (gem->mapObject->xInitial == 8.5 ? first : second) = gem;
    }
    ASSERT_TRUE(first && second);
  }

  // A walker took the first gem away and died on (6.5, 4.5): it lies there.
  void dropFirstAway() {
    const std::shared_ptr<Unit> unit = m_world->standingWalker(8.5, 2.5);
    unit->pickGem(first.get());
    first->setPosition(6.5, 4.5, 0);
    unit->dropGem();
    unit->dispose();
    ASSERT_FALSE(first->get_carried());
    ASSERT_EQ(onMap(first), 1);
  }

  // A walker picked the second gem up and walks on with it.
  std::shared_ptr<Unit> carrySecond() {
    auto unit = std::dynamic_pointer_cast<Unit>(m_world->createActor("unit", "walker"));
    unit->setPosition(12.5, 7.5, 0);
    unit->pickGem(second.get());
    // These 15 steps take the walker off the gem's initial place; a gem still at home would not be
    // sent by a cast.
    m_world->run(0.5);
    return unit;
  }

  // Carriers come in the world's order of actors, and disposed ones drop out, so an empty list
  // means that nothing is flying.
  std::vector<std::shared_ptr<Projectile>> carriers() const {
    std::vector<std::shared_ptr<Projectile>> found;
    for (const auto& actor : m_world->getActors("projectile", "gemCarrier")) {
      found.push_back(std::dynamic_pointer_cast<Projectile>(actor));
    }
    return found;
  }

  // How often the gem's record lies on the map.
  int onMap(const std::shared_ptr<Gem>& gem) const {
    // A count rather than a search: 0 while the gem is carried, 1 when it lies, and 2 would show a
    // record put back twice.
    const auto& gems = m_world->get_map()->get_gems();
    return static_cast<int>(std::count(gems.begin(), gems.end(), gem->mapObject));
  }

  // Compares the record, not the actor, and without tolerance: a gem counts as home only when both
  // coordinates equal the initial ones.
  static bool displaced(const Gem& gem) {
    return gem.mapObject->x != gem.mapObject->xInitial || gem.mapObject->y != gem.mapObject->yInitial;
  }

  void expectHome(const std::shared_ptr<Gem>& gem) {
    EXPECT_FALSE(gem->get_carried());
    EXPECT_FALSE(gem->get_suspended());
    EXPECT_FALSE(gem->mapObject->touched);
    EXPECT_DOUBLE_EQ(gem->xGlobal, gem->mapObject->xInitial);
    EXPECT_DOUBLE_EQ(gem->yGlobal, gem->mapObject->yInitial);
    EXPECT_DOUBLE_EQ(gem->zGlobal, 0);
    EXPECT_FALSE(displaced(*gem));
    EXPECT_EQ(onMap(gem), 1);
  }

  bool cast() { return m_world->getSpell("gemsReturn")->activate(m_world.get()); }

  // Declared before the world and therefore destroyed after it, so sounds stay locked while the
  // world is disposed.
  SoundsLocked m_sounds;
  SpellWorldScope m_world{makeSpellWorld()};
  std::shared_ptr<Gem> first;
  std::shared_ptr<Gem> second;
};

TEST_F(GemsReturnSpellTest, ADroppedAndACarriedGemRideHome) {
  dropFirstAway();
  const std::shared_ptr<Unit> walker = carrySecond();
  ASSERT_TRUE(second->get_carried());
  ASSERT_TRUE(displaced(*second));
  ASSERT_EQ(onMap(second), 0);
  // Read before the cast, because the expected launch height builds on the height at which the
  // walker held the gem.
  const double secondHeight = second->zGlobal;
  // The dropped gem has been walking home meanwhile.
  ASSERT_TRUE(displaced(*first));
  const double firstX = first->xGlobal;
  const double firstY = first->yGlobal;

  ASSERT_TRUE(cast());
  const auto sent = carriers();
  ASSERT_EQ(sent.size(), 2U);
  // In the world's order of gems; the one taken from its carrier starts higher.
  EXPECT_DOUBLE_EQ(sent[0]->xGlobal, firstX);
  EXPECT_DOUBLE_EQ(sent[0]->yGlobal, firstY);
  EXPECT_DOUBLE_EQ(sent[0]->zGlobal, 0);
  EXPECT_DOUBLE_EQ(sent[1]->xGlobal, second->xGlobal);
  EXPECT_DOUBLE_EQ(sent[1]->zGlobal, secondHeight + GemsReturnSpell::CARRIED_LAUNCH_HEIGHT);
  EXPECT_EQ(first->carrier.get(), sent[0].get());
  EXPECT_EQ(second->carrier.get(), sent[1].get());
  EXPECT_EQ(onMap(first), 0);
  EXPECT_FALSE(walker->get_hasGem());

  // Losing the gem must not stop the walker: it has to move within the next 6 steps, still
  // empty-handed.
  const double walkerX = walker->xGlobal;
  const double walkerY = walker->yGlobal;
  m_world->run(0.2);
  EXPECT_TRUE(walkerX != walker->xGlobal || walkerY != walker->yGlobal);
  EXPECT_FALSE(walker->get_hasGem());
  // Gone before it could fetch the gem again.
  walker->dispose();
  m_world->run(4);
  EXPECT_TRUE(sent[0]->get_disposed());
  EXPECT_TRUE(sent[1]->get_disposed());
  expectHome(first);
  expectHome(second);
  // The spell must also forget the pairs it tracked, or a later cast would take these gems for
  // ones still in flight.
  EXPECT_TRUE(m_world->spell<GemsReturnSpell>("gemsReturn")->get_projectileGems().empty());
}

TEST_F(GemsReturnSpellTest, StolenGemsAndGemsAtHomeStay) {
  const std::shared_ptr<Unit> thief = carrySecond();
  second->stolen = true;
  // Shows that the gem is away from home, so that only the stolen mark can be what keeps it from
  // being sent.
  ASSERT_TRUE(displaced(*second));
  // A cast that finds nothing to send still succeeds.
  EXPECT_TRUE(cast());
  EXPECT_TRUE(carriers().empty());
  EXPECT_EQ(second->carrier.get(), thief.get());
  EXPECT_EQ(onMap(first), 1);
}

TEST_F(GemsReturnSpellTest, ASecondCastInFlightAddsEachGemOnce) {
  dropFirstAway();
  const std::shared_ptr<Unit> walker = carrySecond();
  ASSERT_TRUE(cast());
  walker->dispose();
  m_world->run(0.1);
  const auto sent = carriers();
  ASSERT_EQ(sent.size(), 2U);
  EXPECT_TRUE(cast());
  // Compares the pointers in order, so replacing a carrier with a new one would fail as surely as
  // adding a third.
  EXPECT_TRUE(carriers() == sent);
  EXPECT_EQ(first->carrier.get(), sent[0].get());
  EXPECT_EQ(second->carrier.get(), sent[1].get());

  m_world->run(4);
  expectHome(first);
  expectHome(second);
  // Home again, the gems are picked up and sent anew.
  EXPECT_TRUE(cast());
  EXPECT_TRUE(carriers().empty());
}

}  // namespace
}  // namespace spell::testing
