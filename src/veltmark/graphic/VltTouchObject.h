#pragma once

#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::graphic {

class VltViewObject;

// The touch state of one touch-enabled view (its parent): press, release,
// click and drag-over, dispatched on the parent's touch signals. force
// searches regardless of the parent's touchEnable.
class VltTouchObject : public core::VltDisposableObject {
 public:
  explicit VltTouchObject(VltViewObject* parent);

  bool touchDown(double x, double y, bool force, int touchId);
  bool touchUp(double x, double y, bool force, int touchId);
  // False only when refused; moves of a held pointer raise touch-up and
  // touch-down with id 0 when they leave or re-enter the parent.
  bool updateMove(double x, double y, bool force);

  // Not owned. A touch object without a parent answers false to everything.
  VltViewObject* parent;
  bool touchDownHit = false;
  bool prevHit = false;

 protected:
  void customDispose() override;
};

}  // namespace veltmark::graphic
