#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "veltmark/math/RandomSource.h"

namespace veltmark::tilemap::testing {

// Puts a fixed sequence of draws (repeated) in place of the simulation's
// random source for the life of the scope.
class ScriptedRandom {
 public:
  explicit ScriptedRandom(std::vector<double> values) : m_values(std::move(values)) {
    math::RandomSource::set([this] { return m_values[m_draws++ % m_values.size()]; });
  }
  ~ScriptedRandom() { math::RandomSource::set(nullptr); }
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

 private:
  std::vector<double> m_values;
  std::size_t m_draws = 0;
};

}  // namespace veltmark::tilemap::testing
