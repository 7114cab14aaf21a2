#pragma once

#include <memory>

#include "veltmark/tdengine/actor/Projectile.h"

namespace veltmark::tdengine {

// A projectile that stays where it arrived (a beam, a pool, a cloud) and hits
// again every HIT_PERIOD while it keeps its target reached; its hits do not
// end it: its owner or the loss of every target does.
class PersistentProjectile : public Projectile {
 public:
  static constexpr double HIT_PERIOD = 0.5;

  PersistentProjectile(std::shared_ptr<actor::database::ActorDef> def,
                       const std::shared_ptr<actor::IActorsManager>& manager);

  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  double get_hitTimer() const { return m_hitTimer; }

 protected:
  void customTargetReached(actor::topdown::ITarget* target) override;
  void customHit() override;
  void customProcess(double dt) override;

  double m_hitTimer = 0;
};

}  // namespace veltmark::tdengine
