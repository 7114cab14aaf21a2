#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"

namespace veltmark::core::parameter {

// A base object that holds named parameters; game logic reads values such as
// "hp" or "speed" by name.
class ParameterizedBaseObject : public VltBaseObject {
 public:
  ParameterizedBaseObject() = default;

  // The parameter stored under the definition's name, created (synchronized)
  // when there is none. An existing parameter is returned unchanged.
  std::shared_ptr<Parameter> addParameter(const std::shared_ptr<ParameterDef>& definition);
  // Null when no parameter of that name was added.
  // By view: a lookup by a literal name builds no string.
  std::shared_ptr<Parameter> getParameter(std::string_view parameterName) const;
  void removeParameter(const std::string& parameterName);

 protected:
  using ParameterMap = std::map<std::string, std::shared_ptr<Parameter>, std::less<>>;

  // The map's entry of that name, or null. Each step reads the same few
  // names many times per actor, many of them names the actor lacks; a small
  // table remembers the answers last found, confirming each by the stored
  // name, so it never answers for a different name. Entries live until
  // erased and absences until something is added: whoever erases from or
  // adds to m_parameters other than through addParameter calls
  // forgetParameterLookups() first.
  const ParameterMap::value_type* findParameterEntry(std::string_view parameterName) const;
  void forgetParameterLookups() const { m_lookups.clear(); }

  ParameterMap m_parameters;

 private:
  // Copies and moves start empty: remembered entries belong to the source's map.
  class LookupTable {
   public:
    static constexpr std::size_t SIZE = 32;
    // Longer names are looked up in the map each time they are missing.
    static constexpr std::size_t ABSENT_NAME_MAX = 31;
    struct Slot {
      const ParameterMap::value_type* entry = nullptr;
      // A name found missing: its length (0 for none) and its text.
      std::uint8_t absentLength = 0;
      std::array<char, ABSENT_NAME_MAX> absentName{};
    };
    LookupTable() = default;
    LookupTable(const LookupTable&) {}
    LookupTable& operator=(const LookupTable&) {
      clear();
      return *this;
    }
    void clear() { m_slots.fill(Slot{}); }
    Slot& slotFor(const char* name) {
      // Names are mostly strings laid out side by side: mix the address so
      // that neighbours do not share a slot.
      const std::uint64_t mixed = (reinterpret_cast<std::uintptr_t>(name) >> 3) * 0x9E3779B97F4A7C15ULL;
      return m_slots[mixed >> 59];
    }

   private:
    static_assert(SIZE == 32, "slotFor keeps the top five bits");
    std::array<Slot, SIZE> m_slots{};
  };
  mutable LookupTable m_lookups;
};

}  // namespace veltmark::core::parameter
