#include "veltmark/tdengine/actor/PersistentProjectile.h"

#include <utility>

namespace veltmark::tdengine {

PersistentProjectile::PersistentProjectile(std::shared_ptr<actor::database::ActorDef> def,
                                           const std::shared_ptr<actor::IActorsManager>& manager)
    : Projectile(std::move(def), manager) {}

void PersistentProjectile::checkDefinition(const actor::database::ActorDef& def,
                                           const actor::database::ActorsDataBase& dataBase,
                                           std::vector<std::string>& problems) {
  Projectile::checkDefinition(def, dataBase, problems);
}

void PersistentProjectile::customTargetReached(actor::topdown::ITarget* /*target*/) {}

void PersistentProjectile::customHit() {}

void PersistentProjectile::customProcess(double dt) {
  Projectile::customProcess(dt);
  if (get_disposed() || get_suspended()) return;
  m_hitTimer -= dt;
  // A long step can hold several hits; the loop ends when a hit took the
  // target or the projectile itself away.
  while (get_targetReached() && m_hitTimer <= 0) {
    const std::shared_ptr<actor::topdown::ITarget> target = get_target();
    hit(target.get());
    if (get_disposed()) break;
    const core::VltDisposableObject* disposable = castTargetToDisposable(target.get());
    if (disposable != nullptr && disposable->get_disposed()) break;
    m_hitTimer += HIT_PERIOD;
  }
  // The first hit after an arrival comes in the step of the arrival.
  if (m_hitTimer < 0) m_hitTimer = 0;
}

}  // namespace veltmark::tdengine
