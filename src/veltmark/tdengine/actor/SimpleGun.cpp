/*
 * Drives a gun with two timers: one for recharging and one for the delay between a shot's start
 * and its volley. customProcess counts both down while the fire gate is open, calls shot when the
 * gun is locked and recharged, and sends the volley through createProjectiles when the delay has
 * run out.
 */
#include "veltmark/tdengine/actor/SimpleGun.h"

#include <utility>

#include "veltmark/tdengine/actor/Projectile.h"

namespace veltmark::tdengine {
namespace {

const std::string SIMPLE_GUN_RECHARGE_TIME = "rechargeTime";
const std::string PRE_SHOT_TIME = "preShotTime";
const std::string SIMPLE_GUN_SHOT = "shot";

}  // namespace

SimpleGun::SimpleGun(std::shared_ptr<actor::database::ActorDef> def,
                     const std::shared_ptr<actor::IActorsManager>& manager)
    : Gun(std::move(def), manager) {}

void SimpleGun::checkDefinition(const actor::database::ActorDef& def,
                                const actor::database::ActorsDataBase& dataBase,
                                std::vector<std::string>& problems) {
  Gun::checkDefinition(def, dataBase, problems);
  requireParameter(def, PRE_SHOT_TIME, problems);
}

void SimpleGun::customProcess(double dt) {
  Gun::customProcess(dt);
  if (!fireGateOpen()) return;
  // Fires in the step that takes the timer from above 0 to 0 or below, such as 0.3 with a dt of
  // 0.5; later steps start at or below 0 and stay silent.
  if (m_rechargeTimer > 0 && m_rechargeTimer - dt <= 0) signalChargeStarted.dispatch(this);
  m_rechargeTimer -= dt;
  if (get_targetLocked() && m_rechargeTimer <= 0) shot();
  // A shot started just above already loses this step's dt. With no delay, shot has sent the
  // volley itself and cleared the flag.
  if (m_shotInProgress) {
    m_preShotTimer -= dt;
    if (m_preShotTimer <= 0) createProjectiles();
  }
}

void SimpleGun::shot() {
  generateXp();
  m_rechargeTimer = valueOr(SIMPLE_GUN_RECHARGE_TIME, 0);
  m_preShotTimer = valueOr(PRE_SHOT_TIME, 0);
  m_shotInProgress = true;
  if (m_preShotTimer <= 0) createProjectiles();
  signalShotStarted.dispatch(this);
  Gun::shot();
}

void SimpleGun::createProjectiles() {
  // The targets of the moment the volley leaves, not of the shot's start.
  const ShotTargets targets = getShotTargets();
  for (const std::shared_ptr<actor::topdown::ITarget>& target : targets) {
    const std::shared_ptr<Projectile> projectile = createProjectile();
    if (!projectile) break;
    placeProjectile(*projectile);
    if (target) projectile->setTarget(target);
    applySplashOfGun(*projectile);
    act(SIMPLE_GUN_SHOT, projectile.get());
  }
  // Reached after an early break or an empty target list too, so the volley is not retried next
  // step.
  m_shotInProgress = false;
}

}  // namespace veltmark::tdengine
