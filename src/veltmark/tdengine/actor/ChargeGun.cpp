/*
 * Builds projectiles ahead of time, holds them suspended on an orbit round the gun and lets them
 * go one by one. A step that passes the fire gate turns the orbit, runs the recharge down while a
 * place is free, then fires if a target is locked, a charge waits and the shot delay is over. The
 * list of charges ties the steps together: generateCharge appends to it, shot takes from its back,
 * and rotateCharges drops disposed charges before it places the rest.
 */
#include "veltmark/tdengine/actor/ChargeGun.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "veltmark/tdengine/actor/Projectile.h"

namespace veltmark::tdengine {
namespace {

const std::string CHARGE_GUN_RECHARGE_TIME = "rechargeTime";
const std::string MAX_CHARGES = "maxCharges";
const std::string CHARGES_ROTATION_RADIUS = "chargesRotationRadius";
const std::string CHARGE_GUN_SHOT = "shot";

// Beyond any orbit a gun could show.
constexpr double CHARGES_LIMIT = 1000;

}  // namespace

ChargeGun::ChargeGun(std::shared_ptr<actor::database::ActorDef> def,
                     const std::shared_ptr<actor::IActorsManager>& manager)
    : Gun(std::move(def), manager), m_chargesDirection(valueOr(CHARGES_ROTATION_RADIUS, 0), 0) {
  m_shotTimer = 0;
}

void ChargeGun::checkDefinition(const actor::database::ActorDef& def,
                                const actor::database::ActorsDataBase& dataBase,
                                std::vector<std::string>& problems) {
  Gun::checkDefinition(def, dataBase, problems);
  requireParameter(def, MAX_CHARGES, problems);
  requireParameter(def, CHARGES_ROTATION_RADIUS, problems);
}

std::size_t ChargeGun::maxCharges() const {
  // The fraction is cut off, so 2.9 gives 2 and 0.5 gives 0. The upper limit is applied before the
  // cast to keep the conversion in range.
  const double value = std::trunc(valueOr(MAX_CHARGES, 0));
  return value >= 1 ? static_cast<std::size_t>(std::min(value, CHARGES_LIMIT)) : 0;
}

void ChargeGun::customProcess(double dt) {
  Gun::customProcess(dt);
  if (!fireGateOpen()) return;
  rotateCharges(dt);
  if (m_charges.size() < maxCharges()) {
    // The timer stands still while the orbit is full. With a "rechargeTime" of 2 it stays at 2
    // after the last charge, so a launch is followed by a whole interval.
    m_rechargeTimer -= dt;
    if (m_rechargeTimer <= 0) {
      m_rechargeTimer = valueOr(CHARGE_GUN_RECHARGE_TIME, 0);
      generateCharge();
    }
  }
  m_shotTimer -= dt;
  if (get_targetLocked() && !m_charges.empty() && m_shotTimer <= 0) {
    shot();
    m_shotTimer = SHOT_DELAY;
  }
}

void ChargeGun::rotateCharges(double dt) {
  // A charge ended by something else no longer waits.
  std::erase_if(m_charges, [](const std::shared_ptr<Projectile>& charge) { return charge->get_disposed(); });
  m_chargesDirection.rotate(dt * CHARGES_ROTATION_SPEED);
  // Evenly spaced as if the orbit were full; a lowered "maxCharges" must not
  // stack the charges that still wait.
  const std::size_t places = std::max<std::size_t>({maxCharges(), m_charges.size(), 1});
  // With 4 places the step is a quarter turn, even when only two charges wait.
  const double step = 2 * std::numbers::pi / static_cast<double>(places);
  math::Vector2D d = m_chargesDirection.clone();
  for (const std::shared_ptr<Projectile>& charge : m_charges) {
    charge->setPosition(xGlobal + d.get_x(), yGlobal + d.get_y(), zGlobal);
    d.rotate(step);
  }
}

void ChargeGun::generateCharge() {
  if (m_charges.size() >= maxCharges()) return;
  const std::shared_ptr<Projectile> charge = createProjectile();
  if (!charge) return;
  charge->setSuspended();
  // A waiting charge has the gun itself as its target until shot replaces or releases it.
  charge->setTarget(core::sharedAs<Gun>(this));
  act(CHARGE_GUN_SHOT, charge.get());
  m_charges.push_back(charge);
  // Zero seconds put the new charge in its place without turning the orbit.
  rotateCharges(0);
  signalChargeStarted.dispatch(this);
}

void ChargeGun::shot() {
  if (!m_charges.empty()) {
    generateXp();
    // Listeners run inside generateXp and may dispose the gun, which empties the list, so it is
    // tested again.
    if (!m_charges.empty()) {
      const std::shared_ptr<Projectile> charge = m_charges.back();
      m_charges.pop_back();
      charge->removeSuspended();
      const ShotTargets targets = getShotTargets();
      if (!targets.empty() && targets.front()) {
        charge->setTarget(targets.front());
      } else {
        charge->releaseTarget();
      }
      signalChargeLaunched.dispatch(charge.get());
    }
  }
  Gun::shot();
}

void ChargeGun::customDispose() {
  // The list is emptied first, so that code reached from a charge's disposal cannot change the
  // vector being walked.
  const std::vector<std::shared_ptr<Projectile>> charges = std::move(m_charges);
  m_charges.clear();
  for (const std::shared_ptr<Projectile>& charge : charges) charge->dispose();
  signalChargeLaunched.dispose();
  Gun::customDispose();
}

}  // namespace veltmark::tdengine
