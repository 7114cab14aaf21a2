// The map picture: ground, upland with its Wang variants and water holes,
// transition strips, wall and pit corners, caves, forests, high ground and
// holy places, drawn once per mission from "MapViewSettings.xml".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ids/IMG_ID.h"
#include "mission/mapview/GroundSlivers.h"
#include "mission/mapview/MapView.h"
#include "platform/Random.h"
#include "platform/Trace.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/graphic/util/VltWangTiles4x4.h"
#include "veltmark/math/MatrixBounds.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/tdengine/map/MapTileType.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlElement.h"
#include "veltmark/xml/XmlReader.h"

namespace mission {

namespace {

using veltmark::graphic::IVltAnimation;
using veltmark::graphic::VltViewObjectContainer;
using veltmark::tdengine::map::MapTileType;
using veltmark::xml::XmlElement;

const char* const SETTINGS_FILE = "MapViewSettings.xml";
const char* const NO_SETTING = " has no setting \"";
const char* const NO_SETTING_TAIL = "\" and no setting \"default\"";
const char* const IN_SETTING = ", setting \"";
const char* const FOREST_NOT_UPLAND = "forests has no colour for a forest on ";
const char* const FOREST_NO_VARIANT = " has no forestImage with objectImageId \"";
const char* const ZERO_SIZE_GROUND =
    "MapView.createGroundLayer(): ground art of width or height 0, fill stopped: ";

const char* const DEFAULT_SETTING = "default";
const char* const IMAGE_ID = "imageId";
const char* const FORESTS = "forests";
const char* const FOREST_IMAGE = "forestImage";

// The ground starts this far left of the map so that the strip under the
// left border columns is covered too.
constexpr double GROUND_START_X = -200;
// Every build of the same map gets the same upland variants.
constexpr int WANG_SEED = 1234567;

// The water's sheet of 4 x 4 tiles, when the setting has one: open water
// then repeats every four tiles instead of every tile.
const char* const WATER_SHEET = "water";
// The scatter of a setting: "scatter/item" elements, each a picture, the
// tile kind it lies on and its chance per tile.
const char* const SCATTER = "scatter";
const char* const SCATTER_ITEM = "item";  // quoted-names: an element of the map file
const char* const SCATTER_CHANCE = "chance";
// Scatter keeps this far from its tile's edges, where the walls, strips and
// shores of the neighbours lie.
constexpr double SCATTER_MARGIN = 10;

const char* const GRASS = "grass";
const char* const ROCK = "rock";
const char* const SNOW = "snow";
const char* const ROAD = "road";
const char* const HOLE = "hole";

// ---- Reading the setting ----------------------------------------------------------

// "MapViewSettings.xml, setting "<name>": " - the start of every reading error,
// so that the file's author finds the setting at fault.
std::string settingPrefix(const XmlElement& setting) {
  return std::string(SETTINGS_FILE) + IN_SETTING + setting.attributeText("name") + "\": ";
}

XmlElement requireIn(const XmlElement& setting, const XmlElement& parent, const char* childName) {
  XmlElement child = parent.firstChild(childName);
  if (!child) {
    throw std::runtime_error(settingPrefix(setting) +
                             veltmark::xml::XmlReader::missingElementText(parent.name(), childName));
  }
  return child;
}

std::string requireImageId(const XmlElement& setting, const XmlElement& element) {
  std::optional<std::string> id = element.attribute(IMAGE_ID);
  if (!id) {
    throw std::runtime_error(settingPrefix(setting) +
                             veltmark::xml::XmlReader::missingAttributeText(element.name(), IMAGE_ID));
  }
  return *id;
}

// The imageId of the element at the path below parent ("a/b/c").
std::string imageIdAt(const XmlElement& setting, XmlElement parent, const std::string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string name =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    parent = requireIn(setting, parent, name.c_str());
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return requireImageId(setting, parent);
}

// ---- Transition tables ----------------------------------------------------------

struct BorderRow {
  const char* element;
  const char* keys[3];
};

// Left-right (or top-bottom) type pairs; both orders share one picture.
struct PairRow {
  const char* element;
  const char* keys[2];
};

// A strip's picture has the first kind of its element's name (green before
// red before blue) on its left or top side: where the pair meets the other
// way round, the map mirrors it about the tile line.
bool reversedPair(const MapTileType& first, const MapTileType& second) {
  const auto rank = [](const std::string& id) { return id == "grass" ? 0 : id == "rock" ? 1 : 2; };
  return rank(first.id) > rank(second.id);
}

const PairRow PAIR_ROWS[] = {
    {"GreenBlue", {"grass_snow", "snow_grass"}},
    {"GreenRed", {"grass_rock", "rock_grass"}},
    {"RedBlue", {"snow_rock", "rock_snow"}},
};

// Corner keys list the four tiles around a grid corner clockwise from the
// top-left: "u" upland, "r" road (or the other kind of low ground), "w"
// water, "v" outside the map.
const BorderRow WALL_ROWS[] = {
    {"outside/se", {"urrr"}},
    {"outside/sw", {"rurr"}},
    {"outside/ne", {"rrru"}},
    {"outside/nw", {"rrur"}},
    {"inside/nw", {"uuru"}},
    {"inside/ne", {"uuur"}},
    {"inside/sw", {"uruu"}},
    {"inside/se", {"ruuu"}},
    {"cross/nwse", {"urur"}},
    {"cross/swne", {"ruru"}},
    {"side/north", {"rruu", "rvvu", "vruv"}},
    {"side/south", {"uurr", "uvvr", "vurv"}},
    {"side/east", {"urru", "vvru", "urvv"}},
    {"side/west", {"ruur", "vvur", "ruvv"}},
};

// The water table's keys are the wall keys with "u" read as "w" and "r" kept.
std::string waterKey(std::string key) {
  for (char& letter : key) {
    if (letter == 'u') letter = 'w';
  }
  return key;
}

// The reading errors of the elements a table entry would have come from.
// The tables are read whole, but an element is only required where the map
// needs it: a setting without pit edges serves a map without holes.
struct MissingBorders {
  std::map<std::string, std::string> hor, vert, cross, water;
  void clear() {
    hor.clear();
    vert.clear();
    cross.clear();
    water.clear();
  }
};
MissingBorders s_missingBorders;

// The pieces that come in several shapes: an element's "variants" attribute
// n says that its art id is the first of n pictures, the id itself and the
// id with "_1" to "_<n-1>" appended. The build picks one by a hash of the
// tile, so that a long border does not repeat its piece tile after tile.
const char* const VARIANTS = "variants";

int variantCountOf(const XmlElement& setting, const XmlElement& element) {
  const std::optional<std::string> text = element.attribute(VARIANTS);
  if (!text) return 1;
  const std::optional<long long> count = veltmark::xml::XmlReader::readInteger(*text);
  if (!count || *count < 1 || *count > 9) {
    throw std::runtime_error(settingPrefix(setting) + element.name() + " has no count of 1 to 9 in its " +
                             VARIANTS + ": \"" + *text + "\"");
  }
  return static_cast<int>(*count);
}

// The chance per tile of a scatter item, read whole: "0.05x" is no chance.
double scatterChanceOf(const XmlElement& setting, const XmlElement& item) {
  const std::string text = item.attributeText(SCATTER_CHANCE);
  if (const std::optional<double> chance = veltmark::xml::XmlReader::readWholeNumber(text)) return *chance;
  throw std::runtime_error(settingPrefix(setting) + "scatter: item \"" + item.attributeText(IMAGE_ID) +
                           "\" has no number for its " + SCATTER_CHANCE + ": \"" + text + "\"");
}

// The art id of variant `index` of a piece.
std::string variantId(const std::string& id, int index) {
  return index == 0 ? id : id + "_" + std::to_string(index);
}

std::optional<std::string> lookUp(const std::map<std::string, std::string>& table,
                                  const std::map<std::string, std::string>& missing, const std::string& key) {
  if (const auto found = table.find(key); found != table.end()) return found->second;
  if (const auto error = missing.find(key); error != missing.end()) throw std::runtime_error(error->second);
  return std::nullopt;
}

// Fills table (or, when the element is missing, missing) under every key.
template <class Keys>
void fillRow(const XmlElement& setting, const XmlElement& parent, const std::string& path, const Keys& keys,
             std::map<std::string, std::string>& table, std::map<std::string, std::string>& missing,
             std::map<std::string, int>& variantCounts) {
  std::string id;
  try {
    id = imageIdAt(setting, parent, path);
  } catch (const std::runtime_error& error) {
    for (const std::string& key : keys) missing[key] = error.what();
    return;
  }
  XmlElement element = parent;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = path.find('/', start);
    element =
        element.firstChild(path.substr(start, slash == std::string::npos ? slash : slash - start).c_str());
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // A piece that is missing matters only to a map that needs it; a count that
  // is no count is a fault of the file whatever the map.
  variantCounts[id] = variantCountOf(setting, element);
  for (const std::string& key : keys) table[key] = id;
}

// ---- Views ---------------------------------------------------------------------

void place(const MapView::ViewPtr& view, const MapView::ViewPtr& layer, double x, double y) {
  view->set_x(x);
  view->set_y(y);
  if (auto* container = dynamic_cast<VltViewObjectContainer*>(layer.get())) container->addChild(view);
}

// Animations start at a random frame so that neighbours do not move in step.
// A placeholder that is no animation keeps its picture.
void gotoRandomFrame(const MapView::ViewPtr& view) {
  if (auto* animation = dynamic_cast<IVltAnimation*>(view.get())) {
    animation->gotoFrame(static_cast<int>(std::floor(platform::random() * animation->get_totalFrames())) + 1);
  }
}

const MapTileType* typeAt(const MapView::TDMap& map, int col, int row) {
  const std::shared_ptr<veltmark::tdengine::map::MapTile> tile = map.getTile(col, row);
  return tile ? tile->basisType.get() : nullptr;
}

bool isUpland(const MapTileType& type) { return type.id == GRASS || type.id == ROCK || type.id == SNOW; }

// The setting of the build under way: the steps that are handed only a part
// of it name it in their errors.
XmlElement s_buildSetting;

struct BuildSettingScope {
  explicit BuildSettingScope(const XmlElement& setting) { s_buildSetting = setting; }
  ~BuildSettingScope() { s_buildSetting = XmlElement(); }
  BuildSettingScope(const BuildSettingScope&) = delete;
  BuildSettingScope& operator=(const BuildSettingScope&) = delete;
};

}  // namespace

// ---- The build ---------------------------------------------------------------------

namespace {

void collectSettingArt(const XmlElement& setting, const XmlElement& element, const std::string& path,
                       std::vector<MapView::SettingArt>& out) {
  for (const MapView::XmlElement& child : element.children()) {
    const std::string childPath = path.empty() ? child.name() : path + "/" + child.name();
    if (childPath == std::string(SCATTER) + "/" + SCATTER_ITEM) scatterChanceOf(setting, child);
    if (const auto id = child.attribute(IMAGE_ID)) {
      const bool animation = childPath == "basisTiles/hole1" || childPath.starts_with("borders/holes/") ||
                             childPath == "highGround";
      if (animation || childPath.starts_with("borders/") || childPath.starts_with("basisTilesTransitions/")) {
        // A piece in several shapes names them all.
        const int count = variantCountOf(setting, child);
        for (int index = 0; index < count; ++index)
          out.push_back({variantId(*id, index), animation, childPath});
      } else if (childPath.starts_with("basisTiles/")) {
        // The Wang pieces and the water's sheet: column digit, then row digit
        // of the 4 x 4 set; the water's tiles are animations.
        const bool water = childPath == std::string("basisTiles/") + WATER_SHEET;
        for (int row = 0; row < 4; ++row) {
          for (int col = 0; col < 4; ++col)
            out.push_back({*id + "_" + std::to_string(col) + std::to_string(row), water, childPath});
        }
      } else {
        out.push_back({*id, false, childPath});
      }
    }
    collectSettingArt(setting, child, childPath, out);
  }
}

}  // namespace

std::vector<MapView::SettingArt> MapView::getSettingArt(const XmlElement& setting) {
  std::vector<SettingArt> art;
  collectSettingArt(setting, setting, "", art);
  return art;
}

void MapView::buildMapView(const veltmark::xml::XmlDocument& settings, TDMap& map, const ViewPtr& container) {
  const XmlElement root = settings.root();
  cols = map.get_bounds().cols;
  rows = map.get_bounds().rows;
  createViewportBlock();

  XmlElement match;
  XmlElement fallback;
  for (const XmlElement& candidate : root.children("setting")) {
    const std::optional<std::string> name = candidate.attribute("name");
    if (!name) continue;
    if (*name == map.settingId) match = candidate;
    if (*name == DEFAULT_SETTING) fallback = candidate;
  }
  const XmlElement setting = match ? match : fallback;
  if (!setting)
    throw std::runtime_error(std::string(SETTINGS_FILE) + NO_SETTING + map.settingId + NO_SETTING_TAIL);

  m_objectImageSet.clear();
  // Held weakly: the map may go before the picture.
  const std::shared_ptr<TDMap> listened = m_listenedMap.lock();
  if (listened.get() != &map) {
    if (listened) listened->signalMapObjectRemoved.removeSlot(this, &MapView::onMapObjectRemoved);
    map.signalMapObjectRemoved.addSlot(this, &MapView::onMapObjectRemoved);
    m_listenedMap = veltmark::core::sharedAs<TDMap>(&map);
  }

  // A sliver beside water is drawn as the water of its neighbour.
  const std::vector<bool> drawnAsWater = tilesDrawnAsWater(map);
  const MapTileType* water = nullptr;
  for (int row = 0; row < rows && water == nullptr; ++row) {
    for (int col = 0; col < cols && water == nullptr; ++col) {
      const MapTileType* type = typeAt(map, col, row);
      if (type != nullptr && type->id == HOLE) water = type;
    }
  }
  m_shownTypes.assign(drawnAsWater.size(), nullptr);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const std::size_t at = static_cast<std::size_t>(col + row * cols);
      m_shownTypes[at] = drawnAsWater[at] ? water : typeAt(map, col, row);
    }
  }

  const BuildSettingScope scope(setting);
  createGroundLayer(map, *ref_viewManager, setting);
  // Null when absent: only a map with upland or holes needs it.
  createUplandLayer(container, map, setting.firstChild("basisTiles"));
  createScatter(map, setting);
  createBorders(map, setting);
  createTreesAndCaves(map, setting);
  updateHolyPlaceView(map, container);
}

const MapView::MapTileType* MapView::shownTypeAt(const TDMap& map, int col, int row) const {
  if (col < 0 || row < 0 || col >= cols || row >= rows) return nullptr;
  const std::size_t at = static_cast<std::size_t>(col + row * cols);
  return at < m_shownTypes.size() ? m_shownTypes[at] : typeAt(map, col, row);
}

void MapView::createGroundLayer(const TDMap& /*map*/, veltmark::graphic::IVltViewManager& viewManager,
                                const XmlElement& setting) {
  const std::string id = imageIdAt(setting, setting, "groundTile");
  const ViewPtr layer = getLayer("background");
  const double width = mapViewRect->width;
  const double height = mapViewRect->height;
  // Each step advances by the size of the picture just placed, so a picture
  // of size 0 (the empty placeholder of a manager without atlases) would
  // never finish the fill.
  auto zeroSize = [&id](double size) {
    if (size > 0) return false;
    platform::trace(ZERO_SIZE_GROUND + id);
    return true;
  };
  // The ground also runs on under the border columns right of the map, where
  // a road leaves it: the fog there thins toward the map and would show the
  // dark behind it.
  const double right = width + tile_border_len * MAP_TILE_SIDE;
  for (double x = GROUND_START_X; x < right;) {
    ViewPtr last;
    for (double y = 0; y < height;) {
      last = viewManager.createBitmap(id);
      place(last, layer, x, y);
      const double step = last->get_height();
      if (zeroSize(step)) return;
      y += step;
    }
    if (!last) return;  // a map without rows has no ground
    const double step = last->get_width();
    if (zeroSize(step)) return;
    x += step;
  }
}

void MapView::createUplandLayer(const ViewPtr& /*container*/, const TDMap& map,
                                const XmlElement& basisTiles) {
  const veltmark::graphic::util::VltWangTiles4x4 wangTiles(cols + 2 * tile_border_len, rows, WANG_SEED);
  const veltmark::math::MatrixBounds tileSetBounds(4, 4);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col)
      drawUplandTile(map, wangTiles, tileSetBounds, col, row, basisTiles, true, 0);
    for (int j = 1; j <= tile_border_len; ++j) {
      drawUplandTile(map, wangTiles, tileSetBounds, 0, row, basisTiles, false, -j);
      drawUplandTile(map, wangTiles, tileSetBounds, cols - 1, row, basisTiles, false, j);
    }
  }
}

void MapView::drawUplandTile(const TDMap& map, const veltmark::graphic::util::VltWangTiles4x4& wangTiles,
                             const veltmark::math::MatrixBounds& tileSetBounds, int col, int row,
                             const XmlElement& basisTiles, bool inMap, int shift) {
  const int s = inMap ? 0 : shift;
  const MapTileType* type = shownTypeAt(map, col, row);
  if (type == nullptr) return;
  const XmlElement& setting = s_buildSetting;
  // The art of this tile's kind; basisTiles is null when the setting has none.
  auto basis = [&](const char* name) {
    if (!basisTiles) requireIn(setting, setting, "basisTiles");
    return requireImageId(setting, requireIn(setting, basisTiles, name));
  };
  const double x = (s + col) * MAP_TILE_SIDE;
  const double y = row * MAP_TILE_SIDE;
  const char* colour = type->id == GRASS  ? "green"
                       : type->id == ROCK ? "red"
                       : type->id == SNOW ? "blue"
                                          : nullptr;
  if (colour != nullptr) {
    const std::string id = basis(colour);
    const int k = wangTiles.getTileIndex(tile_border_len + s + col, row);
    const std::string suffix =
        "_" + std::to_string(tileSetBounds.getColByIndex(k)) + std::to_string(tileSetBounds.getRowByIndex(k));
    ViewPtr tile = ref_viewManager->createBitmap(id + suffix);
    tile->set_scaleX(error_scale);
    tile->set_scaleY(error_scale);
    place(tile, getLayer("upland"), x, y - UPLAND_Z);
  } else if (type->id == HOLE) {
    ViewPtr water;
    if (basisTiles && basisTiles.firstChild(WATER_SHEET)) {
      // The sheet's tiles move in step, so that the water runs on across
      // them; the tile is the one of this column and row in the sheet.
      const auto wrap = [](int i) { return std::to_string(((i % 4) + 4) % 4); };
      water = ref_viewManager->createAnimation(basis(WATER_SHEET) + "_" + wrap(s + col) + wrap(row));
    } else {
      water = ref_viewManager->createAnimation(basis("hole1"));
      gotoRandomFrame(water);
    }
    water->set_scaleX(error_scale);
    water->set_scaleY(error_scale);
    place(water, getLayer("water"), x, y);
  }
  // Road and any other type: the ground shows through.
}

// ---- Scatter -----------------------------------------------------------------------

namespace {

std::uint32_t mixHash(std::uint32_t h, std::uint32_t value) {
  h ^= value + 0x9E3779B9u + (h << 6) + (h >> 2);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

std::uint32_t textHash(std::uint32_t h, const std::string& text) {
  for (const char c : text) h = mixHash(h, static_cast<unsigned char>(c));
  return h;
}

// A value in [0, 1) from a hash.
double unitOf(std::uint32_t h) { return (h >> 8) * (1.0 / 16777216.0); }

}  // namespace

void MapView::createScatter(const TDMap& map, const XmlElement& setting) {
  const XmlElement scatter = setting.firstChild(SCATTER);
  if (!scatter) return;
  struct Item {
    std::string id;
    std::string on;
    double chance = 0;
  };
  std::vector<Item> items;
  for (const XmlElement& element : scatter.children(SCATTER_ITEM)) {
    items.push_back(
        {requireImageId(setting, element), element.attributeText("on"), scatterChanceOf(setting, element)});
  }
  // Where a piece lies comes from the map itself (its size, setting and
  // tiles) and the tile's place: the same map always gets the same scatter.
  std::uint32_t seed =
      mixHash(mixHash(0x5CA77E12u, static_cast<std::uint32_t>(cols)), static_cast<std::uint32_t>(rows));
  seed = textHash(seed, map.settingId);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const MapTileType* type = shownTypeAt(map, col, row);
      seed = textHash(seed, type ? type->id : std::string());
    }
  }
  const double side = MAP_TILE_SIDE;
  const double span = side - 2 * SCATTER_MARGIN;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const MapTileType* type = shownTypeAt(map, col, row);
      if (type == nullptr) continue;
      const std::uint32_t at =
          mixHash(mixHash(seed, static_cast<std::uint32_t>(col)), static_cast<std::uint32_t>(row));
      // One piece at most per tile: the items share the draw in their order.
      double draw = unitOf(at);
      for (const Item& item : items) {
        if (item.on != type->id) continue;
        if (draw >= item.chance) {
          draw -= item.chance;
          continue;
        }
        const double x = col * side + SCATTER_MARGIN + unitOf(mixHash(at, 1)) * span;
        const double y = row * side + SCATTER_MARGIN + unitOf(mixHash(at, 2)) * span;
        const bool upland = isUpland(*type);
        place(ref_viewManager->createBitmap(item.id), getLayer(upland ? "upland" : "ground"), x,
              upland ? y - UPLAND_Z : y);
        break;
      }
    }
  }
}

// ---- Transitions, walls and pit edges ------------------------------------------------

void MapView::prepareBordersInfo(const XmlElement& setting) {
  m_horBorders.clear();
  m_vertBorders.clear();
  m_crossBorders.clear();
  m_waterCrossBorders.clear();
  s_missingBorders.clear();
  m_variantCounts.clear();

  for (const PairRow& row : PAIR_ROWS) {
    const std::vector<std::string> keys(std::begin(row.keys), std::end(row.keys));
    const std::string vertical = std::string("basisTilesTransitions/vertical") + row.element;
    const std::string horizontal = std::string("basisTilesTransitions/horizontal") + row.element;
    fillRow(setting, setting, vertical, keys, m_horBorders, s_missingBorders.hor, m_variantCounts);
    fillRow(setting, setting, horizontal, keys, m_vertBorders, s_missingBorders.vert, m_variantCounts);
  }
  for (const BorderRow& row : WALL_ROWS) {
    std::vector<std::string> keys;
    for (const char* key : row.keys) {
      if (key != nullptr) keys.emplace_back(key);
    }
    std::vector<std::string> waterKeys;
    for (const std::string& key : keys) waterKeys.push_back(waterKey(key));
    fillRow(setting, setting, std::string("borders/walls/") + row.element, keys, m_crossBorders,
            s_missingBorders.cross, m_variantCounts);
    fillRow(setting, setting, std::string("borders/holes/") + row.element, waterKeys, m_waterCrossBorders,
            s_missingBorders.water, m_variantCounts);
  }
}

std::optional<std::string> MapView::getHorBorder(const MapTileType* a, const MapTileType* b) {
  if (a == nullptr || b == nullptr) return std::nullopt;
  return lookUp(m_horBorders, s_missingBorders.hor, a->id + "_" + b->id);
}

std::optional<std::string> MapView::getVertBorder(const MapTileType* a, const MapTileType* b) {
  if (a == nullptr || b == nullptr) return std::nullopt;
  return lookUp(m_vertBorders, s_missingBorders.vert, a->id + "_" + b->id);
}

std::optional<std::string> MapView::getUplandRoadKey(const MapTileType* type) {
  if (type == nullptr) return "v";
  if (isUpland(*type)) return "u";
  if (type->id == ROAD || type->id == HOLE) return "r";
  return std::nullopt;
}

std::optional<std::string> MapView::getWaterRoadKey(const MapTileType* type) {
  if (type == nullptr) return "v";
  if (isUpland(*type) || type->id == ROAD) return "r";
  if (type->id == HOLE) return "w";
  return std::nullopt;
}

std::optional<std::string> MapView::getCrossBorder(const MapTileType* tl, const MapTileType* tr,
                                                   const MapTileType* br, const MapTileType* bl) {
  std::string key;
  for (const MapTileType* type : {tl, tr, br, bl}) {
    const std::optional<std::string> letter = getUplandRoadKey(type);
    if (!letter) return std::nullopt;
    key += *letter;
  }
  return lookUp(m_crossBorders, s_missingBorders.cross, key);
}

std::optional<std::string> MapView::getWaterCrossBorder(const MapTileType* tl, const MapTileType* tr,
                                                        const MapTileType* br, const MapTileType* bl) {
  std::string key;
  for (const MapTileType* type : {tl, tr, br, bl}) {
    const std::optional<std::string> letter = getWaterRoadKey(type);
    if (!letter) return std::nullopt;
    key += *letter;
  }
  return lookUp(m_waterCrossBorders, s_missingBorders.water, key);
}

namespace {

// The variant of a transition piece at a tile or grid corner: a hash of the
// place and the kind of piece, the same in every build of the map.
std::string pieceVariant(const std::map<std::string, int>& variantCounts, const std::string& id,
                         std::uint32_t kind, int col, int row) {
  const auto found = variantCounts.find(id);
  const int count = found == variantCounts.end() ? 1 : found->second;
  if (count <= 1) return id;
  const std::uint32_t h = mixHash(mixHash(mixHash(0x7A11E5u, kind), static_cast<std::uint32_t>(col)),
                                  static_cast<std::uint32_t>(row));
  return variantId(id, static_cast<int>(h % static_cast<std::uint32_t>(count)));
}

// The grid corners along a cave's closed sides, ends included: the cave's
// own backing walls stand there, and a wall or corner piece of the ground
// beside them would end in a seam against the backing.
std::vector<std::pair<int, int>> closedCaveCorners(const MapView::TDMap& map) {
  std::vector<std::pair<int, int>> corners;
  for (const std::shared_ptr<MapView::MapObject>& object : map.objects) {
    if (object->def->id != "cave") continue;
    const int left = object->col, top = object->row;
    const int right = left + object->def->width, bottom = top + object->def->height;
    for (int k = 0; k <= object->def->height; ++k) {
      if (object->hasOption("westBlock")) corners.emplace_back(left, top + k);
      if (object->hasOption("eastBlock")) corners.emplace_back(right, top + k);
    }
    for (int k = 0; k <= object->def->width; ++k) {
      if (object->hasOption("northBlock")) corners.emplace_back(left + k, top);
      if (object->hasOption("southBlock")) corners.emplace_back(left + k, bottom);
    }
  }
  std::sort(corners.begin(), corners.end());
  return corners;
}

}  // namespace

void MapView::createBorders(const TDMap& map, const XmlElement& setting) {
  prepareBordersInfo(setting);
  const std::vector<std::pair<int, int>> caveCorners = closedCaveCorners(map);
  const auto besideCave = [&caveCorners](int col, int row) {
    return std::binary_search(caveCorners.begin(), caveCorners.end(), std::pair{col, row});
  };
  const ViewPtr upland = getLayer("upland");
  const ViewPtr water = getLayer("water");
  const double side = MAP_TILE_SIDE;
  for (int r = -1; r < rows; ++r) {
    for (int c = -tile_border_len; c < cols + tile_border_len; ++c) {
      // Columns beyond the map repeat the transitions of its outermost column.
      int cc = c < -1 ? -1 : c;
      if (cc >= cols) cc = cols - 1;
      const MapTileType* tl = cc >= 0 && r >= 0 ? shownTypeAt(map, cc, r) : nullptr;
      const MapTileType* tr = cc + 1 < cols && r >= 0 ? shownTypeAt(map, cc + 1, r) : nullptr;
      const MapTileType* bl = r + 1 < rows && cc >= 0 ? shownTypeAt(map, cc, r + 1) : nullptr;
      const MapTileType* br = cc + 1 < cols && r + 1 < rows ? shownTypeAt(map, cc + 1, r + 1) : nullptr;

      // Each piece's variant comes from the place it is drawn at (the
      // columns beyond the map included), one hash per kind of piece.
      if (const std::optional<std::string> id = getHorBorder(tl, tr)) {
        ViewPtr strip = ref_viewManager->createBitmap(pieceVariant(m_variantCounts, *id, 1, c + 1, r));
        if (reversedPair(*tl, *tr)) strip->set_scaleX(-1);
        place(strip, upland, (c + 1) * side, r * side - UPLAND_Z);
      }
      if (const std::optional<std::string> id = getVertBorder(tl, bl)) {
        ViewPtr strip = ref_viewManager->createBitmap(pieceVariant(m_variantCounts, *id, 2, c, r + 1));
        if (reversedPair(*tl, *bl)) strip->set_scaleY(-1);
        place(strip, upland, c * side, (r + 1) * side - UPLAND_Z);
      }
      if (const std::optional<std::string> id = getCrossBorder(tl, tr, br, bl);
          id && !besideCave(c + 1, r + 1)) {
        place(ref_viewManager->createBitmap(pieceVariant(m_variantCounts, *id, 3, c + 1, r + 1)), upland,
              (c + 1) * side, (r + 1) * side - UPLAND_Z);
      }
      if (const std::optional<std::string> id = getWaterCrossBorder(tl, tr, br, bl)) {
        ViewPtr edge = ref_viewManager->createAnimation(pieceVariant(m_variantCounts, *id, 4, c + 1, r + 1));
        gotoRandomFrame(edge);
        place(edge, water, (c + 1) * side, (r + 1) * side);
      }
    }
  }
}

// ---- Caves, forests, high ground and holy places --------------------------------------

void MapView::createTreesAndCaves(const TDMap& map, const XmlElement& setting) {
  const ViewPtr objectsLayer = getLayer("objects");
  const double side = MAP_TILE_SIDE;
  for (const std::shared_ptr<MapObject>& object : map.objects) {
    const std::string& kind = object->def->id;
    if (kind == "cave") {
      const XmlElement cave = requireIn(setting, setting, "cave");
      place(ref_viewManager->createBitmap(imageIdAt(setting, cave, "base")), getLayer("caveBase"),
            object->col * side, object->row * side);
      struct Piece {
        const char* element;
        double dx, dy;
      };
      struct Side {
        const char* option;
        Piece closed;
        Piece open[2];
      };
      static const Side SIDES[] = {
          {"westBlock", {"wallLeftClose", 16, 50}, {{"wallLeftOpen", 14, 39}, {"wallLeftOpen2", 20, 95}}},
          {"northBlock", {"wallTopClose", 60, 25}, {{"wallTopOpen", 60, 22}, {nullptr, 0, 0}}},
          {"eastBlock",
           {"wallRightClose", 100, 50},
           {{"wallRightOpen", 100, 42}, {"wallRightOpen2", 100, 95}}},
          {"southBlock", {"wallBottomClose", 60, 108}, {{"wallBottomOpen", 60, 100}, {nullptr, 0, 0}}},
      };
      for (const Side& wall : SIDES) {
        if (object->hasOption(wall.option)) {
          createCaveObject(imageIdAt(setting, cave, wall.closed.element), *object, objectsLayer,
                           wall.closed.dx, wall.closed.dy);
          continue;
        }
        for (const Piece& piece : wall.open) {
          if (piece.element == nullptr) continue;
          createCaveObject(imageIdAt(setting, cave, piece.element), *object, objectsLayer, piece.dx,
                           piece.dy);
        }
      }
    } else if (kind == "forestPlot") {
      const std::shared_ptr<veltmark::tdengine::map::MapTile> tile = map.getTile(object->col, object->row);
      static const veltmark::tdengine::map::MapTile NO_TILE;
      ViewPtr forest = getForestImageID(tile ? *tile : NO_TILE, setting);
      if (!forest) continue;
      place(forest, objectsLayer, (object->col + object->def->width / 2.0) * side,
            (object->row + object->def->height / 2.0) * side);
      m_objectImageSet.emplace_back(object, forest);
    } else if (kind == "highGroundPlot") {
      ViewPtr plot = ref_viewManager->createAnimation(imageIdAt(setting, setting, "highGround"));
      place(plot, objectsLayer, object->col * side, object->row * side);
      m_objectImageSet.emplace_back(object, plot);
    }
  }
}

MapView::ViewPtr MapView::createCaveObject(const std::string& imageId, const MapObject& mapObject,
                                           const ViewPtr& layer, double dx, double dy) {
  // The sprite stands at the anchor, by which "objects" is depth-sorted; the
  // picture inside it keeps its place at the cave's corner.
  ViewPtr piece = ref_viewManager->createSprite();
  ViewPtr bitmap = ref_viewManager->createBitmap(imageId);
  place(bitmap, piece, -dx, -dy);
  place(piece, layer, mapObject.col * MAP_TILE_SIDE + dx, mapObject.row * MAP_TILE_SIDE + dy);
  return piece;
}

MapView::ViewPtr MapView::getForestImageID(const veltmark::tdengine::map::MapTile& tile,
                                           const XmlElement& setting) {
  const MapTileType* type = tile.basisType.get();
  const char* colour = nullptr;
  if (type != nullptr)
    colour = type->id == GRASS ? "green" : type->id == ROCK ? "red" : type->id == SNOW ? "blue" : nullptr;
  const std::string variant = std::to_string(static_cast<int>(std::floor(platform::random() * 2)) + 1);
  // An empty or null art id would reach the view manager as its own error,
  // which names neither the setting nor the element at fault.
  if (colour == nullptr) {
    throw std::runtime_error(settingPrefix(setting) + FOREST_NOT_UPLAND + "\"" +
                             (type ? type->id : std::string()) + "\"");
  }
  const XmlElement colourElement = requireIn(setting, requireIn(setting, setting, FORESTS), colour);
  for (const XmlElement& image : colourElement.children(FOREST_IMAGE)) {
    if (image.attributeText("objectImageId") == variant) {
      return ref_viewManager->createBitmap(requireImageId(setting, image));
    }
  }
  throw std::runtime_error(settingPrefix(setting) + FORESTS + "/" + colour + FOREST_NO_VARIANT + variant +
                           "\"");
}

void MapView::updateHolyPlaceView(const TDMap& map, const ViewPtr& /*container*/) {
  const ViewPtr objectsLayer = getLayer("objects");
  const double side = MAP_TILE_SIDE;
  for (const std::shared_ptr<MapObject>& object : map.objects) {
    if (object->def->id != "holyPlace") continue;
    // A holy place that still has its view keeps it: a second one would
    // outlive the place, as its removal disposes only one.
    bool shown = false;
    for (const auto& entry : m_objectImageSet) shown = shown || entry.first == object;
    if (shown) continue;
    ViewPtr view = ref_viewManager->createAnimation(ids::IMG_ID::HolyTile);
    // The frames are the runes' variants: each tile keeps the one a hash of
    // its place picks, so the holy ground is one area, not a repeated tile.
    if (auto* animation = dynamic_cast<IVltAnimation*>(view.get())) {
      const std::uint32_t h = mixHash(mixHash(0x401E5u, static_cast<std::uint32_t>(object->col)),
                                      static_cast<std::uint32_t>(object->row));
      const int frames = std::max(1, animation->get_totalFrames());
      animation->gotoFrame(static_cast<int>(h % static_cast<std::uint32_t>(frames)) + 1);
      animation->stop();
    }
    place(view, objectsLayer, (object->col + object->def->width / 2.0) * side,
          (object->row + object->def->height / 2.0) * side);
    m_objectImageSet.emplace_back(object, view);
  }
}

}  // namespace mission
