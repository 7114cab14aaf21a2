#include "veltmark/core/parameter/ParameterizedBaseObject.h"

#include <cstring>
#include <stdexcept>

namespace veltmark::core::parameter {

std::shared_ptr<Parameter> ParameterizedBaseObject::addParameter(
    const std::shared_ptr<ParameterDef>& definition) {
  if (!definition) throw std::invalid_argument("ParameterizedBaseObject.addParameter(): definition is null");
  if (std::shared_ptr<Parameter> existing = getParameter(definition->name)) return existing;
  auto parameter = std::make_shared<Parameter>(definition, true);
  // The name may be remembered as missing.
  forgetParameterLookups();
  m_parameters.emplace(definition->name, parameter);
  return parameter;
}

std::shared_ptr<Parameter> ParameterizedBaseObject::getParameter(std::string_view parameterName) const {
  const ParameterMap::value_type* entry = findParameterEntry(parameterName);
  return entry == nullptr ? nullptr : entry->second;
}

const ParameterizedBaseObject::ParameterMap::value_type* ParameterizedBaseObject::findParameterEntry(
    std::string_view parameterName) const {
  LookupTable::Slot& slot = m_lookups.slotFor(parameterName.data());
  if (slot.entry != nullptr) {
    if (std::string_view(slot.entry->first) == parameterName) return slot.entry;
  } else if (slot.absentLength != 0 && slot.absentLength == parameterName.size() &&
             std::memcmp(slot.absentName.data(), parameterName.data(), parameterName.size()) == 0) {
    return nullptr;
  }
  const auto it = m_parameters.find(parameterName);
  if (it == m_parameters.end()) {
    if (!parameterName.empty() && parameterName.size() <= LookupTable::ABSENT_NAME_MAX) {
      slot.entry = nullptr;
      slot.absentLength = static_cast<std::uint8_t>(parameterName.size());
      std::memcpy(slot.absentName.data(), parameterName.data(), parameterName.size());
    }
    return nullptr;
  }
  slot.entry = &*it;
  slot.absentLength = 0;
  return slot.entry;
}

void ParameterizedBaseObject::removeParameter(const std::string& parameterName) {
  forgetParameterLookups();
  m_parameters.erase(parameterName);
}

}  // namespace veltmark::core::parameter
