#pragma once

#include "veltmark/core/IVltBaseObject.h"
#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::core {

// A disposable object that turns elapsed time into fixed steps: process
// accumulates time and calls customProcess once per whole processPeriod, or
// once with all of it when the period is 0.
class VltBaseObject : public VltDisposableObject, public virtual IVltBaseObject {
 public:
  static constexpr double DEFAULT_PROCESS_PERIOD = 1.0 / 30.0;

  VltBaseObject() = default;

  // Negative, NaN and infinite dt are ignored: they would corrupt the
  // accumulator. A period that is not positive runs one step with all the
  // time, as 0 does.
  void process(double dt) override;

  bool get_paused() const override { return m_paused; }
  void set_paused(bool paused) override { m_paused = paused; }

  double get_lifetime() const { return m_lifetime; }
  double get_accumulator() const { return m_accumulator; }
  void resetLifetime() { m_lifetime = 0; }
  void resetAccumulator() { m_accumulator = 0; }

  // Length of one step in seconds, read again before every step.
  double processPeriod = DEFAULT_PROCESS_PERIOD;

 protected:
  virtual void customProcess(double /*dt*/) {}

  bool m_paused = false;
  double m_lifetime = 0;
  double m_accumulator = 0;
};

}  // namespace veltmark::core
