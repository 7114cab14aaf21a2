/*
 * Turns a race code into a reference to a shared static name.
 */
#include "ids/RACE_ID.h"

namespace ids {

const std::string& RACE_ID::getIdByCode(int code) {
  switch (code) {
    case 1:
      return Orcs;
    case 2:
      return Undead;
    case 3:
      return Demons;
    default:
      // Zero and negative codes land here too, so every lookup yields a name.
      return NonRace;
  }
}

}  // namespace ids
