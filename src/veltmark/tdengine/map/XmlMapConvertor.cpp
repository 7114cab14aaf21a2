/*
 * Fills an ITDMap from a parsed map document, in an order the steps depend on. The id and size are
 * read first because init needs them, and the later steps look up the map's definition and tiles.
 * The default type goes onto every tile before single tiles override it, then objects are placed.
 * Gems come before entrances, since an entrance is registered on the numbered layer of every gem
 * counted by then.
 */
#include "veltmark/tdengine/map/XmlMapConvertor.h"

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/tdengine/map/GemObject.h"
#include "veltmark/tdengine/map/ITDMap.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlElement.h"
#include "veltmark/xml/XmlReader.h"

namespace veltmark::tdengine::map {
namespace {

using xml::XmlElement;
using xml::XmlReader;

const char* const ADDITIONAL_DEFAULT = "Veltmark TDEngine ERROR: Tile type ";
const char* const ADDITIONAL_DEFAULT_TAIL = "is additional and can't be used as default tile type for a map";
const char* const MAP_PREFIX = "Map ";
const char* const BAD_SIZE = ": size ";
const char* const BAD_SIZE_TAIL = " is not between 1 and 1024 tiles a side";
const char* const CONVERTOR_UNKNOWN_TILE_TYPE = " names tile type ";
const char* const UNKNOWN_OBJECT = ": object names objectId ";
const char* const NOT_HELD = ", which the map definition does not hold";
const char* const OFF_GRID = " lies outside the grid";
const char* const GEM_WITHOUT_LAYER = ": gem ";
const char* const GEM_WITHOUT_LAYER_TAIL = " needs the path layer ";
const char* const NOT_DECLARED = ", which the map definition does not declare";
// Stands in when the file has no setting element at all; a setting element without an id is an
// error.
const char* const DEFAULT_SETTING = "default";
constexpr long long LARGEST_SIDE = 1024;

// Returns the error so that the caller's own throw ends its path. With id 7 the text reads: Map 7:
// size 0 x 12 is not between 1 and 1024 tiles a side.
std::runtime_error mapError(const std::string& mapId, const std::string& detail) {
  return std::runtime_error(MAP_PREFIX + mapId + detail);
}

// Integers beyond the int range are off every grid; the cut keeps them there.
int toInt(long long value) {
  // 2^30 fits an int and lies far beyond the 1024 tiles a side that setData accepts. A bare cast
  // of 4294967299 would wrap to 3, a valid column; here it becomes 1073741824.
  constexpr long long LIMIT = 1LL << 30;
  return static_cast<int>(value < -LIMIT ? -LIMIT : (value > LIMIT ? LIMIT : value));
}

// The integer part, truncated toward zero; a position that is not a number
// or is far off gives a tile that no grid holds.
int truncatedTile(double value) {
  // The negated test also catches NaN, which would pass a plain "at least 1e9" test and reach a
  // cast that is undefined for it. Below 1e9 the cast fits an int: 3.7 gives 3.
  if (!(std::fabs(value) < 1e9)) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::string tileText(int col, int row) {
  return " at (" + std::to_string(col) + ", " + std::to_string(row) + ")";
}

// Takes the id for its message from the map, so it belongs after init. The result is never null,
// and callers use it untested.
std::shared_ptr<const MapTileType> requireTileType(const ITDMap& map, const std::string& typeId,
                                                   const char* elementName) {
  std::shared_ptr<const MapTileType> type = map.get_mapDefinition().getTileTypeById(typeId);
  if (!type)
    throw mapError(map.get_id(),
                   std::string(": ") + elementName + CONVERTOR_UNKNOWN_TILE_TYPE + typeId + NOT_HELD);
  return type;
}

void requireOnGrid(const ITDMap& map, int col, int row, const char* elementName) {
  if (map.get_bounds().isOutOfBounds(col, row))
    throw mapError(map.get_id(), std::string(": ") + elementName + tileText(col, row) + OFF_GRID);
}

}  // namespace

void XmlMapConvertor::setData(const xml::XmlDocument& document, ITDMap& map) const {
  const XmlElement root = XmlReader::requireRoot(document, "map");
  // Kept in a local because the size error below is raised before init has given the map this id.
  const std::string id = XmlReader::requireAttribute(XmlReader::requireChild(root, "description"), "id");
  const XmlElement setting = root.firstChild("setting");
  const std::string settingId = setting ? XmlReader::requireAttribute(setting, "id") : DEFAULT_SETTING;
  const XmlElement size = XmlReader::requireChild(root, "size");
  const long long cols = XmlReader::requireInteger(size, "cols");
  const long long rows = XmlReader::requireInteger(size, "rows");
  // Compared as long long, so the narrowing to int in the init call cannot change a value.
  if (cols < 1 || rows < 1 || cols > LARGEST_SIDE || rows > LARGEST_SIDE)
    throw mapError(id, BAD_SIZE + std::to_string(cols) + " x " + std::to_string(rows) + BAD_SIZE_TAIL);

  map.init(id, settingId, static_cast<int>(cols), static_cast<int>(rows));

  const std::string defaultId =
      XmlReader::requireAttribute(XmlReader::requireChild(root, "defaultTile"), "tileTypeId");
  const std::shared_ptr<const MapTileType> defaultType = requireTileType(map, defaultId, "defaultTile");
  // Only the default type is tested for this; a tile element further down may name an additional
  // type. Testing before the loop keeps a refused type off every tile.
  if (defaultType->additional)
    throw std::runtime_error(ADDITIONAL_DEFAULT + defaultType->id + ADDITIONAL_DEFAULT_TAIL);
  for (int col = 0; col < cols; ++col) {
    for (int row = 0; row < rows; ++row) {
      const std::shared_ptr<MapTile> tile = map.getTile(col, row);
      tile->clear();
      tile->setType(defaultType);
    }
  }

  for (const XmlElement& element : XmlReader::requireChild(root, "tiles").children("tile")) {
    const std::shared_ptr<const MapTileType> type =
        requireTileType(map, XmlReader::requireAttribute(element, "tileTypeId"), "tile");
    const int col = toInt(XmlReader::requireInteger(element, "col"));
    const int row = toInt(XmlReader::requireInteger(element, "row"));
    requireOnGrid(map, col, row, "tile");
    map.getTile(col, row)->setType(type);
  }

  for (const XmlElement& element : XmlReader::requireChild(root, "objects").children("object")) {
    const std::string objectId = XmlReader::requireAttribute(element, "objectId");
    std::shared_ptr<const MapObjectDefinition> def = map.get_mapDefinition().getObjectDefById(objectId);
    if (!def) throw mapError(id, UNKNOWN_OBJECT + objectId + NOT_HELD);
    // def is moved from here and must not be used afterwards, so the null test has to stay above.
    const std::shared_ptr<MapObject> object = core::create<MapObject>(std::move(def));
    object->col = toInt(XmlReader::requireInteger(element, "col"));
    object->row = toInt(XmlReader::requireInteger(element, "row"));
    // addObject comes last in this loop body, so an element that fails here or in its options or
    // parameters adds no object to the map.
    requireOnGrid(map, object->col, object->row, "object");
    for (const XmlElement& option : element.children("option"))
      object->setOption(XmlReader::requireAttribute(option, "optionId"));
    for (const XmlElement& parameter : element.children("parameter")) {
      auto parameterDef = std::make_shared<core::parameter::ParameterDef>();
      parameterDef->parseXml(parameter);
      parameterDef->requireDefaultInRange(parameter);
      object->addParameter(parameterDef);
    }
    map.addObject(object);
  }

  int gemCount = 0;
  for (const XmlElement& element : XmlReader::requireChild(root, "gems").children("gem")) {
    const double x = XmlReader::requireNumber(element, "x");
    const double y = XmlReader::requireNumber(element, "y");
    const auto gem = std::make_shared<GemObject>(x, y, ++gemCount);
    const std::string layerId = gem->get_pathLayerId();
    // Tested before addExit and addGem, so a gem without its layer changes nothing in the map.
    if (!map.getPathLayer(layerId))
      throw mapError(
          id, GEM_WITHOUT_LAYER + std::to_string(gemCount) + GEM_WITHOUT_LAYER_TAIL + layerId + NOT_DECLARED);
    // The gem keeps its exact position, while its layer gets a whole tile as exit: x 3.7 and y 5.2
    // give (3, 5).
    map.addExit(layerId, truncatedTile(x), truncatedTile(y));
    map.addGem(gem, false, true);
  }

  static const char* const ENTRY_LAYERS[] = {TDMap::BASE, TDMap::BASE_FLYING, TDMap::BASE_OBSTACLE,
                                             TDMap::GEMS, TDMap::GEMS_FLYING, TDMap::GEMS_OBSTACLE};
  static const char* const REVERSE_LAYERS[] = {TDMap::REVERSE, TDMap::REVERSE_FLYING,
                                               TDMap::REVERSE_OBSTACLE};
  for (const XmlElement& element : XmlReader::requireChild(root, "entrances").children("entrance")) {
    const int col = toInt(XmlReader::requireInteger(element, "col"));
    const int row = toInt(XmlReader::requireInteger(element, "row"));
    // An entrance for the six layers walking in is an exit for the three reverse ones. With two
    // gems, one entrance element makes 6 + 3 + 2 = 11 calls.
    for (const char* layerId : ENTRY_LAYERS) map.addEntrance(layerId, col, row);
    for (const char* layerId : REVERSE_LAYERS) map.addExit(layerId, col, row);
    // Gem numbers start at 1, as in the gem loop. That loop asked GemObject for the layer name
    // while this one builds it, so both must give the same text.
    for (int number = 1; number <= gemCount; ++number)
      map.addEntrance(std::string(TDMap::GEM) + std::to_string(number), col, row);
  }
}

const xml::XmlDocument* XmlMapConvertor::getData(const ITDMap& /*map*/) const { return nullptr; }

}  // namespace veltmark::tdengine::map
