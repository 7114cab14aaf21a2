/*
 * Numbers the tiles of one picture and works out their texture coordinates, filling the sheet's
 * own lists and the native half's together so that one id indexes them all.
 */
#include "platform/display/TileSheet.h"

#include <utility>

#include "platform/display/BitmapData.h"

namespace platform::display {

TileSheet::TileSheet(std::shared_ptr<BitmapData> bitmap)
    : m_bitmap(std::move(bitmap)), m_native(std::make_shared<NativeTileSheet>()) {
  m_native->bitmap = m_bitmap;
}

Rectangle TileSheet::uvOf(const Rectangle& rect, double pictureWidth, double pictureHeight) {
  // An empty picture has no texture space; its tiles map to nothing.
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  // Edges, not sizes: a 32 by 32 tile at (32, 0) in a 128 by 64 picture gives 0.25, 0, 0.5, 0.5.
  return {rect.x / pictureWidth, rect.y / pictureHeight, rect.right() / pictureWidth,
          rect.bottom() / pictureHeight};
}

int TileSheet::addTileRect(const Rectangle& rect, std::optional<Point> center) {
  // Without a picture the size is 0, yet the tile still gets an id.
  const double w = m_bitmap ? m_bitmap->width() : 0;
  const double h = m_bitmap ? m_bitmap->height() : 0;
  m_tileRects.push_back(rect);
  m_tileUVs.push_back(uvOf(rect, w, h));
  m_native->rects.push_back(rect);
  m_native->uvs.push_back(m_tileUVs.back());
  m_native->centers.push_back(center.value_or(Point{}));
  return static_cast<int>(m_tileRects.size()) - 1;
}

}  // namespace platform::display
