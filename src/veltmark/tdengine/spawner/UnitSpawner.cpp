/*
 * Builds the waves of a level from its enemies document and hands them out one at a time. setData
 * reads the settings and custom waves, then calls init, which seeds a random generator per family,
 * looks up the four families and makes the waves up to the limit. spawnWave advances the current
 * index and, with an add portion set, tops up the list. Both paths use generateWave, which takes a
 * wave's number from the length of m_waves and raises m_difficulty afterwards, so waves are made
 * strictly in order.
 */
#include "veltmark/tdengine/spawner/UnitSpawner.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/Trace.h"
#include "veltmark/xml/XmlReader.h"

namespace veltmark::tdengine::spawner {
namespace {

const char* const UNIT_SPAWNER_NO_FAMILY_START = "tdengine. Can't get ";
const char* const ERROR_NO_FAMILY_MIDDLE = " unit family for spawner '";
const char* const UNIT_SPAWNER_NO_FAMILY_END = "'";
const char* const TRACE_NO_UNITS_START = "tdengine. UnitSpawner. No ";
const char* const TRACE_NO_UNITS_MIDDLE = " units to draw for spawner '";
const char* const TRACE_NO_UNITS_END = "': the squad is left out";

const char* const ERROR_WAVE_COUNT = "\" is not a number of waves from ";

// Indexed by Family in traceNoUnits and by table position in init, so the order here, the Family
// values and the rows in init must agree.
const char* const FAMILY_NAMES[] = {"main", "support", "champion", "boss"};

using actor::database::ActorReference;
using xml::XmlElement;
using xml::XmlReader;

int clampToInt(long long value) {
  return static_cast<int>(
      std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int readInt(const XmlElement& element, const char* attributeName) {
  return clampToInt(XmlReader::requireInteger(element, attributeName));
}

// A count of waves that is not a whole number is no count of waves at all:
// -1, which requireWaveCount refuses with its own message.
int readWaveCount(const XmlElement& element, const char* attributeName) {
  return clampToInt(XmlReader::readInteger(XmlReader::requireAttribute(element, attributeName)).value_or(-1));
}

// Wave n belongs to the series first, first + period, first + 2 x period...
bool inSeries(int n, int first, int period) {
  // A period of 0 switches the series off and keeps the division below defined.
  if (period == 0) return false;
  // With first 5 and period 3, wave 11 gives 2 and belongs, wave 10 gives 1.67 and does not, and
  // wave 2 gives -1 and comes too early. Working in double also keeps the subtraction from
  // overflowing an int.
  const double q = (static_cast<double>(n) - first) / period;
  return q >= 0 && std::floor(q) == q;
}

// The main squad is required and comes first, followed by the support squads in file order. A
// generated wave has its support squad ahead of the main one.
std::shared_ptr<SpawnWave> readCustomWave(const XmlElement& element) {
  auto wave = std::make_shared<SpawnWave>();
  auto mainSquad = std::make_shared<SpawnSquad>();
  mainSquad->parseSquadXml(XmlReader::requireChild(element, "mainSquad"));
  wave->addSquad(mainSquad);
  for (const XmlElement& supportElement : element.children("supportSquad")) {
    auto supportSquad = std::make_shared<SpawnSquad>();
    supportSquad->parseSquadXml(supportElement);
    wave->addSquad(supportSquad);
  }
  return wave;
}

void requireWaveCount(const xml::XmlDocument& document, const XmlElement& element, const char* attributeName,
                      int value, int least) {
  if (value >= least && value <= UnitSpawner::MOST_WAVES) return;
  // The message quotes the attribute as written in the file, since value may be a clamped number
  // or the -1 of readWaveCount. The file name is put in front only if the document has one.
  const std::string& file = document.get_name();
  throw std::runtime_error((file.empty() ? std::string() : file + ": ") + element.name() + ": " +
                           attributeName + " \"" + XmlReader::requireAttribute(element, attributeName) +
                           ERROR_WAVE_COUNT + std::to_string(least) + " to " +
                           std::to_string(UnitSpawner::MOST_WAVES));
}

// Compares names because two families hold separate ActorReference objects for the same unit. Both
// squads must have a unit.
bool sameUnit(const SpawnSquad& a, const SpawnSquad& b) {
  return a.unit->name == b.unit->name && a.unit->subName == b.unit->subName;
}

}  // namespace

UnitSpawner::UnitSpawner(std::shared_ptr<const SpawnerDef> def) : ref_def(std::move(def)) {}

void UnitSpawner::setData(const xml::XmlDocument& document) {
  const XmlElement root = XmlReader::requireRoot(document, "enemies");
  m_id = XmlReader::requireAttribute(XmlReader::requireChild(root, "description"), "id");
  m_spawnerDefName = XmlReader::requireAttribute(XmlReader::requireChild(root, "spawnerDef"), "name");

  const XmlElement wavesNumber = XmlReader::requireChild(root, "wavesNumber");
  m_wavesLimit = readWaveCount(wavesNumber, "limit");
  m_wavesAddPortion = readWaveCount(wavesNumber, "addPortion");
  // Every wave of the limit is made now, and the mission waits for the last
  // one: a count beyond any level would fill the memory, and no wave at all
  // (without waves added ahead) leaves a level that can never end.
  requireWaveCount(document, wavesNumber, "addPortion", m_wavesAddPortion, 0);
  // Checked after addPortion because its lower bound depends on it: a limit of 0 passes with an
  // addPortion of 5 and is refused with 0.
  requireWaveCount(document, wavesNumber, "limit", m_wavesLimit, m_wavesAddPortion > 0 ? 0 : 1);

  const XmlElement difficulty = XmlReader::requireChild(root, "difficulty");
  m_diffInitial = XmlReader::requireNumber(difficulty, "initial");
  m_diffAddStep = XmlReader::requireNumber(difficulty, "step");

  const XmlElement seeds = XmlReader::requireChild(root, "randomSeeds");
  m_mainRandomSeed = readInt(seeds, "main");
  m_supportRandomSeed = readInt(seeds, "support");
  m_championRandomSeed = readInt(seeds, "champion");
  m_bossRandomSeed = readInt(seeds, "boss");

  const XmlElement supportWaves = XmlReader::requireChild(root, "supportWaves");
  m_firstSupportWave = readInt(supportWaves, "first");
  m_supportProbability = XmlReader::requireNumber(supportWaves, "probability");

  const XmlElement championWaves = XmlReader::requireChild(root, "championWaves");
  m_firstChampionWave = readInt(championWaves, "first");
  m_championsPeriod = readInt(championWaves, "period");

  const XmlElement bossWaves = XmlReader::requireChild(root, "bossWaves");
  m_firstBossWave = readInt(bossWaves, "first");
  m_bossesPeriod = readInt(bossWaves, "period");
  // Only a text that reads as the integer 0 turns the final boss off.
  m_finalBoss = XmlReader::readInteger(XmlReader::requireAttribute(bossWaves, "finalBoss")) != 0LL;

  if (const XmlElement customWaves = root.firstChild("customWaves")) {
    for (const XmlElement& waveElement : customWaves.children("wave")) {
      const int number = readInt(waveElement, "number");
      // Keyed by the wave's number, counted from 1. A number given twice keeps the later wave, and
      // one that is never generated has no effect.
      m_customWaves[number] = readCustomWave(waveElement);
    }
  }
  // Has to come last: it seeds, looks up and generates from the fields read above.
  init();
}

void UnitSpawner::init() {
  // Each family draws from its own generator, so an extra support draw, for example, does not
  // change which main units follow.
  m_mainRandomizer.randomize(m_mainRandomSeed);
  m_supportRandomizer.randomize(m_supportRandomSeed);
  m_championsRandomizer.randomize(m_championRandomSeed);
  m_bossesRandomizer.randomize(m_bossRandomSeed);

  const std::pair<std::shared_ptr<SpawnerFamily> (SpawnerDef::*)(const std::string&) const,
                  std::shared_ptr<SpawnerFamily>*>
      families[] = {
          {&SpawnerDef::getMainFamily, &m_mainFamily},
          {&SpawnerDef::getSupportFamily, &m_supportFamily},
          {&SpawnerDef::getChampionFamily, &m_championFamily},
          {&SpawnerDef::getBossFamily, &m_bossFamily},
      };
  // All four families are required, even for a level without boss or champion waves, because
  // generateWave uses them untested. A null ref_def fails here on the main family.
  for (std::size_t i = 0; i < std::size(families); ++i) {
    const auto& [getter, into] = families[i];
    *into = ref_def ? ((*ref_def).*getter)(m_spawnerDefName) : nullptr;
    if (!*into) {
      throw std::runtime_error(std::string(UNIT_SPAWNER_NO_FAMILY_START) + FAMILY_NAMES[i] +
                               ERROR_NO_FAMILY_MIDDLE + m_spawnerDefName + UNIT_SPAWNER_NO_FAMILY_END);
    }
  }

  // The difficulty and the empty list must be in place before the first generateWave, which counts
  // on both. Index -1 means that no wave has been handed out.
  m_difficulty = m_diffInitial;
  m_currentWaveIndex = -1;
  m_waves.clear();
  for (int i = 0; i < m_wavesLimit; ++i) generateWave();
  updateExtraSegment();
}

std::shared_ptr<SpawnWave> UnitSpawner::spawnWave() {
  // Advanced before the top-up, so that the waves ahead are counted from the one about to be
  // returned.
  ++m_currentWaveIndex;
  updateExtraSegment();
  if (m_currentWaveIndex >= static_cast<int>(m_waves.size())) {
    // A fixed-length level has run out: the index stays at the last wave
    // handed out instead of running on with every further call.
    --m_currentWaveIndex;
    return nullptr;
  }
  return m_waves[static_cast<std::size_t>(m_currentWaveIndex)];
}

void UnitSpawner::updateExtraSegment() {
  // The count includes the current wave. With a limit of 3 and an addPortion of 5, init at index
  // -1 gets 3 + 1 = 4 and adds one wave; the first spawnWave at index 0 again gets 4 and adds the
  // fifth. With an addPortion of 0 nothing is ever missing.
  const long long ahead = static_cast<long long>(m_waves.size()) - m_currentWaveIndex;
  for (long long missing = m_wavesAddPortion - ahead; missing > 0; --missing) generateWave();
}

void UnitSpawner::generateWave() {
  // Wave numbers start at 1, while indexes into m_waves start at 0.
  const int n = static_cast<int>(m_waves.size()) + 1;
  auto wave = std::make_shared<SpawnWave>();

  // A final boss needs a fixed length, hence the test for an addPortion of 0. A wave that is both
  // boss and champion wave becomes a boss wave, and the champion generator is not used for it.
  const bool bossWave = inSeries(n, m_firstBossWave, m_bossesPeriod) ||
                        (m_finalBoss && m_wavesAddPortion == 0 && n == m_wavesLimit);
  const bool championWave = inSeries(n, m_firstChampionWave, m_championsPeriod);

  std::shared_ptr<SpawnSquad> squad;
  if (bossWave) {
    squad = generateBoss(1, m_bossFamily->getGeneration(m_difficulty), m_bossesRandomizer);
    if (!squad) traceNoUnits(BOSS);
  } else if (championWave) {
    squad = generateBoss(1, m_championFamily->getGeneration(m_difficulty), m_championsRandomizer);
    if (!squad) traceNoUnits(CHAMPION);
  } else {
    // Before the first support wave the support generator is not touched.
    bool support = false;
    if (n >= m_firstSupportWave) support = m_supportRandomizer.normalizedRandom() < m_supportProbability;

    double mainBudget = m_difficulty;
    std::shared_ptr<SpawnSquad> supportSquad;
    if (support) {
      // A support squad takes half the points and the main squad the rest, so a difficulty of 10
      // is split 5 and 5. The tiers are still chosen by the full difficulty.
      const double supportBudget = m_difficulty * 0.5;
      mainBudget = m_difficulty - supportBudget;
      supportSquad = generateSquad(supportBudget, 1, MAX_SQUAD_SIZE,
                                   m_supportFamily->getGeneration(m_difficulty), m_supportRandomizer);
      if (!supportSquad) traceNoUnits(SUPPORT);
    }
    squad = generateSquad(mainBudget, 1, MAX_SQUAD_SIZE, m_mainFamily->getGeneration(m_difficulty),
                          m_mainRandomizer);
    if (!squad) traceNoUnits(MAIN);

    // Equal units are joined into one squad: 3 support and 4 main units make 7. Each part was
    // capped by itself, so the sum may exceed MAX_SQUAD_SIZE.
    if (supportSquad && squad && sameUnit(*supportSquad, *squad)) {
      squad->number += supportSquad->number;
    } else {
      // supportSquad is null in a wave without support, which addSquad ignores. If only the main
      // squad failed, the support squad still goes in alone.
      wave->addSquad(supportSquad);
    }
  }
  wave->addSquad(squad);

  // A wave fixed in the file stands in for the generated one; the draws above
  // still happened, so the waves after it do not shift.
  if (const auto custom = m_customWaves.find(n); custom != m_customWaves.end()) wave = custom->second;
  // Set on custom waves too, because currentGeneration picks the tier by it. With initial 10 and
  // step 2, wave 3 gets 14 whether it is custom or not.
  wave->difficulty = m_difficulty;
  m_waves.push_back(wave);
  m_difficulty += m_diffAddStep;
}

std::shared_ptr<SpawnSquad> UnitSpawner::generateSquad(double budget, int level, int maximum,
                                                       const ActorRefs* units, math::Randomizer& generator) {
  // A missing tier counts as an empty list. The generator is still called with 0, and the range
  // test below then returns null whatever it answers.
  const std::size_t count = units ? units->size() : 0;
  const int index = generator.random(static_cast<std::int32_t>(count));
  if (index < 0 || static_cast<std::size_t>(index) >= count) return nullptr;

  auto squad = std::make_shared<SpawnSquad>();
  squad->unit = (*units)[static_cast<std::size_t>(index)];
  squad->level = level;
  // In floating point, clamped before it becomes an integer: an unknown unit
  // (cost 0) or a negative, NaN or huge quotient must not reach the conversion.
  const double cost = ref_def ? ref_def->getUnitDifficulty(*squad->unit) : 0;
  // A budget of 10 at cost 3 gives 3 units. A budget of 2 gives 0, which the lower bound below
  // raises to 1, so a drawn squad is never empty.
  double quotient = cost == 0 ? 0 : std::floor(budget / cost);
  if (!std::isfinite(quotient)) quotient = 0;
  quotient = std::min(quotient, static_cast<double>(maximum));
  // Applied after the upper bound, so the result is at least 1 even for a maximum below that.
  quotient = std::max(quotient, 1.0);
  squad->number = static_cast<int>(quotient);
  return squad;
}

std::shared_ptr<SpawnSquad> UnitSpawner::generateBoss(int level, const ActorRefs* units,
                                                      math::Randomizer& generator) {
  // Unlike generateSquad, this returns before the generator is called when there is no tier. The
  // squad's number is fixed at 1, whatever the unit costs.
  if (!units) return nullptr;
  const int index = generator.random(static_cast<std::int32_t>(units->size()));
  if (index < 0 || static_cast<std::size_t>(index) >= units->size()) return nullptr;
  auto squad = std::make_shared<SpawnSquad>();
  squad->unit = (*units)[static_cast<std::size_t>(index)];
  squad->level = level;
  squad->number = 1;
  return squad;
}

std::shared_ptr<SpawnWave> UnitSpawner::getWaveByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(m_waves.size())) return nullptr;
  return m_waves[static_cast<std::size_t>(index)];
}

// Counts from firstIndex through the waves made so far, so with an addPortion the result does not
// cover waves still to come. An index past the end gives 0.
int UnitSpawner::getUnitsNum(int kind, int firstIndex) const {
  if (firstIndex < 0 || !ref_def) return 0;
  // Summed as long long because quantities from the file can reach the int limit; the total is
  // clamped on return.
  long long sum = 0;
  for (std::size_t i = static_cast<std::size_t>(firstIndex); i < m_waves.size(); ++i) {
    for (const std::shared_ptr<SpawnSquad>& squad : m_waves[i]->m_squads) {
      // A squad read with a quantity of 0 or less places no unit, so it
      // takes nothing off the count either.
      if (squad->unit && squad->number > 0 && ref_def->isUnitType(squad->unit->subName, kind))
        sum += squad->number;
    }
  }
  return clampToInt(sum);
}

const ActorRefs* UnitSpawner::currentGeneration(const std::shared_ptr<SpawnerFamily>& family) const {
  // Uses the difficulty stored in the current wave, as m_difficulty already belongs to the next
  // wave to be made: after ten waves from 10 in steps of 2 it is 30, while the first wave has 10.
  // Before the first spawnWave there is no wave and the result is null.
  const std::shared_ptr<SpawnWave> wave = getWaveByIndex(m_currentWaveIndex);
  if (!wave || !family) return nullptr;
  return family->getGeneration(wave->difficulty);
}

const ActorRefs* UnitSpawner::get_curMainUnits() const { return currentGeneration(m_mainFamily); }

const ActorRefs* UnitSpawner::get_curSupportUnits() const {
  static const ActorRefs NONE;
  // The index plus 1 is the wave number. Before support starts the answer is an empty list, not
  // null; being static, it stays valid after the call.
  if (static_cast<long long>(m_currentWaveIndex) + 1 < m_firstSupportWave) return &NONE;
  return currentGeneration(m_supportFamily);
}

const ActorRefs* UnitSpawner::get_curChampionUnits() const { return currentGeneration(m_championFamily); }

const ActorRefs* UnitSpawner::get_curBossUnits() const { return currentGeneration(m_bossFamily); }

void UnitSpawner::traceNoUnits(Family family) {
  // One line per family for the life of this spawner, so a level that keeps adding waves does not
  // repeat it. The difficulty printed is that of the wave being made, since generateWave raises it
  // only at its end.
  if (m_tracedNoUnits[family]) return;
  m_tracedNoUnits[family] = true;
  std::ostringstream line;
  line << TRACE_NO_UNITS_START << FAMILY_NAMES[family] << TRACE_NO_UNITS_MIDDLE << m_spawnerDefName
       << TRACE_NO_UNITS_END << " (difficulty " << m_difficulty << ")";
  platform::trace(line.str());
}

}  // namespace veltmark::tdengine::spawner
