/*
 * Moves a unit along the map's path layers towards gems or exits, and handles its life from
 * placement to escape or death. The target hooks ask getNextWaypoint() for the next tile on
 * m_mapLayerId, which chooseMapLayer(), pickGem() and onTargetsChainBroken() switch between gem
 * layers, the way in and the way back. customProcess() follows each move with the checks for a new
 * tile, a transformation and death. A state machine records walking, flying, carrying and dying,
 * and get_dead(), read from it, stops waypoint and step handling. Signals may run code that
 * disposes the unit, so several methods test for that again halfway.
 */
#include "veltmark/tdengine/actor/Unit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Trace.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/actor/database/ReferenceNumbers.h"
#include "veltmark/actor/operation/ModifyOperation.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/fsm/FSMState.h"
#include "veltmark/fsm/FSMTransition.h"
#include "veltmark/math/NumberOperator.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/spawner/SpawnSquad.h"
#include "veltmark/tdengine/spawner/SpawnWave.h"

namespace veltmark::tdengine {
namespace {

const char* const TRACE_PREFIX = "Unit: ";
const char* const NOT_A_UNIT_KIND = "\", which is not a unit kind";
const char* const SOURCE_NOT_AN_ACTOR =
    "Unit.die(): a damage source is not an actor; its kill is not credited";
const char* const TRANSFORM_TYPE_MISSING = "Unit: the transformTo kind is not in the database: ";
const char* const SPAWNED_NOT_A_UNIT = "Unit.spawnUnits(): the spawned actor is not a unit: ";
const char* const THROWN_NOT_A_PROJECTILE = "Unit.shotProjectiles(): the thrown actor is not a projectile: ";
const char* const NOT_A_MODIFY_OPERATION =
    "Unit.onPropertyCritical(): the operation is not a modify operation";
const char* const DAMAGE_WITHOUT_SUB_ACTOR_HP =
    "Unit.onPropertyTriggered(): the \"damage\" property has no modify trigger operation \"subActorHp\"";
const char* const NO_SQUAD_SIZE = "Unit.spawnUnits(): no \"unitToSpawnNumber\" for the reinforcements of ";
const char* const NOT_A_PROJECTILE_KIND = "\", which is not a projectile kind";

constexpr std::string_view UNIT_HP = "hp";
constexpr std::string_view SHIELD_HP = "shieldHP";
constexpr std::string_view GEM_CAPACITY = "gemCapacity";
constexpr std::string_view UNIT_FLYING = "flying";
constexpr std::string_view BREAK = "break";
constexpr std::string_view DROP_AFTER_ESCAPE = "dropAfterEscape";
constexpr std::string_view CAN_DROP = "canDrop";
constexpr std::string_view TRANSFORM_GEM_PICK = "transformGemPick";
constexpr std::string_view TRANSFORM_HP_PERCENT = "transformHpPercent";
constexpr std::string_view TRANSFORM_SPECIAL_CHARGES_PERCENT = "transformSpecialChargesPercent";
constexpr std::string_view SPECIAL_CHARGES = "specialCharges";
const char* const UNIT_TRANSFORM_TO = "transformTo";
const char* const DROP = "drop";
const char* const GROUP = "group";
const char* const REQUIRED_GROUP = "required";
const char* const GEM_ATTRACTOR = "gemAttractor";
const char* const CALL_UNITS = "callUnits";
const char* const SHOOT_PROJECTILE = "shootProjectile";
const char* const CALL_UNITS_ON_DEATH = "callUnitsOnDeath";
const char* const SHOOT_PROJECTILE_ON_DEATH = "shootProjectileOnDeath";
const char* const UNIT_UNITS_TO_SPAWN = "unitsToSpawn";
const char* const UNITS_TO_SPAWN_NEAR = "unitsToSpawnNear";
const char* const PROJECTILES_TO_SHOT = "projectilesToShot";
constexpr double MAX_THROW_STEPS = 10000;
constexpr std::string_view UNIT_UNIT_TO_SPAWN_NUMBER = "unitToSpawnNumber";
constexpr std::string_view CAN_SHOT_PROJECTILES_ON_DEATH = "canShotProjectilesOnDeath";
const char* const START_Z_CHANGE_MODE = "startZChangeMode";
const char* const UNIT_TYPE = "unit";

// An escaping unit walks this far beyond a side edge, or a top or bottom edge.
constexpr int ESCAPE_DX = 8;
constexpr int ESCAPE_DY = 3;

// Uses the gems' own rule for turning a coordinate into a tile, so that a unit and a gem at the
// same spot get the same tile.
int unitTileOf(double v) { return map::GemObject::tileOf(v); }

// The layers that lead in. A unit that comes to their exit turns round onto a reverse layer in
// onTargetsChainBroken().
bool isBaseFamily(const std::string& layerId) {
  return layerId == map::TDMap::BASE || layerId == map::TDMap::BASE_FLYING ||
         layerId == map::TDMap::BASE_OBSTACLE;
}

// The layers that lead back out; at their exit the unit tries to escape.
bool isReverseFamily(const std::string& layerId) {
  return layerId == map::TDMap::REVERSE || layerId == map::TDMap::REVERSE_FLYING ||
         layerId == map::TDMap::REVERSE_OBSTACLE;
}

// The layers on whose exit tiles onTargetQuery() looks for a gem.
bool isGemsFamily(const std::string& layerId) {
  return layerId == map::TDMap::GEMS || layerId == map::TDMap::GEMS_FLYING ||
         layerId == map::TDMap::GEMS_OBSTACLE;
}

// The value a fresh actor of the definition starts with; 0 without the parameter.
double startValue(const actor::database::ActorDef& def, const std::string& name) {
  const std::shared_ptr<core::parameter::ParameterDef> parameterDef = def.getParameterDef(name);
  if (!parameterDef) return 0;
  // A temporary parameter on a cloned definition answers the question, so the shared definition is
  // not touched.
  return core::parameter::Parameter(parameterDef->clone()).get_value();
}

// Whether a property definition can have its hit pointed at the shield.
bool aimsAtHitPoints(const actor::database::PropertyDef& damage) {
  // The cast gives null both when the operation is absent and when it is of another kind, so one
  // test covers both.
  return std::dynamic_pointer_cast<actor::database::ModifyOperationDef>(
             damage.getTriggerOperation(Unit::SUB_ACTOR_HP)) != nullptr;
}

// The steps along the path a thrown projectile lands ahead: the whole part of
// the reference's distance, none when it has none or it is no usable count.
// No path is longer than MAX_THROW_STEPS; more steps would only stand at the exit.
int throwSteps(const actor::database::ActorReference& reference) {
  using actor::database::ReferenceNumbers;
  // NaN fails the test below and counts as no steps. The cap is applied before the cast, so 3.7
  // gives 3, -2 gives 0 and 50000 gives 10000 without overflowing an int.
  const double steps = std::trunc(ReferenceNumbers::read(reference, ReferenceNumbers::DISTANCE).value_or(0));
  return steps >= 0 ? static_cast<int>(std::min(steps, MAX_THROW_STEPS)) : 0;
}

}  // namespace

using actor::database::ReferenceNumbers;
using actor::topdown::ITarget;
using actor::topdown::Vector2DTarget;
using core::parameter::Parameter;

Unit::Unit(std::shared_ptr<actor::database::ActorDef> def,
           const std::shared_ptr<actor::IActorsManager>& manager)
    : GunHolder(std::move(def), manager) {
  set_moveTargetTolerance(MOVE_TARGET_TOLERANCE);
  m_initialPositionSet = false;
  // Needed before setMap() below, which leads through chooseMapLayer() to onTargetQuery(); without
  // a state machine that method returns at once and no first waypoint is asked for.
  initFsmLogic();

  TowerDefenseWorld* world = get_tdWorld();
  if (world != nullptr && world->get_dataBase() != nullptr) {
    // Data the database check could not see (a subtype bound later): say so
    // once; the missing numbers then read as absent.
    std::vector<std::string> problems;
    checkDefinition(*get_def(), *world->get_dataBase(), problems);
    for (const std::string& problem : problems) platform::trace(TRACE_PREFIX + toString() + ": " + problem);
  }

  // A new unit starts with full hit points and a full shield, whatever start values the data
  // gives. A type without a shield parameter simply has none.
  if (Parameter* hp = findParameter(UNIT_HP)) hp->set_value(hp->def->maxValue);
  if (Parameter* shield = findParameter(SHIELD_HP)) shield->set_value(shield->def->maxValue);

  if (world != nullptr && get_def()->name == UNIT_TYPE) {
    const spawner::SpawnerDef* spawnerDef = world->get_spawnerDef().get();
    if (spawnerDef != nullptr && spawnerDef->isBoss(get_def()->subName)) {
      if (Parameter* capacity = findParameter(GEM_CAPACITY)) {
        if (capacity->def->maxValue < BOSS_GEM_CAPACITY) {
          // The boss's capacity is not the data's to limit: widen a private copy of the bound.
          capacity->def = capacity->def->clone();
          capacity->def->maxValue = BOSS_GEM_CAPACITY;
        }
        // Set after the bound is raised, so that the old maximum does not stand in the way.
        capacity->set_value(BOSS_GEM_CAPACITY);
      }
    }
  }

  // The gem list has to exist before setMap(), because chooseMapLayer() returns without choosing
  // when there is no list.
  ref_gems.emplace();
  escaped = false;
  setMap();
}

void Unit::checkDefinition(const actor::database::ActorDef& def,
                           const actor::database::ActorsDataBase& dataBase,
                           std::vector<std::string>& problems) {
  // Problems are added to the list and the check goes on, so one call can report several of them.
  GunHolder::checkDefinition(def, dataBase, problems);
  for (std::string_view name : {UNIT_HP, GEM_CAPACITY, UNIT_FLYING, BREAK, DROP_AFTER_ESCAPE,
                                TRANSFORM_HP_PERCENT, TRANSFORM_SPECIAL_CHARGES_PERCENT}) {
    requireParameter(def, std::string(name), problems);
  }
  // customProcess() looks at the charges only when the threshold is above 0, so "specialCharges"
  // is demanded only then.
  if (startValue(def, std::string(TRANSFORM_SPECIAL_CHARGES_PERCENT)) > 0) {
    requireParameter(def, std::string(SPECIAL_CHARGES), problems);
  }
  // Only the first kind is ever used.
  const actor::database::ActorDef::ActorRefs* transforms = def.getActorsRefs(UNIT_TRANSFORM_TO);
  if (transforms != nullptr && !transforms->empty() && transforms->front()) {
    const actor::database::ActorReference& target = *transforms->front();
    // Both parts must hold: the kind is "unit" and the database knows the subtype.
    // transformToNext() looks up this same first entry.
    if (target.name != UNIT_TYPE || !dataBase.getActorTypeDef(target.name, target.subName)) {
      problems.push_back(std::string("\"") + UNIT_TRANSFORM_TO + "\" names \"" + target.name + "\" / \"" +
                         target.subName + NOT_A_UNIT_KIND);
    }
  }

  // The squad size is read without a presence test once there is a squad to send.
  const actor::database::ActorDef::ActorRefs* squadKinds = def.getActorsRefs(UNIT_UNITS_TO_SPAWN);
  if (squadKinds != nullptr && !squadKinds->empty()) {
    requireParameter(def, std::string(UNIT_UNIT_TO_SPAWN_NUMBER), problems);
  }
  // Tests each reference of one list for its kind and for a type in the database. spawnUnits() and
  // shotProjectiles() throw when a created actor is of the wrong class, so a wrong kind is better
  // found here. A missing list or a null entry is passed over.
  const auto checkKinds = [&](const char* listName, bool (*isKind)(std::string_view), const char* what) {
    const actor::database::ActorDef::ActorRefs* references = def.getActorsRefs(listName);
    if (references == nullptr) return;
    for (const std::shared_ptr<actor::database::ActorReference>& reference : *references) {
      if (!reference) continue;
      if (!isKind(reference->name) || !dataBase.getActorTypeDef(reference->name, reference->subName)) {
        problems.push_back(std::string("\"") + listName + "\" names \"" + reference->name + "\" / \"" +
                           reference->subName + what);
      }
    }
  };
  checkKinds(UNIT_UNITS_TO_SPAWN, &TowerDefenseWorld::isUnitKind, NOT_A_UNIT_KIND);
  checkKinds(UNITS_TO_SPAWN_NEAR, &TowerDefenseWorld::isUnitKind, NOT_A_UNIT_KIND);
  checkKinds(PROJECTILES_TO_SHOT, &TowerDefenseWorld::isProjectileKind, NOT_A_PROJECTILE_KIND);

  // A shielded unit points every "damage" that reaches it at its shield, and
  // any type's damage may reach it through the rules: the database's own
  // definition and every type's.
  if (def.getParameterDef(std::string(SHIELD_HP))) {
    const std::shared_ptr<actor::database::PropertyDef> prototype = dataBase.getPropertyDef(DAMAGE_PROPERTY);
    std::string spoiled;
    if (prototype && !aimsAtHitPoints(*prototype)) spoiled = "the database";
    for (const auto& [typeName, subTypes] : dataBase.get_actorTypeDefs()) {
      for (const auto& [subName, typeDef] : subTypes) {
        // Only the first offender is reported: once spoiled is filled, the remaining types are
        // skipped. aimDamage() makes the same demand while the game runs and throws when the
        // operation is missing.
        if (!spoiled.empty() || !typeDef) continue;
        for (const std::shared_ptr<actor::database::PropertyDef>& own : typeDef->get_properties()) {
          if (own && own->name == DAMAGE_PROPERTY && !aimsAtHitPoints(*own)) {
            spoiled = "type \"" + typeName + "\" / \"" + subName + "\"";
            break;
          }
        }
      }
    }
    if (!spoiled.empty()) {
      problems.push_back(std::string("property \"") + DAMAGE_PROPERTY + "\" of " + spoiled +
                         " has no modify trigger operation \"" + SUB_ACTOR_HP + "\", which the shield needs");
    }
  }
}

// --- state machine ---

void Unit::initFsmLogic() {
  m_fsmLogic = std::make_unique<fsm::FiniteStateMachine>();
  for (const char* state : {STATE_WALKING, STATE_FLYING, STATE_CARRYING, STATE_DEAD, STATE_DYING_FLYING}) {
    m_fsmLogic->addState(std::make_shared<fsm::FSMState>(state));
  }
  struct Row {
    const char* event;
    const char* from;
    const char* to;
  };
  // A unit killed in the air goes to STATE_DYING_FLYING rather than STATE_DEAD, so get_inAir()
  // stays true for it. No row starts from either of these two states, so no event brings a dead
  // unit back.
  static constexpr Row TRANSITIONS[] = {
      {EVENT_GEM_PICKED_UP, STATE_WALKING, STATE_CARRYING},
      {EVENT_GEM_DROPPED, STATE_CARRYING, STATE_WALKING},
      {EVENT_KILLED, STATE_WALKING, STATE_DEAD},
      {EVENT_KILLED, STATE_CARRYING, STATE_DEAD},
      {EVENT_FLYED_UP, STATE_WALKING, STATE_FLYING},
      {EVENT_LANDED, STATE_FLYING, STATE_WALKING},
      {EVENT_KILLED, STATE_FLYING, STATE_DYING_FLYING},
  };
  for (const Row& row : TRANSITIONS) {
    m_fsmLogic->addTransition(std::make_shared<fsm::FSMTransition>(row.event, row.from, row.to));
  }
  m_fsmLogic->signalStateStarted.addSlot(this, &Unit::onStateStarted);
}

// Passes the machine's signal on with the unit as sender, so a listener on many units can tell
// which one changed.
void Unit::onStateStarted(std::string stateName) { signalStateStarted.dispatch(this, stateName); }

bool Unit::stateIsCurrent(const std::string& name) const {
  return m_fsmLogic && m_fsmLogic->stateIsCurrent(name);
}

bool Unit::get_dead() const {
  // Without a state machine the unit counts as dead, so onTargetQuery() and customProcess() leave
  // it alone.
  return !m_fsmLogic || m_fsmLogic->stateIsCurrent(STATE_DEAD) ||
         m_fsmLogic->stateIsCurrent(STATE_DYING_FLYING);
}

bool Unit::get_inAir() const {
  return m_fsmLogic &&
         (m_fsmLogic->stateIsCurrent(STATE_FLYING) || m_fsmLogic->stateIsCurrent(STATE_DYING_FLYING));
}

const std::vector<std::shared_ptr<Gem>>& Unit::get_gems() const {
  // Returned by reference, so the empty list must outlive the call; it stands in once
  // customDispose() has reset ref_gems.
  static const std::vector<std::shared_ptr<Gem>> none;
  return ref_gems ? *ref_gems : none;
}

bool Unit::get_hasGem() const { return ref_gems && !ref_gems->empty(); }

// --- path layers ---

void Unit::setMap() {
  TowerDefenseWorld* world = get_tdWorld();
  if (world != nullptr && world->get_map()) {
    // The unit keeps its own reference to the map it subscribed to, so forgetMap() takes the slots
    // off that same map even if the world holds another by then.
    ref_map = world->get_map();
    ref_map->signalMapRemarked.addSlot(this, &Unit::onMapRemarked);
    ref_map->signalGemRemoved.addSlot(this, &Unit::onGemRemovedFromMap);
  }
  // "break" wins over "flying": a type with both follows the obstacle layer.
  if (parameterOr(BREAK, 0) != 0) {
    m_mapBaseLayerId = map::TDMap::BASE_OBSTACLE;
  } else if (parameterOr(UNIT_FLYING, 0) != 0) {
    m_mapBaseLayerId = map::TDMap::BASE_FLYING;
  } else {
    m_mapBaseLayerId = map::TDMap::BASE;
  }
  // A unit without room for a gem never passes the choice below: it follows its base layer.
  m_mapLayerId = m_mapBaseLayerId;
  chooseMapLayer();
}

void Unit::forgetMap() {
  // Nothing to undo for a unit created without a map, or on a second call.
  if (!ref_map) return;
  ref_map->signalMapRemarked.removeSlot(this, &Unit::onMapRemarked);
  ref_map->signalGemRemoved.removeSlot(this, &Unit::onGemRemovedFromMap);
  ref_map.reset();
}

void Unit::chooseMapLayer() {
  if (!ref_gems) return;
  const Parameter* capacity = findParameter(GEM_CAPACITY);
  // A unit with no room left keeps its layer. This is what holds a fully loaded unit on its way
  // back when the map is remarked.
  if (capacity == nullptr || static_cast<double>(ref_gems->size()) >= capacity->get_value()) return;
  TowerDefenseWorld* world = get_tdWorld();
  const std::shared_ptr<map::TDMap> map = world != nullptr ? world->get_map() : nullptr;
  if (!map) return;
  const bool breaker = parameterOr(BREAK, 0) != 0;
  const bool flying = parameterOr(UNIT_FLYING, 0) != 0;
  // The first gem layer with exits wins. A breaker tries the obstacle layer first and, if that has
  // none, goes on to the walking or the flying gem layer by its "flying" value. With no exits on
  // those, the unit falls back to its base layer, which may by now be a reverse one.
  if (breaker && map->hasExits(map::TDMap::GEMS_OBSTACLE)) {
    m_mapLayerId = map::TDMap::GEMS_OBSTACLE;
  } else if (!flying && map->hasExits(map::TDMap::GEMS)) {
    m_mapLayerId = map::TDMap::GEMS;
  } else if (flying && map->hasExits(map::TDMap::GEMS_FLYING)) {
    m_mapLayerId = map::TDMap::GEMS_FLYING;
  } else {
    m_mapLayerId = m_mapBaseLayerId;
  }
  // The present target may belong to the old layer, so a new one is asked for at once.
  onTargetQuery();
}

void Unit::onMapRemarked(std::optional<std::string> /*layerId*/) { chooseMapLayer(); }

void Unit::onGemRemovedFromMap(std::shared_ptr<map::GemObject> gemObject) {
  TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr || !gemObject || !get_target()) return;
  const std::shared_ptr<Gem> gem = world->getGemByMapObject(gemObject.get());
  // Only a unit heading for this very gem reacts. The gem is converted to ITarget first so that
  // both sides compare the same base pointer.
  if (!gem || static_cast<ITarget*>(gem.get()) != get_target().get()) return;
  // Released first, so that onTargetQuery() does not judge a landing by the tile of the gem that
  // is gone.
  releaseTarget();
  onTargetQuery();
}

bool Unit::isFlight(const std::string& name) const {
  const TowerDefenseWorld* world = get_tdWorld();
  // A rule left empty means the world has no flight property, and then no name matches.
  return world != nullptr && !world->get_actorRules().flight.empty() &&
         name == world->get_actorRules().flight;
}

bool Unit::isFleeing() const {
  const TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr || world->get_actorRules().flight.empty()) return false;
  const PropertyList* flight = getPropertiesByName(world->get_actorRules().flight);
  return flight != nullptr && !flight->empty();
}

std::shared_ptr<Vector2DTarget> Unit::getNextWaypoint() {
  TowerDefenseWorld* world = get_tdWorld();
  const std::shared_ptr<map::TDMap> map = world != nullptr ? world->get_map() : nullptr;
  if (!map) return nullptr;
  // From outside the map the unit heads for the straight entrance; when fleeing it follows the
  // fear layer that belongs to its base layer; otherwise it follows its current layer. If there is
  // no next tile, or no fear layer, the result is null.
  const int col = unitTileOf(x);
  const int row = unitTileOf(y);
  const bool inside = !map->get_bounds().isOutOfBounds(col, row);
  std::optional<tilemap::TilePoint> next;
  if (!inside) {
    next = map->getStraightEntrance(m_mapLayerId, col, row);
  } else if (isFleeing()) {
    if (const std::optional<std::string> fleeing = map::TDMap::getFearReverseLayer(m_mapBaseLayerId)) {
      next = map->getNextTo(*fleeing, col, row);
    }
  } else {
    next = map->getNextTo(m_mapLayerId, col, row);
  }
  if (!next) return nullptr;
  // Before its first placement the unit stands nowhere: its tile says nothing.
  if (m_initialPositionSet && inside && !map->get_bounds().isOutOfBounds(next->x, next->y)) {
    // Besides finding a waypoint, this method lifts the unit: if the tile it stands on cannot be
    // passed on the walking layer, EVENT_FLYED_UP is posted. Both the present and the next tile
    // must be inside the map for that.
    const std::shared_ptr<map::MapTile> tile = map->getTile(col, row);
    if (tile && !tile->isPassable(map::TDMap::BASE) && m_fsmLogic) m_fsmLogic->postEvent(EVENT_FLYED_UP);
  }
  // Waypoints are tile centres: tile (3, 4) gives (3.5, 4.5).
  return std::make_shared<Vector2DTarget>(next->x + 0.5, next->y + 0.5);
}

// --- movement hooks ---

void Unit::onTargetQuery() {
  if (!m_fsmLogic || get_dead() || get_disposed()) return;
  TowerDefenseWorld* world = get_tdWorld();
  const std::shared_ptr<map::TDMap> map = world != nullptr ? world->get_map() : nullptr;
  if (map && get_target()) {
    // Landing is judged by the tile of the target held so far, so this has to run before
    // setTarget() replaces it.
    const std::shared_ptr<map::MapTile> tile =
        map->getTile(unitTileOf(get_target()->get_xTarget()), unitTileOf(get_target()->get_yTarget()));
    if (tile && tile->isPassable(map::TDMap::BASE)) m_fsmLogic->postEvent(EVENT_LANDED);
  }
  setTarget(getNextWaypoint());
  // On a gem layer the unit aims at the gem itself once its target tile is an exit, instead of at
  // the tile's centre. That is how onTargetReached() knows to pick the gem up. Without a target
  // the unit's own tile is tested.
  if (!map || !isGemsFamily(m_mapLayerId)) return;
  const ITarget* target = get_target().get();
  const int col = unitTileOf(target != nullptr ? target->get_xTarget() : x);
  const int row = unitTileOf(target != nullptr ? target->get_yTarget() : y);
  if (!map->isExit(m_mapLayerId, col, row)) return;
  const std::shared_ptr<map::GemObject> gemObject = map->getGemInTile(col, row);
  if (!gemObject) return;
  if (const std::shared_ptr<Gem> gem = world->getGemByMapObject(gemObject.get())) setTarget(gem);
}

void Unit::onTargetReached(ITarget* /*target*/) {
  if (escaped) {
    // Dispatched before dispose(), because customDispose() removes the slots of signalWalkedOut.
    signalWalkedOut.dispatch(this);
    dispose();
    return;
  }
  // The cast gives null for a plain waypoint or no target, so only arriving at a gem picks one up.
  if (auto* gem = dynamic_cast<Gem*>(get_target().get())) {
    pickGem(gem);
    releaseTarget();
  }
}

void Unit::onTargetsChainBroken() {
  const double col = unitTileOf(x);
  const double row = unitTileOf(y);
  // Running out of waypoints in the middle of the way is not an arrival; only an exit tile of the
  // current layer counts.
  if (!isExit(m_mapLayerId, col, row)) return;
  if (isBaseFamily(m_mapLayerId)) {
    // At the end of the way in the unit turns round. Both layer ids change together, so a later
    // fall back to the base layer in chooseMapLayer() still leads it out. If there is no reverse
    // layer, both stay as they are.
    if (const std::optional<std::string> reverse = map::TDMap::getReverseLayer(m_mapBaseLayerId)) {
      m_mapBaseLayerId = *reverse;
      m_mapLayerId = *reverse;
    }
    setTarget(getNextWaypoint());
  } else if (isReverseFamily(m_mapLayerId)) {
    // This only announces the attempt. escape() is not called from here, so whether it follows is
    // up to the listeners.
    signalTryEscape.dispatch(this);
  }
}

double Unit::get_zTarget() const { return z + AIM_HEIGHT; }

void Unit::setPosition(double newX, double newY, double newZ) {
  GunHolder::setPosition(newX, newY, newZ);
  // Only the first placement sets the starting state; later calls just move the unit.
  if (m_initialPositionSet) return;
  if (m_fsmLogic) {
    // A unit placed beyond the edge has no tile to judge, so its state is left as it is.
    const std::shared_ptr<map::MapTile> tile = isOutOfBounds(x, y) ? nullptr : getTile(x, y);
    if (tile && !tile->isPassable(map::TDMap::BASE)) {
      // One condition at a time: the walking state must not stay current beside it.
      m_fsmLogic->clearCurrentStates();
      m_fsmLogic->setCurrentState(STATE_FLYING);
    }
  }
  m_initialPositionSet = true;
  // The waypoint chosen at creation was taken from where the unit stood
  // before it was placed: the next step asks again from here.
  releaseTarget();
}

// --- gems ---

void Unit::pickGem(Gem* gem) {
  if (gem == nullptr || !ref_gems || gem->get_disposed()) return;
  // Turns the raw pointer into a shared one, so that the unit is an owner of the gem for as long
  // as it carries it.
  const std::shared_ptr<Gem> held = core::sharedAs<Gem>(gem);
  if (!held) return;
  const std::shared_ptr<map::GemObject> gemObject = gem->mapObject;
  if (gemObject) gemObject->touched = true;
  // The gem is given its carrier and listed here before it leaves the map, so anything that reacts
  // to the removal already finds it carried.
  gem->setCarrier(core::sharedAs<actor::topdown::TopDownActor>(this));
  ref_gems->push_back(held);
  if (ref_map && gemObject) ref_map->removeGem(gemObject);
  // Code run by the removal may have disposed this unit, and customDispose() resets ref_gems.
  if (get_disposed() || !ref_gems) return;

  const Parameter* capacity = findParameter(GEM_CAPACITY);
  const double carried = static_cast<double>(ref_gems->size());
  const bool full = capacity != nullptr && carried >= capacity->get_value();
  // Read after the removal, so the gem just taken no longer counts. With capacity 3 and one gem in
  // hand the unit turns back if the map has none left, and otherwise goes on collecting.
  const bool noneLeft = ref_map && ref_map->get_gems().empty();
  if (full || (carried >= 1 && noneLeft)) {
    m_mapBaseLayerId = parameterOr(BREAK, 0) != 0 ? map::TDMap::REVERSE_OBSTACLE : map::TDMap::REVERSE;
    m_mapLayerId = m_mapBaseLayerId;
  }
  // transformTo() chooses the layer again with the new type's capacity, so a unit that was turned
  // back just above may go for more gems after all.
  const Parameter* transformOnPick = findParameter(TRANSFORM_GEM_PICK);
  if (transformOnPick != nullptr && transformOnPick->get_value() > 0 && hasTransformTarget())
    transformToNext();
  if (m_fsmLogic) m_fsmLogic->postEvent(EVENT_GEM_PICKED_UP);
  signalGemPickedUp.dispatch(this, gem);
}

void Unit::removeGem(Gem* gem) {
  if (ref_gems) {
    const auto found = std::find_if(ref_gems->begin(), ref_gems->end(),
                                    [gem](const std::shared_ptr<Gem>& held) { return held.get() == gem; });
    if (found != ref_gems->end()) {
      // Keeps the gem alive through the erase, so listeners of the signal get a valid pointer.
      const std::shared_ptr<Gem> keep = *found;
      ref_gems->erase(found);
      signalGemDropped.dispatch(this, gem);
    }
  }
  // Runs even when the gem was not in the list. A freed place may send the unit after gems again.
  chooseMapLayer();
}

void Unit::dropGem() {
  if (!ref_gems) return;
  // The list is tested anew on each round because a listener may dispose the unit. Each gem leaves
  // the list before its signal, so listeners no longer see it as carried. The last one picked goes
  // first.
  while (ref_gems && !ref_gems->empty()) {
    const std::shared_ptr<Gem> gem = ref_gems->back();
    ref_gems->pop_back();
    gem->clearCarrier();
    if (const std::shared_ptr<map::GemObject> gemObject = gem->mapObject) {
      // The map object is moved to where the gem is now before the map takes it back, so it does
      // not reappear where it was picked up.
      gemObject->setPosition(gem->x, gem->y);
      if (ref_map) ref_map->addGem(gemObject);
    }
    signalGemDropped.dispatch(this, gem.get());
  }
  // Only the carrying state has a row for this event, so a unit killed just before stays dead.
  if (m_fsmLogic) m_fsmLogic->postEvent(EVENT_GEM_DROPPED);
}

// --- the end of the way ---

void Unit::escape() {
  // The exit point first: on a tile that is no exit the map refuses, and nothing has changed.
  const tilemap::TilePoint exit =
      getStraightExit(m_mapLayerId, unitTileOf(x), unitTileOf(y), ESCAPE_DX, ESCAPE_DY);
  // Exactly 1 switches this drop on, and it is limited to the required group, while die() names no
  // group.
  const Parameter* dropAfterEscape = findParameter(DROP_AFTER_ESCAPE);
  if (dropAfterEscape != nullptr && dropAfterEscape->get_value() == 1)
    createDrop(m_mapLayerId, REQUIRED_GROUP);
  if (get_disposed()) return;
  if (ref_gems) {
    for (const std::shared_ptr<Gem>& gem : *ref_gems) gem->stolen = true;
  }
  signalEscaped.dispatch(this);
  if (get_disposed()) return;
  // From here on the unit walks beyond the edge. With escaped set, onTargetReached() takes the
  // next arrival for the end of the way, and customProcess() stops asking for waypoints and
  // checking hit points.
  setTarget(std::make_shared<Vector2DTarget>(exit.x + 0.5, exit.y + 0.5));
  escaped = true;
}

void Unit::die() {
  if (get_disposed()) return;
  // The order matters. The event is posted first so that the unit counts as dead for what follows,
  // above all for the death effects in onPropertyRemoved(). Listeners of signalDie still find the
  // gems with the unit, and dropGem() then gives them back to the map. dispose() comes last
  // because it takes away the slots these signals need.
  if (m_fsmLogic) m_fsmLogic->postEvent(EVENT_KILLED);
  signalDie.dispatch(this);
  dropGem();
  const Parameter* canDrop = findParameter(CAN_DROP);
  if (canDrop != nullptr && canDrop->get_alignedValue() == 1) createDrop(m_mapLayerId);

  // Every gun whose hit-point damage is on the unit gets the kill once,
  // however many of its properties it applied.
  std::vector<std::shared_ptr<Gun>> killers;
  const PropertyList properties = allProperties();
  for (const std::shared_ptr<actor::Property>& property : properties) {
    // Only properties with an operation on "hp" count; one that works on other parameters alone
    // earns its gun no kill.
    const actor::Property::Operations* damage = property->getParameterOperation(std::string(UNIT_HP));
    if (damage == nullptr || damage->empty()) continue;
    const std::shared_ptr<core::VltDisposableReference>& source = property->get_def()->initialActor;
    // A source that no longer exists gives null here, and the property is passed over silently.
    core::VltDisposableObject* sourceObject = source ? source->getObject() : nullptr;
    if (sourceObject == nullptr) continue;
    auto* sourceActor = dynamic_cast<actor::Actor*>(sourceObject);
    if (sourceActor == nullptr) {
      platform::trace(SOURCE_NOT_AN_ACTOR);
      continue;
    }
    const std::shared_ptr<Gun> gun = core::sharedAs<Gun>(sourceActor);
    if (!gun) continue;
    if (std::find(killers.begin(), killers.end(), gun) == killers.end()) killers.push_back(gun);
  }
  // Credits are given in a second pass, when the properties are no longer being walked. The shared
  // pointers keep each gun alive while listeners run.
  for (const std::shared_ptr<Gun>& gun : killers) {
    gun->set_killCount(gun->get_killCount() + 1);
    signalKilledByGun.dispatch(this, gun.get());
  }
  dispose();
}

// --- transformations ---

bool Unit::hasTransformTarget() const {
  const actor::database::ActorDef::ActorRefs* refs = get_def()->getActorsRefs(UNIT_TRANSFORM_TO);
  return refs != nullptr && !refs->empty() && refs->front();
}

void Unit::transformToNext() {
  if (!hasTransformTarget()) return;
  TowerDefenseWorld* world = get_tdWorld();
  actor::database::ActorsDataBase* dataBase = world != nullptr ? world->get_dataBase() : nullptr;
  if (dataBase == nullptr) return;
  const actor::database::ActorReference& target = *get_def()->getActorsRefs(UNIT_TRANSFORM_TO)->front();
  // A copy, because transformTo() adds the surviving drops to it; the database's own definition
  // must not grow with each transformation.
  std::shared_ptr<actor::database::ActorDef> def = dataBase->getActorTypeDefCopy(target.name, target.subName);
  if (!def) {
    platform::trace(TRANSFORM_TYPE_MISSING + target.name + " " + target.subName);
    return;
  }
  transformTo(def);
}

void Unit::transformTo(const std::shared_ptr<actor::database::ActorDef>& def) {
  if (!def) return;
  // Required drops survive every transformation.
  if (const actor::database::ActorDef::ActorRefs* drops = get_def()->getActorsRefs(DROP)) {
    // Copied, so the loop stays valid even if def is the very definition the unit already has and
    // addActorRef() lengthens its list.
    const actor::database::ActorDef::ActorRefs kept = *drops;
    for (const std::shared_ptr<actor::database::ActorReference>& reference : kept) {
      if (!reference) continue;
      const auto group = reference->attributes.find(GROUP);
      if (group != reference->attributes.end() && group->second == REQUIRED_GROUP)
        def->addActorRef(DROP, reference);
    }
  }
  // After this call get_def() is the new definition, so the old drops had to be read before it.
  // The new type starts with a full shield, and its capacity, "break" and "flying" values decide
  // the layer anew.
  GunHolder::transformTo(def);
  if (Parameter* shield = findParameter(SHIELD_HP)) shield->set_value(shield->def->maxValue);
  chooseMapLayer();
}

// --- children and properties ---

void Unit::addChildActor(const std::shared_ptr<actor::Actor>& child, const Attributes* attributes) {
  GunHolder::addChildActor(child, attributes);
}

void Unit::removeChildActor(actor::Actor* child) { GunHolder::removeChildActor(child); }

void Unit::onPropertyAdded(actor::Property* property) {
  GunHolder::onPropertyAdded(property);
  if (property == nullptr || !property->get_def()) return;
  const std::string& name = property->get_def()->name;
  if (isFlight(name)) {
    // The current target stays: the flight turns from the next waypoint on.
    getNextWaypoint();
  } else if (name == GEM_ATTRACTOR) {
    addGemAttractor(property);
  }
}

void Unit::onPropertyRemoved(actor::Property* property) {
  GunHolder::onPropertyRemoved(property);
  if (property == nullptr || !property->get_def()) return;
  const std::string& name = property->get_def()->name;
  const bool dead = get_dead();
  if (!dead && !get_disposed() && isFlight(name)) getNextWaypoint();
  // Done for living and dead units alike, so the map does not keep an attractor whose property has
  // ended.
  if (name == GEM_ATTRACTOR) removeGemAttractor(property);
  // A dead unit is disposed at once, and its properties end with it: this is
  // when its death effects run, while it still knows its place and path.
  if (!dead) return;
  if (name == CALL_UNITS_ON_DEATH) {
    spawnUnits();
  } else if (name == SHOOT_PROJECTILE_ON_DEATH) {
    // A missing parameter counts as not allowed.
    const Parameter* allowed = findParameter(CAN_SHOT_PROJECTILES_ON_DEATH);
    if (allowed != nullptr && allowed->get_alignedValue() == 1) shotProjectiles();
  }
}

void Unit::onPropertyTriggered(actor::Property* property) {
  GunHolder::onPropertyTriggered(property);
  if (property == nullptr || !property->get_def()) return;
  property->signalCritical.addSlot(this, &Unit::onPropertyCritical);
  const std::string& name = property->get_def()->name;
  const TowerDefenseWorld* world = get_tdWorld();
  if (name == CALL_UNITS) {
    spawnUnits();
  } else if (world != nullptr && !world->get_actorRules().groupDropTrigger.empty() &&
             name == world->get_actorRules().groupDropTrigger) {
    createDrop(m_mapLayerId, world->get_actorRules().dropGroup);
  } else if (name == SHOOT_PROJECTILE) {
    shotProjectiles();
  } else if (name == DAMAGE_PROPERTY && findParameter(SHIELD_HP) != nullptr) {
    // Only a unit with a shield parameter gets here; without one the damage keeps the target its
    // data gives.
    aimDamage(*property);
  }
}

void Unit::aimDamage(actor::Property& damage) {
  using actor::database::ModifyOperationDef;
  using actor::operation::ModifyOperation;
  const std::shared_ptr<ModifyOperationDef> hitDef =
      std::dynamic_pointer_cast<ModifyOperationDef>(damage.get_def()->getTriggerOperation(SUB_ACTOR_HP));
  // Throws rather than letting damage run on with the wrong target; checkDefinition() reports such
  // data beforehand.
  if (!hitDef || !hitDef->parameterDef) throw std::runtime_error(DAMAGE_WITHOUT_SUB_ACTOR_HP);

  // The live operation the next application runs reads its target through
  // its own amount's definition; the property made it from this definition.
  ModifyOperation* hit = nullptr;
  // Both targets are searched, as an earlier call may have moved the operation to the shield. It
  // is matched by its definition, so other operations of the same property on these parameters are
  // left alone.
  for (std::string_view target : {UNIT_HP, SHIELD_HP}) {
    const actor::Property::Operations* operations = damage.getParameterOperation(std::string(target));
    if (operations == nullptr) continue;
    for (const std::shared_ptr<actor::operation::IOperation>& operation : *operations) {
      auto* modify = dynamic_cast<ModifyOperation*>(operation.get());
      if (modify != nullptr && modify->get_def() == hitDef.get()) hit = modify;
    }
  }
  if (hit == nullptr) throw std::runtime_error(DAMAGE_WITHOUT_SUB_ACTOR_HP);

  // A reference into the present definition, which is replaced below; it must not be read after
  // that.
  const std::string& current = hit->get_parameter()->def->name;
  const double shield = findParameter(SHIELD_HP)->get_alignedValue();
  std::string_view aim;
  // With 30 shield left, damage aimed at "hp" moves to "shieldHP"; with 0 left it moves back. If
  // the aim already fits, the method returns without making a copy.
  if (shield > 0 && current == UNIT_HP) {
    aim = SHIELD_HP;
  } else if (shield <= 0 && current == SHIELD_HP) {
    aim = UNIT_HP;
  } else {
    return;
  }
  // A private copy of the amount's definition, shared by the definition and
  // its live operation so that both name the same target; nobody else's
  // definition changes.
  std::shared_ptr<core::parameter::ParameterDef> retargeted = hit->get_parameter()->def->clone();
  retargeted->name = std::string(aim);
  hit->get_parameter()->def = retargeted;
  hitDef->parameterDef = retargeted;
}

void Unit::addGemAttractor(const actor::Property* property) {
  TowerDefenseWorld* world = get_tdWorld();
  const std::shared_ptr<map::TDMap> map = world != nullptr ? world->get_map() : nullptr;
  // Off the map (walking in or out) the unit has no tile to draw gems to.
  if (!map || map->get_bounds().isOutOfBounds(unitTileOf(x), unitTileOf(y))) return;
  // The tile is remembered because the unit walks on: the removal has to name the tile used here,
  // not the one the unit is on by then.
  m_attractors.push_back(PlacedAttractor{property, map, unitTileOf(x), unitTileOf(y)});
  map->addGemAttractor(unitTileOf(x), unitTileOf(y));
}

void Unit::removeGemAttractor(const actor::Property* property) {
  const auto placed =
      std::find_if(m_attractors.begin(), m_attractors.end(),
                   [property](const PlacedAttractor& attractor) { return attractor.property == property; });
  if (placed == m_attractors.end()) return;
  // Copied before the erase, which invalidates the iterator. The map is held weakly, so if it is
  // gone nothing remains to be undone.
  const PlacedAttractor attractor = *placed;
  m_attractors.erase(placed);
  if (const std::shared_ptr<map::TDMap> map = attractor.map.lock())
    map->removeGemAttractor(attractor.col, attractor.row);
}

void Unit::spawnUnits() {
  TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr) return;
  const actor::database::ActorDef::ActorRefs* squadKinds = get_def()->getActorsRefs(UNIT_UNITS_TO_SPAWN);
  if (squadKinds != nullptr && !squadKinds->empty()) {
    // One kind is drawn at random for the whole squad, and the world places it as a wave of its
    // own.
    const std::shared_ptr<actor::database::ActorReference> kind =
        (*squadKinds)[math::RandomSource::nextIndex(squadKinds->size())];
    const Parameter* size = findParameter(UNIT_UNIT_TO_SPAWN_NUMBER);
    // Without the number there is no squad, but the units to spawn near are still handled below.
    if (size == nullptr) {
      platform::trace(NO_SQUAD_SIZE + toString());
    } else if (kind) {
      auto squad = std::make_shared<spawner::SpawnSquad>();
      squad->unit = kind;
      // Only the whole part counts: 2.9 sends 2 units.
      squad->number = static_cast<int>(std::trunc(size->get_value()));
      spawner::SpawnWave wave;
      wave.addSquad(squad);
      world->placeUnitWaveOnMap(wave);
    }
  }

  const actor::database::ActorDef::ActorRefs* nearKinds = get_def()->getActorsRefs(UNITS_TO_SPAWN_NEAR);
  if (nearKinds == nullptr || nearKinds->empty() || isOutOfBounds(x, y)) return;
  // A copy, so the loop does not depend on the definition's list while new actors are created.
  const actor::database::ActorDef::ActorRefs kinds = *nearKinds;
  double px = x;
  double py = y;
  for (const std::shared_ptr<actor::database::ActorReference>& kind : kinds) {
    if (!kind) continue;
    const std::shared_ptr<actor::Actor> created = world->createActor(kind->name, kind->subName);
    if (!created) continue;
    const std::shared_ptr<Unit> unit = std::dynamic_pointer_cast<Unit>(created);
    if (!unit) throw std::runtime_error(SPAWNED_NOT_A_UNIT + kind->toString());
    // Each new unit stands one tile further along the path than the one before. From (2.3, 5.7),
    // if the next tiles are (3, 5) and (4, 5), two units are placed at (3.5, 5.5) and (4.5, 5.5).
    // Where the path ends, a unit is put on the spawning unit's own tile and the next one counts
    // from there.
    if (const std::optional<tilemap::TilePoint> next = getNextTo(m_mapLayerId, px, py)) {
      px = next->x;
      py = next->y;
    } else {
      px = unitTileOf(x);
      py = unitTileOf(y);
    }
    unit->setPosition(px + 0.5, py + 0.5, z);
  }
}

void Unit::shotProjectiles() {
  TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr) return;
  const actor::database::ActorDef::ActorRefs* references = get_def()->getActorsRefs(PROJECTILES_TO_SHOT);
  if (references == nullptr) return;
  const actor::database::ActorDef::ActorRefs kinds = *references;
  for (const std::shared_ptr<actor::database::ActorReference>& kind : kinds) {
    if (!kind) continue;
    // After a step along the path the point is a tile's corner, not its centre.
    double px = x;
    double py = y;
    // Each kind counts from the unit's own place. With 0 steps the target is exactly where the
    // unit is; with 2 steps over (3, 5) and (4, 5) it is the point (4, 5).
    const int distance = throwSteps(*kind);
    for (int i = 0; i < distance; ++i) {
      const std::optional<tilemap::TilePoint> next = getNextTo(m_mapLayerId, px, py);
      if (!next) continue;
      px = next->x;
      py = next->y;
    }
    const std::shared_ptr<actor::Actor> created = world->createActor(kind->name, kind->subName);
    if (!created) continue;
    const std::shared_ptr<Projectile> projectile = std::dynamic_pointer_cast<Projectile>(created);
    if (!projectile) throw std::runtime_error(THROWN_NOT_A_PROJECTILE + kind->toString());
    // The start height comes from the created projectile's own parameter, with
    // DEFAULT_THROW_HEIGHT when it has none.
    const std::shared_ptr<Parameter> startHeight = projectile->getParameter(START_Z_CHANGE_MODE);
    projectile->setPosition(x, y, startHeight ? startHeight->get_value() : DEFAULT_THROW_HEIGHT);
    projectile->setTarget(std::make_shared<Vector2DTarget>(px, py));
    // Without a suspend time in the reference, this method does not suspend the projectile at all.
    if (const std::optional<double> wait = ReferenceNumbers::read(*kind, ReferenceNumbers::SUSPEND_TIME))
      projectile->setSuspended(*wait);
  }
}

void Unit::onPropertyCritical(actor::Property* /*property*/, actor::operation::IOperation* operation) {
  const auto* modify = dynamic_cast<const actor::operation::ModifyOperation*>(operation);
  if (modify == nullptr) throw std::runtime_error(NOT_A_MODIFY_OPERATION);
  // Only a subtraction from "hp" is announced as a critical hit; for damage aimed at the shield,
  // or for another operator, nothing is sent. The operator is recognised by its address, not by
  // its effect.
  const bool hitPoints = modify->get_parameter() && modify->get_parameter()->def->name == UNIT_HP;
  if (hitPoints && modify->get_def() != nullptr && modify->get_def()->op == &math::NumberOperator::SUB) {
    signalCriticalHit.dispatch(this);
  }
}

// --- the step ---

void Unit::customProcess(double dt) {
  if (m_fsmLogic) m_fsmLogic->process(dt);
  // The tile is noted before the base class runs its step, to be compared with the tile
  // afterwards.
  const int oldCol = unitTileOf(x);
  const int oldRow = unitTileOf(y);
  GunHolder::customProcess(dt);
  if (get_dead() || get_disposed() || get_suspended()) return;

  if (ref_gems) {
    // Carried gems follow the unit, so dropGem() finds them near the place where it fell.
    for (const std::shared_ptr<Gem>& gem : *ref_gems) gem->setPosition(x, y, 0);
  }
  // An escaped unit only walks on to its last target: no new waypoints, no transformation and no
  // death by hit points.
  if (escaped) return;

  if (unitTileOf(x) != oldCol || unitTileOf(y) != oldRow) onTargetQuery();
  // The new waypoint query may have led to code that ended the unit.
  if (get_dead() || get_disposed()) return;

  const Parameter* shield = findParameter(SHIELD_HP);
  // An empty shield triggers the transformation. The parameters below are looked up after it,
  // because a transformation may replace them.
  if (shield != nullptr && shield->get_value() <= 0 && hasTransformTarget()) transformToNext();

  if (const Parameter* hp = findParameter(UNIT_HP)) {
    if (hp->get_value() <= 0) {
      die();
      return;
    }
    const double threshold = parameterOr(TRANSFORM_HP_PERCENT, 0);
    // The threshold is a fraction, not a number of hundredths: with 0.3, 25 of 100 hit points give
    // 0.25 and transform the unit, while 30 of 100 do not. The test of maxValue avoids a division
    // by 0.
    if (threshold > 0 && hp->def->maxValue > 0 && threshold > hp->get_value() / hp->def->maxValue) {
      transformToNext();
    }
  }

  // Read from the type the unit has now, as it may have been transformed just above. With a
  // threshold of 0.5, 1 charge of 4 gives 0.25 and transforms it.
  const double chargesThreshold = parameterOr(TRANSFORM_SPECIAL_CHARGES_PERCENT, 0);
  if (chargesThreshold > 0) {
    const Parameter* charges = findParameter(SPECIAL_CHARGES);
    if (charges != nullptr && charges->def->maxValue > 0 &&
        chargesThreshold > charges->get_value() / charges->def->maxValue) {
      transformToNext();
    }
  }
}

void Unit::customDispose() {
  // The map's slots go first, so no remark or gem removal reaches a unit being taken down. The
  // base class comes last; a gem attractor can still be removed then, since each record in
  // m_attractors holds its own map reference.
  forgetMap();
  // From here on chooseMapLayer(), pickGem() and dropGem() return at once, and get_gems() gives
  // the empty list.
  ref_gems.reset();
  signalTryEscape.dispose();
  signalEscaped.removeAllSlots();
  signalWalkedOut.removeAllSlots();
  signalDie.removeAllSlots();
  signalGemPickedUp.removeAllSlots();
  signalGemDropped.removeAllSlots();
  signalKilledByGun.removeAllSlots();
  signalStateStarted.removeAllSlots();
  signalCriticalHit.removeAllSlots();
  GunHolder::customDispose();
}

}  // namespace veltmark::tdengine
