/*
 * Combines two conditions by AND or OR, chosen by comparing the object's address with two lazily
 * created shared instances; other objects give false.
 */
#include "veltmark/math/LogicalOperator.h"

namespace veltmark::math {

const LogicalOperator* LogicalOperator::get_AND() {
  static const LogicalOperator m_and{"And"};
  return &m_and;
}

const LogicalOperator* LogicalOperator::get_OR() {
  static const LogicalOperator m_or{"Or"};
  return &m_or;
}

bool LogicalOperator::calculate(bool a, bool b) const {
  if (this == get_AND()) return a && b;
  if (this == get_OR()) return a || b;
  return false;
}

}  // namespace veltmark::math
