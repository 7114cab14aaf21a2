#pragma once

#include <string>

namespace ids {

// The player's three tower races and "no race".
class RACE_ID {
 public:
  RACE_ID() = delete;

  static inline const std::string Orcs{"Orcs"};
  static inline const std::string Undead{"Undead"};
  static inline const std::string Demons{"Demons"};
  static inline const std::string NonRace{"NonRace"};

  // The race of a numeric code of the game data (a tower's raceId, the race
  // keys of the mission settings): 1, 2, 3; anything else is NonRace.
  static const std::string& getIdByCode(int code);
};

}  // namespace ids
