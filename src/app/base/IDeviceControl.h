#pragma once

#include "veltmark/core/IVltBaseObject.h"

namespace app {

// The pointer device as the screens see it: a position and the one-step
// flags of a press, a tap and a pan. The pinch members stay idle with a mouse.
class IDeviceControl : public virtual veltmark::core::IVltProcessable {
 public:
  virtual double get_x() const = 0;
  virtual double get_y() const = 0;
  virtual bool get_isTap() const = 0;
  virtual bool get_isPanBegan() const = 0;
  virtual bool get_isPanChanged() const = 0;
  virtual bool get_isPanEnded() const = 0;
  virtual bool get_isDown() const = 0;
  virtual bool get_isPinchBegan() const = 0;
  virtual bool get_isPinchChanged() const = 0;
  virtual bool get_isPinchEnded() const = 0;
  virtual double get_pinchScale() const = 0;
  // Where the press that a pan grows out of was made (stage coordinates, as
  // x and y): a pan is only reported once the pointer has left that point.
  // A device that keeps no such point answers the pointer's position.
  virtual double get_pressX() const { return get_x(); }
  virtual double get_pressY() const { return get_y(); }
  // Whether the main button is held down now, from its press to its release
  // (a drag included), whatever `reset` forgot of the gesture: what the game
  // opens by itself waits for it, so that the release still reaches what
  // was pressed. A device that cannot tell answers false.
  virtual bool get_isButtonHeld() const { return false; }
  // Forgets a tap, pan or pinch in progress.
  virtual void reset() = 0;
};

}  // namespace app
