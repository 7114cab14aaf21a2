/*
 * Checks the spells that need no target point: two that raise a resource and one that creates
 * guns. The resource tests set gold and mana to known values, cast, and read both back, so a spell
 * that touched the wrong one would show. The bounds come from the fixture's parameters, 0 to
 * 100000 for gold and 0 to 100 for mana.
 */
#include <gtest/gtest.h>

#include "SpellFixture.h"
#include "veltmark/tdengine/actor/Gun.h"

namespace spell::testing {
namespace {

class PowerUpSpellsTest : public ::testing::Test {
 protected:
  SoundsLocked m_sounds;
  SpellWorldScope m_world{makeSpellWorld()};
};

TEST_F(PowerUpSpellsTest, GoldRisesByAThousandAndManaFillsUp) {
  m_world->gold->set_value(250);
  m_world->mana->set_value(40);
  EXPECT_TRUE(m_world->getSpell("addGold")->activate(m_world.get()));
  EXPECT_EQ(m_world->gold->get_value(), 1250);
  EXPECT_EQ(m_world->mana->get_value(), 40);
  EXPECT_TRUE(m_world->getSpell("addMana")->activate(m_world.get()));
  EXPECT_EQ(m_world->mana->get_value(), 100);
  EXPECT_EQ(m_world->gold->get_value(), 1250);
  // Gold stays within its bounds.
  m_world->gold->set_value(99500);
  EXPECT_TRUE(m_world->getSpell("addGold")->activate(m_world.get()));
  // 99500 + 1000 would be 100500; the parameter's upper bound cuts it to 100000, and the cast
  // still succeeds.
  EXPECT_EQ(m_world->gold->get_value(), 100000);
}

TEST_F(PowerUpSpellsTest, AWorldWithoutResourcesRefusesBothUnchanged) {
  // From here on the fixture answers resource requests with the base world's method instead of its
  // own gold and mana.
  m_world->keepsResources = false;
  m_world->gold->set_value(250);
  m_world->mana->set_value(40);
  int activations = 0;
  m_world->signalSpellActivated.addSlot(
      veltmark::signal::VltSlot<veltmark::tdengine::spells::Spell*, double, double>::closure(
          [&](veltmark::tdengine::spells::Spell*, double, double) { ++activations; }));
  for (const char* name : {"addGold", "addMana"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(m_world->getSpell(name)->activate(m_world.get()));
  }
  // Activation is signalled even for a refused cast, so a listener can't take the signal as proof
  // of success.
  EXPECT_EQ(activations, 2);
  EXPECT_EQ(m_world->gold->get_value(), 250);
  EXPECT_EQ(m_world->mana->get_value(), 40);
}

TEST_F(PowerUpSpellsTest, ArmageddonCreatesItsTwoGunsUnplaced) {
  int created = 0;
  m_world->signalGunCreated.addSlot(veltmark::signal::VltSlot<veltmark::tdengine::Gun*>::closure(
      [&](veltmark::tdengine::Gun*) { ++created; }));
  EXPECT_TRUE(m_world->getSpell("armageddon")->activate(m_world.get()));
  EXPECT_EQ(created, 2);
  const auto first = m_world->getActors("gun", "hellfire");
  const auto second = m_world->getActors("gun2", "doomCloud");
  ASSERT_EQ(first.size(), 1U);
  ASSERT_EQ(second.size(), 1U);
  // Neither a parent nor a map object: the gun belongs to the world's actors but occupies no place
  // on the map.
  EXPECT_EQ(first.front()->get_parent(), nullptr);
  EXPECT_EQ(m_world->getMapObjectByActor(first.front().get()), nullptr);
  // They live on their own definitions in the world's steps.
  m_world->run(1);
}

}  // namespace
}  // namespace spell::testing
