#pragma once

#include "data/HudScale.h"

namespace data {

struct RightPanelOpt;

// The placement of the mission HUD's right panel: tower and grand-spell
// buttons, the power-up button with its marker, and the skull counter.
class RightPanelConst : public HudScale {
 public:
  RightPanelConst() = delete;

  // The set of the current device, then the skull counter of the wide phones.
  static void init(RightPanelOpt& opt);
  static void init_iPad(RightPanelOpt& opt);
  static void init_iPhone(RightPanelOpt& opt);
};

}  // namespace data
