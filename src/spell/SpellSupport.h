#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/xml/XmlElement.h"

namespace veltmark::tdengine {
class Projectile;
class TowerDefenseWorld;
}  // namespace veltmark::tdengine

// What the game's spells share: finding the tile of a point, creating the
// actors their reference lists name, and checking those lists against the
// actor database before any cast.
namespace spell::support {

using ActorRefs = veltmark::actor::database::ActorDef::ActorRefs;
using ActorReference = veltmark::actor::database::ActorReference;
using ActorsDataBase = veltmark::actor::database::ActorsDataBase;

// The elements of the spells file, one per spell, in the order they are loaded.
inline constexpr std::array<const char*, 7> SPELL_ELEMENTS = {
    "meteor", "terror",  // quoted-names: elements of the spells file, not actors
    "cutOut", "addGold", "addMana", "armageddon", "gemsReturn"};
// The container's seven spell elements in that order; a missing one fails
// with the reader's missing-element text.
std::array<veltmark::xml::XmlElement, SPELL_ELEMENTS.size()> spellElements(
    const veltmark::xml::XmlElement& container);

inline constexpr const char* PROJECTILES = "projectiles";
inline constexpr const char* GUNS = "guns";

// floor(v); a coordinate that is not a number or lies far beyond any map
// gives a tile no map holds.
int tileOf(double v);

// The index-th reference of the list, or null when the list is too short.
std::shared_ptr<ActorReference> referenceAt(const ActorRefs* list, std::size_t index);

// The world's new projectile of the list's first reference, or null (with
// a trace line naming the spell, and nothing left in the world) when the
// list has none or the actor is no projectile.
std::shared_ptr<veltmark::tdengine::Projectile> createProjectile(veltmark::tdengine::TowerDefenseWorld& world,
                                                                 const std::string& spellName,
                                                                 const ActorRefs* projectiles);

// A projectile standing on (x, y) at ground level and aimed at that very
// point: it arrives in its first free step and hits there.
void aimAtOwnPoint(veltmark::tdengine::Projectile& projectile, double x, double y);

// Appends one problem per missing entry (the list needs `needed` of them)
// and per entry the database lacks or whose kind `isKind` refuses; each text
// names the spell, the list and the entry.
void checkReferences(const std::string& spellName, const ActorRefs* list, const char* listName,
                     std::size_t needed, bool (*isKind)(std::string_view), const char* kindText,
                     const ActorsDataBase& dataBase, std::vector<std::string>& problems);

}  // namespace spell::support
