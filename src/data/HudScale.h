#pragma once

#include "app/base/ScreenConst.h"

namespace data {

// The scale functions that the HUD layout constants pass their phone values
// through: the screen constants' factors, rounded as floor(v + 0.5) unless
// `round` is false. A minus written before MX(v) negates the rounded result,
// which differs from MX(-v) when the product ends in one half.
class HudScale {
 public:
  HudScale() = delete;

  static double MX(double x, bool round = true) { return app::ScreenConst::applyXFactor(x, round); }
  static double MY(double y, bool round = true) { return app::ScreenConst::applyYFactor(y, round); }
  static int MF(double size) { return app::ScreenConst::applyFontFactor(size); }
};

// The decorative display font of the HUD texts, the face of the decorative
// text-style templates.
inline constexpr const char* HUD_DISPLAY_FONT = "Ashen Display";

}  // namespace data
