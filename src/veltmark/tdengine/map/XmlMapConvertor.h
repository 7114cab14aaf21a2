#pragma once

namespace veltmark::xml {
class XmlDocument;
}

namespace veltmark::tdengine::map {

class ITDMap;

// Reads a level's map file ("maps/Map_<n>.xml") into a map: size, setting,
// tile types, placed objects with their options and parameters, gems and
// entrances. Nothing is marked here; every layer edit waits for the world.
class XmlMapConvertor {
 public:
  // Throws std::runtime_error for a missing required element or attribute,
  // a size of 0 or less or beyond 1024 tiles a side, an additional default
  // tile type, an id the map definition does not hold, a tile or object off
  // the grid, or a gem whose numbered layer the definition does not declare.
  // The map is then partly filled. Whoever fetched the document adds its
  // file name when reporting.
  void setData(const xml::XmlDocument& document, ITDMap& map) const;
  // Writing a map back is not supported.
  const xml::XmlDocument* getData(const ITDMap& map) const;
};

}  // namespace veltmark::tdengine::map
