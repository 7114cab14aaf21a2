#pragma once

#include <any>
#include <cstdint>
#include <memory>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/tween/Transition.h"

namespace veltmark::tween {

// Moves currentValue along a Transition, processed in fixed steps by its
// creator, after an optional delay and for a number of repetitions (0 or
// less: without end). Announces the end of the delay, every step on the
// curve and the end of the last repetition. The clock runs in milliseconds;
// the delay is given in seconds and measured on the object's lifetime.
class Tween : public core::VltBaseObject {
 public:
  using SignalTween = signal::VltSignal1<Tween*>;

  // Without a transition the tween stays idle until initTween.
  explicit Tween(std::shared_ptr<Transition> tweenTransition = nullptr, double delay = 0,
                 bool disposeAfterFinish = true, std::int32_t repeat = 1);

  // A null transition stands for a linear one from 0 to 0 over 0 s.
  void initTween(std::shared_ptr<Transition> tweenTransition, double delay = 0,
                 bool disposeAfterFinish = true, std::int32_t repeat = 1);
  // Plays again from startTime seconds, delay included.
  void restart(std::int32_t repeat, double startTime = 0);
  void processTween();
  // Sets the end value; the tween keeps running.
  void finishTween();
  double getCurMscTime() const { return m_mscTime; }
  void setDelayBeforeStart(double delay) { m_delayBeforeStart = delay; }

  SignalTween signalTweenStart;
  SignalTween signalTweenProcess;
  SignalTween signalTweenFinish;
  std::int32_t repeatCounter = 1;
  std::any userData;
  bool isFinished = false;
  double currentValue = 0;
  std::shared_ptr<Transition> transition;
  bool isPlaying = false;
  bool disposeAfterFinish = true;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  double m_mscTime = 0;
  double m_delayBeforeStart = 0;
};

}  // namespace veltmark::tween
