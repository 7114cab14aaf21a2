#pragma once

#include <cstdint>
#include <numbers>
#include <optional>

#include "veltmark/graphic/VltMatrix.h"

namespace veltmark::graphic::atlas {

// One picture of an atlas as views show it: a tile, the matrix that puts the
// tile's anchor point on the view's origin, and the picture's local corners.
// Header-only so that the views that show it need not link the atlas loader.
struct VltImageTT {
  VltImageTT(std::int32_t textureID_, std::int32_t tileIndex_, double anchorX, double anchorY,
             std::int32_t width, std::int32_t height, bool rotated)
      : textureID(textureID_), tileIndex(tileIndex_) {
    if (anchorX != 0 || anchorY != 0 || rotated) {
      anchor.emplace();
      if (rotated) {
        // The sheet stores the picture a quarter turn clockwise.
        anchor->translate(width - anchorY, anchorX);
        anchor->rotate(std::numbers::pi * -0.5);
      } else {
        anchor->translate(anchorX, anchorY);
      }
    }
    TLx = -anchorX;
    TLy = -anchorY;
    BRx = (rotated ? height : width) - anchorX;
    BRy = (rotated ? width : height) - anchorY;
  }

  void dispose() { anchor.reset(); }

  // None for an anchor at (0, 0) on an unrotated tile.
  std::optional<VltMatrix> anchor;
  std::int32_t textureID;
  std::int32_t tileIndex;
  double TLx = 0;
  double TLy = 0;
  double BRx = 0;
  double BRy = 0;
};

}  // namespace veltmark::graphic::atlas
