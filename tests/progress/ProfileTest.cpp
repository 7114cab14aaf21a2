/*
 * Checks how a player's profile is saved, loaded and moved forward by missions. The fixture makes
 * a new profile for each test, which changes it directly, through a JSON map or by finishing a
 * mission, and then reads back the parts the profile owns. Loading tolerates bad input: odd values
 * are clamped or converted, and a sub-map of the wrong kind leaves its part as it was. Experience
 * ties the cases together, as it decides the rank, and the rank decides the skill points and feeds
 * the badges' rank metric.
 */
#include "progress/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "badges/Badges.h"
#include "metagame/SkillTreeSet.h"
#include "mission/stats/MissionStats.h"
#include "platform/steam/Steam.h"
#include "progress/LevelData.h"
#include "progress/LevelsStat.h"
#include "progress/XPConverter.h"
#include "purchases/PremiumCurrency.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/metrics/Metric.h"

namespace progress {
namespace {

using badges::Badges;
using nlohmann::json;
using veltmark::core::create;

// A new profile; achievements stay off disk.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag is static and outlives the fixture, so it goes off before the profile is created
    // and comes back on only after the profile is disposed.
    platform::steam::Steam::setActive(false);
    profile = create<Profile>(true);
  }
  void TearDown() override {
    profile->dispose();
    platform::steam::Steam::setActive(true);
  }

  double rankMetric() const {
    return profile->get_badges()->getMetric(Badges::METRIC_PLAYER_RANK)->get_value();
  }

  // Records the ids of unlocked badges.
  void listenUnlocks() {
    // The closure keeps the raw fixture pointer, so the slot may fire only while the fixture
    // lives. Unlocks that happen before this call are not recorded.
    profile->get_badges()->signalBadgeUnlocked.addSlot(
        veltmark::signal::VltSlot<std::shared_ptr<badges::Badge>, std::string>::closure(
            [this](std::shared_ptr<badges::Badge>, const std::string& id) { unlocked.push_back(id); }));
  }

  std::shared_ptr<Profile> profile;
  std::vector<std::string> unlocked;
};

TEST_F(ProfileTest, NewProfileMapHasElevenKeysWithFreshValues) {
  const json map = profile->serializeMap();
  ASSERT_EQ(map.size(), 11u);
  // The map is const, so operator[] cannot add a missing key; each key read here has to be present
  // already.
  EXPECT_EQ(map["sih"], 0);
  EXPECT_EQ(map["pkh"], false);
  EXPECT_EQ(map["nla"], false);
  EXPECT_EQ(map["on"], false);
  EXPECT_EQ(map["xp"], 0);
  EXPECT_EQ(map["pxp"], 0);
  EXPECT_EQ(map["tutman"], json::parse(R"({"showed":[]})"));
  EXPECT_EQ(map["prcu"], json::parse(R"({"skulls":0})"));
  for (const char* key : {"lst", "skl", "bdg"}) EXPECT_TRUE(map[key].is_object()) << key;
  EXPECT_TRUE(profile->path.empty());
}

TEST_F(ProfileTest, ChangedProfileRoundTripsUnderEveryKey) {
  profile->checkLetterItem("skull");
  profile->checkPickUpHelp();
  profile->enabled = true;
  profile->set_xp(45000);
  profile->prevXP = 40000;
  profile->premiumCurrency->addSkulls(17);
  profile->tutorialManager->addShowed(3);
  profile->skillTreeSet->getSkillTree(1)->getSkill(0)->addPoint();
  profile->levelsStats->saveLevelMetric(0, LevelsStat::MODE_DAY, 3);
  mission::MissionStats stats(0, "day");
  stats.missionResult = 2;
  profile->missionOver(stats);
  stats.dispose();
  const json map = profile->serializeMap();

  auto loaded = create<Profile>(true);
  loaded->deserializeMap(map);
  const json again = loaded->serializeMap();
  // The loop below visits only the keys of the first map, so the size check is what catches a key
  // that appears only after loading.
  ASSERT_EQ(again.size(), map.size());
  for (const auto& [key, value] : map.items()) EXPECT_EQ(again[key], value) << key;
  // The tutorial manager points back at its profile, and after loading that must be the new
  // profile, not the one that was saved.
  EXPECT_EQ(loaded->tutorialManager->get_profile(), loaded.get());
  loaded->dispose();
}

TEST_F(ProfileTest, ReadingRulesClampAndConvert) {
  // For the flags a non-zero number counts as true, even 0.5, while a string counts as false. The
  // experience is cut to 2097500, where rank 51 begins, which gives (51 - 1) x 3 = 150 skill
  // points.
  profile->deserializeMap(json::parse(R"({"sih":-3,"xp":5000000,"pkh":2,"nla":"yes","on":0.5})"));
  EXPECT_EQ(profile->m_srollItemHelp, 0);
  EXPECT_EQ(profile->get_xp(), 2097500);
  EXPECT_EQ(XPConverter::getRankByXp(profile->get_xp()), 51);
  EXPECT_EQ(rankMetric(), 51);
  EXPECT_EQ(profile->getTotalSkillPoints(), 150);
  EXPECT_TRUE(profile->m_pickUpHelp);
  EXPECT_FALSE(profile->nightLevelAppeared);
  EXPECT_TRUE(profile->enabled);

  // Wrong kinds read as 0, NaN as 0, values beyond 32 bits are clamped.
  profile->deserializeMap(json::parse(R"({"sih":"x","xp":true,"pxp":1e15})"));
  EXPECT_EQ(profile->get_xp(), 0);
  EXPECT_EQ(profile->prevXP, std::numeric_limits<std::int32_t>::max());
  // Built in memory because JSON text cannot express NaN. The fraction is dropped, not rounded:
  // 6.9 becomes 6.
  profile->deserializeMap(json({{"pxp", std::numeric_limits<double>::quiet_NaN()}, {"sih", 6.9}}));
  EXPECT_EQ(profile->prevXP, 0);
  EXPECT_EQ(profile->m_srollItemHelp, 6);
}

TEST_F(ProfileTest, SkillPointsFollowRank) {
  struct Case {
    std::int32_t xp;
    std::int32_t points;
  };
  // Each rank above the first gives three points, and the cases sit on both sides of a threshold:
  // 299 is still rank 1, 300 is rank 2, 2097499 is rank 50.
  for (const Case c : {Case{0, 0}, Case{299, 0}, Case{300, 3}, Case{2097499, 147}, Case{2097500, 150}}) {
    profile->set_xp(c.xp);
    EXPECT_EQ(profile->getTotalSkillPoints(), c.points) << c.xp;
  }
  profile->set_xp(700);  // rank 3: 6 points
  auto tree = profile->skillTreeSet->getSkillTree(0);
  tree->getSkill(0)->addPoint();
  tree->getSkill(0)->addPoint();
  profile->skillTreeSet->getSkillTree(2)->getSkill(0)->addPoint();
  EXPECT_EQ(profile->getFreeSkillPoints(), 3);
  // Losing experience does not take back points already spent, and the difference is not clamped
  // at zero: 0 earned - 3 spent = -3.
  profile->set_xp(0);
  EXPECT_EQ(profile->getFreeSkillPoints(), -3);
}

TEST_F(ProfileTest, SubMapsThatAreNoMapLeaveThePartFresh) {
  profile->deserializeMap(
      json::parse(R"({"lst":3,"skl":[1],"bdg":"x","prcu":null,"tutman":false,"xp":700})"));
  // The experience is still read, so one bad sub-map does not stop the rest of the load.
  EXPECT_EQ(profile->get_xp(), 700);
  EXPECT_EQ(profile->premiumCurrency->getSkulls(), 0);
  EXPECT_TRUE(profile->tutorialManager->get_showed().empty());
  EXPECT_EQ(profile->skillTreeSet->calcSkillAddedPoints(), 0);
  // Not a map at all: nothing changes.
  profile->deserializeMap(json::array({1, 2}));
  EXPECT_EQ(profile->get_xp(), 700);
}

TEST_F(ProfileTest, RankMetricIsSetBeforeStoredBadgeMetrics) {
  // Rank 12 from the experience, 20 stored in the badges: the metric must
  // have passed through 12 before the stored 20 was applied.
  json map = json::object();
  map["xp"] = 25300;
  map["bdg"] = json::object({{"METRIC_PLAYER_RANK", 20}});
  profile->deserializeMap(map);
  const auto metric = profile->get_badges()->getMetric(Badges::METRIC_PLAYER_RANK);
  EXPECT_EQ(metric->get_value(), 20);
  // With the opposite order the metric would end at 12, the stored 20 having been overwritten.
  EXPECT_EQ(metric->prevValue, 12);
}

TEST_F(ProfileTest, OneTimeHelpAnswersOnce) {
  EXPECT_TRUE(profile->checkPickUpHelp());
  EXPECT_FALSE(profile->checkPickUpHelp());

  EXPECT_EQ(profile->checkWindowItem("skull"), "");
  // The window and letter hints for the same item are remembered separately: the nova scroll still
  // gives its letter code below after its window code was used up.
  EXPECT_EQ(profile->checkWindowItem("scrollNova"), "aa7");
  EXPECT_EQ(profile->checkWindowItem("scrollRoots"), "");

  struct Case {
    const char* id;
    const char* code;
  };
  for (const Case c : {Case{"skull", "fa3"}, Case{"scrollRoots", "fb1"}, Case{"scrollPolymorph", "fb2"},
                       Case{"scrollNova", "fb3"}, Case{"gem", ""}}) {
    EXPECT_EQ(profile->checkLetterItem(c.id), c.code) << c.id;
    EXPECT_EQ(profile->checkLetterItem(c.id), "") << c.id;
  }
  // One window hint and four letter hints have been given, and 31 has exactly five bits set. The
  // unknown "gem" leaves no mark.
  EXPECT_EQ(profile->m_srollItemHelp, 31);

  // A refusal does not use up the single positive answer; that comes once the first three day
  // levels have a result of 3.
  EXPECT_FALSE(profile->checkNightLevelAppeared());
  for (std::int32_t i = 0; i < 3; ++i)
    profile->levelsStats->getLevelData(LevelsStat::getKey(i, "day"))->m_result = 3;
  EXPECT_TRUE(profile->checkNightLevelAppeared());
  EXPECT_FALSE(profile->checkNightLevelAppeared());
}

TEST_F(ProfileTest, MissionOverAddsRewardAndUnlocksBadges) {
  listenUnlocks();
  profile->set_xp(14690);  // rank 9; rank 10 begins at 14700
  mission::MissionStats stats(0, "day");
  const std::int32_t reward = stats.getXPReward();
  // More than 10 is needed to pass from 14690 over 14700. The rank check below also relies on the
  // reward staying under 4810, since rank 11 begins at 19500.
  ASSERT_GT(reward, 10);
  profile->missionOver(stats);
  EXPECT_EQ(profile->get_xp(), 14690 + reward);
  EXPECT_EQ(rankMetric(), 10);
  EXPECT_EQ(profile->levelsStats->getLevelStars(0, "day"), 3);
  // Searched for by id, as other badges may unlock in the same mission and the order is not fixed
  // here.
  EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), "BADGE_BRILLIANT_DAY"), unlocked.end());
  EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), "BADGE_PLAYER_RANK"), unlocked.end());

  // At the cap nothing is added and the rank stays 51.
  profile->set_xp(5000000);
  profile->missionOver(stats);
  EXPECT_EQ(profile->get_xp(), 2097500);
  EXPECT_EQ(rankMetric(), 51);
  stats.dispose();
}

TEST_F(ProfileTest, DisposeDropsOwnedParts) {
  // Held by the test because dispose clears the profile's own pointers, and the parts' disposed
  // flags could not be read otherwise.
  auto levels = profile->levelsStats;
  auto tutorial = profile->tutorialManager;
  profile->dispose();
  EXPECT_TRUE(levels->get_disposed());
  EXPECT_TRUE(tutorial->get_disposed());
  EXPECT_EQ(profile->levelsStats, nullptr);
  EXPECT_EQ(profile->tutorialManager, nullptr);
  EXPECT_EQ(profile->get_badges(), nullptr);
  // TearDown disposes whatever profile the fixture holds, so it is handed a live one.
  profile = create<Profile>(true);
}

}  // namespace
}  // namespace progress
