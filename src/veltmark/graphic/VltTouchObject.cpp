/*
 * Turns pointer presses, moves and releases into the parent's touch signals. touchDown hit-tests
 * the parent and remembers the result, updateMove reports leaving and re-entering while that press
 * is held, and touchUp ends the press. With no parent, or with touch disabled and no force, a call
 * returns before it changes any state.
 */
#include "veltmark/graphic/VltTouchObject.h"

#include "veltmark/graphic/VltViewObject.h"

namespace veltmark::graphic {

VltTouchObject::VltTouchObject(VltViewObject* parent_) : parent(parent_) {}

bool VltTouchObject::touchDown(double x, double y, bool force, int touchId) {
  if (parent == nullptr || (!force && !parent->get_touchEnable())) return false;
  touchDownHit = parent->checkHit(x, y);
  if (touchDownHit && parent != nullptr) parent->signalTouchDown.dispatch(parent, x, y, touchId);
  prevHit = touchDownHit;
  return touchDownHit;
}

bool VltTouchObject::touchUp(double x, double y, bool force, int touchId) {
  if (parent == nullptr || (!force && !parent->get_touchEnable())) return false;
  if (touchDownHit) parent->signalTouchUp.dispatch(parent, x, y, touchId);
  // A listener may have re-aimed or dropped this object meanwhile.
  if (parent == nullptr || !parent->checkHit(x, y)) {
    touchDownHit = false;
    return false;
  }
  // The tap follows signalTouchUp. A release over the parent without an earlier press still
  // returns true but dispatches nothing.
  if (touchDownHit) parent->signalTouch.dispatch(parent, x, y, touchId);
  touchDownHit = false;
  return true;
}

bool VltTouchObject::updateMove(double x, double y, bool force) {
  if (parent == nullptr || (!force && !parent->get_touchEnable())) return false;
  if (!touchDownHit) return true;
  const bool hit = parent->checkHit(x, y);
  if (prevHit && !hit) {
    parent->signalTouchUp.dispatch(parent, x, y, 0);
  } else if (!prevHit && hit) {
    parent->signalTouchDown.dispatch(parent, x, y, 0);
  }
  prevHit = hit;
  return true;
}

void VltTouchObject::customDispose() {
  parent = nullptr;
  prevHit = false;
  core::VltDisposableObject::customDispose();
}

}  // namespace veltmark::graphic
