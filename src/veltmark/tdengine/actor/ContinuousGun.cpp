/*
 * Keeps a single projectile alive as a beam while a target is locked and the fire gate is open.
 * Each step runs the recharge down, starts the beam when it is due, moves its origin with the gun
 * and ends it when the lock or the shot time is over. Hits and disposal come back through the
 * beam's signals: a hit brings the after-shot effects and xp, and a disposal clears ref_projectile
 * and reports the end of the shot.
 */
#include "veltmark/tdengine/actor/ContinuousGun.h"

#include <utility>

#include "veltmark/tdengine/actor/Projectile.h"

namespace veltmark::tdengine {
namespace {

const std::string CONTINUOUS_GUN_RECHARGE_TIME = "rechargeTime";
const std::string MAX_SHOT_TIME = "maxShotTime";
const std::string CONTINUOUS_GUN_SHOT = "shot";

}  // namespace

ContinuousGun::ContinuousGun(std::shared_ptr<actor::database::ActorDef> def,
                             const std::shared_ptr<actor::IActorsManager>& manager)
    : Gun(std::move(def), manager) {}

void ContinuousGun::checkDefinition(const actor::database::ActorDef& def,
                                    const actor::database::ActorsDataBase& dataBase,
                                    std::vector<std::string>& problems) {
  Gun::checkDefinition(def, dataBase, problems);
}

void ContinuousGun::customProcess(double dt) {
  Gun::customProcess(dt);
  if (!fireGateOpen()) {
    // Without a beam this changes nothing, so a closed gate does not restart the recharge of an
    // idle gun.
    stopShooting();
    return;
  }
  // True only in the step that crosses zero: with 0.1 left and a dt of 0.25 the signal goes out,
  // and the next step starts below zero.
  if (m_rechargeTimer > 0 && m_rechargeTimer - dt <= 0) signalChargeStarted.dispatch(this);
  m_rechargeTimer -= dt;
  if (get_targetLocked() && !ref_projectile && m_rechargeTimer <= 0) startShooting();
  if (!get_targetLocked() && ref_projectile) stopShooting();
  if (ref_projectile) {
    // The beam's origin follows the gun.
    actor::topdown::Vector2DTarget& start = ref_projectile->get_lastTargetChangedPos();
    start.set_x(xGlobal);
    start.set_y(yGlobal);
    start.set_z(zGlobal);
  }
  if (ref_projectile) {
    m_shotTimer += dt;
    const core::parameter::Parameter* maxShotTime = findParameter(MAX_SHOT_TIME);
    // A type without "maxShotTime" has no time limit on its beam.
    if (maxShotTime != nullptr && maxShotTime->get_value() <= m_shotTimer) stopShooting();
  }
}

void ContinuousGun::startShooting() {
  const ShotTargets targets = getShotTargets();
  const std::shared_ptr<Projectile> projectile = createProjectile();
  if (!projectile) return;
  ref_projectile = projectile;
  // Both slots are connected before the target and effects are applied, so a hit or disposal
  // during the set-up is noticed.
  projectile->signalHit.addSlot(this, &ContinuousGun::onProjectileHit);
  projectile->signalDisposed.addSlot(this, &ContinuousGun::onProjectileDisposed);
  placeProjectile(*projectile);
  if (!targets.empty() && targets.front()) projectile->setTarget(targets.front());
  applySplashOfGun(*projectile);
  m_shotTimer = 0;
  act(CONTINUOUS_GUN_SHOT, projectile.get());
  signalShotStarted.dispatch(this);
}

void ContinuousGun::stopShooting() {
  if (!ref_projectile) return;
  // The local pointer keeps the beam alive, because dispose can clear ref_projectile through
  // onProjectileDisposed.
  const std::shared_ptr<Projectile> beam = ref_projectile;
  beam->dispose();
  // A beam already disposed tells nobody again.
  if (ref_projectile == beam) onProjectileDisposed(beam.get());
  // The timer also ran down during the shot; setting it here makes the recharge count from the
  // beam's end.
  m_rechargeTimer = valueOr(CONTINUOUS_GUN_RECHARGE_TIME, 0);
}

void ContinuousGun::releaseTarget() {
  Gun::releaseTarget();
  stopShooting();
}

void ContinuousGun::onProjectileHit(Projectile* /*projectile*/) {
  Gun::shot();
  generateXp();
}

void ContinuousGun::onProjectileDisposed(core::VltDisposableObject* projectile) {
  // A notice from a projectile that is no longer the current beam is ignored.
  if (!ref_projectile || ref_projectile.get() != projectile) return;
  const std::shared_ptr<Projectile> beam = std::move(ref_projectile);
  ref_projectile.reset();
  beam->signalHit.removeSlot(this, &ContinuousGun::onProjectileHit);
  beam->signalDisposed.removeSlot(this, &ContinuousGun::onProjectileDisposed);
  signalShotEnded.dispatch(this);
}

void ContinuousGun::customDispose() {
  // The beam ends before the base class disposes signalShotEnded, so listeners still hear of it.
  if (ref_projectile) {
    const std::shared_ptr<Projectile> beam = ref_projectile;
    beam->dispose();
    if (ref_projectile == beam) onProjectileDisposed(beam.get());
  }
  Gun::customDispose();
}

}  // namespace veltmark::tdengine
