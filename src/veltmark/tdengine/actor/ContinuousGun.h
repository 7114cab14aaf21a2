#pragma once

#include <memory>
#include <string>
#include <vector>

#include "veltmark/tdengine/actor/Gun.h"

namespace veltmark::tdengine {

class Projectile;

// A gun that holds one long-lived projectile (a beam) on its target while the
// target stays locked, for at most "maxShotTime" seconds; every hit of the
// beam counts as a shot.
class ContinuousGun : public Gun {
 public:
  static constexpr double XP_TIME_SPAN = 0.5;

  ContinuousGun(std::shared_ptr<actor::database::ActorDef> def,
                const std::shared_ptr<actor::IActorsManager>& manager);

  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  double get_xpTimeSpan() const override { return XP_TIME_SPAN; }
  // Also ends the beam and restarts the recharge.
  void releaseTarget() override;

  void startShooting();
  // Ends the beam, if any, and restarts the recharge.
  void stopShooting();
  void onProjectileHit(Projectile* projectile);
  void onProjectileDisposed(core::VltDisposableObject* projectile);

  // The beam, or null.
  const std::shared_ptr<Projectile>& get_projectile() const { return ref_projectile; }
  double get_shotTimer() const { return m_shotTimer; }

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  std::shared_ptr<Projectile> ref_projectile;
  double m_shotTimer = 0;
};

}  // namespace veltmark::tdengine
