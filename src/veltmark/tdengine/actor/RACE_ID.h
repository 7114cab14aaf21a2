#pragma once

#include <string>

namespace veltmark::tdengine {

// The player's three tower races and "no race". The world's towers answer
// their race by these names (Tower::get_race), so the names live with the
// towers; the game's screens, sounds and prices key on them too.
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

}  // namespace veltmark::tdengine
