#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/math/Randomizer.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/GameResources.h"
#include "veltmark/tdengine/actor/GunHolder.h"

namespace veltmark::core::parameter {
class Parameter;
}

namespace veltmark::tdengine::spawner {
class UnitSpawner;
}

namespace veltmark::tdengine {

// A structure the map file places (a camp, a village, a mine): it sends
// units into the attacks, can be seized by the player step by step (each
// step turns it into its next type), may produce a resource once it is the
// player's, and may leave a treasure chest when its last step is taken.
class Building : public GunHolder {
 public:
  static constexpr const char* STRUCTURE = "structure";

  Building(std::shared_ptr<actor::database::ActorDef> def,
           const std::shared_ptr<actor::IActorsManager>& manager);

  // "structure", "siezeCost", "siezeResourceId" and "startSpawnDelay" are
  // read without a presence test; "unitsToSpawn" and "defaultUnitToSpawn",
  // when present, must name unit kinds.
  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  // Seize steps are left.
  bool get_canBeSeized() const;
  int get_seizeCost() const;
  // Nothing for a code that names no resource.
  std::optional<GameResource> get_seizeResource() const;
  // Seize steps taken.
  int get_seizeStep() const;
  // The "structure" parameter.
  std::shared_ptr<core::parameter::Parameter> getSeizeParameter() const;
  // One structure point less; the type changes in the building's next step.
  void seize();

  bool get_hasUnitsToSpawn() const { return m_unitToSpawnCount > 0 && m_unitToSpawn != nullptr; }
  // Chooses the unit type and count of a spawn. The world calls it with its
  // spawner at each wave start; a seized building calls it with no spawner.
  void spawnUnits(const spawner::UnitSpawner* spawner, bool onSeize = false);
  // Production timer and count of the current type.
  void setGenerationParams();
  // A chest at the building's feet when its map object has "treasureChest" 1.
  void dropTreasure();
  void transformTo(const std::shared_ptr<actor::database::ActorDef>& def) override;

  const std::shared_ptr<actor::database::ActorReference>& get_unitToSpawn() const { return m_unitToSpawn; }
  int get_unitToSpawnCount() const { return m_unitToSpawnCount; }
  double get_spawnTimer() const { return m_spawnTimer; }
  double get_generateTimer() const { return m_generateTimer; }
  double get_generateCounter() const { return m_generateCounter; }

  signal::VltSignal1<Building*> signalStartSpawn;
  signal::VltSignal1<Building*> signalFinishSpawn;
  signal::VltSignal1<Building*> signalSiezed;
  // No resource for a "resourceId" that names none.
  signal::VltSignal3<Building*, std::optional<GameResource>, double> signalResourceGenerated;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  // The number of units of a spawn of m_unitToSpawn.
  int spawnCount(const spawner::UnitSpawner* spawner) const;
  // The seed of the building's own source: its map object's "randomSeed",
  // else a draw of the simulation's source.
  std::int32_t spawnSeed() const;
  // The type change of every structure point lost since the previous step.
  void takeSeizeSteps(double structure);
  void releaseUnit(double dt);
  void produce(double dt);

  // Seconds to the next production, and productions left.
  double m_generateTimer = 0;
  double m_generateCounter = 0;
  // The "structure" seen at the end of the previous step.
  double m_structureOld = 0;
  // Delay before the first unit of a spawn.
  double m_spawnDelayValue = 0;
  // Delay between two spawned units.
  double SPAWN_LAG = 1.0;
  double m_spawnTimer = 0;
  std::shared_ptr<actor::database::ActorReference> m_unitToSpawn;
  int m_unitToSpawnCount = 0;
  // Made at the first spawn.
  std::optional<math::Randomizer> m_randomizer;
  // A "generationTimer" of 0 or less is said once per building.
  bool m_badGenerationTimerTraced = false;
};

}  // namespace veltmark::tdengine
