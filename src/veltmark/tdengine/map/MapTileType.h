#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltmark::tdengine::map {

// One kind of ground, or of something laid over it: a basic type is a
// tile's basis, an additional one joins it. It may forbid building and
// blocks the path layers it names.
class MapTileType {
 public:
  MapTileType(std::string typeId, bool isAdditional, bool allowsBuilding);

  void setImpassable(const std::string& layerId);
  bool isPassable(std::string_view layerId) const;
  // Diagnostic only: "<id>[ (add)] buildingAllowed = true|false".
  std::string toString() const;

  const std::vector<std::string>& get_impassable() const { return m_impassable; }

  std::string id;
  bool additional;
  bool buildingAllowed;

 private:
  // Sorted, without duplicates.
  std::vector<std::string> m_impassable;
};

}  // namespace veltmark::tdengine::map
