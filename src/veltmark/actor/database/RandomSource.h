#pragma once

#include "veltmark/math/RandomSource.h"

namespace veltmark::actor::database {

// The actor framework's draws come from the simulation's one source.
using RandomSource = math::RandomSource;

}  // namespace veltmark::actor::database
