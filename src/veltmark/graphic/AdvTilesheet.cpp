/*
 * Passes the picture to the base tile sheet and, on a reload, builds a new native sheet from the
 * tile rectangles already held.
 */
#include "veltmark/graphic/AdvTilesheet.h"

#include <utility>

#include "platform/display/BitmapData.h"

namespace veltmark::graphic {

AdvTilesheet::AdvTilesheet(std::shared_ptr<platform::display::BitmapData> picture)
    : TileSheet(std::move(picture)) {}

void AdvTilesheet::reloadBitmap(std::shared_ptr<platform::display::BitmapData> picture) {
  m_bitmap = std::move(picture);
  const double w = m_bitmap ? m_bitmap->width() : 0;
  const double h = m_bitmap ? m_bitmap->height() : 0;
  auto native = std::make_shared<platform::display::NativeTileSheet>();
  native->bitmap = m_bitmap;
  // The tiles stay the same; only their picture changes, so they keep their centre points.
  if (m_native) native->centers = m_native->centers;
  // Gives every tile a centre entry, so that rectangle, texture coordinates and centre at one
  // index belong to the same tile.
  native->centers.resize(m_tileRects.size());
  for (std::size_t i = 0; i < m_tileRects.size(); ++i) {
    m_tileUVs[i] = uvOf(m_tileRects[i], w, h);
    native->rects.push_back(m_tileRects[i]);
  }
  native->uvs = m_tileUVs;
  m_native = std::move(native);
}

}  // namespace veltmark::graphic
