#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/tdengine/spells/Spell.h"

namespace veltmark::tdengine {
class Gem;
class Projectile;
}  // namespace veltmark::tdengine

namespace spell {

// A power-up that sends every displaced gem home: a gem lying away from its
// home leaves the map, a carried gem leaves its carrier, and each rides a
// projectile of the first "projectiles" entry to its home point, where it
// lies on the map again and may be picked up anew. Gems carried off the map
// (stolen) stay lost; a gem already riding one of this spell's projectiles
// is left to it, so a second cast cannot put a gem on the map twice.
class GemsReturnSpell : public veltmark::tdengine::spells::Spell {
 public:
  using TowerDefenseWorld = veltmark::tdengine::TowerDefenseWorld;
  using Gem = veltmark::tdengine::Gem;
  using Projectile = veltmark::tdengine::Projectile;

  // How much higher than the gem a projectile starts that takes a gem from its carrier.
  static constexpr double CARRIED_LAUNCH_HEIGHT = 0.5;

  bool customActivate(TowerDefenseWorld* world, double x, std::optional<double> y) override;
  // The problems of this spell's reference lists against the database, each
  // naming the spell; the loader refuses a spell with any.
  void checkActorsRefs(const veltmark::actor::database::ActorsDataBase& dataBase,
                       std::vector<std::string>& problems) const override;

  // Listener of the projectiles it sends: the gem is home.
  void onProjectileHit(Projectile* projectile);

  // The gems in flight, in the order they were sent.
  const std::vector<std::pair<std::shared_ptr<Projectile>, std::shared_ptr<Gem>>>& get_projectileGems()
      const {
    return m_projectileGems;
  }

 protected:
  void customDispose() override;

 private:
  bool ridesOwnProjectile(const Gem& gem) const;

  std::vector<std::pair<std::shared_ptr<Projectile>, std::shared_ptr<Gem>>> m_projectileGems;
};

}  // namespace spell
