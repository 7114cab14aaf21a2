#pragma once

#include "veltmark/actor/operation/IOperation.h"

namespace veltmark::actor::database {
class OperationDef;
}

namespace veltmark::actor::operation {

// One effect of a property, made by its definition for one owning property.
// The base operation does nothing. The definition and the property both
// outlive the operation: the property owns it and holds its definition.
class Operation : public IOperation {
 public:
  Operation(const database::OperationDef* def, Property* property)
      : m_definition(def), m_property(property) {}

  bool get_critical() const override { return false; }
  void performOnActor(Actor* /*actor*/, bool /*inverse*/ = false) override {}
  void performOnProperty(Property* /*property*/, bool /*inverse*/ = false) override {}

  const database::OperationDef* m_definition;
  Property* m_property;
};

}  // namespace veltmark::actor::operation
