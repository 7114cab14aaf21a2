#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/math/MatrixBounds.h"
#include "veltmark/tilemap/TilePoint.h"

namespace veltmark::tilemap {

// One distance field over a tile grid: every tile carries a mark, exits 1,
// and each tile reached from an exit one more than its nearest neighbour on
// the way there. Walkers read it; tile lists hold plain indexes
// (col + row x cols). Tiles are given column first, then row.
class TileMapLayer {
 public:
  static constexpr int IMPASSABLE = -1;
  static constexpr int NOT_MARKED = 0;
  static constexpr int EXIT = 1;

  explicit TileMapLayer(std::shared_ptr<const math::MatrixBounds> layerBounds);
  virtual ~TileMapLayer() = default;
  TileMapLayer(const TileMapLayer&) = default;
  TileMapLayer& operator=(const TileMapLayer&) = default;

  // These three throw std::runtime_error("Tile is out of the map") outside the grid.
  bool isPassable(int col, int row) const;
  int getTileMark(int col, int row) const;
  bool isEntry(int col, int row) const;
  // False outside the grid.
  bool isExit(int col, int row) const;
  bool hasEntries() const { return !m_entryTiles.empty(); }
  bool hasExits() const { return !m_exitTiles.empty(); }
  std::vector<int> getEntries() const { return m_entryTiles; }
  std::vector<int> getExits() const { return m_exitTiles; }

  // A random element drawn from the simulation's source; (0, 0) for an empty list.
  TilePoint getRandomEntry() const;
  TilePoint getRandomExit() const;

  // A random neighbour among side neighbours, else diagonal ones, whose mark
  // is the given one (any passable mark when it is negative). Throws outside the grid.
  std::optional<TilePoint> getNeighbourTile(int col, int row, int mark) const;
  // One step nearer an exit, one step farther, any passable: nothing outside the grid.
  std::optional<TilePoint> getNextTo(int col, int row) const;
  std::optional<TilePoint> getPrevTo(int col, int row) const;
  std::optional<TilePoint> getRandomTo(int col, int row) const;
  // One of the layer's queries; not called yet.
  std::vector<TilePoint> getTilesByMark(int mark) const;

  // The tile just beyond the grid edge next to an exit (unchanged off the
  // edges). Throws unless the tile is an exit.
  TilePoint getStraightExit(int col, int row, int dx = 1, int dy = 1) const;
  // The entry nearest to a tile outside the grid (earlier on ties), nothing
  // without entries. Throws for a tile inside the grid.
  std::optional<TilePoint> getStraightEntry(int col, int row) const;

  // Copies marks, entries and exits; throws for a layer of another size.
  void copyTo(TileMapLayer& other) const;
  std::unique_ptr<TileMapLayer> clone() const;

  // The marks row by row, separated by blanks, each row ending in a line feed.
  std::string toString() const;

  bool diagonalMoves = false;

 protected:
  int checkedIndex(int col, int row) const;
  TilePoint pointOf(int index) const;

  std::vector<int> m_tileMap;
  std::vector<int> m_entryTiles;
  std::vector<int> m_exitTiles;

 public:
  std::shared_ptr<const math::MatrixBounds> bounds;
};

}  // namespace veltmark::tilemap
