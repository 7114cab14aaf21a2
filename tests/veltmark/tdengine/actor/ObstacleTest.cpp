/*
 * Checks when lost durability breaks an obstacle. Each test builds a fresh world, finds the rubble
 * on the map's obstacle plot, changes or removes its durability, runs one processing and reads the
 * disposed flag. The first test steps the whole world, the others step the rubble directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "WorldFixture.h"
#include "veltmark/tdengine/actor/Obstacle.h"

namespace veltmark::tdengine {
namespace {

constexpr double STEP = 1.0 / 30.0;

// Takes the first actor that casts to an obstacle and gives null when there is none, so callers
// assert before use.
std::shared_ptr<Obstacle> rubbleOf(const testing::TestWorld& world) {
  for (const auto& actor : world.get_actors()) {
    if (auto obstacle = std::dynamic_pointer_cast<Obstacle>(actor)) return obstacle;
  }
  return nullptr;
}

TEST(ObstacleTest, BreaksAtTheFirstProcessingThatFindsItWornOut) {
  struct Case {
    double durability;
    bool broken;
  };
  // Zero already counts as worn out. NaN does not, as a comparison such as NaN <= 0 is false.
  const Case cases[] = {
      {3, false}, {0.5, false}, {0, true}, {-1, true}, {std::numeric_limits<double>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    testing::WorldScope world(testing::makeWorld());
    const auto rubble = rubbleOf(*world);
    ASSERT_TRUE(rubble) << "the map's obstacle plot stands for the rubble";
    rubble->getParameter("durability")->set_value(c.durability);
    EXPECT_FALSE(rubble->get_disposed()) << "nothing happens before the next processing";
    world->process(STEP);
    EXPECT_EQ(rubble->get_disposed(), c.broken) << "durability " << c.durability;
  }
}

TEST(ObstacleTest, ATypeWithoutDurabilityNeverBreaksThisWay) {
  testing::WorldScope world(testing::makeWorld());
  const auto rubble = rubbleOf(*world);
  ASSERT_TRUE(rubble);
  rubble->removeParameter("durability");
  rubble->process(STEP);
  EXPECT_FALSE(rubble->get_disposed());
}

TEST(ObstacleTest, TheTestRunsOncePerCallEvenWithoutAWholeStep) {
  testing::WorldScope world(testing::makeWorld());
  const auto rubble = rubbleOf(*world);
  ASSERT_TRUE(rubble);
  rubble->getParameter("durability")->set_value(0);
  rubble->process(STEP / 10);
  EXPECT_TRUE(rubble->get_disposed());
}

}  // namespace
}  // namespace veltmark::tdengine
