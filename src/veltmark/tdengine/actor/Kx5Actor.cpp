/*
 * Ties a top-down actor to its tower-defence world and gives derived actors map queries, parameter
 * lookups, drops and definition checks. The world is held weakly and fetched again by each query,
 * which falls back to a neutral answer when the world or its map is gone. A drop runs in three
 * stages: references are sorted into groups, one random roll per group chooses what falls, and
 * only then are the actors created and scattered over passable ground. The definition checks
 * collect problems as text instead of throwing, so one pass can report several.
 */
#include "veltmark/tdengine/actor/Kx5Actor.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "platform/Trace.h"
#include "veltmark/actor/database/ReferenceNumbers.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/math/Vector2D.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"

namespace veltmark::tdengine {
namespace {

const char* const NOT_A_WORLD = "A tower-defence actor needs a TowerDefenseWorld as its actors manager";
const char* const DROP_NOT_ON_MAP = "A dropped actor must be a top-down actor: ";
// Starts with the closing quote of the drop name; createDrop writes the opening one.
const char* const GUARDED_DROP_WITHOUT_PERMISSION =
    "\" drop skipped, the actor has no parameter \"canSkullDrop\": ";

const char* const SUMMONED = "summoned";
const char* const KX5_CAN_SKULL_DROP = "canSkullDrop";
const char* const KX5_DROP = "drop";
const char* const KX5_GROUP = "group";

using actor::database::ActorReference;
using actor::database::ReferenceNumbers;

// The attribute as a number; absent gives the fallback.
double attributeNumber(const ActorReference& reference, const char* name, double fallback) {
  return ReferenceNumbers::read(reference, name).value_or(fallback);
}

bool hasAttribute(const ActorReference& reference, const char* name) {
  return reference.attributes.count(name) > 0;
}

// Whole tile of a coordinate, truncated toward zero; a value no grid holds
// gives a tile outside every map.
int truncatedTile(double v) {
  const double t = std::trunc(v);
  // NaN fails both comparisons and so also takes the outside value. The bounds keep the cast
  // within what int can hold.
  return t >= -1e9 && t <= 1e9 ? static_cast<int>(t) : -1000000000;
}

// Differs from truncatedTile for negative fractions only: -0.3 gives tile -1 here, which is off
// the map, but tile 0 there. For 3.7 both give 3.
int flooredTile(double v) {
  const double t = std::floor(v);
  return t >= -1e9 && t <= 1e9 ? static_cast<int>(t) : -1000000000;
}

}  // namespace

Kx5Actor::Kx5Actor(std::shared_ptr<actor::database::ActorDef> def,
                   const std::shared_ptr<actor::IActorsManager>& manager)
    : actor::topdown::TopDownActor(std::move(def), manager) {
  linkWorld(manager);
}

void Kx5Actor::linkWorld(const std::shared_ptr<actor::IActorsManager>& manager) {
  if (!manager) {
    m_tdWorld.reset();
    return;
  }
  std::shared_ptr<TowerDefenseWorld> world = std::dynamic_pointer_cast<TowerDefenseWorld>(manager);
  // Thrown before m_tdWorld is assigned, so the earlier link survives a refused manager.
  if (!world) throw std::runtime_error(NOT_A_WORLD);
  m_tdWorld = world;
}

std::shared_ptr<actor::IActorsManager> Kx5Actor::set_actorsManager(
    const std::shared_ptr<actor::IActorsManager>& manager) {
  // Checked first, so that a refused manager changes nothing.
  linkWorld(manager);
  return actor::topdown::TopDownActor::set_actorsManager(manager);
}

TowerDefenseWorld* Kx5Actor::get_tdWorld() const {
  // The locked pointer ends with this statement, so the result owns nothing and should not be
  // stored. A disposed world counts as none, even while something still holds it.
  TowerDefenseWorld* world = m_tdWorld.lock().get();
  return world != nullptr && !world->get_disposed() ? world : nullptr;
}

bool Kx5Actor::parameterIsSet(const actor::Actor& actor, std::string_view name) {
  const std::shared_ptr<core::parameter::Parameter> parameter = actor.getParameter(name);
  // Only a value of exactly 1 counts as set; other non-zero values do not.
  return parameter && parameter->get_value() == 1;
}

bool Kx5Actor::hasActiveProperty(const actor::Actor& actor, const std::string& name) {
  const actor::Actor::PropertyList* list = actor.getPropertiesByName(name);
  if (list == nullptr) return false;
  for (const std::shared_ptr<actor::Property>& property : *list) {
    // A disposed property can still stand in the list, so finding the name is not enough.
    if (property && !property->get_disposed()) return true;
  }
  return false;
}

core::parameter::Parameter* Kx5Actor::findParameter(std::string_view name) const {
  const auto* entry = findParameterEntry(name);
  return entry == nullptr ? nullptr : entry->second.get();
}

double Kx5Actor::parameterOr(std::string_view name, double fallback) const {
  const core::parameter::Parameter* parameter = findParameter(name);
  return parameter ? parameter->get_alignedValue() : fallback;
}

std::shared_ptr<map::MapTile> Kx5Actor::getTile(double x, double y) const {
  const TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr || !world->get_map()) return nullptr;
  return world->get_map()->getTile(flooredTile(x), flooredTile(y));
}

bool Kx5Actor::isOutOfBounds(double x, double y) const {
  const TowerDefenseWorld* world = get_tdWorld();
  // Without a map every point counts as outside, whereas isExit answers false in the same case.
  if (world == nullptr || !world->get_map()) return true;
  return world->get_map()->get_bounds().isOutOfBounds(flooredTile(x), flooredTile(y));
}

bool Kx5Actor::isExit(const std::string& layerId, double x, double y) const {
  const TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr || !world->get_map()) return false;
  return world->get_map()->isExit(layerId, truncatedTile(x), truncatedTile(y));
}

std::optional<tilemap::TilePoint> Kx5Actor::getNextTo(const std::string& layerId, double x, double y) const {
  const TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr || !world->get_map()) return std::nullopt;
  return world->get_map()->getNextTo(layerId, truncatedTile(x), truncatedTile(y));
}

tilemap::TilePoint Kx5Actor::getStraightExit(const std::string& layerId, double x, double y, int dx,
                                             int dy) const {
  const TowerDefenseWorld* world = get_tdWorld();
  // No map gives a default TilePoint here, not an empty optional as in the two neighbouring
  // queries.
  if (world == nullptr || !world->get_map()) return {};
  return world->get_map()->getStraightExit(layerId, truncatedTile(x), truncatedTile(y), dx, dy);
}

std::optional<tilemap::TilePoint> Kx5Actor::getStraightEntrance(const std::string& layerId, double x,
                                                                double y) const {
  const TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr || !world->get_map()) return std::nullopt;
  // The tile the bounds test judged off the map: a truncated one would put
  // an actor just beyond the top or left edge back on the map, where the
  // map refuses to look for an entrance.
  return world->get_map()->getStraightEntrance(layerId, flooredTile(x), flooredTile(y));
}

void Kx5Actor::createDrop(const std::string& layerId, const std::optional<std::string>& group) {
  // An actor marked as summoned leaves no drop, whichever group was asked for.
  if (const core::parameter::Parameter* summoned = findParameter(SUMMONED);
      summoned && summoned->get_value() == 1)
    return;
  TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr || !get_def()) return;
  const actor::database::ActorDef::ActorRefs* references = get_def()->getActorsRefs(KX5_DROP);
  if (references == nullptr) return;

  // Groups in order of first appearance, references in list order inside each.
  std::vector<std::pair<std::string, std::vector<std::shared_ptr<ActorReference>>>> groups;
  int ownGroups = 0;
  for (const std::shared_ptr<ActorReference>& reference : *references) {
    if (!reference) continue;
    const auto named = reference->attributes.find(KX5_GROUP);
    // A reference without a group gets a numbered group to itself, so it is rolled for
    // independently of the others. The number goes up even when the filter below rejects the
    // reference, which keeps the generated names the same with and without a filter.
    const std::string name =
        named != reference->attributes.end() ? named->second : OWN_DROP_GROUP + std::to_string(ownGroups++);
    if (group && name != *group) continue;
    // A linear search keeps the order of the definition. A map sorted by name would hand the
    // random rolls to the groups in another order.
    auto it = groups.begin();
    while (it != groups.end() && it->first != name) ++it;
    if (it == groups.end()) {
      groups.emplace_back(name, std::vector<std::shared_ptr<ActorReference>>());
      it = groups.end() - 1;
    }
    it->second.push_back(reference);
  }

  // Everything is chosen before anything is created: a created actor may
  // draw from the source itself.
  std::vector<std::pair<std::shared_ptr<ActorReference>, int>> chosen;
  const std::string& guardedDrop = world->get_actorRules().guardedDrop;
  for (const auto& [name, members] : groups) {
    // One roll serves the whole group, so at most one of its references falls. With chances 0.5
    // and 0.3, a roll of 0.6 passes the first sum, 0.5, and takes the second reference at 0.8; a
    // roll of 0.9 takes nothing. A reference without a chance adds 1.
    const double roll = math::RandomSource::next();
    double sum = 0;
    for (const std::shared_ptr<ActorReference>& reference : members) {
      sum += attributeNumber(*reference, ReferenceNumbers::DROP_CHANCE, 1.0);
      // The guarded drop needs the actor's permission. Its chance is already in the sum when it is
      // skipped, so with 0.3 for it and 0.2 for the next reference, a roll of 0.25 takes the next
      // one.
      if (!guardedDrop.empty() && reference->subName == guardedDrop) {
        const core::parameter::Parameter* canSkullDrop = findParameter(KX5_CAN_SKULL_DROP);
        if (canSkullDrop == nullptr) {
          platform::trace("\"" + guardedDrop + GUARDED_DROP_WITHOUT_PERMISSION + toString());
          continue;
        }
        if (canSkullDrop->get_alignedValue() == 0) continue;
      }
      if (roll < sum) {
        int count = 1;
        // Extra items without a chance of their own are certain, and no random number is drawn for
        // them; a draw happens only when both attributes are present.
        if (hasAttribute(*reference, ReferenceNumbers::ADD_ITEMS) &&
            (!hasAttribute(*reference, ReferenceNumbers::ADD_ITEMS_CHANCE) ||
             math::RandomSource::next() <
                 attributeNumber(*reference, ReferenceNumbers::ADD_ITEMS_CHANCE, 0))) {
          const double extra = std::trunc(attributeNumber(*reference, ReferenceNumbers::ADD_ITEMS, 0));
          // An amount of 2.8 adds 2, making 3 items in all. Negative amounts, NaN and amounts from
          // 1e6 up add nothing, and the single item remains.
          if (extra > 0 && extra < 1e6) count += static_cast<int>(extra);
        }
        chosen.emplace_back(reference, count);
        break;
      }
    }
  }
  if (chosen.empty()) return;

  double dropX = x;
  double dropY = y;
  const double dropZ = z;
  if (isOutOfBounds(dropX, dropY)) {
    // Off the map the drops land on the nearest entry tile; without one they
    // stay where the actor is.
    if (const std::optional<tilemap::TilePoint> entry = getStraightEntrance(layerId, dropX, dropY)) {
      dropX = entry->x;
      dropY = entry->y;
    }
  }

  for (const auto& [reference, count] : chosen) {
    for (int i = 0; i < count; ++i) {
      // Asked before each creation, because creating the previous actor may have disposed the
      // world or unlinked this actor from it.
      if (get_tdWorld() == nullptr) return;
      const std::shared_ptr<actor::Actor> created = world->createActor(reference->name, reference->subName);
      if (!created) continue;
      const std::shared_ptr<TopDownActor> item = std::dynamic_pointer_cast<TopDownActor>(created);
      if (!item) throw std::runtime_error(DROP_NOT_ON_MAP + reference->toString());
      setDropPosition(*item, dropX, dropY, dropZ,
                      attributeNumber(*reference, ReferenceNumbers::DROP_RADIUS, 0), layerId);
    }
  }
}

void Kx5Actor::setDropPosition(actor::topdown::TopDownActor& item, double x0, double y0, double z0,
                               double radius, const std::string& layerId) {
  item.setPosition(x0, y0, z0);
  // Written as a negation so that a NaN radius also ends here, with the item left on the drop
  // point.
  if (!(radius > 0)) return;

  auto passable = [this, &layerId](double px, double py) {
    const std::shared_ptr<map::MapTile> tile = getTile(px, py);
    return tile && tile->isPassable(layerId);
  };

  math::Vector2D offset(1, 0);
  bool found = false;
  double targetX = x0;
  double targetY = y0;
  // The limit ends the search where little or no ground around the point is passable. The offset
  // is reused: each try sets a new length up to the radius and turns it by a random angle.
  for (int tries = 0; tries < MAX_DROP_POSITION_TRIES && !found; ++tries) {
    offset.setLength(radius * math::RandomSource::next());
    offset.rotate(2 * std::numbers::pi * math::RandomSource::next());
    targetX = x0 + offset.get_x();
    targetY = y0 + offset.get_y();
    found = passable(targetX, targetY);
  }
  // No passable point within the radius: the item keeps the drop point.
  if (!found) return;

  // Keeps the item half a tile away from blocked neighbours. With x at 4.2 and tile 3 blocked, the
  // test at 3.7 fails and x becomes 4.5, the centre of the same tile. This can carry the point
  // slightly beyond the radius.
  if (!passable(targetX + 0.5, targetY) || !passable(targetX - 0.5, targetY))
    targetX = std::floor(targetX) + 0.5;
  // Uses the x corrected above, so the order of the two steps matters.
  if (!passable(targetX, targetY - 0.5) || !passable(targetX, targetY + 0.5))
    targetY = std::floor(targetY) + 0.5;
  // The item stands on the drop point already; the scattered point becomes its target, not its
  // position.
  item.setTarget(std::make_shared<actor::topdown::Vector2DTarget>(targetX, targetY, z0));
}

bool Kx5Actor::isUnderCover(const actor::Actor& actor) const {
  const TowerDefenseWorld* world = get_tdWorld();
  // A world whose rules name no cover property has no actor under cover.
  return world != nullptr && !world->get_actorRules().cover.empty() &&
         hasActiveProperty(actor, world->get_actorRules().cover);
}

// Nothing to require at this level; derived checks call it first, so a requirement added here
// would reach them too.
void Kx5Actor::checkDefinition(const actor::database::ActorDef&, const actor::database::ActorsDataBase&,
                               std::vector<std::string>&) {}

// Separate from checkDefinition because it needs the world's rules, which that check does not
// receive. One guarded reference is enough to demand the parameter, so the search stops there and
// the problem is reported once.
void Kx5Actor::checkGuardedDrop(const actor::database::ActorDef& def, const ActorRules& rules,
                                std::vector<std::string>& problems) {
  const actor::database::ActorDef::ActorRefs* drops = def.getActorsRefs(KX5_DROP);
  if (drops == nullptr || rules.guardedDrop.empty()) return;
  for (const std::shared_ptr<ActorReference>& reference : *drops) {
    if (reference && reference->subName == rules.guardedDrop) {
      requireParameter(def, KX5_CAN_SKULL_DROP, problems);
      return;
    }
  }
}

void Kx5Actor::requireParameter(const actor::database::ActorDef& def, const std::string& name,
                                std::vector<std::string>& problems) {
  if (!def.getParameterDef(name)) problems.push_back("missing parameter \"" + name + "\"");
}

void Kx5Actor::requireReferences(const actor::database::ActorDef& def, const std::string& listName,
                                 std::vector<std::string>& problems) {
  // A missing list and an empty one are reported differently, since getActorsRefs returns null
  // only for the first.
  const actor::database::ActorDef::ActorRefs* references = def.getActorsRefs(listName);
  if (references == nullptr) {
    problems.push_back("missing reference list \"" + listName + "\"");
  } else if (references->empty()) {
    problems.push_back("reference list \"" + listName + "\" is empty");
  }
}

}  // namespace veltmark::tdengine
