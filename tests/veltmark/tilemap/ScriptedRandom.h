#pragma once

#include "support/TestSupport.h"

namespace veltmark::tilemap::testing {

using veltmark::testing::ScriptedRandom;

}  // namespace veltmark::tilemap::testing
