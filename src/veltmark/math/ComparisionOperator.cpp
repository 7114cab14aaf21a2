/*
 * Compares two numbers by a chosen operator. Each getter returns the address of one function-local
 * object, created on its first call, and compare tests its own address against these; the name
 * plays no part, so a copy of an operator matches none of them.
 */
#include "veltmark/math/ComparisionOperator.h"

namespace veltmark::math {

const ComparisionOperator* ComparisionOperator::get_EQUAL() {
  static const ComparisionOperator m_equal{"Equal"};
  return &m_equal;
}
const ComparisionOperator* ComparisionOperator::get_NOT_EQUAL() {
  static const ComparisionOperator m_notEqual{"Not equal"};
  return &m_notEqual;
}
const ComparisionOperator* ComparisionOperator::get_LESS() {
  static const ComparisionOperator m_less{"Less"};
  return &m_less;
}
const ComparisionOperator* ComparisionOperator::get_LESS_OR_EQUAL() {
  static const ComparisionOperator m_lessOrEqual{"Less or equal"};
  return &m_lessOrEqual;
}
const ComparisionOperator* ComparisionOperator::get_GREATER() {
  static const ComparisionOperator m_greater{"Greater"};
  return &m_greater;
}
const ComparisionOperator* ComparisionOperator::get_GREATER_OR_EQUAL() {
  static const ComparisionOperator m_greaterOrEqual{"Greater or equal"};
  return &m_greaterOrEqual;
}

bool ComparisionOperator::compare(double x, double y) const {
  if (this == get_EQUAL()) return x == y;
  // Also true when either side is NaN, whereas every other comparison is then false.
  if (this == get_NOT_EQUAL()) return !(x == y);
  if (this == get_LESS()) return x < y;
  if (this == get_LESS_OR_EQUAL()) return x <= y;
  if (this == get_GREATER()) return x > y;
  if (this == get_GREATER_OR_EQUAL()) return x >= y;
  return false;
}

}  // namespace veltmark::math
