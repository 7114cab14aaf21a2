#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "metagame/TowerFactors.h"
#include "veltmark/tdengine/GameResources.h"

namespace veltmark::actor::database {
class ActorDef;
class ActorsDataBase;
}  // namespace veltmark::actor::database
namespace veltmark::tdengine {
class Tower;
namespace map {
class MapObject;
class TDMap;
}  // namespace map
namespace spawner {
class UnitSpawner;
}
}  // namespace veltmark::tdengine
namespace metagame {
class MissionRestrictions;
}

namespace mission {

class MissionDef;

// What the views and the HUD read of a running mission, without the world
// and the rules behind it: the resources, the prices and checks a window
// shows, the wave timer and the map. The mission answers it; a reader that
// acts on the mission (builds, sells, casts) takes the mission itself.
class IMissionInfo {
 public:
  using Tower = veltmark::tdengine::Tower;
  using GameResource = veltmark::tdengine::GameResource;

  virtual ~IMissionInfo() = default;

  virtual const std::shared_ptr<MissionDef>& get_def() const = 0;
  virtual const std::shared_ptr<metagame::MissionRestrictions>& get_missionRestrictions() const = 0;

  virtual double get_gold() const = 0;
  virtual double get_mana() const = 0;
  virtual double get_manaMax() const = 0;
  virtual double get_skull() const = 0;

  // Prices; -1 for what is not available.
  virtual std::int32_t getTowerCost(const std::string& race) const = 0;
  virtual std::int32_t getTowerUpgradeCost(std::int32_t rank, const Tower& tower) const = 0;
  virtual std::int32_t getTowerSellPrice(const Tower& tower) const = 0;
  virtual bool checkTowerHasUpgrade(const Tower& tower) const = 0;
  virtual bool checkTowerBranchCanUpgrade(const Tower& tower, int branch) const = 0;
  virtual bool checkUnlockTowerUpgrade(const Tower& tower, int branch) const = 0;
  virtual bool checkNearCellForBuildTower(double x, double y, const std::string& subName,
                                          std::pair<int, int>* out = nullptr) const = 0;

  virtual std::shared_ptr<veltmark::actor::database::ActorDef> getTowerDef(
      const std::string& subName) const = 0;
  virtual metagame::TowerFactors getTowerFactors(bool onHighGround) const = 0;
  virtual bool tileIsHighGround(int col, int row) const = 0;
  virtual std::vector<GameResource> getBuildingSeizeResources(const std::string& subName) const = 0;

  // The world under the rules.
  virtual veltmark::actor::database::ActorsDataBase* get_dataBase() const = 0;
  virtual const std::shared_ptr<veltmark::tdengine::map::TDMap>& get_map() const = 0;
  virtual std::shared_ptr<veltmark::tdengine::map::MapObject> getActorMapObject(
      const std::string& name, const std::string& subName) const = 0;
  virtual const std::shared_ptr<veltmark::tdengine::spawner::UnitSpawner>& get_spawner() const = 0;
  virtual double get_spawnPeriod() const = 0;
  virtual double get_spawnTimer() const = 0;
  // Whether the wave timer runs (false until the first wave is called).
  virtual bool get_spawnTimerOn() const = 0;

 protected:
  IMissionInfo() = default;
  IMissionInfo(const IMissionInfo&) = default;
  IMissionInfo& operator=(const IMissionInfo&) = default;
};

}  // namespace mission
