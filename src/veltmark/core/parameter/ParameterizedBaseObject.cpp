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
  const ParameterMap::value_type* entry = findParameterEntry(parameterName);
  return entry == nullptr ? nullptr : entry->second;
}

const ParameterizedBaseObject::ParameterMap::value_type* ParameterizedBaseObject::findParameterEntry(
    std::string_view parameterName) const {
  const ParameterMap::value_type*& remembered = m_lookups.slotFor(parameterName.data());
  if (remembered != nullptr && std::string_view(remembered->first) == parameterName) return remembered;
  const auto it = m_parameters.find(parameterName);
  if (it == m_parameters.end()) return nullptr;
  remembered = &*it;
  return remembered;
}

void ParameterizedBaseObject::removeParameter(const std::string& parameterName) {
  forgetParameterLookups();
  m_parameters.erase(parameterName);
}

}  // namespace veltmark::core::parameter
