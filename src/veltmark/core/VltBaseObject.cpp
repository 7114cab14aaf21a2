#include "veltmark/core/VltBaseObject.h"

#include <cmath>

namespace veltmark::core {

thread_local const VltBaseObject* VltBaseObject::t_ownerHeld = nullptr;

void VltBaseObject::process(double dt) {
  const bool ownerHeld = t_ownerHeld == this;
  t_ownerHeld = nullptr;
  if (get_disposed() || m_paused) return;
  if (!std::isfinite(dt) || dt < 0) return;
  // A step may drop the last owner of this object.
  const std::shared_ptr<VltDisposableObject> held = ownerHeld ? nullptr : keepAlive();

  m_accumulator += dt;
  double period = processPeriod;
  if (!(period > 0)) {
    const double step = m_accumulator;
    m_lifetime += step;
    customProcess(step);
    m_accumulator = 0;
    return;
  }
  while (m_accumulator >= period) {
    if (get_disposed()) break;
    m_lifetime += period;
    customProcess(period);
    m_accumulator -= period;
    period = processPeriod;
    // A step switched to whole-time processing: the rest waits for the next
    // call rather than looping without end.
    if (!(period > 0)) break;
  }
}

}  // namespace veltmark::core
