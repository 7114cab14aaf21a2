#pragma once

#include <memory>

#include "veltmark/tilemap/TileMapDynamicLayer.h"
#include "veltmark/tilemap/TileMapLayer.h"

namespace veltmark::tilemap {

// A layer in two copies: walkers read the accepted front; every edit goes to
// the back, and a change reaches the front (accept) only when its marking
// still reaches every entry.
class TileMapSafeLayer {
 public:
  explicit TileMapSafeLayer(const std::shared_ptr<const math::MatrixBounds>& layerBounds);

  void accept() { back.copyTo(front); }
  // The back returns to the accepted state; its marked flag is left alone.
  void reject() { front.copyTo(back); }

  bool get_diagonalMoves() const { return front.diagonalMoves; }
  void set_diagonalMoves(bool value);

  void copyTo(TileMapSafeLayer& other) const;
  std::shared_ptr<TileMapSafeLayer> clone() const;

  TileMapLayer front;
  TileMapDynamicLayer back;
};

}  // namespace veltmark::tilemap
