/*
 * Turns touches on its child views into a button state and shows the view for that state. Touches
 * arrive through the onChild handlers, which relay them upward and call changeState. When a hit
 * view is given, it alone takes the touches and the state views become mere pictures. Nothing in
 * this class enters STATE_OVER by itself.
 */
#include "veltmark/gui/VltButton.h"

namespace veltmark::gui {

VltButton::VltButton(const ViewPtr& up, const ViewPtr& down, const ViewPtr& over, const ViewPtr& disabled,
                     const ViewPtr& hit) {
  m_enable = true;
  set_touchEnable(true);
  set_touchTransparent(false);
  m_upView = up;
  m_downView = down;
  m_overView = over;
  m_disableView = disabled;
  addView(up);
  addView(down);
  addView(over);
  addView(disabled);
  // Comes after the state views are added, because a hit view switches off the touch settings
  // addView has just given them.
  addHitView(hit);
  // No state has the number -1, so the changeState below cannot return early and sets the
  // visibility of the views.
  m_state = -1;
  // Not virtual here: the derived button re-aims its touch object itself.
  VltButton::changeState(STATE_UP);
}

void VltButton::addView(const ViewPtr& view) {
  if (!view) return;
  addChild(view);
  view->set_touchEnable(true);
  view->set_deepTouchEnable(true);
  view->set_touchTransparent(false);
}

void VltButton::resetTouch(const ViewPtr& view) {
  if (!view) return;
  view->set_touchEnable(false);
  view->set_deepTouchEnable(false);
  view->set_touchTransparent(true);
}

void VltButton::addHitView(const ViewPtr& view) {
  if (m_hitView) {
    const ViewPtr old = m_hitView;
    // The field is emptied first, so that code run by dispose() does not find the old view in it;
    // the local pointer keeps the view alive meanwhile.
    m_hitView.reset();
    old->dispose();
  }
  m_hitView = view;
  if (!view) return;
  addView(view);
  resetTouch(m_upView);
  resetTouch(m_downView);
  resetTouch(m_disableView);
  resetTouch(m_overView);
  view->set_touchEnable(true);
  view->set_deepTouchEnable(true);
  view->set_touchTransparent(false);
  view->set_visible(false);
}

VltButton::ViewPtr VltButton::viewForState(int state) const {
  switch (state) {
    case STATE_UP:
      return m_upView;
    case STATE_DOWN:
      return m_downView ? m_downView : m_upView;
    case STATE_OVER:
      return m_overView ? m_overView : m_upView;
    case STATE_DISABLED:
      // There is no fallback to the up view here: without a disabled view, a disabled button shows
      // none of its state views.
      return m_disableView;
    default:
      return nullptr;
  }
}

void VltButton::changeState(int state) {
  if (state == m_state) return;
  m_state = state;
  // Views are chosen by state, not by child index: a missing view must not
  // make the next one stand in for it.
  const ViewPtr shown = viewForState(state);
  for (std::size_t i = 0; i < m_childrens.size(); ++i) {
    const ViewPtr& child = m_childrens[i];
    if (child == m_hitView) continue;
    const bool stateView =
        child == m_upView || child == m_downView || child == m_overView || child == m_disableView;
    // A child that is no state view is shown only while its index equals the state number. With
    // just up and down views, an extra child at index 2 appears in STATE_OVER alone.
    child->set_visible(stateView ? child == shown : static_cast<int>(i) == state);
  }
}

bool VltButton::set_enable(bool flag) {
  if (flag == m_enable) return m_enable;
  // The state changes before m_enable does, so an override of changeState still reads the old
  // value.
  changeState(flag ? STATE_UP : STATE_DISABLED);
  m_enable = flag;
  return m_enable;
}

void VltButton::onChildTouchDown(graphic::VltViewObject* child, double x, double y, int touchId) {
  VltViewObjectContainer::onChildTouchDown(child, x, y, touchId);
  // m_enable is read after the relay: if a listener disables the button during it, the disabled
  // view stays.
  if (touchId == 0 && m_enable) changeState(STATE_DOWN);
}

void VltButton::onChildTouchUp(graphic::VltViewObject* child, double x, double y, int touchId) {
  VltViewObjectContainer::onChildTouchUp(child, x, y, touchId);
  if (touchId == 0 && m_enable) changeState(STATE_UP);
}

void VltButton::onChildTouch(graphic::VltViewObject* child, double x, double y, int touchId) {
  if (touchId == 0 && m_enable) VltViewObjectContainer::onChildTouch(child, x, y, touchId);
}

void VltButton::customDispose() {
  // The local copies keep the views alive while the fields are emptied, so nothing run by a
  // dispose() call reaches a half-disposed set through them.
  const ViewPtr views[] = {m_upView, m_downView, m_disableView, m_hitView, m_overView};
  m_upView.reset();
  m_downView.reset();
  m_disableView.reset();
  m_hitView.reset();
  m_overView.reset();
  for (const ViewPtr& view : views) {
    if (view) view->dispose();
  }
  VltViewObjectContainer::customDispose();
}

}  // namespace veltmark::gui
