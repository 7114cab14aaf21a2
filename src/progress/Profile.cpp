/*
 * Holds the player's progress as one object and moves it to and from a JSON map. A finished
 * mission passes through missionOver into the level results, then into the experience and from
 * there into the rank metric. The badges belong to levelsStats and are reached through get_badges,
 * so they exist only as long as it does. clampToRanges corrects a stored map before deserializeMap
 * applies it, as loading itself leaves most numbers unchecked. The one-time help methods answer
 * once and keep their marks in fields that are saved with the rest.
 */
#include "progress/Profile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "badges/Badges.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "metagame/Skill.h"
#include "metagame/SkillTreeSet.h"
#include "mission/stats/MissionStats.h"
#include "progress/LevelsStat.h"
#include "progress/ProfileHelper.h"
#include "progress/StoredRange.h"
#include "progress/XPConverter.h"
#include "purchases/PremiumCurrency.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/core/MapValue.h"
#include "veltmark/metrics/Metric.h"

namespace progress {

namespace {

using Sub = ids::ACTOR_SUBTYPE_ID;

namespace mapvalue = veltmark::core::mapvalue;

constexpr const char* CODE_WINDOW_ITEM = "aa7";

// Ties an item id to its mark in m_srollItemHelp and to the code that checkLetterItem answers. The
// bits must not overlap, or one item's letter would silence another's.
struct LetterItem {
  std::string_view id;
  std::int32_t bit;
  const char* code;
};

constexpr LetterItem LETTER_ITEMS[] = {
    {Sub::scrollRoots, Profile::HELP_LETTER_ROOTS, "fb1"},
    {Sub::scrollPolymorph, Profile::HELP_LETTER_POLYMORPH, "fb2"},
    {Sub::scrollNova, Profile::HELP_LETTER_NOVA, "fb3"},
    {Sub::skull, Profile::HELP_LETTER_SKULL, "fa3"},
};

// A stored flag when present: a boolean as it is, a number when non-zero,
// anything else false.
std::optional<bool> storedFlag(const nlohmann::json& map, std::string_view key) {
  const nlohmann::json* value = mapvalue::find(map, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_boolean()) return value->get<bool>();
  if (const auto number = mapvalue::number(map, key)) return *number != 0;
  return false;
}

// A stored integer when present; another kind reads as 0.
std::optional<std::int32_t> integer(const nlohmann::json& map, std::string_view key) {
  // Absent and unreadable differ: with no key the caller keeps its value, while a text under the
  // key overwrites it with 0.
  if (mapvalue::find(map, key) == nullptr) return std::nullopt;
  return mapvalue::int32(map, key).value_or(0);
}

}  // namespace

// Without initData no part is created here; the methods below test for a missing part before using
// it.
Profile::Profile(bool initData) {
  if (initData) initDataBlock();
}

void Profile::initDataBlock() {
  // Lets this run again on a used profile: the old levels and tutorial are disposed before new
  // ones take their place.
  disposeDataBlock();
  premiumCurrency = std::make_shared<purchases::PremiumCurrency>();
  tutorialManager = veltmark::core::create<tutorial::TutorialManager>(this);
  // A completed tutorial step is saved at once; the manager lies below the
  // profile and reaches it through these.
  tutorialManager->setProfileHooks(
      [this] { return m_xp; },
      [this] { ProfileHelper::saveProfile(veltmark::core::sharedAs<Profile>(this)); });
  enabled = false;
  levelsStats = veltmark::core::create<LevelsStat>(true);
  // Set directly, without set_xp, so the rank metric is not written here.
  m_xp = 0;
  prevXP = 0;
  skillTreeSet = std::make_shared<metagame::SkillTreeSet>();
  m_srollItemHelp = 0;
  m_pickUpHelp = false;
  nightLevelAppeared = false;
}

// Each pointer is cleared after its object is disposed, so a second call does nothing. From then
// on get_badges gives null.
void Profile::disposeDataBlock() {
  if (levelsStats) {
    levelsStats->dispose();
    levelsStats.reset();
  }
  if (tutorialManager) {
    tutorialManager->dispose();
    tutorialManager.reset();
  }
}

void Profile::customDispose() {
  disposeDataBlock();
  VltDisposableObject::customDispose();
}

// The stored value is what validateXp makes of the argument and may differ from it, so callers
// should go by the returned number.
std::int32_t Profile::set_xp(std::int32_t value) {
  m_xp = XPConverter::validateXp(value);
  setRankMetric();
  return m_xp;
}

void Profile::setRankMetric() const {
  const std::shared_ptr<badges::Badges> badges = get_badges();
  if (!badges) return;
  if (const auto metric = badges->getMetric(badges::Badges::METRIC_PLAYER_RANK)) {
    metric->set_value(XPConverter::getRankByXp(m_xp));
  }
}

// The level result and its metrics are recorded first, then the experience and the rank that
// follows from it. prevXP is not touched and still holds the earlier amount.
void Profile::missionOver(const mission::MissionStats& stats) {
  if (levelsStats) levelsStats->saveLevelStats(stats);
  // Summed wide: a reward is never trusted to keep the sum in range.
  const std::int64_t sum = static_cast<std::int64_t>(m_xp) + stats.getXPReward();
  // The sum is cut to 32 bits before the cast: 2000000000 plus a reward of 2000000000 becomes
  // 2147483647 instead of wrapping to a negative number.
  m_xp =
      XPConverter::validateXp(static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
  setRankMetric();
}

std::int32_t Profile::getTotalSkillPoints() const {
  const std::int32_t rank = XPConverter::getRankByXp(m_xp);
  // Rank 1 grants nothing and each rank after it a fixed number, so rank 4 grants three times that
  // number unless the maximum is lower.
  return std::min(MAX_SKILL_POINTS, SKILL_POINTS_PER_RANK * (rank - 1));
}

std::int32_t Profile::getFreeSkillPoints() const {
  const std::int32_t spent = skillTreeSet ? skillTreeSet->calcSkillAddedPoints() : 0;
  // Goes below 0 when the trees hold more points than the rank grants.
  return getTotalSkillPoints() - spent;
}

// Asking also sets the mark, so only the first call answers true; call it only when the help will
// really be shown.
bool Profile::checkPickUpHelp() {
  if (m_pickUpHelp) return false;
  m_pickUpHelp = true;
  return true;
}

// The three scrolls share one mark: once one of them has given the code, the other two answer
// empty as well. An item of another kind answers empty and leaves the mark unset.
std::string Profile::checkWindowItem(std::string_view id) {
  if ((m_srollItemHelp & HELP_WINDOW_ITEM) != 0) return {};
  if (id != Sub::scrollPolymorph && id != Sub::scrollRoots && id != Sub::scrollNova) return {};
  m_srollItemHelp |= HELP_WINDOW_ITEM;
  return CODE_WINDOW_ITEM;
}

std::string Profile::checkLetterItem(std::string_view id) {
  for (const LetterItem& item : LETTER_ITEMS) {
    if (item.id != id) continue;
    // Unlike the window help, the mark is looked up per item, so one letter does not use up the
    // others.
    if ((m_srollItemHelp & item.bit) != 0) return {};
    m_srollItemHelp |= item.bit;
    return item.code;
  }
  return {};
}

// Sets the marks that the check methods set one by one, so each of them then answers that nothing
// is left to show.
void Profile::markOneTimeHelpShown() {
  m_pickUpHelp = true;
  m_srollItemHelp |= HELP_WINDOW_ITEM;
  for (const LetterItem& item : LETTER_ITEMS) m_srollItemHelp |= item.bit;
  nightLevelAppeared = true;
}

bool Profile::checkNightLevelAppeared() {
  if (nightLevelAppeared || !levelsStats) return false;
  // Night level 0 opens once day levels 0, 1 and 2 are won. Until then the answer is false and no
  // mark is set, so this can be asked again after every mission.
  if (!levelsStats->checkLevelIsAvailable(0, LevelsStat::MODE_NIGHT)) return false;
  nightLevelAppeared = true;
  return true;
}

std::shared_ptr<badges::Badges> Profile::get_badges() const {
  return levelsStats ? levelsStats->get_badges() : nullptr;
}

nlohmann::json Profile::serializeMap() const {
  nlohmann::json map = nlohmann::json::object();
  const auto badges = get_badges();
  map[KEY_SCROLL_ITEM_HELP] = m_srollItemHelp;
  map[KEY_PICK_UP_HELP] = m_pickUpHelp;
  map[KEY_NIGHT_LEVEL_APPEARED] = nightLevelAppeared;
  map[KEY_ENABLED] = enabled;
  // A missing part is written as an empty map, so its key is still there and loading finds nothing
  // to apply.
  map[KEY_LEVELS_STATS] = levelsStats ? levelsStats->serializeMap() : nlohmann::json::object();
  map[KEY_XP] = m_xp;
  map[KEY_PREV_XP] = prevXP;
  map[KEY_SKILLS] = skillTreeSet ? skillTreeSet->serializeMap() : nlohmann::json::object();
  map[KEY_BADGES] = badges ? badges->serializeMap() : nlohmann::json::object();
  map[KEY_PREMIUM_CURRENCY] = premiumCurrency ? premiumCurrency->serializeMap() : nlohmann::json::object();
  map[KEY_TUTORIAL] = tutorialManager ? tutorialManager->serializeMap() : nlohmann::json::object();
  return map;
}

std::vector<std::string> Profile::clampToRanges(nlohmann::json& map) {
  std::vector<std::string> changes;
  if (!map.is_object()) return changes;
  // Experience comes first, because both the limit of the shown experience and the skill points
  // granted depend on the corrected number.
  storedrange::clamp(map, KEY_XP, 0, XPConverter::getXpByRank(XPConverter::getMaxRank()), KEY_XP, changes);
  // Read back after the clamp. Without a stored number this is 0, and the shown experience is then
  // held at 0 too.
  const std::int32_t xp = integer(map, KEY_XP).value_or(0);
  // The experience bar animates from the shown experience up to the
  // current one.
  storedrange::clamp(map, KEY_PREV_XP, 0, xp, KEY_PREV_XP, changes);
  if (const auto lst = map.find(KEY_LEVELS_STATS); lst != map.end())
    LevelsStat::clampToRanges(*lst, KEY_LEVELS_STATS, changes);
  if (const auto prcu = map.find(KEY_PREMIUM_CURRENCY); prcu != map.end())
    storedrange::clamp(*prcu, purchases::PremiumCurrency::KEY_SKULLS, 0, INT32_MAX,
                       std::string(KEY_PREMIUM_CURRENCY) + "." + purchases::PremiumCurrency::KEY_SKULLS,
                       changes);
  if (const auto bdg = map.find(KEY_BADGES); bdg != map.end()) {
    for (const std::string& id : badges::Badges::METRICS_IDS) {
      // Only the rank has a real upper bound; for the other metrics the limit merely keeps out
      // negative numbers.
      const double top = id == badges::Badges::METRIC_PLAYER_RANK ? XPConverter::getMaxRank()
                                                                  : std::numeric_limits<double>::max();
      storedrange::clamp(*bdg, id, 0, top, std::string(KEY_BADGES) + "." + id, changes, false);
    }
  }
  if (const auto skl = map.find(KEY_SKILLS); skl != map.end() && skl->is_object()) {
    // The keys the trees read, from a set of fresh trees.
    const nlohmann::json keys = metagame::SkillTreeSet().serializeMap();
    std::int64_t spent = 0;
    // Goes by the keys of the fresh trees, so unknown trees and skills in the stored map are
    // neither changed nor counted.
    for (const auto& [tree, skills] : keys.items()) {
      const auto stored = skl->find(tree);
      if (stored == skl->end() || !stored->is_object()) continue;
      for (const auto& [skill, fresh] : skills.items()) {
        const std::string path = std::string(KEY_SKILLS) + "." + tree + "." + skill;
        storedrange::clamp(*stored, skill, 0, metagame::Skill::LEVEL_COUNT, path, changes);
        // Added after the clamp, so one oversized level counts as no more than the highest level a
        // skill can have.
        spent += mapvalue::int32(*stored, skill).value_or(0);
      }
    }
    // The same rule as getTotalSkillPoints, applied to the experience in the map instead of m_xp;
    // the two must be changed together.
    const std::int32_t granted =
        std::min(MAX_SKILL_POINTS, SKILL_POINTS_PER_RANK * (XPConverter::getRankByXp(xp) - 1));
    // Spending exactly what is granted is fine. One point more sets every known skill to 0, as no
    // single skill is singled out to be lowered.
    if (spent > granted) {
      changes.push_back(std::string(KEY_SKILLS) + " " + std::to_string(spent) + " points spent of " +
                        std::to_string(granted) + " -> every tree reset");
      for (const auto& [tree, skills] : keys.items()) {
        const auto stored = skl->find(tree);
        if (stored == skl->end() || !stored->is_object()) continue;
        for (const auto& [skill, fresh] : skills.items()) {
          // Only skills already stored are set, so the reset adds no keys to the map.
          if (stored->contains(skill)) (*stored)[skill] = 0;
        }
      }
    }
  }
  return changes;
}

void Profile::deserializeMap(const nlohmann::json& map) {
  if (!map.is_object()) return;
  // Cleared before reading, unlike the fields below, which keep their value when the key is
  // absent. A missing or negative number therefore leaves no help marked as shown.
  m_srollItemHelp = 0;
  if (const auto sih = integer(map, KEY_SCROLL_ITEM_HELP); sih && *sih > 0) m_srollItemHelp = *sih;
  if (const auto pkh = storedFlag(map, KEY_PICK_UP_HELP)) m_pickUpHelp = *pkh;
  if (const auto nla = storedFlag(map, KEY_NIGHT_LEVEL_APPEARED)) nightLevelAppeared = *nla;
  if (const auto on = storedFlag(map, KEY_ENABLED)) enabled = *on;
  if (const auto* lst = mapvalue::object(map, KEY_LEVELS_STATS); lst && levelsStats)
    levelsStats->deserializeMap(*lst);
  // The rank metric follows the stored experience before the stored badge
  // metrics are offered, so these can only raise it.
  if (const auto xp = integer(map, KEY_XP)) set_xp(*xp);
  if (const auto pxp = integer(map, KEY_PREV_XP)) prevXP = *pxp;
  if (const auto* skl = mapvalue::object(map, KEY_SKILLS); skl && skillTreeSet)
    skillTreeSet->deserializeMap(*skl);
  if (const auto* bdg = mapvalue::object(map, KEY_BADGES)) {
    // The stored metrics go into the badges that levelsStats already holds; loading the levels
    // above does not replace that object, so the rank just set is still in it.
    if (const auto badges = get_badges()) badges->deserializeMap(*bdg);
  }
  if (const auto* prcu = mapvalue::object(map, KEY_PREMIUM_CURRENCY); prcu && premiumCurrency) {
    premiumCurrency->deserializeMap(*prcu);
  }
  if (const auto* tut = mapvalue::object(map, KEY_TUTORIAL); tut && tutorialManager)
    tutorialManager->deserializeMap(*tut);
}

}  // namespace progress
