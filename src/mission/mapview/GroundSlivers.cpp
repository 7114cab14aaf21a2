/*
 * Sorts a map's tiles into ground kinds and works out which road and upland tiles should be shown
 * as water because they form thin strips beside it. The map is first flattened into a row-by-row
 * grid of kind names, which the sliver search reads through a bounds-checked lookup. The water
 * pass then edits a copy of that grid, searching again after each round of changes, while the
 * original grid still answers what a tile really is. The map itself is left unchanged; results
 * come back as a flag per tile or as a new grid.
 */
#include "mission/mapview/GroundSlivers.h"

#include <cstddef>
#include <memory>

#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/tdengine/map/MapTileType.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace mission {

namespace {

const char* const KIND_UPLAND = "upland";
// Road and water are compared with tile type ids as they come from the map, so these two strings
// must match those ids exactly.
const char* const KIND_ROAD = "road";
const char* const KIND_WATER = "hole";

bool isUplandType(const std::string& id) { return id == "grass" || id == "rock" || id == "snow"; }

// Whether the tile is one tile thin (across the columns when `across`)
// between two kinds that are neither its own nor alike.
bool thin(const GroundKinds& ground, int col, int row, bool across) {
  // Reading down a column, upland, road, hole makes the road tile thin, while upland, road, upland
  // does not, as both sides are alike. An empty kind on either side, such as past the map's edge,
  // also rules it out.
  const std::string& own = ground.at(col, row);
  const std::string& before = across ? ground.at(col - 1, row) : ground.at(col, row - 1);
  const std::string& after = across ? ground.at(col + 1, row) : ground.at(col, row + 1);
  return !own.empty() && !before.empty() && !after.empty() && before != own && after != own &&
         before != after;
}

}  // namespace

const std::string& GroundKinds::at(int col, int row) const {
  // Static because the function returns a reference, which must outlive the call. The empty string
  // lets callers probe neighbours of edge tiles without checking bounds themselves.
  static const std::string OUTSIDE;
  if (col < 0 || row < 0 || col >= cols || row >= rows) return OUTSIDE;
  return kinds[static_cast<std::size_t>(col + row * cols)];
}

GroundKinds groundKindsOf(const veltmark::tdengine::map::TDMap& map) {
  GroundKinds ground;
  ground.cols = map.get_bounds().cols;
  ground.rows = map.get_bounds().rows;
  ground.kinds.resize(static_cast<std::size_t>(ground.cols * ground.rows));
  for (int row = 0; row < ground.rows; ++row) {
    for (int col = 0; col < ground.cols; ++col) {
      const std::shared_ptr<veltmark::tdengine::map::MapTile> tile = map.getTile(col, row);
      // A tile that is missing or has no basis type keeps the empty kind, which `thin` rejects
      // both as the tile and as a neighbour.
      if (!tile || !tile->basisType) continue;
      const std::string& id = tile->basisType->id;
      // Folding grass, rock and snow into one kind keeps a border between two of them from
      // counting as a change of ground.
      ground.kinds[static_cast<std::size_t>(col + row * ground.cols)] = isUplandType(id) ? KIND_UPLAND : id;
    }
  }
  return ground;
}

std::vector<GroundSliver> findGroundSlivers(const GroundKinds& ground) {
  std::vector<GroundSliver> slivers;
  for (int row = 0; row < ground.rows; ++row) {
    for (int col = 0; col < ground.cols; ++col) {
      for (const bool across : {true, false}) {
        if (!thin(ground, col, row, across)) continue;
        const std::string& own = ground.at(col, row);
        // A run is taken at its first tile.
        const int previousCol = across ? col : col - 1;
        const int previousRow = across ? row - 1 : row;
        // The tile before is thin in the same direction and of the same kind, so the run was
        // already handled from an earlier start.
        if (ground.at(previousCol, previousRow) == own && thin(ground, previousCol, previousRow, across))
          continue;
        int length = 1;
        // Counting stops at SHORTEST_SLIVER, since a run that long is not reported and its full
        // length does not matter. A run across the columns is followed down the rows, and the
        // other way round.
        while (length < SHORTEST_SLIVER) {
          const int c = across ? col : col + length;
          const int r = across ? row + length : row;
          if (ground.at(c, r) != own || !thin(ground, c, r, across)) break;
          ++length;
        }
        if (length >= SHORTEST_SLIVER) continue;
        // The kinds on both sides are those beside the run's first tile; further along they may
        // differ.
        slivers.push_back({col, row, across, length,
                           across ? ground.at(col - 1, row) : ground.at(col, row - 1),
                           across ? ground.at(col + 1, row) : ground.at(col, row + 1)});
        // A tile thin both ways is one sliver.
        break;
      }
    }
  }
  return slivers;
}

std::vector<bool> tilesDrawnAsWater(const veltmark::tdengine::map::TDMap& map) {
  const GroundKinds ground = groundKindsOf(map);
  const auto index = [&ground](int col, int row) {
    return static_cast<std::size_t>(col + row * ground.cols);
  };
  // Marks the tiles under each object's footprint, which must keep their ground. An object at
  // column 3 with width 2 covers columns 3 and 4; parts hanging over the map's edge are clipped.
  std::vector<bool> covered(ground.kinds.size(), false);
  for (const auto& object : map.objects) {
    for (int row = object->row; row < object->row + object->def->height; ++row) {
      for (int col = object->col; col < object->col + object->def->width; ++col) {
        if (col >= 0 && row >= 0 && col < ground.cols && row < ground.rows) covered[index(col, row)] = true;
      }
    }
  }
  // Whether a tower's square of two by two upland tiles could take the tile in.
  const auto inUplandSquare = [&ground](int col, int row) {
    // Tries the four squares that contain the tile, with top-left corners up to one step left and
    // up; `k` walks the four tiles of each.
    for (int dc = -1; dc <= 0; ++dc) {
      for (int dr = -1; dr <= 0; ++dr) {
        bool square = true;
        for (int k = 0; k < 4 && square; ++k)
          square = ground.at(col + dc + k % 2, row + dr + k / 2) == KIND_UPLAND;
        if (square) return true;
      }
    }
    return false;
  };
  GroundKinds shown = ground;
  std::vector<bool> water(ground.kinds.size(), false);
  // A road tile between a cliff above and the water below, however long the
  // run, is a wall nothing passes: the cliff drops into the water.
  for (int row = 1; row + 1 < ground.rows; ++row) {
    for (int col = 0; col < ground.cols; ++col) {
      if (ground.at(col, row) == KIND_ROAD && ground.at(col, row - 1) == KIND_UPLAND &&
          ground.at(col, row + 1) == KIND_WATER && !covered[index(col, row)]) {
        water[index(col, row)] = true;
        shown.kinds[index(col, row)] = KIND_WATER;
      }
    }
  }
  // A mended tile can leave its neighbour a sliver beside the water in its
  // turn: the mend runs until no quiet sliver is left.
  for (bool mended = true; mended;) {
    mended = false;
    for (const GroundSliver& sliver : findGroundSlivers(shown)) {
      if (sliver.before != KIND_WATER && sliver.after != KIND_WATER) continue;
      bool quiet = true;
      for (int k = 0; k < sliver.length && quiet; ++k) {
        const int col = sliver.across ? sliver.col : sliver.col + k;
        const int row = sliver.across ? sliver.row + k : sliver.row;
        const std::string& own = ground.at(col, row);
        // All tiles of the run must qualify, or none is changed. Road needs upland above it as
        // shown so far; upland must have no road below it in the original grid and lie outside
        // every two by two upland square, so building ground stays.
        quiet = !covered[index(col, row)] &&
                ((own == KIND_ROAD && shown.at(col, row - 1) == KIND_UPLAND) ||
                 (own == KIND_UPLAND && ground.at(col, row + 1) != KIND_ROAD && !inUplandSquare(col, row)));
      }
      if (!quiet) continue;
      for (int k = 0; k < sliver.length; ++k) {
        const std::size_t at =
            index(sliver.across ? sliver.col : sliver.col + k, sliver.across ? sliver.row + k : sliver.row);
        water[at] = true;
        shown.kinds[at] = KIND_WATER;
      }
      mended = true;
    }
  }
  return water;
}

GroundKinds shownGroundKindsOf(const veltmark::tdengine::map::TDMap& map) {
  GroundKinds ground = groundKindsOf(map);
  const std::vector<bool> water = tilesDrawnAsWater(map);
  // Both come from the same map with the same row-by-row layout, so one index fits the two.
  for (std::size_t i = 0; i < water.size(); ++i) {
    if (water[i]) ground.kinds[i] = KIND_WATER;
  }
  return ground;
}

}  // namespace mission
