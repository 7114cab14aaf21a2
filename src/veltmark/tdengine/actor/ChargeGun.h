#pragma once

#include <memory>
#include <string>
#include <vector>

#include "veltmark/math/Vector2D.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/actor/Gun.h"

namespace veltmark::tdengine {

class Projectile;

// A gun that builds up to "maxCharges" waiting projectiles, one per
// "rechargeTime", which orbit it, and launches the newest one at its locked
// target at most every SHOT_DELAY seconds.
class ChargeGun : public Gun {
 public:
  static constexpr double CHARGES_ROTATION_SPEED = 1.0;
  static constexpr double SHOT_DELAY = 0.5;

  ChargeGun(std::shared_ptr<actor::database::ActorDef> def,
            const std::shared_ptr<actor::IActorsManager>& manager);

  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  // Launches the newest charge, if one waits, then the after-shot effects.
  void shot() override;
  // Places the waiting charges evenly on the orbit, turned by dt seconds.
  void rotateCharges(double dt);
  void generateCharge();

  // Oldest first.
  const std::vector<std::shared_ptr<Projectile>>& get_charges() const { return m_charges; }
  const math::Vector2D& get_chargesDirection() const { return m_chargesDirection; }
  double get_shotTimer() const { return m_shotTimer; }

  signal::VltSignal1<Projectile*> signalChargeLaunched;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  std::vector<std::shared_ptr<Projectile>> m_charges;
  math::Vector2D m_chargesDirection;
  double m_shotTimer = 0;

 private:
  // The "maxCharges" value as a count (its whole part, at least 0).
  std::size_t maxCharges() const;
};

}  // namespace veltmark::tdengine
