#include "atlasgen/SheetPacker.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>

namespace tools::atlasgen {

namespace {

// Gap between pictures, so that smoothed drawing never samples a neighbour.
constexpr int PADDING = 2;
// Sheet widths tried, in steps of this many pixels.
constexpr int WIDTH_STEP = 32;

// The skyline: the top edge of what is placed so far, as runs of equal
// height from left to right.
struct Segment {
  int x;
  int y;
  int width;
};

// Bottom-left skyline packing of the padded sizes in `order` into a sheet
// `width` wide: each picture goes where its top ends lowest, ties to the
// place that leaves the least space under it, then to the left.
std::optional<SheetLayout> tryWidth(const std::vector<TileSize>& stored,
                                    const std::vector<std::size_t>& order, int width, int maxHeight) {
  SheetLayout layout;
  layout.width = width;
  layout.tiles.resize(stored.size());
  // The padding right of the last column and below the last row is not kept.
  const int binWidth = width + PADDING;
  std::vector<Segment> skyline{{0, 0, binWidth}};
  int height = 0;
  for (std::size_t index : order) {
    const int w = stored[index].width + PADDING;
    const int h = stored[index].height + PADDING;
    if (w > binWidth) return std::nullopt;
    std::size_t bestSegment = skyline.size();
    int bestTop = std::numeric_limits<int>::max();
    std::int64_t bestWaste = std::numeric_limits<std::int64_t>::max();
    int bestY = 0;
    for (std::size_t i = 0; i < skyline.size(); ++i) {
      const int x = skyline[i].x;
      if (x + w > binWidth) break;
      int y = 0;
      for (std::size_t j = i; j < skyline.size() && skyline[j].x < x + w; ++j) y = std::max(y, skyline[j].y);
      if (y + h > bestTop) continue;
      std::int64_t waste = 0;
      for (std::size_t j = i; j < skyline.size() && skyline[j].x < x + w; ++j) {
        const int right = std::min(skyline[j].x + skyline[j].width, x + w);
        waste += static_cast<std::int64_t>(right - skyline[j].x) * (y - skyline[j].y);
      }
      if (y + h < bestTop || waste < bestWaste) {
        bestSegment = i;
        bestTop = y + h;
        bestWaste = waste;
        bestY = y;
      }
    }
    if (bestSegment == skyline.size()) return std::nullopt;
    const int x = skyline[bestSegment].x;
    if (bestY + h - PADDING > maxHeight) return std::nullopt;
    layout.tiles[index].x = x;
    layout.tiles[index].y = bestY;
    height = std::max(height, bestY + h - PADDING);

    // The new run replaces what it covers; a run it covers in part keeps
    // its right end.
    std::vector<Segment> next;
    next.reserve(skyline.size() + 2);
    bool inserted = false;
    for (const Segment& segment : skyline) {
      const int right = segment.x + segment.width;
      if (right <= x || segment.x >= x + w) {
        if (!inserted && segment.x >= x + w) {
          next.push_back({x, bestY + h, w});
          inserted = true;
        }
        next.push_back(segment);
        continue;
      }
      if (segment.x < x) next.push_back({segment.x, segment.y, x - segment.x});
      if (!inserted) {
        next.push_back({x, bestY + h, w});
        inserted = true;
      }
      if (right > x + w) next.push_back({x + w, segment.y, right - (x + w)});
    }
    if (!inserted) next.push_back({x, bestY + h, w});
    skyline.clear();
    for (const Segment& segment : next) {
      if (!skyline.empty() && skyline.back().y == segment.y) {
        skyline.back().width += segment.width;
      } else {
        skyline.push_back(segment);
      }
    }
  }
  layout.height = height;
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

  int widest = 1;
  int tallest = 1;
  std::int64_t area = 0;
  for (const TileSize& size : stored) {
    widest = std::max(widest, size.width);
    tallest = std::max(tallest, size.height);
    area += static_cast<std::int64_t>(size.width + PADDING) * (size.height + PADDING);
  }

  // The width whose sheet has the least area wins; widths are tried from the
  // narrowest that can hold the widest picture, and the search stops where
  // no wider sheet can be smaller.
  std::optional<SheetLayout> best;
  std::int64_t bestArea = std::numeric_limits<std::int64_t>::max();
  const int first = std::max(2 * WIDTH_STEP, (widest + WIDTH_STEP - 1) / WIDTH_STEP * WIDTH_STEP);
  for (int width = first; width <= maxSide; width += WIDTH_STEP) {
    if (static_cast<std::int64_t>(width) * tallest >= bestArea) break;
    if (static_cast<std::int64_t>(width + PADDING) * (maxSide + PADDING) < area) continue;
    auto layout = tryWidth(stored, order, width, maxSide);
    if (!layout) continue;
    const std::int64_t sheetArea = static_cast<std::int64_t>(layout->width) * layout->height;
    if (sheetArea < bestArea) {
      bestArea = sheetArea;
      best = std::move(layout);
    }
  }
  if (!best) {
    throw std::runtime_error("the pictures do not fit on a sheet of " + std::to_string(maxSide) + " x " +
                             std::to_string(maxSide));
  }
  for (std::size_t i = 0; i < rotated.size(); ++i) best->tiles[i].rotated = rotated[i];
  return *best;
}

double sheetCoverage(const std::vector<TileSize>& sizes, const SheetLayout& layout) {
  const std::int64_t sheet = static_cast<std::int64_t>(layout.width) * layout.height;
  if (sheet <= 0) return 1.0;
  std::int64_t covered = 0;
  for (const TileSize& size : sizes) covered += static_cast<std::int64_t>(size.width) * size.height;
  return static_cast<double>(covered) / static_cast<double>(sheet);
}

}  // namespace tools::atlasgen
