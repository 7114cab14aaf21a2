#pragma once

#include "veltmark/actor/database/OperationDef.h"

namespace veltmark::actor::database {

// Disposes the property it is performed on.
class RemoveOperationDef : public OperationDef {
 public:
  using OperationDef::OperationDef;

  std::shared_ptr<IOperationDef> clone() const override;
  std::shared_ptr<operation::IOperation> createOperation(Property* property) const override;
};

}  // namespace veltmark::actor::database
