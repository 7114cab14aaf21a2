/*
 * Supplies the name and target property that derived operation definitions build on, reads both
 * from an XML element, and makes an operation bound to one property.
 */
#include "veltmark/actor/database/OperationDef.h"

#include <stdexcept>

#include "veltmark/actor/operation/Operation.h"

namespace veltmark::actor::database {
namespace {

const char* const ERROR_OPERATION_NO_NAME =
    "VeltFramework. OperationDef.parseXml(): can't parse operation XML node without a 'opName' attribute";

}  // namespace

OperationDef::OperationDef(std::optional<std::string> name, std::string targetPropertyName)
    : m_name(std::move(name)), m_targetPropertyName(std::move(targetPropertyName)) {}

// Builds a plain OperationDef whatever the object's real type, so a derived definition needs its
// own override to keep its kind when copied.
std::shared_ptr<IOperationDef> OperationDef::clone() const {
  return std::make_shared<OperationDef>(m_name, m_targetPropertyName);
}

std::shared_ptr<operation::IOperation> OperationDef::createOperation(Property* property) const {
  return std::make_shared<operation::Operation>(this, property);
}

void OperationDef::parseXml(const xml::XmlElement& element, ActorsDataBase& /*db*/) {
  std::optional<std::string> opName = element.attribute("opName");
  if (!opName) throw std::runtime_error(ERROR_OPERATION_NO_NAME);
  m_name = std::move(opName);
  // An absent targetProperty keeps the earlier value, so reading a second element into the same
  // definition changes the target only if it states one.
  if (std::optional<std::string> target = element.attribute("targetProperty")) m_targetPropertyName = *target;
}

std::string OperationDef::toString() const {
  return "[" + m_name.value_or("null") + "] TargetPropName=" + m_targetPropertyName;
}

}  // namespace veltmark::actor::database
