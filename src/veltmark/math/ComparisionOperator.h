#pragma once

#include <string>

namespace veltmark::math {

// A comparison of two numbers, recognised by identity: only the shared
// instances compare; any other object answers false.
class ComparisionOperator {
 public:
  explicit ComparisionOperator(std::string operatorName) : name(std::move(operatorName)) {}

  static const ComparisionOperator* get_EQUAL();
  static const ComparisionOperator* get_NOT_EQUAL();
  static const ComparisionOperator* get_LESS();
  static const ComparisionOperator* get_LESS_OR_EQUAL();
  static const ComparisionOperator* get_GREATER();
  static const ComparisionOperator* get_GREATER_OR_EQUAL();

  void constr(std::string operatorName) { name = std::move(operatorName); }
  bool compare(double x, double y) const;

  std::string name;
};

}  // namespace veltmark::math
