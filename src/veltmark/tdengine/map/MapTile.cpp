/*
 * Holds a tile's types and the properties derived from them. setType and clearType edit the basis
 * or the extra types and then call updateProperties, which rebuilds the blocked layers and the
 * building permission. Code that writes the public basisType directly has to call updateProperties
 * itself.
 */
#include "veltmark/tdengine/map/MapTile.h"

#include <algorithm>

namespace veltmark::tdengine::map {

void MapTile::setType(const std::shared_ptr<const MapTileType>& type) {
  if (!type) return;
  if (type->additional) {
    if (std::find(m_extraTypes.begin(), m_extraTypes.end(), type) == m_extraTypes.end())
      m_extraTypes.push_back(type);
  } else {
    basisType = type;
  }
  updateProperties();
}

void MapTile::clearType(const std::shared_ptr<const MapTileType>& type) {
  if (!type) return;
  if (type->additional) {
    std::erase(m_extraTypes, type);
  } else {
    basisType = nullptr;
  }
  updateProperties();
}

// Compares addresses, not ids: two type objects with the same id count as different types.
bool MapTile::hasType(const MapTileType* type) const {
  if (type == nullptr) return false;
  if (basisType.get() == type) return true;
  return std::any_of(m_extraTypes.begin(), m_extraTypes.end(),
                     [type](const std::shared_ptr<const MapTileType>& extra) { return extra.get() == type; });
}

bool MapTile::isPassable(std::string_view layerId) const {
  // Most tiles block nothing or one or two layers: a short scan beats a search.
  for (const std::string& blocked : m_impassable) {
    if (blocked == layerId) return false;
  }
  return true;
}

// Rebuilds from nothing because several types may block the same layer: taking away one type's
// layers could free a layer that another still blocks. Building needs the consent of every type on
// the tile; a tile left without types allows it.
void MapTile::updateProperties() {
  buildingAllowed = true;
  m_impassable.clear();
  if (basisType) {
    addImpassableFlags(*basisType);
    buildingAllowed = basisType->buildingAllowed;
  }
  for (const std::shared_ptr<const MapTileType>& type : m_extraTypes) {
    addImpassableFlags(*type);
    buildingAllowed = buildingAllowed && type->buildingAllowed;
  }
}

void MapTile::addImpassableFlags(const MapTileType& type) {
  for (const std::string& layerId : type.get_impassable()) {
    const auto at = std::lower_bound(m_impassable.begin(), m_impassable.end(), layerId);
    if (at == m_impassable.end() || *at != layerId) m_impassable.insert(at, layerId);
  }
}

void MapTile::clear() {
  basisType = nullptr;
  m_extraTypes.clear();
  m_impassable.clear();
}

}  // namespace veltmark::tdengine::map
