/*
 * Places one view in the scene graph: the setters store position, scale and angle and mark the
 * local matrix stale, and updateMatrix rebuilds it when it is next asked for. transformPoint
 * chains the matrices from the view up to the root, and hitTest uses it to bring a global point
 * into the view's own space before comparing it with the bounds. Roll-over tests build on hitTest
 * and signal only changes. Bounds and drawing are left to derived classes.
 */
#include "veltmark/graphic/VltViewObject.h"

#include <stdexcept>

#include "veltmark/graphic/VltViewObjectContainer.h"

namespace veltmark::graphic {

namespace {
constexpr const char* ERROR_NO_IMPLEMENTATION = "No implementation";
}  // namespace

using platform::display::Point;
using platform::display::Rectangle;

VltViewObject::VltViewObject() { initTouchBlock(); }

void VltViewObject::initTouchBlock() {
  m_rollEnable = false;
  m_touchEnable = false;
  m_deepTouchEnable = false;
  m_touchTransparent = false;
}

void VltViewObject::disposeTouchBlock() {
  signalTouch.dispose();
  signalTouchUp.dispose();
  signalTouchDown.dispose();
  signalRollOut.dispose();
  signalRollIn.dispose();
}

void VltViewObject::customDispose() {
  disposeTouchBlock();
  if (m_parent != nullptr) {
    VltViewObjectContainer* parent = m_parent;
    parent->removeChild(this);
    // removeChild clears the link through set_parent only when the parent still lists this view,
    // so it is cleared here for the other case.
    m_parent = nullptr;
  }
  core::VltBaseObject::customDispose();
}

VltViewObjectContainer* VltViewObject::set_parent(VltViewObjectContainer* parent) {
  return m_parent = parent;
}

double VltViewObject::get_width() { return getBounds(nullptr).width; }
double VltViewObject::set_width(double) { throw std::runtime_error(ERROR_NO_IMPLEMENTATION); }
double VltViewObject::get_height() { return getBounds(nullptr).height; }
double VltViewObject::set_height(double) { throw std::runtime_error(ERROR_NO_IMPLEMENTATION); }

bool VltViewObject::set_visible(bool value) { return m_visible = value; }
double VltViewObject::set_alpha(double value) { return m_alpha = value; }

void VltViewObject::updateMatrix() { updateScaledMatrix(1); }

void VltViewObject::updateScaledMatrix(double renderScale) {
  // The matrix holds only the view's own part, so moving an ancestor needs no rebuild here. A
  // different renderScale alone does not cause one either: it takes effect once a setter has
  // marked the matrix stale.
  if (!m_invalidate) return;
  m_matrix.identity();
  m_matrix.scale(m_scaleX * renderScale, m_scaleY * renderScale);
  m_matrix.rotate(m_angle);
  m_matrix.translate(-m_x, -m_y);
  m_invalidate = false;
}

const VltMatrix& VltViewObject::get_transformMatrix() {
  updateMatrix();
  return m_matrix;
}

void VltViewObject::set_transformMatrix(const VltMatrix&) {
  throw std::runtime_error(ERROR_NO_IMPLEMENTATION);
}

Point VltViewObject::transformPoint(const Point& point, bool invert) {
  updateMatrix();
  __tmpMatrix.copyMatrixFrom(m_matrix);
  for (VltViewObjectContainer* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->get_parent()) {
    __tmpMatrix.concat(ancestor->get_transformMatrix());
  }
  if (invert) __tmpMatrix.invert();
  // As translations are stored negated, the point goes in and comes out negated too. For an
  // unrotated root view at x 10 with scaleX 2, local x 3 gives -3 * 2 - 10 = -16, returned as 16;
  // inverted, 16 gives (-16 + 10) / 2 = -3, returned as 3.
  const Point result = __tmpMatrix.transformPoint({-point.x, -point.y});
  return {-result.x, -result.y};
}

Point VltViewObject::localToGlobal(const Point& point) { return transformPoint(point, false); }
Point VltViewObject::globalToLocal(const Point& point) { return transformPoint(point, true); }

bool VltViewObject::hitTest(double x, double y) {
  __p = {x, y};
  __p = transformPoint(__p, true);
  return containsPoint(getBounds(nullptr), __p);
}

Rectangle VltViewObject::getBounds(VltViewObject*) { throw std::runtime_error(ERROR_NO_IMPLEMENTATION); }

void VltViewObject::render(VltRenderData&, const VltMatrix&) {}

void VltViewObject::updateRoll(double x, double y) {
  if (!m_rollEnable) return;
  setRollHit(hitTest(x, y));
}

void VltViewObject::setRollHit(bool hit) {
  if (hit == prevHit) return;
  if (hit) {
    signalRollIn.dispatch(this);
  } else {
    signalRollOut.dispatch(this);
  }
  // Stored after the dispatch, so a listener reading prevHit still sees the previous result.
  prevHit = hit;
}

double VltViewObject::set_x(double value) {
  m_invalidate = true;
  return m_x = value;
}

double VltViewObject::set_y(double value) {
  m_invalidate = true;
  return m_y = value;
}

double VltViewObject::set_scaleX(double value) {
  m_invalidate = true;
  return m_scaleX = value;
}

double VltViewObject::set_scaleY(double value) {
  m_invalidate = true;
  return m_scaleY = value;
}

double VltViewObject::set_rotation(double value) {
  m_invalidate = true;
  return m_angle = value;
}

const std::string& VltViewObject::set_name(const std::string& name) { return m_name = name; }

void VltViewObject::increaseRectangle(Rectangle& rect, const Point& point) {
  if (rect.x > point.x) {
    // The width grows before x moves, which keeps the right edge in place: x 10, width 5 and a
    // point at 8 give x 8, width 7, right edge still 15.
    rect.width += rect.x - point.x;
    rect.x = point.x;
  } else if (rect.right() < point.x) {
    rect.width = point.x - rect.x;
  }
  if (rect.y > point.y) {
    rect.height += rect.y - point.y;
    rect.y = point.y;
  } else if (rect.bottom() < point.y) {
    rect.height = point.y - rect.y;
  }
}

bool VltViewObject::containsPoint(const Rectangle& rect, const Point& point) {
  return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y &&
         point.y < rect.y + rect.height;
}

}  // namespace veltmark::graphic
