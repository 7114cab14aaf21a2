#pragma once

#include <memory>

#include "platform/display/TileSheet.h"

namespace veltmark::graphic {

// A tile sheet whose picture can be exchanged: an atlas frees its picture and
// loads it again later, and every tile id held by views and render data must
// keep drawing the same pixel rectangle of the new picture.
class AdvTilesheet : public platform::display::TileSheet {
 public:
  explicit AdvTilesheet(std::shared_ptr<platform::display::BitmapData> picture);

  // Replaces the picture and rebuilds the native sheet with the same tiles,
  // recomputing each tile's texture coordinates for the new size. A null
  // picture leaves a sheet that draws nothing.
  void reloadBitmap(std::shared_ptr<platform::display::BitmapData> picture);
};

}  // namespace veltmark::graphic
