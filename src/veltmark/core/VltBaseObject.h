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

  // For a caller that holds an owner of the object for the whole of its next
  // process call, such as a list that lets its objects go only between their
  // steps: that call then takes no owner of its own, which a list stepping
  // hundreds of objects many times a second would pay for each of them. The
  // mark is for that one object and one call; every process call clears it.
  static void markOwnerHeld(const VltBaseObject* object) { t_ownerHeld = object; }

 private:
  static thread_local const VltBaseObject* t_ownerHeld;

 protected:
  bool m_paused = false;
  double m_lifetime = 0;
  double m_accumulator = 0;
};

}  // namespace veltmark::core
