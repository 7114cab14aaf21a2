/*
 * Turns a forward application into the disposal of the given property; null is ignored.
 */
#include "veltmark/actor/operation/RemoveOperation.h"

#include "veltmark/actor/Property.h"

namespace veltmark::actor::operation {

void RemoveOperation::performOnProperty(Property* property, bool inverse) {
  Operation::performOnProperty(property, inverse);
  if (!inverse && property != nullptr) property->dispose();
}

}  // namespace veltmark::actor::operation
