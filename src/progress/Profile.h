#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "veltmark/core/IVltMapSerializable.h"
#include "veltmark/core/VltDisposableObject.h"

namespace badges {
class Badges;
}
namespace metagame {
class SkillTreeSet;
}
namespace mission {
class MissionStats;
}
namespace purchases {
class PremiumCurrency;
}
namespace tutorial {
class TutorialManager;
}

namespace progress {

class LevelsStat;

// One player's persistent state: experience, level results, skill trees,
// skulls, badge metrics, the tutorial state and the one-time help flags.
// It never saves itself: whoever changes it saves it (ProfileHelper).
class Profile : public veltmark::core::VltDisposableObject, public veltmark::core::IVltMapSerializable {
 public:
  static constexpr std::int32_t SKILL_POINTS_PER_RANK = 3;
  static constexpr std::int32_t MAX_SKILL_POINTS = 150;

  // Keys of the profile map.
  static constexpr const char* KEY_SCROLL_ITEM_HELP = "sih";
  static constexpr const char* KEY_PICK_UP_HELP = "pkh";
  static constexpr const char* KEY_NIGHT_LEVEL_APPEARED = "nla";
  static constexpr const char* KEY_ENABLED = "on";
  static constexpr const char* KEY_LEVELS_STATS = "lst";
  static constexpr const char* KEY_XP = "xp";
  static constexpr const char* KEY_PREV_XP = "pxp";
  static constexpr const char* KEY_SKILLS = "skl";
  static constexpr const char* KEY_BADGES = "bdg";
  static constexpr const char* KEY_PREMIUM_CURRENCY = "prcu";
  static constexpr const char* KEY_TUTORIAL = "tutman";

  // Bits of m_srollItemHelp.
  static constexpr std::int32_t HELP_WINDOW_ITEM = 1;
  static constexpr std::int32_t HELP_LETTER_ROOTS = 2;
  static constexpr std::int32_t HELP_LETTER_POLYMORPH = 4;
  static constexpr std::int32_t HELP_LETTER_NOVA = 8;
  static constexpr std::int32_t HELP_LETTER_SKULL = 16;

  // With initData the profile starts as a new one.
  explicit Profile(bool initData = true);

  // A fresh state: parts made new, every value as in a new profile.
  void initDataBlock();
  void reset() { initDataBlock(); }
  // Disposes the level results and the tutorial state and drops both.
  void disposeDataBlock();

  std::int32_t get_xp() const { return m_xp; }
  // Stores the value capped at the experience cap and sets the rank metric;
  // answers the stored value.
  std::int32_t set_xp(std::int32_t value);

  // The level results, then the mission's experience reward and the rank.
  void missionOver(const mission::MissionStats& stats);

  std::int32_t getTotalSkillPoints() const;
  // May be negative when more points are spent than the rank grants.
  std::int32_t getFreeSkillPoints() const;

  void stopXPAnimation() { prevXP = m_xp; }

  // One-time help: true, or a non-empty entry code, only the first time.
  bool checkPickUpHelp();
  std::string checkWindowItem(std::string_view id);
  std::string checkLetterItem(std::string_view id);
  bool checkNightLevelAppeared();
  // Every one-time help above marked as shown, as for a player who has met
  // every drop, lost a gem and seen the night levels appear.
  void markOneTimeHelpShown();

  // The badges held by the level results; null once disposed.
  std::shared_ptr<badges::Badges> get_badges() const;

  // Exactly the eleven keys of the profile map.
  nlohmann::json serializeMap() const override;
  // Applies the keys present in their saving order ("xp" after "lst" and
  // before "bdg"). Values of another kind read as 0 or false; sub-maps that
  // are no map are passed over.
  void deserializeMap(const nlohmann::json& map) override;
  // Sets the numbers of a stored profile map that no play can reach to
  // their nearest bound, before the map is read: experience below 0 or
  // above the cap, level results, waves, skill points beyond a skill's
  // levels, skulls below 0, badge metrics below 0 or a rank above the top.
  // Skill points spent beyond what the (checked) rank grants give the points
  // back: every tree is reset. Answers one note per change, empty when the
  // map holds nothing out of range.
  static std::vector<std::string> clampToRanges(nlohmann::json& map);

  std::shared_ptr<tutorial::TutorialManager> tutorialManager;
  bool enabled = false;
  std::string path;
  std::shared_ptr<purchases::PremiumCurrency> premiumCurrency;
  std::shared_ptr<LevelsStat> levelsStats;
  std::int32_t m_srollItemHelp = 0;
  bool m_pickUpHelp = false;
  bool nightLevelAppeared = false;
  std::int32_t prevXP = 0;
  std::shared_ptr<metagame::SkillTreeSet> skillTreeSet;

 protected:
  void customDispose() override;

 private:
  void setRankMetric() const;

  std::int32_t m_xp = 0;
};

}  // namespace progress
