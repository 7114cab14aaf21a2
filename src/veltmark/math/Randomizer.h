#pragma once

#include <cstdint>

namespace veltmark::math {

// A deterministic linear congruential generator whose whole state is one
// seed: two generators given the same seed draw the same sequence, so that
// waves and layouts rebuilt from stored seeds come out the same.
class Randomizer {
 public:
  static constexpr std::int32_t RAND_M = 714025;
  static constexpr std::int32_t RAND_A = 4096;
  static constexpr std::int32_t RAND_C = 150889;

  Randomizer() = default;

  // Restarts the sequence that belongs to seed; nothing is drawn.
  void randomize(std::int32_t seed = 0) { m_seed = seed; }
  void nextSeed();
  // Advances once; [0, n - 1] for n > 0, 0 for n = 0, [n, 0] for n < 0.
  std::int32_t random(std::int32_t n);
  // Advances once; a multiple of 1/714025 in [0, 1).
  double normalizedRandom();

  std::int32_t get_seed() const { return m_seed; }

 private:
  std::int32_t m_seed = 0;
};

}  // namespace veltmark::math
