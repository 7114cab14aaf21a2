#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "app/FlagTime.h"
#include "app/base/IDeviceControl.h"
#include "veltmark/core/VltBaseObject.h"

namespace platform::display {
class DisplayObject;
class Event;
class Stage;
}  // namespace platform::display

namespace app {

// The pointer device of this platform: the stage's mouse events, gathered
// between steps, become once per fixed step the flags of a press, a tap and
// the beginning, progress and end of a pan, and a position in the root's
// coordinates. A mouse never pinches.
class MouseDeviceControl : public veltmark::core::VltBaseObject, public virtual IDeviceControl {
 public:
  // How far (stage units, on either axis) the pointer must move from the
  // press before the press becomes a pan.
  static constexpr double PAN_THRESHOLD = 12.0;

  // Listens to the mouse events of the stage that exists now (none: no
  // events, the control stays idle).
  explicit MouseDeviceControl(std::shared_ptr<platform::display::DisplayObject> root);
  // A control dropped without dispose still leaves the stage.
  ~MouseDeviceControl() override;

  double get_x() const override;
  double get_y() const override;
  // The root-coordinate conversions for any stage coordinate.
  double X(double v) const;
  double Y(double v) const;
  bool get_isTap() const override { return m_isTap; }
  bool get_isPanBegan() const override { return m_isPanBegan; }
  bool get_isPanChanged() const override { return m_isPanChanged; }
  bool get_isPanEnded() const override { return m_isPanEnded; }
  bool get_isDown() const override { return m_isDown; }
  bool get_isButtonHeld() const override { return m_buttonHeld; }
  bool get_isPinchBegan() const override { return m_isPinchBegan; }
  bool get_isPinchChanged() const override { return m_isPinchChanged; }
  bool get_isPinchEnded() const override { return m_isPinchEnded; }
  double get_pinchScale() const override { return m_pinchScale; }
  double get_pressX() const override { return X(m_down.x); }
  double get_pressY() const override { return Y(m_down.y); }
  void reset() override;

  void onMouseDown(platform::display::Event& event);
  void onMouseUp(platform::display::Event& event);
  void onMouseMove(platform::display::Event& event);
  void onDeactivate(platform::display::Event& event);

  platform::display::Stage* m_eventDispatcher = nullptr;
  std::shared_ptr<platform::display::DisplayObject> ref_root;
  FlagTime m_down;
  FlagTime m_up;
  FlagTime m_move;
  double m_startPanTime = -2.0;
  double m_x = 0.0;
  double m_y = 0.0;
  bool m_isTap = false;
  bool m_isPanBegan = false;
  bool m_isPanChanged = false;
  bool m_isPanEnded = false;
  bool m_isDown = false;
  // The button as the last mouse event found it; `reset` leaves it alone.
  bool m_buttonHeld = false;
  bool m_isPinchBegan = false;
  bool m_isPinchChanged = false;
  bool m_isPinchEnded = false;
  double m_pinchScale = 1.0;
  double scaleX = 1.0;
  double scaleY = 1.0;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  // Takes the pointer position of a mouse event into m_x, m_y and the record
  // of its kind; false for any other event.
  bool record(platform::display::Event& event, FlagTime& flag);
  void removeListeners();
  std::vector<std::pair<int, int>> m_listeners;
};

}  // namespace app
