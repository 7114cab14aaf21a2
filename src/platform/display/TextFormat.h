#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform::display {

// The look of a text run. An attribute left unset takes the text field's
// default (and finally Times New Roman 12, black, left-aligned, no margins).
struct TextFormat {
  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<std::uint32_t> color;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  // "left", "center", "right" or "justify" (drawn as left).
  std::optional<std::string> align;
  std::optional<double> leftMargin;
  std::optional<double> rightMargin;
  std::optional<double> indent;
  std::optional<double> blockIndent;
  std::optional<double> leading;
  std::optional<bool> kerning;
  std::optional<bool> bullet;
  std::optional<double> letterSpacing;

  // This format with every attribute of `over` that is set put on top.
  TextFormat merged(const TextFormat& over) const;
  bool operator==(const TextFormat&) const = default;
};

}  // namespace platform::display
