#pragma once

#include "veltmark/actor/operation/Operation.h"

namespace veltmark::actor::operation {

// Disposes the property it is performed on (never inversely).
class RemoveOperation : public Operation {
 public:
  using Operation::Operation;

  void performOnProperty(Property* property, bool inverse = false) override;
};

}  // namespace veltmark::actor::operation
