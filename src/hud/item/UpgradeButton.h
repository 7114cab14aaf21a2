#pragma once

#include <memory>

#include "hud/item/ButtonWithLock.h"

namespace veltmark::core::parameter {
class Parameter;
}
namespace veltmark::graphic {
class IVltViewManager;
class VltViewObject;
}  // namespace veltmark::graphic

namespace hud::item {

// The icon of one upgrade branch of the tower window: the picture of the
// tower kind the branch leads to, priced in gold, with a lock whose back
// plate shows the race colour while the mission keeps the branch closed.
class UpgradeButton : public ButtonWithLock {
 public:
  UpgradeButton(const std::shared_ptr<veltmark::graphic::IVltViewManager>& viewManager,
                const std::shared_ptr<veltmark::core::parameter::Parameter>& param);

  // The race colour is set whether or not the lock shows.
  void enableUpgradeButton(bool enable, int frame);

  std::shared_ptr<veltmark::graphic::VltViewObject> ref_iconLockBack;

 protected:
  void customDispose() override;
};

}  // namespace hud::item
