/*
 * Steers an actor across the map towards its target. In each step customProcess counts down the
 * timers, drops a target that has become illegal, and runs passes that ask for a target, turn,
 * move and report through virtual hooks. setTarget and releaseTarget keep the disposal slot, the
 * flags and the flight's start point in line with m_target. Positions are set locally and carried
 * into global coordinates, down through the top-down children. Hooks and signal handlers may
 * dispose the actor or release its target, so the step checks for both as it goes.
 */
#include "veltmark/actor/topdown/TopDownActor.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "veltmark/actor/database/ReferenceNumbers.h"
#include "veltmark/actor/topdown/TopDownActorsManager.h"
#include "veltmark/math/MathUtils.h"

namespace veltmark::actor::topdown {
namespace {

const char* const SPEED = "speed";
const char* const TURN_SPEED = "turnSpeed";
const char* const TARGET_SEARCH_RADIUS = "targetSearchRadius";
const char* const TARGET_PURSUE_DISTANCE = "targetPursueDistance";
const char* const Z_CHANGE_MODE = "zChangeMode";
const char* const TARGET_SEARCH_MODE = "targetSearchMode";
const char* const BALLISTIC_HEIGHT = "zChangeModeBallisticHeight";
const char* const SEEK_PASSING_TARGETS_RADIUS = "seekPassingTargetsRadius";
// A std::string: looked up each target search, it must not build one each time.
const std::string ELIGIBLE_TARGETS = "eligibleTargets";
constexpr double DEFAULT_BALLISTIC_HEIGHT = 3.0;

// The whole part of a parameter holding a mode code; 0 when that is no usable int.
int codeOf(const core::parameter::Parameter& parameter) {
  // Truncation goes towards zero, so 2.7 gives 2 and -2.7 gives -2. The range test comes before
  // the cast because converting a double that does not fit an int is undefined.
  const double code = std::trunc(parameter.get_value());
  return std::isfinite(code) && std::fabs(code) < 1e9 ? static_cast<int>(code) : 0;
}

double attributeNumber(const Actor::Attributes& attributes, const char* key) {
  return database::ReferenceNumbers::read(attributes, key).value_or(0);
}

}  // namespace

using core::parameter::Parameter;
using core::parameter::ParameterDef;
using math::Vector2D;

TopDownActor::TopDownActor(std::shared_ptr<database::ActorDef> def,
                           const std::shared_ptr<IActorsManager>& manager)
    : Actor(std::move(def), manager) {
  // Parameters that the definition already supplied are kept; only missing ones are added, so the
  // lookups below find an entry.
  if (!getParameter(SPEED)) addParameter(std::make_shared<ParameterDef>(SPEED));
  if (!getParameter(TURN_SPEED)) addParameter(std::make_shared<ParameterDef>(TURN_SPEED));
  constexpr double UNBOUNDED = std::numeric_limits<double>::infinity();
  if (!getParameter(TARGET_SEARCH_RADIUS)) {
    addParameter(
        std::make_shared<ParameterDef>(TARGET_SEARCH_RADIUS, ParameterDef::DEFAULT_MIN_VALUE, UNBOUNDED));
  }
  if (!getParameter(TARGET_PURSUE_DISTANCE)) {
    addParameter(
        std::make_shared<ParameterDef>(TARGET_PURSUE_DISTANCE, ParameterDef::DEFAULT_MIN_VALUE, UNBOUNDED));
  }
  const std::shared_ptr<Parameter> searchRadius = getParameter(TARGET_SEARCH_RADIUS);
  const std::shared_ptr<Parameter> pursueDistance = getParameter(TARGET_PURSUE_DISTANCE);
  // A pursue distance below the search radius would let the step release a target that a search
  // had just found. With a radius of 300 and a distance of 100, set_value is given 300.
  if (searchRadius->get_value() > pursueDistance->get_value())
    pursueDistance->set_value(searchRadius->get_value());

  if (const std::shared_ptr<Parameter> mode = getParameter(Z_CHANGE_MODE)) {
    // Without this parameter the linear mode from the header stays in force.
    zChangeMode = ZChangeMode::getZChangeModeByCode(codeOf(*mode));
  }
  if (const std::shared_ptr<Parameter> mode = getParameter(TARGET_SEARCH_MODE))
    targetSearchMode = codeOf(*mode);
}

double TopDownActor::parameterValue(const char* name, double fallback) const {
  // Read in place: every step reads several values, and a shared copy per
  // read costs more than the read.
  const auto* found = findParameterEntry(name);
  return found != nullptr && found->second ? found->second->get_value() : fallback;
}

// --- targets ---

void TopDownActor::setTarget(const std::shared_ptr<ITarget>& target) {
  core::VltDisposableObject* disposable = castTargetToDisposable(target.get());
  // A null target passes this test, since the cast of null is null; it then releases the current
  // target and is announced as null.
  if (disposable != nullptr && disposable->get_disposed()) return;
  if (target == m_target) return;
  // Released before the new target is stored, so the old disposal slot and flags are gone and
  // listeners hear of the release first.
  releaseTarget();
  m_target = target;
  // The height calculation in customProcess measures the flight from this point.
  m_lastTargetChangedPos = Vector2DTarget(xGlobal, yGlobal, zGlobal);
  if (disposable != nullptr) disposable->signalDisposed.addSlot(this, &TopDownActor::onTargetDisposed);
  // Lets onTargetsChainBroken be reported again the next time no target is found.
  m_targetsChainBroken = false;
  signalTargetSet.dispatch(this, target.get());
}

void TopDownActor::releaseTarget() {
  if (!m_target) return;
  // This copy keeps the target alive for the slot removal and the signal, after m_target has been
  // cleared.
  const std::shared_ptr<ITarget> old = m_target;
  core::VltDisposableObject* disposable = castTargetToDisposable(old.get());
  if (disposable != nullptr) disposable->signalDisposed.removeSlot(this, &TopDownActor::onTargetDisposed);
  // Cleared before the dispatch, so a handler sees no target and a nested releaseTarget returns at
  // once.
  m_target = nullptr;
  m_targetLocked = false;
  m_targetReached = false;
  signalTargetReleased.dispatch(this, old.get());
  m_lastTargetChangedPos = Vector2DTarget(xGlobal, yGlobal, zGlobal);
}

void TopDownActor::onTargetDisposed(core::VltDisposableObject* /*target*/) { releaseTarget(); }

bool TopDownActor::targetIsLegal(const ITarget* target) const { return !m_illegalTargets.contains(target); }

void TopDownActor::addIllegalTarget(ITarget* target) {
  if (target == nullptr || m_illegalTargets.contains(target)) return;
  core::VltDisposableObject* disposable = castTargetToDisposable(target);
  if (disposable != nullptr && disposable->get_disposed()) return;
  // The disposable pointer is kept beside the key, because its disposal signal hands over that
  // pointer and not the ITarget one.
  m_illegalTargets[target] = disposable;
  if (disposable != nullptr) disposable->signalDisposed.addSlot(this, &TopDownActor::onIllegalTargetDisposed);
}

void TopDownActor::removeIllegalTarget(ITarget* target) {
  const auto it = m_illegalTargets.find(target);
  if (it == m_illegalTargets.end()) return;
  core::VltDisposableObject* disposable = it->second;
  m_illegalTargets.erase(it);
  if (disposable != nullptr)
    disposable->signalDisposed.removeSlot(this, &TopDownActor::onIllegalTargetDisposed);
}

void TopDownActor::onIllegalTargetDisposed(core::VltDisposableObject* target) {
  for (auto it = m_illegalTargets.begin(); it != m_illegalTargets.end(); ++it) {
    // Searches by value for that reason, and returns right after erasing because the iterator is
    // no longer valid.
    if (it->second == target) {
      m_illegalTargets.erase(it);
      return;
    }
  }
}

bool TopDownActor::isEligibleTarget(const database::ActorDef& def) const {
  const database::ActorDef::ActorRefs* refs = eligibleTargets();
  // An actor that names no kinds finds no definition eligible.
  return refs != nullptr && matchesAny(*refs, def);
}

const database::ActorDef::ActorRefs* TopDownActor::eligibleTargets() const {
  return get_def()->getActorsRefs(ELIGIBLE_TARGETS);
}

bool TopDownActor::matchesAny(const database::ActorDef::ActorRefs& refs, const database::ActorDef& def) {
  for (const std::shared_ptr<database::ActorReference>& reference : refs) {
    if (reference && reference->match(def)) return true;
  }
  return false;
}

core::VltDisposableObject* TopDownActor::castTargetToDisposable(ITarget* target) {
  return dynamic_cast<core::VltDisposableObject*>(target);
}

// --- suspension and stops ---

void TopDownActor::setSuspended(std::optional<double> time) {
  // NaN stands for a suspension without an end: subtracting dt leaves it NaN, so the countdown
  // cannot finish it.
  m_suspendTimer = time ? *time : std::numeric_limits<double>::quiet_NaN();
  const Children children = get_children();
  for (const std::shared_ptr<Actor>& child : children) {
    if (auto* topDown = dynamic_cast<TopDownActor*>(child.get())) topDown->setSuspended(time);
  }
}

// NaN needs its own test, since NaN > 0 is false. A suspension of 2 with steps of 0.5 reaches 0 in
// the fourth step, and that step already runs.
bool TopDownActor::get_suspended() const { return std::isnan(m_suspendTimer) || m_suspendTimer > 0; }

void TopDownActor::stopMoving(double time) {
  // The longer stop wins: with 3 left, a request for 1 changes nothing.
  if (time > m_stopMovingTimer) m_stopMovingTimer = time;
}

void TopDownActor::stopTurning(double time) {
  if (time > m_stopTurningTimer) m_stopTurningTimer = time;
}

// --- position and angles ---

void TopDownActor::setPosition(double newX, double newY, double newZ) {
  x = newX;
  y = newY;
  z = newZ;
  updateGlobalPosition();
}

void TopDownActor::updateGlobalPosition() {
  if (const std::shared_ptr<TopDownActor> parent = m_topDownParent.lock()) {
    // Offsets are added without being rotated by the parent's angle: a parent at (10, 5) puts a
    // child with the local position (2, 0) at (12, 5), whichever way it faces.
    xGlobal = parent->xGlobal + x;
    yGlobal = parent->yGlobal + y;
    zGlobal = parent->zGlobal + z;
  } else {
    xGlobal = x;
    yGlobal = y;
    zGlobal = z;
  }
  // Children come after this actor's own globals are set, because they read them.
  const Children& children = get_children();
  for (const std::shared_ptr<Actor>& child : children) {
    if (auto* topDown = dynamic_cast<TopDownActor*>(child.get())) topDown->updateGlobalPosition();
  }
}

double TopDownActor::get_angle() const {
  const double sx = m_speed.get_x();
  const double sy = m_speed.get_y();
  // Equal components give the same angle, the sign of a zero included.
  if (sx == m_angleOfX && sy == m_angleOfY) return m_angleMemo;
  m_angleMemo = math::MathUtils::normalizeAngle(m_speed.getAngle());
  m_angleOfX = sx;
  m_angleOfY = sy;
  return m_angleMemo;
}

double TopDownActor::set_angle(double a) {
  // The memo needs no clearing, as get_angle compares the speed components on its next read.
  m_speed.setAngle(a);
  return a;
}

double TopDownActor::get_globalAngle() const {
  // Cast in place: a second shared copy per read costs more than the read.
  const std::shared_ptr<Actor> held = get_parent();
  if (const auto* parent = dynamic_cast<const TopDownActor*>(held.get())) {
    return math::MathUtils::normalizeAngle(parent->get_angle() + get_angle());
  }
  return get_angle();
}

double TopDownActor::get_globalZAngle() const {
  const std::shared_ptr<Actor> held = get_parent();
  if (const auto* parent = dynamic_cast<const TopDownActor*>(held.get())) {
    return math::MathUtils::normalizeAngle(parent->m_zAngle + m_zAngle);
  }
  return m_zAngle;
}

// --- children ---

void TopDownActor::addChildActor(const std::shared_ptr<Actor>& child, const Attributes* attributes) {
  // The base call comes first because setPosition below reads m_topDownParent, which
  // onAddedToParentActor fills in.
  Actor::addChildActor(child, attributes);
  auto* topDown = dynamic_cast<TopDownActor*>(child.get());
  if (topDown == nullptr) return;
  const Attributes none;
  const Attributes& placement = attributes != nullptr ? *attributes : none;
  using database::ReferenceNumbers;
  // Without attributes the child is placed at its parent's origin, whatever position it had
  // before; its angle changes only when one is given.
  topDown->setPosition(attributeNumber(placement, ReferenceNumbers::X),
                       attributeNumber(placement, ReferenceNumbers::Y),
                       attributeNumber(placement, ReferenceNumbers::Z));
  if (placement.contains(ReferenceNumbers::ANGLE))
    topDown->set_angle(attributeNumber(placement, ReferenceNumbers::ANGLE));
}

void TopDownActor::onAddedToParentActor() {
  // Held weakly, so a child does not keep its parent alive. A parent that is not a top-down actor
  // gives null, and the local position then counts as global.
  m_topDownParent = std::dynamic_pointer_cast<TopDownActor>(get_parent());
  updateGlobalPosition();
}

void TopDownActor::onRemovedFromParentActor() {
  // The local position now becomes the global one: a child at (2, 0) under a parent at (10, 5)
  // moves from (12, 5) to (2, 0).
  m_topDownParent.reset();
  updateGlobalPosition();
}

// --- the step ---

void TopDownActor::onTargetQuery() { signalTargetQuery.dispatch(this); }

Vector2D TopDownActor::targetOffset() const {
  // Needs a target; m_target is not tested here.
  return Vector2D(m_target->get_xTarget() - xGlobal, m_target->get_yTarget() - yGlobal);
}

void TopDownActor::customProcess(double dt) {
  // The timers run before the suspension test, so a suspension can end and stops go on elapsing
  // while the actor is suspended.
  m_stopMovingTimer -= dt;
  m_stopTurningTimer -= dt;
  m_suspendTimer -= dt;
  if (get_disposed() || get_suspended()) return;
  Actor::customProcess(dt);
  if (get_disposed()) return;
  // Asked again in each step that runs, because a target can be declared illegal after it was set.
  if (m_target && !targetIsLegal(m_target.get())) releaseTarget();

  // The budgets cover the whole step and are shared by its passes: a speed of 100 and a dt of 0.05
  // allow 5 units.
  double moveBudget = parameterValue(SPEED, 0) * dt;
  double turnBudget = parameterValue(TURN_SPEED, 0) * dt;
  const double globalAngle = get_globalAngle();
  // m_headingAngle starts as NaN, which equals nothing, so the first step builds the vector; later
  // ones do so only when the angle has changed.
  if (!(globalAngle == m_headingAngle)) {
    m_heading = Vector2D(1, 0);
    m_heading.rotate(globalAngle);
    m_headingAngle = globalAngle;
  }
  // The passes turn a copy, so m_heading keeps matching m_headingAngle.
  Vector2D heading = m_heading;

  // Another pass follows only when the target was lost in this one, so that the remaining budget
  // can go to the next target. If 2 of 5 units are used up, 3 are left for it.
  for (int pass = 0; pass < MAX_PASSES_PER_STEP; ++pass) {
    if (moveBudget <= 0 && turnBudget <= 0) return;
    if (!m_target) {
      onTargetQuery();
      if (get_disposed()) return;
      if (!m_target) {
        // Reported once for each gap between targets, not in each step without one.
        if (!m_targetsChainBroken) {
          m_targetsChainBroken = true;
          onTargetsChainBroken();
        }
        return;
      }
    }
    // The step's hooks may release the target: keep the one of this pass.
    const std::shared_ptr<ITarget> target = m_target;
    Vector2D d = targetOffset();
    if (d.getLength() >= m_moveTargetTolerance) {
      if (m_stopTurningTimer <= 0) {
        const double a = heading.getAngleWith(d);
        const double size = std::min(turnBudget, a);
        // The sign of the cross product picks the shorter side. For heading (1, 0) and offset (0,
        // 1) it is 1, so the turn is positive; a budget of 0.5 allows 0.5 of the 1.57 needed.
        const double turn = heading.get_x() * d.get_y() - heading.get_y() * d.get_x() > 0 ? size : -size;
        m_speed.rotate(turn);
        // m_speed holds the local direction and heading the global one, so both must turn by the
        // same amount.
        heading.rotate(turn);
        turnBudget -= std::fabs(turn);
      }
      if (m_stopMovingTimer <= 0 && moveBudget > 0) {
        Vector2D s = m_speed.clone();
        s.setLength(moveBudget);
        const double distance = d.getLength();
        // When the actor roughly faces the target, the move is cut to the distance to avoid
        // overshooting: a budget of 5 with 2 to go moves 2. Otherwise it spends the full budget
        // along its present direction.
        if (s.getAngleWith(d) <= m_turnTargetTolerance && distance < moveBudget) s.setLength(distance);
        const Vector2DTarget current(x + s.get_x(), y + s.get_y(), z);
        const auto* heightParameter = findParameterEntry(BALLISTIC_HEIGHT);
        const double height = heightParameter != nullptr && heightParameter->second
                                  ? heightParameter->second->get_alignedValue()
                                  : DEFAULT_BALLISTIC_HEIGHT;
        const double newZ = zChangeMode->calculateZ(m_lastTargetChangedPos, current, *target, height);
        m_zAngle = zChangeMode->calculateZAngle(m_lastTargetChangedPos, current, *target);
        setPosition(current.get_x(), current.get_y(), newZ);
        moveBudget -= s.getLength();
      }
      // Worked out from the held target and not by targetOffset, which would read m_target after
      // the virtual setPosition.
      d = Vector2D(target->get_xTarget() - xGlobal, target->get_yTarget() - yGlobal);
    }

    const double facing = heading.getAngleWith(d);
    if (facing < m_turnTargetTolerance && !m_targetLocked) {
      // Set before the hook; if the hook releases the target, the reset made by releaseTarget must
      // stand. The same order applies to m_targetReached below.
      m_targetLocked = true;
      onTargetLocked();
    } else if (facing >= m_turnTargetTolerance && m_targetLocked) {
      m_targetLocked = false;
      onTargetLost();
    }
    if (get_disposed()) return;

    const double distance = d.getLength();
    if (distance < m_moveTargetTolerance) {
      if (!m_targetReached) {
        m_targetReached = true;
        onTargetReached(target.get());
      }
    } else {
      // Moving out of tolerance arms the hook again for the next arrival.
      m_targetReached = false;
    }
    if (get_disposed()) return;

    if (m_target && distance > parameterValue(TARGET_PURSUE_DISTANCE, 0)) releaseTarget();

    // A missing parameter reads as 0 and switches this search off.
    const double passingRadius = parameterValue(SEEK_PASSING_TARGETS_RADIUS, 0);
    if (passingRadius > 0) {
      if (auto* manager = dynamic_cast<TopDownActorsManager*>(get_actorsManager().get())) {
        // The shared pointers in this list keep the actors alive while the hooks run.
        const std::vector<std::shared_ptr<TopDownActor>> passing =
            manager->getActorsInRadius(this, passingRadius);
        for (const std::shared_ptr<TopDownActor>& actor : passing) {
          // Uses the same hook as a real arrival, but leaves m_target and m_targetReached alone.
          onTargetReached(actor.get());
          if (get_disposed()) return;
        }
      }
    }
    if (get_disposed() || m_target) return;
  }
}

void TopDownActor::customDispose() {
  Actor::customDispose();
  for (const auto& [target, disposable] : m_illegalTargets) {
    if (disposable != nullptr)
      disposable->signalDisposed.removeSlot(this, &TopDownActor::onIllegalTargetDisposed);
  }
  m_illegalTargets.clear();
  // Comes before the signals are disposed, so listeners still hear of this last release.
  releaseTarget();
  signalTargetQuery.dispose();
  signalTargetSet.dispose();
  signalTargetReleased.dispose();
}

}  // namespace veltmark::actor::topdown
