/*
 * Defines the two shared state objects and maps their XML names to them; callers keep the returned
 * pointers and compare addresses, not texts.
 */
#include "veltmark/actor/database/PropertyState.h"

namespace veltmark::actor::database {

const PropertyState PropertyState::PASSIVE("passive");
const PropertyState PropertyState::ACTIVE("active");

const PropertyState* PropertyState::getStateByName(std::string_view stateName) {
  if (stateName == "active") return &ACTIVE;
  if (stateName == "passive") return &PASSIVE;
  return nullptr;
}

}  // namespace veltmark::actor::database
