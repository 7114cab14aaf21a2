/*
 * Checks the bonus list as a table of numbers addressed by slot id: reads outside it answer 0,
 * writes past its end enlarge it up to a bound, and a percentage turns into a multiplier. Every
 * test builds its own list, so no state passes from one to the next.
 */
#include "metagame/PlayerBonuses.h"

#include <gtest/gtest.h>

#include "metagame/SkillData.h"
#include "platform/Trace.h"

namespace metagame {
namespace {

TEST(PlayerBonuses, FreshListAnswersZeroAndFactorOne) {
  PlayerBonuses bonuses;
  EXPECT_EQ(bonuses.size(), 33u);
  for (std::int32_t id = -1; id <= 33; ++id) {
    EXPECT_EQ(bonuses.getBonus(id), 0.0) << id;
    EXPECT_EQ(bonuses.getBonusAsFactor(id), 1.0) << id;
  }
}

TEST(PlayerBonuses, FactorsFollowTheSignOfK) {
  PlayerBonuses bonuses;
  bonuses.setBonus(5, 15);
  bonuses.setBonus(27, 25);
  // The factor is 1 + k * bonus / 100 with k = 1 by default, so 15 gives 1.15, or 0.85 for k = -1.
  EXPECT_DOUBLE_EQ(bonuses.getBonusAsFactor(5), 1.15);
  EXPECT_DOUBLE_EQ(bonuses.getBonusAsFactor(5, 1), 1.15);
  EXPECT_DOUBLE_EQ(bonuses.getBonusAsFactor(5, -1), 0.85);
  EXPECT_DOUBLE_EQ(bonuses.getBonusAsFactor(27, -1), 0.75);
}

TEST(PlayerBonuses, SetBonusGrowsTheListUpToABound) {
  PlayerBonuses bonuses;
  bonuses.setBonus(40, 2.0);
  EXPECT_EQ(bonuses.size(), 41u);
  for (std::int32_t id = 33; id < 40; ++id) EXPECT_EQ(bonuses.getBonus(id), 0.0) << id;
  EXPECT_EQ(bonuses.getBonus(40), 2.0);

  platform::TraceCapture trace;
  // A negative id is ignored without a trace; an id above the bound is refused with one line,
  // hence two after the next two calls.
  bonuses.setBonus(-1, 9.0);
  EXPECT_EQ(trace.lines(), 0);
  bonuses.setBonus(PlayerBonuses::MAX_BONUS_ID + 1, 9.0);
  bonuses.setBonus(INT32_MAX, 9.0);
  EXPECT_EQ(bonuses.size(), 41u);
  EXPECT_EQ(trace.lines(), 2);
  EXPECT_EQ(bonuses.getBonus(PlayerBonuses::MAX_BONUS_ID + 1), 0.0);

  bonuses.setBonus(PlayerBonuses::MAX_BONUS_ID, 3.0);
  EXPECT_EQ(bonuses.size(), static_cast<std::size_t>(PlayerBonuses::MAX_BONUS_ID + 1));
  EXPECT_EQ(bonuses.getBonus(PlayerBonuses::MAX_BONUS_ID), 3.0);
}

TEST(PlayerBonuses, ApplySkillReplacesTheSlot) {
  PlayerBonuses bonuses;
  bonuses.applySkill(SkillData(12, 10, "", ""));
  bonuses.applySkill(SkillData(12, 30, "", ""));
  EXPECT_EQ(bonuses.getBonus(12), 30.0);
}

}  // namespace
}  // namespace metagame
