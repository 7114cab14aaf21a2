/*
 * Turns device input into the x and y of one content view. While no pan runs, customProcess()
 * picks a page and lets updatePosition() move the content one step; during a pan dragTo() places
 * it directly, and the release hands it back to the stepwise movement. Both paths share m_speed,
 * m_viewObjectRect and the window rectangle. The window, and the page size if there is one, must
 * be set before set_viewObject(), since settling uses them.
 */
#include "gui/item/ScrollLimiter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/base/IDeviceControl.h"
#include "platform/Trace.h"
#include "veltmark/graphic/VltViewObject.h"

namespace gui::item {

namespace {

// A start time that the lifetime cannot reach, which is how get_panning() reads "no pan".
constexpr double INFINITE_TIME = std::numeric_limits<double>::infinity();
// How many movement steps a new content takes at once to start settled.
constexpr int SETTLE_STEPS = 1000;

bool inside(const platform::display::Rectangle& rect, double x, double y) {
  return veltmark::graphic::VltViewObject::containsPoint(rect, {x, y});
}

}  // namespace

ScrollLimiter::ScrollLimiter(std::shared_ptr<app::IDeviceControl> device) : m_devCtrl(std::move(device)) {
  m_maxSpeed = c_maxSpeed;
}

const ScrollLimiter::ViewPtr& ScrollLimiter::set_viewObject(const ViewPtr& content) {
  if (content) {
    m_width = content->get_width();
    m_height = content->get_height();
    m_viewObjectRect = content->getBounds(nullptr);
    m_speed = {0, 0};
    m_overheadPoint = {NO_ANCHOR, NO_ANCHOR};
    m_curPanningTime = INFINITE_TIME;
    platform::trace("global " + std::to_string(content->get_y()) + " " + std::to_string(m_viewObjectRect.y));
  }
  m_viewObject = content;
  // Runs the ordinary movement steps in one go, so the content appears at rest instead of sliding
  // in. Without a window rectangle the steps do nothing.
  if (m_viewObject) {
    for (int i = 0; i < SETTLE_STEPS; ++i) updatePosition();
  }
  return m_viewObject;
}

int ScrollLimiter::getPageCount() const {
  if (m_pageSizeX == 0) return 0;
  // Rounds up to whole pages: a width of 250 with pages of 100 gives floor(349 / 100) = 3, and a
  // width of 200 gives 2.
  return static_cast<int>(std::floor((m_width + m_pageSizeX - 1) / m_pageSizeX));
}

int ScrollLimiter::set_pageX(int page) {
  if (m_pageSizeX == 0 || !m_viewObject) return m_pageX;
  const int count = getPageCount();
  // The upper limit comes first: with no pages it yields -1, which the next check lifts to 0.
  // Callers may therefore pass one page too far either way.
  if (page >= count) page = count - 1;
  if (page < 0) page = 0;
  m_pageX = page;
  return m_pageX;
}

double ScrollLimiter::set_pageSizeX(double size) {
  m_pageSizeX = size;
  // A new page width changes the page count, so the current page is clamped again.
  if (size != 0) set_pageX(m_pageX);
  return size;
}

bool ScrollLimiter::get_panning() const { return get_lifetime() >= m_curPanningTime; }

bool ScrollLimiter::set_panning(bool on) {
  m_curPanningTime = on ? get_lifetime() : INFINITE_TIME;
  return on;
}

void ScrollLimiter::calcSpeeds(double x, double y) { m_moveSpeedLast = {x, y}; }

// Damps the speed but never below one pixel, since a smaller step could stall short of its target:
// 20 becomes 4 with a factor of 0.2, then 1. A speed already within 1 stays as it is and returns
// false, which updatePosition() takes as the last step.
bool ScrollLimiter::multiplySpeedX(Point& speed, const Point& factor) {
  if (std::abs(speed.x) <= 1) return false;
  speed.x *= factor.x;
  if (speed.x > 0 && speed.x < 1) speed.x = 1;
  if (speed.x < 0 && speed.x > -1) speed.x = -1;
  return true;
}

bool ScrollLimiter::multiplySpeedY(Point& speed, const Point& factor) {
  if (std::abs(speed.y) <= 1) return false;
  speed.y *= factor.y;
  if (speed.y > 0 && speed.y < 1) speed.y = 1;
  if (speed.y < 0 && speed.y > -1) speed.y = -1;
  return true;
}

void ScrollLimiter::multiplySpeed(Point& speed, const Point& factor) {
  multiplySpeedX(speed, factor);
  multiplySpeedY(speed, factor);
}

void ScrollLimiter::correctSpeedByMax(Point& speed, const Point& limit) {
  speed.x = speed.x > 0 ? std::min(speed.x, limit.x) : std::max(speed.x, -limit.x);
  speed.y = speed.y > 0 ? std::min(speed.y, limit.y) : std::max(speed.y, -limit.y);
}

// Discards the old speed and takes a share of the remaining distance, so the approach slows down:
// 50 pixels away gives a step of 10 with a factor of 0.2.
void ScrollLimiter::correctSpeedByBorder(Point& speed, const Point& from, const Point& to) {
  speed = {to.x - from.x, to.y - from.y};
  multiplySpeedX(speed, m_moveBackDampingFactor);
  multiplySpeedY(speed, m_moveBackDampingFactor);
}

void ScrollLimiter::customProcess(double dt) {
  VltBaseObject::customProcess(dt);
  if (!m_viewObject || !viewRectangleGlobal || !enable || !m_devCtrl) return;
  const Rectangle& rect = *viewRectangleGlobal;
  const app::IDeviceControl& device = *m_devCtrl;
  _ud = upDown;
  _lr = leftRight;
  if (rect.height > m_height) _ud = false;
  if (rect.width > m_width) _lr = false;
  const double px = device.get_x();
  const double py = device.get_y();

  if (!get_panning()) {
    // A press inside the window holds the content still and skips paging and movement for this
    // step.
    if (device.get_isDown() && inside(rect, px, py)) {
      m_speed = {0, 0};
      return;
    }
    processPage();
    updatePosition();
  }
  m_maxSpeed = c_maxSpeed;

  if (device.get_isPanBegan() && !get_panning()) {
    if (!inside(rect, px, py)) return;
    m_curPanningTime = get_lifetime();
    m_beginPanPoint = {px, py};
    m_beginVOPoint = {m_viewObject->get_x(), m_viewObject->get_y()};
    m_lastPoint = {px, py};
    m_moveSpeedLast = {0, 0};
    return;
  }
  if (!get_panning()) return;

  if (device.get_isPanEnded()) {
    if (!_ud) m_moveSpeedLast.y = 0;
    if (!_lr) m_moveSpeedLast.x = 0;
    // The sign flips because the content moves against the pointer, as in dragTo().
    m_speed = {-m_moveSpeedLast.x, -m_moveSpeedLast.y};
    if (m_pageSizeX != 0) {
      // A fast release may exceed the usual limit in page mode. The raised limit serves the
      // updatePosition() below and lasts until customProcess() resets it after a later movement
      // step.
      m_maxSpeed = {std::max(std::abs(m_moveSpeedLast.x), c_maxSpeed.x),
                    std::max(std::abs(m_moveSpeedLast.y), c_maxSpeed.y)};
    }
    m_curPanningTime = INFINITE_TIME;
    // Lets processPage() choose a page once for this pan. The pan is already closed and the page
    // chosen when signalPanEnded fires, so listeners read the final state.
    m_panned = true;
    processPage();
    updatePosition();
    signalPanEnded.dispatch();
  } else if (device.get_isPanChanged()) {
    dragTo(px, py);
  } else {
    calcSpeeds(0, 0);
  }
}

// Moves the content against the pointer, scaled by content size over window size, as when dragging
// a scroll thumb: with a window of 100 and content of 400, a pointer moved 10 down shifts the
// content 40 up. Positions are computed from the start of the pan, so rounding does not add up.
void ScrollLimiter::dragTo(double px, double py) {
  const Rectangle& rect = *viewRectangleGlobal;
  const double kx = rect.width != 0 ? m_viewObjectRect.width / rect.width : 0;
  const double ky = rect.height != 0 ? m_viewObjectRect.height / rect.height : 0;
  double nx = m_beginVOPoint.x + (m_beginPanPoint.x - px) * kx;
  double ny = m_beginVOPoint.y + (m_beginPanPoint.y - py) * ky;
  const double ax = m_beginPanPoint.x + m_beginVOPoint.x - m_lastPoint.x;
  const double ay = m_beginPanPoint.y + m_beginVOPoint.y - m_lastPoint.y;

  const bool top = ny > rect.y;
  const bool bottom = ny + m_viewObjectRect.height < rect.bottom() && m_viewObjectRect.height >= rect.height;
  if (top || bottom) {
    if (elastic) {
      // The anchor is fixed on the first move past the edge and kept until the content is back
      // inside. Beyond it the pull counts half: an anchor of 0 and a wanted y of 40 give 20.
      if (m_overheadPoint.y == NO_ANCHOR) m_overheadPoint.y = ay;
      ny = m_overheadPoint.y + (ny - m_overheadPoint.y) * 0.5;
    } else {
      ny = top ? rect.y : rect.bottom() - m_viewObjectRect.height;
      m_overheadPoint.y = NO_ANCHOR;
    }
  } else {
    m_overheadPoint.y = NO_ANCHOR;
  }

  const bool left = nx > rect.x;
  const bool right = nx + m_viewObjectRect.width < rect.right() && m_viewObjectRect.width > rect.width;
  if (left || right) {
    if (elastic) {
      if (m_overheadPoint.x == NO_ANCHOR) m_overheadPoint.x = ax;
      nx = m_overheadPoint.x + (nx - m_overheadPoint.x) * 0.5;
    } else {
      nx = left ? rect.x : rect.right() - m_viewObjectRect.width;
      m_overheadPoint.x = NO_ANCHOR;
    }
  } else {
    m_overheadPoint.x = NO_ANCHOR;
  }

  if (_lr) m_viewObject->set_x(std::floor(nx));
  if (_ud) m_viewObject->set_y(std::floor(ny));
  m_lastPoint = {px, py};
}

void ScrollLimiter::updatePosition() {
  if (!m_viewObject || !viewRectangleGlobal) return;
  const Rectangle& rect = *viewRectangleGlobal;
  bool settling = false;
  if (m_pageSizeX == 0) {
    const double y = m_viewObject->get_y();
    if (y > rect.y) {
      m_speed.y = rect.y - y;
      // At y 50 above an edge of 0 the speed is -50, damped to -10. Once one pixel or less
      // remains, settling is true: that rest is still moved below, then the speed is cleared.
      settling = !multiplySpeedY(m_speed, m_moveBackDampingFactor);
    } else if (y + m_viewObjectRect.height < rect.bottom() && m_viewObjectRect.height >= rect.height) {
      m_speed.y = rect.bottom() - (m_viewObjectRect.height + y);
      settling = !multiplySpeedY(m_speed, m_moveBackDampingFactor);
    } else {
      multiplySpeedX(m_speed, m_moveDampingFactor);
      multiplySpeedY(m_speed, m_moveDampingFactor);
    }
    correctSpeedByMax(m_speed, m_maxSpeed);
  } else {
    correctSpeedByBorder(m_speed, {m_viewObject->get_x(), m_viewObject->get_y()},
                         {rect.x - m_pageX * m_pageSizeX, rect.y});
    correctSpeedByMax(m_speed, m_maxSpeed);
  }
  if (!leftRight) m_speed.x = 0;
  if (!upDown) m_speed.y = 0;
  if (leftRight && m_speed.x != 0) m_viewObject->set_x(std::floor(m_viewObject->get_x() + m_speed.x));
  if (upDown && m_speed.y != 0) m_viewObject->set_y(std::floor(m_viewObject->get_y() + m_speed.y));
  if (settling) m_speed.y = 0;
}

void ScrollLimiter::processPage() {
  if (m_pageSizeX == 0 || !m_panned || !m_viewObject || !viewRectangleGlobal) return;
  m_panned = false;
  // Distance from the content to its page's resting place. For page 1 of width 100 in a window at
  // 0 that place is -100; content at -160 gives d = 60, more than half a page, so page 2 is
  // chosen. A last speed beyond 10 turns the page whatever the distance.
  const double d = (viewRectangleGlobal->x - m_pageX * m_pageSizeX) - m_viewObject->get_x();
  const double half = m_pageSizeX * 0.5;
  if (m_moveSpeedLast.x > 10) {
    set_pageX(m_pageX + 1);
  } else if (m_moveSpeedLast.x < -10) {
    set_pageX(m_pageX - 1);
  } else if (d < 0 && std::abs(d) > half) {
    set_pageX(m_pageX - 1);
  } else if (d > 0 && std::abs(d) > half) {
    set_pageX(m_pageX + 1);
  } else {
    set_pageX(m_pageX);
  }
}

void ScrollLimiter::MoveY(double dy) {
  if (!m_viewObject || !viewRectangleGlobal) return;
  const Rectangle& rect = *viewRectangleGlobal;
  if (rect.height >= m_viewObjectRect.height) return;
  const double top = m_viewObject->get_y() + dy;
  // Shortens the step to land on the edge: in a window from 0 to 100, content of 400 at -280 with
  // dy -50 would end at 70, so dy becomes -20.
  if (top + m_viewObjectRect.height < rect.bottom()) dy += rect.bottom() - (m_viewObjectRect.height + top);
  if (top > rect.y) dy += rect.y - top;
  m_viewObject->set_y(m_viewObject->get_y() + dy);
}

void ScrollLimiter::customDispose() {
  signalPanEnded.dispose();
  viewRectangleGlobal.reset();
  set_viewObject(nullptr);
  m_beginPanPoint = {0, 0};
  m_beginVOPoint = {0, 0};
  m_devCtrl = nullptr;
  VltBaseObject::customDispose();
}

}  // namespace gui::item
