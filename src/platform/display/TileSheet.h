#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform::display {

class BitmapData;

// The native half of a tile sheet: the picture the renderer samples and the
// tile rectangles (with optional centre points) by tile id. Rebuilding a
// sheet means making a new one of these.
struct NativeTileSheet {
  std::shared_ptr<BitmapData> bitmap;
  std::vector<Rectangle> rects;
  // Texture coordinates of each tile, as TileSheet::tileUVs holds them.
  std::vector<Rectangle> uvs;
  std::vector<Point> centers;  // (0, 0) for tiles added without a centre point
};

// A picture cut into numbered tiles for the batched draw (Graphics::drawTiles).
// Tile ids are positions in the rectangle list, given out from 0 upward.
class TileSheet {
 public:
  explicit TileSheet(std::shared_ptr<BitmapData> bitmap);
  virtual ~TileSheet() = default;
  TileSheet(const TileSheet&) = delete;
  TileSheet& operator=(const TileSheet&) = delete;

  // Adds a tile and answers its id.
  int addTileRect(const Rectangle& rect, std::optional<Point> center = std::nullopt);

  int tileCount() const { return static_cast<int>(m_tileRects.size()); }
  const std::shared_ptr<BitmapData>& bitmapData() const { return m_bitmap; }
  const std::vector<Rectangle>& tileRects() const { return m_tileRects; }

  // Texture coordinates of each tile: x, y hold left/W and top/H, and
  // width, height hold right/W and bottom/H (edges, not sizes).
  const std::vector<Rectangle>& tileUVs() const { return m_tileUVs; }

  std::shared_ptr<const NativeTileSheet> native() const { return m_native; }

 protected:
  static Rectangle uvOf(const Rectangle& rect, double pictureWidth, double pictureHeight);

  std::shared_ptr<BitmapData> m_bitmap;
  std::vector<Rectangle> m_tileRects;
  std::vector<Rectangle> m_tileUVs;
  std::shared_ptr<NativeTileSheet> m_native;
};

}  // namespace platform::display
