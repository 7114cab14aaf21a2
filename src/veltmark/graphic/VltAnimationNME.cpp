/*
 * Gives an animation its render scale and connects it to drawing and pointer searches through its
 * children. The scale enters the matrix in updateMatrix, so code that works in the animation's own
 * space must add it or take it out itself, as getBounds and hitTest do.
 */
#include "veltmark/graphic/VltAnimationNME.h"

#include "veltmark/graphic/ContainerTouch.h"

namespace veltmark::graphic {

VltAnimationNME::VltAnimationNME(double renderScale_) : renderScale(renderScale_) {}

void VltAnimationNME::updateMatrix() { updateScaledMatrix(renderScale); }

platform::display::Rectangle VltAnimationNME::getBounds(VltViewObject* targetSpace) {
  __bounds = VltViewObjectContainer::getBounds(targetSpace);
  // Own-space bounds do not pass through the matrix and need the scale here: with scale 0.5, x 10
  // and width 20 give right 15, x 5 and width 10.
  if (renderScale != 1 && (targetSpace == nullptr || targetSpace == this)) {
    // Edges in the order left, right, top, bottom.
    const double right = __bounds.right() * renderScale;
    __bounds.x *= renderScale;
    __bounds.width = right - __bounds.x;
    const double bottom = __bounds.bottom() * renderScale;
    __bounds.y *= renderScale;
    __bounds.height = bottom - __bounds.y;
  }
  return __bounds;
}

bool VltAnimationNME::hitTest(double x, double y) {
  __p = globalToLocal({x, y});
  __bounds = getBounds(nullptr);
  // globalToLocal has already undone the scale held in the matrix, so the bounds go back to
  // unscaled units before the comparison.
  if (renderScale != 1) {
    const double right = __bounds.right() / renderScale;
    __bounds.x /= renderScale;
    __bounds.width = right - __bounds.x;
    const double bottom = __bounds.bottom() / renderScale;
    __bounds.y /= renderScale;
    __bounds.height = bottom - __bounds.y;
  }
  return containsPoint(__bounds, __p);
}

void VltAnimationNME::render(VltRenderData& renderData, const VltMatrix& parentMatrix) {
  renderChildren(renderData, parentMatrix);
}

bool VltAnimationNME::checkTouchDown(double x, double y, bool deep, int button) {
  return containerTouchDown(*this, x, y, deep, button);
}

bool VltAnimationNME::checkTouchUp(double x, double y, bool deep, int button) {
  return containerTouchUp(*this, x, y, deep, button);
}

bool VltAnimationNME::updateMove(double x, double y, bool deep) { return containerMove(*this, x, y, deep); }

}  // namespace veltmark::graphic
