/*
 * Checks that a seeded source repeats its draws and that scripted draws become valid indices.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Random.h"
#include "veltmark/math/RandomSource.h"

namespace veltmark::math {
namespace {

TEST(RandomSource, ASeedReplaysTheDrawsWhateverThePlatformSourceDoes) {
  RandomSource::seed(2026);
  std::vector<double> first;
  for (int i = 0; i < 8; ++i) first.push_back(RandomSource::next());
  RandomSource::seed(2026);
  for (int i = 0; i < 8; ++i) {
    // An extra platform draw before each comparison would shift the sequence if both used one
    // generator.
    platform::random();
    const double draw = RandomSource::next();
    EXPECT_EQ(draw, first[static_cast<std::size_t>(i)]);
    EXPECT_GE(draw, 0.0);
    EXPECT_LT(draw, 1.0);
  }
}

TEST(RandomSource, ScriptedDrawsAndIndexesStayInRange) {
  const double script[] = {0.0, 0.999, 1.0, -0.5, 0.5};
  std::size_t at = 0;
  RandomSource::set([&] { return script[at++ % 5]; });
  // Traced for 4: 0.999 * 4 = 3.996 gives 3, 1.0 would give 4 and is held at 3, -0.5 is raised to
  // 0, and 0.5 gives 2.
  const std::size_t expected[] = {0, 3, 3, 0, 2};
  for (const std::size_t index : expected) EXPECT_EQ(RandomSource::nextIndex(4), index);
  EXPECT_EQ(RandomSource::nextIndex(0), 0u);
  // Removes the script, which refers to local variables that end with this test.
  RandomSource::set(nullptr);
}

}  // namespace
}  // namespace veltmark::math
