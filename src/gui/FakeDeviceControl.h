#pragma once

#include "app/base/IDeviceControl.h"
#include "veltmark/core/VltBaseObject.h"

namespace gui {

// The input device of a scroller that must not be dragged: it never reports
// a press, a tap, a pan or a pinch, only its stored position.
class FakeDeviceControl : public veltmark::core::VltBaseObject, public virtual app::IDeviceControl {
 public:
  double get_x() const override { return x; }
  double get_y() const override { return y; }
  bool get_isTap() const override { return false; }
  bool get_isPanBegan() const override { return false; }
  bool get_isPanChanged() const override { return false; }
  bool get_isPanEnded() const override { return false; }
  bool get_isDown() const override { return false; }
  bool get_isPinchBegan() const override { return false; }
  bool get_isPinchChanged() const override { return false; }
  bool get_isPinchEnded() const override { return false; }
  double get_pinchScale() const override { return 1; }
  void reset() override {}

  double x = 0;
  double y = 0;
  bool isTap = false;
  bool isPanBegan = false;
  bool isPanChanged = false;
  bool isPanEnded = false;
  bool isDown = false;
  bool isPinchBegan = false;
  bool isPinchChanged = false;
  bool isPinchEnded = false;
  double pinchScale = 1;
};

}  // namespace gui
