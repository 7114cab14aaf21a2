/*
 * Assembles an upgrade button from a tower icon, a gold confirm icon and a lock, which it hands to
 * ButtonWithLock. The constructor then finds the lock's back plate once and keeps it, so that
 * enableUpgradeButton can set the plate's frame without searching again.
 */
#include "hud/item/UpgradeButton.h"

#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWConfirmIconDef.h"
#include "hud/item/HWIcon.h"
#include "hud/item/HWSmartIcon.h"
#include "hud/item/HudHelper.h"
#include "hud/item/IconAndText.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

namespace {

constexpr const char* LOCK_BACK = "back";

// The cost starts at 0, and the gold text is made afresh for this one icon.
std::shared_ptr<HWConfirmIcon> goldConfirm(
    const std::shared_ptr<veltmark::graphic::IVltViewManager>& viewManager,
    const std::shared_ptr<veltmark::core::parameter::Parameter>& param) {
  HWConfirmIconDef def;
  def.viewManager = viewManager;
  def.param = param;
  def.cost = 0;
  def.icText = IconAndText::createGoldIconText(*viewManager);
  return veltmark::core::create<HWConfirmIcon>(def);
}

}  // namespace

UpgradeButton::UpgradeButton(const std::shared_ptr<veltmark::graphic::IVltViewManager>& viewManager,
                             const std::shared_ptr<veltmark::core::parameter::Parameter>& param)
    : ButtonWithLock(*viewManager, HudHelper::createTowerIcon(viewManager, param),
                     goldConfirm(viewManager, param), HudHelper::createLockHWIcon(viewManager)) {
  // The back plate lies in the lock's picture, itself a child of its image.
  using veltmark::graphic::VltViewObjectContainer;
  // The cast gives null when the lock's icon is no container, and the search then moves on to the
  // lock's image.
  if (const auto picture = std::dynamic_pointer_cast<VltViewObjectContainer>(m_iconLock->icon))
    ref_iconLockBack = picture->getChildByName(LOCK_BACK);
  if (!ref_iconLockBack) ref_iconLockBack = m_iconLock->image->getChildByName(LOCK_BACK);
}

void UpgradeButton::enableUpgradeButton(bool enable, int frame) {
  enableButton(enable);
  // With no plate, or one that is not an animation, the cast is null and only the button's state
  // changes.
  if (auto* back = dynamic_cast<veltmark::graphic::IVltAnimation*>(ref_iconLockBack.get())) {
    back->gotoFrame(frame);
    // Stopped after the jump, so that the plate holds the chosen frame.
    back->stop();
  }
}

void UpgradeButton::customDispose() {
  // Lets go of the lock's child before the base class runs its own teardown.
  ref_iconLockBack.reset();
  ButtonWithLock::customDispose();
}

}  // namespace hud::item
