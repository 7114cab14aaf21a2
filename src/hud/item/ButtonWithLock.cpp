#include "hud/item/ButtonWithLock.h"

#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWSmartIcon.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

ButtonWithLock::ButtonWithLock(veltmark::graphic::IVltViewManager& viewManager,
                               std::shared_ptr<HWSmartIcon> icon, std::shared_ptr<HWConfirmIcon> confirm,
                               std::shared_ptr<HWIcon> lock)
    : HWCompleteSmartIcon(viewManager, std::move(icon), std::move(confirm)), m_iconLock(std::move(lock)) {
  m_iconLock->image->set_visible(false);
  m_iconLock->image->set_touchEnable(false);
  image->addChild(m_iconLock->image);
  m_iconLock->signalActivate.addSlot(this, &ButtonWithLock::onLockActivate);
}

void ButtonWithLock::onLockActivate(HWIcon* /*lock*/) {
  if (m_iconLock && m_iconLock->image->get_visible()) signalLockTouched.dispatch(this);
}

void ButtonWithLock::enableButton(bool enable) {
  m_iconLock->image->set_visible(!enable);
  // The shown lock takes its taps, to tell why the command is closed.
  m_iconLock->image->set_touchEnable(!enable);
  if (enable) {
    // Twice with the negation: the flag stays and both icons show by it
    // again, unreported, since both changes fall between two steps.
    set_selected(!get_selected());
    set_selected(!get_selected());
  } else {
    smartIcon->image->set_visible(false);
    m_iconConfirm->image->set_visible(false);
  }
}

void ButtonWithLock::customDispose() {
  signalLockTouched.dispose();
  if (m_iconLock) m_iconLock->dispose();
  m_iconLock.reset();
  HWCompleteSmartIcon::customDispose();
}

}  // namespace hud::item
