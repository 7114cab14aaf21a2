#include "veltmark/math/Randomizer.h"

namespace veltmark::math {

void Randomizer::nextSeed() {
  // Unsigned 32-bit arithmetic: a seed set outside [0, 1048539] wraps on its
  // first advance exactly as stored sequences expect.
  const auto u = static_cast<std::uint32_t>(m_seed);
  const std::uint32_t p = static_cast<std::uint32_t>(RAND_A) * u + static_cast<std::uint32_t>(RAND_C);
  m_seed = static_cast<std::int32_t>(p % static_cast<std::uint32_t>(RAND_M));
}

std::int32_t Randomizer::random(std::int32_t n) {
  nextSeed();
  const std::int64_t product = static_cast<std::int64_t>(m_seed) * n;
  // Floor division: toward minus infinity for negative n.
  std::int64_t quotient = product / RAND_M;
  if (product % RAND_M != 0 && product < 0) --quotient;
  return static_cast<std::int32_t>(quotient);
}

double Randomizer::normalizedRandom() {
  nextSeed();
  return static_cast<double>(m_seed) / RAND_M;
}

}  // namespace veltmark::math
