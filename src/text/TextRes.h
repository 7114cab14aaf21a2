#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/ITextRes.h"

namespace text {

// The text facade: holds the texts in use and finds the texts of the game's
// objects by the identifiers the rest of the game works with. A lookup
// compares the whole identifier exactly, letter case counting, and answers
// the empty text for an identifier outside its table unless it says otherwise.
class TextRes {
 public:
  // The statistics the encyclopedia shows.
  static inline const std::string STAT_DAMAGE = "damage";
  static inline const std::string STAT_RECHARGE = "recharge";
  static inline const std::string STAT_RANGE = "range";
  static inline const std::string STAT_HEALTH = "health";
  static inline const std::string STAT_SPEED = "speed";
  static inline const std::string STAT_DURABILITY = "durability";

  TextRes() = delete;

  // The English texts, created once at start-up and kept for the whole run.
  static const ITextRes& instance();

  static std::string getUnitName(const std::string& unitId);
  static std::string getUnitText(const std::string& unitId);
  static std::string getUnitQuote(const std::string& unitId);
  // One of five speed words; every value, NaN included, falls into a band.
  static std::string getSpeedText(double speed);

  static std::string getTowerName(const std::string& towerId);
  // The tower identifier itself when it is outside the table.
  static std::string getTowerText(const std::string& towerId);
  static std::string getTowerQuote(const std::string& towerId);

  // Tips are "1" to "13", compared as strings.
  static std::string getTipName(const std::string& tipId);
  // A new array of the tip's paragraphs, in order; empty for an unknown tip.
  static std::vector<std::string> getTipTexts(const std::string& tipId);

  static std::string getStatName(const std::string& statId);
  static std::string getStatMeasure(const std::string& statId);

  // Level indices run from 0; any other index gives "N/A".
  static std::string getLevelName(std::int32_t levelIndex);
  static std::string getLevelDescription(std::int32_t levelIndex);

  // Drops: the six collectable items and the three grand spells.
  static std::string getDropName(const std::string& dropId);
  static std::string getDropText(const std::string& dropId);
  static std::string getDropQuote(const std::string& dropId);

  static std::string getBuildingName(const std::string& buildingId);
  static std::string getBuildingText(const std::string& buildingId);
  static std::string getBuildingTextSeized(const std::string& buildingId);
  static std::string getBuildingQuote(const std::string& buildingId);
  static std::string getBuildingQuoteSeized(const std::string& buildingId);

  // The seizure action a building offers after `seizeStep` steps taken.
  static std::string getBuildingSiezeName(const std::string& buildingId, std::int32_t seizeStep);
  static std::string getBuildingSeizeDesc(const std::string& buildingId, std::int32_t seizeStep);
  // The effect line of seizure step `step` (1 up to the building's number of
  // steps), composed in English; empty for a step outside the building's
  // range, "ability number <step>" for an identifier that is no building.
  static std::string getBuildingSeizeStepsText(const std::string& buildingId, std::int32_t step);

  // English display names written in code, whatever the texts in use.
  static std::string getAbilityName(const std::string& abilityId);
  // The unit written after an ability's value: "%", or a blank and the
  // word for seconds or tiles.
  static std::string getAbilityMeasure(const std::string& abilityId);

  // The two hidden badges take no text from the interface; these answer
  // their own name and description, or "" for any other badge.
  static std::string getHiddenBadgeName(const std::string& badgeId);
  static std::string getHiddenBadgeDescription(const std::string& badgeId);
};

}  // namespace text
