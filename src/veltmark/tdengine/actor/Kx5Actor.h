#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/actor/topdown/TopDownActor.h"
#include "veltmark/tdengine/ActorRules.h"
#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/tilemap/TilePoint.h"

namespace veltmark::tdengine {

class TowerDefenseWorld;

// The base of every actor of the tower-defence world: a weak link to its
// world, tile helpers that forward to the world's map, and the drops an
// actor leaves when it dies or changes (whatever items its "drop" list names).
class Kx5Actor : public actor::topdown::TopDownActor {
 public:
  // A search for a free drop point that finds none keeps the item at the
  // drop point after this many candidates.
  static constexpr int MAX_DROP_POSITION_TRIES = 100;
  // Name prefix of the groups of drop references that carry no "group".
  static constexpr const char* OWN_DROP_GROUP = "DrOpItEmGrOuP";

  Kx5Actor(std::shared_ptr<actor::database::ActorDef> def,
           const std::shared_ptr<actor::IActorsManager>& manager);

  // Throws when the manager is not a TowerDefenseWorld.
  std::shared_ptr<actor::IActorsManager> set_actorsManager(
      const std::shared_ptr<actor::IActorsManager>& manager) override;
  // Null when the actor has no world or the world is gone.
  TowerDefenseWorld* get_tdWorld() const;

  // Tile helpers on the world's map; all answer as for a missing tile when
  // the actor has no world or the world has no map.
  std::shared_ptr<map::MapTile> getTile(double x, double y) const;
  bool isOutOfBounds(double x, double y) const;
  bool isExit(const std::string& layerId, double x, double y) const;
  std::optional<tilemap::TilePoint> getNextTo(const std::string& layerId, double x, double y) const;
  // (0, 0) without a map.
  tilemap::TilePoint getStraightExit(const std::string& layerId, double x, double y, int dx = 1,
                                     int dy = 1) const;
  std::optional<tilemap::TilePoint> getStraightEntrance(const std::string& layerId, double x, double y) const;

  // Drops the type's "drop" references on tiles passable on layerId; with a
  // group, only the references of that group.
  void createDrop(const std::string& layerId, const std::optional<std::string>& group = std::nullopt);
  // Puts the item at (x, y, z) and, with a radius above 0, sends it to a
  // passable point of layerId within that radius.
  void setDropPosition(actor::topdown::TopDownActor& item, double x, double y, double z, double radius,
                       const std::string& layerId);

  // Appends one short text per problem of a definition bound to this class:
  // parameters read without a presence test, reference lists it needs.
  // The parameter is present on the actor and equal to 1.
  static bool parameterIsSet(const actor::Actor& actor, std::string_view name);
  // The actor carries an undisposed property of that name.
  static bool hasActiveProperty(const actor::Actor& actor, const std::string& name);
  // The actor holds an undisposed property of the world's cover.
  bool isUnderCover(const actor::Actor& actor) const;

  // Nothing of its own: the guarded drop's check needs the world's rules.
  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);
  // An actor with a drop reference to the rules' guarded drop must have
  // "canSkullDrop".
  static void checkGuardedDrop(const actor::database::ActorDef& def, const ActorRules& rules,
                               std::vector<std::string>& problems);
  // Helpers for the checks of the derived classes: "missing parameter \"<name>\"".
  static void requireParameter(const actor::database::ActorDef& def, const std::string& name,
                               std::vector<std::string>& problems);
  // "missing reference list \"<name>\"" / "reference list \"<name>\" is empty".
  static void requireReferences(const actor::database::ActorDef& def, const std::string& listName,
                                std::vector<std::string>& problems);

 protected:
  // The actor's parameter of that name, or null; looks it up without
  // building a string, so per-step reads allocate nothing.
  core::parameter::Parameter* findParameter(std::string_view name) const;
  // The aligned value of a parameter, or the fallback when the actor lacks it.
  double parameterOr(std::string_view name, double fallback) const;

 private:
  void linkWorld(const std::shared_ptr<actor::IActorsManager>& manager);

  std::weak_ptr<TowerDefenseWorld> m_tdWorld;
};

}  // namespace veltmark::tdengine
