/*
 * Builds the profile of a person partway through the campaign by replaying the wins before a given
 * level. campaignProfile alternates spendSkillPoints with bareWinXp: spent points can raise the
 * experience bonus, the bonus goes into the next win's experience, and that experience decides the
 * points free in the next round. The shared state is the profile's experience and skill trees,
 * both changed in place, so the points must be spent before the next win is counted. bonusesOf
 * turns the trees into bonuses, and skillsLine reports the same trees as text.
 */
#include "autoplay/CampaignSkills.h"

#include <algorithm>
#include <string_view>

#include "autoplay/Autoplay.h"
#include "metagame/PlayerBonuses.h"
#include "metagame/Skill.h"
#include "metagame/SkillTree.h"
#include "metagame/SkillTreeSet.h"
#include "mission/stats/MissionStats.h"
#include "progress/Profile.h"
#include "progress/XPConverter.h"
#include "veltmark/core/VltDisposableObject.h"

namespace autoplay {

namespace {

constexpr const char* SKILLS_NONE = "none";
constexpr const char* SKILLS_CAMPAIGN = "campaign";
// The skill whose slot the mission copies into its record's experience
// bonus.
constexpr std::string_view EXPERIENCE_SKILL = "DEMONS_INFAMY";
// Indexed by the tree's index in SkillTreeSet, so the order must match the set's and TREE_COUNT
// must not exceed these entries.
constexpr const char* TREE_NAMES[] = {"orcs", "undead", "demons"};

// The open skill of the tree that holds the fewest points, the first on the
// screen on a tie; null when none may take a point.
std::shared_ptr<metagame::Skill> nextSkillOf(const metagame::SkillTree& tree) {
  const std::int32_t spent = tree.calcSkillAddedPoints();
  std::shared_ptr<metagame::Skill> chosen;
  for (std::int32_t index = 0; index < metagame::SkillTree::SKILL_IN_TREE; ++index) {
    const std::shared_ptr<metagame::Skill> skill = tree.getSkill(index);
    // Unlocking looks at the points of the whole tree: with 4 spent in it, a skill whose
    // pointsToUnlock is 4 is open and one that needs 5 is passed over.
    if (!skill || !skill->canAddPoint() || spent < skill->pointsToUnlock) continue;
    // The strict comparison keeps the earlier skill on a tie: of open skills holding 2, 1 and 1
    // points, the second is chosen.
    if (!chosen || skill->getAddedPoints() < chosen->getAddedPoints()) chosen = skill;
  }
  return chosen;
}

double experienceBonusOf(const progress::Profile& profile) {
  const auto& layout = metagame::Skill::getLayout();
  const auto skill = std::find_if(layout.begin(), layout.end(), [](const metagame::Skill::Layout& row) {
    return row.identifier == EXPERIENCE_SKILL;
  });
  // The bonuses are rebuilt from the trees on every call, so points spent just before already
  // count.
  return skill == layout.end() ? 0 : bonusesOf(profile)->getBonus(skill->slot);
}

}  // namespace

const char* skillsName(Skills skills) { return skills == Skills::CAMPAIGN ? SKILLS_CAMPAIGN : SKILLS_NONE; }

std::optional<Skills> parseSkills(const std::string& name) {
  if (name == SKILLS_NONE) return Skills::NONE;
  if (name == SKILLS_CAMPAIGN) return Skills::CAMPAIGN;
  return std::nullopt;
}

Skills defaultSkills(const std::string& player) {
  return player == PLAYER_CASUAL || player == PLAYER_SIMPLE ? Skills::CAMPAIGN : Skills::NONE;
}

std::int32_t bareWinXp(int level, double skillBonus) {
  // The record counts levels from 0, so campaign level 1 is passed as 0.
  const auto stats = veltmark::core::create<mission::MissionStats>(level - 1, "day");
  stats->addEnemy(mission::MissionStats::KIND_REGULAR);
  stats->addKilledEnemy(mission::MissionStats::KIND_REGULAR);
  // At least one gem escaped: the lowest result that is still a win.
  stats->missionResult = 1;
  stats->skillBonus = skillBonus;
  // Read once all the fields above are set, and kept in a local because the record is disposed
  // before the return.
  const std::int32_t xp = stats->getXPReward();
  stats->dispose();
  return xp;
}

int spendSkillPoints(progress::Profile& profile) {
  if (!profile.skillTreeSet) return 0;
  const metagame::SkillTreeSet& trees = *profile.skillTreeSet;
  int spent = 0;
  while (profile.getFreeSkillPoints() > 0) {
    std::shared_ptr<metagame::Skill> chosen;
    std::int32_t chosenTreePoints = 0;
    for (std::int32_t index = 0; index < metagame::SkillTreeSet::TREE_COUNT; ++index) {
      const std::shared_ptr<metagame::SkillTree> tree = trees.getSkillTree(index);
      if (!tree) continue;
      const std::int32_t points = tree->calcSkillAddedPoints();
      // With trees holding 3, 2 and 2 points, the first is chosen, the second replaces it and the
      // third loses the tie. A tree with no open skill never becomes chosen, so a fuller tree can
      // still take the point.
      if (chosen && points >= chosenTreePoints) continue;
      if (std::shared_ptr<metagame::Skill> skill = nextSkillOf(*tree)) {
        chosen = std::move(skill);
        chosenTreePoints = points;
      }
    }
    // A refused point must end the loop, since the free points would not fall and the same skill
    // would be chosen forever.
    if (!chosen || !chosen->addPoint()) break;
    ++spent;
  }
  return spent;
}

std::shared_ptr<progress::Profile> campaignProfile(int level) {
  // No level results and no badges: the rank a person reaches would unlock
  // badges, and a badge reports itself to the platform.
  auto profile = veltmark::core::create<progress::Profile>(false);
  profile->skillTreeSet = std::make_shared<metagame::SkillTreeSet>();
  // For level 3 this counts the wins of levels 1 and 2; for level 1 it does not run.
  for (int won = 1; won < level; ++won) {
    spendSkillPoints(*profile);
    profile->set_xp(profile->get_xp() + bareWinXp(won, experienceBonusOf(*profile)));
  }
  // The last win may have brought points that no pass of the loop has spent.
  spendSkillPoints(*profile);
  return profile;
}

std::shared_ptr<metagame::PlayerBonuses> bonusesOf(const progress::Profile& profile) {
  auto bonuses = std::make_shared<metagame::PlayerBonuses>();
  if (profile.skillTreeSet) profile.skillTreeSet->applyBonuses(*bonuses);
  return bonuses;
}

std::string skillsLine(const progress::Profile& profile) {
  std::string line = "rank " + std::to_string(progress::XPConverter::getRankByXp(profile.get_xp())) + ", " +
                     std::to_string(profile.getTotalSkillPoints() - profile.getFreeSkillPoints()) + " of " +
                     std::to_string(profile.getTotalSkillPoints()) + " points";
  if (!profile.skillTreeSet) return line;
  for (std::int32_t index = 0; index < metagame::SkillTreeSet::TREE_COUNT; ++index) {
    const std::shared_ptr<metagame::SkillTree> tree = profile.skillTreeSet->getSkillTree(index);
    if (!tree) continue;
    line += std::string(index == 0 ? ": " : "; ") + TREE_NAMES[index] + " " +
            std::to_string(tree->calcSkillAddedPoints());
    std::string skills;
    for (std::int32_t skillIndex = 0; skillIndex < metagame::SkillTree::SKILL_IN_TREE; ++skillIndex) {
      const std::shared_ptr<metagame::Skill> skill = tree->getSkill(skillIndex);
      if (!skill || skill->getAddedPoints() == 0) continue;
      skills += (skills.empty() ? "" : ", ") + skill->name + " " + std::to_string(skill->getAddedPoints());
    }
    if (!skills.empty()) line += " (" + skills + ")";
  }
  return line;
}

}  // namespace autoplay
