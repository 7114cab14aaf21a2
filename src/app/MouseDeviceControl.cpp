#include "app/MouseDeviceControl.h"

#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"

namespace app {

using platform::display::Event;
using platform::display::EventType;
using platform::display::MouseEvent;

MouseDeviceControl::MouseDeviceControl(std::shared_ptr<platform::display::DisplayObject> root)
    : ref_root(std::move(root)) {
  m_eventDispatcher = platform::display::Stage::current();
  if (m_eventDispatcher == nullptr) return;
  const auto add = [this](EventType type, void (MouseDeviceControl::*handler)(Event&)) {
    const int id =
        m_eventDispatcher->addEventListener(type, [this, handler](Event& event) { (this->*handler)(event); });
    m_listeners.emplace_back(static_cast<int>(type), id);
  };
  add(EventType::MOUSE_UP, &MouseDeviceControl::onMouseUp);
  add(EventType::MOUSE_DOWN, &MouseDeviceControl::onMouseDown);
  add(EventType::MOUSE_MOVE, &MouseDeviceControl::onMouseMove);
  add(EventType::DEACTIVATE, &MouseDeviceControl::onDeactivate);
}

MouseDeviceControl::~MouseDeviceControl() { removeListeners(); }

void MouseDeviceControl::removeListeners() {
  // The stage may have gone first (end of the run): only a live one is touched.
  if (m_eventDispatcher != nullptr && m_eventDispatcher == platform::display::Stage::current()) {
    for (const auto& [type, id] : m_listeners)
      m_eventDispatcher->removeEventListener(static_cast<EventType>(type), id);
  }
  m_listeners.clear();
  m_eventDispatcher = nullptr;
}

double MouseDeviceControl::X(double v) const { return (v - (ref_root ? ref_root->get_x() : 0.0)) * scaleX; }

double MouseDeviceControl::Y(double v) const { return (v - (ref_root ? ref_root->get_y() : 0.0)) * scaleY; }

double MouseDeviceControl::get_x() const { return X(m_x); }

double MouseDeviceControl::get_y() const { return Y(m_y); }

void MouseDeviceControl::reset() {
  m_isTap = m_isPanBegan = m_isPanChanged = m_isPanEnded = m_isDown = false;
  m_isPinchBegan = m_isPinchChanged = m_isPinchEnded = false;
  m_down.reset();
  m_up.reset();
  m_move.reset();
  m_startPanTime = -2.0;
  m_x = -100.0;
  m_y = -100.0;
}

bool MouseDeviceControl::record(Event& event, FlagTime& flag) {
  const auto* mouse = dynamic_cast<MouseEvent*>(&event);
  if (mouse == nullptr) return false;
  m_x = mouse->stageX;
  m_y = mouse->stageY;
  m_buttonHeld = mouse->buttonDown;
  flag.invalidate = true;
  flag.x = m_x;
  flag.y = m_y;
  return true;
}

void MouseDeviceControl::onMouseDown(Event& event) { record(event, m_down); }

void MouseDeviceControl::onMouseMove(Event& event) { record(event, m_move); }

// A press held when the window lost the focus ends without a release.
void MouseDeviceControl::onDeactivate(Event& /*event*/) { m_buttonHeld = false; }

void MouseDeviceControl::onMouseUp(Event& event) {
  if (!record(event, m_up)) return;
  // The release point is also where the pan's last move ends.
  m_move.x = m_x;
  m_move.y = m_y;
}

void MouseDeviceControl::customProcess(double /*dt*/) {
  // Record times are copies of m_lifetime, so equality with now means "in this step".
  const double now = m_lifetime;
  m_down.check(now);
  m_up.check(now);
  m_move.check(now);

  const bool pressHeld = m_down.time > m_startPanTime && m_down.time > m_up.time;
  const bool moved = m_move.time == now;
  const bool farEnough =
      std::abs(m_move.x - m_down.x) >= PAN_THRESHOLD || std::abs(m_move.y - m_down.y) >= PAN_THRESHOLD;
  if (pressHeld && moved && farEnough) m_startPanTime = now;

  // A release counts as a tap only for a press seen since the last reset: a
  // screen closed by the press's own release resets the control before the
  // release reaches it, and the screen below must not see a tap it never
  // saw pressed.
  const bool pressSinceReset = m_down.time >= 0.0;
  m_isTap = m_up.time == now && pressSinceReset && m_down.time > m_startPanTime;
  m_isPanBegan = m_startPanTime == now;
  m_isPanChanged = moved && m_startPanTime >= m_up.time;
  m_isPanEnded = m_up.time == now && m_startPanTime >= m_down.time;
  m_isDown = m_down.time == now;
}

void MouseDeviceControl::customDispose() {
  removeListeners();
  ref_root = nullptr;
  VltBaseObject::customDispose();
}

}  // namespace app
