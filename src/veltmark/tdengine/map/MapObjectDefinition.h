#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltmark/math/Matrix.h"
#include "veltmark/tdengine/map/MapMarker.h"

namespace veltmark::xml {
class XmlElement;
}

namespace veltmark::tdengine::map {

class MapDefinition;
class MapTile;

// Which tile type each cell of an object lays on the map (PATTERN_VOID: none).
using MapPattern = math::Matrix<std::string>;
using MapMarkers = std::vector<MapMarker>;

// A kind of map object, read from an object element of the map definition:
// its footprint, pattern, markers, variants and placement rules.
class MapObjectDefinition {
 public:
  static inline const std::string PATTERN_VOID;

  MapObjectDefinition() = default;

  // Reads one object element. Throws std::runtime_error for a missing
  // required element or attribute, a negative size, a missing basePattern or
  // a pattern tile outside the footprint.
  void getData(const xml::XmlElement& element);
  MapPattern getPatternData(const xml::XmlElement& node) const;
  std::optional<MapMarkers> getMarkersData(const xml::XmlElement& node) const;

  // False for no tile; true without an eligible list; else whether the tile
  // carries one of the listed types.
  bool isEligibleTile(const MapTile* tile, const MapDefinition& mapDefinition) const;
  const MapPattern* getOptionalPattern(const std::string& name) const;
  // Null also when the variant has no markers.
  const MapMarkers* getOptionalMarkers(const std::string& name) const;

  std::string id;
  int width = 0;
  int height = 0;
  bool checkByPattern = false;
  bool checkPassable = false;
  bool checkBuildingAllowed = false;
  std::optional<std::set<std::string>> eligibleTileTypes;
  bool checkFlat = false;
  bool checkObjectsFlat = false;
  // Never null: an empty pattern until getData has read the object.
  std::shared_ptr<const MapPattern> basePattern = std::make_shared<const MapPattern>(0, 0);
  std::optional<MapMarkers> baseMarkers;
  std::map<std::string, MapPattern> optionalPatterns;
  std::map<std::string, std::optional<MapMarkers>> optionalMarkers;
};

}  // namespace veltmark::tdengine::map
