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

// Places pictures on one sheet of at most maxSide x maxSide pixels, tallest
// first, each where its top ends lowest on the skyline of those placed
// before. Pictures taller than wide are stored lying down. Of the widths
// tried (multiples of 32), the one giving the smallest sheet is chosen; the
// sheet is as high as its pictures reach. Throws std::runtime_error when
// nothing fits.
SheetLayout packSheet(const std::vector<TileSize>& sizes, int maxSide = 4096);

// The share of the sheet's area covered by the pictures, 0 to 1 (1 for an
// empty sheet).
double sheetCoverage(const std::vector<TileSize>& sizes, const SheetLayout& layout);

}  // namespace tools::atlasgen
