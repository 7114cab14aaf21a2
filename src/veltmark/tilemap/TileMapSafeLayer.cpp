#include "veltmark/tilemap/TileMapSafeLayer.h"

namespace veltmark::tilemap {

TileMapSafeLayer::TileMapSafeLayer(const std::shared_ptr<const math::MatrixBounds>& layerBounds)
    : front(layerBounds), back(layerBounds) {}

void TileMapSafeLayer::set_diagonalMoves(bool value) {
  front.diagonalMoves = value;
  back.diagonalMoves = value;
}

void TileMapSafeLayer::copyTo(TileMapSafeLayer& other) const {
  front.copyTo(other.front);
  back.copyTo(other.back);
}

std::shared_ptr<TileMapSafeLayer> TileMapSafeLayer::clone() const {
  auto copy = std::make_shared<TileMapSafeLayer>(front.bounds);
  // A clone starts without diagonal moves, like the layers it is made of.
  front.copyTo(copy->front);
  back.copyTo(copy->back);
  copy->back.marked = back.marked;
  return copy;
}

}  // namespace veltmark::tilemap
