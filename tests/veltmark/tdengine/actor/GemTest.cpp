/*
 * Checks how a gem moves and how its map record follows it: walking home, changing tiles, riding
 * on a unit and being drawn by attractors. The actor and its map object each hold a position, and
 * the map also files the object by tile, so the tests compare these with one another. A gem is
 * displaced or picked up first, then the world is stepped and the result read from the actor, the
 * record and the map.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace veltmark::tdengine {
namespace {

constexpr double STEP = 1.0 / 30.0;

class GemTest : public ::testing::Test {
 protected:
  // Gem 1 lies off its tile's centre, so that its home point and its home tile differ.
  static testing::WorldTexts texts() {
    testing::WorldTexts result;
    // The home point (8.3, 2.8) still lies in tile (8, 2), whose centre is (8.5, 2.5).
    result.map = testing::replaced(result.map, R"(<gem x="8.5" y="2.5"/>)", R"(<gem x="8.3" y="2.8"/>)");
    return result;
  }

  std::shared_ptr<Gem> gem(int number) const {
    for (const auto& actor : world->get_actors()) {
      auto found = std::dynamic_pointer_cast<Gem>(actor);
      if (found && found->number == number) return found;
    }
    return nullptr;
  }

  // Moves a gem as a dropping unit does: off the map, to the point, back on.
  void putGem(Gem& moved, double x, double y) const {
    // The record is taken off while it still has its old position and filed again with the new
    // one. The target is released last, so that the gem chooses its way from the new place.
    world->get_map()->removeGem(moved.mapObject);
    moved.setPosition(x, y, 0);
    world->get_map()->addGem(moved.mapObject);
    moved.releaseTarget();
  }

  // Counts the re-markings after a batch of gem layers, one per gem added or moved.
  void countRemarks() {
    // Call this after putGem, whose own removing and adding would otherwise be counted.
    remarks = 0;
    world->get_map()->signalMapRemarked.addSlot(remarkCounter);
  }

  testing::WorldScope world{testing::makeWorld(texts())};
  int remarks = 0;
  signal::VltSlot<std::optional<std::string>> remarkCounter =
      signal::VltSlot<std::optional<std::string>>::closure([this](std::optional<std::string> layerId) {
        // Signals that name a layer are left out; those without one mark the end of a batch.
        if (!layerId) ++remarks;
      });
};

TEST_F(GemTest, AGemOneTileFromHomeWalksToItsExactHomePoint) {
  const auto home = gem(1);
  ASSERT_TRUE(home);
  EXPECT_DOUBLE_EQ(home->get_moveTargetTolerance(), Gem::MOVE_TARGET_TOLERANCE);
  putGem(*home, 9.5, 2.5);
  // Sixty steps are 2 s, for a way of about 1.2 tiles.
  for (int i = 0; i < 60; ++i) world->process(STEP);
  EXPECT_NEAR(home->x, 8.3, 0.011);
  EXPECT_NEAR(home->y, 2.8, 0.011);
  EXPECT_NEAR(home->mapObject->x, 8.3, 0.011) << "the record keeps the gem's position";
  EXPECT_EQ(world->get_map()->getGemInTile(8, 2), home->mapObject);
}

TEST_F(GemTest, CrossingIntoAnotherTileRefilesTheGemOnceAndMovingWithinOneDoesNot) {
  const auto walker = gem(1);
  putGem(*walker, 11.5, 2.5);
  countRemarks();
  std::vector<int> columnsAtRemark;
  for (int i = 0; i < 90; ++i) {
    // Comparing the counter around each step ties a re-marking to the step in which the gem
    // crossed over.
    const int before = remarks;
    world->process(STEP);
    if (remarks != before) {
      EXPECT_EQ(remarks, before + 1) << "one re-filing per crossing";
      columnsAtRemark.push_back(static_cast<int>(std::floor(walker->x)));
      EXPECT_EQ(world->get_map()->getGemInTile(columnsAtRemark.back(), 2), walker->mapObject);
      // The gem comes from the right, so the tile just left is one column higher: on entering
      // column 10, column 11 must be empty.
      EXPECT_FALSE(world->get_map()->getGemInTile(columnsAtRemark.back() + 1, 2));
    }
  }
  // From column 11 to home in column 8 there are three crossings, and moving about within a tile
  // adds none.
  EXPECT_EQ(columnsAtRemark, (std::vector<int>{10, 9, 8}));
  EXPECT_TRUE(world->get_map()->isExit("gems", 8, 2));
  EXPECT_FALSE(world->get_map()->isExit("gems", 11, 2));
}

TEST_F(GemTest, ACarriedGemRidesOnItsCarrierAndNeitherRefilesNorChoosesTargets) {
  const auto carried = gem(1);
  auto unit = std::dynamic_pointer_cast<Unit>(world->createActor("unit", "walker"));
  ASSERT_TRUE(unit);
  unit->setPosition(8.5, 2.5, 0);
  unit->pickGem(carried.get());
  ASSERT_TRUE(carried->get_carried());
  EXPECT_TRUE(carried->get_suspended());
  // Kept for comparison by address, to show that the gem chooses no new target while it is
  // carried.
  const auto* targetBefore = carried->get_target().get();
  countRemarks();
  ASSERT_EQ(unit->get_mapLayerId(), "reverse");
  for (int i = 0; i < 60; ++i) {
    world->process(STEP);
    EXPECT_DOUBLE_EQ(carried->x, unit->x);
    EXPECT_DOUBLE_EQ(carried->mapObject->x, unit->x);
    EXPECT_DOUBLE_EQ(carried->mapObject->y, unit->y);
  }
  // A distance above 1 is more than any point of a tile has from its centre (about 0.71). The
  // carrier has surely changed tiles, so the count of 0 below means something.
  EXPECT_GT(std::hypot(unit->x - 8.5, unit->y - 2.5), 1) << "the carrier left the gem's tile";
  EXPECT_EQ(remarks, 0);
  EXPECT_EQ(carried->get_target().get(), targetBefore);
}

TEST_F(GemTest, AGemStaysAttractedWhileTheMapHasAnAttractorLeft) {
  const auto drawn = gem(2);
  // Reads the parameter anew on each call, so changes made by attractors show up at once, without
  // a step.
  const auto speed = [&] { return drawn->getParameter("speed")->get_value(); };
  const auto map = world->get_map();
  EXPECT_FALSE(drawn->get_attracted());
  EXPECT_EQ(speed(), 2);

  map->addGemAttractor(2, 2);
  map->addGemAttractor(13, 2);
  EXPECT_TRUE(drawn->get_attracted());
  EXPECT_EQ(speed(), Gem::ATTRACTED_SPEED);

  // Removes the first attractor while the one at (13, 2) stays, so the gem must keep its raised
  // speed and aim there.
  map->removeGemAttractor(2, 2);
  EXPECT_TRUE(drawn->get_attracted()) << "one attractor is left";
  EXPECT_EQ(speed(), Gem::ATTRACTED_SPEED);
  ASSERT_TRUE(drawn->get_target());
  // The gem stands near y 7.5 and the remaining attractor is in row 2, so the target has to have
  // the smaller y.
  EXPECT_LT(drawn->get_target()->get_yTarget(), drawn->y) << "heading for the attractor at (13, 2)";

  map->removeGemAttractor(13, 2);
  EXPECT_FALSE(drawn->get_attracted());
  EXPECT_EQ(speed(), 2) << "back to the type's speed";
  for (int i = 0; i < 30 * 10; ++i) world->process(STEP);
  EXPECT_NEAR(drawn->x, 12.5, 0.011) << "home again";
  EXPECT_NEAR(drawn->y, 7.5, 0.011);
}

TEST_F(GemTest, ClearingTheCarrierLetsTheGemWalkHome) {
  const auto dropped = gem(1);
  auto unit = std::dynamic_pointer_cast<Unit>(world->createActor("unit", "walker"));
  unit->setPosition(8.5, 2.5, 0);
  unit->pickGem(dropped.get());
  // Carries the gem two tiles away from home, so that it has a way to walk after being let go.
  unit->setPosition(10.5, 2.5, 0);
  world->process(STEP);
  std::vector<Gem*> left;
  unit->signalGemDropped.addSlot(
      signal::VltSlot<Unit*, Gem*>::closure([&](Unit*, Gem* gem) { left.push_back(gem); }));
  // Clearing goes through the carrier: the unit reports the drop and no longer has a gem. A second
  // call finds no carrier and must not signal again.
  dropped->clearCarrier();
  EXPECT_EQ(left, std::vector<Gem*>{dropped.get()}) << "the carrying unit lets it go";
  EXPECT_FALSE(unit->get_hasGem());
  EXPECT_FALSE(dropped->get_suspended());
  dropped->clearCarrier();
  EXPECT_EQ(left.size(), 1u) << "no carrier, nothing to do";
  unit->dispose();
  // Files the record on the map again before the gem starts its walk home, which gets 90 steps or
  // 3 s.
  world->get_map()->addGem(dropped->mapObject);
  for (int i = 0; i < 30 * 3; ++i) world->process(STEP);
  EXPECT_NEAR(dropped->x, 8.3, 0.011);
}

}  // namespace
}  // namespace veltmark::tdengine
