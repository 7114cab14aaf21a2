#pragma once

#include <cstdint>
#include <memory>

#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace veltmark::graphic {

// The frame logic of an animation: a fractional frame position advanced by
// `speed` per process step through start .. end, looping or stopping after
// a number of passes, optionally disposing itself when it passes its end.
// It draws nothing itself.
class VltAnimation : public VltViewObjectContainer, public virtual IVltAnimation {
 public:
  VltAnimation();

  int get_currentFrame() const override;
  int get_totalFrames() const override { return m_totalFrame; }
  int get_startFrame() const override { return m_startFrame; }
  int get_endFrame() const override { return m_endFrame; }
  double get_speed() const override { return m_speed; }
  double set_speed(double value) override { return m_speed = value; }
  bool get_selfDestroy() const override { return m_selfDestroy; }
  bool set_selfDestroy(bool value) override { return m_selfDestroy = value; }
  bool get_playing() const override { return m_isPlaying; }
  void gotoFrame(int frame) override;
  void play() override { m_isPlaying = true; }
  void stop() override { m_isPlaying = false; }
  void start(int frame, int repeats = -1) override;
  AnimationFinishedSignal* get_signalFinished() override {
    return signalFinished.isDisposed() ? nullptr : &signalFinished;
  }

  AnimationFinishedSignal signalFinished;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  std::int32_t m_repeats = -1;
  bool m_selfDestroy = false;
  double m_currentFrame = 0.0;
  std::int32_t m_totalFrame = 1;
  std::int32_t m_startFrame = 1;
  std::int32_t m_endFrame = 1;
  bool m_isPlaying = true;
  double m_speed = 1.0;
};

}  // namespace veltmark::graphic
