#pragma once

#include <memory>

#include "hud/item/HWCompleteSmartIcon.h"

namespace hud::item {

// A paid two-tap command with a lock picture that hides both icons while
// the command is not available.
class ButtonWithLock : public HWCompleteSmartIcon {
 public:
  ButtonWithLock(veltmark::graphic::IVltViewManager& viewManager, std::shared_ptr<HWSmartIcon> icon,
                 std::shared_ptr<HWConfirmIcon> confirm, std::shared_ptr<HWIcon> lock);

  void enableButton(bool enable);
  void onLockActivate(HWIcon* lock);

  std::shared_ptr<HWIcon> m_iconLock;
  // A tap on the shown lock: the owner may say why the command is closed.
  veltmark::signal::VltSignal1<ButtonWithLock*> signalLockTouched;

 protected:
  void customDispose() override;
};

}  // namespace hud::item
