// The skills a person holds when he reaches a level of the campaign.
#include "autoplay/CampaignSkills.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "metagame/PlayerBonuses.h"
#include "metagame/Skill.h"
#include "metagame/SkillTree.h"
#include "metagame/SkillTreeSet.h"
#include "progress/Profile.h"
#include "veltmark/core/VltDisposableObject.h"

namespace {

using autoplay::campaignProfile;
using metagame::Skill;
using metagame::SkillTree;
using metagame::SkillTreeSet;

constexpr int LEVELS = 24;

// The points of every skill, tree by tree in the screen's order.
std::vector<int> pointsOf(const progress::Profile& profile) {
  std::vector<int> points;
  for (int tree = 0; tree < SkillTreeSet::TREE_COUNT; ++tree)
    for (int index = 0; index < SkillTree::SKILL_IN_TREE; ++index)
      points.push_back(profile.skillTreeSet->getSkillTree(tree)->getSkill(index)->getAddedPoints());
  return points;
}

// On every level: the points spent are those the rank grants, never more;
// every skill that holds points stands in a line its tree has opened; the
// experience and the skills only grow from a level to the next (a person
// never takes a point back); and the same level gives the same profile.
TEST(CampaignSkills, SpendsWhatTheRankGrantsOnOpenLinesAndOnlyEverAdds) {
  std::vector<int> before(SkillTreeSet::TREE_COUNT * SkillTree::SKILL_IN_TREE, 0);
  int xpBefore = -1;
  for (int level = 1; level <= LEVELS; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::shared_ptr<progress::Profile> profile = campaignProfile(level);
    const int earned = profile->getTotalSkillPoints();
    EXPECT_EQ(profile->getFreeSkillPoints(), 0) << "a person spends what he has while a skill takes it";
    EXPECT_EQ(profile->skillTreeSet->calcSkillAddedPoints(), earned);
    EXPECT_GT(profile->get_xp(), xpBefore);
    xpBefore = profile->get_xp();

    for (int tree = 0; tree < SkillTreeSet::TREE_COUNT; ++tree) {
      const std::shared_ptr<SkillTree> skills = profile->skillTreeSet->getSkillTree(tree);
      for (int index = 0; index < SkillTree::SKILL_IN_TREE; ++index) {
        const std::shared_ptr<Skill> skill = skills->getSkill(index);
        if (skill->getAddedPoints() > 0) {
          EXPECT_GE(skills->calcSkillAddedPoints(), skill->pointsToUnlock)
              << skill->name << " in a closed line";
        }
      }
    }

    const std::vector<int> points = pointsOf(*profile);
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_GE(points[i], before[i]) << "skill " << i;
    before = points;

    const std::shared_ptr<progress::Profile> again = campaignProfile(level);
    EXPECT_EQ(again->get_xp(), profile->get_xp());
    EXPECT_EQ(pointsOf(*again), points);
  }
}

// Level 1 is played with no skill at all; the 300 experience points of a
// first rank come with level 1's win, so level 2 holds its three points, one
// in each tree's first skill; a late level holds a deep tree's skills.
TEST(CampaignSkills, TheFirstLevelHasNoSkillAndTheSecondARanksThreePoints) {
  const std::shared_ptr<progress::Profile> first = campaignProfile(1);
  EXPECT_EQ(first->get_xp(), 0);
  EXPECT_EQ(first->getTotalSkillPoints(), 0);
  const std::shared_ptr<metagame::PlayerBonuses> none = autoplay::bonusesOf(*first);
  for (int slot = 0; slot < metagame::PlayerBonuses::SLOT_COUNT; ++slot) EXPECT_EQ(none->getBonus(slot), 0);

  const std::shared_ptr<progress::Profile> second = campaignProfile(2);
  EXPECT_EQ(second->getTotalSkillPoints(), progress::Profile::SKILL_POINTS_PER_RANK);
  for (int tree = 0; tree < SkillTreeSet::TREE_COUNT; ++tree)
    EXPECT_EQ(second->skillTreeSet->getSkillTree(tree)->getSkill(0)->getAddedPoints(), 1) << "tree " << tree;

  const std::shared_ptr<progress::Profile> last = campaignProfile(LEVELS);
  for (int tree = 0; tree < SkillTreeSet::TREE_COUNT; ++tree)
    EXPECT_GE(last->skillTreeSet->getSkillTree(tree)->calcSkillAddedPoints(), Skill::LINE_6_UNLOCK)
        << "tree " << tree;
}

// The experience bonus counts: a win with it earns more than without.
TEST(CampaignSkills, ABareWinEarnsTheLevelsExperienceAndTheSkillsBonus) {
  EXPECT_GT(autoplay::bareWinXp(1, 0), 0);
  EXPECT_GT(autoplay::bareWinXp(24, 0), autoplay::bareWinXp(1, 0));
  EXPECT_GT(autoplay::bareWinXp(10, 25), autoplay::bareWinXp(10, 0));
  EXPECT_EQ(autoplay::bareWinXp(25, 0), 0) << "no level 25";
}

// A profile whose trees are full keeps its free points: nothing takes them.
TEST(CampaignSkills, StopsWhenNoSkillTakesAPoint) {
  // Without level results and badges, whose rank badge would report itself.
  auto profile = veltmark::core::create<progress::Profile>(false);
  profile->skillTreeSet = std::make_shared<SkillTreeSet>();
  profile->set_xp(10'000'000);
  EXPECT_EQ(autoplay::spendSkillPoints(*profile), progress::Profile::MAX_SKILL_POINTS);
  profile->skillTreeSet->getSkillTree(0)->getSkill(0)->removePoint();
  profile->skillTreeSet->getSkillTree(0)->getSkill(0)->removePoint();
  EXPECT_EQ(autoplay::spendSkillPoints(*profile), 2);
  EXPECT_EQ(autoplay::spendSkillPoints(*profile), 0);
}

TEST(CampaignSkills, NamesTheSkillsAndTheirDefaults) {
  for (const autoplay::Skills skills : {autoplay::Skills::NONE, autoplay::Skills::CAMPAIGN})
    EXPECT_EQ(autoplay::parseSkills(autoplay::skillsName(skills)), skills);
  EXPECT_FALSE(autoplay::parseSkills("all").has_value());
  // The casual player stands for a person, and the simple player's sure
  // wins are measured with what a person holds; the others play without.
  for (const char* player : {"simple", "casual"})
    EXPECT_EQ(autoplay::defaultSkills(player), autoplay::Skills::CAMPAIGN) << player;
  for (const char* player : {"steady", "noupgrade", "random", "nothing"})
    EXPECT_EQ(autoplay::defaultSkills(player), autoplay::Skills::NONE) << player;
}

}  // namespace
