/*
 * Checks how LevelsStat turns mission reports into campaign progress: the best result for a level
 * and mode, the open levels, the badge metrics, the furthest point reached and the saved map.
 * Tests report missions through play, which hands a MissionStats to saveLevelStats, and then read
 * results by key and metrics through the stat's badges. A result is -1 for a level not played, 0
 * for a lost one and 1 to 3 for stars. Reports number levels from 1, while keys and queries count
 * from 0. The loading tests give deserializeMap hand-built JSON and pin what is kept, clamped or
 * ignored.
 */
#include "progress/LevelsStat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "badges/Badges.h"
#include "mission/stats/MissionStats.h"
#include "platform/steam/Steam.h"
#include "progress/LevelData.h"
#include "veltmark/core/VltDisposableObject.h"

namespace progress {
namespace {

using badges::Badges;
using nlohmann::json;
using veltmark::core::create;

// A fresh campaign; achievements stay off disk, and every metric change is
// recorded by id.
class LevelsStatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::steam::Steam::setActive(false);
    stat = create<LevelsStat>(true);
    // The slot is added to the badges of this one stat. After reset, or when a test creates
    // another stat, the new badges have no such slot and updated stays as it is until listen is
    // called again.
    listen();
  }
  void TearDown() override {
    stat->dispose();
    platform::steam::Steam::setActive(true);
  }

  void listen() {
    stat->get_badges()->signalMetricUpdated.addSlot(
        veltmark::signal::VltSlot<veltmark::metrics::Metric*, std::string>::closure(
            [this](veltmark::metrics::Metric*, const std::string& id) { updated.push_back(id); }));
  }

  // The counters default to 0, so a plain win counts as one without towers, spells, captures or
  // stones, which is what several special metrics look for.
  struct Result {
    int levelNum;
    int result;
    std::string mode = "day";
    int towers = 0;
    int spells = 0;
    int captures = 0;
    int stones = 0;
  };
  // Reports one mission as the game would. The level number is lowered by one for the index, so
  // {1, 3} is stored under "day0" and {24, 1, "night"} under "night23".
  void play(const Result& r) {
    auto stats = create<mission::MissionStats>(r.levelNum - 1, r.mode);
    stats->missionResult = r.result;
    stats->towerCounter = r.towers;
    stats->spellCounter = r.spells;
    stats->captureSpellCounter = r.captures;
    stats->sacredStonesCaptured = r.stones;
    stat->saveLevelStats(*stats);
    stats->dispose();
  }
  double metric(const std::string& id) const { return stat->get_badges()->getMetric(id)->get_value(); }
  // The index must be 0 to 23 and the mode "day" or "night": getLevelData returns null for other
  // keys, and the result is read without a check.
  int result(int index, const std::string& mode = "day") const {
    return stat->getLevelData(LevelsStat::getKey(index, mode))->m_result;
  }

  std::shared_ptr<LevelsStat> stat;
  std::vector<std::string> updated;
};

TEST_F(LevelsStatTest, NewCampaign) {
  // 24 levels in two modes, all present from the start rather than added when first played.
  EXPECT_EQ(stat->m_allLevels.size(), 48u);
  for (int i = 0; i < LevelsStat::LEVEL_COUNT; ++i) {
    EXPECT_EQ(result(i, "day"), -1);
    EXPECT_EQ(result(i, "night"), -1);
  }
  EXPECT_TRUE(stat->checkLevelIsAvailable(0, "day"));
  EXPECT_FALSE(stat->checkLevelIsAvailable(1, "day"));
  EXPECT_FALSE(stat->checkLevelIsAvailable(0, "night"));
  // The value is one past the last open day level, not that level itself: with index 0 open it is
  // 1. It stops at 23 when the whole campaign is open.
  EXPECT_EQ(stat->getAvailableLevelIndex(), 1);
  EXPECT_EQ(stat->getDayStars() + stat->getNightStars() + stat->calcAllLevelsStar(), 0);
  EXPECT_EQ(stat->getCompletedLevelCount(), 0);
  // 48 levels of three stars each.
  EXPECT_EQ(LevelsStat::getPossibleStars(), 144);
  EXPECT_EQ(stat->curLevel, 0);
  EXPECT_EQ(stat->bestLevelWave, -2);
  EXPECT_EQ(stat->lastMessageWave, -2.0);
  // Levels that do not exist are never open and hold no stars.
  for (const auto& [index, mode] : std::vector<std::pair<int, std::string>>{
           {-1, "day"}, {24, "day"}, {24, "night"}, {0, "dusk"}, {0, ""}}) {
    EXPECT_FALSE(stat->checkLevelIsAvailable(index, mode)) << mode << index;
    EXPECT_EQ(stat->getLevelStars(index, mode), 0) << mode << index;
  }
  EXPECT_EQ(stat->getLevelData("day24"), nullptr);
  // Chapters hold three levels and count from 0 here, so chapter 1 is levels 4 to 6 and ends with
  // level number 6. The metric ids count chapters from 1 instead.
  EXPECT_EQ(stat->getChapterIndex(5), 1);
  EXPECT_EQ(stat->getLastLevelNumByChapter(1), 6);
}

TEST_F(LevelsStatTest, AvailabilityAcrossAChapterInBothModes) {
  // A day level opens when the one before it is won, and a chapter's night levels open together
  // once its three day levels are won.
  play({1, 1});
  play({2, 2});
  EXPECT_TRUE(stat->checkLevelIsAvailable(2, "day"));
  EXPECT_FALSE(stat->checkLevelIsAvailable(3, "day"));
  // Two of the three day levels are won, so the night of the chapter is still closed.
  EXPECT_FALSE(stat->checkLevelIsAvailable(0, "night"));
  play({3, 3});
  EXPECT_TRUE(stat->checkLevelIsAvailable(3, "day"));
  EXPECT_FALSE(stat->checkLevelIsAvailable(4, "day"));
  EXPECT_EQ(stat->getAvailableLevelIndex(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(stat->checkLevelIsAvailable(i, "night")) << i;
  // Index 3 belongs to the next chapter, whose day levels are not won yet.
  EXPECT_FALSE(stat->checkLevelIsAvailable(3, "night"));
  EXPECT_EQ(stat->getDayStars(), 6);
  EXPECT_EQ(stat->getCompletedLevelCount(), 3);

  // Night results neither open day levels nor count as day stars.
  play({1, 3, "night"});
  play({2, 1, "night"});
  // 3 + 1 stars in the night; with the 6 of the day that makes 10. The two stars of the last night
  // level below bring the metric to 12.
  EXPECT_EQ(stat->getNightStars(), 4);
  EXPECT_EQ(stat->calcAllLevelsStar(), 10);
  EXPECT_EQ(stat->getAvailableLevelIndex(), 4);
  EXPECT_EQ(metric("METRIC_CHAPTER_1_NIGHT_COMPLETE"), 0);
  play({3, 2, "night"});
  EXPECT_EQ(metric("METRIC_CHAPTER_1_NIGHT_COMPLETE"), 1);
  EXPECT_EQ(metric("METRIC_CHAPTER_1_DAY_COMPLETE"), 1);
  EXPECT_EQ(metric("METRIC_LEVEL_STAR_COUNTER"), 12);
}

TEST_F(LevelsStatTest, LevelKeepsItsBestResult) {
  play({1, 3});
  play({1, 2});
  EXPECT_EQ(result(0), 3);
  EXPECT_EQ(metric("METRIC_MISSION_RATING_DAY_1"), 3);

  // A failure on a level never shown marks it played, and opens nothing.
  play({2, 0});
  // A loss raises -1 to 0, which marks the level as played. Opening the next level takes at least
  // one star.
  EXPECT_EQ(result(1), 0);
  EXPECT_FALSE(stat->checkLevelIsAvailable(2, "day"));
  EXPECT_EQ(stat->getAvailableLevelIndex(), 2);
  play({2, 1});
  EXPECT_EQ(result(1), 1);
  EXPECT_EQ(stat->getAvailableLevelIndex(), 3);
}

TEST_F(LevelsStatTest, RatingsBrilliantCountsAndChapters) {
  play({1, 3});
  play({1, 3});
  play({2, 2});
  // Level 5 of the night is not open at this point, yet its report is recorded: saveLevelStats
  // does not ask whether the level is available.
  play({5, 3, "night"});
  EXPECT_EQ(metric("METRIC_MISSION_RATING_DAY_2"), 2);
  EXPECT_EQ(metric("METRIC_MISSION_RATING_NIGHT_5"), 3);
  // Every three-star report counts, replays included.
  EXPECT_EQ(metric("METRIC_BRILLIANT_RATINGS_DAY"), 2);
  EXPECT_EQ(metric("METRIC_BRILLIANT_RATINGS_NIGHT"), 1);
  EXPECT_EQ(metric("METRIC_CHAPTER_1_DAY_COMPLETE"), 0);
  play({3, 1});
  EXPECT_EQ(metric("METRIC_CHAPTER_1_DAY_COMPLETE"), 1);
  // The best results add up over both modes: 3 + 2 + 1 in the day and 3 in the night. The replay
  // of level 1 adds nothing here, unlike in the brilliant count.
  EXPECT_EQ(metric("METRIC_LEVEL_STAR_COUNTER"), 9);

  // The last chapter, won out of order in the night.
  for (const int levelNum : {24, 22, 23}) play({levelNum, 1, "night"});
  // Chapter 8 is levels 22 to 24; it completes with the last missing win, in whatever order they
  // come.
  EXPECT_EQ(metric("METRIC_CHAPTER_8_NIGHT_COMPLETE"), 1);
  EXPECT_EQ(metric("METRIC_CHAPTER_8_DAY_COMPLETE"), 0);
}

TEST_F(LevelsStatTest, SpecialWins) {
  // The desecrate ids are spelled with the digit 0 in N0, and the lookup by id needs that
  // spelling.
  const std::vector<std::string> special = {"METRIC_NO_SPELL_WIN",
                                            "METRIC_ONE_TOWER_WIN",
                                            "METRIC_NO_CAPTURE_WIN3_LEVEL_10",
                                            "METRIC_NO_CAPTURE_WIN3_LEVEL_11",
                                            "METRIC_NO_CAPTURE_WIN3_LEVEL_12",
                                            "METRIC_N0_DESECRATE_LEVEL_16",
                                            "METRIC_N0_DESECRATE_LEVEL_17",
                                            "METRIC_N0_DESECRATE_LEVEL_18"};
  struct Case {
    Result played;
    std::string expected;  // empty: none of them
  };
  // Level 3 asks for a win without spells, level 2 for three stars with one tower, levels 10 to 12
  // for three stars without a capture, and levels 16 to 18 for a win with no sacred stone
  // captured. Each rule stands beside reports that miss it by one condition, such as {2, 2, "day",
  // 1} with a star too few.
  const std::vector<Case> cases = {
      {{3, 1}, "METRIC_NO_SPELL_WIN"},
      {{3, 1, "night"}, "METRIC_NO_SPELL_WIN"},
      {{3, 0}, ""},
      {{3, 3, "day", 0, 1}, ""},
      {{4, 3}, ""},
      {{2, 3, "day", 1}, "METRIC_ONE_TOWER_WIN"},
      {{2, 2, "day", 1}, ""},
      {{2, 3, "day", 2}, ""},
      {{10, 3}, "METRIC_NO_CAPTURE_WIN3_LEVEL_10"},
      {{11, 3}, "METRIC_NO_CAPTURE_WIN3_LEVEL_11"},
      {{12, 3, "night"}, "METRIC_NO_CAPTURE_WIN3_LEVEL_12"},
      {{12, 2}, ""},
      {{12, 3, "day", 0, 0, 1}, ""},
      {{16, 1}, "METRIC_N0_DESECRATE_LEVEL_16"},
      {{17, 2}, "METRIC_N0_DESECRATE_LEVEL_17"},
      {{18, 3}, "METRIC_N0_DESECRATE_LEVEL_18"},
      {{18, 0}, ""},
      {{16, 3, "day", 0, 0, 0, 1}, ""},
  };
  for (const Case& c : cases) {
    // Metrics keep their values, so each case needs a new campaign. The old one is disposed here
    // because TearDown sees only the last.
    stat->dispose();
    stat = create<LevelsStat>(true);
    play(c.played);
    for (const std::string& id : special) {
      // All the special metrics are checked for each case, so a report that sets a second one
      // fails as well.
      EXPECT_EQ(metric(id), id == c.expected ? 1 : 0) << id << " after level " << c.played.levelNum << " "
                                                      << c.played.mode << " result " << c.played.result;
    }
  }
}

// Levels outside the campaign, and unknown modes, have no level to record
// and no metrics to set.
TEST_F(LevelsStatTest, ForeignMissionRecordsNothing) {
  // play lowers the numbers by one, so these reports carry the indexes -1, 24 and -4, and then a
  // valid index with an unknown mode. Comparing the whole map shows that none of them left a
  // trace.
  const json before = stat->serializeMap();
  for (const Result& r : std::vector<Result>{{0, 3}, {25, 3}, {-3, 3}, {1, 3, "dusk"}, {1, 3, ""}}) {
    play(r);
  }
  EXPECT_EQ(stat->serializeMap(), before);
  EXPECT_TRUE(updated.empty());
  EXPECT_EQ(metric("METRIC_BRILLIANT_RATINGS_DAY"), 0);
}

TEST_F(LevelsStatTest, BestPointAndMessages) {
  // Points are ordered by level first and by wave within the same level. So (2, 3) and (1, 9) both
  // lose to (2, 5), while (3, -1) replaces it despite its lower wave.
  stat->updateBestLevel(2, 5);
  stat->updateBestLevel(2, 3);
  stat->updateBestLevel(1, 9);
  EXPECT_EQ(stat->bestLevelIndex, 2);
  EXPECT_EQ(stat->bestLevelWave, 5);
  stat->updateBestLevel(3, -1);
  EXPECT_EQ(stat->bestLevelIndex, 3);
  EXPECT_EQ(stat->bestLevelWave, -1);

  stat->updateShowedMessage(3, 2.0);
  // A message is new when its point lies strictly after the last one shown, so the same wave of
  // the same level is not new.
  EXPECT_TRUE(stat->checkIsNewMessage(3, 2.5));
  EXPECT_FALSE(stat->checkIsNewMessage(3, 2.0));
  EXPECT_FALSE(stat->checkIsNewMessage(2, 40.0));
  EXPECT_TRUE(stat->checkIsNewMessage(4, -1.0));
  // An earlier point never takes the place of a later one.
  stat->updateShowedMessage(2, 40.0);
  EXPECT_EQ(stat->lastMessageIndex, 3);
  EXPECT_EQ(stat->lastMessageWave, 2.0);
  stat->updateShowedMessage(3, 2.5);
  EXPECT_EQ(stat->lastMessageWave, 2.5);
}

TEST_F(LevelsStatTest, RoundTrip) {
  play({1, 3});
  play({2, 0});
  play({1, 2, "night"});
  stat->updateBestLevel(1, 4);
  stat->updateShowedMessage(2, 3.5);
  stat->helpForNightMision = true;
  const json saved = stat->serializeMap();
  EXPECT_EQ(saved["lvlMap"].size(), 48u);
  // A level is stored as its result alone, and levels not played are written too, as -1. That is
  // why the map has 48 entries after three reports.
  EXPECT_EQ(saved["lvlMap"]["day0"], (json{{"result", 3}}));
  EXPECT_EQ(saved["lvlMap"]["night23"], (json{{"result", -1}}));
  EXPECT_EQ(saved["bstLvl"], 1);
  EXPECT_EQ(saved["bstWv"], 4);
  EXPECT_EQ(saved["lstLvl"], 2);
  EXPECT_EQ(saved["lstWv"], 3.5);
  EXPECT_EQ(saved["hfskl"], false);
  EXPECT_EQ(saved["hfngh"], true);

  auto loaded = create<LevelsStat>(true);
  loaded->deserializeMap(saved);
  EXPECT_EQ(loaded->serializeMap(), saved);
  // Level 1 is won and level 2 lost, so index 1 is the last open one and the value is 2.
  EXPECT_EQ(loaded->getAvailableLevelIndex(), 2);
  // The fixture disposes only its own stat, so this second one is disposed here.
  loaded->dispose();
}

TEST_F(LevelsStatTest, StoredMapWithOnlyDayZero) {
  // Levels and fields absent from the stored map keep the values of a new campaign, so a partial
  // map still loads.
  stat->deserializeMap(json{{"lvlMap", {{"day0", {{"result", 2}}}}}});
  EXPECT_EQ(result(0), 2);
  int fresh = 0;
  for (const auto& [key, level] : stat->m_allLevels) fresh += level->m_result == -1 ? 1 : 0;
  EXPECT_EQ(fresh, 47);
  EXPECT_EQ(stat->bestLevelWave, -2);
  EXPECT_EQ(stat->getAvailableLevelIndex(), 2);
}

TEST_F(LevelsStatTest, ReadingBadValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Sets a best level other than the default, so that a kept value can be told from a reset one
  // after the load.
  stat->updateBestLevel(4, 7);
  stat->deserializeMap(json{{"lvlMap",
                             {{"day0", json::object()},
                              {"day1", {{"result", 7}}},
                              {"day2", {{"result", -9}}},
                              {"day3", {{"result", "3"}}},
                              {"day4", 3},
                              {"day5", {{"result", 2.9}}},
                              {"day24", {{"result", 3}}},
                              {"dawn1", {{"result", 3}}}}},
                            {"bstLvl", "far"},
                            {"bstWv", 1e12},
                            {"lstLvl", -1e12},
                            {"lstWv", nan},
                            {"hfskl", 2},
                            {"hfngh", true}});
  // An entry without a number for its result reads as 0, and one that is no map at all, like day4,
  // leaves the level at -1. Numbers are cut to whole ones and held between -1 and 3: 7 becomes 3,
  // -9 becomes -1 and 2.9 becomes 2.
  EXPECT_EQ(result(0), 0);
  EXPECT_EQ(result(1), 3);
  EXPECT_EQ(result(2), -1);
  EXPECT_EQ(result(3), 0);
  EXPECT_EQ(result(4), -1);
  EXPECT_EQ(result(5), 2);
  // Foreign keys add no level and no stars.
  EXPECT_EQ(stat->m_allLevels.size(), 48u);
  // 3 from day1 and 2 from day5. The -1 results count as no stars, not as a deduction.
  EXPECT_EQ(stat->calcAllLevelsStar(), 5);
  // Text is no level, so the earlier 4 stays. Numbers beyond the 32-bit range stop at its ends,
  // NaN reads as 0, and a flag stored as 2 reads as true.
  EXPECT_EQ(stat->bestLevelIndex, 4);
  EXPECT_EQ(stat->bestLevelWave, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(stat->lastMessageIndex, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(stat->lastMessageWave, 0.0);
  EXPECT_TRUE(stat->helpForSkillShowed);
  EXPECT_TRUE(stat->helpForNightMision);

  // Not a map, or a level map that is not a map: nothing changes.
  const json before = stat->serializeMap();
  for (const json& bad : {json(), json(3), json::array({1, 2}), json{{"lvlMap", "day0"}}}) {
    stat->deserializeMap(bad);
    EXPECT_EQ(stat->serializeMap(), before) << bad.dump();
  }
}

TEST_F(LevelsStatTest, CheatOpensLevels) {
  // The argument is a number of levels, not an index: 5 wins the indexes 0 to 4 in both modes with
  // three stars.
  stat->__cheetOpenLevel(5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(result(i, "day"), 3) << i;
    EXPECT_EQ(result(i, "night"), 3) << i;
  }
  EXPECT_EQ(result(5, "day"), -1);
  EXPECT_EQ(stat->bestLevelIndex, 4);
  EXPECT_EQ(stat->bestLevelWave, 200);
  EXPECT_EQ(stat->getAvailableLevelIndex(), 6);
  // The cheat's wins count in the metrics like played ones: five day wins of three stars, level 3
  // won without a spell, and 5 x 2 x 3 = 30 stars.
  EXPECT_EQ(metric("METRIC_BRILLIANT_RATINGS_DAY"), 5);
  EXPECT_EQ(metric("METRIC_NO_SPELL_WIN"), 1);
  EXPECT_EQ(metric("METRIC_LEVEL_STAR_COUNTER"), 30);

  // Continues from the last open level and stops at the campaign's end.
  stat->__cheetOpenLevel(100);
  // 100 is beyond the campaign, so the cheat stops after index 23. Levels it won before are not
  // reported again, or the day count below would be 29 rather than 24.
  EXPECT_EQ(stat->calcAllLevelsStar(), LevelsStat::getPossibleStars());
  EXPECT_EQ(stat->bestLevelIndex, 23);
  EXPECT_EQ(stat->getAvailableLevelIndex(), 23);
  // Levels 5 to 23 added 19 more.
  EXPECT_EQ(metric("METRIC_BRILLIANT_RATINGS_DAY"), 5 + 19);
  EXPECT_EQ(metric("METRIC_CHAPTER_8_NIGHT_COMPLETE"), 1);
}

TEST_F(LevelsStatTest, ResetGivesFreshBadgesAndDisposeDropsLevels) {
  play({1, 3});
  // Holding the level keeps the object alive after the stat drops it, so its disposed state can
  // still be asked.
  const auto level = stat->getLevelData("day0");
  // Holding the old badges also keeps their address in use, so new badges cannot land on it and
  // make the comparison below fail by chance.
  const auto oldBadges = stat->get_badges();
  stat->reset();
  EXPECT_TRUE(level->get_disposed());
  EXPECT_NE(stat->get_badges(), oldBadges);
  EXPECT_EQ(metric("METRIC_MISSION_RATING_DAY_1"), 0);
  EXPECT_EQ(result(0), -1);

  const auto fresh = stat->getLevelData("day0");
  // TearDown disposes the stat again after this, so dispose has to bear a second call on an
  // emptied stat.
  stat->dispose();
  EXPECT_TRUE(fresh->get_disposed());
  EXPECT_TRUE(stat->m_allLevels.empty());
}

}  // namespace
}  // namespace progress
