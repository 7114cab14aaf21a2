/*
 * Holds what the gun kinds share: reading values, judging and collecting targets, making
 * projectiles and applying the effects of a shot. A derived gun does the timing: it asks
 * fireGateOpen, takes targets from getShotTargets, gets its projectile from createProjectile and
 * calls shot for the after-effects. Values are looked up by name at each use, so a changed
 * parameter or a new type counts from the next read. Properties listed as locks in the world's
 * rules drop the target and suspend the gun until the last of them is gone.
 */
#include "veltmark/tdengine/actor/Gun.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Trace.h"
#include "veltmark/actor/operation/IParameterOperation.h"
#include "veltmark/actor/topdown/TopDownActorsManager.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/GunHolder.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/TargetParameters.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace veltmark::tdengine {
namespace {

const char* const NO_PROJECTILE = "A gun has no projectile to fire: ";
const char* const NOT_A_PROJECTILE = "A gun's \"projectiles\" names no projectile: ";
const char* const BAD_TRANSFORM = "An after-shot transformation names another actor kind: ";

// Names as std::string: the per-step reads must not build strings.
const std::string RECHARGE_TIME = "rechargeTime";
const std::string RECHARGE_TIME_INITIAL_SPREAD = "rechargeTimeInitialSpread";
const std::string TARGET_SEARCH_RADIUS = "targetSearchRadius";
const std::string TARGETS_GROUND = "targetsGround";
const std::string TARGETS_GUN = "targetsGun";
const std::string MULTI_TARGET = "multiTarget";
const std::string CAN_TARGET_PARENT = "canTargetParent";
const std::string STOP_PARENT_MOVING_TIME = "stopParentMovingTime";
const std::string DISPOSE_AFTER_SHOT = "disposeAfterShot";
const std::string TRANSFORM_AFTER_SHOT = "transformAfterShot";
const std::string TRANSFORM_PARENT_AFTER_SHOT = "transformParentAfterShot";

const std::string INVULNERABLE = "invulnerable";

const std::string DAMAGE = "damage";
const std::string HP = "hp";
const std::string PROJECTILES = "projectiles";
const std::string TRANSFORM_TO = "transformTo";

// The names are spelled out again here, so a change to a constant above has to be repeated.
// "transformParentAfterShot" is not required: when absent it reads as not set.
const char* const REQUIRED[] = {"rechargeTime",       "rechargeTimeInitialSpread",
                                "targetSearchRadius", "targetsGround",
                                "targetsGun",         "multiTarget",
                                "canTargetParent",    "stopParentMovingTime",
                                "disposeAfterShot",   "transformAfterShot"};

}  // namespace

using actor::topdown::ITarget;
using actor::topdown::TopDownActor;

Gun::Gun(std::shared_ptr<actor::database::ActorDef> def,
         const std::shared_ptr<actor::IActorsManager>& manager)
    : Kx5Actor(std::move(def), manager) {
  // Guns of one type built together must not fire in step: the first
  // recharge is spread, from the simulation's source so that a game replays.
  double spread = valueOr(RECHARGE_TIME_INITIAL_SPREAD, 0);
  // Maps the draw to both sides of zero: with a spread of 2, a draw of 0.25 gives (0.5 - 1) * 2 =
  // -1, so a recharge of 5 starts at 4. A spread of 0 takes no number from the source and leaves
  // its sequence as it was.
  if (spread > 0) spread = (2 * math::RandomSource::next() - 1) * spread;
  m_killCount = 0;
  m_rechargeTimer = valueOr(RECHARGE_TIME, 0) + spread;
}

void Gun::checkDefinition(const actor::database::ActorDef& def,
                          const actor::database::ActorsDataBase& dataBase,
                          std::vector<std::string>& problems) {
  Kx5Actor::checkDefinition(def, dataBase, problems);
  for (const char* name : REQUIRED) requireParameter(def, name, problems);
  // The dereference and front() below need a list with an entry, so the check goes on only if
  // requireReferences reported nothing.
  const std::size_t before = problems.size();
  requireReferences(def, PROJECTILES, problems);
  if (problems.size() != before) return;
  // Only the first reference is checked, because createProjectile uses no other.
  const std::shared_ptr<actor::database::ActorReference>& first = def.getActorsRefs(PROJECTILES)->front();
  if (!first) return;
  const std::string named = first->subName.empty() ? first->name : first->name + "\" / \"" + first->subName;
  if (!TowerDefenseWorld::isProjectileKind(first->name) ||
      !dataBase.getActorTypeDef(first->name, first->subName)) {
    problems.push_back("\"projectiles\" names \"" + named + "\", which is not a projectile kind");
  }
}

// --- values ---

double Gun::valueOr(std::string_view name, double fallback) const {
  const core::parameter::Parameter* parameter = findParameter(name);
  return parameter ? parameter->get_value() : fallback;
}

// Exactly 1 counts as set; an absent parameter, 0 or 2 does not.
bool Gun::flagIsSet(std::string_view name) const {
  const core::parameter::Parameter* parameter = findParameter(name);
  return parameter && parameter->get_value() == 1;
}

bool Gun::fireGateOpen() const {
  if (get_disposed() || get_suspended()) return false;
  const TowerDefenseWorld* world = get_tdWorld();
  // Without a world, or with rules that name no stop flag, nothing closes the gate beyond disposal
  // and suspension.
  return world == nullptr || world->get_actorRules().gunStopFlag.empty() ||
         !flagIsSet(world->get_actorRules().gunStopFlag);
}

// The result points into the world's rules and is null for a gun without a world.
const std::vector<std::string>* Gun::lockProperties() const {
  const TowerDefenseWorld* world = get_tdWorld();
  return world != nullptr ? &world->get_actorRules().gunLocks : nullptr;
}

bool Gun::isLockProperty(const actor::Property* property) const {
  const std::vector<std::string>* locks = lockProperties();
  if (locks == nullptr || property == nullptr || !property->get_def()) return false;
  return std::find(locks->begin(), locks->end(), property->get_def()->name) != locks->end();
}

double Gun::get_xpTimeSpan() const { return valueOr(RECHARGE_TIME, 0); }

double Gun::get_targetSearchRadius() const { return valueOr(TARGET_SEARCH_RADIUS, 0); }

double Gun::get_fireRate() const { return valueOr(RECHARGE_TIME, 0); }

double Gun::get_xpPerShot() const {
  // A longer time span earns more and a wider search radius less: a span of 2 and a radius of 10
  // give 2 / 19.95, about a tenth of XP_FACTOR. The span is virtual, so a continuous gun brings
  // its own fixed value instead of its recharge time.
  return get_xpTimeSpan() * XP_FACTOR / std::pow(get_targetSearchRadius(), 1.3);
}

// Adds up the amounts of the "hp" operations in the gun's "damage" properties, so amounts of 3 and
// 4 give 7. Operations of another class, or without a parameter, add nothing.
double Gun::get_damage() const {
  double sum = 0;
  const PropertyList* properties = getPropertiesByName(DAMAGE);
  if (properties == nullptr) return 0;
  for (const std::shared_ptr<actor::Property>& property : *properties) {
    if (!property) continue;
    const actor::Property::Operations* operations = property->getParameterOperation(HP);
    if (operations == nullptr) continue;
    for (const std::shared_ptr<actor::operation::IOperation>& operation : *operations) {
      const auto* amount = dynamic_cast<const actor::operation::IParameterOperation*>(operation.get());
      if (amount != nullptr && amount->get_parameter()) sum += amount->get_parameter()->get_value();
    }
  }
  return sum;
}

int Gun::set_killCount(int value) {
  // Only a rise is passed on to the holder: going from 3 to 5 adds 2 there, while setting the
  // count back to 0 leaves the holder's total alone.
  const int rise = value - m_killCount;
  if (rise > 0) {
    if (const std::shared_ptr<GunHolder> holder = std::dynamic_pointer_cast<GunHolder>(get_parent()))
      holder->set_killCount(holder->get_killCount() + rise);
  }
  m_killCount = value;
  return value;
}

void Gun::generateXp() { signalXpGenerated.dispatch(this); }

// --- targets ---

bool Gun::targetIsLegal(const ITarget* target) const {
  if (const auto* unit = dynamic_cast<const Unit*>(target)) {
    const bool alive = !unit->get_dead() && !unit->escaped;
    // Cover and invisibility are treated alike, so a gun that sees invisible units also sees those
    // under cover.
    const bool visible = !parameterIsSet(*unit, target_parameters::INVISIBLE) && !isUnderCover(*unit);
    const bool seeing = flagIsSet(target_parameters::SEE_INVISIBLE);
    if (!alive || parameterIsSet(*unit, INVULNERABLE)) return false;
    if (!visible && !seeing) return false;
    // Only the two together hide the unit from a gun that does not see the invisible; flying or
    // "underwater" alone does not rule it out here.
    if (unit->stateIsCurrent(target_parameters::FLYING) &&
        parameterIsSet(*unit, target_parameters::UNDERWATER) && !seeing)
      return false;
  } else if (const auto* building = dynamic_cast<const Building*>(target)) {
    if (parameterIsSet(*building, target_parameters::INVISIBLE)) return false;
  }
  // The tests above can only refuse a target; one that passes them still needs the base class's
  // consent.
  return Kx5Actor::targetIsLegal(target);
}

std::shared_ptr<ITarget> Gun::getTargetOrGround(const std::shared_ptr<ITarget>& target) const {
  if (!target || valueOr(TARGETS_GROUND, 0) == 0) return target;
  // The point is a copy of the target's present position, so the shot goes to where the target was
  // and does not follow it.
  return std::make_shared<actor::topdown::Vector2DTarget>(target->get_xTarget(), target->get_yTarget());
}

Gun::ShotTargets Gun::getShotTargets() const {
  ShotTargets targets;
  // This case comes first, so "multiTarget" has no effect on a gun that aims at itself.
  if (flagIsSet(TARGETS_GUN)) {
    targets.push_back(getTargetOrGround(core::sharedAs<Gun>(const_cast<Gun*>(this))));
    return targets;
  }
  const double multiTarget = std::trunc(valueOr(MULTI_TARGET, 0));
  // Written as a negation so that a value that is not a number also ends up with the single
  // target. The fraction is already cut off: 2.7 means two targets and 0.9 means the current one.
  if (!(multiTarget >= 1)) {
    // Without a current target the kind aims at nothing (a projectile then
    // looks for a target of its own), but no ground point can be formed.
    std::shared_ptr<ITarget> target = getTargetOrGround(get_target());
    // The list can thus hold one null entry, or be empty when a ground point was wanted, so a
    // caller must test both its size and its first entry.
    if (target || valueOr(TARGETS_GROUND, 0) == 0) targets.push_back(std::move(target));
    return targets;
  }
  const auto* manager = dynamic_cast<const actor::topdown::TopDownActorsManager*>(get_actorsManager().get());
  if (manager == nullptr) return targets;
  manager->getActorsInRadius(this, get_targetSearchRadius(), m_found);
  // With 3 actors found and a "multiTarget" of 5 the count is 3; with more found, the first ones
  // in the manager's order are taken. The bound of 1e6 keeps the cast in range.
  const std::size_t count = std::min(m_found.size(), static_cast<std::size_t>(std::min(multiTarget, 1e6)));
  targets.reserve(count);
  for (std::size_t i = 0; i < count; ++i) targets.push_back(getTargetOrGround(m_found[i]));
  // Keeps the buffer's storage for the next search but lets go of the actors in it.
  m_found.clear();
  return targets;
}

// --- after a shot ---

void Gun::shot() {
  // The holder's part comes first, while the gun has not yet been disposed by its own shot and its
  // parent can still be looked up.
  if (const std::shared_ptr<TopDownActor> holder = std::dynamic_pointer_cast<TopDownActor>(get_parent())) {
    const double time = valueOr(STOP_PARENT_MOVING_TIME, 0);
    holder->stopMoving(time);
    holder->stopTurning(time);
    if (flagIsSet(TRANSFORM_PARENT_AFTER_SHOT)) transformByFirstReference(*holder);
  }
  if (flagIsSet(DISPOSE_AFTER_SHOT)) dispose();
  // Disposal wins over transformation when both flags are set.
  if (!get_disposed() && flagIsSet(TRANSFORM_AFTER_SHOT)) transformByFirstReference(*this);
}

// Changes the actor to the first type named in "transformTo". Absent references, data base or type
// leave it as it is without a trace.
void Gun::transformByFirstReference(actor::Actor& actor) {
  if (actor.get_disposed() || !actor.get_def()) return;
  const actor::database::ActorDef::ActorRefs* references = actor.get_def()->getActorsRefs(TRANSFORM_TO);
  if (references == nullptr || references->empty() || !references->front()) return;
  // The local pointer keeps the manager alive while its data base is in use.
  const std::shared_ptr<actor::IActorsManager> manager = actor.get_actorsManager();
  actor::database::ActorsDataBase* dataBase = manager ? manager->get_dataBase() : nullptr;
  if (dataBase == nullptr) return;
  // This refers into the actor's present def, which transformTo may replace, so it must not be
  // used after that call.
  const actor::database::ActorReference& first = *references->front();
  std::shared_ptr<actor::database::ActorDef> def = dataBase->getActorTypeDefCopy(first.name, first.subName);
  if (!def) return;
  // The def's name is the actor kind and must stay the same; only the type within that kind, the
  // subName, may change.
  if (def->name != actor.get_def()->name) {
    platform::trace(BAD_TRANSFORM + actor.toString() + " -> " + first.toString());
    return;
  }
  actor.transformTo(def);
}

void Gun::transformTo(const std::shared_ptr<actor::database::ActorDef>& def) {
  Kx5Actor::transformTo(def);
  // The new type starts with a full recharge, without the random spread of the constructor.
  m_rechargeTimer = valueOr(RECHARGE_TIME, 0);
  // The new type may treat its holder differently, so the ban on aiming at it is lifted or set
  // again.
  if (const std::shared_ptr<TopDownActor> holder = std::dynamic_pointer_cast<TopDownActor>(get_parent())) {
    if (valueOr(CAN_TARGET_PARENT, 0) == 1) {
      removeIllegalTarget(holder.get());
    } else {
      addIllegalTarget(holder.get());
    }
  }
}

// The ban on aiming at the holder is set here because the constructor has no parent to name yet.
void Gun::onAddedToParentActor() {
  Kx5Actor::onAddedToParentActor();
  if (valueOr(CAN_TARGET_PARENT, 0) != 0) return;
  if (const std::shared_ptr<TopDownActor> holder = std::dynamic_pointer_cast<TopDownActor>(get_parent()))
    addIllegalTarget(holder.get());
}

void Gun::onPropertyAdded(actor::Property* property) {
  Kx5Actor::onPropertyAdded(property);
  if (!isLockProperty(property)) return;
  // The target goes before the suspension. The call is virtual, so a continuous gun also ends its
  // beam here.
  releaseTarget();
  setSuspended(LOCK_SUSPEND_TIME);
}

void Gun::onPropertyRemoved(actor::Property* property) {
  Kx5Actor::onPropertyRemoved(property);
  if (!isLockProperty(property)) return;
  // A gun under two locks stays locked until the last one goes.
  for (const std::string& name : *lockProperties()) {
    // The lock list cannot be null at this point, since isLockProperty has just found the property
    // in it.
    const PropertyList* list = getPropertiesByName(name);
    if (list == nullptr) continue;
    for (const std::shared_ptr<actor::Property>& other : *list) {
      // The removed property is skipped because it may still be listed during this call, and a
      // disposed one no longer holds the gun. If two locks were on, the live one found here keeps
      // the suspension.
      if (other && other.get() != property && !other->get_disposed()) return;
    }
  }
  removeSuspended();
}

// --- projectiles ---

std::shared_ptr<Projectile> Gun::createProjectile() {
  const actor::database::ActorDef::ActorRefs* references = get_def()->getActorsRefs(PROJECTILES);
  if (references == nullptr || references->empty() || !references->front()) {
    platform::trace(NO_PROJECTILE + toString());
    return nullptr;
  }
  const std::shared_ptr<actor::IActorsManager> manager = get_actorsManager();
  if (!manager) return nullptr;
  const actor::database::ActorReference& first = *references->front();
  const std::shared_ptr<actor::Actor> created = manager->createActor(first.name, first.subName);
  std::shared_ptr<Projectile> projectile = std::dynamic_pointer_cast<Projectile>(created);
  if (!projectile) {
    // The manager has already made this actor, so it is disposed here rather than left behind with
    // no owner to fire it.
    if (created) created->dispose();
    platform::trace(NOT_A_PROJECTILE + toString() + " -> " + first.toString());
  }
  return projectile;
}

void Gun::placeProjectile(Projectile& projectile) const {
  // Global values are used because the gun may be mounted on a holder that is itself moved and
  // turned.
  projectile.setPosition(xGlobal, yGlobal, zGlobal);
  projectile.set_angle(get_globalAngle());
}

// For a gun that aims at itself the splash takes the search radius: a radius of 3.5 makes the hit
// reach as far as the gun searches. A projectile without a splash parameter stays unchanged.
void Gun::applySplashOfGun(Projectile& projectile) const {
  if (!flagIsSet(TARGETS_GUN)) return;
  if (const std::shared_ptr<core::parameter::Parameter> splash =
          projectile.getParameter(target_parameters::SPLASH_RADIUS))
    splash->set_value(get_targetSearchRadius());
}

// A derived gun must send its last signals before it calls this, as ContinuousGun does by ending
// its beam first.
void Gun::customDispose() {
  signalXpGenerated.dispose();
  signalShotStarted.dispose();
  signalShotEnded.dispose();
  signalChargeStarted.dispose();
  Kx5Actor::customDispose();
}

}  // namespace veltmark::tdengine
