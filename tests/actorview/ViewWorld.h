#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/JoinPath.h"
#include "support/TestSupport.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"

// A bare world over "Actors.xml" and "MapDefinition.xml" beside this file
// (VELTMARK_ACTORVIEW_FIXTURES): no map, enough to make the towers, guns and
// properties the actor views follow.
namespace actorview::testing {

inline std::string fixtureText(const std::string& name) {
  std::ifstream file(test_support::joinPath(VELTMARK_ACTORVIEW_FIXTURES, "/", name));
  if (!file) throw std::runtime_error("missing fixture " + name);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A world without a map: enough to make towers, guns and properties.
inline std::shared_ptr<veltmark::tdengine::TowerDefenseWorld> makeViewWorld() {
  using veltmark::testing::parseDocument;
  auto mapDefinition = std::make_shared<veltmark::tdengine::map::MapDefinition>();
  mapDefinition->getData(*parseDocument(fixtureText("MapDefinition.xml")));
  auto spawnerDef = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
  spawnerDef->getData(*parseDocument("<spawners><units/><champions/><bosses/><spawnerDefs/></spawners>"));
  auto world = veltmark::core::create<veltmark::tdengine::TowerDefenseWorld>(
      mapDefinition, spawnerDef, *parseDocument(fixtureText("Actors.xml")),
      *parseDocument("<actorsMapObjects/>"));
  world->init(*parseDocument("<spells/>"));
  return world;
}

}  // namespace actorview::testing
