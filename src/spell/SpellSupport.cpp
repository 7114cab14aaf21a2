/*
 * Holds the steps that several spells share. A spell hands its reference list to createProjectile
 * at cast time, which traces and returns null when the list is of no use, and then aims the result
 * with aimAtOwnPoint. checkReferences looks at the same lists ahead of time and collects readable
 * problems instead of failing at the first. No state is kept between calls.
 */
#include "spell/SpellSupport.h"

#include <cmath>
#include <limits>

#include "platform/Trace.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/xml/XmlReader.h"

namespace spell::support {
namespace {

// Parts of the messages built below. A short list of a spell "meteor" reads: Spell "meteor": its
// "projectiles" list holds 0 entries, the spell uses 1.
const char* const SPELL = "Spell \"";
const char* const LIST = "\": its \"";
const char* const TOO_SHORT = "\" list holds ";
const char* const TOO_SHORT_ENTRIES = " entries, the spell uses ";
const char* const ENTRY = "\" entry ";
const char* const ENTRY_NAMES = " names \"";
const char* const UNKNOWN_ACTOR = "\", which the actor database lacks";
const char* const WRONG_KIND = "\", which is no ";
const char* const NO_PROJECTILE = "Spell cast skipped, its first \"projectiles\" entry gives no projectile: ";

}  // namespace

using veltmark::tdengine::Projectile;
using veltmark::tdengine::TowerDefenseWorld;

// Rounds downwards, not towards zero: -0.5 lies in tile -1, while a plain cast would give 0.
int tileOf(double v) {
  const double tile = std::floor(v);
  // Written as a negated range test so that NaN, which fails every comparison, is caught too. The
  // limits fit a 32-bit int; converting a double outside int's range is undefined.
  if (!(tile >= -1e9 && tile <= 1e9)) return std::numeric_limits<int>::min();
  return static_cast<int>(tile);
}

std::shared_ptr<ActorReference> referenceAt(const ActorRefs* list, std::size_t index) {
  if (list == nullptr || list->size() <= index) return nullptr;
  return (*list)[index];
}

std::shared_ptr<Projectile> createProjectile(TowerDefenseWorld& world, const std::string& spellName,
                                             const ActorRefs* projectiles) {
  const std::shared_ptr<ActorReference> reference = referenceAt(projectiles, 0);
  if (!reference) {
    platform::trace(NO_PROJECTILE + spellName);
    return nullptr;
  }
  const std::shared_ptr<veltmark::actor::Actor> created =
      world.createActor(reference->name, reference->subName);
  std::shared_ptr<Projectile> projectile = std::dynamic_pointer_cast<Projectile>(created);
  if (!projectile) {
    // An actor of another class is disposed here, as the caller gets null and could not do it.
    if (created) created->dispose();
    platform::trace(NO_PROJECTILE + spellName + " -> " + reference->toString());
  }
  return projectile;
}

void aimAtOwnPoint(Projectile& projectile, double x, double y) {
  projectile.setPosition(x, y, 0);
  projectile.setTarget(std::make_shared<veltmark::actor::topdown::Vector2DTarget>(x, y));
}

void checkReferences(const std::string& spellName, const ActorRefs* list, const char* listName,
                     std::size_t needed, bool (*isKind)(std::string_view), const char* kindText,
                     const ActorsDataBase& dataBase, std::vector<std::string>& problems) {
  const std::size_t size = list == nullptr ? 0 : list->size();
  // A short list gives one problem with both counts, however many entries are missing; those
  // present are still checked below.
  if (size < needed) {
    problems.push_back(SPELL + spellName + LIST + listName + TOO_SHORT + std::to_string(size) +
                       TOO_SHORT_ENTRIES + std::to_string(needed));
  }
  // Entries past the needed ones are ignored: with three entries and needed = 1 only the first is
  // looked up. The texts count entries from 1.
  for (std::size_t i = 0; i < size && i < needed; ++i) {
    const std::shared_ptr<ActorReference>& reference = (*list)[i];
    if (!reference) continue;
    const std::string entry = SPELL + spellName + LIST + listName + ENTRY + std::to_string(i + 1) +
                              ENTRY_NAMES + reference->toString();
    // The kind is asked only of an actor the database knows, so an entry adds at most one problem.
    if (!dataBase.getActorTypeDef(reference->name, reference->subName)) {
      problems.push_back(entry + UNKNOWN_ACTOR);
    } else if (!isKind(reference->name)) {
      problems.push_back(entry + WRONG_KIND + kindText);
    }
  }
}

std::array<veltmark::xml::XmlElement, SPELL_ELEMENTS.size()> spellElements(
    const veltmark::xml::XmlElement& container) {
  // Filled by position: elements[i] belongs to SPELL_ELEMENTS[i], so callers depend on the order
  // of that array.
  std::array<veltmark::xml::XmlElement, SPELL_ELEMENTS.size()> elements;
  for (std::size_t i = 0; i < SPELL_ELEMENTS.size(); ++i)
    elements[i] = veltmark::xml::XmlReader::requireChild(container, SPELL_ELEMENTS[i]);
  return elements;
}

}  // namespace spell::support
