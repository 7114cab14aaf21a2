#pragma once

#include <memory>

#include "veltmark/core/IVltDisposable.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::metrics {

// A boolean that keeps itself up to date by watching metrics or other
// conditions, and tells its own watchers when it flips.
class ICondition : public virtual core::IVltDisposable {
 public:
  using SignalUpdated = signal::VltSignal1<ICondition*>;

  // Dispatched with the condition when fulfilled changes; disposed with the
  // condition.
  SignalUpdated signalUpdated;
  bool fulfilled = false;
};

}  // namespace veltmark::metrics
