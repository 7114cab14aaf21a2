/*
 * Casts by creating a projectile whose start and target are both the aimed point and suspending it
 * there for FALL_TIME. The launch sound comes last, so a cast that yields no projectile returns
 * false in silence.
 */
#include "spell/MeteorSpell.h"

#include "media/SoundConst.h"
#include "spell/SpellSupport.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Projectile.h"

namespace spell {

bool MeteorSpell::customActivate(TowerDefenseWorld* world, double x, std::optional<double> y) {
  if (world == nullptr) return false;
  const std::shared_ptr<veltmark::tdengine::Projectile> meteor =
      support::createProjectile(*world, m_name, getActorsRefs(support::PROJECTILES));
  if (!meteor) return false;
  // A cast without a y coordinate aims at y = 0.
  support::aimAtOwnPoint(*meteor, x, y.value_or(0));
  meteor->setSuspended(FALL_TIME);
  media::SoundConst::playSoundID(media::SoundConst::METEOR_LAUNCH);
  return true;
}

void MeteorSpell::checkActorsRefs(const veltmark::actor::database::ActorsDataBase& dataBase,
                                  std::vector<std::string>& problems) const {
  // An absent list is passed as null and reported as holding 0 entries; one is needed because the
  // cast uses the first only.
  const auto list = m_actorsRefs.find(support::PROJECTILES);
  support::checkReferences(m_name, list == m_actorsRefs.end() ? nullptr : &list->second, support::PROJECTILES,
                           1, &TowerDefenseWorld::isProjectileKind, "projectile kind", dataBase, problems);
}

}  // namespace spell
