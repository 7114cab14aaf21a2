/*
 * Loads the shared map catalogue from XML and answers lookups by id. The document overload finds
 * the root and hands it to the element overload, which reads path layers, then tile types, then
 * object definitions. Tile types and objects go into maps keyed by id, where a later entry
 * replaces an earlier one; layer ids go into a plain list.
 */
#include "veltmark/tdengine/map/MapDefinition.h"

#include <algorithm>

#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlElement.h"
#include "veltmark/xml/XmlReader.h"

namespace veltmark::tdengine::map {
namespace {

using xml::XmlElement;
using xml::XmlReader;

const char* const ROOT = "mapDefinition";
const char* const PATH_LAYERS = "pathLayers";
const char* const TILE_TYPES = "tileTypes";
const char* const BASIC = "basic";
const char* const ADDITIONAL = "additional";
const char* const TILE_TYPE = "tileType";
const char* const IMPASSABLE = "impassable";
// Spelled as the files spell it.
const char* const IMPASSABLE_LAYER = "pashtLayerId";
const char* const OBJECTS = "objects";
const char* const OBJECT = "object";

}  // namespace

void MapDefinition::getData(const xml::XmlDocument& document) {
  getData(XmlReader::requireRoot(document, ROOT));
}

// Nothing is cleared first: a second call appends the layer ids again, while tile types and
// objects with known ids are replaced.
void MapDefinition::getData(const XmlElement& root) {
  for (const XmlElement& layer : XmlReader::requireChild(root, PATH_LAYERS).children())
    m_pathLayersIds.push_back(XmlReader::requireAttribute(layer, "id"));

  const XmlElement tileTypes = XmlReader::requireChild(root, TILE_TYPES);
  readTileTypes(XmlReader::requireChild(tileTypes, BASIC), false);
  // Read after the basic types into the same map, so an additional type that repeats a basic id
  // takes its place.
  readTileTypes(XmlReader::requireChild(tileTypes, ADDITIONAL), true);

  for (const XmlElement& element : XmlReader::requireChild(root, OBJECTS).children(OBJECT)) {
    auto definition = std::make_shared<MapObjectDefinition>();
    definition->getData(element);
    const std::string id = definition->id;
    m_objectsDefs.insert_or_assign(id, std::move(definition));
  }
}

void MapDefinition::readTileTypes(const XmlElement& section, bool additional) {
  for (const XmlElement& element : section.children(TILE_TYPE)) {
    std::string id = XmlReader::requireAttribute(element, "id");
    // Building is forbidden only by an integer 0: "true", "" or "2" allow it.
    const std::optional<long long> allowed =
        XmlReader::readInteger(XmlReader::requireAttribute(element, "buildingAllowed"));
    // With no integer, !allowed ends the test before the dereference: "true" allows building that
    // way, while "0" gives 0 and forbids it. The id is copied, not moved, because it is still
    // needed as the key.
    auto type = std::make_shared<MapTileType>(id, additional, !allowed || *allowed != 0);
    for (const XmlElement& impassable : element.children(IMPASSABLE))
      type->setImpassable(XmlReader::requireAttribute(impassable, IMPASSABLE_LAYER));
    // Impassable layers must be set before this point, as the map keeps the type behind a pointer
    // to const.
    m_tileTypes.insert_or_assign(std::move(id), std::move(type));
  }
}

std::shared_ptr<const MapTileType> MapDefinition::getTileTypeById(const std::string& id) const {
  const auto found = m_tileTypes.find(id);
  return found == m_tileTypes.end() ? nullptr : found->second;
}

std::shared_ptr<const MapObjectDefinition> MapDefinition::getObjectDefById(const std::string& id) const {
  const auto found = m_objectsDefs.find(id);
  return found == m_objectsDefs.end() ? nullptr : found->second;
}

bool MapDefinition::hasPathLayer(const std::string& id) const {
  return std::find(m_pathLayersIds.begin(), m_pathLayersIds.end(), id) != m_pathLayersIds.end();
}

}  // namespace veltmark::tdengine::map
