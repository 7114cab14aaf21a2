#pragma once

// Slivers of ground: a tile one tile thin between two other kinds of ground
// (upland between the road and a pond, a road notch between a cliff and the
// water). The map picture draws an edge on each side of such a tile, a wall
// on one and a shore on the other, and the two do not meet: a short run of
// them reads as a cut-out patch. The picture draws the slivers that nothing
// walks on or builds on as the water beside them; the map checker names the
// rest.

#include <string>
#include <vector>

namespace veltmark::tdengine::map {
class TDMap;
}

namespace mission {

// A run shorter than this along its length is a sliver; a longer one reads
// as a ridge or a bank.
constexpr int SHORTEST_SLIVER = 3;

// The kinds of ground of a map, row by row: "upland" for grass, rock and
// snow (their edges are walls whichever they are), else the tile's own
// ground ("road", "hole"); empty for a tile without ground.
struct GroundKinds {
  int cols = 0;
  int rows = 0;
  std::vector<std::string> kinds;

  // Empty outside the map.
  const std::string& at(int col, int row) const;
};

GroundKinds groundKindsOf(const veltmark::tdengine::map::TDMap& map);

// A run of sliver tiles of one kind: `across` when the tile is thin across
// the columns (its neighbours left and right differ), the run then going
// down the rows; (col, row) is its top or left tile.
struct GroundSliver {
  int col = 0;
  int row = 0;
  bool across = false;
  int length = 0;
  // The kinds on either side: left and right, or above and below.
  std::string before, after;
};

// Every sliver shorter than SHORTEST_SLIVER, by its first tile in row order.
std::vector<GroundSliver> findGroundSlivers(const GroundKinds& ground);

// The tiles, row by row, that the map picture draws as water though their
// ground is another kind: the tiles of a sliver beside water on which no
// object stands and nothing walks or builds. A road notch qualifies when
// every tile of it lies right below upland shown as such (the map lays a
// wall there, which nothing passes); an upland tooth when no tile of it lies
// right above a road (its wall would stand on the way, where a player would
// see no cliff) or in a square of two by two upland tiles (where a tower
// could stand). A mended tile may leave its neighbour such a sliver in turn:
// the mend goes on until none is left. A road tile right below upland and
// right above water is drawn as water too, however long its run: a wall
// between the cliff and the water.
std::vector<bool> tilesDrawnAsWater(const veltmark::tdengine::map::TDMap& map);

// The map's kinds of ground as its picture shows them.
GroundKinds shownGroundKindsOf(const veltmark::tdengine::map::TDMap& map);

}  // namespace mission
