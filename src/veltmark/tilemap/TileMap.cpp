/*
 * Holds an ordered list of path layers that addLayer builds over one shared bounds object.
 * set_diagonalMoves passes the switch to the layers already present, and addLayer passes the
 * current value to a new one. Layers are found by position, so a removal changes the index of
 * those behind it.
 */
#include "veltmark/tilemap/TileMap.h"

namespace veltmark::tilemap {

TileMap::TileMap(int cols, int rows, int layersNum)
    : bounds(std::make_shared<const math::MatrixBounds>(cols, rows)) {
  for (int i = 0; i < layersNum; ++i) addLayer();
}

std::shared_ptr<TileMapSafeLayer> TileMap::addLayer() {
  auto layer = std::make_shared<TileMapSafeLayer>(bounds);
  layer->set_diagonalMoves(m_diagonalMoves);
  layers.push_back(layer);
  return layer;
}

std::shared_ptr<TileMapSafeLayer> TileMap::getLayer(int index) const {
  if (index < 0 || index >= get_layersNum()) return nullptr;
  return layers[static_cast<std::size_t>(index)];
}

std::shared_ptr<TileMapSafeLayer> TileMap::removeLayer(int index) {
  std::shared_ptr<TileMapSafeLayer> layer = getLayer(index);
  // A non-null layer proves the index is in range, and the local pointer keeps it alive for the
  // caller.
  if (layer) layers.erase(layers.begin() + index);
  return layer;
}

bool TileMap::set_diagonalMoves(bool value) {
  m_diagonalMoves = value;
  for (const std::shared_ptr<TileMapSafeLayer>& layer : layers) layer->set_diagonalMoves(value);
  return value;
}

std::unique_ptr<TileMap> TileMap::clone() const {
  auto copy = std::make_unique<TileMap>(bounds->cols, bounds->rows);
  for (const std::shared_ptr<TileMapSafeLayer>& layer : layers) copy->layers.push_back(layer->clone());
  return copy;
}

}  // namespace veltmark::tilemap
