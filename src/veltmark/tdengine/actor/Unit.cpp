#include "veltmark/tdengine/actor/Unit.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Trace.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/fsm/FSMState.h"
#include "veltmark/fsm/FSMTransition.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace veltmark::tdengine {
namespace {

const char* const TRACE_PREFIX = "Unit: ";
const char* const NOT_A_UNIT_KIND = "\", which is not a unit kind";
const char* const SOURCE_NOT_AN_ACTOR =
    "Unit.die(): a damage source is not an actor; its kill is not credited";
const char* const TRANSFORM_TYPE_MISSING = "Unit: the transformTo kind is not in the database: ";

constexpr std::string_view HP = "hp";
constexpr std::string_view SHIELD_HP = "shieldHP";
constexpr std::string_view GEM_CAPACITY = "gemCapacity";
constexpr std::string_view FLYING = "flying";
constexpr std::string_view BREAK = "break";
constexpr std::string_view DROP_AFTER_ESCAPE = "dropAfterEscape";
constexpr std::string_view CAN_DROP = "canDrop";
constexpr std::string_view TRANSFORM_GEM_PICK = "transformGemPick";
constexpr std::string_view TRANSFORM_HP_PERCENT = "transformHpPercent";
constexpr std::string_view TRANSFORM_SPECIAL_CHARGES_PERCENT = "transformSpecialChargesPercent";
constexpr std::string_view SPECIAL_CHARGES = "specialCharges";
const char* const TRANSFORM_TO = "transformTo";
const char* const DROP = "drop";
const char* const GROUP = "group";
const char* const REQUIRED_GROUP = "required";
const char* const FEAR = "fear";
const char* const UNIT_TYPE = "unit";

// An escaping unit walks this far beyond a side edge, or a top or bottom edge.
constexpr int ESCAPE_DX = 8;
constexpr int ESCAPE_DY = 3;

template <class Signal>
void drop(std::unique_ptr<Signal>& signal) {
  if (signal) signal->dispose();
  signal.reset();
}

template <class Signal>
void clearListeners(const std::unique_ptr<Signal>& signal) {
  if (signal) signal->removeAllSlots();
}

int tileOf(double v) { return map::GemObject::tileOf(v); }

bool isBaseFamily(const std::string& layerId) {
  return layerId == map::TDMap::BASE || layerId == map::TDMap::BASE_FLYING ||
         layerId == map::TDMap::BASE_OBSTACLE;
}

bool isReverseFamily(const std::string& layerId) {
  return layerId == map::TDMap::REVERSE || layerId == map::TDMap::REVERSE_FLYING ||
         layerId == map::TDMap::REVERSE_OBSTACLE;
}

bool isGemsFamily(const std::string& layerId) {
  return layerId == map::TDMap::GEMS || layerId == map::TDMap::GEMS_FLYING ||
         layerId == map::TDMap::GEMS_OBSTACLE;
}

// The value a fresh actor of the definition starts with; 0 without the parameter.
double startValue(const actor::database::ActorDef& def, const std::string& name) {
  const std::shared_ptr<core::parameter::ParameterDef> parameterDef = def.getParameterDef(name);
  if (!parameterDef) return 0;
  return core::parameter::Parameter(parameterDef->clone()).get_value();
}

}  // namespace

using actor::topdown::ITarget;
using actor::topdown::Vector2DTarget;
using core::parameter::Parameter;

Unit::Unit(std::shared_ptr<actor::database::ActorDef> def,
           const std::shared_ptr<actor::IActorsManager>& manager)
    : GunHolder(std::move(def), manager),
      signalTryEscape(std::make_unique<signal::VltSignal1<Unit*>>()),
      signalEscaped(std::make_unique<signal::VltSignal1<Unit*>>()),
      signalWalkedOut(std::make_unique<signal::VltSignal1<Unit*>>()),
      signalDie(std::make_unique<signal::VltSignal1<Unit*>>()),
      signalGemPickedUp(std::make_unique<signal::VltSignal2<Unit*, Gem*>>()),
      signalGemDropped(std::make_unique<signal::VltSignal2<Unit*, Gem*>>()),
      signalKilledByGun(std::make_unique<signal::VltSignal2<Unit*, Gun*>>()),
      signalStateStarted(std::make_unique<signal::VltSignal2<Unit*, std::string>>()),
      signalCriticalHit(std::make_unique<signal::VltSignal1<Unit*>>()) {
  set_moveTargetTolerance(MOVE_TARGET_TOLERANCE);
  m_initialPositionSet = false;
  initFsmLogic();

  TowerDefenseWorld* world = get_tdWorld();
  if (world != nullptr && world->get_dataBase() != nullptr) {
    // Data the database check could not see (a subtype bound later): say so
    // once; the missing numbers then read as absent.
    std::vector<std::string> problems;
    checkDefinition(*get_def(), *world->get_dataBase(), problems);
    for (const std::string& problem : problems) platform::trace(TRACE_PREFIX + toString() + ": " + problem);
  }

  if (Parameter* hp = findParameter(HP)) hp->set_value(hp->def->maxValue);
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
        capacity->set_value(BOSS_GEM_CAPACITY);
      }
    }
  }

  ref_gems.emplace();
  escaped = false;
  setMap();
}

void Unit::checkDefinition(const actor::database::ActorDef& def,
                           const actor::database::ActorsDataBase& dataBase,
                           std::vector<std::string>& problems) {
  GunHolder::checkDefinition(def, dataBase, problems);
  for (std::string_view name : {HP, GEM_CAPACITY, FLYING, BREAK, DROP_AFTER_ESCAPE, TRANSFORM_HP_PERCENT,
                                TRANSFORM_SPECIAL_CHARGES_PERCENT}) {
    requireParameter(def, std::string(name), problems);
  }
  if (startValue(def, std::string(TRANSFORM_SPECIAL_CHARGES_PERCENT)) > 0) {
    requireParameter(def, std::string(SPECIAL_CHARGES), problems);
  }
  // Only the first kind is ever used.
  const actor::database::ActorDef::ActorRefs* transforms = def.getActorsRefs(TRANSFORM_TO);
  if (transforms != nullptr && !transforms->empty() && transforms->front()) {
    const actor::database::ActorReference& target = *transforms->front();
    if (target.name != UNIT_TYPE || !dataBase.getActorTypeDef(target.name, target.subName)) {
      problems.push_back(std::string("\"") + TRANSFORM_TO + "\" names \"" + target.name + "\" / \"" +
                         target.subName + NOT_A_UNIT_KIND);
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

void Unit::onStateStarted(std::string stateName) {
  if (signalStateStarted) signalStateStarted->dispatch(this, stateName);
}

bool Unit::stateIsCurrent(const std::string& name) const {
  return m_fsmLogic && m_fsmLogic->stateIsCurrent(name);
}

bool Unit::get_dead() const {
  return !m_fsmLogic || m_fsmLogic->stateIsCurrent(STATE_DEAD) ||
         m_fsmLogic->stateIsCurrent(STATE_DYING_FLYING);
}

bool Unit::get_inAir() const {
  return m_fsmLogic &&
         (m_fsmLogic->stateIsCurrent(STATE_FLYING) || m_fsmLogic->stateIsCurrent(STATE_DYING_FLYING));
}

const std::vector<std::shared_ptr<Gem>>& Unit::get_gems() const {
  static const std::vector<std::shared_ptr<Gem>> none;
  return ref_gems ? *ref_gems : none;
}

bool Unit::get_hasGem() const { return ref_gems && !ref_gems->empty(); }

// --- path layers ---

void Unit::setMap() {
  TowerDefenseWorld* world = get_tdWorld();
  if (world != nullptr && world->get_map()) {
    ref_map = world->get_map();
    ref_map->signalMapRemarked.addSlot(this, &Unit::onMapRemarked);
    ref_map->signalGemRemoved.addSlot(this, &Unit::onGemRemovedFromMap);
  }
  if (parameterOr(BREAK, 0) != 0) {
    m_mapBaseLayerId = map::TDMap::BASE_OBSTACLE;
  } else if (parameterOr(FLYING, 0) != 0) {
    m_mapBaseLayerId = map::TDMap::BASE_FLYING;
  } else {
    m_mapBaseLayerId = map::TDMap::BASE;
  }
  // A unit without room for a gem never passes the choice below: it follows its base layer.
  m_mapLayerId = m_mapBaseLayerId;
  chooseMapLayer();
}

void Unit::forgetMap() {
  if (!ref_map) return;
  ref_map->signalMapRemarked.removeSlot(this, &Unit::onMapRemarked);
  ref_map->signalGemRemoved.removeSlot(this, &Unit::onGemRemovedFromMap);
  ref_map.reset();
}

void Unit::chooseMapLayer() {
  if (!ref_gems) return;
  const Parameter* capacity = findParameter(GEM_CAPACITY);
  if (capacity == nullptr || static_cast<double>(ref_gems->size()) >= capacity->get_value()) return;
  TowerDefenseWorld* world = get_tdWorld();
  const std::shared_ptr<map::TDMap> map = world != nullptr ? world->get_map() : nullptr;
  if (!map) return;
  const bool breaker = parameterOr(BREAK, 0) != 0;
  const bool flying = parameterOr(FLYING, 0) != 0;
  if (breaker && map->hasExits(map::TDMap::GEMS_OBSTACLE)) {
    m_mapLayerId = map::TDMap::GEMS_OBSTACLE;
  } else if (!flying && map->hasExits(map::TDMap::GEMS)) {
    m_mapLayerId = map::TDMap::GEMS;
  } else if (flying && map->hasExits(map::TDMap::GEMS_FLYING)) {
    m_mapLayerId = map::TDMap::GEMS_FLYING;
  } else {
    m_mapLayerId = m_mapBaseLayerId;
  }
  onTargetQuery();
}

void Unit::onMapRemarked(std::optional<std::string> /*layerId*/) { chooseMapLayer(); }

void Unit::onGemRemovedFromMap(std::shared_ptr<map::GemObject> gemObject) {
  TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr || !gemObject || !get_target()) return;
  const std::shared_ptr<Gem> gem = world->getGemByMapObject(gemObject.get());
  if (!gem || static_cast<ITarget*>(gem.get()) != get_target().get()) return;
  releaseTarget();
  onTargetQuery();
}

std::shared_ptr<Vector2DTarget> Unit::getNextWaypoint() {
  TowerDefenseWorld* world = get_tdWorld();
  const std::shared_ptr<map::TDMap> map = world != nullptr ? world->get_map() : nullptr;
  if (!map) return nullptr;
  const int col = tileOf(x);
  const int row = tileOf(y);
  const bool inside = !map->get_bounds().isOutOfBounds(col, row);
  std::optional<tilemap::TilePoint> next;
  if (!inside) {
    next = map->getStraightEntrance(m_mapLayerId, col, row);
  } else if (const PropertyList* fear = getPropertiesByName(FEAR); fear != nullptr && !fear->empty()) {
    if (const std::optional<std::string> fleeing = map::TDMap::getFearReverseLayer(m_mapBaseLayerId)) {
      next = map->getNextTo(*fleeing, col, row);
    }
  } else {
    next = map->getNextTo(m_mapLayerId, col, row);
  }
  if (!next) return nullptr;
  // Before its first placement the unit stands nowhere: its tile says nothing.
  if (m_initialPositionSet && inside && !map->get_bounds().isOutOfBounds(next->x, next->y)) {
    const std::shared_ptr<map::MapTile> tile = map->getTile(col, row);
    if (tile && !tile->isPassable(map::TDMap::BASE) && m_fsmLogic) m_fsmLogic->postEvent(EVENT_FLYED_UP);
  }
  return std::make_shared<Vector2DTarget>(next->x + 0.5, next->y + 0.5);
}

// --- movement hooks ---

void Unit::onTargetQuery() {
  if (!m_fsmLogic || get_dead() || get_disposed()) return;
  TowerDefenseWorld* world = get_tdWorld();
  const std::shared_ptr<map::TDMap> map = world != nullptr ? world->get_map() : nullptr;
  if (map && get_target()) {
    const std::shared_ptr<map::MapTile> tile =
        map->getTile(tileOf(get_target()->get_xTarget()), tileOf(get_target()->get_yTarget()));
    if (tile && tile->isPassable(map::TDMap::BASE)) m_fsmLogic->postEvent(EVENT_LANDED);
  }
  setTarget(getNextWaypoint());
  if (!map || !isGemsFamily(m_mapLayerId)) return;
  const ITarget* target = get_target().get();
  const int col = tileOf(target != nullptr ? target->get_xTarget() : x);
  const int row = tileOf(target != nullptr ? target->get_yTarget() : y);
  if (!map->isExit(m_mapLayerId, col, row)) return;
  const std::shared_ptr<map::GemObject> gemObject = map->getGemInTile(col, row);
  if (!gemObject) return;
  if (const std::shared_ptr<Gem> gem = world->getGemByMapObject(gemObject.get())) setTarget(gem);
}

void Unit::onTargetReached(ITarget* /*target*/) {
  if (escaped) {
    if (signalWalkedOut) signalWalkedOut->dispatch(this);
    dispose();
    return;
  }
  if (auto* gem = dynamic_cast<Gem*>(get_target().get())) {
    pickGem(gem);
    releaseTarget();
  }
}

void Unit::onTargetsChainBroken() {
  const double col = tileOf(x);
  const double row = tileOf(y);
  if (!isExit(m_mapLayerId, col, row)) return;
  if (isBaseFamily(m_mapLayerId)) {
    if (const std::optional<std::string> reverse = map::TDMap::getReverseLayer(m_mapBaseLayerId)) {
      m_mapBaseLayerId = *reverse;
      m_mapLayerId = *reverse;
    }
    setTarget(getNextWaypoint());
  } else if (isReverseFamily(m_mapLayerId)) {
    if (signalTryEscape) signalTryEscape->dispatch(this);
  }
}

double Unit::get_zTarget() const { return z + AIM_HEIGHT; }

void Unit::setPosition(double newX, double newY, double newZ) {
  GunHolder::setPosition(newX, newY, newZ);
  if (m_initialPositionSet) return;
  if (m_fsmLogic) {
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
  const std::shared_ptr<Gem> held = core::sharedAs<Gem>(gem);
  if (!held) return;
  const std::shared_ptr<map::GemObject> gemObject = gem->mapObject;
  if (gemObject) gemObject->touched = true;
  gem->setCarrier(core::sharedAs<actor::topdown::TopDownActor>(this));
  ref_gems->push_back(held);
  if (ref_map && gemObject) ref_map->removeGem(gemObject);
  if (get_disposed() || !ref_gems) return;

  const Parameter* capacity = findParameter(GEM_CAPACITY);
  const double carried = static_cast<double>(ref_gems->size());
  const bool full = capacity != nullptr && carried >= capacity->get_value();
  const bool noneLeft = ref_map && ref_map->get_gems().empty();
  if (full || (carried >= 1 && noneLeft)) {
    m_mapBaseLayerId = parameterOr(BREAK, 0) != 0 ? map::TDMap::REVERSE_OBSTACLE : map::TDMap::REVERSE;
    m_mapLayerId = m_mapBaseLayerId;
  }
  const Parameter* transformOnPick = findParameter(TRANSFORM_GEM_PICK);
  if (transformOnPick != nullptr && transformOnPick->get_value() > 0 && hasTransformTarget())
    transformToNext();
  if (m_fsmLogic) m_fsmLogic->postEvent(EVENT_GEM_PICKED_UP);
  if (signalGemPickedUp) signalGemPickedUp->dispatch(this, gem);
}

void Unit::removeGem(Gem* gem) {
  if (ref_gems) {
    const auto found = std::find_if(ref_gems->begin(), ref_gems->end(),
                                    [gem](const std::shared_ptr<Gem>& held) { return held.get() == gem; });
    if (found != ref_gems->end()) {
      const std::shared_ptr<Gem> keep = *found;
      ref_gems->erase(found);
      if (signalGemDropped) signalGemDropped->dispatch(this, gem);
    }
  }
  chooseMapLayer();
}

void Unit::dropGem() {
  if (!ref_gems) return;
  while (ref_gems && !ref_gems->empty()) {
    const std::shared_ptr<Gem> gem = ref_gems->back();
    ref_gems->pop_back();
    gem->clearCarrier();
    if (const std::shared_ptr<map::GemObject> gemObject = gem->mapObject) {
      gemObject->setPosition(gem->x, gem->y);
      if (ref_map) ref_map->addGem(gemObject);
    }
    if (signalGemDropped) signalGemDropped->dispatch(this, gem.get());
  }
  if (m_fsmLogic) m_fsmLogic->postEvent(EVENT_GEM_DROPPED);
}

// --- the end of the way ---

void Unit::escape() {
  // The exit point first: on a tile that is no exit the map refuses, and nothing has changed.
  const tilemap::TilePoint exit = getStraightExit(m_mapLayerId, tileOf(x), tileOf(y), ESCAPE_DX, ESCAPE_DY);
  const Parameter* dropAfterEscape = findParameter(DROP_AFTER_ESCAPE);
  if (dropAfterEscape != nullptr && dropAfterEscape->get_value() == 1)
    createDrop(m_mapLayerId, REQUIRED_GROUP);
  if (get_disposed()) return;
  if (ref_gems) {
    for (const std::shared_ptr<Gem>& gem : *ref_gems) gem->stolen = true;
  }
  if (signalEscaped) signalEscaped->dispatch(this);
  if (get_disposed()) return;
  setTarget(std::make_shared<Vector2DTarget>(exit.x + 0.5, exit.y + 0.5));
  escaped = true;
}

void Unit::die() {
  if (get_disposed()) return;
  if (m_fsmLogic) m_fsmLogic->postEvent(EVENT_KILLED);
  if (signalDie) signalDie->dispatch(this);
  dropGem();
  const Parameter* canDrop = findParameter(CAN_DROP);
  if (canDrop != nullptr && canDrop->get_alignedValue() == 1) createDrop(m_mapLayerId);

  // Every gun whose hit-point damage is on the unit gets the kill once,
  // however many of its properties it applied.
  std::vector<std::shared_ptr<Gun>> killers;
  const PropertyList properties = allProperties();
  for (const std::shared_ptr<actor::Property>& property : properties) {
    const actor::Property::Operations* damage = property->getParameterOperation(std::string(HP));
    if (damage == nullptr || damage->empty()) continue;
    const std::shared_ptr<core::VltDisposableReference>& source = property->get_def()->initialActor;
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
  for (const std::shared_ptr<Gun>& gun : killers) {
    gun->set_killCount(gun->get_killCount() + 1);
    if (signalKilledByGun) signalKilledByGun->dispatch(this, gun.get());
  }
  dispose();
}

// --- transformations ---

bool Unit::hasTransformTarget() const {
  const actor::database::ActorDef::ActorRefs* refs = get_def()->getActorsRefs(TRANSFORM_TO);
  return refs != nullptr && !refs->empty() && refs->front();
}

void Unit::transformToNext() {
  if (!hasTransformTarget()) return;
  TowerDefenseWorld* world = get_tdWorld();
  actor::database::ActorsDataBase* dataBase = world != nullptr ? world->get_dataBase() : nullptr;
  if (dataBase == nullptr) return;
  const actor::database::ActorReference& target = *get_def()->getActorsRefs(TRANSFORM_TO)->front();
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
    const actor::database::ActorDef::ActorRefs kept = *drops;
    for (const std::shared_ptr<actor::database::ActorReference>& reference : kept) {
      if (!reference) continue;
      const auto group = reference->attributes.find(GROUP);
      if (group != reference->attributes.end() && group->second == REQUIRED_GROUP)
        def->addActorRef(DROP, reference);
    }
  }
  GunHolder::transformTo(def);
  if (Parameter* shield = findParameter(SHIELD_HP)) shield->set_value(shield->def->maxValue);
  chooseMapLayer();
}

// --- children and properties ---

void Unit::addChildActor(const std::shared_ptr<actor::Actor>& child, const Attributes* attributes) {
  GunHolder::addChildActor(child, attributes);
}

void Unit::removeChildActor(actor::Actor* child) { GunHolder::removeChildActor(child); }

void Unit::onPropertyAdded(actor::Property* property) { GunHolder::onPropertyAdded(property); }

void Unit::onPropertyRemoved(actor::Property* property) { GunHolder::onPropertyRemoved(property); }

void Unit::onPropertyTriggered(actor::Property* property) { GunHolder::onPropertyTriggered(property); }

void Unit::spawnUnits() {}

void Unit::shotProjectiles() {}

void Unit::onPropertyCritical(actor::Property* /*property*/, actor::operation::IOperation* /*operation*/) {}

// --- the step ---

void Unit::customProcess(double dt) {
  if (m_fsmLogic) m_fsmLogic->process(dt);
  const int oldCol = tileOf(x);
  const int oldRow = tileOf(y);
  GunHolder::customProcess(dt);
  if (get_dead() || get_disposed() || get_suspended()) return;

  if (ref_gems) {
    for (const std::shared_ptr<Gem>& gem : *ref_gems) gem->setPosition(x, y, 0);
  }
  if (escaped) return;

  if (tileOf(x) != oldCol || tileOf(y) != oldRow) onTargetQuery();
  if (get_dead() || get_disposed()) return;

  const Parameter* shield = findParameter(SHIELD_HP);
  if (shield != nullptr && shield->get_value() <= 0 && hasTransformTarget()) transformToNext();

  if (const Parameter* hp = findParameter(HP)) {
    if (hp->get_value() <= 0) {
      die();
      return;
    }
    const double threshold = parameterOr(TRANSFORM_HP_PERCENT, 0);
    if (threshold > 0 && hp->def->maxValue > 0 && threshold > hp->get_value() / hp->def->maxValue) {
      transformToNext();
    }
  }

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
  forgetMap();
  ref_gems.reset();
  drop(signalTryEscape);
  clearListeners(signalEscaped);
  clearListeners(signalWalkedOut);
  clearListeners(signalDie);
  clearListeners(signalGemPickedUp);
  clearListeners(signalGemDropped);
  clearListeners(signalKilledByGun);
  clearListeners(signalStateStarted);
  clearListeners(signalCriticalHit);
  GunHolder::customDispose();
}

}  // namespace veltmark::tdengine
