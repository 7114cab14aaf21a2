#include "veltmark/graphic/VltFakeAnimationNME.h"

namespace veltmark::graphic {

VltFakeAnimationNME::VltFakeAnimationNME() : signalFinished(std::make_unique<AnimationFinishedSignal>()) {}

void VltFakeAnimationNME::start(int /*frame*/, int repeats) { m_repeats = repeats; }

void VltFakeAnimationNME::playLabel(const std::string& /*label*/, int repeats) {
  m_repeats = repeats;
  resetLifetime();
}

void VltFakeAnimationNME::customProcess(double dt) {
  if (m_repeats > 0 && get_lifetime() > FINISH_AFTER) {
    --m_repeats;
    resetLifetime();
    if (signalFinished) signalFinished->dispatch(this);
    if (m_selfDestroy && !get_disposed()) dispose();
  }
  if (get_disposed()) return;
  VltViewObjectContainerNME::customProcess(dt);
}

void VltFakeAnimationNME::customDispose() {
  if (signalFinished) {
    signalFinished->dispose();
    signalFinished.reset();
  }
  VltViewObjectContainerNME::customDispose();
}

}  // namespace veltmark::graphic
