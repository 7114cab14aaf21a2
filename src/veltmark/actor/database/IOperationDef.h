#pragma once

#include <memory>
#include <optional>
#include <string>

#include "veltmark/xml/XmlElement.h"

namespace veltmark::actor {
class Property;
}
namespace veltmark::actor::operation {
class IOperation;
}

namespace veltmark::actor::database {

class ActorsDataBase;

// How property definitions hold, copy and read operation definitions of
// every kind.
class IOperationDef {
 public:
  virtual ~IOperationDef() = default;
  // Null until an element has been read (or a name given).
  virtual const std::optional<std::string>& get_name() const = 0;
  virtual const std::optional<std::string>& set_name(std::optional<std::string> name) = 0;
  virtual const std::string& get_targetPropertyName() const = 0;
  virtual const std::string& set_targetPropertyName(std::string name) = 0;
  virtual std::shared_ptr<IOperationDef> clone() const = 0;
  // A new running operation owned by the given property.
  virtual std::shared_ptr<operation::IOperation> createOperation(Property* property) const = 0;
  virtual void parseXml(const xml::XmlElement& element, ActorsDataBase& db) = 0;
  virtual std::string toString() const = 0;
};

}  // namespace veltmark::actor::database
