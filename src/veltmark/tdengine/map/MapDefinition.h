#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/MapTileType.h"

namespace veltmark::xml {
class XmlDocument;
class XmlElement;
}  // namespace veltmark::xml

namespace veltmark::tdengine::map {

// The catalogue every map shares, read from "MapDefinition.xml": the
// path-layer ids, the tile types and the map-object definitions.
class MapDefinition {
 public:
  MapDefinition() = default;

  // Reads the document's root. Throws std::runtime_error with the reading
  // rule's texts for a missing required element or attribute; the
  // definition is then partly filled and must not be used.
  void getData(const xml::XmlDocument& document);
  void getData(const xml::XmlElement& root);

  // Null for an id the catalogue does not hold.
  std::shared_ptr<const MapTileType> getTileTypeById(const std::string& id) const;
  std::shared_ptr<const MapObjectDefinition> getObjectDefById(const std::string& id) const;
  // In file order, duplicates kept.
  const std::vector<std::string>& get_pathLayersIds() const { return m_pathLayersIds; }
  bool hasPathLayer(const std::string& id) const;

 private:
  void readTileTypes(const xml::XmlElement& section, bool additional);

  std::vector<std::string> m_pathLayersIds;
  std::map<std::string, std::shared_ptr<const MapTileType>, std::less<>> m_tileTypes;
  std::map<std::string, std::shared_ptr<const MapObjectDefinition>, std::less<>> m_objectsDefs;
};

}  // namespace veltmark::tdengine::map
