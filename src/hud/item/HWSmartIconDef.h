#pragma once

#include <memory>
#include <string>

#include "hud/item/HWIconDef.h"

namespace veltmark::core::parameter {
class Parameter;
}

namespace hud::item {

// An icon with a price paid from a resource; without a resource the icon
// makes one of its own that always holds 1.
class HWSmartIconDef : public HWIconDef {
 public:
  std::shared_ptr<veltmark::core::parameter::Parameter> param;
  double cost = 0.0;
  std::string iconShadowID = "HWIconShadowClass";
};

}  // namespace hud::item
