/*
 * Casting creates the two actors named first in the spell's "guns" list, ignoring the target
 * point. A separate check reports problems in that list against the actor database.
 */
#include "spell/ArmageddonSpell.h"

#include <memory>

#include "platform/Trace.h"
#include "spell/SpellSupport.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"

namespace spell {
namespace {

const char* const NO_GUNS = "Spell cast skipped, its \"guns\" list lacks the two guns: ";
const char* const UNKNOWN_GUN = "Spell cast: the actor database has no gun ";

}  // namespace

bool ArmageddonSpell::customActivate(TowerDefenseWorld* world, double /*x*/, std::optional<double> /*y*/) {
  if (world == nullptr) return false;
  const ActorRefs* guns = getActorsRefs(support::GUNS);
  const std::shared_ptr<support::ActorReference> first = support::referenceAt(guns, 0);
  const std::shared_ptr<support::ActorReference> second = support::referenceAt(guns, 1);
  // Both references are required before anything is created, so a short list never leads to half a
  // cast.
  if (!first || !second) {
    platform::trace(NO_GUNS + m_name);
    return false;
  }
  for (const auto& reference : {first, second}) {
    // A gun that cannot be created is traced, but the loop goes on and the cast still counts as
    // done.
    if (!world->createActor(reference->name, reference->subName)) {
      platform::trace(UNKNOWN_GUN + reference->toString());
    }
  }
  return true;
}

void ArmageddonSpell::checkActorsRefs(const veltmark::actor::database::ActorsDataBase& dataBase,
                                      std::vector<std::string>& problems) const {
  const auto list = m_actorsRefs.find(support::GUNS);
  // The 2 matches the entries customActivate reads; a missing list is passed as null.
  support::checkReferences(m_name, list == m_actorsRefs.end() ? nullptr : &list->second, support::GUNS, 2,
                           &TowerDefenseWorld::isGunKind, "gun kind", dataBase, problems);
}

}  // namespace spell
