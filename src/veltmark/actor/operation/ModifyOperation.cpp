/*
 * Changes parameters by the operation's own amount and remembers what it used, so that an inverse
 * call can take it back. performOnActor picks one parameter of an actor, performOnProperty walks
 * the same-named operations of a property, and both pass each parameter to modifyParameter. That
 * method chooses the operator and the amounts, apply writes them, and m_applied links a forward
 * call to its later inverse.
 */
#include "veltmark/actor/operation/ModifyOperation.h"

#include <cmath>
#include <stdexcept>

#include "veltmark/actor/Actor.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/actor/database/RandomSource.h"

namespace veltmark::actor::operation {
namespace {

const char* const ERROR_NO_PARAMETER =
    "VeltFramework. ModifyOperation.constructor(): can't create ModifyOperation without a parameter "
    "definition";

}  // namespace

using core::parameter::Parameter;
using math::NumberOperator;

ModifyOperation::ModifyOperation(const database::ModifyOperationDef* def, Property* property)
    : Operation(def, property), m_def(def) {
  // The base constructor only stores the pointers, so a null definition gets this far without
  // being read.
  if (def == nullptr || !def->parameterDef) throw std::runtime_error(ERROR_NO_PARAMETER);
  // Unsynchronised: the value and the percentage are two separate amounts.
  m_parameter = std::make_shared<Parameter>(def->parameterDef, false);
}

bool ModifyOperation::IsFloatUndefine(double x) { return std::isnan(x); }

void ModifyOperation::apply(Parameter& target, const NumberOperator& op, double valueAmount,
                            double percentageAmount) const {
  // A synchronised target takes both amounts in one step, the percentage turned into a share of
  // the range. With a range of 0 to 200, a value amount of 10 and a percentage of 0.25, delta is
  // 10 + 200 * 0.25 = 60.
  if (target.synchronized && !m_def->modifyPercentage) {
    double delta = 0;
    // NaN marks an amount that is not set; it must not enter the sum, or the result would be NaN
    // too.
    if (!IsFloatUndefine(valueAmount)) delta = valueAmount;
    if (!IsFloatUndefine(percentageAmount))
      delta += (target.def->maxValue - target.def->minValue) * percentageAmount;
    target.def->defaultValue = target.set_value(op.eval(target.get_value(), delta));
    return;
  }
  if (!IsFloatUndefine(valueAmount)) {
    target.def->defaultValue = target.set_value(op.eval(target.get_value(), valueAmount));
  }
  if (!IsFloatUndefine(percentageAmount)) {
    target.def->defaultPercentage = target.set_percentage(op.eval(target.get_percentage(), percentageAmount));
  }
}

bool ModifyOperation::modifyParameter(const std::shared_ptr<Parameter>& parameter, bool inverse) {
  if (!parameter) return false;
  const NumberOperator* op = m_def->op;
  if (op != nullptr && inverse) op = op->getInverse();
  // False only means "not critical"; the caller cannot tell from it whether anything was changed.
  if (op == nullptr) return false;

  if (inverse) {
    // Undo exactly what the forward application did; a fresh critical roll
    // here would leave the parameter drifting.
    double valueAmount = 0;
    double percentageAmount = 0;
    const auto it = m_applied.find(parameter.get());
    // The map is keyed by address, and a new parameter may reuse the address of a dead one. The
    // weak pointer shows whether the entry still belongs to this parameter.
    if (it != m_applied.end() && it->second.target.lock() == parameter) {
      valueAmount = it->second.valueAmount;
      percentageAmount = it->second.percentageAmount;
      // One record serves one inverse call; a second one falls back to the amounts the operation
      // holds at that time.
      m_applied.erase(it);
    } else {
      if (it != m_applied.end()) m_applied.erase(it);
      // Both operators are tested because op may already be the inverted one here.
      const bool stored = op == &NumberOperator::MULT || op == &NumberOperator::DIV;
      valueAmount = stored ? m_parameter->get_value() : m_parameter->get_alignedValue();
      percentageAmount = m_parameter->get_percentage();
    }
    apply(*parameter, *op, valueAmount, percentageAmount);
    return false;
  }

  const bool raw = op == &NumberOperator::MULT || op == &NumberOperator::DIV;
  double valueAmount = raw ? m_parameter->get_value() : m_parameter->get_alignedValue();
  double percentageAmount = m_parameter->get_percentage();
  bool critical = false;
  if (m_def->critChance > 0) {
    const double r = database::RandomSource::next();
    // With a chance of 0.25 a roll of 0.1 is critical, and a modifier of 2 turns a value amount of
    // 10 into 20. An unset NaN amount stays NaN and is still skipped by apply.
    if (m_def->critChance > r) {
      valueAmount *= m_def->critMod;
      percentageAmount *= m_def->critMod;
      critical = true;
    }
  }
  apply(*parameter, *op, valueAmount, percentageAmount);
  m_applied[parameter.get()] = Applied{parameter, valueAmount, percentageAmount};
  return critical;
}

void ModifyOperation::performOnActor(Actor* actor, bool inverse) {
  Operation::performOnActor(actor, inverse);
  // Cleared before the null check, so an earlier critical result does not outlive a call without a
  // target.
  m_critical = false;
  if (actor == nullptr) return;
  m_critical = modifyParameter(actor->getParameter(m_parameter->def->name), inverse);
}

void ModifyOperation::performOnProperty(Property* property, bool inverse) {
  Operation::performOnProperty(property, inverse);
  m_critical = false;
  if (property == nullptr) return;
  const std::vector<std::shared_ptr<IOperation>>* list =
      property->getParameterOperation(m_parameter->def->name);
  if (list == nullptr) return;
  // The list is copied: a change may not add or drop entries, but stay safe.
  const std::vector<std::shared_ptr<IOperation>> operations = *list;
  for (const std::shared_ptr<IOperation>& operation : operations) {
    auto* parameterOperation = dynamic_cast<IParameterOperation*>(operation.get());
    if (parameterOperation == nullptr) continue;
    // Rolls separately for each operation in the list; one critical roll is enough to mark the
    // whole call.
    if (modifyParameter(parameterOperation->get_parameter(), inverse)) m_critical = true;
  }
}

}  // namespace veltmark::actor::operation
