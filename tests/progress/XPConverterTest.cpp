/*
 * Pins the experience table and the conversions built on it: from experience to rank, to progress
 * inside the rank, and back from a rank to its threshold.
 */
#include "progress/XPConverter.h"

#include <gtest/gtest.h>

namespace progress {
namespace {

TEST(XPConverter, ThresholdsFollowTheGrowingStepRule) {
  ASSERT_EQ(XPConverter::getMaxRank(), 51);
  const auto& table = XPConverter::RANK_TABLE;
  EXPECT_EQ(table[0], 300);
  // The steps run 400, 600, 900, 1300, so the thresholds are 300, 700, 1300, 2200, 3500.
  std::int32_t step = 400;
  for (std::size_t i = 1; i < table.size(); ++i) {
    EXPECT_EQ(table[i] - table[i - 1], step) << "entry " << i;
    // The n-th growth of the step is 100 x (n + 1).
    step += 100 * static_cast<std::int32_t>(i + 1);
  }
}

TEST(XPConverter, RanksAndProgressWithinARank) {
  struct Case {
    std::int32_t xp, rank, cur, next;
  };
  // Progress counts from the rank's own threshold: rank 50 begins at 1974700, so 2097499 is 122799
  // of 122800. At the top rank both figures are 0.
  const Case cases[] = {
      {0, 1, 0, 300},      {299, 1, 299, 300}, {300, 2, 0, 400}, {2097499, 50, 122799, 122800},
      {2097500, 51, 0, 0}, {-40, 1, -40, 300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XPConverter::getRankByXp(c.xp), c.rank) << c.xp;
    EXPECT_EQ(XPConverter::getCurXP(c.xp), c.cur) << c.xp;
    EXPECT_EQ(XPConverter::getNextXP(c.xp), c.next) << c.xp;
  }
}

TEST(XPConverter, ThresholdOfRankAndTheCap) {
  // Rank 52 still has a threshold although 51 is the highest rank; ranks outside the table give 0.
  const std::pair<std::int32_t, std::int32_t> thresholds[] = {{1, 0},        {0, 0},        {-5, 0}, {2, 300},
                                                              {51, 2097500}, {52, 2225300}, {53, 0}};
  for (const auto& [rank, xp] : thresholds) EXPECT_EQ(XPConverter::getXpByRank(rank), xp) << rank;

  EXPECT_EQ(XPConverter::validateXp(3000000), 2097500);
  EXPECT_EQ(XPConverter::validateXp(2097500), 2097500);
  EXPECT_EQ(XPConverter::validateXp(12345), 12345);
  // Only the upper end is limited; negative experience passes through.
  EXPECT_EQ(XPConverter::validateXp(-7), -7);
  // Capped experience never reaches the last entry's rank.
  EXPECT_EQ(XPConverter::getRankByXp(XPConverter::validateXp(INT32_MAX)), 51);
}

}  // namespace
}  // namespace progress
