#pragma once

#include <cstdint>
#include <string>

namespace platform::display {
class BitmapData;
}

// What the auto-player's charts draw with: letters of a small pixel font
// (digits, capitals for every letter, "% . - : / + >") and filled boxes.
namespace autoplay::chart {

// Each letter's advance, in pixels.
inline constexpr int LETTER_WIDTH = 8;
// The letters' height, in pixels.
inline constexpr int LETTER_HEIGHT = 10;

// The text from (x, y), its top-left corner; unknown letters are spaces.
void write(platform::display::BitmapData& picture, int x, int y, const std::string& text,
           std::uint32_t colour);
// Nothing for an empty box.
void box(platform::display::BitmapData& picture, int x, int y, int width, int height, std::uint32_t colour);

}  // namespace autoplay::chart
