/*
 * Applies and undoes a ModifyOperation on a single hp parameter and checks the resulting number.
 * The operation takes its amount and operator from a ModifyOperationDef, may multiply the amount
 * by critMod after a random roll, and returns whether that application was critical. It remembers
 * what it applied, so an undo, asked for with a second argument of true, has to go to the same
 * operation object. ScriptedRandom is set up before the roll it must answer and counts the draws.
 */
#include "veltmark/actor/operation/ModifyOperation.h"

#include <gtest/gtest.h>

#include <limits>

#include "veltmark/actor/ActorTestSupport.h"
#include "veltmark/actor/database/ModifyOperationDef.h"

namespace veltmark::actor::operation {
namespace {

using core::parameter::Parameter;
using core::parameter::ParameterDef;
using database::ModifyOperationDef;
using math::NumberOperator;
using testing::ScriptedRandom;

std::shared_ptr<Parameter> target(double value, double min = 0, double max = 1000) {
  return std::make_shared<Parameter>(std::make_shared<ParameterDef>("hp", min, max, value));
}

// The default percentage of -1 leaves the percentage side out: adding 10 to 100 gives 110 with no
// further shift.
ModifyOperationDef amount(const NumberOperator* op, double value, double percentage = -1) {
  return ModifyOperationDef("m", "", std::make_shared<ParameterDef>("hp", -1000, 1000, value, percentage),
                            op);
}

TEST(ModifyOperation, NeedsAParameterDefinition) {
  const ModifyOperationDef def;
  try {
    ModifyOperation operation(&def, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(
        error.what(),
        "VeltFramework. ModifyOperation.constructor(): can't create ModifyOperation without a parameter "
        "definition");
  }
}

TEST(ModifyOperation, CriticalChanceRollsOnlyAboveZeroAndMultipliesTheAmount) {
  ModifyOperationDef def = amount(&NumberOperator::ADD, 10);
  ModifyOperation operation(&def, nullptr);
  {
    // The scripted 0.0 would be critical for a positive chance; as critChance is 0, the script is
    // not even consulted.
    ScriptedRandom random({0.0});
    const std::shared_ptr<Parameter> hp = target(100);
    EXPECT_FALSE(operation.modifyParameter(hp));
    EXPECT_EQ(hp->get_value(), 110);
    EXPECT_EQ(random.draws(), 0u);
  }
  def.critChance = 1;
  def.critMod = 2;
  // A chance of 1 must win even on a roll as high as 0.999: 10 times 2 is added to 100.
  ScriptedRandom random({0.999});
  const std::shared_ptr<Parameter> hp = target(100);
  EXPECT_TRUE(operation.modifyParameter(hp));
  EXPECT_EQ(hp->get_value(), 120);
  EXPECT_EQ(hp->def->defaultValue, 120);  // the definition carries the new value
}

TEST(ModifyOperation, UndoReversesExactlyWhatTheApplicationDidCriticalIncluded) {
  ModifyOperationDef def = amount(&NumberOperator::ADD, 10);
  def.critChance = 0.5;
  def.critMod = 2;
  ModifyOperation operation(&def, nullptr);
  ScriptedRandom random({0.1, 0.9});  // the first roll is critical, a second would not be
  const std::shared_ptr<Parameter> hp = target(100);
  EXPECT_TRUE(operation.modifyParameter(hp));
  EXPECT_EQ(hp->get_value(), 120);
  // The amount changes in between (another property may do this): the undo
  // still takes off what was added.
  operation.get_parameter()->set_value(50);
  // The undo takes off the recorded 20. Working it out again from the current amount would take
  // off 50, and a fresh roll would use up the scripted 0.9.
  EXPECT_FALSE(operation.modifyParameter(hp, true));
  EXPECT_EQ(hp->get_value(), 100);
  EXPECT_EQ(random.draws(), 1u);
}

TEST(ModifyOperation, MultAndDivUseTheRawAmountOthersTheAlignedOne) {
  struct Case {
    const NumberOperator* op;
    double expected;
  };
  // Flooring 2.5 to whole steps gives 2, so ADD yields 12, SUB 8, MAX keeps 10 and ASSIGN sets 2.
  // MULT and DIV skip the alignment: 10 times 2.5 is 25 and 10 over 2.5 is 4; with 2 they would
  // give 20 and 5.
  const Case cases[] = {{&NumberOperator::MULT, 25}, {&NumberOperator::DIV, 4},
                        {&NumberOperator::ADD, 12},  {&NumberOperator::SUB, 8},
                        {&NumberOperator::MAX, 10},  {&NumberOperator::ASSIGN, 2}};
  for (const Case& c : cases) {
    ModifyOperationDef def = amount(c.op, 2.5);
    def.parameterDef->minValue = 0;
    def.parameterDef->step = 1;
    def.parameterDef->alignMode = "floor";
    ModifyOperation operation(&def, nullptr);
    const std::shared_ptr<Parameter> hp = target(10);
    operation.modifyParameter(hp);
    EXPECT_DOUBLE_EQ(hp->get_value(), c.expected) << c.op->name;
  }
}

TEST(ModifyOperation, SynchronisedTargetTakesValueAndPercentageInOneOrTwoChanges) {
  for (const bool separately : {false, true}) {
    ModifyOperationDef def = amount(&NumberOperator::ADD, 5, 0.1);
    def.modifyPercentage = separately;
    ModifyOperation operation(&def, nullptr);
    const std::shared_ptr<Parameter> hp = target(40, 0, 100);
    operation.modifyParameter(hp);
    // Adding 5 lifts 40 to 45, which is 0.45 of the range 0 to 100; adding 0.1 to that gives 0.55,
    // or 55. Both settings of modifyPercentage must end here.
    EXPECT_DOUBLE_EQ(hp->get_value(), 55) << separately;
    EXPECT_DOUBLE_EQ(hp->get_percentage(), 0.55) << separately;
  }
}

TEST(ModifyOperation, OperatorsWithoutInverseCannotBeUndone) {
  for (const NumberOperator* op :
       {&NumberOperator::POW, &NumberOperator::MIN, &NumberOperator::MAX, &NumberOperator::ASSIGN}) {
    ModifyOperationDef def = amount(op, 2);
    ModifyOperation operation(&def, nullptr);
    const std::shared_ptr<Parameter> hp = target(7);
    EXPECT_FALSE(operation.modifyParameter(hp, true));
    EXPECT_EQ(hp->get_value(), 7) << op->name;
  }
  ModifyOperationDef none = amount(&NumberOperator::ADD, 2);
  none.op = nullptr;
  ModifyOperation operation(&none, nullptr);
  const std::shared_ptr<Parameter> hp = target(7);
  operation.modifyParameter(hp);
  EXPECT_EQ(hp->get_value(), 7);
  EXPECT_FALSE(operation.modifyParameter(nullptr));
}

TEST(ModifyOperation, NotANumberAmountLeavesItsSideUntouched) {
  // The value side is skipped, since adding NaN would turn hp into NaN too; the 0.5 still lifts
  // the percentage from 0 to 0.5.
  ModifyOperationDef def = amount(&NumberOperator::ADD, std::numeric_limits<double>::quiet_NaN(), 0.5);
  def.modifyPercentage = true;
  ModifyOperation operation(&def, nullptr);
  const std::shared_ptr<Parameter> hp = target(0, 0, 100);
  operation.modifyParameter(hp);
  EXPECT_DOUBLE_EQ(hp->get_value(), 50);  // only the percentage moved
  EXPECT_TRUE(ModifyOperation::IsFloatUndefine(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace veltmark::actor::operation
