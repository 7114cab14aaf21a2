/*
 * Keeps tiles, objects, gems and path layers of a map together. init builds the grid and a layer
 * for each declared id, and has to come before edits. Objects change tile types and, through their
 * markers, entries and exits; gems and attractors change exits. These edits land in a layer's
 * back, while queries read its front, which changes when a marking is accepted. addObject and
 * removeObject do not re-mark, so their caller has to run markUpPathLayer on the affected layers.
 */
#include "veltmark/tdengine/map/TDMap.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/Trace.h"

namespace veltmark::tdengine::map {
namespace {

const char* const UNKNOWN_LAYER_TRACE = "TDMap: the map definition declares no path layer ";
const char* const UNKNOWN_TILE_TYPE = "Map ";
const char* const UNKNOWN_TILE_TYPE_OBJECT = ": object ";
const char* const UNKNOWN_TILE_TYPE_TAIL = " lays tile type ";
const char* const UNKNOWN_TILE_TYPE_END = ", which the map definition does not hold";
const char* const TILE_OUT_OF_MAP = "Tile is out of the map";
const char* const ENTRANCE_MARKER = "entrance";
const char* const EXIT_MARKER = "exit";

// The layers in which a gem serves as an exit. Adding, removing and re-marking gems all walk this
// one list, so an exit set for a gem is also taken back.
const std::array<const char*, 3> GEM_LAYERS = {TDMap::GEMS, TDMap::GEMS_FLYING, TDMap::GEMS_OBSTACLE};

struct ReverseRow {
  const char* id;
  const char* reverse;
  const char* fearReverse;
};

// The mapping is not one-to-one: both "base" and "gems" turn into "reverse", while "reverse" leads
// back to "base". The two targets differ only in the obstacle rows, where fear leads to the plain
// layer: "baseObstacle" reverses to "reverseObstacle" but in fear to "reverse".
const ReverseRow REVERSE_LAYERS[] = {
    {TDMap::BASE, TDMap::REVERSE, TDMap::REVERSE},
    {TDMap::BASE_FLYING, TDMap::REVERSE_FLYING, TDMap::REVERSE_FLYING},
    {TDMap::BASE_OBSTACLE, TDMap::REVERSE_OBSTACLE, TDMap::REVERSE},
    {TDMap::REVERSE, TDMap::BASE, TDMap::BASE},
    {TDMap::REVERSE_FLYING, TDMap::BASE_FLYING, TDMap::BASE_FLYING},
    {TDMap::REVERSE_OBSTACLE, TDMap::BASE_OBSTACLE, TDMap::BASE},
    {TDMap::GEMS, TDMap::REVERSE, TDMap::REVERSE},
    {TDMap::GEMS_FLYING, TDMap::REVERSE_FLYING, TDMap::REVERSE_FLYING},
    {TDMap::GEMS_OBSTACLE, TDMap::REVERSE_OBSTACLE, TDMap::REVERSE},
    {TDMap::GEM, TDMap::GEM_ATTRACTORS, TDMap::GEM_ATTRACTORS},
    {TDMap::GEM_ATTRACTORS, TDMap::GEM, TDMap::GEM},
};

const ReverseRow* reverseRowOf(const std::string& layerId) {
  for (const ReverseRow& row : REVERSE_LAYERS) {
    // layerId is a std::string, so this compares the text and not the pointers.
    if (layerId == row.id) return &row;
  }
  return nullptr;
}

// Offsets are added in 64 bits: a tile beyond the int range is simply off the map.
bool tileOf(long long col, long long row, const math::MatrixBounds& bounds, int& tileCol, int& tileRow) {
  // The upper bounds are exclusive: on a map of 10 columns, column 9 passes and 10 fails. tileCol
  // and tileRow are written only on success, and the casts are lossless because the values have
  // passed the test.
  if (col < 0 || row < 0 || col >= bounds.cols || row >= bounds.rows) return false;
  tileCol = static_cast<int>(col);
  tileRow = static_cast<int>(row);
  return true;
}

}  // namespace

// The 0 by 0 empty layer gives queries something to read before init has run. The check looks at
// the member because the argument has been moved from by then.
TDMap::TDMap(std::shared_ptr<const MapDefinition> definition)
    : mapDefinition(std::move(definition)),
      m_emptyLayer(
          std::make_unique<tilemap::TileMapSafeLayer>(std::make_shared<const math::MatrixBounds>(0, 0))) {
  if (!mapDefinition) throw std::invalid_argument("TDMap needs a map definition");
}

// Before init and after disposal the bounds are 0 by 0, so every tile counts as out of the map and
// the bounds checks elsewhere need no separate test for a missing grid.
const math::MatrixBounds& TDMap::get_bounds() const { return m_tiles ? m_tiles->bounds : m_noBounds; }

void TDMap::init(const std::string& mapId, const std::string& mapSettingId, int cols, int rows) {
  id = mapId;
  settingId = mapSettingId;
  // The path map must exist before the loop below, since addPathLayer returns -1 without one. The
  // old ids are cleared too, as their positions refer to the map just replaced.
  m_pathMap = std::make_unique<tilemap::TileMap>(cols, rows);
  m_pathMap->set_diagonalMoves(true);
  m_emptyLayer = std::make_unique<tilemap::TileMapSafeLayer>(m_pathMap->bounds);
  m_pathLayers.clear();
  for (const std::string& layerId : mapDefinition->get_pathLayersIds()) addPathLayer(layerId);
  m_tiles = std::make_unique<math::Matrix<std::shared_ptr<MapTile>>>(cols, rows);
  for (int col = 0; col < cols; ++col) {
    // Each cell gets a MapTile of its own. markUpPathLayer and the object methods dereference
    // cells without a null test and rely on this.
    for (int row = 0; row < rows; ++row) m_tiles->set(col, row, std::make_shared<MapTile>());
  }
  objects.clear();
}

int TDMap::addPathLayer(const std::string& layerId) {
  if (!m_pathMap) return -1;
  m_pathMap->addLayer();
  // Layers are appended, so with three layers present the new one gets position 3. An id that is
  // already known is pointed at the new layer.
  const int position = m_pathMap->get_layersNum() - 1;
  m_pathLayers.insert_or_assign(layerId, position);
  return position;
}

// Unlike findLayer this lookup is silent: asking for an unknown id leaves no trace.
std::shared_ptr<tilemap::TileMapSafeLayer> TDMap::getPathLayer(const std::string& layerId) const {
  const auto found = m_pathLayers.find(layerId);
  if (found == m_pathLayers.end() || !m_pathMap) return nullptr;
  return m_pathMap->getLayer(found->second);
}

void TDMap::removePathLayer(const std::string& layerId) {
  const auto found = m_pathLayers.find(layerId);
  if (found == m_pathLayers.end()) return;
  const int position = found->second;
  m_pathLayers.erase(found);
  // The positions move only when the path map really dropped the layer. With "base" at 0, "gems"
  // at 1 and "reverse" at 2, removing "gems" brings "reverse" to 1.
  if (!m_pathMap || !m_pathMap->removeLayer(position)) return;
  // The layers after it moved down one position; so do their ids, which
  // would otherwise address their neighbours.
  for (auto& [otherId, otherPosition] : m_pathLayers) {
    if (otherPosition > position) --otherPosition;
  }
}

// The pointer is borrowed from the path map, so it must not be kept across init, removePathLayer
// or disposal.
tilemap::TileMapSafeLayer* TDMap::findLayer(const std::string& layerId) const {
  const auto found = m_pathLayers.find(layerId);
  if (found != m_pathLayers.end() && m_pathMap) {
    if (tilemap::TileMapSafeLayer* layer = m_pathMap->getLayer(found->second).get()) return layer;
  }
  // insert reports whether the id is new, which limits the trace to one per id even when walkers
  // ask again and again. The set is mutable because const queries come through here.
  if (m_tracedUnknownIds.insert(layerId).second) platform::trace(UNKNOWN_LAYER_TRACE + layerId);
  return nullptr;
}

const tilemap::TileMapLayer& TDMap::frontOf(const std::string& layerId) const {
  const tilemap::TileMapSafeLayer* layer = findLayer(layerId);
  return layer ? layer->front : m_emptyLayer->front;
}

tilemap::TileMapDynamicLayer* TDMap::backOf(const std::string& layerId) const {
  tilemap::TileMapSafeLayer* layer = findLayer(layerId);
  return layer ? &layer->back : nullptr;
}

// The tiles are the source of passability: each call copies it for the whole grid into the back
// before marking, so a changed tile type reaches a layer only through this method. The call costs
// a pass over the map plus the marking.
bool TDMap::markUpPathLayer(const std::string& layerId, bool dispatch) {
  tilemap::TileMapSafeLayer* layer = findLayer(layerId);
  if (layer == nullptr || !m_tiles) return false;
  const int cols = m_tiles->bounds.cols;
  const int rows = m_tiles->bounds.rows;
  for (int col = 0; col < cols; ++col) {
    for (int row = 0; row < rows; ++row)
      layer->back.setPassability(col, row, m_tiles->get(col, row)->isPassable(layerId));
  }
  layer->back.mark();
  // Leaving before accept is what keeps the old front in use. The edits stay in the back, so a
  // later call starts from them and can succeed once the way is open again.
  if (!layer->back.marked) return false;
  layer->accept();
  if (dispatch) signalMapRemarked.dispatch(layerId);
  return true;
}

std::shared_ptr<MapTile> TDMap::getTile(int col, int row) const {
  if (!m_tiles || m_tiles->bounds.isOutOfBounds(col, row)) return nullptr;
  return m_tiles->get(col, row);
}

// An entrance added here does not show in isEntrance until the layer's back has been accepted. The
// same delay holds for removeEntrance, addExit and removeExit.
void TDMap::addEntrance(const std::string& layerId, int col, int row) {
  if (tilemap::TileMapDynamicLayer* back = backOf(layerId)) back->addEntry(col, row);
}

void TDMap::removeEntrance(const std::string& layerId, int col, int row) {
  if (tilemap::TileMapDynamicLayer* back = backOf(layerId)) back->removeEntry(col, row);
}

std::optional<tilemap::TilePoint> TDMap::getStraightEntrance(const std::string& layerId, int col,
                                                             int row) const {
  return frontOf(layerId).getStraightEntry(col, row);
}

bool TDMap::isEntrance(const std::string& layerId, int col, int row) const {
  return frontOf(layerId).isEntry(col, row);
}

void TDMap::addExit(const std::string& layerId, int col, int row) {
  if (tilemap::TileMapDynamicLayer* back = backOf(layerId)) back->addExit(col, row);
}

void TDMap::removeExit(const std::string& layerId, int col, int row) {
  if (tilemap::TileMapDynamicLayer* back = backOf(layerId)) back->removeExit(col, row);
}

bool TDMap::hasExits(const std::string& layerId) const { return frontOf(layerId).hasExits(); }

bool TDMap::isExit(const std::string& layerId, int col, int row) const {
  return frontOf(layerId).isExit(col, row);
}

// Reads the accepted front, so walkers keep following a complete field while edits gather in the
// back.
std::optional<tilemap::TilePoint> TDMap::getNextTo(const std::string& layerId, int col, int row) const {
  return frontOf(layerId).getNextTo(col, row);
}

std::optional<tilemap::TilePoint> TDMap::getPrevTo(const std::string& layerId, int col, int row) const {
  return frontOf(layerId).getPrevTo(col, row);
}

std::optional<tilemap::TilePoint> TDMap::getRandomTo(const std::string& layerId, int col, int row) const {
  return frontOf(layerId).getRandomTo(col, row);
}

tilemap::TilePoint TDMap::getStraightExit(const std::string& layerId, int col, int row, int dx,
                                          int dy) const {
  return frontOf(layerId).getStraightExit(col, row, dx, dy);
}

std::vector<int> TDMap::getEntrances(const std::string& layerId) const {
  return frontOf(layerId).getEntries();
}

tilemap::TilePoint TDMap::getRandomExit(const std::string& layerId) const {
  return frontOf(layerId).getRandomExit();
}

// Tests the footprint cell by cell and stops at the first failure. It changes nothing, so it can
// serve as a preview. The object's pattern must be at least as large as its definition's
// footprint; a footprint with no cells passes.
bool TDMap::objectCanBePlaced(const MapObject& mapObject) const {
  const MapObjectDefinition& def = *mapObject.def;
  const math::MatrixBounds& bounds = get_bounds();
  bool first = true;
  const MapTileType* basis = nullptr;
  const MapObject* firstObject = nullptr;
  for (int i = 0; i < def.width; ++i) {
    for (int j = 0; j < def.height; ++j) {
      // With checkByPattern, void cells are exempt from all the tests, the map border included: an
      // object may hang over the edge with its void cells. Without it, the full rectangle has to
      // fit.
      if (def.checkByPattern && mapObject.pattern.get(i, j) == MapObjectDefinition::PATTERN_VOID) continue;
      int col = 0;
      int row = 0;
      if (!tileOf(static_cast<long long>(mapObject.col) + i, static_cast<long long>(mapObject.row) + j,
                  bounds, col, row))
        return false;
      const MapTile& tile = *m_tiles->get(col, row);
      if (def.checkBuildingAllowed && !tile.buildingAllowed) return false;
      if (!def.isEligibleTile(&tile, *mapDefinition)) return false;
      // Flat means that all tested cells share one basis, compared by address with the first
      // tested cell. The flag first is needed because a null basis is a valid value to compare
      // with: tiles without a basis match each other.
      if (def.checkFlat) {
        if (first) {
          basis = tile.basisType.get();
        } else if (tile.basisType.get() != basis) {
          return false;
        }
      }
      // The tested cells must all have the same object as the earliest placed one covering them,
      // or all have none. A 2 by 1 object with one cell on a platform and the other on bare ground
      // is refused.
      if (def.checkObjectsFlat) {
        const std::vector<std::shared_ptr<MapObject>> covering = getObjectsInTile(col, row);
        const MapObject* cover = covering.empty() ? nullptr : covering.front().get();
        if (first) {
          firstObject = cover;
        } else if (cover != firstObject) {
          return false;
        }
      }
      first = false;
    }
  }
  return true;
}

// Visits map coordinates, not pattern ones: cell (1, 0) of an object at (5, 3) is reported as (6,
// 3). Void cells and cells off the map are skipped, so visitors may index m_tiles without a check.
template <class Visit>
void TDMap::forEachPatternCell(const MapObject& mapObject, Visit visit) const {
  const MapPattern& pattern = mapObject.pattern;
  for (int i = 0; i < pattern.bounds.cols; ++i) {
    for (int j = 0; j < pattern.bounds.rows; ++j) {
      const std::string& value = pattern.get(i, j);
      if (value == MapObjectDefinition::PATTERN_VOID) continue;
      int col = 0;
      int row = 0;
      if (tileOf(static_cast<long long>(mapObject.col) + i, static_cast<long long>(mapObject.row) + j,
                 get_bounds(), col, row))
        visit(col, row, value);
    }
  }
}

// Edits only the backs of the layers. Markers that are neither entrance nor exit are passed over,
// and so are those whose patternId names no path layer of this map.
void TDMap::applyMarkers(const MapObject& mapObject, bool add) {
  for (const MapMarker& marker : mapObject.markers) {
    const bool entrance = marker.name == ENTRANCE_MARKER;
    if (!entrance && marker.name != EXIT_MARKER) continue;
    tilemap::TileMapDynamicLayer* back = backOf(marker.patternId);
    if (back == nullptr) continue;
    const int col = mapObject.col + marker.col;
    const int row = mapObject.row + marker.row;
    // Adding relies on addObject having checked the position of every such marker; removal makes
    // its own bounds test and skips what lies outside.
    if (add) {
      entrance ? back->addEntry(col, row) : back->addExit(col, row);
    } else if (!back->bounds->isOutOfBounds(col, row)) {
      entrance ? back->removeEntry(col, row) : back->removeExit(col, row);
    }
  }
}

// A null object or a failed placement test returns without a word, so a caller who needs to know
// the outcome has to ask objectCanBePlaced or look in objects.
void TDMap::addObject(const std::shared_ptr<MapObject>& mapObject) {
  if (!mapObject || !objectCanBePlaced(*mapObject)) return;
  // Everything is checked before anything changes.
  forEachPatternCell(*mapObject, [&](int, int, const std::string& typeId) {
    // Only cells on the map are looked up, as forEachPatternCell leaves out the others. An unknown
    // type in a cell beyond the edge therefore does not throw.
    if (!mapDefinition->getTileTypeById(typeId)) {
      throw std::runtime_error(UNKNOWN_TILE_TYPE + id + UNKNOWN_TILE_TYPE_OBJECT + mapObject->def->id +
                               UNKNOWN_TILE_TYPE_TAIL + typeId + UNKNOWN_TILE_TYPE_END);
    }
  });
  for (const MapMarker& marker : mapObject->markers) {
    if (marker.name != ENTRANCE_MARKER && marker.name != EXIT_MARKER) continue;
    const long long col = static_cast<long long>(mapObject->col) + marker.col;
    const long long row = static_cast<long long>(mapObject->row) + marker.row;
    int tileCol = 0;
    int tileRow = 0;
    // A marker off the map matters only if its layer exists, since applyMarkers ignores the
    // others. The sums are 64-bit so that the comparison and the message show the true position.
    if (getPathLayer(marker.patternId) && !tileOf(col, row, get_bounds(), tileCol, tileRow)) {
      if (marker.name == ENTRANCE_MARKER) throw std::runtime_error(TILE_OUT_OF_MAP);
      throw std::runtime_error(std::string(TILE_OUT_OF_MAP) + "(Tile " + std::to_string(col) + ", " +
                               std::to_string(row) + ")");
    }
  }

  objects.push_back(mapObject);
  forEachPatternCell(*mapObject, [&](int col, int row, const std::string& typeId) {
    m_tiles->get(col, row)->setType(mapDefinition->getTileTypeById(typeId));
  });
  applyMarkers(*mapObject, true);
}

void TDMap::removeObject(const std::shared_ptr<MapObject>& mapObject) {
  const auto found = std::find(objects.begin(), objects.end(), mapObject);
  // An object that is not on the map changes nothing and sends no signal.
  if (found == objects.end()) return;
  objects.erase(found);
  forEachPatternCell(*mapObject, [&](int col, int row, const std::string& typeId) {
    m_tiles->get(col, row)->clearType(mapDefinition->getTileTypeById(typeId));
  });
  applyMarkers(*mapObject, false);
  // Sent last, so listeners find the object gone from the list, the tiles and the backs. The
  // fronts still hold the old marking at this point.
  signalMapObjectRemoved.dispatch(mapObject);
}

// Returns the objects in the order they were placed, which objectCanBePlaced relies on when it
// takes the first. A void cell does not cover its tile, even inside the footprint.
std::vector<std::shared_ptr<MapObject>> TDMap::getObjectsInTile(int col, int row) const {
  std::vector<std::shared_ptr<MapObject>> found;
  for (const std::shared_ptr<MapObject>& object : objects) {
    // Turns the map tile into a cell of the object: for an object at column 5 with width 2, column
    // 6 gives 1, and column 7 gives 2 and is rejected.
    const long long i = static_cast<long long>(col) - object->col;
    const long long j = static_cast<long long>(row) - object->row;
    if (i < 0 || j < 0 || i >= object->def->width || j >= object->def->height) continue;
    if (object->pattern.get(static_cast<int>(i), static_cast<int>(j)) == MapObjectDefinition::PATTERN_VOID)
      continue;
    found.push_back(object);
  }
  return found;
}

// A position off the map gives a null tile, for which isEligibleTile answers false.
bool TDMap::checkEligibleTileTypes(const MapObject& mapObject, int col, int row) const {
  return mapObject.def->isEligibleTile(getTile(col, row).get(), *mapDefinition);
}

void TDMap::addGem(const std::shared_ptr<GemObject>& gem, bool markUp, bool dispatch) {
  if (!gem) return;
  const int col = gem->get_col();
  const int row = gem->get_row();
  // The exits first: a gem off the map fails before it is listed. A gem can
  // fall where a layer's walkers cannot go (a carrier shot down over water):
  // it is no goal of that layer, rather than a marking that fails for the
  // whole map and stops the mission.
  const std::shared_ptr<MapTile> tile = getTile(col, row);
  for (const char* layerId : GEM_LAYERS) {
    // Passability comes from the tile itself, so the answer is current even if the layer has not
    // been marked since the tile changed.
    if (!tile || tile->isPassable(layerId)) addExit(layerId, col, row);
  }
  m_gems.push_back(gem);
  if (markUp) {
    // Each accepted layer announces its own id; the signal without an id then closes the batch,
    // whether or not every marking succeeded.
    for (const char* layerId : GEM_LAYERS) markUpPathLayer(layerId, true);
    signalMapRemarked.dispatch(std::nullopt);
  }
  if (dispatch) signalGemAdded.dispatch(gem);
}

void TDMap::removeGem(const std::shared_ptr<GemObject>& gem, bool markUp, bool dispatch) {
  if (!gem) return;
  const int col = gem->get_col();
  const int row = gem->get_row();
  // Exits are not counted per gem, so the tile has to stay an exit while another gem lies there.
  // In that case the layers are unchanged and the marking is skipped as well.
  bool othersOnTile = false;
  for (std::size_t i = 0; i < m_gems.size();) {
    if (m_gems[i] == gem) {
      m_gems.erase(m_gems.begin() + static_cast<std::ptrdiff_t>(i));
      // After an erase the next gem sits at the same index, so i must not advance.
      continue;
    }
    if (m_gems[i]->get_col() == col && m_gems[i]->get_row() == row) othersOnTile = true;
    ++i;
  }
  if (!othersOnTile) {
    if (!get_bounds().isOutOfBounds(col, row)) {
      for (const char* layerId : GEM_LAYERS) removeExit(layerId, col, row);
    }
    if (markUp) {
      bool anyFailed = false;
      for (const char* layerId : GEM_LAYERS) {
        tilemap::TileMapSafeLayer* layer = findLayer(layerId);
        // Layers marked successfully have announced themselves by now; only the failed ones go on
        // to the forced accept.
        if (layer == nullptr || markUpPathLayer(layerId, true)) continue;
        // With no gem left no entry is reached; walkers still get the empty field.
        layer->accept();
        anyFailed = true;
      }
      // The forced accept sends no signal of its own, so one without an id stands for all layers
      // that took that way.
      if (anyFailed) signalMapRemarked.dispatch(std::nullopt);
    }
  }
  if (dispatch) signalGemRemoved.dispatch(gem);
}

// removeGem reads the tile from the gem, which already stands at its new place. The gem is
// therefore put back on the old tile for the removal and then returned to its exact x and y, kept
// as doubles to save any fraction. The removal does not mark, so the layers are marked once, in
// addGem, and neither gem signal is sent.
void TDMap::moveGem(const std::shared_ptr<GemObject>& gem, int col, int row) {
  if (!gem) return;
  const double x = gem->x;
  const double y = gem->y;
  gem->setPosition(col, row);
  removeGem(gem, false, false);
  gem->setPosition(x, y);
  addGem(gem, true, false);
}

// With several gems on one tile, the one listed first is returned.
std::shared_ptr<GemObject> TDMap::getGemInTile(int col, int row) const {
  for (const std::shared_ptr<GemObject>& gem : m_gems) {
    if (gem->get_col() == col && gem->get_row() == row) return gem;
  }
  return nullptr;
}

void TDMap::addGemAttractor(int col, int row) {
  // Like a gem, an attractor where gems cannot walk draws none of them.
  const std::shared_ptr<MapTile> tile = getTile(col, row);
  if (!tile || tile->isPassable(GEM_ATTRACTORS)) addExit(GEM_ATTRACTORS, col, row);
  // Without the layer the edit did nothing, off the map too: count nothing.
  if (get_bounds().isOutOfBounds(col, row)) return;
  // A new entry starts at zero, so the first attractor makes it 1. The count also rises on a tile
  // that got no exit, which lets removeGemAttractor treat both kinds of tile alike.
  ++m_gemAttractors[get_bounds().getPlainIndex(col, row)];
  markUpPathLayer(GEM_ATTRACTORS, false);
  signalGemAttractorAdded.dispatch(col, row);
}

void TDMap::removeGemAttractor(int col, int row) {
  const auto found = m_gemAttractors.find(get_bounds().getPlainIndex(col, row));
  if (found == m_gemAttractors.end()) return;
  // With two attractors on a tile the first removal leaves 1 and the exit stays; the second
  // reaches 0 and takes both the entry and the exit away. Dropping the entry matters because
  // hasGemAttractors only asks whether the map is empty.
  if (--found->second == 0) {
    m_gemAttractors.erase(found);
    removeExit(GEM_ATTRACTORS, col, row);
  }
  markUpPathLayer(GEM_ATTRACTORS, false);
  signalGemAttractorRemoved.dispatch(col, row);
}

std::optional<std::string> TDMap::getReverseLayer(const std::string& layerId) {
  const ReverseRow* row = reverseRowOf(layerId);
  if (row == nullptr) return std::nullopt;
  return std::string(row->reverse);
}

std::optional<std::string> TDMap::getFearReverseLayer(const std::string& layerId) {
  const ReverseRow* row = reverseRowOf(layerId);
  if (row == nullptr) return std::nullopt;
  return std::string(row->fearReverse);
}

// The signals go first, before the data their listeners might ask for. m_emptyLayer is kept, so a
// later path query still gets an answer, and get_bounds falls back to 0 by 0. The base class is
// disposed last.
void TDMap::customDispose() {
  signalMapObjectRemoved.dispose();
  signalGemAttractorRemoved.dispose();
  signalGemAttractorAdded.dispose();
  signalGemRemoved.dispose();
  signalGemAdded.dispose();
  signalMapRemarked.dispose();
  m_gems.clear();
  objects.clear();
  m_tiles.reset();
  m_pathMap.reset();
  m_pathLayers.clear();
  core::VltBaseObject::customDispose();
}

}  // namespace veltmark::tdengine::map
