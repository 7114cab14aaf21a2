/*
 * Describes a tile type and keeps its blocked path layers in a sorted list, which setImpassable
 * maintains and isPassable searches.
 */
#include "veltmark/tdengine/map/MapTileType.h"

#include <algorithm>

namespace veltmark::tdengine::map {

MapTileType::MapTileType(std::string typeId, bool isAdditional, bool allowsBuilding)
    : id(std::move(typeId)), additional(isAdditional), buildingAllowed(allowsBuilding) {}

void MapTileType::setImpassable(const std::string& layerId) {
  const auto at = std::lower_bound(m_impassable.begin(), m_impassable.end(), layerId);
  if (at == m_impassable.end() || *at != layerId) m_impassable.insert(at, layerId);
}

// The binary search relies on that order. std::less<> compares the stored strings with the view
// directly, without building a temporary string.
bool MapTileType::isPassable(std::string_view layerId) const {
  return !std::binary_search(m_impassable.begin(), m_impassable.end(), layerId, std::less<>());
}

std::string MapTileType::toString() const {
  return id + (additional ? " (add)" : "") + " buildingAllowed = " + (buildingAllowed ? "true" : "false");
}

}  // namespace veltmark::tdengine::map
