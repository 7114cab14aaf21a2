/*
 * Keeps a number within the bounds of its definition and, when synchronized, a matching
 * percentage. Both setters write the two fields directly and do not call each other, so an update
 * cannot loop. The definition is read afresh at each call, so changed bounds take effect at the
 * next write or alignment.
 */
#include "veltmark/core/parameter/Parameter.h"

#include <cmath>
#include <stdexcept>

#include "veltmark/math/RandomSource.h"

namespace veltmark::core::parameter {

Parameter::Parameter(std::shared_ptr<ParameterDef> definition, bool isSynchronized)
    : synchronized(isSynchronized), def(std::move(definition)) {
  if (!def) throw std::invalid_argument("Parameter(): definition is null");
  reset();
}

// A fraction and not a figure out of 100: for bounds 10 to 30, the value 15 gives 5 / 20 = 0.25.
double Parameter::percentageOf(double value) const {
  const double range = def->maxValue - def->minValue;
  // An empty range has one value; calling it 0 % keeps NaN out of callers.
  if (range == 0) return 0;
  return (value - def->minValue) / range;
}

double Parameter::set_value(double x) {
  m_value = boundValue(x);
  if (synchronized) m_percentage = percentageOf(m_value);
  return m_value;
}

double Parameter::set_percentage(double p) {
  // Without synchronization p is stored as given, unbounded, and the value stays untouched.
  m_percentage = p;
  if (synchronized) {
    if (m_percentage < 0) m_percentage = 0;
    if (m_percentage > 1) m_percentage = 1;
    m_value = def->minValue + (def->maxValue - def->minValue) * m_percentage;
  }
  return m_percentage;
}

void Parameter::reset() {
  if (def->hasDefaultPercentage()) set_percentage(def->defaultPercentage);
  set_value(def->defaultValue);
}

void Parameter::setRandom() {
  set_value(def->minValue + math::RandomSource::next() * (def->maxValue - def->minValue));
}

double Parameter::boundValue(double x) const {
  if (def->minValue >= x) return def->minValue;
  if (x >= def->maxValue) return def->maxValue;
  return x;
}

// With bounds 0 to 10 and step 4, the value 9 lies at n = 2.25: "round" and "floor" give 8, while
// "ceil" gives 12, which the last bounding brings back to 10. An alignMode that is not listed
// truncates.
double Parameter::alignValue(double x) const {
  const double v = boundValue(x);
  // A step of zero, below zero or NaN means there is no grid.
  if (!(def->step > 0)) return v;
  // The step count stays a double: a fine grid over a wide range has more
  // steps than a 32-bit integer holds.
  const double n = (v - def->minValue) / def->step;
  double k = std::trunc(n);
  if (def->alignMode == "ceil") {
    k = std::ceil(n);
  } else if (def->alignMode == "floor") {
    k = std::floor(n);
  } else if (def->alignMode == "round") {
    k = std::floor(n + 0.5);
  }
  return boundValue(k * def->step + def->minValue);
}

void Parameter::copyTo(Parameter& other) const {
  def->copyTo(*other.def);
  if (def->hasDefaultValue()) {
    other.reset();
  } else {
    other.set_value(other.m_value);
  }
}

}  // namespace veltmark::core::parameter
