/*
 * Turns a numeric code into a reference to one of four static strings, copying nothing.
 */
#include "veltmark/tdengine/actor/RACE_ID.h"

namespace veltmark::tdengine {

const std::string& RACE_ID::getIdByCode(int code) {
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

}  // namespace veltmark::tdengine
