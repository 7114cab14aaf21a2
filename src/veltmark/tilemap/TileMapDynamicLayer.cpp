/*
 * Edits the entries, exits and passability of a grid and recomputes the distance marks that the
 * base class looks up. Effective edits clear the marked flag, and mark does its work only while
 * that flag is clear. It spreads ring by ring from the exits, so a reached tile holds EXIT plus
 * its fewest steps to an exit. Callers have to run mark after their edits, since the edits
 * themselves do not update the other tiles' marks.
 */
#include "veltmark/tilemap/TileMapDynamicLayer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace veltmark::tilemap {
namespace {

const char* const TILE_OUT_OF_MAP = "Tile is out of the map";
const char* const ENTRY_ON_IMPASSABLE = "Entries on impassible tiles are not allowed! (Tile ";
const char* const EXIT_ON_IMPASSABLE = "Exits on impassible tiles are not allowed! (Tile ";

std::string tileText(int col, int row) { return std::to_string(col) + ", " + std::to_string(row); }

// Erasing one match is enough because addEntry and addExit refuse duplicates. The result tells the
// caller whether the marks went stale.
bool removeFirst(std::vector<int>& list, int index) {
  const auto found = std::find(list.begin(), list.end(), index);
  if (found == list.end()) return false;
  list.erase(found);
  return true;
}

}  // namespace

TileMapDynamicLayer::TileMapDynamicLayer(std::shared_ptr<const math::MatrixBounds> layerBounds)
    : TileMapLayer(std::move(layerBounds)) {}

void TileMapDynamicLayer::addEntry(int col, int row) {
  const int index = checkedIndex(col, row);
  if (std::find(m_entryTiles.begin(), m_entryTiles.end(), index) != m_entryTiles.end()) return;
  m_entryTiles.push_back(index);
  marked = false;
}

void TileMapDynamicLayer::addExit(int col, int row) {
  const int index = bounds->getPlainIndex(col, row);
  if (index < 0) throw std::runtime_error(std::string(TILE_OUT_OF_MAP) + "(Tile " + tileText(col, row) + ")");
  if (std::find(m_exitTiles.begin(), m_exitTiles.end(), index) != m_exitTiles.end()) return;
  m_exitTiles.push_back(index);
  marked = false;
}

void TileMapDynamicLayer::removeEntry(int col, int row) {
  if (removeFirst(m_entryTiles, checkedIndex(col, row))) marked = false;
}

void TileMapDynamicLayer::removeExit(int col, int row) {
  if (removeFirst(m_exitTiles, checkedIndex(col, row))) marked = false;
}

void TileMapDynamicLayer::removeEntries() {
  m_entryTiles.clear();
  marked = false;
}

void TileMapDynamicLayer::removeExits() {
  m_exitTiles.clear();
  marked = false;
}

void TileMapDynamicLayer::setPassability(int col, int row, bool passable) {
  int& tile = m_tileMap[static_cast<std::size_t>(checkedIndex(col, row))];
  // The same number holds passability and mark. Without this return, opening a tile that is
  // already open would wipe its mark and force a new marking.
  if (passable == (tile != IMPASSABLE)) return;
  tile = passable ? NOT_MARKED : IMPASSABLE;
  marked = false;
}

void TileMapDynamicLayer::mark() {
  if (marked) return;
  // A tile can become impassable after it was added as an entry or exit, so the check belongs
  // here. Both lists are checked before the first write.
  for (const int index : m_entryTiles) {
    if (m_tileMap[static_cast<std::size_t>(index)] != IMPASSABLE) continue;
    const TilePoint tile = pointOf(index);
    throw std::runtime_error(ENTRY_ON_IMPASSABLE + tileText(tile.x, tile.y) + ")");
  }
  for (const int index : m_exitTiles) {
    if (m_tileMap[static_cast<std::size_t>(index)] != IMPASSABLE) continue;
    const TilePoint tile = pointOf(index);
    throw std::runtime_error(EXIT_ON_IMPASSABLE + tileText(tile.x, tile.y) + ")");
  }

  // Old marks must go first, because the spread enters only NOT_MARKED tiles and would stop at a
  // leftover number.
  for (int& tile : m_tileMap) {
    if (tile != IMPASSABLE) tile = NOT_MARKED;
  }
  m_ring = m_exitTiles;
  for (const int index : m_ring) m_tileMap[static_cast<std::size_t>(index)] = EXIT;

  const int cols = bounds->cols;
  const int rows = bounds->rows;
  // With one row of four columns and an exit in column 0, the marks become EXIT, EXIT + 1, EXIT +
  // 2 and EXIT + 3.
  int current = EXIT + 1;
  bool done = false;
  while (!done) {
    m_nextRing.clear();
    // Stays true when a whole ring marks no tile, which ends the loop; with no exits that happens
    // on the first pass.
    done = true;
    for (const int index : m_ring) {
      const int c = index % cols;
      const int r = index / cols;
      // The limits stop a neighbour from wrapping into another row: with 5 columns, column 5 of
      // row 0 would be index 5, which is column 0 of row 1.
      const int lastRow = std::min(r + 1, rows - 1);
      const int lastCol = std::min(c + 1, cols - 1);
      for (int nr = std::max(r - 1, 0); nr <= lastRow; ++nr) {
        for (int nc = std::max(c - 1, 0); nc <= lastCol; ++nc) {
          if (nr == r && nc == c) continue;
          if (nr != r && nc != c) {
            // A diagonal step may not cut an impassable corner.
            if (!diagonalMoves) continue;
            if (m_tileMap[static_cast<std::size_t>(c + nr * cols)] == IMPASSABLE) continue;
            if (m_tileMap[static_cast<std::size_t>(nc + r * cols)] == IMPASSABLE) continue;
          }
          int& neighbour = m_tileMap[static_cast<std::size_t>(nc + nr * cols)];
          // Skips impassable tiles and those already marked. The first ring to reach a tile is the
          // nearest, so its mark must not be overwritten.
          if (neighbour != NOT_MARKED) continue;
          neighbour = current;
          m_nextRing.push_back(nc + nr * cols);
          done = false;
        }
      }
    }
    ++current;
    m_ring.swap(m_nextRing);
  }

  // An unreached entry leaves the flag clear, so the next call repeats the whole marking even
  // without an edit. The marks written so far stay in place.
  for (const int index : m_entryTiles) {
    if (m_tileMap[static_cast<std::size_t>(index)] == NOT_MARKED) {
      marked = false;
      return;
    }
  }
  marked = true;
}

std::unique_ptr<TileMapDynamicLayer> TileMapDynamicLayer::cloneDynamic() const {
  auto copy = std::make_unique<TileMapDynamicLayer>(bounds);
  copyTo(*copy);
  copy->marked = marked;
  return copy;
}

}  // namespace veltmark::tilemap
