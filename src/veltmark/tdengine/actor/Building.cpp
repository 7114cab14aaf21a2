/*
 * Runs a gun-holding building that is taken step by step, spawns units and produces resources over
 * time. A seizure only lowers the structure parameter; the next processing pass notices the drop
 * against the value it remembered and changes the building into its next type, one change per
 * step. Spawning has two halves too: one call picks the unit kind and the number, and later passes
 * place the units one at a time. The processing pass ties this together in a fixed order of
 * seizure steps, unit release and production. It stops as soon as a signal listener has disposed
 * the building.
 */
#include "veltmark/tdengine/actor/Building.h"

#include <cmath>
#include <limits>

#include "platform/Trace.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/spawner/SpawnWave.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace veltmark::tdengine {
namespace {

const char* const TRACE_BAD_GENERATION_TIMER =
    "Building: a \"generationTimer\" that is not above 0 produces nothing, at ";
const char* const TRACE_NO_SEIZE_TYPE = "Building: the database has no type to seize into: ";
const char* const TRACE_NO_CHEST = "Building.dropTreasure(): no chest item could be made: ";

// These names are looked up as they stand, so each must match the data letter for letter,
// "siezeCost" included. RANDOM_SEED and TREASURE_CHEST are read from the building's map object,
// the others from the building's own parameters.
const char* const SIEZE_COST = "siezeCost";
const char* const SIEZE_RESOURCE_ID = "siezeResourceId";
const char* const START_SPAWN_DELAY = "startSpawnDelay";
const char* const SPAWN_UNITS_ON_SEIZE = "spawnUnitsOnSeize";
const char* const UNIT_TO_SPAWN_NUMBER = "unitToSpawnNumber";
const char* const UNIT_DIFFICULTY_PERCENT = "unitDifficultyPercent";
const char* const GENERATION_TIMER = "generationTimer";
const char* const GENERATION_COUNT = "generationCount";
const char* const RESOURCE_GENERATION = "resourceGeneration";
const char* const RESOURCE_ID = "resourceId";
const char* const RANDOM_SEED = "randomSeed";
const char* const TREASURE_CHEST = "treasureChest";

// Names of reference lists in the actor definition, not of parameters.
const char* const BUILDING_TRANSFORM_TO = "transformTo";
const char* const UNITS_TO_SPAWN = "unitsToSpawn";
const char* const DEFAULT_UNIT_TO_SPAWN = "defaultUnitToSpawn";
const char* const CHEST_TYPE = "item";
const char* const CHEST_SUBTYPE = "treasureChest";
const char* const DROP_LAYER = "base";

constexpr double RANDOM_SEED_SCALE = 100000;

// Toward zero, within int; NaN reads as 0.
int truncated(double value) {
  if (std::isnan(value)) return 0;
  // The limits are tested before the cast because converting a double outside the range of int is
  // undefined behaviour. Within range the fraction is dropped: 2.9 gives 2 and -2.9 gives -2.
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// The parameter's value as a fresh actor of this definition starts with it.
std::optional<double> initialAlignedValue(const actor::database::ActorDef& def, const std::string& name) {
  const std::shared_ptr<core::parameter::ParameterDef> parameterDef = def.getParameterDef(name);
  if (!parameterDef) return std::nullopt;
  // The temporary parameter works on a clone, so the database's own definition stays out of it.
  return core::parameter::Parameter(parameterDef->clone()).get_alignedValue();
}

}  // namespace

using actor::database::ActorDef;
using actor::database::ActorReference;
using actor::database::ActorsDataBase;
using core::parameter::Parameter;

// Starts the building at full structure and remembers that value, so the first processing pass
// finds no drop and takes no seizure step.
Building::Building(std::shared_ptr<ActorDef> def, const std::shared_ptr<actor::IActorsManager>& manager)
    : GunHolder(std::move(def), manager) {
  setGenerationParams();
  if (Parameter* structure = findParameter(STRUCTURE)) {
    structure->set_value(structure->def->maxValue);
    m_structureOld = structure->get_alignedValue();
  }
  if (const Parameter* delay = findParameter(START_SPAWN_DELAY)) m_spawnDelayValue = delay->get_value();
}

// Appends problems to the list and goes on, so one call can report several. The rules mirror what
// the methods below read from the definition.
void Building::checkDefinition(const ActorDef& def, const ActorsDataBase& dataBase,
                               std::vector<std::string>& problems) {
  GunHolder::checkDefinition(def, dataBase, problems);
  requireParameter(def, STRUCTURE, problems);
  requireParameter(def, SIEZE_COST, problems);
  requireParameter(def, SIEZE_RESOURCE_ID, problems);
  requireParameter(def, START_SPAWN_DELAY, problems);
  // A production needs to say what it produces.
  const std::optional<double> generation = initialAlignedValue(def, RESOURCE_GENERATION);
  if (generation && *generation > 0) requireParameter(def, RESOURCE_ID, problems);
  // A spawn on seize has no wave to measure its count by.
  const std::optional<double> onSeize = initialAlignedValue(def, SPAWN_UNITS_ON_SEIZE);
  // A seizure calls spawnUnits without a spawner, and spawnCount would then always answer 1 unless
  // the number is given here.
  if (onSeize && *onSeize == 1 && def.getActorsRefs(UNITS_TO_SPAWN) != nullptr) {
    requireParameter(def, UNIT_TO_SPAWN_NUMBER, problems);
  }
  // Null entries are skipped; every other one must be of the unit kind and exist in the database.
  for (const char* listName : {UNITS_TO_SPAWN, DEFAULT_UNIT_TO_SPAWN}) {
    const ActorDef::ActorRefs* references = def.getActorsRefs(listName);
    if (references == nullptr) continue;
    for (const std::shared_ptr<ActorReference>& reference : *references) {
      if (!reference) continue;
      if (!TowerDefenseWorld::isUnitKind(reference->name) ||
          !dataBase.getActorTypeDef(reference->name, reference->subName)) {
        problems.push_back(std::string("\"") + listName + "\" names \"" + reference->name + "\" \"" +
                           reference->subName + "\", which is not a unit kind");
      }
    }
  }
  if (const ActorDef::ActorRefs* next = def.getActorsRefs(BUILDING_TRANSFORM_TO);
      next != nullptr && !next->empty()) {
    // Only the first entry is checked because takeSeizeSteps uses no other. It must keep the
    // building's kind, since the same object lives on under the new definition.
    const std::shared_ptr<ActorReference>& reference = next->front();
    if (reference &&
        (reference->name != def.name || !dataBase.getActorTypeDef(reference->name, reference->subName))) {
      problems.push_back(std::string("\"") + BUILDING_TRANSFORM_TO + "\" names \"" + reference->name +
                         "\" \"" + reference->subName + "\", which is not a type of kind \"" + def.name +
                         "\"");
    }
  }
}

// A building without the structure parameter counts as 0 and cannot be seized.
bool Building::get_canBeSeized() const { return parameterOr(STRUCTURE, 0) > 0; }

int Building::get_seizeCost() const { return truncated(parameterOr(SIEZE_COST, 0)); }

std::optional<GameResource> Building::get_seizeResource() const {
  const Parameter* code = findParameter(SIEZE_RESOURCE_ID);
  if (code == nullptr) return std::nullopt;
  return GameResources::getResourceByCode(truncated(code->get_alignedValue()));
}

// Steps already taken: with a maximum of 3 and a current value of 1 the answer is 2.
int Building::get_seizeStep() const {
  const Parameter* structure = findParameter(STRUCTURE);
  return structure ? truncated(structure->def->maxValue - structure->get_alignedValue()) : 0;
}

std::shared_ptr<Parameter> Building::getSeizeParameter() const { return getParameter(STRUCTURE); }

// Only lowers the parameter by one. The transformation, drop and spawn follow in the next
// customProcess that is not suspended.
void Building::seize() {
  if (Parameter* structure = findParameter(STRUCTURE)) structure->set_value(structure->get_value() - 1);
}

// Restarts the production from the current parameters, at construction and after each
// transformation. Infinity stands for a missing one: such a timer never runs down, and such a
// counter never runs out because infinity minus 1 is still infinity.
void Building::setGenerationParams() {
  const Parameter* timer = findParameter(GENERATION_TIMER);
  m_generateTimer = timer ? timer->get_value() : std::numeric_limits<double>::infinity();
  const Parameter* count = findParameter(GENERATION_COUNT);
  m_generateCounter = count ? count->get_value() : std::numeric_limits<double>::infinity();
}

// A seed on the map object makes the building's choices repeatable; without one the seed is drawn
// at random.
std::int32_t Building::spawnSeed() const {
  const TowerDefenseWorld* world = get_tdWorld();
  const std::shared_ptr<map::MapObject> mapObject = world ? world->getMapObjectByActor(this) : nullptr;
  if (mapObject) {
    if (const std::shared_ptr<Parameter> seed = mapObject->getParameter(RANDOM_SEED)) {
      return truncated(seed->get_value());
    }
  }
  return truncated(RANDOM_SEED_SCALE * math::RandomSource::next());
}

// Needs m_unitToSpawn to be set, as it is dereferenced for the unit's difficulty. A fixed number
// in the definition wins and is taken as it is, even below 1; a computed count is at least 1.
int Building::spawnCount(const spawner::UnitSpawner* spawner) const {
  if (const Parameter* number = findParameter(UNIT_TO_SPAWN_NUMBER))
    return truncated(number->get_alignedValue());
  double difficulty = 0;
  double unitDifficulty = 0;
  if (spawner != nullptr) {
    if (const std::shared_ptr<spawner::SpawnWave> wave =
            spawner->getWaveByIndex(spawner->get_curWaveIndex())) {
      difficulty = wave->difficulty;
    }
    if (spawner->get_def()) unitDifficulty = spawner->get_def()->getUnitDifficulty(*m_unitToSpawn);
  }
  const double share = parameterOr(UNIT_DIFFICULTY_PERCENT, 0);
  // A unit without a difficulty would divide by zero: it comes alone.
  if (!(unitDifficulty > 0)) return 1;
  // The share multiplies directly, with no division by 100. A wave difficulty of 10, a share of
  // 0.5 and a unit difficulty of 2 give 2.5, rounded up to 3 units.
  const double count = std::ceil(difficulty * share / unitDifficulty);
  // Written as a negation so that NaN also ends as 1.
  if (!(count >= 1)) return 1;
  return truncated(count);
}

// Chooses one unit kind and its number, then starts the countdown; releaseUnit does the placing. A
// new choice replaces whatever was left of an earlier one.
void Building::spawnUnits(const spawner::UnitSpawner* spawner, bool onSeize) {
  const bool spawnsOnSeize = parameterOr(SPAWN_UNITS_ON_SEIZE, 0) == 1;
  // A building spawns either on seizure or on the other call, never on both, depending on its
  // spawnUnitsOnSeize parameter.
  if (onSeize != spawnsOnSeize) return;
  const ActorDef::ActorRefs* unitsToSpawn = get_def()->getActorsRefs(UNITS_TO_SPAWN);
  if (unitsToSpawn == nullptr) return;
  // Works on a copy because the filter below erases entries, and the definition's list must stay
  // whole for later waves.
  ActorDef::ActorRefs choice = *unitsToSpawn;
  if (spawner != nullptr) {
    // Only the kinds that come in the current wave.
    const ActorDef::ActorRefs* mainUnits = spawner->get_curMainUnits();
    const ActorDef::ActorRefs* supportUnits = spawner->get_curSupportUnits();
    const auto inWave = [&](const std::shared_ptr<ActorReference>& reference) {
      for (const ActorDef::ActorRefs* units : {mainUnits, supportUnits}) {
        if (units == nullptr) continue;
        for (const std::shared_ptr<ActorReference>& unit : *units) {
          // Kinds are matched by subtype alone.
          if (unit && unit->subName == reference->subName) return true;
        }
      }
      return false;
    };
    std::erase_if(choice, [&](const std::shared_ptr<ActorReference>& reference) {
      return !reference || !inWave(reference);
    });
  }
  // The defaults step in when no listed kind is left, and they are not filtered by the wave. A
  // definition without the unitsToSpawn list has already returned above, defaults or not.
  if (choice.empty()) {
    const ActorDef::ActorRefs* defaults = get_def()->getActorsRefs(DEFAULT_UNIT_TO_SPAWN);
    if (defaults == nullptr || defaults->empty()) return;
    choice = *defaults;
  }
  // Seeded at the first spawn rather than in the constructor, because the world pairs a building
  // with its map object only once the building exists. The generator is then kept, so later spawns
  // continue its sequence.
  if (!m_randomizer) {
    m_randomizer.emplace();
    m_randomizer->randomize(spawnSeed());
  }
  auto index = static_cast<std::size_t>(
      std::floor(m_randomizer->normalizedRandom() * static_cast<double>(choice.size())));
  // Guards the end of the list: with three kinds, 0.7 gives index 2, but a random value of exactly
  // 1 would give 3.
  if (index >= choice.size()) index = choice.size() - 1;
  if (!choice[index]) return;
  // Must come before spawnCount, which reads the chosen unit.
  m_unitToSpawn = choice[index];
  m_unitToSpawnCount = spawnCount(spawner);
  m_spawnTimer = m_spawnDelayValue;
  signalStartSpawn.dispatch(this);
}

// Leaves a chest at the building's position if its map object has the treasureChest parameter set
// to 1; without a world or a map object nothing happens.
void Building::dropTreasure() {
  TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr) return;
  const std::shared_ptr<map::MapObject> mapObject = world->getMapObjectByActor(this);
  if (!mapObject) return;
  const std::shared_ptr<Parameter> chest = mapObject->getParameter(TREASURE_CHEST);
  if (!chest || chest->get_value() != 1) return;
  const std::shared_ptr<Item> item =
      std::dynamic_pointer_cast<Item>(world->createActor(CHEST_TYPE, CHEST_SUBTYPE));
  if (!item) {
    platform::trace(TRACE_NO_CHEST + toString());
    return;
  }
  item->setPosition(x, y, 0);
}

// The base switches the definition first, so that the structure test and the production restart
// work on the state after the change.
void Building::transformTo(const std::shared_ptr<ActorDef>& def) {
  GunHolder::transformTo(def);
  if (parameterOr(STRUCTURE, 0) <= 0) dropTreasure();
  setGenerationParams();
}

// Takes one step for each whole unit the structure has dropped. From 3 to 1 the loop runs for 3
// and for 2, and the second round reads the successor from the definition then in force.
void Building::takeSeizeSteps(double structure) {
  while (m_structureOld > structure) {
    const ActorDef::ActorRefs* next = get_def()->getActorsRefs(BUILDING_TRANSFORM_TO);
    if (next != nullptr && !next->empty() && next->front()) {
      // Holds its own share of the reference, which is still needed for the trace and must not
      // depend on the old definition staying alive.
      const std::shared_ptr<ActorReference> reference = next->front();
      createDrop(DROP_LAYER);
      // Called before the transformation so that the units come from the definition being left.
      spawnUnits(nullptr, true);
      const std::shared_ptr<actor::IActorsManager> manager = get_actorsManager();
      const ActorsDataBase* dataBase = manager ? manager->get_dataBase() : nullptr;
      std::shared_ptr<ActorDef> nextDef =
          dataBase ? dataBase->getActorTypeDefCopy(reference->name, reference->subName) : nullptr;
      if (nextDef) {
        transformTo(nextDef);
        signalSiezed.dispatch(this);
      } else {
        platform::trace(TRACE_NO_SEIZE_TYPE + reference->toString());
      }
      if (get_disposed()) return;
    }
    // The step counts even when there was no successor or its type was not found; otherwise the
    // loop would not end.
    m_structureOld -= 1;
  }
}

// Places at most one unit per call, once the timer is below 0, and then waits SPAWN_LAG for the
// next.
void Building::releaseUnit(double dt) {
  m_spawnTimer -= dt;
  if (m_unitToSpawnCount <= 0 || !(m_spawnTimer < 0)) return;
  if (TowerDefenseWorld* world = get_tdWorld(); world != nullptr && m_unitToSpawn) {
    world->placeUnitNearActor(*this, *m_unitToSpawn);
  }
  // Counted off whether or not a free tile was found, so a blocked building still finishes its
  // spawn.
  m_unitToSpawnCount -= 1;
  m_spawnTimer = SPAWN_LAG;
  if (m_unitToSpawnCount == 0) signalFinishSpawn.dispatch(this);
}

// Pays out for every period that has passed, and stands still while the world's spawn timer is
// off.
void Building::produce(double dt) {
  const TowerDefenseWorld* world = get_tdWorld();
  if (world == nullptr || !world->spawnTimerOn) return;
  const Parameter* period = findParameter(GENERATION_TIMER);
  if (period == nullptr) return;
  // Without a positive period the loop below would never end.
  if (!(period->get_value() > 0)) {
    // The flag keeps this to one trace per building instead of one per pass.
    if (!m_badGenerationTimerTraced) platform::trace(TRACE_BAD_GENERATION_TIMER + toString());
    m_badGenerationTimerTraced = true;
    return;
  }
  m_generateTimer -= dt;
  // One long pass can cover several periods: a timer of 2, a period of 10 and a dt of 25 give -23,
  // then -13, -3 and 7, which is three rounds. The remainder carries over, so no time is lost.
  while (m_generateCounter > 0 && m_generateTimer <= 0) {
    if (const Parameter* amount = findParameter(RESOURCE_GENERATION);
        amount && amount->get_alignedValue() > 0) {
      const std::optional<GameResource> resource =
          GameResources::getResourceByCode(truncated(parameterOr(RESOURCE_ID, -1)));
      signalResourceGenerated.dispatch(this, resource, amount->get_value());
      if (get_disposed()) return;
    }
    m_generateTimer += period->get_value();
    // A round uses up the counter even when the amount is 0 and nothing was signalled.
    m_generateCounter -= 1;
  }
}

void Building::customProcess(double dt) {
  GunHolder::customProcess(dt);
  // While suspended the remembered structure is left alone, so seizures made meanwhile are handled
  // after resuming.
  if (get_disposed() || get_suspended()) return;
  const double structure = parameterOr(STRUCTURE, 0);
  takeSeizeSteps(structure);
  if (get_disposed()) return;
  releaseUnit(dt);
  if (get_disposed()) return;
  produce(dt);
  // Stores the value read at the start of the pass, so a seizure made by a listener during the
  // pass still shows as a drop in the next one. It also follows the structure upward when it has
  // risen.
  m_structureOld = structure;
}

void Building::customDispose() {
  signalStartSpawn.dispose();
  signalFinishSpawn.dispose();
  signalSiezed.dispose();
  signalResourceGenerated.dispose();
  GunHolder::customDispose();
}

}  // namespace veltmark::tdengine
