/*
 * Brings displaced gems home by projectile. A cast makes a new projectile the carrier of each such
 * gem and keeps the pair in m_projectileGems; when the projectile hits, its listener finds the
 * pair, drops it and lays the gem on the map at its home point. That list is the state shared by
 * all the steps: it tells a later cast which gems are already under way, and disposal uses it to
 * unhook the listeners that still wait.
 */
#include "spell/GemsReturnSpell.h"

#include <algorithm>

#include "spell/SpellSupport.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace spell {

using veltmark::tdengine::map::GemObject;

// Looks only at projectiles in the list, so a gem with some other carrier can still be taken from
// it.
bool GemsReturnSpell::ridesOwnProjectile(const Gem& gem) const {
  return std::any_of(m_projectileGems.begin(), m_projectileGems.end(),
                     [&](const auto& entry) { return gem.carrier == entry.first; });
}

// Returns true on every path, also without a world, without a displaced gem or when no projectile
// can be made.
bool GemsReturnSpell::customActivate(TowerDefenseWorld* world, double /*x*/, std::optional<double> /*y*/) {
  if (world == nullptr) return true;
  const std::shared_ptr<veltmark::tdengine::map::TDMap> map = world->get_map();
  for (const auto& actor : world->getActors(TowerDefenseWorld::GEM_TYPE)) {
    const std::shared_ptr<Gem> gem = std::dynamic_pointer_cast<Gem>(actor);
    if (!gem || gem->get_disposed() || !gem->mapObject) continue;
    const std::shared_ptr<GemObject> object = gem->mapObject;
    // The map object's coordinates decide, compared exactly: home (3, 4) and now (3, 4.5) is
    // displaced. A gem whose object still has its home coordinates is skipped, even if it is
    // carried.
    const bool displaced = object->x != object->xInitial || object->y != object->yInitial;
    if (!displaced || gem->stolen || ridesOwnProjectile(*gem)) continue;

    const std::shared_ptr<Projectile> projectile =
        support::createProjectile(*world, m_name, getActorsRefs(support::PROJECTILES));
    // Without a carrier to send, the gem stays where it is.
    if (!projectile) break;
    double launchHeight = 0;
    // A carried gem is freed from its carrier; a lying one is taken off the map, because
    // onProjectileHit adds its object again.
    if (gem->get_carried()) {
      gem->clearCarrier();
      launchHeight = CARRIED_LAUNCH_HEIGHT;
    } else if (map) {
      map->removeGem(object);
    }
    projectile->setPosition(gem->xGlobal, gem->yGlobal, gem->zGlobal + launchHeight);
    projectile->setTarget(
        std::make_shared<veltmark::actor::topdown::Vector2DTarget>(object->xInitial, object->yInitial));
    // The pair is stored before the listener is attached, since onProjectileHit ignores a
    // projectile it can't find in the list.
    m_projectileGems.emplace_back(projectile, gem);
    projectile->signalHit.addSlot(this, &GemsReturnSpell::onProjectileHit);
    gem->setCarrier(projectile);
  }
  return true;
}

void GemsReturnSpell::onProjectileHit(Projectile* projectile) {
  const auto found = std::find_if(m_projectileGems.begin(), m_projectileGems.end(),
                                  [&](const auto& entry) { return entry.first.get() == projectile; });
  if (found == m_projectileGems.end()) return;
  // Copied out before the erase, which invalidates the iterator and releases the list's hold on
  // the gem.
  const std::shared_ptr<Gem> gem = found->second;
  m_projectileGems.erase(found);
  projectile->signalHit.removeSlot(this, &GemsReturnSpell::onProjectileHit);
  // A gem disposed during the flight has lost its pair by now and is not put back on the map.
  if (gem->get_disposed() || !gem->mapObject) return;
  const std::shared_ptr<GemObject> object = gem->mapObject;
  object->touched = false;
  gem->setPosition(object->xInitial, object->yInitial, 0);
  if (TowerDefenseWorld* world = gem->get_tdWorld(); world != nullptr && world->get_map()) {
    world->get_map()->addGem(object);
  }
  gem->clearCarrier();
}

void GemsReturnSpell::checkActorsRefs(const veltmark::actor::database::ActorsDataBase& dataBase,
                                      std::vector<std::string>& problems) const {
  const auto list = m_actorsRefs.find(support::PROJECTILES);
  support::checkReferences(m_name, list == m_actorsRefs.end() ? nullptr : &list->second, support::PROJECTILES,
                           1, &TowerDefenseWorld::isProjectileKind, "projectile kind", dataBase, problems);
}

// After this a late hit no longer calls into this object; gems still in flight are not moved home
// here.
void GemsReturnSpell::customDispose() {
  for (const auto& [projectile, gem] : m_projectileGems) {
    (void)gem;
    projectile->signalHit.removeSlot(this, &GemsReturnSpell::onProjectileHit);
  }
  m_projectileGems.clear();
  Spell::customDispose();
}

}  // namespace spell
