#pragma once

#include <cstdint>
#include <vector>

#include "veltmark/math/MatrixBounds.h"
#include "veltmark/math/Randomizer.h"

namespace veltmark::graphic::util {

// A grid filled from a 16-tile Wang set (4 x 4 sheet, tile t = h + 4 v) so
// that neighbours meet with matching edge colours and no tile repeats its
// left or upper neighbour. The same size and seed always give the same grid.
class VltWangTiles4x4 {
 public:
  static constexpr int NOT_TILED = -1;
  static constexpr int NO_COLOR = -1;
  static constexpr int WANG_TILE_SIDE = 4;

  // A negative size counts as 0: an empty grid.
  VltWangTiles4x4(std::int32_t cols, std::int32_t rows, std::int32_t seed);

  void generateTiles(std::int32_t seed);
  std::int32_t getTileIndex(std::int32_t x, std::int32_t y) const;
  std::int32_t getRandomWangCol(std::int32_t color);
  static std::int32_t getTileLeftColor(std::int32_t code);
  static std::int32_t getTileRightColor(std::int32_t code);

  const math::MatrixBounds& get_bounds() const { return m_bounds2d; }

 private:
  std::vector<std::uint8_t> m_tiles;
  math::MatrixBounds m_bounds2d;
  math::Randomizer m_randomizer;
};

}  // namespace veltmark::graphic::util
