#pragma once

#include <string>

#include "veltmark/tdengine/actor/Unit.h"

// The parameter names by which a gun and the projectiles it fires decide
// whether a target can be seen and how far a hit splashes: both read the
// same actor data, so the names live once.
namespace veltmark::tdengine::target_parameters {

inline const std::string SEE_INVISIBLE = "seeInvisible";
inline const std::string SPLASH_RADIUS = "splashRadius";
inline const std::string INVISIBLE = "invisible";
inline const std::string UNDERWATER = "underwater";
inline const std::string FLYING = Unit::STATE_FLYING;

}  // namespace veltmark::tdengine::target_parameters
