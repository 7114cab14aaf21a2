#pragma once

#include "veltmark/core/IVltDisposable.h"

namespace veltmark::core {

// Owners that step objects of many classes reach them through this.
class IVltProcessable {
 public:
  virtual ~IVltProcessable() = default;
  virtual bool get_paused() const = 0;
  virtual void set_paused(bool paused) = 0;
  virtual void process(double dt) = 0;
};

class IVltBaseObject : public virtual IVltDisposable, public virtual IVltProcessable {};

}  // namespace veltmark::core
