/*
 * Checks that codes 0, 1 and 2 give mana, gold and premium, and that the neighbours on both sides,
 * 3 and -1, give an empty optional, not an exception.
 */
#include "veltmark/tdengine/GameResources.h"

#include <gtest/gtest.h>

#include <optional>

namespace veltmark::tdengine {
namespace {

TEST(GameResourcesTest, CodesMapToTheThreeResourcesOnly) {
  EXPECT_EQ(GameResources::getResourceByCode(0), GameResource::MANA);
  EXPECT_EQ(GameResources::getResourceByCode(1), GameResource::GOLD);
  EXPECT_EQ(GameResources::getResourceByCode(2), GameResource::PREMIUM);
  EXPECT_EQ(GameResources::getResourceByCode(3), std::nullopt);
  EXPECT_EQ(GameResources::getResourceByCode(-1), std::nullopt);
}

}  // namespace
}  // namespace veltmark::tdengine
