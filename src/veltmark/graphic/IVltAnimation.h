#pragma once

#include "veltmark/graphic/IVltViewObjectContainer.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::graphic {

class IVltAnimation;

// Dispatched with the animation when its last pass ends.
using AnimationFinishedSignal = signal::VltSignal1<IVltAnimation*>;

// What callers hold an animation through: single clips, placeholders around
// still pictures and compositions alike. Frames are numbered from 1.
class IVltAnimation : public virtual IVltViewObjectContainer {
 public:
  virtual int get_currentFrame() const = 0;
  virtual int get_totalFrames() const = 0;
  virtual int get_startFrame() const = 0;
  virtual int get_endFrame() const = 0;
  virtual double get_speed() const = 0;
  virtual double set_speed(double value) = 0;
  virtual bool get_selfDestroy() const = 0;
  virtual bool set_selfDestroy(bool value) = 0;
  virtual bool get_playing() const = 0;
  virtual void gotoFrame(int frame) = 0;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual void start(int frame, int repeats = -1) = 0;
  // Null once the animation is disposed: add listeners before that.
  virtual AnimationFinishedSignal* get_signalFinished() = 0;
};

}  // namespace veltmark::graphic
