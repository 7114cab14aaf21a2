#pragma once

#include <cstdint>
#include <functional>

namespace veltmark::math {

// The simulation's uniform source in [0, 1): every draw that can change a
// game (path choices, rule chances, critical rolls, target choice, drops)
// comes from here, so that a mission replays exactly from its seed. It has a
// generator of its own and never draws platform::random, which sound and
// music use: whether sound plays must not shift the game's draws.
class RandomSource {
 public:
  static double next();
  // Restarts the built-in generator at the sequence of that seed.
  static void seed(std::uint64_t value);
  // Puts another function in place of the generator (tests script draws with
  // it); an empty function restores the built-in generator.
  static void set(std::function<double()> source);
  // The function set in place of the generator; empty while the built-in
  // generator draws.
  static std::function<double()> get();

  // Index floor(next() x count), kept below count; 0 for an empty range.
  static std::size_t nextIndex(std::size_t count);

  RandomSource() = delete;
};

}  // namespace veltmark::math
