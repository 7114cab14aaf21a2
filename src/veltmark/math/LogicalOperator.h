#pragma once

#include <string>

namespace veltmark::math {

// Conjunction or disjunction used to fold a list of conditions, recognised
// by identity like the comparisons.
class LogicalOperator {
 public:
  explicit LogicalOperator(std::string operatorName) : name(std::move(operatorName)) {}

  static const LogicalOperator* get_AND();
  static const LogicalOperator* get_OR();

  void constr(std::string operatorName) { name = std::move(operatorName); }
  bool calculate(bool a, bool b) const;
  // A fold starts from true for AND and from false for anything else.
  bool getStartCheckVal() const { return this == get_AND(); }

  std::string name;
};

}  // namespace veltmark::math
