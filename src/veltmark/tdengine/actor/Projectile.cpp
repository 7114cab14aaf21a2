/*
 * Carries a projectile from its launch to its end. The first process call dispatches
 * signalLaunched before the inherited step runs. An arrival moves the projectile onto the target
 * and passes through customTargetReached to hit, which signals, applies the hit action to the
 * target or to the actors around, spawns follow-up actors and finally calls customHit. Those two
 * custom methods let a derived class change when hits happen and whether one ends the projectile.
 * The splash search and targetIsLegal share the actor's seeInvisible parameter.
 */
#include "veltmark/tdengine/actor/Projectile.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "platform/Trace.h"
#include "veltmark/actor/database/ReferenceNumbers.h"
#include "veltmark/actor/topdown/TopDownActorsManager.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/math/Vector2D.h"
#include "veltmark/tdengine/actor/TargetParameters.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace veltmark::tdengine {
namespace {

const char* const SPAWN_NOT_TOP_DOWN = "A projectile's \"spawns\" names an actor that cannot be placed: ";

const std::string HIT = "hit";
const std::string SPAWNS_ACTION = "spawns";
const std::string SPAWNS = "spawns";

using actor::database::ReferenceNumbers;

// A height or coordinate of a target that is not a number counts as 0.
double coordinate(double value) { return std::isnan(value) ? 0 : value; }

}  // namespace

using actor::topdown::ITarget;
using actor::topdown::TopDownActor;
using actor::topdown::Vector2DTarget;

Projectile::Projectile(std::shared_ptr<actor::database::ActorDef> def,
                       const std::shared_ptr<actor::IActorsManager>& manager)
    : Kx5Actor(std::move(def), manager) {}

void Projectile::checkDefinition(const actor::database::ActorDef& def,
                                 const actor::database::ActorsDataBase& dataBase,
                                 std::vector<std::string>& problems) {
  Kx5Actor::checkDefinition(def, dataBase, problems);
  requireParameter(def, target_parameters::SPLASH_RADIUS, problems);
}

void Projectile::process(double dt) {
  if (!m_launched && !get_disposed()) {
    // A launch listener may drop the last owner.
    const std::shared_ptr<Projectile> self = core::sharedAs<Projectile>(this);
    // Set before the dispatch, so a listener that calls process again does not announce the launch
    // twice.
    m_launched = true;
    signalLaunched.dispatch(this);
  }
  Kx5Actor::process(dt);
}

bool Projectile::targetIsLegal(const ITarget* target) const {
  // The tests in this block concern units; a ground point or another kind of actor goes straight
  // to the inherited rule.
  if (const auto* unit = dynamic_cast<const Unit*>(target)) {
    if (unit->get_dead()) return false;
    const core::parameter::Parameter* see = findParameter(target_parameters::SEE_INVISIBLE);
    const bool seeing = see != nullptr && see->get_value() == 1;
    const bool visible = !parameterIsSet(*unit, target_parameters::INVISIBLE) && !isUnderCover(*unit);
    if (!visible && !seeing) return false;
    // A separate test from the one above: a unit with no invisibility and no cover is still
    // refused when it is in the flying state with underwater at 1, unless seeInvisible is exactly
    // 1.
    if (unit->stateIsCurrent(target_parameters::FLYING) &&
        parameterIsSet(*unit, target_parameters::UNDERWATER) && !seeing)
      return false;
  }
  return Kx5Actor::targetIsLegal(target);
}

void Projectile::onTargetReached(ITarget* target) {
  if (target == nullptr) return;
  setPosition(coordinate(target->get_xTarget()), coordinate(target->get_yTarget()),
              coordinate(target->get_zTarget()));
  customTargetReached(target);
}

// Ends the projectile without a hit, so signalHit stays silent and nothing is spawned.
void Projectile::onTargetsChainBroken() { dispose(); }

void Projectile::customTargetReached(ITarget* target) { hit(target); }

// PersistentProjectile overrides this with an empty body, which is what lets it hit repeatedly.
void Projectile::customHit() { dispose(); }

void Projectile::hit(ITarget* target) {
  // The hit may dispose this projectile and, through its listeners, its target.
  const std::shared_ptr<Projectile> self = core::sharedAs<Projectile>(this);
  const std::shared_ptr<core::VltDisposableObject> held =
      core::sharedAs<core::VltDisposableObject>(TopDownActor::castTargetToDisposable(target));
  signalHit.dispatch(this);
  const core::parameter::Parameter* splashRadius = findParameter(target_parameters::SPLASH_RADIUS);
  const double radius = splashRadius != nullptr ? splashRadius->get_value() : 0;
  // A missing, zero, negative or NaN radius leads to the single-target branch. With a radius of 40
  // the target gets no hit of its own; it is struck if the search finds it.
  if (radius > 0) {
    splash(radius);
  } else if (auto* actor = dynamic_cast<actor::Actor*>(target); actor != nullptr && !actor->get_disposed()) {
    act(HIT, actor);
  }
  // Spawning has to precede customHit, because the plain customHit disposes the projectile whose
  // position, manager and illegal targets are read here.
  spawnActors(target);
  customHit();
}

void Projectile::splash(double radius) {
  const std::shared_ptr<actor::IActorsManager> manager = get_actorsManager();
  const auto* world = dynamic_cast<const actor::topdown::TopDownActorsManager*>(manager.get());
  if (world == nullptr) return;
  std::shared_ptr<core::parameter::Parameter> see = getParameter(target_parameters::SEE_INVISIBLE);
  // An added parameter stays on the actor afterwards with 0, which targetIsLegal treats like a
  // missing one.
  if (!see) {
    const actor::database::ActorsDataBase* dataBase = manager->get_dataBase();
    std::shared_ptr<core::parameter::ParameterDef> def =
        dataBase ? dataBase->getParamDefCopy(target_parameters::SEE_INVISIBLE) : nullptr;
    if (!def) def = std::make_shared<core::parameter::ParameterDef>(target_parameters::SEE_INVISIBLE);
    see = addParameter(def);
    see->set_value(0);
  }
  // A splash reaches what the projectile could not aim at.
  const double before = see->get_value();
  // At 1 the invisibility, cover and underwater tests of targetIsLegal let a unit through, while
  // dead units are still refused.
  see->set_value(1);
  // The hits below may lead back here: work on storage of this call's own.
  std::vector<std::shared_ptr<TopDownActor>> found;
  found.swap(m_found);
  world->getActorsInRadius(this, radius, found);
  // Restored before the first act, so rules and listeners set off by the hits do not meet the
  // raised value.
  see->set_value(before);
  for (const std::shared_ptr<TopDownActor>& actor : found) {
    // An earlier hit in this loop may have disposed a later actor; the shared pointers keep such
    // an actor readable for this test.
    if (!actor->get_disposed()) act(HIT, actor.get());
  }
  // Clearing releases the actors but keeps the capacity, which the swap hands back for the next
  // splash.
  found.clear();
  found.swap(m_found);
}

void Projectile::spawnActors(ITarget* target) {
  const actor::database::ActorDef::ActorRefs* list = get_def()->getActorsRefs(SPAWNS);
  if (list == nullptr || list->empty()) return;
  const std::shared_ptr<actor::IActorsManager> manager = get_actorsManager();
  if (!manager) return;
  // The creation signals may reach anything: keep a copy of the list.
  const actor::database::ActorDef::ActorRefs references = *list;
  for (const std::shared_ptr<actor::database::ActorReference>& reference : references) {
    if (!reference) continue;
    const std::shared_ptr<actor::Actor> created = manager->createActor(reference->name, reference->subName);
    const std::shared_ptr<TopDownActor> spawned = std::dynamic_pointer_cast<TopDownActor>(created);
    if (!spawned) {
      if (created) created->dispose();
      platform::trace(SPAWN_NOT_TOP_DOWN + toString() + " -> " + reference->toString());
      continue;
    }
    spawned->setPosition(xGlobal, yGlobal, zGlobal);

    if (ReferenceNumbers::read(*reference, ReferenceNumbers::ORIGINAL_TARGET_IS_ILLEGAL) == 1.0) {
      // A ground point is no actor that could be taken again.
      if (TopDownActor::castTargetToDisposable(target) != nullptr) spawned->addIllegalTarget(target);
      // Passing on the inherited entries makes exclusions add up along a chain. If a projectile
      // hits A, its spawn has A as illegal; when that spawn hits B, its own spawn gets both A and
      // B, provided the references on the way set this number to 1.
      for (const auto& [illegal, disposable] : get_illegalTargets()) {
        (void)disposable;
        spawned->addIllegalTarget(const_cast<ITarget*>(illegal));
      }
    }

    // Starts at the projectile's position, and each number given replaces just its own coordinate.
    // From (10, 20, 0) with a TARGET_Z of 50 the point becomes (10, 20, 50).
    Vector2DTarget point(xGlobal, yGlobal, zGlobal);
    bool pointGiven = false;
    if (const std::optional<double> x = ReferenceNumbers::read(*reference, ReferenceNumbers::TARGET_X)) {
      point.set_x(*x);
      pointGiven = true;
    }
    if (const std::optional<double> y = ReferenceNumbers::read(*reference, ReferenceNumbers::TARGET_Y)) {
      point.set_y(*y);
      pointGiven = true;
    }
    if (const std::optional<double> z = ReferenceNumbers::read(*reference, ReferenceNumbers::TARGET_Z)) {
      point.set_z(*z);
      pointGiven = true;
    }
    if (const std::optional<double> radius =
            ReferenceNumbers::read(*reference, ReferenceNumbers::RANDOM_TARGET_RADIUS)) {
      // The offset keeps the full radius as its length and only its direction is random, so the
      // point lies on the circle, not inside it: a radius of 30 and a quarter turn shift it by 30
      // along y. A radius that is not finite gives no shift, but the point still becomes the
      // target.
      math::Vector2D offset(std::isfinite(*radius) ? *radius : 0, 0);
      offset.rotate(2 * std::numbers::pi * math::RandomSource::next());
      point.set_x(point.get_x() + offset.get_x());
      point.set_y(point.get_y() + offset.get_y());
      pointGiven = true;
    }
    if (pointGiven) spawned->setTarget(std::make_shared<Vector2DTarget>(point));

    if (ReferenceNumbers::read(*reference, ReferenceNumbers::DISABLE_ACT) != 1.0 && !spawned->get_disposed())
      act(SPAWNS_ACTION, spawned.get());
  }
}

void Projectile::customDispose() {
  signalHit.dispose();
  signalLaunched.dispose();
  Kx5Actor::customDispose();
}

}  // namespace veltmark::tdengine
