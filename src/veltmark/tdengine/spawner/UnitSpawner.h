#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "veltmark/math/Randomizer.h"
#include "veltmark/tdengine/spawner/SpawnSquad.h"
#include "veltmark/tdengine/spawner/SpawnWave.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/tdengine/spawner/SpawnerFamily.h"
#include "veltmark/xml/XmlDocument.h"

namespace veltmark::tdengine::spawner {

// The seeded wave generator of one level. Four seeded generators (main,
// support, champion, boss) pick units from the families of a named spawner
// definition; a difficulty that grows by a fixed step every wave is spent on
// squads; every so many waves a champion or a boss comes alone; single waves
// may be fixed by hand in the level's enemies file. The same file always
// gives the same waves.
class UnitSpawner {
 public:
  static constexpr int MAX_SQUAD_SIZE = 32000;
  // The most waves an enemies file may ask for, at the start or ahead.
  static constexpr int MOST_WAVES = 1000;

  explicit UnitSpawner(std::shared_ptr<const SpawnerDef> def);

  const std::shared_ptr<const SpawnerDef>& get_def() const { return ref_def; }

  // Reads a level's enemies file, then runs init. A wave limit or a number
  // of waves ahead outside [0, MOST_WAVES], or no wave at all, is refused
  // with the file and the element named.
  void setData(const xml::XmlDocument& document);
  // Seeds the generators, finds the families (a missing one throws) and
  // generates the first waves.
  void init();

  // The next wave. Past the last wave of a fixed-length level: null, and the
  // current index stays at the last wave handed out.
  std::shared_ptr<SpawnWave> spawnWave();
  void generateWave();
  // Keeps at least wavesAddPortion waves generated from the current one on.
  void updateExtraSegment();

  // A squad of one unit drawn from units, as many as the budget buys within
  // [1, maximum]. Null, after the draw, when units is null or empty.
  std::shared_ptr<SpawnSquad> generateSquad(double budget, int level, int maximum, const ActorRefs* units,
                                            math::Randomizer& generator);
  // A lone unit drawn from units. Null when units is null (nothing drawn) or
  // empty (after the draw).
  std::shared_ptr<SpawnSquad> generateBoss(int level, const ActorRefs* units, math::Randomizer& generator);

  // Null when the index is negative or past the generated waves.
  std::shared_ptr<SpawnWave> getWaveByIndex(int index) const;
  // Units of that kind (SpawnerDef::REGULAR, CHAMPION, BOSS) in the waves
  // from firstIndex to the last generated one; 0 for an index outside them.
  int getUnitsNum(int kind, int firstIndex) const;
  int getRegularUnitsNum(int firstIndex = 0) const { return getUnitsNum(SpawnerDef::REGULAR, firstIndex); }
  int getChampionUnitsNum(int firstIndex = 0) const { return getUnitsNum(SpawnerDef::CHAMPION, firstIndex); }
  int getBossUnitsNum(int firstIndex = 0) const { return getUnitsNum(SpawnerDef::BOSS, firstIndex); }

  // The families' generations at the current wave's difficulty; null while
  // there is no current wave (before the first spawnWave).
  const ActorRefs* get_curMainUnits() const;
  // Empty before the first support wave.
  const ActorRefs* get_curSupportUnits() const;
  const ActorRefs* get_curChampionUnits() const;
  const ActorRefs* get_curBossUnits() const;

  int get_curWaveIndex() const { return m_currentWaveIndex; }
  int get_wavesLimit() const { return m_wavesLimit; }

  std::shared_ptr<const SpawnerDef> ref_def;
  math::Randomizer m_mainRandomizer;
  math::Randomizer m_supportRandomizer;
  math::Randomizer m_championsRandomizer;
  math::Randomizer m_bossesRandomizer;
  double m_difficulty = 0;
  int m_currentWaveIndex = -1;
  std::vector<std::shared_ptr<SpawnWave>> m_waves;
  std::shared_ptr<SpawnerFamily> m_mainFamily;
  std::shared_ptr<SpawnerFamily> m_supportFamily;
  std::shared_ptr<SpawnerFamily> m_championFamily;
  std::shared_ptr<SpawnerFamily> m_bossFamily;
  std::string m_id;
  std::string m_spawnerDefName;
  int m_wavesLimit = 0;
  int m_wavesAddPortion = 0;
  double m_diffInitial = 0;
  double m_diffAddStep = 0;
  int m_mainRandomSeed = 0;
  int m_supportRandomSeed = 0;
  int m_championRandomSeed = 0;
  int m_bossRandomSeed = 0;
  int m_firstSupportWave = 0;
  double m_supportProbability = 0;
  int m_firstChampionWave = 0;
  int m_championsPeriod = 0;
  int m_firstBossWave = 0;
  int m_bossesPeriod = 0;
  bool m_finalBoss = false;
  std::map<int, std::shared_ptr<SpawnWave>> m_customWaves;

 private:
  enum Family { MAIN, SUPPORT, CHAMPION, BOSS, FAMILY_COUNT };

  const ActorRefs* currentGeneration(const std::shared_ptr<SpawnerFamily>& family) const;
  // A family with nothing to draw leaves its squad out; said once per family.
  void traceNoUnits(Family family);

  std::array<bool, FAMILY_COUNT> m_tracedNoUnits{};
};

}  // namespace veltmark::tdengine::spawner
