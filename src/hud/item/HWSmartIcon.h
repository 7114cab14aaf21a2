#pragma once

#include <memory>
#include <string>

#include "hud/item/HWIcon.h"

namespace veltmark::core::parameter {
class Parameter;
}

namespace hud::item {

class HWSmartIconDef;

// An icon with a price paid from a resource: enabled while the resource
// covers the price, shaded while disabled, its price white or red, and its
// picture turned to a tower kind's frame on request.
class HWSmartIcon : public HWIcon {
 public:
  using ParameterPtr = std::shared_ptr<veltmark::core::parameter::Parameter>;

  explicit HWSmartIcon(const HWSmartIconDef& def);

  void setCost(double cost);
  bool paramCheck() const;
  // Re-evaluates the enabled flag when the resource moved since last time.
  void updateState();
  void reInitTower(const std::string& towerKind);
  void changeIconView(bool enabled) override;

  // The picture frame (from 1) of a tower kind; 1 for a kind not in the table.
  static int towerFrame(const std::string& towerKind);
  // A price as the label shows it: 150 gives "150".
  static std::string costText(double cost);

  ParameterPtr ref_param;
  // -1 makes the first evaluation read the resource whatever it holds.
  double savedValue = -1.0;
  double m_cost = 0;
  std::string m_costTxt;
  ViewPtr m_shadow;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;
};

}  // namespace hud::item
