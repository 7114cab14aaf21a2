#pragma once

#include <string>

namespace app {

// The text format record of the engine's text fields, with the defaults of a
// new format. The text-style facade fills font, size, color, align and
// kerning, and leading and the margins when a template gives them.
struct VltTextFormat {
  std::string font = "Times New Roman";
  double size = 12.0;
  int color = 0xFFFFFF;
  std::string align = "left";
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool bullet = false;
  bool kerning = false;
  double leading = 0;
  double leftMargin = 0;
  double rightMargin = 0;
  double indent = 0;
  double blockIndent = 0;
  double letterSpacing = 0;
};

}  // namespace app
