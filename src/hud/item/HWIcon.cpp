/*
 * Layers an icon's art in one container and connects it to touch and pointer signals. Taps go
 * through onTouch to signalActivate, and pointer moves go through OnMove to the hover frame and
 * the cursor. set_enable stores the flag and then calls changeIconView, the hook by which derived
 * icons redraw themselves. Disposal disconnects both inputs before the references are dropped.
 */
#include "hud/item/HWIcon.h"

#include "hud/item/HWIconDef.h"
#include "hud/item/IconAndText.h"
#include "render/KX5VisualManager.h"
#include "render/VltButtonNME.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

using veltmark::graphic::VltViewObjectContainer;

HWIcon::ViewPtr HWIcon::createArt(veltmark::graphic::IVltViewManager& viewManager, const std::string& id) {
  return id.empty() ? viewManager.createSprite() : viewManager.createBitmap(id);
}

HWIcon::HWIcon(const HWIconDef& def) {
  veltmark::graphic::IVltViewManager& viewManager = *def.viewManager;
  icon = def.get_icon();
  image = std::dynamic_pointer_cast<VltViewObjectContainer>(viewManager.createSprite());
  // Children are added from bottom to top: picture, frame, hover frame, label.
  image->addChild(icon);
  frame_view_ = createArt(viewManager, def.frameViewId);
  image->addChild(frame_view_);
  frame_view_over_ = createArt(viewManager, def.frameViewIdOver);
  frame_view_over_->set_visible(false);
  image->addChild(frame_view_over_);
  icText = def.icText;
  if (icText) {
    icText->image->set_y(def.icTextY);
    image->addChild(icText->image);
    // Lets touches pass through the label, so a tap on the text still counts as a tap on the icon.
    icText->image->set_touchTransparent(true);
  }
  image->set_touchEnable(true);
  image->set_deepTouchEnable(true);
  image->signalTouch.addSlot(this, &HWIcon::onTouch);
  // Hover needs this particular manager; with another kind the cast gives null and the icon works
  // by taps alone.
  visual_manager_ = std::dynamic_pointer_cast<render::KX5VisualManager>(def.viewManager);
  if (visual_manager_) visual_manager_->signalMove.addSlot(this, &HWIcon::OnMove);
  m_enable = true;
  // A virtual call in a constructor reaches this class's own version, so derived icons must draw
  // their look again in their constructors.
  changeIconView(true);
}

bool HWIcon::set_enable(bool value) {
  if (value != m_enable) {
    // Stored before the redraw because overrides may read m_enable instead of the argument. An
    // unchanged value causes no redraw.
    m_enable = value;
    changeIconView(value);
  }
  return m_enable;
}

void HWIcon::changeIconView(bool) {}

void HWIcon::onTouch(veltmark::graphic::VltViewObject*, double, double, int flag) {
  // Touch events with a flag other than 0 are ignored. The enabled state is not checked, so
  // listeners must do that.
  if (flag == 0) signalActivate.dispatch(this);
}

void HWIcon::OnMove(double x, double y) {
  if (!image || !frame_view_over_) return;
  const bool over = visual_manager_ &&
                    veltmark::gui::VltButtonNME::IsOverrable(image.get(), visual_manager_.get()) &&
                    image->checkHit(x, y);
  // Set on every move, so the frame also goes out when the pointer leaves. The cursor is only
  // requested while over the icon.
  frame_view_over_->set_visible(over);
  if (over) visual_manager_->SetCustomCursorType(HOVER_CURSOR);
}

void HWIcon::customDispose() {
  signalActivate.dispose();
  if (image) {
    image->signalTouch.removeSlot(this, &HWIcon::onTouch);
    image->dispose();
    image.reset();
  }
  // The manager is shared and can outlive the icon, so the slot must be removed or a later move
  // would call a destroyed object.
  if (visual_manager_) visual_manager_->signalMove.removeSlot(this, &HWIcon::OnMove);
  visual_manager_.reset();
  frame_view_.reset();
  frame_view_over_.reset();
  icon.reset();
  icText.reset();
  VltBaseObject::customDispose();
}

}  // namespace hud::item
