/*
 * Pins the exact number sequence that Randomizer yields and the limits of its draws. Each draw
 * first advances the seed and then scales it, so random, normalizedRandom and nextSeed move along
 * one shared sequence. A new generator starts at the same place as one re-seeded by randomize()
 * without an argument.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "veltmark/math/Randomizer.h"

namespace veltmark::math {
namespace {

TEST(Randomizer, NewGeneratorDrawsTheWorkedSequence) {
  Randomizer seeds;
  for (std::int32_t expected : {150889, 560608, 96857, 593286, 423270}) {
    seeds.nextSeed();
    EXPECT_EQ(seeds.get_seed(), expected);
  }
  // A draw is the floor of n times seed / 714025: the first seed gives 100 x 150889 / 714025 =
  // 21.13, hence 21.
  Randomizer draws;
  for (std::int32_t expected : {21, 78, 13, 83, 59}) EXPECT_EQ(draws.random(100), expected);
  Randomizer normalized;
  EXPECT_DOUBLE_EQ(normalized.normalizedRandom(), 150889.0 / 714025.0);
}

TEST(Randomizer, AdvanceWrapsAsUnsigned32Bit) {
  struct Case {
    std::int32_t seed, next;
  };
  // Each next value fits seed x 4096 + 150889, kept to 32 bits and then reduced modulo 714025. For
  // -1 that is -4096 + 150889 = 146793.
  const Case cases[] = {
      {1048539, 106258},  // the largest seed that does not wrap
      {1048540, 3433},    // wraps: without the 32-bit wrap it would be 110354
      {-1, 146793},
      {std::numeric_limits<std::int32_t>::min(), 150889},  // 4096 x 2^31 wraps to 0
  };
  for (const Case& c : cases) {
    Randomizer r;
    r.randomize(c.seed);
    r.nextSeed();
    EXPECT_EQ(r.get_seed(), c.next) << c.seed;
  }
}

TEST(Randomizer, RandomRangeForZeroOneAndNegativeN) {
  Randomizer r;
  EXPECT_EQ(r.random(0), 0);
  EXPECT_EQ(r.get_seed(), 150889);  // n = 0 still advances
  r.randomize();
  EXPECT_EQ(r.random(-1), -1);  // floor(-150889 / 714025)
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(r.random(1), 0);
    // A negative n gives results from n up to 0, because the floor rounds down, away from zero; 0
    // itself needs a seed of 0.
    const std::int32_t negative = r.random(-7);
    EXPECT_GE(negative, -7);
    EXPECT_LE(negative, 0);
    const std::int32_t extreme = r.random(std::numeric_limits<std::int32_t>::max());
    EXPECT_GE(extreme, 0);
    const std::int32_t lowest = r.random(std::numeric_limits<std::int32_t>::min());
    EXPECT_LE(lowest, 0);
  }
}

TEST(Randomizer, SameSeedSameSequenceAndMixedCallsShareIt) {
  Randomizer a;
  Randomizer b;
  a.randomize(-123456789);
  b.randomize(-123456789);
  for (int i = 0; i < 100; ++i) {
    if (i % 2 == 0) {
      EXPECT_EQ(a.random(1000), b.random(1000));
    } else {
      EXPECT_EQ(a.normalizedRandom(), b.normalizedRandom());
    }
  }
  Randomizer mixed;
  mixed.normalizedRandom();
  EXPECT_EQ(mixed.random(100), 78);  // the second draw of the worked sequence
  mixed.randomize();
  EXPECT_EQ(mixed.random(100), 21);  // re-seeding restarts the sequence
}

}  // namespace
}  // namespace veltmark::math
