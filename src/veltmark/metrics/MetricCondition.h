/*
 * Ties a shared metric to a comparison with a constant, kept current by subscription and open to
 * re-evaluation on demand.
 */
#pragma once

#include <memory>
#include <string>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/math/ComparisionOperator.h"
#include "veltmark/metrics/ICondition.h"
#include "veltmark/metrics/Metric.h"

namespace veltmark::metrics {

// Holds while "metric <operator> constant" holds, re-evaluated on every
// update of the metric.
class MetricCondition : public core::VltDisposableObject, public ICondition {
 public:
  MetricCondition(std::shared_ptr<Metric> watchedMetric, const math::ComparisionOperator* comparisionOperator,
                  double comparedConstant);
  ~MetricCondition() override;
  void constr(std::shared_ptr<Metric> watchedMetric, const math::ComparisionOperator* comparisionOperator,
              double comparedConstant);

  // Needed after Metric::reset or a direct write to constant, as neither sends a signal that would
  // trigger an evaluation.
  void verify() { evaluate(); }
  void onMetricUpdated(Metric* updated, std::string updatedKey);

  // Change it through constr, which moves the subscription along with the pointer.
  std::shared_ptr<Metric> metric;
  double constant = 0;

 protected:
  void customDispose() override;

 private:
  void evaluate();
  void unsubscribe();

  // Not owned, so it must outlive this condition; while null, the condition is never fulfilled.
  const math::ComparisionOperator* m_comparisionOperator = nullptr;
};

}  // namespace veltmark::metrics
