#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "veltmark/tdengine/map/MapTileType.h"

namespace veltmark::tdengine::map {

// One cell of a map: at most one basic type plus any number of additional
// types, and the passability and building permission that follow from them.
class MapTile {
 public:
  MapTile() = default;

  // A basic type replaces the basis, an additional one joins the extra types.
  void setType(const std::shared_ptr<const MapTileType>& type);
  // An additional type leaves the extra types; any basic type clears the basis.
  void clearType(const std::shared_ptr<const MapTileType>& type);
  bool hasType(const MapTileType* type) const;
  bool isPassable(std::string_view layerId) const;

  void updateProperties();
  void addImpassableFlags(const MapTileType& type);
  // Drops every type; buildingAllowed keeps its value.
  void clear();

  const std::vector<std::shared_ptr<const MapTileType>>& get_extraTypes() const { return m_extraTypes; }

  std::shared_ptr<const MapTileType> basisType;
  // False until a type is set or cleared.
  bool buildingAllowed = false;

 private:
  // In the order they were set; each type at most once.
  std::vector<std::shared_ptr<const MapTileType>> m_extraTypes;
  // Sorted, without duplicates.
  std::vector<std::string> m_impassable;
};

}  // namespace veltmark::tdengine::map
