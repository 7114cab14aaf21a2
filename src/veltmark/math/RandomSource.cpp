#include "veltmark/math/RandomSource.h"

#include <cmath>
#include <random>
#include <utility>

namespace veltmark::math {
namespace {

struct State {
  // Seeded from the system until the game seeds it for a mission.
  std::mt19937_64 engine{std::random_device{}()};
  std::function<double()> replacement;
};

State& state() {
  static State current;
  return current;
}

}  // namespace

double RandomSource::next() {
  State& current = state();
  if (current.replacement) return current.replacement();
  // 53 random bits give every double of [0, 1) on the 2^-53 grid, never 1.
  return static_cast<double>(current.engine() >> 11) * 0x1.0p-53;
}

void RandomSource::seed(std::uint64_t value) { state().engine.seed(value); }

void RandomSource::set(std::function<double()> source) { state().replacement = std::move(source); }

std::function<double()> RandomSource::get() { return state().replacement; }

std::size_t RandomSource::nextIndex(std::size_t count) {
  if (count == 0) return 0;
  const double draw = std::floor(next() * static_cast<double>(count));
  // A scripted source may answer 1 or more, or a negative value.
  if (!(draw >= 0)) return 0;
  if (draw >= static_cast<double>(count)) return count - 1;
  return static_cast<std::size_t>(draw);
}

}  // namespace veltmark::math
