#pragma once

#include <map>
#include <memory>
#include <string>

#include "veltmark/xml/XmlElement.h"

namespace veltmark::actor::database {

class ActorDef;

// A pointer from one definition to an actor type, by name and subtype name,
// with the free attributes of its element (placement of a child, for
// example) kept as text.
class ActorReference {
 public:
  explicit ActorReference(std::string name = "", std::string subName = "");

  // Throws when the element has no name attribute.
  void parseXml(const xml::XmlElement& element);
  // The subtype is a wildcard when empty.
  bool match(const ActorDef& def) const;
  std::shared_ptr<ActorReference> clone() const;
  std::string toString() const;

  std::string name;
  std::string subName;
  std::map<std::string, std::string> attributes;
};

}  // namespace veltmark::actor::database
