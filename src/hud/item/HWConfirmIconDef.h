#pragma once

#include <string>

#include "hud/item/HWSmartIconDef.h"

namespace hud::item {

// The confirm mark that takes a selected icon's place: a back plate and an
// enabled or disabled mark.
class HWConfirmIconDef : public HWSmartIconDef {
 public:
  std::string backViewID = "HWIconOKBackClass";
  std::string iconPicViewID = "HWIconOKClass";
  std::string iconPicDisableViewID = "HWIconOKDisableClass";
};

}  // namespace hud::item
