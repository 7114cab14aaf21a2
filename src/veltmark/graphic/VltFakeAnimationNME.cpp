/*
 * Counts its repeats down by lifetime instead of frames, dispatching signalFinished each time
 * FINISH_AFTER is exceeded. With a negative count, the default of start, it reports nothing.
 */
#include "veltmark/graphic/VltFakeAnimationNME.h"

namespace veltmark::graphic {

VltFakeAnimationNME::VltFakeAnimationNME() {}

void VltFakeAnimationNME::start(int /*frame*/, int repeats) { m_repeats = repeats; }

void VltFakeAnimationNME::playLabel(const std::string& /*label*/, int repeats) {
  m_repeats = repeats;
  resetLifetime();
}

void VltFakeAnimationNME::customProcess(double dt) {
  if (m_repeats > 0 && get_lifetime() > FINISH_AFTER) {
    --m_repeats;
    resetLifetime();
    signalFinished.dispatch(this);
    if (m_selfDestroy && !get_disposed()) dispose();
  }
  // A slot or the self-destroy step may have disposed the view, so base processing is skipped.
  if (get_disposed()) return;
  VltViewObjectContainerNME::customProcess(dt);
}

void VltFakeAnimationNME::customDispose() {
  signalFinished.dispose();
  VltViewObjectContainerNME::customDispose();
}

}  // namespace veltmark::graphic
