/*
 * Fills the grid row by row with random tiles whose left and top edges match the neighbours
 * already placed. A tile combines a horizontal code h and a vertical code v, and the same colour
 * rules serve both directions. The constructor sizes the grid before generateTiles seeds the
 * generator and writes it.
 */
#include "veltmark/graphic/util/VltWangTiles4x4.h"

#include <algorithm>

namespace veltmark::graphic::util {

VltWangTiles4x4::VltWangTiles4x4(std::int32_t cols, std::int32_t rows, std::int32_t seed)
    : m_bounds2d(std::max(cols, 0), std::max(rows, 0)) {
  m_tiles.assign(static_cast<std::size_t>(m_bounds2d.cols) * static_cast<std::size_t>(m_bounds2d.rows), 0);
  generateTiles(seed);
}

std::int32_t VltWangTiles4x4::getTileLeftColor(std::int32_t code) {
  if (code < 0 || code > 3) return NO_COLOR;
  return code / 2;
}

// Codes 0 to 3 have the right colours 0, 1, 1, 0 and the left colours 0, 0, 1, 1. For the vertical
// code, left and right stand for top and bottom.
std::int32_t VltWangTiles4x4::getTileRightColor(std::int32_t code) {
  if (code < 0 || code > 3) return NO_COLOR;
  return ((code + 1) % 4) / 2;
}

// Picks a code whose left colour is the given one: 0 or 1 for colour 0, 2 or 3 for colour 1.
// NO_COLOR leaves all four open.
std::int32_t VltWangTiles4x4::getRandomWangCol(std::int32_t color) {
  if (color == 0) return m_randomizer.random(2);
  if (color == 1) return 2 + m_randomizer.random(2);
  return m_randomizer.random(4);
}

void VltWangTiles4x4::generateTiles(std::int32_t seed) {
  m_randomizer.randomize(seed);
  const int cols = m_bounds2d.cols;
  const int rows = m_bounds2d.rows;
  const auto at = [&](int x, int y) -> std::uint8_t& {
    return m_tiles[static_cast<std::size_t>(y) * cols + x];
  };
  int top = NO_COLOR;
  for (int y = 0; y < rows; ++y) {
    int left = NO_COLOR;
    for (int x = 0; x < cols; ++x) {
      if (y > 0) top = getTileRightColor(at(x, y - 1) / WANG_TILE_SIDE);
      int h = 0;
      int t = 0;
      // Each edge colour leaves two codes, so at least four tiles fit and the two neighbours rule
      // out at most two: the loop can always find one. Beside tile 13 (h = 1, v = 3), the right
      // colour is 1, so h becomes 2 or 3.
      do {
        h = getRandomWangCol(left);
        const int v = getRandomWangCol(top);
        t = h + WANG_TILE_SIDE * v;
      } while ((x > 0 && t == at(x - 1, y)) || (y > 0 && t == at(x, y - 1)));
      at(x, y) = static_cast<std::uint8_t>(t);
      left = getTileRightColor(h);
    }
  }
}

std::int32_t VltWangTiles4x4::getTileIndex(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= m_bounds2d.cols || y >= m_bounds2d.rows) return NOT_TILED;
  return m_tiles[static_cast<std::size_t>(y) * m_bounds2d.cols + x];
}

}  // namespace veltmark::graphic::util
