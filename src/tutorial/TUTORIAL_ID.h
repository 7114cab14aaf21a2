#pragma once

#include <cstdint>

namespace tutorial {

// The tutorial step ids; a step's pop-up record has its id in decimal as key.
class TUTORIAL_ID {
 public:
  TUTORIAL_ID() = delete;

  static constexpr std::int32_t MAP_START_HERE = 1;
  static constexpr std::int32_t MAP_LEARN_NEW_SKILLS = 2;
  static constexpr std::int32_t SKILLS_TAP_ORCS = 3;
  static constexpr std::int32_t SKILLS_TAP_UNDEAD = 4;
  static constexpr std::int32_t SKILLS_TAP_DEMONS = 5;
  // A pop-up record without a step.
  static constexpr std::int32_t SKILLS_SPEND_POINTS = 6;
  static constexpr std::int32_t SKILLS_ADDED_POINTS = 7;
  static constexpr std::int32_t MISSION_1_BUILD_HERE = 8;
  static constexpr std::int32_t MISSION_1_ATTACK = 9;
  static constexpr std::int32_t MISSION_1_FIRST_LETTER = 10;
  static constexpr std::int32_t MISSION_1_NEW_SPELL_METEOR = 11;
};

}  // namespace tutorial
