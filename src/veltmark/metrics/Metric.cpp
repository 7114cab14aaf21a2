/*
 * Stores a number whose new values are filtered by an update mode, and signals listeners once a
 * change is in place.
 */
#include "veltmark/metrics/Metric.h"

namespace veltmark::metrics {

Metric::Metric(std::string metricKey, const UpdateMode* updateMode) {
  constr(std::move(metricKey), updateMode);
}

void Metric::constr(std::string metricKey, const UpdateMode* updateMode) {
  key = std::move(metricKey);
  m_updateMode = updateMode != nullptr ? updateMode : UpdateMode::get_LAST();
  m_value = 0;
  prevValue = 0;
}

double Metric::set_value(double v) {
  const double kept = m_updateMode->chooseValue(m_value, v);
  // Under MAX, offering 3 to a metric holding 5 ends here, with prevValue untouched; offering 8
  // goes on with prevValue 5 and value 8.
  if (kept == m_value) return kept;
  prevValue = m_value;
  m_value = kept;
  signalUpdated.dispatch(this, key);
  return kept;
}

const UpdateMode* Metric::set_updateMode(const UpdateMode* mode) {
  m_updateMode = mode != nullptr ? mode : UpdateMode::get_LAST();
  return m_updateMode;
}

void Metric::forceUpdate() {
  // Listeners that compare the two values see no difference in a forced update.
  prevValue = m_value;
  signalUpdated.dispatch(this, key);
}

void Metric::reset() {
  m_value = 0;
  prevValue = 0;
}

void Metric::customDispose() { signalUpdated.dispose(); }

}  // namespace veltmark::metrics
