/*
 * Checks the manager alone, without a stage, steps or profile hooks. Completed ids are added,
 * written to JSON and read into another manager, and faulty JSON is read over a list already
 * there. The last test follows the lock signal through one dispatch to the manager's disposal.
 */
#include "tutorial/TutorialManager.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "veltmark/core/VltDisposableObject.h"

namespace tutorial {
namespace {

TEST(TutorialManagerTest, ShowedListRoundTripsThroughMap) {
  auto manager = veltmark::core::create<TutorialManager>(nullptr);
  EXPECT_EQ(manager->serializeMap(), nlohmann::json({{"showed", nlohmann::json::array()}}));
  manager->addShowed(4);
  manager->addShowed(1);
  // The repeated 4 adds nothing, and the ids keep the order of their first adding, so the map
  // reads [4,1], not [1,4].
  manager->addShowed(4);
  const nlohmann::json map = manager->serializeMap();
  EXPECT_EQ(map, nlohmann::json::parse(R"({"showed":[4,1]})"));

  auto loaded = veltmark::core::create<TutorialManager>(nullptr);
  loaded->deserializeMap(map);
  EXPECT_EQ(loaded->get_showed(), (std::vector<std::int32_t>{4, 1}));
  EXPECT_TRUE(loaded->isShowed(1));
  EXPECT_FALSE(loaded->isShowed(2));
}

TEST(TutorialManagerTest, BadStoredValuesArePassedOver) {
  auto manager = veltmark::core::create<TutorialManager>(nullptr);
  // A list with one entry shows the difference between a refused map and one that empties the
  // list.
  manager->addShowed(7);
  // Not a list, or no map at all: the list stays.
  manager->deserializeMap(nlohmann::json::parse(R"({"showed":3})"));
  manager->deserializeMap(nlohmann::json::array());
  EXPECT_EQ(manager->get_showed(), (std::vector<std::int32_t>{7}));
  // Entries that are no whole number are dropped; whole numbers are clamped,
  // and the list is taken as it is, twice stored twice kept.
  manager->deserializeMap(nlohmann::json::parse(R"({"showed":[2.9,"x",null,1e12,-1e12,2,2.0]})"));
  // 2.9, "x" and null drop out; 1e12 and -1e12 become the int32 limits; 2 and 2.0 both count as 2,
  // which leaves four entries.
  EXPECT_EQ(manager->get_showed(), (std::vector<std::int32_t>{INT32_MAX, INT32_MIN, 2, 2}));
}

TEST(TutorialManagerTest, TheLockSignalLivesUntilTheManagerIsDisposed) {
  auto manager = veltmark::core::create<TutorialManager>(nullptr);
  ASSERT_FALSE(manager->signalLockCommand.isDisposed());
  std::vector<std::pair<std::int32_t, bool>> heard;
  manager->signalLockCommand.addSlot(veltmark::signal::VltSlot<std::int32_t, bool>::closure(
      [&](std::int32_t c, bool l) { heard.emplace_back(c, l); }));
  manager->signalLockCommand.dispatch(0, true);
  EXPECT_EQ(heard, (std::vector<std::pair<std::int32_t, bool>>{{0, true}}));
  manager->dispose();
  EXPECT_TRUE(manager->signalLockCommand.isDisposed());
}

}  // namespace
}  // namespace tutorial
