/*
 * Supplies the shared update modes, each built on first request and kept at one address, and picks
 * the value a metric keeps by comparing those addresses.
 */
#include "veltmark/metrics/UpdateMode.h"

#include <cmath>

namespace veltmark::metrics {

const UpdateMode* UpdateMode::get_LAST() {
  static const UpdateMode m_last{"Last"};
  return &m_last;
}

const UpdateMode* UpdateMode::get_MAX() {
  static const UpdateMode m_max{"Max"};
  return &m_max;
}

const UpdateMode* UpdateMode::get_MIN() {
  static const UpdateMode m_min{"Min"};
  return &m_min;
}

double UpdateMode::chooseValue(double current, double candidate) const {
  // Comparisons with NaN are false, so without the isnan test a NaN current value would give way
  // to the candidate.
  if (this == get_MAX()) return current > candidate || std::isnan(current) ? current : candidate;
  if (this == get_MIN()) return candidate > current || std::isnan(current) ? current : candidate;
  return candidate;
}

}  // namespace veltmark::metrics
