#pragma once

#include <cstdint>

namespace platform::display {

// The settings of a glow around a display object's shape. Text fields draw
// theirs (in software, on the text's alpha); inner and knockout glows are
// drawn as outer ones. Other display objects only record them.
struct GlowFilter {
  std::uint32_t color = 0xFF0000;
  double alpha = 1.0;
  double blurX = 6.0;
  double blurY = 6.0;
  double strength = 2.0;
  int quality = 1;
  bool inner = false;
  bool knockout = false;
};

}  // namespace platform::display
