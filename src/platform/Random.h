#pragma once

#include <cstdint>

namespace platform {

// The process-wide unseeded random source: a double in [0, 1). Seeded from
// the operating system at start; tests seed it to make runs repeatable.
double random();
void seedRandom(std::uint64_t seed);

}  // namespace platform
