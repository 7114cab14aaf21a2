#pragma once

#include <memory>
#include <optional>
#include <string>

#include "veltmark/actor/database/PropertyState.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::actor {
class Property;
}

namespace veltmark::actor::database {

class PropertyDef;

// One line of a rule: which properties (by name, or any) in which state an
// action hands on, and in which state the target receives them.
class PropertyRule {
 public:
  static inline const std::optional<std::string> ANY_NAME = std::nullopt;
  static constexpr const char* ANY_NODE_NAME = "any";

  explicit PropertyRule(std::optional<std::string> name = std::nullopt, const PropertyState* state = nullptr,
                        const PropertyState* newState = nullptr);

  void parseXml(const xml::XmlElement& element);
  // The definition this rule hands on for one property of the acting actor,
  // or null when the rule does not apply to it (or its chance failed).
  std::shared_ptr<PropertyDef> clonePropertyDef(const Property& property) const;

  std::optional<std::string> name;
  const PropertyState* state;
  const PropertyState* newState;
};

}  // namespace veltmark::actor::database
