/*
 * Switches between two icons in one container and turns their taps into a single command signal. A
 * tap on the first icon selects, and a tap on the confirm icon deselects and dispatches
 * signalActivate. set_selected changes the view at once, while customProcess compares the flag
 * with savedSelectState on each step and reports the difference. The object must therefore be
 * processed regularly, which also drives both child icons.
 */
#include "hud/item/HWCompleteIcon.h"

#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWIcon.h"
#include "hud/item/IconAndText.h"
#include "media/SoundConst.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

using veltmark::graphic::VltViewObjectContainer;

HWCompleteIcon::HWCompleteIcon(veltmark::graphic::IVltViewManager& viewManager, std::shared_ptr<HWIcon> icon_,
                               std::shared_ptr<HWConfirmIcon> confirm) {
  createViewBlock(viewManager);
  icon = std::move(icon_);
  icon->signalActivate.addSlot(this, &HWCompleteIcon::onIconActivate);
  image->addChild(icon->image);
  icConfirm = std::move(confirm);
  icConfirm->signalActivate.addSlot(this, &HWCompleteIcon::onIconConfirmActivate);
  image->addChild(icConfirm->image);
  // Starts from the opposite value so that set_selected(false) gets past its equality check and
  // really writes the visibility and touch flags of both icons.
  m_selected = true;
  set_selected(false);
  // Matches the saved state to the start state, so the first step reports no change and plays no
  // click.
  savedSelectState = m_selected;
}

void HWCompleteIcon::createViewBlock(veltmark::graphic::IVltViewManager& viewManager) {
  image = std::dynamic_pointer_cast<VltViewObjectContainer>(viewManager.createSprite());
  image->set_touchEnable(true);
}

void HWCompleteIcon::disposeViewBlock() {
  if (image) image->dispose();
  image.reset();
}

bool HWCompleteIcon::set_selected(bool selected) {
  if (selected == m_selected) return m_selected;
  m_selected = selected;
  // Visibility and touch change together, so the hidden icon cannot take a tap meant for the shown
  // one.
  icon->image->set_visible(!selected);
  icon->image->set_touchEnable(!selected);
  icConfirm->image->set_visible(selected);
  icConfirm->image->set_touchEnable(selected);
  return m_selected;
}

void HWCompleteIcon::setText(const std::string& text, int color) {
  if (icon && icon->icText) icon->icText->setText(text, color);
  if (icConfirm && icConfirm->icText) icConfirm->icText->setText(text, color);
}

void HWCompleteIcon::onIconActivate(HWIcon*) { set_selected(true); }

void HWCompleteIcon::onIconConfirmActivate(HWIcon*) {
  // Icons report taps even when disabled, so the check belongs here. A refused tap leaves the
  // confirm icon showing.
  if (!icConfirm->get_enable()) return;
  // Deselects before dispatching, so listeners find the command back in its first state and a
  // selection they make is not overwritten.
  set_selected(false);
  signalActivate.dispatch(this);
}

void HWCompleteIcon::customProcess(double dt) {
  icon->process(dt);
  icConfirm->process(dt);
  // Only the state at the step counts: a selection made and undone between two steps is neither
  // reported nor heard.
  if (savedSelectState != m_selected) {
    savedSelectState = m_selected;
    signalSwitchSelected.dispatch(this, m_selected);
    if (m_selected) media::SoundConst::playSoundID(SELECT_SOUND);
  }
  VltBaseObject::customProcess(dt);
}

void HWCompleteIcon::customDispose() {
  signalActivate.dispose();
  signalSwitchSelected.dispose();
  if (icConfirm) {
    // The slots are removed before the pointers go, as other owners may still hold the icons.
    icConfirm->signalActivate.removeSlot(this, &HWCompleteIcon::onIconConfirmActivate);
    icConfirm->dispose();
    icConfirm.reset();
  }
  if (icon) {
    icon->signalActivate.removeSlot(this, &HWCompleteIcon::onIconActivate);
    icon->dispose();
    icon.reset();
  }
  disposeViewBlock();
  VltBaseObject::customDispose();
}

}  // namespace hud::item
