#include "atlasgen/SheetPacker.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>

namespace tools::atlasgen {

namespace {

// Gap between pictures, so that smoothed drawing never samples a neighbour.
constexpr int PADDING = 2;

std::optional<SheetLayout> tryWidth(const std::vector<TileSize>& stored,
                                    const std::vector<std::size_t>& order, int width, int maxHeight) {
  SheetLayout layout;
  layout.width = width;
  layout.tiles.resize(stored.size());
  int x = 0, y = 0, rowHeight = 0;
  for (std::size_t index : order) {
    const TileSize size = stored[index];
    if (size.width > width) return std::nullopt;
    if (x + size.width > width) {
      y += rowHeight + PADDING;
      x = 0;
      rowHeight = 0;
    }
    layout.tiles[index].x = x;
    layout.tiles[index].y = y;
    x += size.width + PADDING;
    rowHeight = std::max(rowHeight, size.height);
  }
  layout.height = y + rowHeight;
  if (layout.height > maxHeight) return std::nullopt;
  return layout;
}

}  // namespace

SheetLayout packSheet(const std::vector<TileSize>& sizes, int maxSide) {
  std::vector<TileSize> stored = sizes;
  std::vector<bool> rotated(sizes.size(), false);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i].height > stored[i].width) {
      std::swap(stored[i].width, stored[i].height);
      rotated[i] = true;
    }
  }

  std::vector<std::size_t> order(stored.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (stored[a].height != stored[b].height) return stored[a].height > stored[b].height;
    return stored[a].width > stored[b].width;
  });

  for (int width = 64; width <= maxSide; width *= 2) {
    const bool last = width * 2 > maxSide;
    if (auto layout = tryWidth(stored, order, width, last ? maxSide : width)) {
      for (std::size_t i = 0; i < rotated.size(); ++i) layout->tiles[i].rotated = rotated[i];
      return *layout;
    }
  }
  throw std::runtime_error("the pictures do not fit on a sheet of " + std::to_string(maxSide) + " x " +
                           std::to_string(maxSide));
}

}  // namespace tools::atlasgen
