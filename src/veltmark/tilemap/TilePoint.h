#pragma once

namespace veltmark::tilemap {

// A tile answered by a query: x is the column and y the row.
struct TilePoint {
  int x = 0;
  int y = 0;

  bool operator==(const TilePoint&) const = default;
};

}  // namespace veltmark::tilemap
