#pragma once

#include "data/HudScale.h"

namespace data {

struct MissionOpt;

// The placement of the mission HUD's bottom panel: the menu, evil, attack and
// speed buttons, the gold and mana counters and the status line.
class HudConst : public HudScale {
 public:
  HudConst() = delete;

  // The set of the current device, then the adjustments of the wide phones.
  static void init(MissionOpt& opt);
  // Takes the speed caption from the texts in use at the time of the call.
  static void init_iPad(MissionOpt& opt);
  static void init_iPhone(MissionOpt& opt);
};

}  // namespace data
