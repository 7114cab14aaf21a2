/*
 * Stores parameters by name in a map and puts a small table of recent answers in front of it. Both
 * addParameter and getParameter go through findParameterEntry, which tries the table before the
 * map and records what the map said. Even const lookups therefore write to the object, and changes
 * to the map have to clear the table.
 */
#include "veltmark/core/parameter/ParameterizedBaseObject.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace veltmark::core::parameter {

std::shared_ptr<Parameter> ParameterizedBaseObject::addParameter(
    const std::shared_ptr<ParameterDef>& definition) {
  if (!definition) throw std::invalid_argument("ParameterizedBaseObject.addParameter(): definition is null");
  // This search may itself record the name as absent, so the table has to be cleared after it, not
  // before.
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

namespace {

// Whether two texts of the same length are equal. Parameter names are short,
// and this runs several times per actor and step: words compared in place
// cost less than a call to memcmp.
template <class Word>
bool sameHeadAndTail(const char* a, const char* b, std::size_t length) {
  // Two words that overlap when the text is shorter than both.
  Word headA = 0;
  Word headB = 0;
  Word tailA = 0;
  Word tailB = 0;
  std::memcpy(&headA, a, sizeof(Word));
  std::memcpy(&headB, b, sizeof(Word));
  std::memcpy(&tailA, a + length - sizeof(Word), sizeof(Word));
  std::memcpy(&tailB, b + length - sizeof(Word), sizeof(Word));
  return headA == headB && tailA == tailB;
}

bool sameText(const char* a, const char* b, std::size_t length) {
  // With 10 characters the 8-byte words cover 0 to 7 and 2 to 9, so two comparisons see them all;
  // 6 characters work alike with 4-byte words.
  if (length >= 8 && length <= 16) return sameHeadAndTail<std::uint64_t>(a, b, length);
  if (length >= 4 && length < 8) return sameHeadAndTail<std::uint32_t>(a, b, length);
  if (length > 16) return std::memcmp(a, b, length) == 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

const ParameterizedBaseObject::ParameterMap::value_type* ParameterizedBaseObject::findParameterEntry(
    std::string_view parameterName) const {
  // The slot comes from the address of the text, not its characters, so a reused buffer can bring
  // a different name here; the comparisons below catch that.
  LookupTable::Slot& slot = m_lookups.slotFor(parameterName.data());
  if (slot.entry != nullptr) {
    const std::string& stored = slot.entry->first;
    if (stored.size() == parameterName.size() && sameText(stored.data(), parameterName.data(), stored.size()))
      return slot.entry;
  } else if (slot.absentLength != 0 && slot.absentLength == parameterName.size() &&
             sameText(slot.absentName.data(), parameterName.data(), parameterName.size())) {
    return nullptr;
  }
  const auto it = m_parameters.find(parameterName);
  if (it == m_parameters.end()) {
    // An empty name is not recorded, because length 0 means "no absent name". When nothing is
    // recorded the slot keeps its earlier answer, which still holds.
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
  // Slots point at map nodes, so they are emptied before the node goes.
  forgetParameterLookups();
  m_parameters.erase(parameterName);
}

}  // namespace veltmark::core::parameter
