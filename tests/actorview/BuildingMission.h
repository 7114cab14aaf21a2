#pragma once

#include <memory>

#include "ViewWorld.h"
#include "mission/Mission.h"
#include "mission/MissionDef.h"
#include "mission/MissionProgress.h"
#include "support/TestSupport.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"

// A mission without a map over "BuildingActors.xml",
// "BuildingMapDefinition.xml" and "BuildingActorsMapObjects.xml" beside this
// file: the building views ask the mission for footprints and seize
// resources.
namespace actorview::testing {

// The seven spells, over the fixture's arrow and the depot's gun.
inline constexpr const char* SPELLS = R"(<spells>
  <meteor name="m"><area/><actorReferences><projectiles>
    <actorReference name="projectile" subName="denArrow"/></projectiles></actorReferences></meteor>
  <terror name="t"><area/><actorReferences><projectiles>
    <actorReference name="projectile" subName="denArrow"/></projectiles></actorReferences></terror>
  <cutOut name="c"><area/><actorReferences/></cutOut>
  <addGold name="g"><area/><actorReferences/></addGold>
  <addMana name="a"><area/><actorReferences/></addMana>
  <armageddon name="r"><area/><actorReferences><guns>
    <actorReference name="gun" subName="depotGun"/><actorReference name="gun" subName="depotGun"/>
  </guns></actorReferences></armageddon>
  <gemsReturn name="e"><area/><actorReferences><projectiles>
    <actorReference name="projectile" subName="denArrow"/></projectiles></actorReferences></gemsReturn>
</spells>)";

inline std::shared_ptr<mission::Mission> makeBuildingMission(const mission::test::MissionProgress& progress) {
  using veltmark::testing::parseDocument;
  auto def = std::make_shared<mission::MissionDef>();
  auto mapDef = std::make_shared<veltmark::tdengine::map::MapDefinition>();
  mapDef->getData(*parseDocument(fixtureText("BuildingMapDefinition.xml")));
  auto spawnerDef = std::make_shared<veltmark::tdengine::spawner::SpawnerDef>();
  spawnerDef->getData(*parseDocument("<spawners><units/><champions/><bosses/><spawnerDefs/></spawners>"));
  def->mapDef = mapDef;
  def->spawnerDef = spawnerDef;
  def->levelIndex = 0;
  def->regim = "day";
  progress.fill(*def);
  // Every drop kind may appear, however far the campaign is.
  def->missionRestrictions = nullptr;
  return mission::Mission::create(def, *parseDocument(fixtureText("BuildingActors.xml")),
                                  *parseDocument(fixtureText("BuildingActorsMapObjects.xml")),
                                  *parseDocument(SPELLS));
}

}  // namespace actorview::testing
