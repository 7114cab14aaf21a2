#pragma once

#include "data/HudScale.h"

namespace data {

struct AttackLineOpt;

// The placement of the mission HUD's attack line, the strip of coming waves.
class AttackLineConst : public HudScale {
 public:
  AttackLineConst() = delete;

  // The set of the current device. Each call gives the record a new format
  // for the icon numbers.
  static void init(AttackLineOpt& opt);
  static void init_iPad(AttackLineOpt& opt);
  static void init_iPhone(AttackLineOpt& opt);
};

}  // namespace data
