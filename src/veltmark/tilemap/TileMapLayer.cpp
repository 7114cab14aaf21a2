/*
 * Keeps one number per tile, stored row by row, plus the entry and exit tiles as indexes into that
 * grid, and answers path questions from them. A number is IMPASSABLE, NOT_MARKED or a distance
 * mark. getNextTo and getPrevTo read a tile's mark and have getNeighbourTile pick a neighbour one
 * lower or one higher, so the tiles need to be marked before those steps mean anything. The
 * lookups leave the grid unchanged; copyTo writes only to the other layer.
 */
#include "veltmark/tilemap/TileMapLayer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "veltmark/math/RandomSource.h"

namespace veltmark::tilemap {
namespace {

const char* const LAYER_TILE_OUT_OF_MAP = "Tile is out of the map";
const char* const STRAIGHT_EXIT_NEEDS_EXIT = "A straight exit can be found only for an exit tile";
const char* const STRAIGHT_ENTRY_NEEDS_OUTSIDE =
    "A straight entry can be found only for a tile that is out of bounds of the map";
const char* const COPY_NEEDS_EQUAL_SIZE = "Layer can be copied into a layer with equal definition only";
constexpr double STRAIGHT_ENTRY_START_DISTANCE = 4000000;

}  // namespace

TileMapLayer::TileMapLayer(std::shared_ptr<const math::MatrixBounds> layerBounds)
    : bounds(std::move(layerBounds)) {
  // A negative size counts as 0, since turning it into size_t would ask for an enormous grid.
  // Multiplying as size_t also keeps the product from overflowing int.
  const int cols = std::max(bounds->cols, 0);
  const int rows = std::max(bounds->rows, 0);
  m_tileMap.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), NOT_MARKED);
}

// The one bounds check for direct tile access: callers use the result as a vector position without
// testing it again.
int TileMapLayer::checkedIndex(int col, int row) const {
  const int index = bounds->getPlainIndex(col, row);
  if (index < 0) throw std::runtime_error(LAYER_TILE_OUT_OF_MAP);
  return index;
}

TilePoint TileMapLayer::pointOf(int index) const {
  return TilePoint{bounds->getColByIndex(index), bounds->getRowByIndex(index)};
}

bool TileMapLayer::isPassable(int col, int row) const {
  return m_tileMap[static_cast<std::size_t>(checkedIndex(col, row))] != IMPASSABLE;
}

int TileMapLayer::getTileMark(int col, int row) const {
  return m_tileMap[static_cast<std::size_t>(checkedIndex(col, row))];
}

bool TileMapLayer::isEntry(int col, int row) const {
  const int index = checkedIndex(col, row);
  return std::find(m_entryTiles.begin(), m_entryTiles.end(), index) != m_entryTiles.end();
}

// Answers false outside the grid where isEntry throws, so getStraightExit can refuse such a tile
// with its own message.
bool TileMapLayer::isExit(int col, int row) const {
  const int index = bounds->getPlainIndex(col, row);
  if (index < 0) return false;
  return std::find(m_exitTiles.begin(), m_exitTiles.end(), index) != m_exitTiles.end();
}

TilePoint TileMapLayer::getRandomEntry() const {
  // No entries gives a default TilePoint, and nextIndex is not asked to choose among zero items.
  if (m_entryTiles.empty()) return TilePoint{};
  return pointOf(m_entryTiles[math::RandomSource::nextIndex(m_entryTiles.size())]);
}

TilePoint TileMapLayer::getRandomExit() const {
  if (m_exitTiles.empty()) return TilePoint{};
  return pointOf(m_exitTiles[math::RandomSource::nextIndex(m_exitTiles.size())]);
}

std::optional<TilePoint> TileMapLayer::getNeighbourTile(int col, int row, int mark) const {
  // Called only for its exception. The clamped loops below would accept a column of -1 and scan
  // column 0 as its neighbour.
  checkedIndex(col, row);
  const int cols = bounds->cols;
  // At most four of each kind around one tile.
  TilePoint sides[4];
  TilePoint diagonals[4];
  std::size_t sideCount = 0;
  std::size_t diagonalCount = 0;
  const int lastRow = std::min(row + 1, bounds->rows - 1);
  const int lastCol = std::min(col + 1, cols - 1);
  for (int nr = std::max(row - 1, 0); nr <= lastRow; ++nr) {
    for (int nc = std::max(col - 1, 0); nc <= lastCol; ++nc) {
      if (nr == row && nc == col) continue;
      const int neighbourMark = m_tileMap[static_cast<std::size_t>(nc + nr * cols)];
      // A negative mark accepts whatever is not impassable, marked or not; otherwise the number
      // must match exactly.
      const bool qualifies = mark < 0 ? neighbourMark != IMPASSABLE : neighbourMark == mark;
      if (!qualifies) continue;
      if (nr == row || nc == col) {
        sides[sideCount++] = TilePoint{nc, nr};
      } else {
        diagonals[diagonalCount++] = TilePoint{nc, nr};
      }
    }
  }
  // Sides win over diagonals: if two sides and one diagonal qualify, the choice is between the two
  // sides.
  if (sideCount > 0) return sides[math::RandomSource::nextIndex(sideCount)];
  if (diagonalCount > 0) return diagonals[math::RandomSource::nextIndex(diagonalCount)];
  return std::nullopt;
}

std::optional<TilePoint> TileMapLayer::getNextTo(int col, int row) const {
  // Tested first because getTileMark throws outside the grid, while this lookup answers nothing
  // there.
  if (bounds->isOutOfBounds(col, row)) return std::nullopt;
  // From a tile marked 7 this looks for a neighbour marked 6, one step nearer to an exit.
  return getNeighbourTile(col, row, getTileMark(col, row) - 1);
}

std::optional<TilePoint> TileMapLayer::getPrevTo(int col, int row) const {
  if (bounds->isOutOfBounds(col, row)) return std::nullopt;
  return getNeighbourTile(col, row, getTileMark(col, row) + 1);
}

std::optional<TilePoint> TileMapLayer::getRandomTo(int col, int row) const {
  if (bounds->isOutOfBounds(col, row)) return std::nullopt;
  return getNeighbourTile(col, row, -1);
}

// Compares the stored number itself, so IMPASSABLE and NOT_MARKED can be asked for too. The tiles
// come back row by row.
std::vector<TilePoint> TileMapLayer::getTilesByMark(int mark) const {
  std::vector<TilePoint> tiles;
  for (std::size_t i = 0; i < m_tileMap.size(); ++i) {
    if (m_tileMap[i] == mark) tiles.push_back(pointOf(static_cast<int>(i)));
  }
  return tiles;
}

TilePoint TileMapLayer::getStraightExit(int col, int row, int dx, int dy) const {
  if (!isExit(col, row)) throw std::runtime_error(STRAIGHT_EXIT_NEEDS_EXIT);
  TilePoint point{col, row};
  // The four tests are independent, so a corner exit moves on both axes. On a 10 by 8 map, exit
  // (9, 0) with dx 2 and dy 1 gives (11, -1). An exit away from the border comes back unchanged.
  if (col == 0) point.x -= dx;
  if (col == bounds->cols - 1) point.x += dx;
  if (row == 0) point.y -= dy;
  if (row == bounds->rows - 1) point.y += dy;
  return point;
}

std::optional<TilePoint> TileMapLayer::getStraightEntry(int col, int row) const {
  if (!bounds->isOutOfBounds(col, row)) throw std::runtime_error(STRAIGHT_ENTRY_NEEDS_OUTSIDE);
  // Also the search limit: an entry this far away or farther is not found, and the result is empty
  // as it is with no entries.
  double best = STRAIGHT_ENTRY_START_DISTANCE;
  std::optional<TilePoint> nearest;
  for (const int index : m_entryTiles) {
    const TilePoint entry = pointOf(index);
    const double distance =
        std::hypot(static_cast<double>(entry.x - col), static_cast<double>(entry.y - row));
    // The strict comparison keeps the earlier entry on a tie. From (-1, 2), entry (0, 2) at
    // distance 1 beats (0, 5) at about 3.16.
    if (distance < best) {
      best = distance;
      nearest = entry;
    }
  }
  return nearest;
}

void TileMapLayer::copyTo(TileMapLayer& other) const {
  // Entries and exits are plain indexes that depend on the column count: index 7 is (2, 1) with 5
  // columns but (1, 1) with 6. The check comes before any write, so a refused copy leaves the
  // other layer as it was.
  if (!bounds->equals(*other.bounds)) throw std::runtime_error(COPY_NEEDS_EQUAL_SIZE);
  if (&other == this) return;
  other.m_tileMap = m_tileMap;
  other.m_entryTiles = m_entryTiles;
  other.m_exitTiles = m_exitTiles;
}

std::unique_ptr<TileMapLayer> TileMapLayer::clone() const {
  auto copy = std::make_unique<TileMapLayer>(bounds);
  copyTo(*copy);
  return copy;
}

std::string TileMapLayer::toString() const {
  std::string text;
  const int cols = bounds->cols;
  for (std::size_t i = 0; i < m_tileMap.size(); ++i) {
    text += std::to_string(m_tileMap[i]);
    // Ends a line after the last column, so with 3 columns the breaks follow indexes 2, 5 and 8.
    // With no columns the grid is empty and the remainder is not computed.
    text += (static_cast<int>(i) % cols == cols - 1) ? '\n' : ' ';
  }
  return text;
}

}  // namespace veltmark::tilemap
