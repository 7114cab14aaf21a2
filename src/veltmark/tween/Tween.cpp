#include "veltmark/tween/Tween.h"

#include <limits>

namespace veltmark::tween {

Tween::Tween(std::shared_ptr<Transition> tweenTransition, double delay, bool disposeAfterFinish,
             std::int32_t repeat) {
  if (tweenTransition) initTween(std::move(tweenTransition), delay, disposeAfterFinish, repeat);
}

void Tween::initTween(std::shared_ptr<Transition> tweenTransition, double delay, bool disposeOnFinish,
                      std::int32_t repeat) {
  transition =
      tweenTransition ? std::move(tweenTransition) : std::make_shared<Transition>(&Transition::linear);
  m_delayBeforeStart = delay;
  m_lifetime = 0;
  m_mscTime = 0;
  disposeAfterFinish = disposeOnFinish;
  repeatCounter = repeat;
  isFinished = false;
  currentValue = transition->calc(0);
  isPlaying = true;
}

void Tween::restart(std::int32_t repeat, double startTime) {
  m_lifetime = startTime;
  repeatCounter = repeat;
  m_mscTime = startTime * 1000;
  isFinished = false;
  currentValue = transition ? transition->calc(m_mscTime) : 0;
  isPlaying = true;
}

void Tween::processTween() {
  if (transition) currentValue = transition->calc(m_mscTime);
}

void Tween::finishTween() {
  if (transition) currentValue = transition->x0 + transition->dx;
}

void Tween::customProcess(double dt) {
  if (!isPlaying || !transition) return;
  // A finish listener or the disposal may drop the last owner: process keeps
  // this object alive until the step is over.
  if (!isFinished && !(m_lifetime < m_delayBeforeStart)) {
    if (m_delayBeforeStart > m_lifetime - dt) signalTweenStart.dispatch(this);
    // The clock counts from the end of the delay, so the delay has no place
    // in the length of the curve.
    if (transition->mscDuration > m_mscTime) {
      currentValue = transition->calc(m_mscTime);
      signalTweenProcess.dispatch(this);
    } else {
      finishTween();
      // Counts of 0 or less repeat without end; they stop at the lowest
      // value rather than wrapping round.
      if (repeatCounter != std::numeric_limits<std::int32_t>::min()) --repeatCounter;
      if (repeatCounter == 0) {
        isFinished = true;
        isPlaying = false;
        signalTweenFinish.dispatch(this);
        if (disposeAfterFinish) dispose();
      } else {
        restart(repeatCounter);
      }
    }
    m_mscTime += dt * 1000;
  }
  VltBaseObject::customProcess(dt);
}

void Tween::customDispose() {
  signalTweenStart.dispose();
  signalTweenProcess.dispose();
  signalTweenFinish.dispose();
  VltBaseObject::customDispose();
  userData.reset();
}

}  // namespace veltmark::tween
