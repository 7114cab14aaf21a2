/*
 * Lays one partial text format over another on a copy, leaving both inputs as they were.
 */
#include "platform/display/TextFormat.h"

namespace platform::display {

TextFormat TextFormat::merged(const TextFormat& over) const {
  TextFormat result = *this;
  const auto take = [](auto& field, const auto& value) {
    // Tests whether the optional is set, not what it holds, so an explicit false or 0 in `over`
    // still replaces a base value.
    if (value) field = value;
  };
  take(result.font, over.font);
  take(result.size, over.size);
  take(result.color, over.color);
  take(result.bold, over.bold);
  take(result.italic, over.italic);
  take(result.underline, over.underline);
  take(result.align, over.align);
  take(result.leftMargin, over.leftMargin);
  take(result.rightMargin, over.rightMargin);
  take(result.indent, over.indent);
  take(result.blockIndent, over.blockIndent);
  take(result.leading, over.leading);
  take(result.kerning, over.kerning);
  take(result.bullet, over.bullet);
  take(result.letterSpacing, over.letterSpacing);
  return result;
}

}  // namespace platform::display
