/*
 * Merges the flags of several conditions into one through a logical operator. Setup subscribes to
 * the operands and evaluates once; after that a signal from an operand leads back to verify, which
 * signals onward only when the merged flag flips, so conditions can be nested.
 */
#include "veltmark/metrics/LogicalCondition.h"

namespace veltmark::metrics {

LogicalCondition::LogicalCondition(const math::LogicalOperator* logicalOperator,
                                   const std::vector<std::shared_ptr<ICondition>>& conditions) {
  constr(logicalOperator, conditions);
}

LogicalCondition::~LogicalCondition() {
  // The subscriptions made during construction hold a raw pointer; a
  // condition dropped without dispose must not be called afterwards.
  unsubscribe();
}

void LogicalCondition::constr(const math::LogicalOperator* newOperator,
                              const std::vector<std::shared_ptr<ICondition>>& conditions) {
  // Has to run while operands still lists the previous conditions, since unsubscribe walks that
  // list.
  unsubscribe();
  logicalOperator = newOperator;
  operands.clear();
  for (const std::shared_ptr<ICondition>& condition : conditions) {
    if (!condition) continue;
    // An operand given twice is subscribed once, because the signal ignores an equal listener, but
    // it is still folded twice.
    condition->signalUpdated.addSlot(this, &LogicalCondition::onOperandConditionUpdated);
    operands.push_back(condition);
  }
  fulfilled = false;
  verify();
}

void LogicalCondition::verify() {
  const bool old = fulfilled;
  // Without an operator the result is false whatever the operands say; without operands it is the
  // operator's start value.
  bool a = logicalOperator != nullptr && logicalOperator->getStartCheckVal();
  for (const std::shared_ptr<ICondition>& operand : operands) {
    a = logicalOperator != nullptr && logicalOperator->calculate(a, operand->fulfilled);
  }
  if (a == old) return;
  fulfilled = a;
  signalUpdated.dispatch(this);
}

void LogicalCondition::onOperandConditionUpdated(ICondition* /*condition*/) {
  if (get_disposed()) return;
  verify();
}

void LogicalCondition::unsubscribe() {
  for (const std::shared_ptr<ICondition>& operand : operands) {
    operand->signalUpdated.removeSlot(this, &LogicalCondition::onOperandConditionUpdated);
  }
}

void LogicalCondition::customDispose() {
  unsubscribe();
  operands.clear();
  signalUpdated.dispose();
}

}  // namespace veltmark::metrics
