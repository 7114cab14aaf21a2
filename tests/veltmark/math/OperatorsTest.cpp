/*
 * Checks arithmetic, comparison and logical operators that exist as shared instances, reached by
 * name, by static member or by getter. Callers compare these instances by address, and for
 * comparison and logical operators the result depends on that identity too: a separately built
 * object with a known name answers false. The tables put weight on NaN and division by zero, where
 * a rewritten formula could easily change the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "veltmark/math/ComparisionOperator.h"
#include "veltmark/math/LogicalOperator.h"
#include "veltmark/math/NumberOperator.h"

namespace veltmark::math {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

TEST(NumberOperator, LookupIsExactAndCaseSensitive) {
  EXPECT_EQ(NumberOperator::getOperatorByName("assign"), &NumberOperator::ASSIGN);
  EXPECT_EQ(NumberOperator::getOperatorByName("mult"), &NumberOperator::MULT);
  // Near misses in case, spacing or wording give null, so a caller has to test the result before
  // using it.
  for (const char* name : {"ASSIGN", "Add", "Mult", "", " add", "plus"}) {
    EXPECT_EQ(NumberOperator::getOperatorByName(name), nullptr) << name;
  }
  EXPECT_EQ(toString(NumberOperator::POW.operatorID), "OperatorID.POW");
}

TEST(NumberOperator, EvalTable) {
  struct Case {
    const NumberOperator& op;
    double x, y, expected;
  };
  // Division by zero follows floating-point rules and gives an infinity or NaN. MIN and MAX give
  // NaN whichever operand is NaN; std::min(1.0, NaN) would return 1 instead. ASSIGN ignores x and
  // returns y.
  const Case cases[] = {
      {NumberOperator::ADD, 2, 3, 5},     {NumberOperator::SUB, 2, 3, -1},
      {NumberOperator::MULT, 2, 3, 6},    {NumberOperator::DIV, 1, 0, INF},
      {NumberOperator::DIV, -1, 0, -INF}, {NumberOperator::DIV, 0, 0, NaN},
      {NumberOperator::POW, 2, 10, 1024}, {NumberOperator::MIN, NaN, 1, NaN},
      {NumberOperator::MIN, 1, NaN, NaN}, {NumberOperator::MIN, 1, 2, 1},
      {NumberOperator::MAX, 2, 2, 2},     {NumberOperator::MAX, NaN, 1, NaN},
      {NumberOperator::MAX, 1, NaN, NaN}, {NumberOperator::MAX, 1, 2, 2},
      {NumberOperator::ASSIGN, 5, 7, 7},
  };
  for (const Case& c : cases) {
    const double got = c.op.eval(c.x, c.y);
    // NaN is unequal to itself, so EXPECT_EQ could not confirm it.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.op.name << " " << c.x << " " << c.y;
    } else {
      EXPECT_EQ(got, c.expected) << c.op.name << " " << c.x << " " << c.y;
    }
  }
}

TEST(NumberOperator, InversesAreTheSharedInstances) {
  EXPECT_EQ(NumberOperator::ADD.getInverse(), &NumberOperator::SUB);
  EXPECT_EQ(NumberOperator::SUB.getInverse(), &NumberOperator::ADD);
  EXPECT_EQ(NumberOperator::MULT.getInverse(), &NumberOperator::DIV);
  EXPECT_EQ(NumberOperator::DIV.getInverse(), &NumberOperator::MULT);
  // These four have no inverse and answer null, which callers must expect.
  for (const NumberOperator* op :
       {&NumberOperator::POW, &NumberOperator::MIN, &NumberOperator::MAX, &NumberOperator::ASSIGN}) {
    EXPECT_EQ(op->getInverse(), nullptr) << op->name;
  }
}

TEST(ComparisionOperator, CompareTableWithNaN) {
  using C = ComparisionOperator;
  struct Case {
    const C* op;
    double x, y;
    bool expected;
  };
  // With NaN only NOT_EQUAL holds. LESS_OR_EQUAL therefore cannot be written as the negation of
  // GREATER: NaN > 0 is false, and its negation would be true.
  const Case cases[] = {
      {C::get_EQUAL(), 1, 1, true},
      {C::get_EQUAL(), NaN, NaN, false},
      {C::get_NOT_EQUAL(), NaN, NaN, true},
      {C::get_NOT_EQUAL(), 1, 1, false},
      {C::get_LESS(), 1, 2, true},
      {C::get_LESS(), 2, 2, false},
      {C::get_LESS_OR_EQUAL(), 2, 2, true},
      {C::get_LESS_OR_EQUAL(), NaN, 0, false},
      {C::get_GREATER(), 3, 2, true},
      {C::get_GREATER(), 2, 2, false},
      {C::get_GREATER_OR_EQUAL(), 2, 2, true},
      {C::get_GREATER_OR_EQUAL(), NaN, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.op->compare(c.x, c.y), c.expected) << c.op->name << " " << c.x << " " << c.y;
  EXPECT_EQ(C::get_LESS()->name, "Less");
  EXPECT_EQ(C::get_GREATER_OR_EQUAL()->name, "Greater or equal");
}

TEST(ComparisionOperator, OnlySharedInstancesCompare) {
  EXPECT_EQ(ComparisionOperator::get_LESS(), ComparisionOperator::get_LESS());
  // It shares the name but not the address, so it compares false even for -1 and 0.5, where the
  // real operator gives true.
  const ComparisionOperator impostor("Less");
  EXPECT_NE(&impostor, ComparisionOperator::get_LESS());
  for (double x : {-1.0, 0.0, 1.0, NaN}) EXPECT_FALSE(impostor.compare(x, 0.5));
}

TEST(LogicalOperator, CalculateAndStartValues) {
  const LogicalOperator* AND = LogicalOperator::get_AND();
  const LogicalOperator* OR = LogicalOperator::get_OR();
  EXPECT_FALSE(AND->calculate(true, false));
  EXPECT_TRUE(AND->calculate(true, true));
  EXPECT_TRUE(OR->calculate(false, true));
  EXPECT_FALSE(OR->calculate(false, false));
  // The start value leaves the first operand unchanged when a list is folded: true AND x is x, and
  // false OR x is x.
  EXPECT_TRUE(AND->getStartCheckVal());
  EXPECT_FALSE(OR->getStartCheckVal());
  // The same rule of identity: the name "And" alone gives neither the result nor the start value
  // of the shared operator.
  const LogicalOperator other("And");
  EXPECT_FALSE(other.calculate(true, true));
  EXPECT_FALSE(other.getStartCheckVal());
  EXPECT_EQ(OR->name, "Or");
}

}  // namespace
}  // namespace veltmark::math
