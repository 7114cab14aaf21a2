#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltmark/actor/database/PropertyRule.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::actor::database {

// Which actors (sources), doing what (actions), to which actors (targets),
// hand on which of their properties. A set that is absent accepts any name;
// an empty one accepts none.
class Rule {
 public:
  using Names = std::optional<std::set<std::string>>;

  explicit Rule(std::string name = "") : name(std::move(name)) {}

  void parseXml(const xml::XmlElement& element);

  bool hasSource(const std::string& sourceName) const { return accepts(sources, sourceName); }
  bool hasAction(const std::string& actionName) const { return accepts(actions, actionName); }
  bool hasTarget(const std::string& targetName) const { return accepts(targets, targetName); }

  std::string name;
  Names sources;
  Names actions;
  Names targets;
  std::vector<PropertyRule> properties;

 private:
  static bool accepts(const Names& names, const std::string& wanted) {
    return !names || names->contains(wanted);
  }
};

}  // namespace veltmark::actor::database
