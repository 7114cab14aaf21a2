/*
 * Checks how a holder, here a tower with two child guns, coordinates its guns: they refuse each
 * other's targets unless concentrated fire is allowed, guns added or removed later join or leave
 * that rule, and kills counted by a gun raise the holder's own count. Each test gets a fresh world
 * with the "twin" tower and two walkers near it. No test advances the simulation, so targets
 * change only where a test sets or releases them.
 */
#include "veltmark/tdengine/actor/GunHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace veltmark::tdengine::testing {
namespace {

// A tower with two guns: the arrow (radius 3.5) first, the cannon (4) second.
WorldTexts twinTexts() {
  WorldTexts texts;
  // The replacement text repeats the cannon tower's opening line at its end, so that definition
  // stays whole after the new one.
  texts.actors = replaced(texts.actors, "      <actor name=\"tower\" subName=\"cannon\">",
                          "      <actor name=\"tower\" subName=\"twin\">\n"
                          "        <actorReferences>\n"
                          "          <childActors>\n"
                          "            <actorReference name=\"gun\" subName=\"arrow\"/>\n"
                          "            <actorReference name=\"gun2\" subName=\"cannon\"/>\n"
                          "          </childActors>\n"
                          "        </actorReferences>\n"
                          "      </actor>\n"
                          "      <actor name=\"tower\" subName=\"cannon\">");
  return texts;
}

class GunHolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    twin = std::dynamic_pointer_cast<Tower>(world->createActor("tower", "twin"));
    twin->setPosition(8.5, 3.5, 0);
    for (const double x : {7.5, 8.5}) {
      units.push_back(std::dynamic_pointer_cast<Unit>(world->createActor("unit", "walker")));
      units.back()->setPosition(x, 2.5, 0);
    }
    // gun() indexes the list without a check; a fatal failure here keeps the test body from
    // running.
    ASSERT_EQ(twin->get_guns().size(), 2u);
  }
  Gun& gun(std::size_t i) const { return *twin->get_guns()[i]; }
  bool legal(std::size_t gunIndex, std::size_t unitIndex) const {
    return gun(gunIndex).targetIsLegal(units[unitIndex].get());
  }

  // Declared first, so it is destroyed last, after the handles to its actors.
  WorldScope world{makeWorld(twinTexts())};
  std::shared_ptr<Tower> twin;
  std::vector<std::shared_ptr<Unit>> units;
};

TEST_F(GunHolderTest, GunsOfOneHolderDoNotShareATarget) {
  // Without this, a later refusal could come from range or state and not from sharing.
  ASSERT_TRUE(legal(1, 0));
  gun(0).setTarget(units[0]);
  EXPECT_FALSE(legal(1, 0));
  EXPECT_TRUE(legal(1, 1));
  // The gun that holds the target still finds it legal.
  EXPECT_TRUE(legal(0, 0));
  gun(0).releaseTarget();
  EXPECT_TRUE(legal(1, 0));
}

TEST_F(GunHolderTest, ConcentratedFireLetsThemShare) {
  twin->addParameter(std::make_shared<core::parameter::ParameterDef>("allowConcentratedFire"))->set_value(1);
  gun(0).setTarget(units[0]);
  EXPECT_TRUE(legal(1, 0));
}

TEST_F(GunHolderTest, AddedAndRemovedGunsTakeOverAndLeaveTheTargets) {
  gun(0).setTarget(units[0]);
  const auto extra = std::dynamic_pointer_cast<Gun>(world->createActor("gun", "arrow"));
  // The extra gun has its target before it joins, so the holder must reckon with a target it never
  // saw being set.
  extra->setTarget(units[1]);
  twin->addChildActor(extra);
  ASSERT_EQ(twin->get_guns().size(), 3u);
  EXPECT_FALSE(extra->targetIsLegal(units[0].get()));
  EXPECT_FALSE(legal(0, 1));
  EXPECT_FALSE(legal(1, 1));

  twin->removeChildActor(extra.get());
  EXPECT_EQ(twin->get_guns().size(), 2u);
  EXPECT_TRUE(extra->targetIsLegal(units[0].get()));
  EXPECT_TRUE(legal(0, 1));
  EXPECT_TRUE(legal(1, 1));
  // Unit 0 is still held by the first gun; the removal freed only unit 1.
  EXPECT_FALSE(legal(1, 0));
}

TEST_F(GunHolderTest, TheFirstGunSpeaksForTheHolder) {
  // The arrow's radius, although the cannon reaches 4.
  EXPECT_DOUBLE_EQ(twin->get_range(), 3.5);
  EXPECT_DOUBLE_EQ(twin->get_damage(), 10);
  EXPECT_DOUBLE_EQ(twin->get_fireRate(), 1);
  // Without a gun: the holder's own radius.
  const auto archer = std::dynamic_pointer_cast<GunHolder>(world->createActor("tower", "archer"));
  archer->get_children().front()->dispose();
  EXPECT_TRUE(archer->get_guns().empty());
  EXPECT_DOUBLE_EQ(archer->get_range(), 3.5);
  EXPECT_DOUBLE_EQ(archer->get_damage(), 0);
}

TEST_F(GunHolderTest, OnlyARisingKillCountIsAnnounced) {
  int announced = 0;
  twin->signalUnitKilled.addSlot(
      signal::VltSlot<GunHolder*>::closure([&announced](GunHolder*) { ++announced; }));
  // The rises to 2 and from 1 to 3 are announced; the repeat and the fall are not.
  for (const int count : {2, 2, 1, 3}) twin->set_killCount(count);
  EXPECT_EQ(twin->get_killCount(), 3);
  EXPECT_EQ(announced, 2);
  // The gun's rise of 1 is added to the holder's 3.
  gun(1).set_killCount(1);
  EXPECT_EQ(twin->get_killCount(), 4);
  EXPECT_EQ(announced, 3);
}

}  // namespace
}  // namespace veltmark::tdengine::testing
