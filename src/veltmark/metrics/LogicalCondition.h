#pragma once

#include <memory>
#include <vector>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/math/LogicalOperator.h"
#include "veltmark/metrics/ICondition.h"

namespace veltmark::metrics {

// The conjunction or disjunction of other conditions, re-evaluated whenever
// one of them flips.
class LogicalCondition : public core::VltDisposableObject, public ICondition {
 public:
  LogicalCondition(const math::LogicalOperator* logicalOperator,
                   const std::vector<std::shared_ptr<ICondition>>& conditions);
  ~LogicalCondition() override;
  void constr(const math::LogicalOperator* logicalOperator,
              const std::vector<std::shared_ptr<ICondition>>& conditions);

  // Folds every operand, without stopping early, from the operator's start
  // value; dispatches when the result differs from before.
  void verify();
  void onOperandConditionUpdated(ICondition* condition);

  const math::LogicalOperator* logicalOperator = nullptr;
  std::vector<std::shared_ptr<ICondition>> operands;

 protected:
  void customDispose() override;

 private:
  void unsubscribe();
};

}  // namespace veltmark::metrics
