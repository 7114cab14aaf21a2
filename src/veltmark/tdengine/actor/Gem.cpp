/*
 * Walks a gem one waypoint at a time along a path layer of the map and keeps its map record at the
 * same position. Each step compares the tile before and after the base movement; when it changes,
 * the map is told and onTargetQuery picks the next waypoint. Attractor signals switch the path
 * layer and the speed, and a carrier suspends the gem until clearCarrier sets it walking again.
 * The map taken in the constructor is held until disposal, so the slots are removed from the same
 * map they were added to.
 */
#include "veltmark/tdengine/actor/Gem.h"

#include <string_view>

#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace veltmark::tdengine {
namespace {

constexpr std::string_view SPEED = "speed";

int tileOf(double v) { return map::GemObject::tileOf(v); }

}  // namespace

using actor::topdown::Vector2DTarget;

Gem::Gem(std::shared_ptr<actor::database::ActorDef> def,
         const std::shared_ptr<actor::IActorsManager>& manager)
    : Kx5Actor(std::move(def), manager) {
  set_moveTargetTolerance(MOVE_TARGET_TOLERANCE);
  m_attracted = false;
  stolen = false;
  if (TowerDefenseWorld* world = get_tdWorld(); world != nullptr && world->get_map()) {
    ref_attractorMap = world->get_map();
    ref_attractorMap->signalGemAttractorAdded.addSlot(this, &Gem::onGemAttractorAdded);
    ref_attractorMap->signalGemAttractorRemoved.addSlot(this, &Gem::onGemAttractorRemoved);
  }
}

void Gem::checkDefinition(const actor::database::ActorDef& def,
                          const actor::database::ActorsDataBase& dataBase,
                          std::vector<std::string>& problems) {
  Kx5Actor::checkDefinition(def, dataBase, problems);
  requireParameter(def, std::string(SPEED), problems);
}

std::string Gem::ownLayerId() const { return map::TDMap::GEM + std::to_string(number); }

// --- carrier ---

void Gem::setCarrier(const std::shared_ptr<actor::topdown::TopDownActor>& newCarrier) {
  carrier = newCarrier;
  setSuspended();
}

void Gem::clearCarrier() {
  // Without this test the call would also wake a gem that was suspended for another reason.
  if (!carrier) return;
  // Held: the carrier may drop its last link to this gem's carrier list here.
  const std::shared_ptr<actor::topdown::TopDownActor> former = carrier;
  if (auto* unit = dynamic_cast<Unit*>(former.get())) unit->removeGem(this);
  carrier.reset();
  removeSuspended();
  // The gem may have been carried to another tile, so the waypoint it had before is out of date.
  onTargetQuery();
}

// --- walking home ---

std::shared_ptr<Vector2DTarget> Gem::getNextWaypoint() {
  TowerDefenseWorld* world = get_tdWorld();
  const std::shared_ptr<map::TDMap> map = world != nullptr ? world->get_map() : nullptr;
  if (!map) return nullptr;
  // Attracted gems share one path layer, while the way home has a layer for each gem number.
  const std::string layerId = m_attracted ? std::string(map::TDMap::GEM_ATTRACTORS) : ownLayerId();
  const std::optional<tilemap::TilePoint> next = map->getNextTo(layerId, tileOf(xGlobal), tileOf(yGlobal));
  if (!next) return nullptr;
  // Tile indices name a corner, so half a tile is added: tile (3, 7) gives the point (3.5, 7.5).
  return std::make_shared<Vector2DTarget>(next->x + 0.5, next->y + 0.5);
}

void Gem::onTargetQuery() {
  setTarget(getNextWaypoint());
  const actor::topdown::ITarget* target = get_target().get();
  // Without a waypoint the gem's own tile is tested instead, so a gem already standing on its home
  // tile still gets its exact home point.
  const int col = tileOf(target != nullptr ? target->get_xTarget() : x);
  const int row = tileOf(target != nullptr ? target->get_yTarget() : y);
  if (m_attracted || !mapObject) return;
  TowerDefenseWorld* world = get_tdWorld();
  const std::shared_ptr<map::TDMap> map = world != nullptr ? world->get_map() : nullptr;
  // On the home tile the gem heads for its exact home point, not the tile's centre.
  if (map && map->isExit(ownLayerId(), col, row)) {
    setTarget(std::make_shared<Vector2DTarget>(mapObject->xInitial, mapObject->yInitial));
  }
}

void Gem::onGemAttractorAdded(int /*x*/, int /*y*/) {
  m_attracted = true;
  if (const std::shared_ptr<core::parameter::Parameter> speed = getParameter(std::string(SPEED))) {
    speed->set_value(ATTRACTED_SPEED);
  }
  onTargetQuery();
}

void Gem::onGemAttractorRemoved(int /*x*/, int /*y*/) {
  // Attracted while any attractor is left on the map, not only until the first one goes.
  m_attracted = ref_attractorMap && ref_attractorMap->hasGemAttractors();
  if (!m_attracted) {
    const std::shared_ptr<core::parameter::Parameter> speed = getParameter(std::string(SPEED));
    const std::shared_ptr<core::parameter::ParameterDef> speedDef =
        get_def()->getParameterDef(std::string(SPEED));
    // The default comes from the def the gem has now, so after a type change it is the new type's
    // speed that returns.
    if (speed && speedDef) speed->set_value(speedDef->defaultValue);
  }
  onTargetQuery();
}

void Gem::setPosition(double newX, double newY, double newZ) {
  Kx5Actor::setPosition(newX, newY, newZ);
  // The record takes the global position that results from the base call, not the arguments.
  if (mapObject) mapObject->setPosition(xGlobal, yGlobal);
}

// --- the step ---

void Gem::customProcess(double dt) {
  // The old tile must be read before the base step, which moves the gem.
  const int oldCol = tileOf(x);
  const int oldRow = tileOf(y);
  Kx5Actor::customProcess(dt);
  if (mapObject) mapObject->setPosition(xGlobal, yGlobal);
  // The base step can end or suspend the gem; in both cases the map is not told of a tile change
  // and no waypoint is sought.
  if (get_disposed() || get_suspended()) return;
  if (tileOf(x) == oldCol && tileOf(y) == oldRow) return;
  TowerDefenseWorld* world = get_tdWorld();
  if (world != nullptr && world->get_map() && mapObject) world->get_map()->moveGem(mapObject, oldCol, oldRow);
  // Telling the map may lead to the gem's disposal, after which it must not take a new target.
  if (get_disposed()) return;
  onTargetQuery();
}

void Gem::customDispose() {
  // The map can outlive the gem, and a slot left behind would then call a destroyed object.
  if (ref_attractorMap) {
    ref_attractorMap->signalGemAttractorAdded.removeSlot(this, &Gem::onGemAttractorAdded);
    ref_attractorMap->signalGemAttractorRemoved.removeSlot(this, &Gem::onGemAttractorRemoved);
    ref_attractorMap.reset();
  }
  mapObject.reset();
  carrier.reset();
  Kx5Actor::customDispose();
}

}  // namespace veltmark::tdengine
