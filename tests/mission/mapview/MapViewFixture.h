#pragma once

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/map/XmlMapConvertor.h"
#include "veltmark/xml/XmlDocument.h"

// The fixtures of the map picture, beside this file (VELTMARK_MAPVIEW_FIXTURES):
// - "MapViewSettings.xml": the settings "default" and "night" (which differs
//   only in its ground art); every art id is in the "object" atlases;
// - "MapDefinition.xml": the tile types "grass", "rock", "snow", "road",
//   "hole" and "lava" (a type the picture does not know), and the objects
//   "cave" (4 x 4, options "westBlock", "northBlock", "eastBlock",
//   "southBlock"), "forestPlot" (1 x 1), "highGroundPlot", "holyPlace" and
//   "building" (2 x 2); no object lays a pattern or has a placement rule;
// - "Map_28x23.xml": a map of the map area's size using every tile type and
//   object kind (its comment draws it).
namespace mission::testing {

inline std::string mapViewFixturePath(const std::string& name) {
  // Appended in place: GCC 12 takes the chain of + over a folder name of some
  // lengths for a copy out of bounds (-Warray-bounds) and stops the build.
  std::string path = VELTMARK_MAPVIEW_FIXTURES;
  path += '/';
  path += name;
  return path;
}

inline std::shared_ptr<veltmark::xml::XmlDocument> loadMapViewDocument(const std::string& name) {
  std::string error;
  auto document = veltmark::xml::XmlDocument::load(mapViewFixturePath(name), &error);
  if (!document) throw std::runtime_error("map view fixture " + name + " does not load: " + error);
  return document;
}

// The parsed "MapViewSettings.xml" fixture.
inline std::shared_ptr<veltmark::xml::XmlDocument> loadMapViewSettings() {
  return loadMapViewDocument("MapViewSettings.xml");
}

inline std::shared_ptr<const veltmark::tdengine::map::MapDefinition> loadMapViewDefinition() {
  auto definition = std::make_shared<veltmark::tdengine::map::MapDefinition>();
  definition->getData(*loadMapViewDocument("MapDefinition.xml"));
  return definition;
}

// A map file of this folder read into a new map over the fixture definition;
// by default the 28 x 23 map. Dispose the map when done.
inline std::shared_ptr<veltmark::tdengine::map::TDMap> loadMapViewMap(
    const std::string& name = "Map_28x23.xml") {
  auto map = veltmark::core::create<veltmark::tdengine::map::TDMap>(loadMapViewDefinition());
  veltmark::tdengine::map::XmlMapConvertor().setData(*loadMapViewDocument(name), *map);
  return map;
}

// A small map drawn in text, one string per row, all of one length:
// 'G' grass, 'R' rock, 'S' snow, 'W' hole, '.' road, 'L' lava.
inline std::shared_ptr<veltmark::tdengine::map::TDMap> buildMapViewTestMap(
    const std::vector<std::string_view>& rows, const std::string& settingId = "default") {
  using veltmark::tdengine::map::TDMap;
  auto definition = loadMapViewDefinition();
  const int rowCount = static_cast<int>(rows.size());
  const int colCount = rowCount == 0 ? 0 : static_cast<int>(rows.begin()->size());
  auto map = veltmark::core::create<TDMap>(definition);
  map->init("test", settingId, colCount, rowCount);
  int row = 0;
  for (std::string_view line : rows) {
    if (static_cast<int>(line.size()) != colCount)
      throw std::invalid_argument("test map rows differ in length");
    for (int col = 0; col < colCount; ++col) {
      const char* typeId = nullptr;
      switch (line[static_cast<std::size_t>(col)]) {
        case 'G':
          typeId = "grass";
          break;
        case 'R':
          typeId = "rock";
          break;
        case 'S':
          typeId = "snow";
          break;
        case 'W':
          typeId = "hole";
          break;
        case '.':
          typeId = "road";
          break;
        case 'L':
          typeId = "lava";
          break;
        default:
          throw std::invalid_argument("test map: unknown tile letter");
      }
      map->getTile(col, row)->setType(definition->getTileTypeById(typeId));
    }
    ++row;
  }
  return map;
}

inline std::shared_ptr<veltmark::tdengine::map::TDMap> buildMapViewTestMap(
    std::initializer_list<std::string_view> rows, const std::string& settingId = "default") {
  return buildMapViewTestMap(std::vector<std::string_view>(rows), settingId);
}

// Places an object of the fixture definition on the map and answers it.
inline std::shared_ptr<veltmark::tdengine::map::MapObject> addMapViewTestObject(
    veltmark::tdengine::map::TDMap& map, const std::string& objectId, int col, int row,
    const std::vector<std::string>& options = {}) {
  auto definition = map.get_mapDefinition().getObjectDefById(objectId);
  if (!definition) throw std::invalid_argument("test map: unknown object " + objectId);
  auto object = veltmark::core::create<veltmark::tdengine::map::MapObject>(definition);
  object->col = col;
  object->row = row;
  for (const std::string& option : options) object->setOption(option);
  map.addObject(object);
  return object;
}

}  // namespace mission::testing
