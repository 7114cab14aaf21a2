#pragma once

#include <memory>

#include "ViewWorld.h"
#include "support/TestSupport.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"

// The unit views' world: the kinds of "UnitViewActors.xml" on the 16 x 12
// road of "UnitViewMap.xml", whose water tile (6, 2) makes a unit placed
// there start flying. The map is loaded without waves.
namespace actorview::testing {

class UnitViewWorld : public veltmark::tdengine::TowerDefenseWorld {
 public:
  using TowerDefenseWorld::TowerDefenseWorld;

  // The tiles and path layers only: no gems, objects or waves.
  void loadBareMap(const veltmark::xml::XmlDocument& map) { MapWorld::loadMap(map, nullptr); }
};

inline std::shared_ptr<UnitViewWorld> makeUnitViewWorld() {
  using veltmark::testing::parseDocument;
  auto mapDefinition = std::make_shared<veltmark::tdengine::map::MapDefinition>();
  mapDefinition->getData(*parseDocument(fixtureText("UnitViewMapDefinition.xml")));
  auto spawnerDef = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
  spawnerDef->getData(*parseDocument("<spawners><units/><champions/><bosses/><spawnerDefs/></spawners>"));
  auto world = veltmark::core::create<UnitViewWorld>(mapDefinition, spawnerDef,
                                                     *parseDocument(fixtureText("UnitViewActors.xml")),
                                                     *parseDocument("<actorsMapObjects/>"));
  world->init(*parseDocument("<spells/>"));
  world->loadBareMap(*parseDocument(fixtureText("UnitViewMap.xml")));
  return world;
}

}  // namespace actorview::testing
