// The charts' lettering: a 3 x 5 pixel font drawn at twice its size.
#include "autoplay/ChartText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/display/BitmapData.h"

namespace autoplay::chart {

namespace {

// Five rows of three pixels each, the leftmost pixel the highest bit.
struct Glyph {
  char letter;
  std::array<std::uint8_t, 5> rows;
};

// A row's number is its pixels in binary: the 6 that opens 'B' is 110, so the left and middle
// pixels are set. The array's size must grow with each added glyph.
constexpr std::array<Glyph, 43> FONT = {{
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
    {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
    {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
    {'%', {5, 1, 2, 4, 5}}, {'.', {0, 0, 0, 0, 2}}, {'-', {0, 0, 7, 0, 0}}, {':', {0, 2, 0, 2, 0}},
    {'/', {1, 1, 2, 4, 4}}, {'+', {0, 2, 7, 2, 0}}, {'>', {4, 2, 1, 2, 4}},
}};

// A glyph covers 3 * 2 = 6 by 5 * 2 = 10 pixels, which leaves 2 of LETTER_WIDTH's 8 as the gap and
// fills LETTER_HEIGHT exactly. Change the three together.
constexpr int SCALE = 2;

}  // namespace

void write(platform::display::BitmapData& picture, int x, int y, const std::string& text,
           std::uint32_t colour) {
  for (char letter : text) {
    // Only a to z are folded, by plain arithmetic that does not depend on the locale.
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    const auto glyph =
        std::find_if(FONT.begin(), FONT.end(), [upper](const Glyph& g) { return g.letter == upper; });
    if (glyph != FONT.end()) {
      // The mask 4 >> col runs 4, 2, 1, from left to right. For x = 10 and a row of 5, squares are
      // filled at 10 and 14. Unset pixels are not touched, so the background shows through.
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (glyph->rows[static_cast<std::size_t>(row)] & (4 >> col))
            picture.fillRect({static_cast<double>(x + col * SCALE), static_cast<double>(y + row * SCALE),
                              static_cast<double>(SCALE), static_cast<double>(SCALE)},
                             colour);
    }
    // The advance also happens for a letter without a glyph, which keeps later letters in their
    // columns. It goes by char, so a character of two UTF-8 bytes leaves two blank cells.
    x += LETTER_WIDTH;
  }
}

void box(platform::display::BitmapData& picture, int x, int y, int width, int height, std::uint32_t colour) {
  if (width <= 0 || height <= 0) return;
  picture.fillRect({static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                    static_cast<double>(height)},
                   colour);
}

}  // namespace autoplay::chart
