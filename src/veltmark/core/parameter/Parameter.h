#pragma once

#include <memory>

#include "veltmark/core/parameter/ParameterDef.h"

namespace veltmark::core::parameter {

// The live value of a ParameterDef. Every write of the value keeps it within
// the bounds; when synchronized, value and percentage are two views of one
// number and each write updates the other.
class Parameter {
 public:
  // Throws std::invalid_argument for a null definition.
  explicit Parameter(std::shared_ptr<ParameterDef> definition, bool isSynchronized = true);

  double get_value() const { return m_value; }
  double set_value(double x);
  double get_percentage() const { return m_percentage; }
  double set_percentage(double p);
  double get_alignedValue() const { return alignValue(m_value); }

  void reset();
  // A value drawn from the simulation's random source, so that a game repeats from its seed.
  void setRandom();
  double boundValue(double x) const;
  // x bounded, snapped to the step grid by alignMode and bounded again, so
  // that rounding up near the top never leaves the range.
  double alignValue(double x) const;

  // Writes this parameter's definition into the other's definition object
  // (changing every parameter that shares it), then resets the other one, or
  // re-bounds its value when the definition has no default value.
  void copyTo(Parameter& other) const;

  bool synchronized;
  std::shared_ptr<ParameterDef> def;

 private:
  double percentageOf(double value) const;

  double m_value = 0;
  double m_percentage = 0;
};

}  // namespace veltmark::core::parameter
