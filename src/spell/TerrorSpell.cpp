/*
 * Casts by creating a projectile that starts on its own target, with no suspension, so nothing
 * delays its hit. The sound is played only once the projectile exists; otherwise the cast returns
 * false in silence.
 */
#include "spell/TerrorSpell.h"

#include "media/SoundConst.h"
#include "spell/SpellSupport.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Projectile.h"

namespace spell {

bool TerrorSpell::customActivate(TowerDefenseWorld* world, double x, std::optional<double> y) {
  if (world == nullptr) return false;
  const std::shared_ptr<veltmark::tdengine::Projectile> terror =
      support::createProjectile(*world, m_name, getActorsRefs(support::PROJECTILES));
  if (!terror) return false;
  // A cast without a y coordinate aims at y = 0.
  support::aimAtOwnPoint(*terror, x, y.value_or(0));
  media::SoundConst::playSoundID(media::SoundConst::SPELL_TERROR);
  return true;
}

void TerrorSpell::checkActorsRefs(const veltmark::actor::database::ActorsDataBase& dataBase,
                                  std::vector<std::string>& problems) const {
  // An absent list is passed as null and reported as holding 0 entries; the cast needs one, the
  // first.
  const auto list = m_actorsRefs.find(support::PROJECTILES);
  support::checkReferences(m_name, list == m_actorsRefs.end() ? nullptr : &list->second, support::PROJECTILES,
                           1, &TowerDefenseWorld::isProjectileKind, "projectile kind", dataBase, problems);
}

}  // namespace spell
