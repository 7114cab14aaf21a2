#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace veltmark::graphic {

// The text format record of the engine's text fields, with the defaults of a
// new format. The text-style facade fills font, size, color, align and
// kerning, and leading and the margins when a template gives them.
struct VltTextFormat {
  static constexpr const char* ALIGN_CENTER = "center";
  static constexpr const char* ALIGN_JUSTIFY = "justify";
  static constexpr const char* ALIGN_LEFT = "left";
  static constexpr const char* ALIGN_RIGHT = "right";

  std::shared_ptr<VltTextFormat> getCopy() const { return std::make_shared<VltTextFormat>(*this); }

  // The fields' values run together in the record's documented order (font,
  // align, blockIndent, bold, bullet, color, indent, italic, kerning, leading,
  // leftMargin, letterSpacing, rightMargin, size, underline).
  std::string toString() const {
    const auto number = [](double value) {
      char text[32];
      std::snprintf(text, sizeof text, "%.15g", value);
      return std::string(text);
    };
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    return font + align + number(blockIndent) + flag(bold) + flag(bullet) + number(color) + number(indent) +
           flag(italic) + flag(kerning) + number(leading) + number(leftMargin) + number(letterSpacing) +
           number(rightMargin) + number(size) + flag(underline);
  }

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

}  // namespace veltmark::graphic
