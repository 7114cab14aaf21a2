#pragma once

#include <string>
#include <string_view>

namespace veltmark::actor::database {

// The two states of a property, shared and compared by identity.
class PropertyState {
 public:
  static const PropertyState PASSIVE;
  static const PropertyState ACTIVE;

  // Exact, case-sensitive; null for any other text.
  static const PropertyState* getStateByName(std::string_view stateName);

  const std::string& toString() const { return name; }

  const std::string name;

  PropertyState(const PropertyState&) = delete;
  PropertyState& operator=(const PropertyState&) = delete;

 private:
  explicit PropertyState(std::string stateName) : name(std::move(stateName)) {}
};

}  // namespace veltmark::actor::database
