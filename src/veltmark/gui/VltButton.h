#pragma once

#include <memory>

#include "veltmark/graphic/VltViewObjectContainer.h"

namespace veltmark::gui {

// A container of up to five views (up, down, over, disabled and an invisible
// hit area) showing the one of its current state. Presses and releases with
// touch id 0 switch it between up and down; clicks are passed on only while
// it is enabled.
class VltButton : public graphic::VltViewObjectContainer {
 public:
  static constexpr int STATE_UP = 0;
  static constexpr int STATE_DOWN = 1;
  static constexpr int STATE_OVER = 2;
  static constexpr int STATE_DISABLED = 3;

  VltButton(const ViewPtr& up, const ViewPtr& down, const ViewPtr& over, const ViewPtr& disabled,
            const ViewPtr& hit);

  void onChildTouch(graphic::VltViewObject* child, double x, double y, int touchId) override;
  void onChildTouchUp(graphic::VltViewObject* child, double x, double y, int touchId) override;
  void onChildTouchDown(graphic::VltViewObject* child, double x, double y, int touchId) override;
  // Shows the view of the state and hides the other state views; the hit
  // view stays as it is.
  virtual void changeState(int state);

  void addView(const ViewPtr& view);
  void resetTouch(const ViewPtr& view);
  void addHitView(const ViewPtr& view);

  bool get_enable() const { return m_enable; }
  bool set_enable(bool flag);
  bool checkTouch(const void* /*ignored*/) const { return m_enable; }
  int get_state() const { return m_state; }
  // The view shown for a state: a missing down or over view shows the up view.
  ViewPtr viewForState(int state) const;

 protected:
  void customDispose() override;

  ViewPtr m_upView;
  ViewPtr m_downView;
  ViewPtr m_disableView;
  ViewPtr m_hitView;
  ViewPtr m_overView;
  int m_state = -1;
  bool m_enable = true;
};

}  // namespace veltmark::gui
