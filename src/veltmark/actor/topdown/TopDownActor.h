#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "veltmark/actor/Actor.h"
#include "veltmark/actor/topdown/ITarget.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/actor/topdown/ZChangeMode.h"
#include "veltmark/math/Vector2D.h"

namespace veltmark::actor::topdown {

// An actor on the map: a position (relative to its top-down parent), a
// height, a heading and at most one target. Every step it turns toward the
// target and moves to it within the budgets of its "speed" and "turnSpeed",
// and reports when it faces, loses or reaches the target, needs a new one or
// finds none.
class TopDownActor : public Actor, public ITarget {
 public:
  static constexpr double DEFAULT_TURN_TARGET_TOLERANCE = 0.2;
  static constexpr double DEFAULT_MOVE_TARGET_TOLERANCE = 0.01;
  // Passes of one step: a query that keeps handing out a target that is at
  // once released again must not hold the step forever.
  static constexpr int MAX_PASSES_PER_STEP = 16;

  TopDownActor(std::shared_ptr<database::ActorDef> def, const std::shared_ptr<IActorsManager>& manager);

  double get_xTarget() const override { return xGlobal; }
  double get_yTarget() const override { return yGlobal; }
  double get_zTarget() const override { return zGlobal; }

  // A disposed disposable target and the current target are ignored.
  void setTarget(const std::shared_ptr<ITarget>& target);
  virtual void releaseTarget();
  const std::shared_ptr<ITarget>& get_target() const { return m_target; }
  virtual bool targetIsLegal(const ITarget* target) const;
  void addIllegalTarget(ITarget* target);
  void removeIllegalTarget(ITarget* target);
  // By identity; an actor that spawns others can pass its own set on.
  const std::map<const ITarget*, core::VltDisposableObject*>& get_illegalTargets() const {
    return m_illegalTargets;
  }
  // The actor's own answer; the actors manager matches the same list itself
  // when it chooses a target.
  bool isEligibleTarget(const database::ActorDef& def) const;
  // The kinds this actor may target; null when it names none. A search
  // looks the list up once and tests each candidate with matchesAny.
  const database::ActorDef::ActorRefs* eligibleTargets() const;
  static bool matchesAny(const database::ActorDef::ActorRefs& refs, const database::ActorDef& def);
  static core::VltDisposableObject* castTargetToDisposable(ITarget* target);

  // No time: suspended until removeSuspended. Suspends top-down children too.
  void setSuspended(std::optional<double> time = std::nullopt);
  void removeSuspended() { m_suspendTimer = 0; }
  bool get_suspended() const;
  void stopMoving(double time);
  void stopTurning(double time);
  void allowMoving() { m_stopMovingTimer = 0; }
  void allowTurning() { m_stopTurningTimer = 0; }

  virtual void setPosition(double newX, double newY, double newZ);
  void updateGlobalPosition();

  double get_angle() const;
  double set_angle(double a);
  double get_globalAngle() const;
  double get_zAngle() const { return m_zAngle; }
  // Beside get_globalAngle; not called yet.
  double get_globalZAngle() const;
  const Vector2DTarget& get_lastTargetChangedPos() const { return m_lastTargetChangedPos; }
  // The flight's start point can be moved (a beam starts from its gun's muzzle).
  Vector2DTarget& get_lastTargetChangedPos() { return m_lastTargetChangedPos; }
  double get_moveTargetTolerance() const { return m_moveTargetTolerance; }
  void set_moveTargetTolerance(double tolerance) { m_moveTargetTolerance = tolerance; }
  bool get_targetLocked() const { return m_targetLocked; }
  bool get_targetReached() const { return m_targetReached; }
  bool get_targetsChainBroken() const { return m_targetsChainBroken; }

  void addChildActor(const std::shared_ptr<Actor>& child, const Attributes* attributes = nullptr) override;
  void onAddedToParentActor() override;
  void onRemovedFromParentActor() override;

  void onTargetDisposed(core::VltDisposableObject* target);
  void onIllegalTargetDisposed(core::VltDisposableObject* target);

  signal::VltSignal1<TopDownActor*> signalTargetQuery;
  signal::VltSignal2<TopDownActor*, ITarget*> signalTargetSet;
  signal::VltSignal2<TopDownActor*, ITarget*> signalTargetReleased;

  const ZChangeMode* zChangeMode = &ZChangeMode::LINEAR;
  int targetSearchMode = 0;

  double x = 0;
  double y = 0;
  double z = 0;
  double xGlobal = 0;
  double yGlobal = 0;
  double zGlobal = 0;

 protected:
  virtual void onTargetQuery();
  virtual void onTargetLocked() {}
  virtual void onTargetLost() {}
  virtual void onTargetReached(ITarget* /*target*/) {}
  virtual void onTargetsChainBroken() {}

  void customProcess(double dt) override;
  void customDispose() override;

 private:
  double parameterValue(const char* name, double fallback) const;
  math::Vector2D targetOffset() const;

  std::weak_ptr<TopDownActor> m_topDownParent;
  math::Vector2D m_speed{0.0000001, 0};
  // The angle last worked out of m_speed and the speed it came from: guns
  // and towers read their angles many times per step and turn seldom. Not a
  // number at first, so that the first read works it out.
  mutable double m_angleOfX = std::numeric_limits<double>::quiet_NaN();
  mutable double m_angleOfY = 0;
  mutable double m_angleMemo = 0;
  // The unit heading last made for the step and the angle it was made for.
  double m_headingAngle = std::numeric_limits<double>::quiet_NaN();
  math::Vector2D m_heading{1, 0};
  double m_zAngle = 0;
  double m_turnTargetTolerance = DEFAULT_TURN_TARGET_TOLERANCE;
  double m_moveTargetTolerance = DEFAULT_MOVE_TARGET_TOLERANCE;
  std::shared_ptr<ITarget> m_target;
  // By identity; the value is the target as a disposable object, or null.
  std::map<const ITarget*, core::VltDisposableObject*> m_illegalTargets;
  bool m_targetLocked = false;
  bool m_targetReached = false;
  bool m_targetsChainBroken = false;
  Vector2DTarget m_lastTargetChangedPos;
  double m_stopMovingTimer = 0;
  double m_stopTurningTimer = 0;
  double m_suspendTimer = 0;
};

}  // namespace veltmark::actor::topdown
