/*
 * Reads, copies and instantiates the definition of an operation that changes a parameter: which
 * parameter and amount, by which operator, with what critical values and whether as a percentage.
 * As with actor definitions, an element is read over the present values, so absent optional
 * attributes leave them unchanged.
 */
#include "veltmark/actor/database/ModifyOperationDef.h"

#include <stdexcept>

#include "veltmark/actor/database/ActorXml.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/actor/operation/ModifyOperation.h"

namespace veltmark::actor::database {
namespace {

const char* const ERROR_NO_PARAMETER =
    "VeltFramework. ModifyOperationDef.parseXml(): can't parse modify operation XML node without a "
    "'parameterName' attribute";

}  // namespace

using core::parameter::ParameterDef;

// A null operator becomes ASSIGN, so a definition made without one still has an operator to apply.
ModifyOperationDef::ModifyOperationDef(std::optional<std::string> name, std::string targetPropertyName,
                                       std::shared_ptr<ParameterDef> parameterDef,
                                       const math::NumberOperator* op, double critChance, double critMod,
                                       bool modifyPercentage)
    : OperationDef(std::move(name), std::move(targetPropertyName)),
      parameterDef(std::move(parameterDef)),
      op(op != nullptr ? op : &math::NumberOperator::ASSIGN),
      critChance(critChance),
      critMod(critMod),
      modifyPercentage(modifyPercentage) {}

// The parameter definition is copied, so reading into the clone leaves this one alone; the
// operator is passed on as the same pointer.
std::shared_ptr<IOperationDef> ModifyOperationDef::clone() const {
  return std::make_shared<ModifyOperationDef>(m_name, m_targetPropertyName,
                                              parameterDef ? parameterDef->clone() : nullptr, op, critChance,
                                              critMod, modifyPercentage);
}

std::shared_ptr<operation::IOperation> ModifyOperationDef::createOperation(Property* property) const {
  return std::make_shared<operation::ModifyOperation>(this, property);
}

void ModifyOperationDef::parseXml(const xml::XmlElement& element, ActorsDataBase& db) {
  OperationDef::parseXml(element, db);
  if (std::optional<std::string> text = element.attribute("operator")) {
    op = math::NumberOperator::getOperatorByName(*text);
  }
  // The parameterName is required only when no parameter is held yet, so an element read over a
  // clone may omit it. The database prototype is copied because the next step writes this
  // operation's own values into it; an unknown name starts from an empty definition.
  if (!parameterDef) {
    std::optional<std::string> parameterName = element.attribute("parameterName");
    if (!parameterName) throw std::runtime_error(ERROR_NO_PARAMETER);
    parameterDef = db.getParamDefCopy(*parameterName);
    if (!parameterDef) parameterDef = std::make_shared<ParameterDef>();
  }
  parameterDef->parseXml(element);
  if (const std::optional<double> value = ActorXml::optionalNumber(element, "critChance"))
    critChance = *value;
  if (const std::optional<double> value = ActorXml::optionalNumber(element, "critMod")) critMod = *value;
  if (std::optional<std::string> text = element.attribute("modifyPercentage")) {
    const std::optional<long long> value = ActorXml::readInteger(*text);
    // Only a text that reads as the integer zero switches the flag off: "0" and "0x0" give false,
    // "1" gives true, and so does a text that is no integer, such as "yes".
    modifyPercentage = !(value && *value == 0);
  }
}

std::string ModifyOperationDef::toString() const {
  return OperationDef::toString() + " operator=" + (op != nullptr ? op->name : "null") +
         "parameter=" + (parameterDef ? parameterDef->toString() : "null");
}

}  // namespace veltmark::actor::database
