/*
 * Applies named arithmetic operators to a pair of numbers. Constructing an operator enters it in a
 * shared map by name, getOperatorByName finds it there, and eval and getInverse branch on its id.
 * The map stores plain pointers, which relies on the operators being static objects that cannot be
 * copied.
 */
#include "veltmark/math/NumberOperator.h"

#include <cmath>
#include <map>

namespace veltmark::math {
namespace {

// Function-local so that registration works whatever the order in which
// static objects of other files are initialised.
std::map<std::string, const NumberOperator*, std::less<>>& allNumberOperator() {
  static std::map<std::string, const NumberOperator*, std::less<>> all;
  return all;
}

}  // namespace

std::string toString(OperatorID id) {
  switch (id) {
    case OperatorID::ADD:
      return "OperatorID.ADD";
    case OperatorID::SUB:
      return "OperatorID.SUB";
    case OperatorID::MULT:
      return "OperatorID.MULT";
    case OperatorID::DIV:
      return "OperatorID.DIV";
    case OperatorID::POW:
      return "OperatorID.POW";
    case OperatorID::MIN:
      return "OperatorID.MIN";
    case OperatorID::MAX:
      return "OperatorID.MAX";
    case OperatorID::ASSIGN:
      return "OperatorID.ASSIGN";
  }
  return "OperatorID.?";
}

// Registered when this file's statics are initialised; a lookup from another file's static
// initialiser may run earlier and get null.
const NumberOperator NumberOperator::ADD{OperatorID::ADD, "add"};
const NumberOperator NumberOperator::SUB{OperatorID::SUB, "sub"};
const NumberOperator NumberOperator::MULT{OperatorID::MULT, "mult"};
const NumberOperator NumberOperator::DIV{OperatorID::DIV, "div"};
const NumberOperator NumberOperator::POW{OperatorID::POW, "pow"};
const NumberOperator NumberOperator::MIN{OperatorID::MIN, "min"};
const NumberOperator NumberOperator::MAX{OperatorID::MAX, "max"};
const NumberOperator NumberOperator::ASSIGN{OperatorID::ASSIGN, "assign"};

NumberOperator::NumberOperator(OperatorID id, std::string operatorName)
    : operatorID(id), name(std::move(operatorName)) {
  // Uses the member, since operatorName has already been moved from. A second operator of the same
  // name would replace the first.
  allNumberOperator()[name] = this;
}

const NumberOperator* NumberOperator::getOperatorByName(std::string_view name) {
  const auto& all = allNumberOperator();
  // std::less<> lets the map be searched by string_view without building a std::string.
  auto it = all.find(name);
  return it == all.end() ? nullptr : it->second;
}

double NumberOperator::eval(double x, double y) const {
  switch (operatorID) {
    case OperatorID::ADD:
      return x + y;
    case OperatorID::SUB:
      return x - y;
    case OperatorID::MULT:
      return x * y;
    case OperatorID::DIV:
      return x / y;
    case OperatorID::POW:
      return std::pow(x, y);
    // A NaN on either side gives NaN; equal arguments give y.
    case OperatorID::MIN:
      // With x = 3 and y NaN the comparison fails, x is not NaN, and y is returned.
      return x < y ? x : (std::isnan(x) ? x : y);
    case OperatorID::MAX:
      return x > y ? x : (std::isnan(x) ? x : y);
    case OperatorID::ASSIGN:
      return y;
  }
  return y;
}

const NumberOperator* NumberOperator::getInverse() const {
  switch (operatorID) {
    case OperatorID::ADD:
      return &SUB;
    case OperatorID::SUB:
      return &ADD;
    case OperatorID::MULT:
      return &DIV;
    case OperatorID::DIV:
      return &MULT;
    default:
      // POW, MIN, MAX and ASSIGN can map different x to one result (ASSIGN drops x entirely), so
      // there is no general way back to x.
      return nullptr;
  }
}

}  // namespace veltmark::math
