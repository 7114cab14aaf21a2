#pragma once

#include <memory>

#include "hud/item/HWCompleteIcon.h"

namespace hud::item {

class HWSmartIcon;

// A two-tap command paid from a resource: the icon and its confirm mark
// share one price and one enabled flag.
class HWCompleteSmartIcon : public HWCompleteIcon {
 public:
  HWCompleteSmartIcon(veltmark::graphic::IVltViewManager& viewManager, std::shared_ptr<HWSmartIcon> icon,
                      std::shared_ptr<HWConfirmIcon> confirm);

  void setCost(double cost);
  void setEnable(bool enable);
  bool isEnable() const;
  bool paramCheck() const;

  std::shared_ptr<HWSmartIcon> smartIcon;
  std::shared_ptr<HWConfirmIcon> m_iconConfirm;

 protected:
  void customDispose() override;
};

}  // namespace hud::item
