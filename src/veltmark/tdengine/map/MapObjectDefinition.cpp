/*
 * Reads a kind of map object from its XML element and answers questions about it. getData fills
 * the fields in a fixed order: the id first, because size errors quote it, then the footprint,
 * because getPatternData sizes each pattern from it. The base and each variant pass through the
 * same two readers, one for the pattern and one for the markers. The const queries then work on
 * what getData stored, and the pointers they return lead into this object's own maps.
 */
#include "veltmark/tdengine/map/MapObjectDefinition.h"

#include <stdexcept>

#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/xml/XmlElement.h"
#include "veltmark/xml/XmlReader.h"

namespace veltmark::tdengine::map {
namespace {

using xml::XmlElement;
using xml::XmlReader;

const char* const OBJECT_DEFINITION = "Map object definition ";
const char* const NEGATIVE_TAIL = " has a negative ";
const char* const TOO_LARGE_TAIL = " has a size beyond 1024 tiles: ";
const char* const OPTIONS = "options";
const char* const ELIGIBLE_TILES = "eligibleTiles";
const char* const OBJECT_TILE_TYPE = "tileType";
const char* const BASE_PATTERN = "basePattern";
const char* const OPTIONAL_PATTERNS = "optionalPatterns";
const char* const PATTERN = "pattern";
const char* const TILES = "tiles";
const char* const TILE = "tile";
const char* const MARKERS = "markers";

// The range is tested on the 64-bit value, before the cast, so a huge number cannot wrap into a
// plausible size. Zero is allowed and 1024 is the largest size accepted: 1025 throws. The id is
// passed in only for the error text.
int readSize(const XmlElement& element, const char* attributeName, const std::string& id) {
  const long long value = XmlReader::requireInteger(element, attributeName);
  if (value < 0) {
    throw std::runtime_error(OBJECT_DEFINITION + id + NEGATIVE_TAIL + attributeName + " " +
                             std::to_string(value));
  }
  // A footprint is a few tiles; anything larger than a map side is damage.
  constexpr long long LARGEST = 1024;
  if (value > LARGEST) {
    throw std::runtime_error(OBJECT_DEFINITION + id + TOO_LARGE_TAIL + attributeName + " " +
                             std::to_string(value));
  }
  return static_cast<int>(value);
}

// Clamps instead of throwing, unlike readSize. A plain cast would turn 4294967297 into 1, a tile
// that may well exist; here it becomes 1073741824, which lies far outside any footprint of at most
// 1024 tiles. Negative values keep their sign, so they stay out of range too.
int readCoordinate(const XmlElement& element, const char* attributeName) {
  const long long value = XmlReader::requireInteger(element, attributeName);
  // Out-of-range coordinates stay out of range after the cut.
  constexpr long long LIMIT = 1 << 30;
  return static_cast<int>(value < -LIMIT ? -LIMIT : (value > LIMIT ? LIMIT : value));
}

bool hasChild(const XmlElement& element, const char* name) {
  return static_cast<bool>(element.firstChild(name));
}

}  // namespace

void MapObjectDefinition::getData(const XmlElement& element) {
  id = XmlReader::requireAttribute(element, "id");
  width = readSize(element, "width", id);
  height = readSize(element, "height", id);

  const XmlElement options = XmlReader::requireChild(element, OPTIONS);
  // Each flag is set by the mere presence of its child element; a text or attribute in that
  // element would not be looked at.
  checkByPattern = hasChild(options, "checkByPattern");
  checkPassable = hasChild(options, "checkPassable");
  checkBuildingAllowed = hasChild(options, "checkBuildingAllowed");
  checkFlat = hasChild(options, "checkFlat");
  checkObjectsFlat = hasChild(options, "checkObjectsFlat");
  // Two cases must stay apart: without the element the list is unset and every tile is eligible,
  // while an element that lists no types leaves an empty set, which no tile satisfies.
  eligibleTileTypes.reset();
  if (const XmlElement eligible = options.firstChild(ELIGIBLE_TILES)) {
    eligibleTileTypes.emplace();
    for (const XmlElement& tileType : eligible.children(OBJECT_TILE_TYPE))
      eligibleTileTypes->insert(XmlReader::requireAttribute(tileType, "id"));
  }

  // Required, though only this reader says so: an object without its base
  // pattern would lay and test nothing.
  const XmlElement base = XmlReader::requireChild(element, BASE_PATTERN);
  basePattern = std::make_shared<const MapPattern>(getPatternData(base));
  baseMarkers = getMarkersData(base);

  // Cleared first so that a second getData on the same object keeps no variants of the first.
  optionalPatterns.clear();
  optionalMarkers.clear();
  if (const XmlElement variants = element.firstChild(OPTIONAL_PATTERNS)) {
    for (const XmlElement& variant : variants.children(PATTERN)) {
      const std::string name = XmlReader::requireAttribute(variant, "id");
      // emplace leaves an existing entry alone, so the erase is what lets the last of two variants
      // with the same id win. The markers are assigned, which gives them the same rule and keeps
      // both maps in step.
      optionalPatterns.erase(name);
      optionalPatterns.emplace(name, getPatternData(variant));
      optionalMarkers[name] = getMarkersData(variant);
    }
  }
}

// Needs width and height to be set already. Cells that no tile element names stay PATTERN_VOID, so
// the XML lists just the tiles the object lays.
MapPattern MapObjectDefinition::getPatternData(const XmlElement& node) const {
  MapPattern pattern(width, height);
  pattern.fill(PATTERN_VOID);
  if (const XmlElement tiles = node.firstChild(TILES)) {
    for (const XmlElement& tile : tiles.children(TILE)) {
      const int col = readCoordinate(tile, "col");
      const int row = readCoordinate(tile, "row");
      pattern.set(col, row, XmlReader::requireAttribute(tile, "tileTypeId"));
    }
  }
  return pattern;
}

// No markers element gives nullopt, an empty one gives an empty list. The tag name of each child
// becomes the marker's name, which is how TDMap tells entrances from exits.
std::optional<MapMarkers> MapObjectDefinition::getMarkersData(const XmlElement& node) const {
  const XmlElement markers = node.firstChild(MARKERS);
  if (!markers) return std::nullopt;
  MapMarkers list;
  for (const XmlElement& marker : markers.children()) {
    std::string layerId = marker.attributeText("pathLayerId");
    const int col = readCoordinate(marker, "col");
    const int row = readCoordinate(marker, "row");
    list.emplace_back(marker.name(), std::move(layerId), col, row);
  }
  return list;
}

bool MapObjectDefinition::isEligibleTile(const MapTile* tile, const MapDefinition& mapDefinition) const {
  if (tile == nullptr) return false;
  if (!eligibleTileTypes) return true;
  for (const std::string& typeId : *eligibleTileTypes) {
    // The ids are resolved through the map definition on each call, and hasType compares the
    // resulting type by address. An id that resolves to null matches no tile, since hasType
    // answers false for null.
    if (tile->hasType(mapDefinition.getTileTypeById(typeId).get())) return true;
  }
  return false;
}

// The pointer leads into optionalPatterns and the caller does not own it. It is void once getData
// runs again or the definition is destroyed.
const MapPattern* MapObjectDefinition::getOptionalPattern(const std::string& name) const {
  const auto found = optionalPatterns.find(name);
  return found == optionalPatterns.end() ? nullptr : &found->second;
}

const MapMarkers* MapObjectDefinition::getOptionalMarkers(const std::string& name) const {
  const auto found = optionalMarkers.find(name);
  // A variant with an empty markers element still gives a pointer, to an empty list; null means an
  // unknown name or no such element.
  if (found == optionalMarkers.end() || !found->second) return nullptr;
  return &*found->second;
}

}  // namespace veltmark::tdengine::map
