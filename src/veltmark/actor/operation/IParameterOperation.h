#pragma once

#include <memory>

#include "veltmark/core/parameter/Parameter.h"

namespace veltmark::actor::operation {

// An operation with an amount that other properties' modify operations can
// change.
class IParameterOperation {
 public:
  virtual ~IParameterOperation() = default;
  virtual const std::shared_ptr<core::parameter::Parameter>& get_parameter() const = 0;
};

}  // namespace veltmark::actor::operation
