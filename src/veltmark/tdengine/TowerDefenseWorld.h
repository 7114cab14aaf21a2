#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/ActorRules.h"
#include "veltmark/tdengine/GameResources.h"
#include "veltmark/tdengine/MapWorld.h"
#include "veltmark/tdengine/map/GemObject.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/spawner/SpawnWave.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"
#include "veltmark/tdengine/spells/Spell.h"

namespace veltmark::xml {
class XmlDocument;
class XmlElement;
}  // namespace veltmark::xml

namespace veltmark::tdengine {

class Building;
class Gem;
class Gun;
class Item;
class Obstacle;
class Projectile;
class Tower;
class Unit;

// The model in which one mission is played: a map world that binds the
// actor kinds of its database to the game's actor classes, pairs the actors
// that stand on the tiles with their map objects and the gem actors with the
// gems on the map, holds the spells, times the waves and tells when an
// attack is over.
//
// Made in two steps: construct (with core::create), then init, which loads
// the spells through the virtual loadSpells (so a derived world's version
// runs) and checks the actor database against the bound classes.
class TowerDefenseWorld : public MapWorld {
 public:
  using ActorRef = actor::database::ActorReference;
  using TopDownActor = actor::topdown::TopDownActor;
  // Appends one short text per problem of a definition bound to a class.
  using DefinitionCheck = std::function<void(
      const actor::database::ActorDef&, const actor::database::ActorsDataBase&, std::vector<std::string>&)>;

  static constexpr double DEFAULT_SPAWN_PERIOD = 60;
  // Seconds between the units of one wave.
  static constexpr double WAVE_UNIT_DELAY = 1.5;
  static constexpr const char* SPAWN_TILE_MARKER = "spawnTile";

  // The kinds the world binds, by class.
  static constexpr std::array<const char*, 5> PROJECTILE_TYPES = {"projectile", "projectile2", "projectile3",
                                                                  "projectile4", "projectile5"};
  static constexpr std::array<const char*, 5> GUN_TYPES = {"gun", "gun2", "gun3", "gun5", "gun6"};
  static constexpr const char* TOWER_TYPE = "tower";
  static constexpr const char* BUILDING_TYPE = "building";
  static constexpr const char* UNIT_TYPE = "unit";
  static constexpr const char* ITEM_TYPE = "item";
  static constexpr const char* GEM_TYPE = "gem";
  static constexpr const char* OBSTACLE_TYPE = "obstacle";
  static bool isProjectileKind(std::string_view typeName);
  static bool isGunKind(std::string_view typeName);
  static bool isUnitKind(std::string_view typeName) { return typeName == UNIT_TYPE; }

  // The actors document fills the database; the table document is
  // "ActorsMapObjects.xml". Database and table errors pass through.
  TowerDefenseWorld(std::shared_ptr<const map::MapDefinition> mapDef,
                    std::shared_ptr<const spawner::SpawnerDef> spawnerDef,
                    const xml::XmlDocument& actorsDocument, const xml::XmlDocument& actorsMapObjectsDocument);

  // Call once, right after construction: loadSpells, then the check of the
  // actor database against every class bound so far (the first problem
  // fails, naming type, subtype and what is wrong).
  void init(const xml::XmlDocument& spellsDocument);

  // Binds a type (or one subtype) to an actor class and remembers the
  // class's definition check.
  template <class C>
  void bindActorClass(const std::string& name, const std::optional<std::string>& subName = std::nullopt) {
    setActorClass(classOf<C>(), name, subName);
    m_definitionChecks.push_back({name, subName, &C::checkDefinition});
  }

  // Every problem of the definitions bound to a class, each as the full
  // error text; with the world's sixteen kind bindings when called without
  // a world (the content validator).
  std::vector<std::string> checkActorDefinitions() const;
  static std::vector<std::string> checkActorDataBase(const actor::database::ActorsDataBase& dataBase,
                                                     const ActorRules& rules = {});

  // The game's names some rules act on; installed by the game before any
  // actor is made.
  const ActorRules& get_actorRules() const { return m_actorRules; }
  void set_actorRules(ActorRules rules) { m_actorRules = std::move(rules); }

  // False for a point off the map (bounds included), else the radius test.
  bool pointIsInRadius(double x, double y, double radius, double px, double py) const override;
  // The map (bounds included); nothing without a map.
  SearchArea searchArea() const override;
  // The tiles, gem actors, map-object actors and the spawner. A map whose
  // "base" layer has no entry fails.
  void loadMap(const xml::XmlDocument& mapDocument, const xml::XmlDocument* enemiesDocument) override;
  // Empties the spell table; a derived world fills it.
  virtual void loadSpells(const xml::XmlDocument& spellsDocument);
  // The race id of a tower's race code ("raceId"): the game's races, which
  // a derived world gives; a bare world knows none and answers "".
  virtual const std::string& getRaceId(int code) const;
  // The live parameter of a resource that the rules of a mission keep; a
  // bare world keeps none and answers null.
  virtual std::shared_ptr<core::parameter::Parameter> getGameResParamter(GameResource resource);
  // Listener of the spells' signalActivated; an absent y counts as 0.
  virtual void onSpellActivated(spells::Spell* spell, double x, std::optional<double> y);
  // Listener of signalActorCreated.
  virtual void onActorCreated(TopDownActor* actor);

  // Creates every unit of the wave outside the map at its entries, one
  // every WAVE_UNIT_DELAY seconds.
  void placeUnitWaveOnMap(const spawner::SpawnWave& wave);
  // One unit on a free "spawnTile" of the actor's map object; null when
  // there is none.
  std::shared_ptr<Unit> placeUnitNearActor(const TopDownActor& actor, const ActorRef& unitRef,
                                           bool canSkullDrop = false);
  void onActorDisposed(core::VltDisposableObject* actor);

  std::shared_ptr<const map::MapObjectDefinition> getActorMapObjectDef(const std::string& name,
                                                                       const std::string& subName) const;
  std::shared_ptr<ActorRef> getActorRefByMapObject(const std::string& mapObjectId) const;
  // A new, unplaced map object; null for a type without a row in the table.
  std::shared_ptr<map::MapObject> getActorMapObject(const std::string& name,
                                                    const std::string& subName) const;
  bool canPlaceActorOnMap(int col, int row, const std::string& name, const std::string& subName) const;
  // The placed map object, or null (nothing changed) when the map refuses it
  // or the type has no row in the table.
  std::shared_ptr<map::MapObject> addActorOnMap(int col, int row, const std::shared_ptr<TopDownActor>& actor);
  void removeActorFromMap(const TopDownActor* actor);
  std::shared_ptr<map::MapObject> getMapObjectByActor(const TopDownActor* actor) const;
  std::shared_ptr<TopDownActor> getActorByMapObject(const map::MapObject* mapObject) const;
  std::shared_ptr<map::GemObject> getMapObjectByGem(const Gem* gem) const;
  std::shared_ptr<Gem> getGemByMapObject(const map::GemObject* gemObject) const;
  std::shared_ptr<spells::Spell> getSpell(const std::string& name) const;
  void loadActorsMapObjectsDefs(const xml::XmlElement& root);

  const std::shared_ptr<spawner::UnitSpawner>& get_spawner() const { return m_spawner; }
  // The spawner definitions given at construction (also before loadMap).
  const std::shared_ptr<const spawner::SpawnerDef>& get_spawnerDef() const { return ref_spawnerDef; }
  double get_spawnPeriod() const { return m_spawnPeriod; }
  double get_spawnTimer() const { return m_spawnTimer; }
  bool get_attackInProgress() const { return m_attackInProgress; }
  const std::map<std::string, std::shared_ptr<spells::Spell>>& get_spells() const { return m_spells; }

  signal::VltSignal1<Unit*> signalEnemyCreated;
  signal::VltSignal1<Item*> signalItemCreated;
  signal::VltSignal1<Obstacle*> signalWallCreated;
  signal::VltSignal1<Gun*> signalGunCreated;
  signal::VltSignal1<Tower*> signalTowerCreated;
  signal::VltSignal1<Projectile*> signalProjectileCreated;
  signal::VltSignal1<Building*> signalBuildingCreated;
  signal::VltSignal1<TopDownActor*> signalActorAddedOnMap;
  signal::VltSignal1<Gem*> signalGemCreated;
  signal::VltSignal1<TopDownActor*> signalActorDisposed;
  signal::VltSignal2<int, bool> signalAttackStarted;
  signal::VltSignal0 signalAttackFinished;
  signal::VltSignal3<spells::Spell*, double, double> signalSpellActivated;

  // The timer runs only while this is true.
  bool spawnTimerOn = true;

 protected:
  struct BoundCheck {
    std::string name;
    std::optional<std::string> subName;
    DefinitionCheck check;
  };

  void customProcess(double dt) override;
  void customDispose() override;

  // Every problem of the database for these bindings (a subtype binding
  // before its type's), as full error texts.
  static std::vector<std::string> checkWith(const actor::database::ActorsDataBase& dataBase,
                                            const std::vector<BoundCheck>& checks, const ActorRules& rules);
  // The sixteen kind bindings in their order.
  static std::vector<BoundCheck> kindChecks();
  void bindKinds();
  // Whether an undisposed unit or a building with units to spawn is left.
  bool attackGoesOn() const;

  std::map<std::string, std::map<std::string, std::string>> m_actorsMapObjectsDefs;
  std::map<std::string, std::shared_ptr<ActorRef>> m_mapObjectsDefsActors;
  // Pairs in the order they were made.
  std::vector<std::pair<std::shared_ptr<TopDownActor>, std::shared_ptr<map::MapObject>>> m_actorsMapObjects;
  std::vector<std::pair<std::shared_ptr<Gem>, std::shared_ptr<map::GemObject>>> m_actorsGemObjects;
  std::map<std::string, std::shared_ptr<spells::Spell>> m_spells;
  std::shared_ptr<const spawner::SpawnerDef> ref_spawnerDef;
  std::shared_ptr<spawner::UnitSpawner> m_spawner;
  double m_spawnPeriod = DEFAULT_SPAWN_PERIOD;
  double m_spawnTimer = DEFAULT_SPAWN_PERIOD;
  bool m_attackInProgress = false;
  std::vector<BoundCheck> m_definitionChecks;
  ActorRules m_actorRules;
  // Reused by placeUnitNearActor.
  std::vector<std::pair<int, int>> m_spawnCandidates;
};

}  // namespace veltmark::tdengine
