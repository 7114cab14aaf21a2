#include "veltmark/core/parameter/ParameterizedBaseObject.h"

#include <stdexcept>

namespace veltmark::core::parameter {

std::shared_ptr<Parameter> ParameterizedBaseObject::addParameter(
    const std::shared_ptr<ParameterDef>& definition) {
  if (!definition) throw std::invalid_argument("ParameterizedBaseObject.addParameter(): definition is null");
  if (std::shared_ptr<Parameter> existing = getParameter(definition->name)) return existing;
  auto parameter = std::make_shared<Parameter>(definition, true);
  m_parameters.emplace(definition->name, parameter);
  return parameter;
}

std::shared_ptr<Parameter> ParameterizedBaseObject::getParameter(std::string_view parameterName) const {
  const auto it = m_parameters.find(parameterName);
  return it == m_parameters.end() ? nullptr : it->second;
}

void ParameterizedBaseObject::removeParameter(const std::string& parameterName) {
  m_parameters.erase(parameterName);
}

}  // namespace veltmark::core::parameter
