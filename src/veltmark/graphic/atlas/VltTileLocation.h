#pragma once

#include <cstdint>

namespace veltmark::graphic::atlas {

// One rectangle of an atlas sheet. For a rotated picture width and height
// are the picture's height and width.
struct VltTileLocation {
  VltTileLocation(std::int32_t textureID_, std::int32_t x_, std::int32_t y_, std::int32_t width_,
                  std::int32_t height_, bool rotated_)
      : textureID(textureID_), x(x_), y(y_), width(width_), height(height_), rotated(rotated_) {}

  // The tile id in the atlas's tile sheet, set by the loader.
  std::int32_t tileIndex = 0;
  std::int32_t textureID;
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
  bool rotated;
};

}  // namespace veltmark::graphic::atlas
