/*
 * Checks how a mission's record counts enemies and gems and turns them into an experience reward.
 * A test creates a record, sets the totals, then reports kills and escapes, and reads back the
 * factors, the result and the reward. Totals have to come first, because kills are capped at the
 * total of their kind. The reward is the level's base multiplied by the sum of the factors, and a
 * result of 0, a defeat, takes some of those factors away. Each test disposes its record, after
 * which the counters are gone.
 */
#include "mission/stats/MissionStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "veltmark/core/VltDisposableObject.h"

namespace mission {
namespace {

using veltmark::core::create;

// Level 1 with 20 regular enemies all killed, 2 of 4 champions killed and
// 3 gems kept, skill bonus 10 %.
std::shared_ptr<MissionStats> finishedLevelOne() {
  // The constructor takes an index from 0, while levelNum counts from 1, so this is level 1 with a
  // base of 300.
  auto stats = create<MissionStats>(0, "day");
  stats->setGemsCounter(3);
  stats->addEnemy(MissionStats::KIND_REGULAR, 20);
  for (int i = 0; i < 20; ++i) stats->addKilledEnemy(MissionStats::KIND_REGULAR);
  stats->addEnemy(MissionStats::KIND_CHAMPION, 4);
  stats->addKilledEnemy(MissionStats::KIND_CHAMPION);
  stats->addKilledEnemy(MissionStats::KIND_CHAMPION);
  // In percent: 10 becomes a factor of 0.1.
  stats->skillBonus = 10;
  return stats;
}

TEST(MissionStats, NewRecord) {
  auto stats = create<MissionStats>(4, "night");
  EXPECT_EQ(stats->levelNum, 5);
  EXPECT_EQ(stats->levelMode, "night");
  // A new record starts at the best result, 3, before any gems are set; events can then lower it.
  EXPECT_EQ(stats->missionResult, 3);
  // The gems counter's definition really carries the name "games", so a lookup by name has to use
  // that spelling.
  EXPECT_EQ(stats->gems->def->name, "games");
  EXPECT_EQ(stats->enemies->def->maxValue, 0);
  // Counters with no total give no factor instead of dividing by zero.
  EXPECT_EQ(stats->getEnemiesBonus(), 0);
  EXPECT_EQ(stats->getGemsBonus(), 0);
  EXPECT_FALSE(stats->hasChampionsBonus());
  EXPECT_FALSE(stats->hasBossBonus());
  EXPECT_FALSE(stats->hasSkillBonus());
  stats->dispose();
}

// The factors add up to 1.0 + 0.05 + 0.05 + 0.1 + 0.1 = 1.3, and 300 * 1.3 = 390.
TEST(MissionStats, FullWinOnLevelOneEarns390) {
  auto stats = finishedLevelOne();
  EXPECT_DOUBLE_EQ(stats->getEnemiesBonus(), 1.0);
  EXPECT_DOUBLE_EQ(stats->getChampionsBonus(), 0.05);
  EXPECT_DOUBLE_EQ(stats->getGemsBonus(), 0.05);
  EXPECT_DOUBLE_EQ(stats->getSkillBonus(), 0.1);
  EXPECT_DOUBLE_EQ(stats->getRatingBonus(), 0.1);
  EXPECT_EQ(stats->getBossesBonus(), 0);
  // A sum of decimal fractions is not exact in binary, hence the tolerance. The reward below must
  // still be exactly 390, so a sum slightly under 1.3 may not be cut to 389.
  EXPECT_NEAR(stats->getTotalBonus(), 1.3, 1e-9);
  EXPECT_EQ(stats->getXPReward(), 390);
  EXPECT_TRUE(stats->hasChampionsBonus());
  EXPECT_TRUE(stats->hasSkillBonus());
  stats->dispose();
}

// With the champion, gem and rating factors gone, 1.0 + 0.1 remains: 300 * 1.1 = 330.
TEST(MissionStats, EveryGemLostEarns330) {
  auto stats = finishedLevelOne();
  stats->enemyEscaped(3);
  EXPECT_EQ(stats->missionResult, 0);
  EXPECT_TRUE(stats->isFail());
  // Two champions were killed, so this 0 comes from the defeat and not from the count.
  EXPECT_EQ(stats->getChampionsBonus(), 0);
  EXPECT_EQ(stats->getGemsBonus(), 0);
  EXPECT_EQ(stats->getRatingBonus(), 0);
  EXPECT_FALSE(stats->hasChampionsBonus());
  EXPECT_EQ(stats->getXPReward(), 330);
  stats->dispose();
}

TEST(MissionStats, FactorsRoundToHundredths) {
  auto stats = create<MissionStats>(0, "day");
  stats->addEnemy(MissionStats::KIND_REGULAR, 3);
  stats->addKilledEnemy(MissionStats::KIND_REGULAR);
  EXPECT_DOUBLE_EQ(stats->getEnemiesBonus(), 0.33);
  // 0.125 is exact in binary, a true tie at 12.5 hundredths, and it must go up; rounding to even
  // would give 0.12.
  EXPECT_DOUBLE_EQ(MissionStats::roundFactor(0.125), 0.13);
  EXPECT_DOUBLE_EQ(MissionStats::roundFactor(2.0 / 3.0), 0.67);
  // Not-a-number, as 0/0 would give, becomes 0 so that it can't spread into the reward.
  EXPECT_EQ(MissionStats::roundFactor(std::nan("")), 0);
  stats->dispose();
}

TEST(MissionStats, KillsStopAtTheTotalOfTheirKind) {
  auto stats = create<MissionStats>(0, "day");
  stats->addEnemy(MissionStats::KIND_BOSS);
  stats->addKilledEnemy(MissionStats::KIND_BOSS);
  stats->addKilledEnemy(MissionStats::KIND_BOSS);
  stats->addKilledEnemy(MissionStats::KIND_CHAMPION);
  // 7 is no known kind: neither its total nor its kill may land in the regular counter.
  stats->addEnemy(7, 5);
  stats->addKilledEnemy(7);
  EXPECT_EQ(stats->bosses->get_value(), 1);
  EXPECT_EQ(stats->champions->get_value(), 0);
  EXPECT_EQ(stats->enemies->def->maxValue, 0);
  EXPECT_TRUE(stats->hasBossBonus());
  // A killed boss sets hasBossBonus, yet its factor is 0 here, so one can't be worked out from the
  // other.
  EXPECT_EQ(stats->getBossesBonus(), 0);
  stats->dispose();
}

// A defeat pays the share of the enemies killed of the level's base; a win
// with the same kills adds its rating and gems on top, so it never pays less
// on the same level. Across levels the base grows (300, 400, 700), so a late
// defeat on level 3 outearns a win on level 1 or 2.
TEST(MissionStats, AWinPaysNoLessThanADefeatWithTheSameKillsOnTheSameLevel) {
  const auto played = [](int levelIndex, int killed, int of, bool lost) {
    auto stats = create<MissionStats>(levelIndex, "day");
    stats->setGemsCounter(3);
    stats->addEnemy(MissionStats::KIND_REGULAR, of);
    for (int i = 0; i < killed; ++i) stats->addKilledEnemy(MissionStats::KIND_REGULAR);
    // Three escapes take every gem and make a defeat. The win loses one gem, so it is compared
    // without the best result.
    stats->enemyEscaped(lost ? 3 : 1);
    // Set after the escapes, since enemyEscaped changes nothing once the mission is over.
    stats->missionIsOver = true;
    // Read before dispose(), which takes the counters away.
    const int reward = stats->getXPReward();
    stats->dispose();
    return reward;
  };
  for (int level = 0; level < 24; ++level) {
    for (int killed : {0, 17, 50, 83, 94, 100}) {
      EXPECT_GE(played(level, killed, 100, false), played(level, killed, 100, true))
          << "level " << level + 1 << ", " << killed << " of 100 killed";
    }
  }
  // 700 * 0.83 = 581, and below 700 * 0.94 = 658.
  EXPECT_EQ(played(2, 83, 100, true), 581) << "a defeat late on level 3";
  EXPECT_EQ(played(2, 94, 100, true), 658);
  EXPECT_LT(played(0, 100, 100, false), 581) << "any win on level 1";
  EXPECT_LT(played(1, 100, 100, false), 581) << "a win on level 2 with a gem lost";
}

TEST(MissionStats, ResultTransitions) {
  auto stats = create<MissionStats>(0, "day");
  stats->setGemsCounter(3);
  // Counts of zero or less must be ignored; subtracting -2 would add gems.
  stats->enemyEscaped(0);
  stats->enemyEscaped(-2);
  EXPECT_EQ(stats->missionResult, 3);
  EXPECT_EQ(stats->gems->get_value(), 3);

  // A pick-up lowers the result but not the counter: it is still 3, so the two escapes that follow
  // leave 1.
  stats->gemPickedUp();
  EXPECT_EQ(stats->missionResult, 2);
  stats->enemyEscaped(2);
  EXPECT_EQ(stats->missionResult, 1);
  EXPECT_TRUE(stats->isLastGem());
  // A pick-up after an escape does not improve the result.
  stats->gemPickedUp();
  EXPECT_EQ(stats->missionResult, 1);

  // Frozen once the mission is over.
  stats->missionIsOver = true;
  stats->enemyEscaped(1);
  EXPECT_EQ(stats->missionResult, 1);
  EXPECT_EQ(stats->gems->get_value(), 1);

  stats->missionIsOver = false;
  // Five escapes with one gem left: the counter stops at 0 instead of going to -4.
  stats->enemyEscaped(5);
  EXPECT_EQ(stats->gems->get_value(), 0);
  EXPECT_EQ(stats->missionResult, 0);
  stats->dispose();
}

TEST(MissionStats, LevelTableBounds) {
  struct Case {
    int levelIndex;
    bool known;
    int xp;
  };
  // Both edges of the table: indexes 0 to 23 have a base, their neighbours -1 and 24 have none.
  for (const Case c : {Case{-1, false, 0}, Case{0, true, 300}, Case{23, true, 100000}, Case{24, false, 0}}) {
    auto stats = finishedLevelOne();
    // Overwrites the level of a finished record, so the base must be looked up from levelNum at
    // each call.
    stats->levelNum = c.levelIndex + 1;
    EXPECT_EQ(stats->getLevelXP().has_value(), c.known) << c.levelIndex;
    EXPECT_EQ(stats->getLevelXP().value_or(0), c.xp) << c.levelIndex;
    if (!c.known) {
      // An unknown level pays 0 although the record's factors still add up to more than 1.
      EXPECT_EQ(stats->getXPReward(), 0) << c.levelIndex;
    }
    stats->dispose();
  }
}

TEST(MissionStats, MeteorKillsClearEveryStep) {
  auto stats = create<MissionStats>(0, "day");
  stats->meteorKillCount = 4;
  // One step of the default period is enough to reset the count, so it holds just the meteor kills
  // since the last step.
  stats->process(MissionStats::DEFAULT_PROCESS_PERIOD);
  EXPECT_EQ(stats->meteorKillCount, 0);
  stats->dispose();
}

TEST(MissionStats, DisposedRecordKeepsItsPlainFields) {
  auto stats = finishedLevelOne();
  stats->dispose();
  // The shared pointer held here keeps the record itself alive after dispose(), so its plain
  // fields may still be read.
  EXPECT_EQ(stats->enemies, nullptr);
  EXPECT_EQ(stats->missionResult, 3);
  EXPECT_EQ(stats->levelNum, 1);
  // The counters are gone: they count as no factor, and changes to them are ignored.
  EXPECT_EQ(stats->getEnemiesBonus(), 0);
  stats->addKilledEnemy(MissionStats::KIND_REGULAR);
  stats->enemyEscaped(1);
  EXPECT_FALSE(stats->isLastGem());
}

}  // namespace
}  // namespace mission
