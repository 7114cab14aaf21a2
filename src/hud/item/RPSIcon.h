#pragma once

#include <string>

#include "hud/item/RPIcon.h"

namespace veltmark::graphic {
class IVltAnimation;
}

namespace hud::item {

// A grand-spell button (and the power-up button): a picture over an empty
// back, a shade that rises with the recharge, and a lock that opens with an
// animation when the spell is allowed again.
class RPSIcon : public RPIcon {
 public:
  RPSIcon(const std::shared_ptr<ViewManager>& viewManager, const std::string& name);

  void addViewAbovePanel(Container& container) override;
  // Locking while the lock opens keeps the icon locked: the lock stays on
  // its first frame and the animation's end no longer opens it.
  void setLocked(bool locked) override;
  bool isLocked() const override;

  static std::string getIconViewID(const std::string& name);
  void onLockAnimationFinished(veltmark::graphic::IVltAnimation* animation);

  ViewPtr icon;
  ViewPtr lock;
  ViewPtr emptyBack;

 protected:
  void customDispose() override;

 private:
  bool m_opening = false;
};

}  // namespace hud::item
