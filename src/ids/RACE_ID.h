#pragma once

#include <string>

namespace ids {

// The player's three tower races and "no race". The mission gives its world
// this table, through which the world's towers answer their race
// (Tower::get_race); the game's screens, sounds and prices key on the names.
class RACE_ID {
 public:
  RACE_ID() = delete;

  static inline const std::string Orcs{"Orcs"};
  static inline const std::string Undead{"Undead"};
  static inline const std::string Demons{"Demons"};
  static inline const std::string NonRace{"NonRace"};

  // The race of a numeric code of the game data (a tower's raceId, the race
  // keys of the mission settings): 1, 2, 3; anything else is NonRace.
  static const std::string& getIdByCode(int code) {
    switch (code) {
      case 1:
        return Orcs;
      case 2:
        return Undead;
      case 3:
        return Demons;
      default:
        return NonRace;
    }
  }
};

}  // namespace ids
