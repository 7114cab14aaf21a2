#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace metagame {
class PlayerBonuses;
}
namespace progress {
class Profile;
}

// The skills a person has bought when he reaches a level of the campaign.
// The auto-player plays every level on a fresh mission; a person who comes
// to level 6 has won five levels, risen in rank and spent the skill points
// of his ranks on the skills screen, and the mission reads them.
namespace autoplay {

enum class Skills {
  // A fresh profile: no skill at all.
  NONE,
  // campaignProfile's: the points of the levels won before, spent.
  CAMPAIGN,
};

// "none" or "campaign".
const char* skillsName(Skills skills);
std::optional<Skills> parseSkills(const std::string& name);
// The casual player stands for a person and plays with the campaign's
// skills; so does the simple player (of any races), whose sure wins are
// measured with the points a person holds by the level. Every other player
// plays with none, so that what it wins it wins on the mission's own
// figures.
Skills defaultSkills(const std::string& player);

// The experience that a bare win of the level (1 to 24) by day earns, with
// the skills' experience bonus in percent: every regular enemy killed, no
// champion, no gem's bonus, the lowest rating of a win. A person wins with
// more, or loses first and earns some; the least a win gives keeps the
// skills on the safe side.
std::int32_t bareWinXp(int level, double skillBonus);

// Spends the profile's free points one at a time as the skills screen lets
// a person spend them (a free point, the skill's line open in its tree, the
// skill below its top level), by a rule a person who tries a little of
// everything follows: the point goes to the tree that holds the fewest
// points (orcs, undead, demons on a tie: the screen's tabs), and within it
// to the open skill that holds the fewest (the first on the screen, line by
// line, on a tie). Answers the points spent.
int spendSkillPoints(progress::Profile& profile);

// A person who reaches the level (1 to 24) of the campaign: he has won each
// level before it once by day with a bare win (bareWinXp, with the
// experience bonus of the skills he held then), spending his free points
// before each mission (spendSkillPoints). For level 1 a fresh profile. The
// profile keeps no level results and no badges: only its experience and
// its skill trees, which is all a mission reads of it.
std::shared_ptr<progress::Profile> campaignProfile(int level);

// The bonuses a mission reads, filled from the profile's trees as the
// mission screen fills them.
std::shared_ptr<metagame::PlayerBonuses> bonusesOf(const progress::Profile& profile);

// "rank R, P of T points: orcs N (NAME L, ...), undead ..., demons ...":
// for the players' trace.
std::string skillsLine(const progress::Profile& profile);

}  // namespace autoplay
