/*
 * Turns a metric's value into a flag by comparing it with a constant. The metric's signal reaches
 * onMetricUpdated, which re-evaluates and passes a signal on only when the flag flips.
 */
#include "veltmark/metrics/MetricCondition.h"

namespace veltmark::metrics {

MetricCondition::MetricCondition(std::shared_ptr<Metric> watchedMetric,
                                 const math::ComparisionOperator* comparisionOperator,
                                 double comparedConstant) {
  constr(std::move(watchedMetric), comparisionOperator, comparedConstant);
}

MetricCondition::~MetricCondition() {
  // The subscription made during construction holds a raw pointer; a
  // condition dropped without dispose must not be called afterwards.
  unsubscribe();
}

void MetricCondition::constr(std::shared_ptr<Metric> watchedMetric,
                             const math::ComparisionOperator* comparisionOperator, double comparedConstant) {
  // Must come before metric is replaced: the slot is removed from whichever metric the field
  // holds.
  unsubscribe();
  m_comparisionOperator = comparisionOperator;
  metric = std::move(watchedMetric);
  constant = comparedConstant;
  fulfilled = false;
  if (metric) metric->signalUpdated.addSlot(this, &MetricCondition::onMetricUpdated);
  // A comparison that already holds takes effect at once, without waiting for the metric's next
  // update.
  evaluate();
}

void MetricCondition::onMetricUpdated(Metric* /*updated*/, std::string /*updatedKey*/) {
  if (get_disposed()) return;
  evaluate();
}

void MetricCondition::evaluate() {
  const bool old = fulfilled;
  fulfilled = m_comparisionOperator != nullptr && metric &&
              m_comparisionOperator->compare(metric->get_value(), constant);
  // The flag is already stored when listeners run, so they read the new state. If the comparison
  // holds from 10 up, going from 9 to 10 dispatches and from 10 to 11 does not.
  if (fulfilled != old) signalUpdated.dispatch(this);
}

void MetricCondition::unsubscribe() {
  if (metric) metric->signalUpdated.removeSlot(this, &MetricCondition::onMetricUpdated);
}

void MetricCondition::customDispose() {
  unsubscribe();
  metric.reset();
  signalUpdated.dispose();
}

}  // namespace veltmark::metrics
