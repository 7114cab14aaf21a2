#pragma once

#include <memory>
#include <string>
#include <utility>

#include "../MapFixture.h"
#include "ids/RACE_ID.h"
#include "support/TestSupport.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/ChargeGun.h"
#include "veltmark/tdengine/actor/ContinuousGun.h"
#include "veltmark/tdengine/actor/PersistentProjectile.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/xml/XmlDocument.h"

// A tower-defence world on the fixture map definition, with the game-actor
// file "actor/Actors.xml", the table "actor/ActorsMapObjects.xml", the
// spawner "actor/SpawnerDefs.xml" and (after load) the map "maps/WorldMap.xml"
// with the two waves of "actor/Enemies.xml". Each text can be replaced by a
// variant (see replaced in MapFixture.h).
namespace veltmark::tdengine::testing {

// The world with its timer open to tests.
class TestWorld : public TowerDefenseWorld {
 public:
  using TowerDefenseWorld::TowerDefenseWorld;

  // The game's races, as the mission gives them.
  const std::string& getRaceId(int code) const override { return ids::RACE_ID::getIdByCode(code); }

  void setSpawnTimer(double seconds) { m_spawnTimer = seconds; }
  void setSpawnPeriod(double seconds) { m_spawnPeriod = seconds; }

  // Binds the subtypes the mission binds to the other gun and projectile kinds.
  void bindMissionKinds() {
    bindActorClass<ContinuousGun>("gun3", "beam");
    bindActorClass<ChargeGun>("gun5", "orb");
    bindActorClass<PersistentProjectile>("projectile3", "ray");
  }
};

// The fixture's actors use the game's names for the mechanics the world
// acts on by the rules the game installs.
inline ActorRules fixtureActorRules() {
  return {.gunLocks = {"lockGun", "dwarfSmoke"},
          .gunStopFlag = "charmed",
          .cover = "smokeScreen",
          .flight = "fear",
          .groupDropTrigger = "dropEggs",
          .dropGroup = "eggs",
          .guardedDrop = "skull"};
}

struct WorldTexts {
  std::string actors = fixtureText("actor/Actors.xml");
  std::string actorsMapObjects = fixtureText("actor/ActorsMapObjects.xml");
  std::string spawnerDefs = fixtureText("actor/SpawnerDefs.xml");
  std::string map = fixtureText("maps/WorldMap.xml");
  std::string enemies = fixtureText("actor/Enemies.xml");
  std::string spells = "<spells/>";
};

// Constructed, the mission's kinds bound and initialised; no map loaded.
inline std::shared_ptr<TestWorld> makeUnloadedWorld(const WorldTexts& texts = {}) {
  auto spawnerDef = std::make_shared<spawner::SpawnerDef>();
  spawnerDef->getData(*parseDocument(texts.spawnerDefs));
  std::shared_ptr<TestWorld> world = core::create<TestWorld>(
      fixtureDefinition(), spawnerDef, *parseDocument(texts.actors), *parseDocument(texts.actorsMapObjects));
  world->bindMissionKinds();
  world->set_actorRules(fixtureActorRules());
  world->init(*parseDocument(texts.spells));
  return world;
}

// Loaded with the map and the enemies; the spawn timer is off, as the
// mission keeps it until the first wave is called.
inline std::shared_ptr<TestWorld> makeWorld(const WorldTexts& texts = {}) {
  std::shared_ptr<TestWorld> world = makeUnloadedWorld(texts);
  world->spawnTimerOn = false;
  world->loadMap(*parseDocument(texts.map), parseDocument(texts.enemies).get());
  return world;
}

// Disposes the world (and with it its actors) at the end of a scope.
class WorldScope {
 public:
  explicit WorldScope(std::shared_ptr<TestWorld> world) : m_world(std::move(world)) {}
  ~WorldScope() {
    if (m_world) m_world->dispose();
  }
  WorldScope(const WorldScope&) = delete;
  WorldScope& operator=(const WorldScope&) = delete;

  TestWorld* operator->() const { return m_world.get(); }
  TestWorld& operator*() const { return *m_world; }
  const std::shared_ptr<TestWorld>& get() const { return m_world; }

 private:
  std::shared_ptr<TestWorld> m_world;
};

}  // namespace veltmark::tdengine::testing
