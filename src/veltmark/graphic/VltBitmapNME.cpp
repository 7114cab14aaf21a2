/*
 * Draws one atlas picture as a tile record, measures it and answers pointer tests for it. Pointer
 * checks on a visible bitmap go to its VltTouchObject, while bounds and hit tests work from the
 * picture's corner coordinates. Intermediate results live in scratch members, so a value needed
 * beyond the next call has to be copied.
 */
#include "veltmark/graphic/VltBitmapNME.h"

#include "veltmark/graphic/VltRenderData.h"

namespace veltmark::graphic {

using platform::display::Point;
using platform::display::Rectangle;

VltMatrix VltBitmapNME::__tmpMatrix2;

VltBitmapNME::VltBitmapNME(Image image, double renderScale_)
    : renderScale(renderScale_), m_pImage(std::move(image)), m_touch(core::create<VltTouchObject>(this)) {}

bool VltBitmapNME::checkTouchDown(double x, double y, bool force, int touchId) {
  if (!m_visible || !m_touch) return false;
  return m_touch->touchDown(x, y, force, touchId);
}

bool VltBitmapNME::checkTouchUp(double x, double y, bool force, int touchId) {
  if (!m_visible || !m_touch) return false;
  return m_touch->touchUp(x, y, force, touchId);
}

bool VltBitmapNME::updateMove(double x, double y, bool force) {
  if (!m_visible || !m_touch) return false;
  return m_touch->updateMove(x, y, force);
}

void VltBitmapNME::updateMatrix() { updateScaledMatrix(renderScale); }

void VltBitmapNME::render(VltRenderData& renderData, const VltMatrix& parentMatrix) {
  if (!m_visible || m_alpha == 0 || !m_pImage) return;
  __tmpMatrix2.copyMatrixFrom(get_transformMatrix());
  __tmpMatrix2.concat(parentMatrix);
  const VltMatrix* final = &__tmpMatrix2;
  // The anchor goes in ahead of the combined matrix, so it acts in the picture's own space, before
  // the view's scale and turn apply.
  if (m_pImage->anchor) {
    __tmpMatrix.copyMatrixFrom(*m_pImage->anchor);
    __tmpMatrix.concat(__tmpMatrix2);
    final = &__tmpMatrix;
  }
  renderData.addData(m_pImage->textureID, m_pImage->tileIndex, -final->tx, -final->ty, final->a, final->b,
                     final->c, final->d);
}

const Point& VltBitmapNME::calcBoundPoint(double x, double y, VltViewObject* targetSpace) {
  __p2 = {x, y};
  if (targetSpace != nullptr && targetSpace != this) {
    __p2 = localToGlobal(__p2);
    __p2 = targetSpace->globalToLocal(__p2);
  }
  return __p2;
}

const Rectangle& VltBitmapNME::getBoundNME(VltViewObject* targetSpace, bool applyRenderScale) {
  if (!m_pImage) {
    __bounds = {};
    return __bounds;
  }
  // Taken by value: calcBoundPoint answers a reference to __p2, which the next corner overwrites.
  const Point first = calcBoundPoint(m_pImage->TLx, m_pImage->TLy, targetSpace);
  double left = first.x;
  double right = first.x;
  double top = first.y;
  double bottom = first.y;
  // All four corners count once the target space is turned: for a 20 by 20 picture at 45 degrees,
  // the top-left and bottom-right corners share one x, and those two alone would give a width of
  // 0.
  const Point corners[3] = {
      {m_pImage->BRx, m_pImage->TLy}, {m_pImage->BRx, m_pImage->BRy}, {m_pImage->TLx, m_pImage->BRy}};
  for (const Point& corner : corners) {
    const Point p = calcBoundPoint(corner.x, corner.y, targetSpace);
    if (left > p.x) {
      left = p.x;
    } else if (right < p.x) {
      right = p.x;
    }
    if (top > p.y) {
      top = p.y;
    } else if (bottom < p.y) {
      bottom = p.y;
    }
  }
  if (applyRenderScale) {
    left *= renderScale;
    right *= renderScale;
    top *= renderScale;
    bottom *= renderScale;
  }
  __bounds = {left, top, right - left, bottom - top};
  return __bounds;
}

Rectangle VltBitmapNME::getBounds(VltViewObject* targetSpace) { return getBoundNME(targetSpace, false); }

double VltBitmapNME::get_width() { return getBoundNME(nullptr, true).width; }
double VltBitmapNME::get_height() { return getBoundNME(nullptr, true).height; }

bool VltBitmapNME::hitTest(double x, double y) {
  __p = {x, y};
  __p = globalToLocal(__p);
  // Called for its effect on __bounds; the render scale stays out because globalToLocal has
  // already undone it.
  getBoundNME(nullptr, false);
  return containsPoint(__bounds, __p);
}

void VltBitmapNME::customDispose() {
  // The touch object was created with a pointer to this bitmap, so it goes first; the null checks
  // in the pointer methods then make them answer false.
  if (m_touch) {
    m_touch->dispose();
    m_touch.reset();
  }
  m_pImage.reset();
  VltViewObject::customDispose();
}

}  // namespace veltmark::graphic
