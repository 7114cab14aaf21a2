#pragma once

#include <memory>
#include <vector>

#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace veltmark::core {
class VltDisposableObject;
}

namespace veltmark::graphic {

// Several animations played as one: the members are drawn one over the other
// in set order and commanded together; the main one (the first with the most
// frames) answers the frame queries and decides when the whole has finished.
// When the main member is disposed, the composition disposes itself.
class VltAnimationComposition : public VltViewObjectContainer, public virtual IVltAnimation {
 public:
  using AnimationPtr = std::shared_ptr<IVltAnimation>;

  // Members without frames never become the main one; with no member of at
  // least one frame there is none and the frame queries answer 0.
  explicit VltAnimationComposition(std::vector<AnimationPtr> members);

  int get_currentFrame() const override;
  int get_totalFrames() const override;
  int get_startFrame() const override;
  int get_endFrame() const override;
  double get_speed() const override;
  double set_speed(double value) override;
  bool get_selfDestroy() const override;
  bool set_selfDestroy(bool value) override;
  bool get_playing() const override;
  void gotoFrame(int frame) override;
  void play() override;
  void stop() override;
  void start(int frame, int repeats = -1) override;
  AnimationFinishedSignal* get_signalFinished() override {
    return signalFinished.isDisposed() ? nullptr : &signalFinished;
  }

  IVltAnimation* get_mainAnim() const { return p_mainAnim; }
  const std::vector<AnimationPtr>& get_animSet() const { return m_animSet; }

  void onMainAnimFinish(IVltAnimation* animation);
  void onMainAnimDispose(core::VltDisposableObject* object);

  AnimationFinishedSignal signalFinished;

 protected:
  void customDispose() override;

  std::vector<AnimationPtr> m_animSet;
  IVltAnimation* p_mainAnim = nullptr;
};

}  // namespace veltmark::graphic
