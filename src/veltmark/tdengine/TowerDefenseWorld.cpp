/*
 * Runs a tower-defence level on top of the tile map: it creates actors for the gems and objects of
 * a map, sends in waves of units on a timer and reports the start and end of each attack. The
 * constructor reads the actor database and the actor-to-object table, init checks the definitions,
 * loadMap fills the level and creates the spawner, and customProcess then drives the waves. Two
 * lists of pairs tie actors to map objects and gems to gem objects; the placing, removing and
 * lookup methods share them. Creation and disposal slots turn the manager's events into the
 * world's own signals.
 */
#include "veltmark/tdengine/TowerDefenseWorld.h"

#include <cmath>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Trace.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Obstacle.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/SimpleGun.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlElement.h"
#include "veltmark/xml/XmlReader.h"

namespace veltmark::tdengine {
namespace {

const char* const BAD_DEFINITION = "Actor type \"";
const char* const BAD_DEFINITION_SUBTYPE = "\" subtype \"";
const char* const BAD_DEFINITION_TAIL = "\": ";
const char* const UNKNOWN_MAP_OBJECT = "ActorsMapObjects.xml names map object \"";
const char* const UNKNOWN_MAP_OBJECT_TAIL = "\", which the map definition lacks";
const char* const NO_BASE_ENTRY = "Map \"";
const char* const NO_BASE_ENTRY_TAIL = "\" has no entry on its \"base\" path layer";
const char* const NO_ENEMIES = "The tower-defence world needs an enemies document";
const char* const NOT_A_BUILDING = "An actor of type \"building\" is not a Building: ";
const char* const NOT_A_UNIT = "A placed unit is not a Unit: ";
const char* const NOT_A_GEM = "The gem actor is not a Gem";
const char* const NOT_ON_MAP = "A map-object actor is not a top-down actor: ";
const char* const UNKNOWN_UNIT = "Unit skipped, the actor database has no type ";
const char* const NO_ENTRY_FOR_UNIT = "Unit skipped, the \"base\" path layer has no entry: ";

const char* const OBJECT_ROW = "object";
const char* const ACTOR_NAME = "actorName";
const char* const ACTOR_SUB_NAME = "actorSubName";
const char* const MAP_OBJECT_ID = "mapObjectId";
const char* const CAN_SKULL_DROP = "canSkullDrop";
const char* const GEM_SUBTYPE = "gem";

using actor::topdown::TopDownActor;

// One kind binding of the world: the class and the check of its definitions.
struct Kind {
  std::string name;
  TowerDefenseWorld::ActorClass actorClass;
  TowerDefenseWorld::DefinitionCheck check;
};

template <class C>
Kind kindOf(const char* name) {
  // Class and check come from the same C, so a kind cannot be bound to one class and checked by
  // another.
  return {name, TowerDefenseWorld::classOf<C>(), &C::checkDefinition};
}

// The sixteen kinds in binding order.
const std::vector<Kind>& worldKinds() {
  // Built once, on first use; bindKinds and kindChecks both read it, so a world and a check
  // without a world start from the same bindings.
  static const std::vector<Kind> kinds = [] {
    std::vector<Kind> list;
    list.push_back(kindOf<Tower>(TowerDefenseWorld::TOWER_TYPE));
    list.push_back(kindOf<Building>(TowerDefenseWorld::BUILDING_TYPE));
    list.push_back(kindOf<Unit>(TowerDefenseWorld::UNIT_TYPE));
    for (const char* name : TowerDefenseWorld::PROJECTILE_TYPES) list.push_back(kindOf<Projectile>(name));
    for (const char* name : TowerDefenseWorld::GUN_TYPES) list.push_back(kindOf<SimpleGun>(name));
    list.push_back(kindOf<Item>(TowerDefenseWorld::ITEM_TYPE));
    list.push_back(kindOf<Gem>(TowerDefenseWorld::GEM_TYPE));
    list.push_back(kindOf<Obstacle>(TowerDefenseWorld::OBSTACLE_TYPE));
    return list;
  }();
  return kinds;
}

}  // namespace

bool TowerDefenseWorld::isProjectileKind(std::string_view typeName) {
  // Compares the characters, not the pointers, since the table holds C strings.
  for (const char* name : PROJECTILE_TYPES) {
    if (typeName == name) return true;
  }
  return false;
}

bool TowerDefenseWorld::isGunKind(std::string_view typeName) {
  for (const char* name : GUN_TYPES) {
    if (typeName == name) return true;
  }
  return false;
}

TowerDefenseWorld::TowerDefenseWorld(std::shared_ptr<const map::MapDefinition> mapDef,
                                     std::shared_ptr<const spawner::SpawnerDef> spawnerDef,
                                     const xml::XmlDocument& actorsDocument,
                                     const xml::XmlDocument& actorsMapObjectsDocument)
    : MapWorld(std::move(mapDef)), ref_spawnerDef(std::move(spawnerDef)) {
  // The database is filled first, then the classes are bound. Definitions are not checked here but
  // in init, which leaves room to add bindings and rules in between.
  get_dataBase()->parseXml(actorsDocument);
  bindKinds();
  // Timer and period start equal, so the first wave is due after one full period of counted time.
  m_spawnPeriod = m_spawnTimer = DEFAULT_SPAWN_PERIOD;
  spawnTimerOn = true;
  // Connected before loadMap creates its actors, because onActorCreated is what attaches the
  // disposal slot to each of them.
  signalActorCreated.addSlot(this, &TowerDefenseWorld::onActorCreated);
  loadActorsMapObjectsDefs(actorsMapObjectsDocument.root());
  m_attackInProgress = false;
}

void TowerDefenseWorld::bindKinds() {
  for (const Kind& kind : worldKinds()) {
    // The class binding and the check are added together; checkWith depends on m_definitionChecks
    // following the order of the class bindings.
    setActorClass(kind.actorClass, kind.name);
    m_definitionChecks.push_back({kind.name, std::nullopt, kind.check});
  }
}

void TowerDefenseWorld::init(const xml::XmlDocument& spellsDocument) {
  loadSpells(spellsDocument);
  const std::vector<std::string> problems = checkActorDefinitions();
  // Only the first problem is thrown; checkActorDefinitions gives the full list.
  if (!problems.empty()) throw std::runtime_error(problems.front());
}

// Lists the standard bindings alone, each for a whole type, for checking a database without a
// world.
std::vector<TowerDefenseWorld::BoundCheck> TowerDefenseWorld::kindChecks() {
  std::vector<BoundCheck> checks;
  for (const Kind& kind : worldKinds()) checks.push_back({kind.name, std::nullopt, kind.check});
  return checks;
}

std::vector<std::string> TowerDefenseWorld::checkActorDefinitions() const {
  const actor::database::ActorsDataBase* dataBase = get_dataBase();
  if (dataBase == nullptr) return {};
  return checkWith(*dataBase, m_definitionChecks, m_actorRules);
}

std::vector<std::string> TowerDefenseWorld::checkActorDataBase(
    const actor::database::ActorsDataBase& dataBase, const ActorRules& rules) {
  return checkWith(dataBase, kindChecks(), rules);
}

// Chooses one binding for each definition, runs its check and collects every problem as a text
// naming type and subtype. It does not stop at the first bad definition.
std::vector<std::string> TowerDefenseWorld::checkWith(const actor::database::ActorsDataBase& dataBase,
                                                      const std::vector<BoundCheck>& checks,
                                                      const ActorRules& rules) {
  std::vector<std::string> errors;
  for (const auto& [name, subTypes] : dataBase.get_actorTypeDefs()) {
    for (const auto& [subName, def] : subTypes) {
      // An empty definition slot is skipped without a problem.
      if (!def) continue;
      // The latest binding wins, a subtype's before its type's, as the
      // manager chooses the class.
      const BoundCheck* chosen = nullptr;
      // Both loops run from the newest binding back and stop at the first match. With the bindings
      // "unit", then "unit"/"boss", then "unit" again, the subtype "boss" gets the second, though
      // a later one exists, and every other "unit" subtype gets the third.
      for (auto it = checks.rbegin(); it != checks.rend() && chosen == nullptr; ++it) {
        if (it->name == name && it->subName && *it->subName == subName) chosen = &*it;
      }
      for (auto it = checks.rbegin(); it != checks.rend() && chosen == nullptr; ++it) {
        if (it->name == name && !it->subName) chosen = &*it;
      }
      // A binding that has no check also skips the guarded-drop check below.
      if (chosen == nullptr || !chosen->check) continue;
      std::vector<std::string> problems;
      // First, as every kind's own check starts with its actor's.
      Kx5Actor::checkGuardedDrop(*def, rules, problems);
      chosen->check(*def, dataBase, problems);
      for (const std::string& problem : problems) {
        // A problem p of type "unit", subtype "orc" reads: Actor type "unit" subtype "orc": p.
        errors.push_back(BAD_DEFINITION + name + BAD_DEFINITION_SUBTYPE + subName + BAD_DEFINITION_TAIL +
                         problem);
      }
    }
  }
  return errors;
}

// Narrows the base test to points within the map's area, so a unit still waiting outside the
// border, for example at x = -3, is not found.
bool TowerDefenseWorld::pointIsInRadius(double x, double y, double radius, double px, double py) const {
  return searchArea().contains(px, py) && MapWorld::pointIsInRadius(x, y, radius, px, py);
}

TowerDefenseWorld::SearchArea TowerDefenseWorld::searchArea() const {
  SearchArea area;
  // Without a map the area is marked empty instead of being given bounds.
  if (!m_map) {
    area.empty = true;
    return area;
  }
  const math::MatrixBounds& bounds = m_map->get_bounds();
  // Units are tiles: a map of 10 columns and 8 rows gives x from 0 to 10 and y from 0 to 8.
  area.minX = 0;
  area.maxX = bounds.cols;
  area.minY = 0;
  area.maxY = bounds.rows;
  return area;
}

// Builds the level in a fixed order: checks, map, gems, object actors, spawner. A throw midway
// leaves what was already created in place, so a failed world is not back in its earlier state.
void TowerDefenseWorld::loadMap(const xml::XmlDocument& mapDocument,
                                const xml::XmlDocument* enemiesDocument) {
  if (enemiesDocument == nullptr) throw std::invalid_argument(NO_ENEMIES);
  // Every map object named in the actor table must exist in the map definition, whether or not
  // this level uses it. The test comes before the map is read, so a wrong table fails early.
  for (const auto& [mapObjectId, reference] : m_mapObjectsDefsActors) {
    if (!ref_mapDef || !ref_mapDef->getObjectDefById(mapObjectId))
      throw std::runtime_error(UNKNOWN_MAP_OBJECT + mapObjectId + UNKNOWN_MAP_OBJECT_TAIL);
  }

  MapWorld::loadMap(mapDocument, enemiesDocument);
  // Waves without an entrance of their own draw one from this layer.
  if (m_map->getEntrances(map::TDMap::BASE).empty())
    throw std::runtime_error(NO_BASE_ENTRY + m_map->id + NO_BASE_ENTRY_TAIL);

  // A local copy of the list, so the loop stays valid if a signal's slot changes the map's gems.
  const std::vector<std::shared_ptr<map::GemObject>> gems = m_map->get_gems();
  for (const std::shared_ptr<map::GemObject>& gemObject : gems) {
    const std::shared_ptr<Gem> gem = std::dynamic_pointer_cast<Gem>(createActor(GEM_TYPE, GEM_SUBTYPE));
    if (!gem) throw std::runtime_error(NOT_A_GEM);
    gem->setPosition(gemObject->x, gemObject->y, 0);
    gem->number = gemObject->number;
    gem->mapObject = gemObject;
    // The pair is recorded and the gem's path layer marked before the signal, so a listener can
    // already look up the gem object and use the layer.
    m_actorsGemObjects.emplace_back(gem, gemObject);
    m_map->markUpPathLayer(gemObject->get_pathLayerId());
    signalGemCreated.dispatch(gem.get());
  }

  const std::vector<std::shared_ptr<map::MapObject>> objects = m_map->objects;
  for (const std::shared_ptr<map::MapObject>& mapObject : objects) {
    const std::shared_ptr<ActorRef> reference = getActorRefByMapObject(mapObject->def->id);
    // A map object with no row in the actor table stays on the map without an actor.
    if (!reference) continue;
    const std::shared_ptr<TopDownActor> actor =
        std::dynamic_pointer_cast<TopDownActor>(createActor(reference->name, reference->subName));
    if (!actor) throw std::runtime_error(NOT_ON_MAP + reference->toString());
    // The object came with the map file, so only the pair is added; addActorOnMap, by contrast,
    // also has to add the object to the map.
    m_actorsMapObjects.emplace_back(actor, mapObject);
    // Centres the actor on its object: column 4 and width 3 give x = 4 + 1.5 = 5.5.
    actor->setPosition(mapObject->col + 0.5 * mapObject->def->width,
                       mapObject->row + 0.5 * mapObject->def->height, 0);
    signalActorAddedOnMap.dispatch(actor.get());
  }

  // Created last: customProcess sends no wave while m_spawner is null, although its timer may
  // already be counting.
  m_spawner = std::make_shared<spawner::UnitSpawner>(ref_spawnerDef);
  m_spawner->setData(*enemiesDocument);
}

// Ignores the document and empties the table, so getSpell then answers null for any name.
void TowerDefenseWorld::loadSpells(const xml::XmlDocument& /*spellsDocument*/) { m_spells.clear(); }

const std::string& TowerDefenseWorld::getRaceId(int /*code*/) const {
  // Static, because the method returns a reference that has to outlive the call.
  static const std::string none;
  return none;
}

std::shared_ptr<core::parameter::Parameter> TowerDefenseWorld::getGameResParamter(GameResource /*resource*/) {
  // Null for every resource, so callers have to test the result.
  return nullptr;
}

void TowerDefenseWorld::onSpellActivated(spells::Spell* spell, double x, std::optional<double> y) {
  // A missing y is sent as 0, which listeners cannot tell from a real 0.
  signalSpellActivated.dispatch(spell, x, y.value_or(0));
}

void TowerDefenseWorld::onActorCreated(TopDownActor* actor) {
  if (actor == nullptr) return;
  // Attached before the signals below, so an actor that a listener disposes at once is still
  // handled by onActorDisposed.
  actor->signalDisposed.addSlot(this, &TowerDefenseWorld::onActorDisposed);
  // At most one signal is sent, for the first class that matches, so the order of the tests
  // matters for related classes. An actor that matches none gets only the disposal slot.
  if (auto* unit = dynamic_cast<Unit*>(actor)) {
    signalEnemyCreated.dispatch(unit);
  } else if (auto* item = dynamic_cast<Item*>(actor)) {
    signalItemCreated.dispatch(item);
  } else if (auto* obstacle = dynamic_cast<Obstacle*>(actor)) {
    signalWallCreated.dispatch(obstacle);
  } else if (auto* gun = dynamic_cast<Gun*>(actor)) {
    signalGunCreated.dispatch(gun);
  } else if (auto* tower = dynamic_cast<Tower*>(actor)) {
    signalTowerCreated.dispatch(tower);
  } else if (auto* building = dynamic_cast<Building*>(actor)) {
    signalBuildingCreated.dispatch(building);
  } else if (auto* projectile = dynamic_cast<Projectile*>(actor)) {
    signalProjectileCreated.dispatch(projectile);
  }
}

void TowerDefenseWorld::onActorDisposed(core::VltDisposableObject* object) {
  auto* actor = dynamic_cast<TopDownActor*>(object);
  if (actor == nullptr) return;
  // Sent before the removal, so that listeners can still ask for the actor's map object.
  signalActorDisposed.dispatch(actor);
  removeActorFromMap(actor);
}

// Steps map and actors, then counts down to the next wave, then looks for the end of the attack.
// At most one wave starts in a step.
void TowerDefenseWorld::customProcess(double dt) {
  MapWorld::customProcess(dt);
  // The step above may have disposed this world, after which its map and spawner are gone.
  if (get_disposed()) return;
  if (spawnTimerOn) m_spawnTimer -= dt;
  // When the spawner has no wave to give, the timer stays at or below zero and the spawner is
  // asked again on the next step. Switching spawnTimerOn off stops the countdown but does not hold
  // back a wave already due.
  if (m_spawnTimer <= 0 && m_spawner) {
    if (const std::shared_ptr<spawner::SpawnWave> wave = m_spawner->spawnWave()) {
      placeUnitWaveOnMap(*wave);
      // Walks by index, reading the size afresh, and holds the actor by its own pointer, so the
      // loop stays valid if spawning adds to m_actors.
      for (std::size_t i = 0; i < m_actors.size(); ++i) {
        const std::shared_ptr<TopDownActor> actor = m_actors[i];
        // Disposed actors can still be in the list.
        if (actor->get_disposed() || actor->get_def()->name != BUILDING_TYPE) continue;
        auto* building = dynamic_cast<Building*>(actor.get());
        if (building == nullptr) throw std::runtime_error(NOT_A_BUILDING + actor->toString());
        building->spawnUnits(m_spawner.get());
      }
      // Adds the overshoot instead of dropping it, so waves do not drift: with a period of 30 and
      // a timer at -0.4 the next wave is due in 29.6. After a step longer than the period the
      // timer is still not positive, and the following step starts another wave.
      m_spawnTimer = m_spawnPeriod + m_spawnTimer;
      // Set before the signal. If the wave placed no unit and no building has any left to spawn,
      // the test below ends the attack in this same step, after its start was reported.
      m_attackInProgress = true;
      bool hasBoss = false;
      // One squad whose unit subtype the definition lists as a boss marks the whole wave.
      for (const std::shared_ptr<spawner::SpawnSquad>& squad : wave->m_squads) {
        if (squad && squad->unit && m_spawner->get_def() &&
            m_spawner->get_def()->isBoss(squad->unit->subName)) {
          hasBoss = true;
          break;
        }
      }
      signalAttackStarted.dispatch(m_spawner->get_curWaveIndex(), hasBoss);
    }
  }
  // The flag makes the end be reported once for an attack, not on each quiet step. A new wave
  // during a running attack sends another start but no end in between.
  if (m_attackInProgress && !attackGoesOn()) {
    m_attackInProgress = false;
    signalAttackFinished.dispatch();
  }
}

namespace {

// What an actor of one dynamic type is, for attackGoesOn. The answer depends
// on the type alone, and a failed dynamic_cast per actor and step costs more
// than the rest of the check: each type is cast once per thread.
struct AttackRole {
  const std::type_info* type;
  bool unit;
  bool building;
};

const AttackRole& attackRoleOf(const TopDownActor& actor) {
  thread_local std::vector<AttackRole> known;
  // Types are compared by the address of their type_info. A second address for the same type would
  // only add another entry with the same answer.
  const std::type_info* type = &typeid(actor);
  for (const AttackRole& role : known) {
    if (role.type == type) return role;
  }
  known.push_back(
      {type, dynamic_cast<const Unit*>(&actor) != nullptr, dynamic_cast<const Building*>(&actor) != nullptr});
  // The reference points into the vector and may dangle after the next call that adds a type, so
  // it must be used at once, as attackGoesOn does.
  return known.back();
}

}  // namespace

// An attack lasts while any undisposed unit exists or any undisposed building still has units to
// spawn; the kind of wave that brought them does not matter.
bool TowerDefenseWorld::attackGoesOn() const {
  for (const std::shared_ptr<TopDownActor>& actor : m_actors) {
    if (actor->get_disposed()) continue;
    const AttackRole& role = attackRoleOf(*actor);
    if (role.unit) return true;
    // The cast is unchecked because the role already proved by dynamic_cast that this type is a
    // Building.
    if (role.building && static_cast<const Building*>(actor.get())->get_hasUnitsToSpawn()) return true;
  }
  return false;
}

// Creates every unit of the wave now, places it beyond the border next to its entrance and
// suspends it for a growing delay, so that the units come in one after another.
void TowerDefenseWorld::placeUnitWaveOnMap(const spawner::SpawnWave& wave) {
  const std::vector<int> entrances = m_map->getEntrances(map::TDMap::BASE);
  const math::MatrixBounds& bounds = m_map->get_bounds();
  // Runs on across squads: the units get 0, 1, 2 and so on times WAVE_UNIT_DELAY. A skipped unit
  // leaves no gap, since its continue passes over the addition.
  double delay = 0;
  for (const std::shared_ptr<spawner::SpawnSquad>& squad : wave.m_squads) {
    if (!squad || !squad->unit) continue;
    for (int k = 0; k < squad->number; ++k) {
      // Tested before createActor, so that no actor is left without a place.
      if (!squad->hasSpecificEntrance && entrances.empty()) {
        platform::trace(NO_ENTRY_FOR_UNIT + squad->unit->toString());
        continue;
      }
      const std::shared_ptr<actor::Actor> created = createActor(squad->unit->name, squad->unit->subName);
      if (!created) {
        platform::trace(UNKNOWN_UNIT + squad->unit->toString());
        continue;
      }
      const std::shared_ptr<Unit> unit = std::dynamic_pointer_cast<Unit>(created);
      // An unknown name is only traced, but a known actor of another class stops the step with an
      // error.
      if (!unit) throw std::runtime_error(NOT_A_UNIT + squad->unit->toString());
      double col = 0;
      double row = 0;
      if (squad->hasSpecificEntrance) {
        col = squad->entranceCol;
        row = squad->entranceRow;
      } else {
        // Drawn anew for each unit, so one squad can spread over several entrances.
        const int entry = entrances[math::RandomSource::nextIndex(entrances.size())];
        col = bounds.getColByIndex(entry);
        row = bounds.getRowByIndex(entry);
      }
      double dx = 0;
      double dy = 0;
      // Offsets count from the tile's left and top edge, which is why the far side needs 4 and the
      // near side 3. On 10 columns, column 0 gives x = -3, and column 9 gives x = 13, each 3 tiles
      // beyond the border; dy = 0.5 centres the unit on its row.
      if (col == 0) {
        dx = -3;
        dy = 0.5;
      } else if (col == bounds.cols - 1) {
        dx = 4;
        dy = 0.5;
      }
      // Adds to the column's offsets, so a corner moves both ways: column 0, row 0 ends at (-2.5,
      // -2.5). Column 3 in row 7 of 8 ends at (3.5, 11). An entrance away from all borders gets no
      // offset.
      if (row == 0) {
        dy -= 3;
        dx += 0.5;
      } else if (row == bounds.rows - 1) {
        dy += 4;
        dx += 0.5;
      }
      unit->setPosition(col + dx, row + dy, 0);
      unit->setSuspended(delay);
      delay += WAVE_UNIT_DELAY;
    }
  }
}

// Puts a new unit on a random passable tile among those the actor's map object marks for spawning.
// Returns null when the actor stands on no map object, no marked tile is usable or the unit type
// is unknown.
std::shared_ptr<Unit> TowerDefenseWorld::placeUnitNearActor(const TopDownActor& actor,
                                                            const ActorRef& unitRef, bool canSkullDrop) {
  const std::shared_ptr<map::MapObject> mapObject = getMapObjectByActor(&actor);
  if (!mapObject) return nullptr;
  // A member list reused between calls, so it has to be emptied first.
  m_spawnCandidates.clear();
  for (const map::MapMarker& marker : mapObject->markers) {
    if (marker.name != SPAWN_TILE_MARKER) continue;
    // Markers are relative to their object: marker column -1 on an object at column 5 means column
    // 4. Such a tile may lie off the map, hence the null test below.
    const int col = marker.col + mapObject->col;
    const int row = marker.row + mapObject->row;
    const std::shared_ptr<map::MapTile> tile = m_map->getTile(col, row);
    if (tile && tile->isPassable(map::TDMap::BASE)) m_spawnCandidates.emplace_back(col, row);
  }
  if (m_spawnCandidates.empty()) return nullptr;
  // Copies the chosen pair, so it does not depend on m_spawnCandidates staying unchanged while the
  // unit is created.
  const auto [col, row] = m_spawnCandidates[math::RandomSource::nextIndex(m_spawnCandidates.size())];
  const std::shared_ptr<actor::Actor> created = createActor(unitRef.name, unitRef.subName);
  if (!created) {
    platform::trace(UNKNOWN_UNIT + unitRef.toString());
    return nullptr;
  }
  const std::shared_ptr<Unit> unit = std::dynamic_pointer_cast<Unit>(created);
  if (!unit) throw std::runtime_error(NOT_A_UNIT + unitRef.toString());
  unit->setPosition(col + 0.5, row + 0.5, 0);
  std::shared_ptr<core::parameter::Parameter> skullDrop = unit->getParameter(CAN_SKULL_DROP);
  // The unit gets the parameter even if its definition lacks it, from the database's definition
  // when there is one and otherwise from a bare one. The value is then set in either case,
  // overriding the default.
  if (!skullDrop) {
    std::shared_ptr<core::parameter::ParameterDef> def;
    if (const actor::database::ActorsDataBase* dataBase = get_dataBase())
      def = dataBase->getParamDefCopy(CAN_SKULL_DROP);
    if (!def) def = std::make_shared<core::parameter::ParameterDef>(CAN_SKULL_DROP);
    skullDrop = unit->addParameter(def);
  }
  skullDrop->set_value(canSkullDrop ? 1 : 0);
  return unit;
}

// Goes from actor names to object id to definition; a missing step gives null, and find keeps
// lookups from adding entries.
std::shared_ptr<const map::MapObjectDefinition> TowerDefenseWorld::getActorMapObjectDef(
    const std::string& name, const std::string& subName) const {
  const auto byName = m_actorsMapObjectsDefs.find(name);
  if (byName == m_actorsMapObjectsDefs.end()) return nullptr;
  const auto bySub = byName->second.find(subName);
  if (bySub == byName->second.end() || !ref_mapDef) return nullptr;
  return ref_mapDef->getObjectDefById(bySub->second);
}

std::shared_ptr<TowerDefenseWorld::ActorRef> TowerDefenseWorld::getActorRefByMapObject(
    const std::string& mapObjectId) const {
  const auto found = m_mapObjectsDefsActors.find(mapObjectId);
  return found == m_mapObjectsDefsActors.end() ? nullptr : found->second;
}

std::shared_ptr<map::MapObject> TowerDefenseWorld::getActorMapObject(const std::string& name,
                                                                     const std::string& subName) const {
  std::shared_ptr<const map::MapObjectDefinition> def = getActorMapObjectDef(name, subName);
  if (!def) return nullptr;
  // A new object on each call, not yet on the map; the caller sets col and row before testing or
  // adding it.
  return core::create<map::MapObject>(std::move(def));
}

bool TowerDefenseWorld::canPlaceActorOnMap(int col, int row, const std::string& name,
                                           const std::string& subName) const {
  // The position is tested before an object is made for it.
  if (!m_map || m_map->get_bounds().isOutOfBounds(col, row)) return false;
  const std::shared_ptr<map::MapObject> mapObject = getActorMapObject(name, subName);
  if (!mapObject) return false;
  mapObject->col = col;
  mapObject->row = row;
  // The object is only a probe and is dropped on return; the map is not changed.
  return m_map->objectCanBePlaced(*mapObject);
}

// Puts an actor on the map or moves it there. Every refusal returns null before the first change,
// so an actor that cannot be placed keeps its earlier object.
std::shared_ptr<map::MapObject> TowerDefenseWorld::addActorOnMap(int col, int row,
                                                                 const std::shared_ptr<TopDownActor>& actor) {
  if (!actor || !actor->get_def() || !m_map) return nullptr;
  const std::shared_ptr<map::MapObject> mapObject =
      getActorMapObject(actor->get_def()->name, actor->get_def()->subName);
  if (!mapObject) return nullptr;
  mapObject->col = col;
  mapObject->row = row;
  if (!m_map->objectCanBePlaced(*mapObject)) return nullptr;
  // An actor stands on one map object at a time.
  removeActorFromMap(actor.get());
  // Object and pair are both in place before the position is set and the signal sent, so listeners
  // find the new object through getMapObjectByActor.
  m_map->addObject(mapObject);
  m_actorsMapObjects.emplace_back(actor, mapObject);
  actor->setPosition(col + 0.5 * mapObject->def->width, row + 0.5 * mapObject->def->height, 0);
  signalActorAddedOnMap.dispatch(actor.get());
  return mapObject;
}

// Drops the actor's pair and takes its object off the map; an actor without a pair is left alone.
// Gem pairs are not touched here.
void TowerDefenseWorld::removeActorFromMap(const TopDownActor* actor) {
  for (auto it = m_actorsMapObjects.begin(); it != m_actorsMapObjects.end(); ++it) {
    if (it->first.get() != actor) continue;
    // Keeps the object alive past the erase, which destroys the pair and makes the iterator
    // invalid; hence also the immediate return.
    const std::shared_ptr<map::MapObject> mapObject = it->second;
    m_actorsMapObjects.erase(it);
    if (m_map) m_map->removeObject(mapObject);
    return;
  }
}

// Looks for the same actor by address, along the list; the three lookups after it work alike, and
// each gives null when nothing matches.
std::shared_ptr<map::MapObject> TowerDefenseWorld::getMapObjectByActor(const TopDownActor* actor) const {
  for (const auto& [held, mapObject] : m_actorsMapObjects) {
    if (held.get() == actor) return mapObject;
  }
  return nullptr;
}

std::shared_ptr<TopDownActor> TowerDefenseWorld::getActorByMapObject(const map::MapObject* mapObject) const {
  for (const auto& [actor, held] : m_actorsMapObjects) {
    if (held.get() == mapObject) return actor;
  }
  return nullptr;
}

std::shared_ptr<map::GemObject> TowerDefenseWorld::getMapObjectByGem(const Gem* gem) const {
  for (const auto& [held, gemObject] : m_actorsGemObjects) {
    if (held.get() == gem) return gemObject;
  }
  return nullptr;
}

std::shared_ptr<Gem> TowerDefenseWorld::getGemByMapObject(const map::GemObject* gemObject) const {
  for (const auto& [gem, held] : m_actorsGemObjects) {
    if (held.get() == gemObject) return gem;
  }
  return nullptr;
}

std::shared_ptr<spells::Spell> TowerDefenseWorld::getSpell(const std::string& name) const {
  // Uses find so that asking for an unknown spell does not add an empty entry.
  const auto found = m_spells.find(name);
  return found == m_spells.end() ? nullptr : found->second;
}

// Fills two tables from the same rows: actor to object id for placing, and object id to actor for
// loading a map. A missing root leaves both empty.
void TowerDefenseWorld::loadActorsMapObjectsDefs(const xml::XmlElement& root) {
  m_actorsMapObjectsDefs.clear();
  m_mapObjectsDefsActors.clear();
  if (!root) return;
  for (xml::XmlElement row = root.firstChild(OBJECT_ROW); row; row = row.nextSibling(OBJECT_ROW)) {
    const std::string actorName = xml::XmlReader::requireAttribute(row, ACTOR_NAME);
    const std::string actorSubName = xml::XmlReader::requireAttribute(row, ACTOR_SUB_NAME);
    const std::string mapObjectId = xml::XmlReader::requireAttribute(row, MAP_OBJECT_ID);
    // A later row wins in each table separately. If actors A and B both name the object "hut",
    // either can be placed as a hut, but a hut in a map file creates B.
    m_actorsMapObjectsDefs[actorName][actorSubName] = mapObjectId;
    m_mapObjectsDefsActors[mapObjectId] = std::make_shared<ActorRef>(actorName, actorSubName);
  }
}

// Takes the world down from the outside in: its signals, the pairs, the actors, the spawner and
// finally the map.
void TowerDefenseWorld::customDispose() {
  signalEnemyCreated.dispose();
  signalItemCreated.dispose();
  signalWallCreated.dispose();
  signalGunCreated.dispose();
  signalTowerCreated.dispose();
  signalProjectileCreated.dispose();
  signalBuildingCreated.dispose();
  signalActorAddedOnMap.dispose();
  signalGemCreated.dispose();
  signalActorDisposed.dispose();
  signalAttackStarted.dispose();
  signalAttackFinished.dispose();
  signalSpellActivated.dispose();
  // This signal belongs to the base manager, so only the world's own slot is removed here.
  signalActorCreated.removeSlot(this, &TowerDefenseWorld::onActorCreated);
  // Emptied before the actors are disposed, so the removeActorFromMap call made by onActorDisposed
  // finds no pair and leaves the map alone.
  m_actorsMapObjects.clear();
  m_actorsGemObjects.clear();
  // The world owns its actors: disposing them, newest first, breaks the links
  // they hold to one another (a carried gem and its carrier).
  const std::vector<std::shared_ptr<TopDownActor>> actors = m_actors;
  // Runs over the copy, as disposing an actor may change m_actors, and the copy keeps each one
  // alive until the loop is done.
  for (auto it = actors.rbegin(); it != actors.rend(); ++it) (*it)->dispose();
  m_spells.clear();
  m_spawner.reset();
  // Last, because it releases the map and its definition.
  MapWorld::customDispose();
}

}  // namespace veltmark::tdengine
