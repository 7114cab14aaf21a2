#include "badges/Badges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Storage.h"
#include "platform/steam/Steam.h"
#include "text/ITextRes.h"
#include "text/TextRes.h"
#include "veltmark/stream/VltStreamHelper.h"
#include "veltmark/stream/VltStreamMemoryInput.h"
#include "veltmark/stream/VltStreamMemoryOutput.h"

namespace badges {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The metric id is the base name with the level number joined on, without padding, so 3 ends in
// "3" and not "03".
std::string day(int level) {
  return std::string(Badges::METRIC_MISSION_RATING_DAY_BASENAME) + std::to_string(level);
}
std::string night(int level) {
  return std::string(Badges::METRIC_MISSION_RATING_NIGHT_BASENAME) + std::to_string(level);
}

// A fresh Badges over a Steam stand-in in a folder of its own, recording
// every unlock and metric change in one sequence.
class BadgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests do not see each other's achievements even when they
    // run in parallel.
    folder = fs::path(::testing::TempDir()) /
             ("badges_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an aborted earlier run may have left; an old achievements file would otherwise
    // add lines to the ones compared.
    fs::remove_all(folder);
    platform::setUserStorageFolder(folder);
    platform::steam::Steam::setActive(true);
    // The member badges was built before SetUp ran, so this is the first chance to attach; nothing
    // changes a metric before it.
    listen(badges);
  }
  void TearDown() override {
    // One test switches Steam off, and that state outlives the fixture, so it is switched on again
    // here.
    platform::steam::Steam::setActive(true);
    platform::setUserStorageFolder({});
    fs::remove_all(folder);
  }

  // Both slots write to the fixture's logs, whichever Badges they hang on. A test with a second
  // Badges therefore clears the logs first to tell the two apart. The closures hold this, so the
  // target must not signal after the fixture is gone.
  void listen(Badges& target) {
    target.signalBadgeUnlocked.addSlot(
        veltmark::signal::VltSlot<std::shared_ptr<Badge>, std::string>::closure(
            [this](const std::shared_ptr<Badge>& badge, const std::string& id) {
              EXPECT_EQ(badge->id, id);
              unlocked.push_back(id);
              // Unlocks and metric changes share this log because their order relative to each
              // other is part of what is tested; unlocked holds the badge ids alone.
              events.push_back("unlock " + id);
            }));
    target.signalMetricUpdated.addSlot(
        veltmark::signal::VltSlot<veltmark::metrics::Metric*, std::string>::closure(
            [this](veltmark::metrics::Metric*, const std::string& key) {
              events.push_back("metric " + key);
            }));
  }

  void set(std::string_view id, double value) {
    const auto metric = badges.getMetric(id);
    // A fatal assertion leaves only this helper, not the calling test: the failure is recorded and
    // the test carries on with the metric unset.
    ASSERT_NE(metric, nullptr) << id;
    metric->set_value(value);
  }

  // Reads the file anew on each call. A file that does not exist gives an empty list, not an
  // error.
  std::vector<std::string> achievementLines() const {
    std::ifstream file(platform::steam::Steam::achievementsFile());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  // Takes known ids only: the badge is dereferenced without a null check.
  bool isUnlocked(std::string_view id) const { return badges.getBadge(id)->condition->fulfilled; }

  fs::path folder;
  Badges badges;
  std::vector<std::string> unlocked;
  std::vector<std::string> events;
};

const std::string HIDDEN[] = {"BADGE_CHPT7_STARS_18", "BADGE_CHPT7_STARS_14"};

TEST_F(BadgesTest, ListedBadgesTakeIconsOneTo53AndTheHiddenTwoStayOut) {
  ASSERT_EQ(badges.get_count(), 53);
  ASSERT_EQ(Badges::BADGES_IDS.size(), 53u);
  // The set drops duplicates, so a size of 53 shows that all the listed ids differ.
  std::set<std::string> ids(Badges::BADGES_IDS.begin(), Badges::BADGES_IDS.end());
  EXPECT_EQ(ids.size(), 53u);
  const text::ITextRes& texts = text::TextRes::instance();
  for (std::int32_t i = 0; i < badges.get_count(); ++i) {
    const auto badge = badges.getBadgeByIndex(i);
    ASSERT_NE(badge, nullptr) << i;
    // Icons count from 1 and indexes from 0: index 0 has icon 1 and index 52 has icon 53.
    EXPECT_EQ(Badges::getBadgeIconNum(badge->id), i + 1);
    EXPECT_GT(Badges::getBadgeXp(badge->id), 0) << badge->id;
    EXPECT_FALSE(badge->name.empty()) << badge->id;
    EXPECT_FALSE(badge->description.empty()) << badge->id;
    EXPECT_FALSE(badge->condition->fulfilled);
  }
  EXPECT_EQ(badges.getBadgeByIndex(-1), nullptr);
  EXPECT_EQ(badges.getBadgeByIndex(53), nullptr);
  // The hidden two can be looked up by id and have texts, but have no icon (-1), no prize and no
  // place in the listed ids.
  for (const std::string& id : HIDDEN) {
    const auto badge = badges.getBadge(id);
    ASSERT_NE(badge, nullptr) << id;
    EXPECT_EQ(badge->id, id);
    EXPECT_EQ(Badges::getBadgeIconNum(id), -1);
    EXPECT_EQ(Badges::getBadgeXp(id), 0);
    EXPECT_EQ(badge->name, text::TextRes::getHiddenBadgeName(id));
    EXPECT_FALSE(badge->name.empty());
    EXPECT_EQ(badge->description, text::TextRes::getHiddenBadgeDescription(id));
    EXPECT_FALSE(badge->description.empty());
    EXPECT_EQ(ids.count(id), 0u);
  }
  // The creation order is not the display order; the last rows take text numbers 60 to 62.
  EXPECT_EQ(badges.getBadgeByIndex(5)->id, "BADGE_BOSS_6_KILL");
  EXPECT_EQ(badges.getBadgeByIndex(7)->id, "BADGE_BOSS_8_KILL");
  EXPECT_EQ(badges.getBadgeByIndex(52)->id, "BADGE_DEADMANS_CHEST");
  EXPECT_EQ(badges.getBadge("BADGE_BRILLIANT_DAY_CHAPTER_8")->name, texts.BADGE_NAME_60());
  EXPECT_EQ(badges.getBadge("BADGE_BRILLIANT_NIGHT_CHAPTER_8")->description, texts.BADGE_DSCR_61());
  EXPECT_EQ(badges.getBadge("BADGE_BOSS_8_KILL")->name, texts.BADGE_NAME_62());
  EXPECT_EQ(badges.getBadge("BADGE_DEADMANS_CHEST")->name, texts.BADGE_NAME_50());
  EXPECT_EQ(badges.getBadge("NO_SUCH_BADGE"), nullptr);
}

TEST_F(BadgesTest, PrizesOfTheIrregularRows) {
  EXPECT_EQ(Badges::PRIZE_8, Badges::PRIZE_9);
  // An id without a listed prize, hidden or unknown, gives 0 rather than an error.
  const std::pair<const char*, std::int32_t> prizes[] = {
      {"BADGE_BOSS_1_KILL", 250},
      {"BADGE_BRILLIANT_DAY", 100},
      {"BADGE_BRILLIANT_NIGHT_CHAPTER_4", 10000},
      {"BADGE_BRILLIANT_NIGHT_CHAPTER_5", 10000},
      {"BADGE_BRILLIANT_DAY_CHAPTER_8", 50000},
      {"BADGE_DEADMANS_CHEST", 50000},
      {"BADGE_CHPT7_STARS_18", 0},
      {"anything", 0},
      {"", 0},
  };
  for (const auto& [id, prize] : prizes) EXPECT_EQ(Badges::getBadgeXp(id), prize) << id;
}

TEST_F(BadgesTest, MetricsAreSavedInFullAndNeverDecrease) {
  const json fresh = badges.serializeMap();
  ASSERT_EQ(fresh.size(), 116u);
  ASSERT_EQ(Badges::METRICS_IDS.size(), 116u);
  for (const std::string& id : Badges::METRICS_IDS) {
    ASSERT_TRUE(fresh.contains(id)) << id;
    // Untouched metrics are saved too, as 0.0 and as floating-point numbers, so the map has all
    // 116 keys from the start.
    EXPECT_TRUE(fresh[id].is_number_float()) << id;
    EXPECT_EQ(fresh[id].get<double>(), 0.0);
  }
  EXPECT_TRUE(fresh.contains("METRIC_N0_DESECRATE_LEVEL_16"));
  EXPECT_TRUE(fresh.contains("METRIC_NINJA_INVISIBLE_KILL"));
  EXPECT_TRUE(fresh.contains(night(24)));
  EXPECT_EQ(badges.getMetric("NO_SUCH_METRIC"), nullptr);

  set(Badges::METRIC_FORESTS_CUT, 40);
  events.clear();
  set(Badges::METRIC_FORESTS_CUT, 40);
  set(Badges::METRIC_FORESTS_CUT, 10);
  // Neither the same value again nor a lower one is announced: after 40, setting 40 and then 10
  // leaves 40 and no event.
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(badges.getMetric(Badges::METRIC_FORESTS_CUT)->get_value(), 40);
  EXPECT_EQ(badges.serializeMap()[std::string(Badges::METRIC_FORESTS_CUT)], 40.0);
}

TEST_F(BadgesTest, ABadgeUnlocksOnceAndBeforeTheChangeIsAnnounced) {
  set(Badges::METRIC_BOSS_1_KILLS, 1);
  set(Badges::METRIC_BOSS_1_KILLS, 2);
  // The second kill changes the metric from 1 to 2 and is announced, but the badge is already
  // fulfilled and stays silent.
  EXPECT_EQ(events, (std::vector<std::string>{"unlock BADGE_BOSS_1_KILL", "metric METRIC_BOSS_1_KILLS",
                                              "metric METRIC_BOSS_1_KILLS"}));
  EXPECT_EQ(achievementLines(), (std::vector<std::string>{"BADGE_BOSS_1_KILL"}));
  EXPECT_EQ(Badges::getBadgePercent(*badges.getBadge("BADGE_BOSS_1_KILL")), 100.0);
  EXPECT_EQ(badges.calcCompleteBadges(), 1);
}

TEST_F(BadgesTest, OneChangeUnlocksItsBadgesInCreationOrder) {
  set(Badges::METRIC_PLAYER_RANK, 20);
  // One jump from 0 to 20 meets both rank conditions, and each badge gets its own signal.
  EXPECT_EQ(unlocked, (std::vector<std::string>{"BADGE_PLAYER_RANK", "BADGE_PLAYER_RANK_2"}));

  for (int level : {19, 20}) {
    set(day(level), 3);
    set(night(level), 3);
  }
  set(night(21), 3);
  // Drops the rank badges and whatever the ratings so far unlocked, leaving only what the last
  // missing day rating brings.
  unlocked.clear();
  set(day(21), 3);
  // The hidden badge of the chapter is created last.
  EXPECT_EQ(unlocked, (std::vector<std::string>{"BADGE_BRILLIANT_DAY_CHAPTER_7", "BADGE_CHPT7_STARS_18"}));
  // Two rank badges and the chapter's day and night badges make four; the hidden one is unlocked
  // but not counted.
  EXPECT_EQ(badges.calcCompleteBadges(), 4);
}

TEST_F(BadgesTest, AndBadgesShowTheShareOfTheirPartsMet) {
  const auto chest = badges.getBadge("BADGE_DEADMANS_CHEST");
  EXPECT_DOUBLE_EQ(Badges::getBadgePercent(*chest), 0.0);
  set(Badges::METRIC_LEVEL_20_CHEST_COUNT, 1);
  // One part of three is met, 33.3 %. The next value, 4 chests on level 21, still counts as one
  // part, giving 66.7 % and not more.
  EXPECT_NEAR(Badges::getBadgePercent(*chest), 33.3, 0.05);
  set(Badges::METRIC_LEVEL_21_CHEST_COUNT, 4);
  EXPECT_NEAR(Badges::getBadgePercent(*chest), 66.7, 0.05);
  EXPECT_TRUE(unlocked.empty());
  set(Badges::METRIC_LEVEL_19_CHEST_COUNT, 1);
  EXPECT_EQ(Badges::getBadgePercent(*chest), 100.0);
  EXPECT_EQ(unlocked, (std::vector<std::string>{"BADGE_DEADMANS_CHEST"}));

  // Three bosses of the last chapter are all needed too.
  set(Badges::METRIC_BOSS_8_1_KILLS, 1);
  set(Badges::METRIC_BOSS_8_3_KILLS, 1);
  EXPECT_FALSE(isUnlocked("BADGE_BOSS_8_KILL"));
  set(Badges::METRIC_BOSS_8_2_KILLS, 1);
  EXPECT_TRUE(isUnlocked("BADGE_BOSS_8_KILL"));
}

TEST_F(BadgesTest, OrBadgesNeedAnyOnePartAndShowTheBestOne) {
  const auto branch = badges.getBadge("BADGE_SKILL_BRANCH_MAX");
  set(Badges::METRIC_ORCS_SKILL_POINTS, 10);
  set(Badges::METRIC_UNDEAD_SKILL_POINTS, 30);
  set(Badges::METRIC_DEMONS_SKILL_POINTS, 20);
  // The best tree has 30 of 50 points, so 60 %. Adding up the trees would give 120 %, averaging
  // them 40 %.
  EXPECT_DOUBLE_EQ(Badges::getBadgePercent(*branch), 60.0);
  for (std::string_view tree : {Badges::METRIC_ORCS_SKILL_POINTS, Badges::METRIC_UNDEAD_SKILL_POINTS,
                                Badges::METRIC_DEMONS_SKILL_POINTS})
    set(tree, 49);
  // 49 points in each of the three trees are not enough: parts do not add up across an "or".
  EXPECT_TRUE(unlocked.empty());
  // "= 50": the full tree, exactly.
  set(Badges::METRIC_DEMONS_SKILL_POINTS, 50);
  EXPECT_EQ(unlocked, (std::vector<std::string>{"BADGE_SKILL_BRANCH_MAX"}));

  set(Badges::METRIC_N0_DESECRATE_LEVEL_17, 1);
  EXPECT_TRUE(isUnlocked("BADGE_MONUMENT_KEEPER"));
}

TEST_F(BadgesTest, SomeBadgesCountAnotherMetricThanTheirNameSays) {
  set(Badges::METRIC_GOLD_COIN_PICKED_UP, 10000);
  EXPECT_FALSE(isUnlocked("BADGE_GOLD_COINS_COLLECT"));
  set(Badges::METRIC_GOLD_PICKED_UP, 10000);
  EXPECT_TRUE(isUnlocked("BADGE_GOLD_COINS_COLLECT"));
  set(Badges::METRIC_MINES_CREATED, 99);
  // The progress of this badge follows mines created, 99 of 100 here, although its id speaks of
  // kills.
  EXPECT_NEAR(Badges::getBadgePercent(*badges.getBadge("BADGE_ENEMIES_USING_MINES_KILL")), 99.0, 1e-9);
  set(Badges::METRIC_MINES_CREATED, 100);
  EXPECT_TRUE(isUnlocked("BADGE_ENEMIES_USING_MINES_KILL"));
  set(Badges::METRIC_BRILLIANT_RATINGS_DAY, 1);
  EXPECT_TRUE(isUnlocked("BADGE_BRILLIANT_DAY"));
  EXPECT_FALSE(isUnlocked("BADGE_BRILLIANT_DAY_CHAPTER_1"));
}

TEST_F(BadgesTest, RestoringUnlocksAgainButNotWhatWasOpenedByHand) {
  set(Badges::METRIC_TOWER_RANK, 3);
  // Opens the badge at index 0, the first boss's, without touching its metric. Opening it again,
  // or an index past the end such as 53, signals nothing.
  badges.__openBadge(0);
  EXPECT_EQ(unlocked, (std::vector<std::string>{"BADGE_TOWER_UPGRADE", "BADGE_BOSS_1_KILL"}));
  EXPECT_EQ(badges.calcCompleteBadges(), 2);
  badges.__openBadge(0);
  badges.__openBadge(53);
  EXPECT_EQ(unlocked.size(), 2u);

  // Through the tagged value stream, as the profile stores it.
  veltmark::stream::VltStreamMemoryOutput output;
  veltmark::stream::VltStreamHelper::serialize(badges.serializeMap(), output);
  output.flush();
  veltmark::stream::VltStreamMemoryInput input(output.getBytes());
  const json stored = veltmark::stream::VltStreamHelper::deserialize(input);

  unlocked.clear();
  Badges restored;
  // Must come before deserializeMap(), which sends the unlock signals while it restores.
  listen(restored);
  restored.deserializeMap(stored);
  EXPECT_EQ(unlocked, (std::vector<std::string>{"BADGE_TOWER_UPGRADE"}));
  // Only metrics are stored. The boss metric was still 0 when saved, so the badge opened by hand
  // is locked again.
  EXPECT_FALSE(restored.getBadge("BADGE_BOSS_1_KILL")->condition->fulfilled);
  EXPECT_EQ(restored.getMetric(Badges::METRIC_TOWER_RANK)->get_value(), 3);

  // The hidden badge that nothing feeds unlocks only from a restored value.
  unlocked.clear();
  // The unknown key is skipped, and metrics absent from the map keep their values: the tower badge
  // restored above is the one still counted below.
  restored.deserializeMap(json({{"METRIC_STAR_AT_LEVEL_19_20", 14.0}, {"NOT_A_METRIC", 99.0}}));
  EXPECT_EQ(unlocked, (std::vector<std::string>{"BADGE_CHPT7_STARS_14"}));
  EXPECT_EQ(restored.calcCompleteBadges(), 1);

  unlocked.clear();
  restored.getBadge("BADGE_CHPT7_STARS_14")->recallUnlockSignal();
  // Recalling repeats the signal for a fulfilled badge and does nothing for one still locked, as
  // the boss badge is here.
  restored.getBadge("BADGE_BOSS_1_KILL")->recallUnlockSignal();
  EXPECT_EQ(unlocked, (std::vector<std::string>{"BADGE_CHPT7_STARS_14"}));
}

TEST_F(BadgesTest, StoredValuesThatAreNoNumbersReadAsZero) {
  set(Badges::METRIC_FORESTS_CUT, 5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The text "120" is not converted: it reads as 0, and since a metric never falls, the 5 set
  // before stays. The last entry is a genuine number, however large, and does count.
  const json stored = {{"METRIC_FORESTS_CUT", "120"},     {"METRIC_BOSS_1_KILLS", true},
                       {"METRIC_BOSS_2_KILLS", nullptr},  {"METRIC_BOSS_3_KILLS", json::array({1})},
                       {"METRIC_BOSS_4_KILLS", nan},      {"METRIC_BOSS_5_KILLS", json({{"v", 1}})},
                       {"METRIC_ENEMIES_FRIGHTEN", 1e300}};
  events.clear();
  badges.deserializeMap(stored);
  // A stored value that is no map at all is ignored without throwing and without changing a
  // metric.
  badges.deserializeMap(json("not a map"));
  badges.deserializeMap(json::array({1, 2}));
  EXPECT_EQ(badges.getMetric(Badges::METRIC_FORESTS_CUT)->get_value(), 5);
  for (const char* id : {"METRIC_BOSS_1_KILLS", "METRIC_BOSS_2_KILLS", "METRIC_BOSS_3_KILLS",
                         "METRIC_BOSS_4_KILLS", "METRIC_BOSS_5_KILLS"})
    EXPECT_EQ(badges.getMetric(id)->get_value(), 0.0) << id;
  // Values read as zero change nothing, so the only events come from the one valid number.
  EXPECT_EQ(events,
            (std::vector<std::string>{"unlock BADGE_ENEMIES_FRIGHTEN", "metric METRIC_ENEMIES_FRIGHTEN"}));
}

TEST_F(BadgesTest, NoAchievementWhileSteamIsInactive) {
  platform::steam::Steam::setActive(false);
  set(Badges::METRIC_CHAMPIONS_KILLS, 1);
  EXPECT_EQ(unlocked, (std::vector<std::string>{"BADGE_CHAMPIONS_KILL"}));
  platform::steam::Steam::setActive(true);
  // The badge unlocked while Steam was off is not handed in later when Steam comes back.
  EXPECT_TRUE(platform::steam::Steam::achievements().empty());
  set(Badges::METRIC_CHAMPIONS_KILLS, 50);
  // Raising the same metric to 50 reports only the second badge; the first is already fulfilled
  // and does not unlock again.
  EXPECT_EQ(platform::steam::Steam::achievements(), (std::set<std::string>{"BADGE_CHAMPIONS_KILL_2"}));
}

TEST_F(BadgesTest, CompleteBadgesNeverCountTheHiddenOnes) {
  badges.deserializeMap(json({{"METRIC_STAR_AT_LEVEL_19_20", 20.0}}));
  EXPECT_TRUE(isUnlocked("BADGE_CHPT7_STARS_14"));
  EXPECT_EQ(badges.calcCompleteBadges(), 0);
  json all = json::object();
  for (const std::string& id : Badges::METRICS_IDS) all[id] = 1e6;
  // These need exactly 50 points, so the 1e6 given to every other metric would leave the skill
  // branch badge locked.
  for (std::string_view tree : {Badges::METRIC_ORCS_SKILL_POINTS, Badges::METRIC_UNDEAD_SKILL_POINTS,
                                Badges::METRIC_DEMONS_SKILL_POINTS})
    all[std::string(tree)] = 50.0;
  badges.deserializeMap(all);
  EXPECT_EQ(badges.calcCompleteBadges(), 53);
  EXPECT_TRUE(isUnlocked("BADGE_CHPT7_STARS_18"));
  // 53 listed and 2 hidden badges. One hidden badge was unlocked by the first map and is not
  // signalled again by the second, so the count equals that of distinct ids.
  EXPECT_EQ(unlocked.size(), 55u);
  EXPECT_EQ(std::set<std::string>(unlocked.begin(), unlocked.end()).size(), 55u);
  EXPECT_EQ(platform::steam::Steam::achievements().size(), 55u);
}

}  // namespace
}  // namespace badges
