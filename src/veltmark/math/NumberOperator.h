#pragma once

#include <string>
#include <string_view>

namespace veltmark::math {

enum class OperatorID { ADD = 0, SUB = 1, MULT = 2, DIV = 3, POW = 4, MIN = 5, MAX = 6, ASSIGN = 7 };

// "OperatorID." followed by the constructor's name.
std::string toString(OperatorID id);

// A named arithmetic operator that data files apply to numeric parameters.
// The eight instances are shared and compared by identity.
class NumberOperator {
 public:
  static const NumberOperator ADD;
  static const NumberOperator SUB;
  static const NumberOperator MULT;
  static const NumberOperator DIV;
  static const NumberOperator POW;
  static const NumberOperator MIN;
  static const NumberOperator MAX;
  static const NumberOperator ASSIGN;

  // Exact, case-sensitive; null for a name that is not registered.
  static const NumberOperator* getOperatorByName(std::string_view name);

  // x is the current value, y the operand.
  double eval(double x, double y) const;
  // The operator that undoes this one, or null when it cannot be undone.
  const NumberOperator* getInverse() const;

  OperatorID operatorID;
  std::string name;

  NumberOperator(const NumberOperator&) = delete;
  NumberOperator& operator=(const NumberOperator&) = delete;

 private:
  NumberOperator(OperatorID id, std::string operatorName);
};

}  // namespace veltmark::math
