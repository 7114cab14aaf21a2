#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltViewObjectContainerNME.h"

namespace veltmark::graphic {

// Stands where an animation is expected around a still view (its only
// child): one frame, never playing, and it reports finishing 0.5 s after it
// was made or restarted, as many times as its repeats say.
class VltFakeAnimationNME : public VltViewObjectContainerNME, public virtual IVltAnimation {
 public:
  static constexpr double FINISH_AFTER = 0.5;

  VltFakeAnimationNME();

  int get_currentFrame() const override { return 1; }
  int get_totalFrames() const override { return 1; }
  int get_startFrame() const override { return 1; }
  int get_endFrame() const override { return 1; }
  double get_speed() const override { return 0.0; }
  double set_speed(double) override { return 0.0; }
  bool get_selfDestroy() const override { return m_selfDestroy; }
  bool set_selfDestroy(bool value) override { return m_selfDestroy = value; }
  bool get_playing() const override { return false; }
  void gotoFrame(int) override {}
  void play() override {}
  void stop() override {}
  void start(int frame, int repeats = -1) override;
  void playLabel(const std::string& label, int repeats = -1);
  AnimationFinishedSignal* get_signalFinished() override {
    return signalFinished.isDisposed() ? nullptr : &signalFinished;
  }

  AnimationFinishedSignal signalFinished;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  bool m_selfDestroy = false;
  std::int32_t m_repeats = 1;
};

}  // namespace veltmark::graphic
