#pragma once

#include <array>
#include <memory>

#include "veltmark/actor/topdown/TopDownActorsManager.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace veltmark::xml {
class XmlDocument;
}

namespace veltmark::tdengine {

// The actors manager that owns a tile map: it loads a level's map file,
// gives the foot of every upland edge a wall, marks the nine standard path
// layers and steps the map with the actors.
class MapWorld : public actor::topdown::TopDownActorsManager {
 public:
  // The order in which updateAllPath re-marks the layers.
  static const std::array<const char*, 9> STANDARD_LAYERS;

  explicit MapWorld(std::shared_ptr<const map::MapDefinition> mapDef);

  // Reads the map document (the enemies document is for the worlds built on
  // this one), adds the walls and marks the standard layers. Reader and
  // marking errors pass through; a map with an upland edge whose definition
  // has no tile type "wall" fails naming the map.
  virtual void loadMap(const xml::XmlDocument& mapDocument, const xml::XmlDocument* enemiesDocument);
  // A layer whose entry or exit lies on a tile impassable for it fails, and
  // the layers after it are not re-marked.
  void updateAllPath();
  // Upland: a basis type "grass", "snow" or "rock".
  static bool tileIsUpland(const map::MapTile& tile);

  const std::shared_ptr<map::TDMap>& get_map() const { return m_map; }

  std::shared_ptr<const map::MapDefinition> ref_mapDef;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  std::shared_ptr<map::TDMap> m_map;
};

}  // namespace veltmark::tdengine
