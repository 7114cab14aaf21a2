#pragma once

#include <memory>
#include <vector>

#include "veltmark/math/MatrixBounds.h"
#include "veltmark/tilemap/TileMapSafeLayer.h"

namespace veltmark::tilemap {

// The path layers over one grid size, addressed by position, with the
// diagonal-moves switch that every layer takes.
class TileMap {
 public:
  TileMap(int cols, int rows, int layersNum = 0);

  std::shared_ptr<TileMapSafeLayer> addLayer();
  // Null when the index is not a position of a layer.
  std::shared_ptr<TileMapSafeLayer> getLayer(int index) const;
  // Later layers move down one position; null and no change out of range.
  std::shared_ptr<TileMapSafeLayer> removeLayer(int index);
  int get_layersNum() const { return static_cast<int>(layers.size()); }

  bool get_diagonalMoves() const { return m_diagonalMoves; }
  bool set_diagonalMoves(bool value);

  std::unique_ptr<TileMap> clone() const;

  const std::shared_ptr<const math::MatrixBounds> bounds;
  std::vector<std::shared_ptr<TileMapSafeLayer>> layers;

 private:
  bool m_diagonalMoves = false;
};

}  // namespace veltmark::tilemap
