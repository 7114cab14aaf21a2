/*
 * Ties a button's state to two inputs: touch checks, which are forwarded to a touch object, and
 * pointer moves, which arrive through the visual manager's signalMove. A change of state swaps the
 * view shown, so the touch object is aimed again after it. Roll handling first asks whether the
 * button's layer may react at all, then switches between the up and over states. Disposal drops
 * the touch object and the signal connection before the base class cleans up.
 */
#include "render/VltButtonNME.h"

#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"

namespace veltmark::gui {

VltButtonNME::VltButtonNME(const ViewPtr& up, const ViewPtr& down, const ViewPtr& over,
                           const ViewPtr& disabled, const ViewPtr& hit)
    : VltButton(up, down, over, disabled, hit), m_touch(core::create<graphic::VltTouchObject>(this)) {
  // A changeState call made inside the base constructor would not reach this class's override, so
  // the first aim has to be taken here.
  aimTouch();
}

void VltButtonNME::aimTouch() {
  if (!m_touch) return;
  // A hit view, if given, wins over the state's view, and the target then stays the same in all
  // states.
  m_touch->parent = m_hitView ? m_hitView.get() : viewForState(m_state).get();
}

void VltButtonNME::set_visual_manager(render::KX5VisualManager* manager) {
  // The old slot goes before the link is replaced, so setting the same manager twice still leaves
  // one connection.
  if (const auto previous = visual_manager_.lock())
    previous->signalMove.removeSlot(this, &VltButtonNME::updateRoll);
  visual_manager_ = core::sharedAs<render::KX5VisualManager>(manager);
  if (const auto current = visual_manager_.lock())
    current->signalMove.addSlot(this, &VltButtonNME::updateRoll);
}

bool VltButtonNME::checkTouchDown(double x, double y, bool force, int touchId) {
  if (!m_visible || !m_touch) return false;
  // A listener may dispose this button: the touch object lives to the end
  // of its call.
  const auto touch = m_touch;
  return touch->touchDown(x, y, force, touchId);
}

bool VltButtonNME::checkTouchUp(double x, double y, bool force, int touchId) {
  if (!m_visible || !m_touch) return false;
  // A listener may dispose this button: the touch object lives to the end
  // of its call.
  const auto touch = m_touch;
  return touch->touchUp(x, y, force, touchId);
}

bool VltButtonNME::updateMove(double x, double y, bool force) {
  if (!m_visible || !m_touch) return false;
  // A listener may dispose this button: the touch object lives to the end
  // of its call.
  const auto touch = m_touch;
  return touch->updateMove(x, y, force);
}

void VltButtonNME::changeState(int state) {
  VltButton::changeState(state);
  aimTouch();
}

void VltButtonNME::render(graphic::VltRenderData& renderData, const graphic::VltMatrix& parentMatrix) {
  renderChildren(renderData, parentMatrix);
}

bool VltButtonNME::IsOverrable(graphic::VltViewObject* view, render::KX5VisualManager* manager) {
  if (view == nullptr || manager == nullptr) return false;
  graphic::VltViewObject* top = view;
  for (graphic::VltViewObject* node = view; node != nullptr; node = node->get_parent()) {
    if (!node->get_visible()) return false;
    top = node;
  }
  auto* layer = dynamic_cast<render::RenderLayerNME*>(top);
  if (layer == nullptr || !layer->get_touchEnable()) return false;
  if (layer == manager->get_systemLayer().get() || layer == manager->get_mouseLayer().get()) return true;
  const int index = manager->getRenderLayerPosiotion(layer);
  // With five layers, positions 3 and 4 pass; a negative position is refused by the first test.
  return index >= 0 && index >= manager->getRenderLayersSize() - 2;
}

void VltButtonNME::updateRoll(double x, double y) {
  const auto manager = visual_manager_.lock();
  if (!m_visible || !IsOverrable(this, manager.get())) return;
  const bool hit = m_hitView ? m_hitView->hitTest(x, y) : hitTest(x, y);
  if (hit && m_enable) manager->SetCustomCursorType(2);
  // Only up and over are exchanged here, so a pressed button keeps its state while the pointer
  // moves.
  if (m_enable) {
    if (hit && m_state == STATE_UP) {
      changeState(STATE_OVER);
    } else if (!hit && m_state == STATE_OVER) {
      changeState(STATE_UP);
    }
  }
  setRollHit(hit);
}

void VltButtonNME::customDispose() {
  if (m_touch) {
    // Once the pointer is reset, the touch checks answer false and aimTouch does nothing, so later
    // calls during disposal do no harm.
    m_touch->dispose();
    m_touch.reset();
  }
  set_visual_manager(nullptr);
  VltButton::customDispose();
}

}  // namespace veltmark::gui
