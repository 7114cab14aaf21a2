/*
 * Fills a tile map from a level document, turns the tiles under upland edges into walls and then
 * marks the path layers. The map is stepped after the actors and released before the base manager
 * is disposed.
 */
#include "veltmark/tdengine/MapWorld.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "veltmark/tdengine/map/XmlMapConvertor.h"

namespace veltmark::tdengine {
namespace {

const char* const WALL = "wall";
const char* const NO_WALL_TYPE = "Map ";
const char* const NO_WALL_TYPE_TAIL = " has an upland edge, but the map definition has no tile type wall";
const char* const UPLAND_TYPES[] = {"grass", "snow", "rock"};

}  // namespace

const std::array<const char*, 9> MapWorld::STANDARD_LAYERS = {
    map::TDMap::BASE,    map::TDMap::BASE_FLYING,    map::TDMap::BASE_OBSTACLE,
    map::TDMap::REVERSE, map::TDMap::REVERSE_FLYING, map::TDMap::REVERSE_OBSTACLE,
    map::TDMap::GEMS,    map::TDMap::GEMS_FLYING,    map::TDMap::GEMS_OBSTACLE};

MapWorld::MapWorld(std::shared_ptr<const map::MapDefinition> mapDef)
    : ref_mapDef(std::move(mapDef)), m_map(core::create<map::TDMap>(ref_mapDef)) {}

void MapWorld::loadMap(const xml::XmlDocument& mapDocument, const xml::XmlDocument* /*enemiesDocument*/) {
  map::XmlMapConvertor().setData(mapDocument, *m_map);

  // The tile below an upland tile that is not upland itself.
  std::vector<std::shared_ptr<map::MapTile>> walls;
  // Stops one row early, as the last row has no tile below it. With grass at row 2 and a plain
  // tile at row 3, the tile at row 3 is collected.
  const math::MatrixBounds& bounds = m_map->get_bounds();
  for (int col = 0; col < bounds.cols; ++col) {
    for (int row = 0; row + 1 < bounds.rows; ++row) {
      const std::shared_ptr<map::MapTile> lower = m_map->getTile(col, row + 1);
      if (tileIsUpland(*m_map->getTile(col, row)) && !tileIsUpland(*lower)) walls.push_back(lower);
    }
  }
  if (!walls.empty()) {
    const std::shared_ptr<const map::MapTileType> wall = ref_mapDef->getTileTypeById(WALL);
    // Checked before the first setType, so a missing wall type leaves the tiles as they were read.
    // A map without an upland edge does not need the type.
    if (!wall) throw std::runtime_error(NO_WALL_TYPE + m_map->id + NO_WALL_TYPE_TAIL);
    for (const std::shared_ptr<map::MapTile>& tile : walls) tile->setType(wall);
  }

  // Comes after the walls are set, so that the marking works on the final tiles.
  updateAllPath();
}

void MapWorld::updateAllPath() {
  for (const char* layerId : STANDARD_LAYERS) m_map->markUpPathLayer(layerId);
}

bool MapWorld::tileIsUpland(const map::MapTile& tile) {
  // A tile without a basis type counts as not upland.
  if (!tile.basisType) return false;
  for (const char* upland : UPLAND_TYPES) {
    if (tile.basisType->id == upland) return true;
  }
  return false;
}

void MapWorld::customProcess(double dt) {
  TopDownActorsManager::customProcess(dt);
  // The map is null once customDispose has run.
  if (m_map) m_map->process(dt);
}

void MapWorld::customDispose() {
  if (m_map) m_map->dispose();
  m_map.reset();
  ref_mapDef.reset();
  TopDownActorsManager::customDispose();
}

}  // namespace veltmark::tdengine
