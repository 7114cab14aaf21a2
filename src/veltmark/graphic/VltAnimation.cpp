/*
 * Advances a fractional frame position once per process step, by speed and not by elapsed time,
 * and reports the end of the last pass.
 */
#include "veltmark/graphic/VltAnimation.h"

#include <algorithm>
#include <cmath>

namespace veltmark::graphic {

VltAnimation::VltAnimation() {}

// Rounds to the nearest frame: 2.4 answers 2 and 2.5 answers 3.
int VltAnimation::get_currentFrame() const { return static_cast<int>(std::floor(m_currentFrame + 0.5)); }

void VltAnimation::gotoFrame(int frame) {
  m_currentFrame = std::min(std::max(frame, m_startFrame), m_endFrame);
}

void VltAnimation::start(int frame, int repeats) {
  m_repeats = repeats;
  gotoFrame(frame);
  m_isPlaying = true;
}

void VltAnimation::customProcess(double dt) {
  VltViewObjectContainer::customProcess(dt);
  if (!m_isPlaying || get_disposed()) return;
  m_currentFrame += m_speed;
  if (!(m_currentFrame > m_endFrame)) return;
  // With 2 repeats the first pass leaves 1 and wraps, the second leaves 0 and stops; the default
  // -1 moves away from 0 and so keeps looping.
  --m_repeats;
  if (m_repeats == 0) {
    m_currentFrame = m_endFrame;
    m_isPlaying = false;
    signalFinished.dispatch(this);
  } else {
    m_currentFrame = m_startFrame;
  }
  if (m_selfDestroy) dispose();
}

void VltAnimation::customDispose() {
  signalFinished.dispose();
  VltViewObjectContainer::customDispose();
}

}  // namespace veltmark::graphic
