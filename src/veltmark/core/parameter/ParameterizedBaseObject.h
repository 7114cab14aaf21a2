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
  // names many times per actor; a small table remembers the entries last found
  // and confirms each hit by comparing the stored name, so it never answers
  // for a different name. Entries live until erased: whoever erases from
  // m_parameters calls forgetParameterLookups() first.
  const ParameterMap::value_type* findParameterEntry(std::string_view parameterName) const;
  void forgetParameterLookups() const { m_lookups.clear(); }

  ParameterMap m_parameters;

 private:
  // Copies and moves start empty: remembered entries belong to the source's map.
  class LookupTable {
   public:
    static constexpr std::size_t SIZE = 16;
    LookupTable() = default;
    LookupTable(const LookupTable&) {}
    LookupTable& operator=(const LookupTable&) {
      clear();
      return *this;
    }
    void clear() { m_entries.fill(nullptr); }
    const ParameterMap::value_type*& slotFor(const char* name) {
      return m_entries[(reinterpret_cast<std::uintptr_t>(name) >> 3) % SIZE];
    }

   private:
    std::array<const ParameterMap::value_type*, SIZE> m_entries{};
  };
  mutable LookupTable m_lookups;
};

}  // namespace veltmark::core::parameter
