#pragma once

#include <memory>

#include "veltmark/tilemap/TileMapLayer.h"

namespace veltmark::tilemap {

// A layer that can be edited (entries, exits, passability) and marks itself
// again only when an edit changed something since its last complete marking.
class TileMapDynamicLayer : public TileMapLayer {
 public:
  explicit TileMapDynamicLayer(std::shared_ptr<const math::MatrixBounds> layerBounds);

  // Each throws std::runtime_error outside the grid: "Tile is out of the map",
  // and for addExit "Tile is out of the map(Tile <col>, <row>)".
  void addEntry(int col, int row);
  void addExit(int col, int row);
  void removeEntry(int col, int row);
  void removeExit(int col, int row);
  // The whole-list edits of the layer's interface; no map of the game clears
  // its entries or exits, so only a caller of the engine reaches them.
  void removeEntries();
  void removeExits();
  void setPassability(int col, int row, bool passable);

  // The breadth-first marking from the exits; leaves the layer unmarked when
  // an entry stays unreached. Throws, changing nothing, for an entry or an
  // exit on an impassable tile (entries first).
  void mark();

  // The copy a safe layer's clone is made of; no layer is cloned in play.
  std::unique_ptr<TileMapDynamicLayer> cloneDynamic() const;

  bool marked = false;

 private:
  // Work lists of mark, kept between calls so that marking allocates nothing.
  std::vector<int> m_ring;
  std::vector<int> m_nextRing;
};

}  // namespace veltmark::tilemap
