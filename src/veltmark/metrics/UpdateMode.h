#pragma once

#include <string>

namespace veltmark::metrics {

// How a Metric takes a new value: LAST replaces, MAX and MIN keep the larger
// or the smaller one. Modes are recognised by identity with the three shared
// instances; any other mode object acts as LAST.
class UpdateMode {
 public:
  explicit UpdateMode(std::string modeName) : name(std::move(modeName)) {}

  static const UpdateMode* get_LAST();
  static const UpdateMode* get_MAX();
  static const UpdateMode* get_MIN();

  // The value a metric keeps when candidate is offered while it holds
  // current. A NaN current value is kept by MAX and MIN; a NaN candidate
  // replaces a number.
  double chooseValue(double current, double candidate) const;

  std::string name;
};

}  // namespace veltmark::metrics
