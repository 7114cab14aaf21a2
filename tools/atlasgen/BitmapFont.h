#pragma once

#include <cstdint>
#include <string_view>

namespace tools::atlasgen {

// A 5 x 7 pixel font of the printable ASCII characters, drawn in cells of
// 6 x 8 so that text needs no font file and looks the same on every machine.
class BitmapFont {
 public:
  static constexpr int GLYPH_WIDTH = 5;
  static constexpr int GLYPH_HEIGHT = 7;
  static constexpr int ADVANCE = 6;
  static constexpr int LINE_HEIGHT = 8;

  // Whether the pixel (x, y) of the glyph of c is set; characters outside
  // the printable range draw as '?'.
  static bool pixel(char c, int x, int y);

  // Width in pixels of text at the given scale, without the trailing gap.
  static int textWidth(std::string_view text, int scale = 1);
};

}  // namespace tools::atlasgen
