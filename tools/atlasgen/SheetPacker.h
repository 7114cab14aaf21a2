#pragma once

#include <vector>

namespace tools::atlasgen {

struct TileSize {
  int width = 0;
  int height = 0;
};

struct PackedTile {
  int x = 0;
  int y = 0;
  bool rotated = false;  // stored a quarter turn: the area is height wide and width high
};

struct SheetLayout {
  int width = 0;
  int height = 0;
  std::vector<PackedTile> tiles;  // one per input size, in input order
};

// Places pictures on one sheet of at most maxSide x maxSide pixels, in rows
// ("shelves") of decreasing height. Pictures taller than wide are stored
// lying down, which keeps the rows low. The narrowest power-of-two width whose
// rows fit in a square is chosen. Throws std::runtime_error when nothing fits.
SheetLayout packSheet(const std::vector<TileSize>& sizes, int maxSide = 4096);

}  // namespace tools::atlasgen
