#pragma once

namespace platform::display {

enum class EventType {
  ENTER_FRAME,
  RESIZE,
  ACTIVATE,
  DEACTIVATE,  // the window lost the input focus
  KEY_DOWN,
  KEY_UP,
  MOUSE_MOVE,
  MOUSE_DOWN,
  MOUSE_UP,
  CLICK,
  RIGHT_MOUSE_DOWN,
  RIGHT_MOUSE_UP,
  RIGHT_CLICK,
  MIDDLE_MOUSE_DOWN,
  MIDDLE_MOUSE_UP,
  MIDDLE_CLICK,
  MOUSE_WHEEL,
};

// A stage event. Listeners of one event run in the order they were added.
// stopImmediatePropagation keeps the remaining listeners from running, but
// only for cancelable events (keys); stopPropagation marks the event as
// stopped for whoever reads it and, as the stage is the only target, lets the
// other stage listeners run.
class Event {
 public:
  explicit Event(EventType type, bool cancelable = false) : m_type(type), m_cancelable(cancelable) {}
  virtual ~Event() = default;

  EventType type() const { return m_type; }
  bool cancelable() const { return m_cancelable; }

  void stopPropagation() { m_propagationStopped = true; }
  void stopImmediatePropagation() {
    m_propagationStopped = true;
    if (m_cancelable) m_immediateStopped = true;
  }
  bool isPropagationStopped() const { return m_propagationStopped; }
  bool isImmediatePropagationStopped() const { return m_immediateStopped; }

 private:
  EventType m_type;
  bool m_cancelable;
  bool m_propagationStopped = false;
  bool m_immediateStopped = false;
};

// Key codes are the framework's (see KeyCodes.h): Escape 27, Enter 13, ...
class KeyboardEvent : public Event {
 public:
  KeyboardEvent(EventType type, int keyCode, bool altKey, bool ctrlKey, bool shiftKey)
      : Event(type, true), keyCode(keyCode), altKey(altKey), ctrlKey(ctrlKey), shiftKey(shiftKey) {}

  int keyCode;
  bool altKey;
  bool ctrlKey;
  bool shiftKey;
};

// Positions are in stage coordinates (window pixels). buttonDown is set on
// presses and on the clicks that a press and a release of the same button
// make; delta is the wheel's step count, positive away from the user.
class MouseEvent : public Event {
 public:
  MouseEvent(EventType type, double stageX, double stageY, bool buttonDown, int delta = 0)
      : Event(type), stageX(stageX), stageY(stageY), buttonDown(buttonDown), delta(delta) {}

  double stageX;
  double stageY;
  bool buttonDown;
  int delta;
};

}  // namespace platform::display
