/*
 * Overrides the two factory methods so that both a copy and the operation made keep the removing
 * kind; the base versions would yield an operation that does nothing.
 */
#include "veltmark/actor/database/RemoveOperationDef.h"

#include "veltmark/actor/operation/RemoveOperation.h"

namespace veltmark::actor::database {

std::shared_ptr<IOperationDef> RemoveOperationDef::clone() const {
  return std::make_shared<RemoveOperationDef>(m_name, m_targetPropertyName);
}

std::shared_ptr<operation::IOperation> RemoveOperationDef::createOperation(Property* property) const {
  return std::make_shared<operation::RemoveOperation>(this, property);
}

}  // namespace veltmark::actor::database
