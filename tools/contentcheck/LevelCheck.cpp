/*
 * Checks the campaign's map and enemies files by running them through the game's own readers, wave
 * spawner and mission world, and answers the faults as text in the order they are found. A pass
 * over the level numbers draws the waves first, then reads the map, then holds both against the
 * opening schedule, which is probed once before the pass. Each level leaves its mean enemy hit
 * points behind, and these are compared once the pass is done. Inside the map check, cliff faces
 * are laid before anything reads tiles, and trial missions start only when the ways hold and the
 * size is right. Failed loads and thrown errors become faults, and the steps that depend on them
 * are skipped.
 */
#include "contentcheck/LevelCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "badges/Badges.h"
#include "metagame/MissionRestrictions.h"
#include "metagame/PlayerBonuses.h"
#include "mission/Mission.h"
#include "mission/MissionDef.h"
#include "mission/mapview/GroundSlivers.h"
#include "purchases/PremiumCurrency.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/actor/database/ReferenceNumbers.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/tdengine/MapWorld.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/map/XmlMapConvertor.h"
#include "veltmark/tdengine/spawner/SpawnSquad.h"
#include "veltmark/tdengine/spawner/SpawnWave.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"
#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlElement.h"
#include "veltmark/xml/XmlReader.h"

namespace contentcheck {

// The checker's own names, apart from those of the definition files' checks.
namespace levels {
namespace {

namespace fs = std::filesystem;
using veltmark::actor::database::ActorDef;
using veltmark::actor::database::ActorsDataBase;
using veltmark::actor::database::ReferenceNumbers;
using veltmark::tdengine::TowerDefenseWorld;
using veltmark::tdengine::map::TDMap;
using veltmark::xml::XmlDocument;
using veltmark::xml::XmlElement;
using veltmark::xml::XmlReader;

// Indexed by level minus one, so level 15 has 35 waves. If LEVEL_COUNT grew without new numbers
// here, the array would fill up with zeros and the added levels would be expected to have no
// waves.
constexpr std::array<int, LEVEL_COUNT> WAVE_COUNTS = {8,  12, 15, 15, 15, 25, 20, 20, 25, 20, 20, 25,
                                                      20, 20, 35, 20, 20, 30, 20, 20, 25, 20, 20, 25};
constexpr int MAP_COLS = 28;
constexpr int MAP_ROWS = 23;
constexpr int FEWEST_GEMS = 3;
constexpr int MOST_GEMS = 9;
constexpr int MOST_ENTRANCES = 4;
// Both the chapter's setting name and the difficulty averages group the levels by this number.
constexpr int LEVELS_PER_CHAPTER = 3;
// Room for towers beside the gems' way: cells by day, lit cells at night.
constexpr int TOWER_CELLS_BY_DAY = 12;
constexpr int LIT_TOWER_CELLS_AT_NIGHT = 4;
// Measured in tiles from the centre of a tower's footprint to the centre of a tile on the way.
constexpr double TOWER_REACH = 5;
// More waves than any level could have (the spawner refuses them too).
constexpr double MOST_WAVES = veltmark::tdengine::spawner::UnitSpawner::MOST_WAVES;
// The campaign's latest point to probe the schedule with.
constexpr int LAST_SCHEDULED_WAVE = 60;

const char* const ROAD = "road";
const char* const WATER = "hole";
// The smallest block of one kind that reads as pasted in when its edges run straight.
constexpr int PLAIN_BLOCK = 3;
const char* const WALL = "wall";
const char* const CAVE = "cave";
const char* const FOREST = "forestPlot";
const char* const SPAWN_TILE = "spawnTile";
// The schedule knows the king's forms by this one name, while the unit types carry longer names
// that share the prefix below.
const char* const DWARF_KINGS = "theDwarfKings";
const char* const DWARF_KING_PREFIX = "theDwarfKing";
const char* const DOES_NOT_LOAD = "does not load: ";
const char* const SEIZE_SPAWNS = "spawnUnitsOnSeize";
const char* const TREASURE_CHEST = "treasureChest";
const char* const SACRED_STONE = "sacredStoneBuilding";
// The levels whose badges count a treasure chest or the sacred stones.
constexpr int FIRST_CHEST_LEVEL = 19;
constexpr int LAST_CHEST_LEVEL = 21;
constexpr int FIRST_STONE_LEVEL = 16;
constexpr int LAST_STONE_LEVEL = 18;
// The first mission's tutorial points at three tower spots, by their centres.
constexpr int TUTORIAL_LEVEL = 1;
constexpr std::array<std::pair<int, int>, 3> TUTORIAL_TOWER_CENTRES = {{{9, 9}, {8, 11}, {9, 13}}};

std::string tileText(int col, int row) {
  return "(" + std::to_string(col) + ", " + std::to_string(row) + ")";
}

// Whole values print without decimals. The bound of 1e15 keeps the cast within a long long;
// infinity fails that bound and NaN fails the first comparison, so both go to the stream, where
// 0.1234567 becomes 0.123457.
std::string number(double value) {
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  std::ostringstream out;
  out.precision(6);
  out << value;
  return out.str();
}

std::string quote(const std::string& text) { return "\"" + text + "\""; }

// Integer division groups the levels: level 3 gives 2 / 3 + 1 = 1 and so "default", level 4 gives
// 3 / 3 + 1 = 2 and so "chapter2".
std::string chapterSetting(int level) {
  const int chapter = (level - 1) / LEVELS_PER_CHAPTER + 1;
  return chapter == 1 ? "default" : "chapter" + std::to_string(chapter);
}

// The schedule's name of a unit: the dwarf king's forms go by their group's.
std::string scheduleId(const std::string& subName) {
  return subName.starts_with(DWARF_KING_PREFIX) ? DWARF_KINGS : subName;
}

// Both count from 1 as the faults print them, but wave 0 is possible: it stands for an identifier
// that opens with the mission, before its first wave.
struct Point {
  int mission = 0;
  int wave = 0;
};

// The campaign point at which each identifier opens, read from the mission
// restrictions themselves: the first point at which it is available.
std::map<std::string, Point> readSchedule(const std::set<std::string>& ids) {
  std::map<std::string, Point> openings;
  auto restrictions = veltmark::core::create<metagame::MissionRestrictions>();
  std::set<std::string> pending;
  // This is the state at the very start of the campaign. Identifiers available here get no entry
  // in the answer, so a lookup that finds nothing must not be read as "opens at mission 0".
  restrictions->updateRestrictions(0, -1);
  for (const std::string& id : ids) {
    if (!restrictions->checkIDAvailable(id)) pending.insert(id);
  }
  // The restrictions count missions and waves from zero, so mission 4 wave 6 is asked as (3, 5)
  // and wave 0 as -1. Going forward in campaign order makes the first hit the opening. Identifiers
  // still pending after the last mission stay out of the answer too.
  for (int mission = 1; mission <= LEVEL_COUNT && !pending.empty(); ++mission) {
    for (int wave = 0; wave <= LAST_SCHEDULED_WAVE && !pending.empty(); ++wave) {
      restrictions->updateRestrictions(mission - 1, wave - 1);
      for (auto it = pending.begin(); it != pending.end();) {
        if (restrictions->checkIDAvailable(*it)) {
          openings[*it] = {mission, wave};
          // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
          it = pending.erase(it);
        } else {
          ++it;
        }
      }
    }
  }
  restrictions->dispose();
  return openings;
}

// A breadth-first field over one path layer of a map, the way walkers move
// on it: -1 impassable, 0 not reached, 1 at a source, one more a step away.
class Field {
 public:
  // Takes a snapshot of which tiles the layer passes, so later changes to the map's tiles do not
  // show in the field. A map without the layer gets a field that moves straight only.
  Field(const TDMap& map, const std::string& layerId)
      : m_cols(map.get_bounds().cols), m_rows(map.get_bounds().rows) {
    m_marks.assign(static_cast<std::size_t>(m_cols * m_rows), 0);
    for (int col = 0; col < m_cols; ++col) {
      for (int row = 0; row < m_rows; ++row) {
        if (!map.getTile(col, row)->isPassable(layerId)) m_marks[index(col, row)] = -1;
      }
    }
    if (const auto layer = map.getPathLayer(layerId)) m_diagonal = layer->get_diagonalMoves();
    // The untouched copy lets spread start afresh and lets passable answer the same before and
    // after a spread.
    m_passable = m_marks;
  }

  // Tiles outside the map count as impassable, so callers may ask about any column and row.
  bool passable(int col, int row) const { return inside(col, row) && m_passable[index(col, row)] != -1; }
  bool reached(int col, int row) const { return inside(col, row) && m_marks[index(col, row)] > 0; }

  // Marks from the given tiles (plain indexes); impassable ones are skipped.
  void spread(const std::vector<int>& sources) {
    // Forgetting the earlier marks lets one field serve several entrances in turn, with no
    // entrance profiting from the reach of another.
    m_marks = m_passable;
    std::deque<int> queue;
    for (const int source : sources) {
      // A mark other than 0 means impassable (-1) or already queued as a source (1), so duplicates
      // in the list do no harm.
      if (source < 0 || source >= m_cols * m_rows || m_marks[static_cast<std::size_t>(source)] != 0) continue;
      m_marks[static_cast<std::size_t>(source)] = 1;
      queue.push_back(source);
    }
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      // Undoes col + row * cols: on a map 28 columns wide, index 61 is column 61 % 28 = 5 and row
      // 61 / 28 = 2.
      const int c = at % m_cols;
      const int r = at / m_cols;
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          if ((dr == 0 && dc == 0) || !inside(c + dc, r + dr)) continue;
          // Going from (4, 4) to (5, 5) needs both (4, 5) and (5, 4) passable. The same two
          // corners are tested for the step back, so reach between two tiles holds in both
          // directions.
          if (dr != 0 && dc != 0) {
            // A diagonal step may not cut an impassable corner.
            if (!m_diagonal || !passable(c, r + dr) || !passable(c + dc, r)) continue;
          }
          int& mark = m_marks[index(c + dc, r + dr)];
          // Skips impassable tiles and those already marked. As the queue is first in, first out,
          // the first mark a tile gets is its smallest.
          if (mark != 0) continue;
          mark = m_marks[static_cast<std::size_t>(at)] + 1;
          queue.push_back((c + dc) + (r + dr) * m_cols);
        }
      }
    }
  }

 private:
  bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < m_cols && row < m_rows; }
  std::size_t index(int col, int row) const { return static_cast<std::size_t>(col + row * m_cols); }

  int m_cols;
  int m_rows;
  bool m_diagonal = false;
  std::vector<int> m_passable;
  std::vector<int> m_marks;
};

// One wave as the spawner made it, with what else comes with it.
struct WaveUnits {
  // Units of the wave's squads by sub-name.
  std::map<std::string, int> squads;
  // The main and support lists the wave was drawn from.
  std::set<std::string> tiers;
  // The sum over the squads of number times the unit's default hit points; summoned units are not
  // counted.
  double hitPoints = 0;
};

// What one level brings, read from its enemies file.
struct LevelWaves {
  // Stays false when the wave count is refused or the spawner cannot read the file. The caller
  // then skips the schedule, the averages and the trial missions for the level.
  bool read = false;
  int limit = 0;
  std::vector<WaveUnits> waves;
};

// How a unit first came in a level: the wave and what brought it.
struct Appearance {
  // The wave counts from 1. The text is empty for a unit that came in a squad, otherwise it starts
  // with a space so that it can follow the unit's name in a fault.
  int wave = 0;
  std::string how;
};

// Holds the state of one run: the faults, the schedule and the cache of what types make. The
// inputs are kept by reference and must outlive the checker; run is meant to be called once, since
// a second call would add to the same faults.
class LevelChecker {
 public:
  explicit LevelChecker(const LevelInputs& inputs) : m_in(inputs) {}

  std::vector<Fault> run() {
    // Must come before the first use of unitsMadeBy, which can look only into lists whose names
    // are known and keeps its answers.
    collectReferenceLists();
    // The group's name is not taken from the unit types, so it is added by hand to get an opening
    // of its own.
    std::set<std::string> ids{DWARF_KINGS};
    for (const auto& [name, subTypes] : m_in.db.get_actorTypeDefs()) {
      if (name != TowerDefenseWorld::UNIT_TYPE && name != TowerDefenseWorld::BUILDING_TYPE) continue;
      for (const auto& [subName, def] : subTypes) ids.insert(subName);
    }
    m_schedule = readSchedule(ids);

    std::map<int, double> meanHitPoints;
    // Shared by all levels, so that an id used twice is found across files.
    std::map<std::string, std::string> mapIds;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
      const std::string mapFile = "maps/Map_" + std::to_string(level) + ".xml";
      const std::string enemiesFile = "maps/Enemies_" + std::to_string(level) + ".xml";
      const bool hasMap = fs::exists(fs::path(m_in.folder) / mapFile);
      const bool hasEnemies = fs::exists(fs::path(m_in.folder) / enemiesFile);
      // A level with neither file is skipped unless all are demanded. If just one of the two is
      // there, the level is checked and the absent one is told as not loading.
      if (!hasMap && !hasEnemies && !m_in.allLevels) continue;
      // Both files are loaded before either is checked, so a bad enemies file does not hide a bad
      // map.
      const auto enemies = load(enemiesFile);
      const auto map = load(mapFile);
      LevelWaves waves;
      if (enemies) waves = checkWaves(level, enemiesFile, *enemies);
      std::vector<std::string> buildings;
      // The missions that test the room for towers need waves that read.
      if (map) buildings = checkMap(level, mapFile, *map, waves.read ? enemies.get() : nullptr, mapIds);
      // Runs even if the map did not load; the list of buildings is then empty and the squads
      // alone are held against the schedule.
      if (waves.read) checkSchedule(level, enemiesFile, waves, buildings);
      // A level without waves has no mean; leaving it out avoids a division by zero and keeps a
      // false 0 from the comparison of levels.
      if (waves.read && !waves.waves.empty()) {
        double total = 0;
        for (const WaveUnits& wave : waves.waves) total += wave.hitPoints;
        meanHitPoints[level] = total / static_cast<double>(waves.waves.size());
      }
    }
    checkDifficultyRise(meanHitPoints);
    return m_faults;
  }

 private:
  void fault(const std::string& file, const std::string& where, const std::string& what) {
    m_faults.push_back({file, where, what});
  }

  // Answers null after recording the fault, so callers need only test the pointer.
  std::shared_ptr<XmlDocument> load(const std::string& file) {
    std::string error;
    auto document = XmlDocument::load((fs::path(m_in.folder) / file).string(), &error);
    if (!document) fault(file, "", DOES_NOT_LOAD + error);
    return document;
  }

  // ---- what units bring ------------------------------------------------------

  void collectReferenceLists() {
    // A definition answers its references only by list name, so the names are first gathered from
    // the actors document itself. What is merely dropped does not count as made, hence the erased
    // name.
    walkLists(m_in.actors.root());
    m_lists.erase("drop");
  }

  // Goes down into every element, since the definitions, and the reference blocks within them, may
  // sit at any depth.
  void walkLists(const XmlElement& element) {
    for (const XmlElement& child : element.children()) {
      if (child.name() == "actorReferences") {
        for (const XmlElement& list : child.children()) m_lists.insert(list.name());
      }
      walkLists(child);
    }
  }

  // Every unit a type makes, directly or through what it makes, itself too
  // when it is a unit.
  const std::set<std::string>& unitsMadeBy(const std::string& name, const std::string& subName) {
    // Answers are cached under "type/sub-name". The reference handed out stays valid while others
    // are added, because std::map does not move its entries.
    const std::string key = name + "/" + subName;
    if (const auto found = m_made.find(key); found != m_made.end()) return found->second;
    std::set<std::string> units;
    // Types may name each other in a ring: if A makes B and B makes A, the second visit to A is
    // refused here and the walk ends.
    std::set<std::string> seen{key};
    std::vector<std::pair<std::string, std::string>> pending{{name, subName}};
    while (!pending.empty()) {
      // A copy, not a reference, as the element it comes from is removed on the next line.
      const auto [typeName, typeSub] = pending.back();
      pending.pop_back();
      // Comes before the lookup of the definition, so a unit that is named but not defined is
      // still part of the answer.
      if (typeName == TowerDefenseWorld::UNIT_TYPE) units.insert(typeSub);
      const std::shared_ptr<ActorDef> def = m_in.db.getActorTypeDef(typeName, typeSub);
      if (!def) continue;
      for (const std::string& list : m_lists) {
        const ActorDef::ActorRefs* references = def->getActorsRefs(list);
        if (references == nullptr) continue;
        for (const auto& reference : *references) {
          if (!reference || reference->subName.empty()) continue;
          if (seen.insert(reference->name + "/" + reference->subName).second)
            pending.emplace_back(reference->name, reference->subName);
        }
      }
    }
    return m_made[key] = std::move(units);
  }

  // Answers 0 for an unknown unit and for one without a default "hp", so such units do not weigh
  // in the level's mean.
  double hitPoints(const std::string& subName) const {
    const std::shared_ptr<ActorDef> def = m_in.db.getActorTypeDef(TowerDefenseWorld::UNIT_TYPE, subName);
    const auto parameter = def ? def->getParameterDef("hp") : nullptr;
    return parameter && parameter->hasDefaultValue() ? parameter->defaultValue : 0;
  }

  // ---- waves -------------------------------------------------------------------

  LevelWaves checkWaves(int level, const std::string& file, const XmlDocument& document) {
    // Returned unfinished on the early exits below, with read still false.
    LevelWaves result;
    // The spawner makes every wave of the file at once: a count far beyond
    // any level is told, not made.
    if (const XmlElement count = document.root().firstChild("wavesNumber")) {
      const std::optional<double> limit = count.attributeNumber("limit");
      // Just an excessive limit is stopped here. A missing or unreadable one is left for the
      // spawner's own reader.
      if (limit && *limit > MOST_WAVES) {
        fault(file, "wavesNumber",
              "the level has " + number(*limit) + " waves, not " + std::to_string(levelWaveCount(level)));
        return result;
      }
    }
    veltmark::tdengine::spawner::UnitSpawner spawner(m_in.spawnerDef);
    try {
      spawner.setData(document);
    } catch (const std::exception& error) {
      fault(file, "", error.what());
      return result;
    }
    // From here on the waves count as read, even if their number is wrong: the faults below do not
    // stop the later checks.
    result.read = true;
    result.limit = spawner.get_wavesLimit();
    const int wanted = levelWaveCount(level);
    if (spawner.m_wavesAddPortion != 0)
      fault(file, "wavesNumber",
            "addPortion is " + std::to_string(spawner.m_wavesAddPortion) + ", so the level never ends");
    if (result.limit != wanted)
      fault(file, "wavesNumber",
            "the level has " + std::to_string(result.limit) + " waves, not " + std::to_string(wanted));

    const auto& spawnerDef = *m_in.spawnerDef;
    // Waves come from the spawner one after another and cannot be asked for by number, so all are
    // drawn in order, up to the limit in the file and not the wanted count.
    for (int index = 0; index < result.limit; ++index) {
      const std::shared_ptr<veltmark::tdengine::spawner::SpawnWave> wave = spawner.spawnWave();
      if (!wave) break;
      WaveUnits units;
      // The spawner's current lists are read right after spawnWave, before the next call can
      // change them. Either may be null.
      for (const auto* tier : {spawner.get_curMainUnits(), spawner.get_curSupportUnits()}) {
        if (tier == nullptr) continue;
        for (const auto& unit : *tier) {
          if (unit) units.tiers.insert(unit->subName);
        }
      }
      const std::string where = "wave " + std::to_string(index + 1);
      int count = 0;
      std::string champion;
      for (const auto& squad : wave->m_squads) {
        // Squads without a unit or with no units in them are passed over, so a wave made up of
        // them alone is told as empty below.
        if (!squad || !squad->unit || squad->number <= 0) continue;
        const auto& unit = *squad->unit;
        // A unit that is not defined is told and not counted. If the wave holds nothing else, it
        // is told as empty as well.
        if (unit.name != TowerDefenseWorld::UNIT_TYPE || !m_in.db.getActorTypeDef(unit.name, unit.subName)) {
          fault(file, "",
                where + " names " + quote(unit.name) + " / " + quote(unit.subName) +
                    ", which is not a unit type");
          continue;
        }
        // Several squads of one unit add up: squads of 3 and 5 make 8.
        units.squads[unit.subName] += squad->number;
        units.hitPoints += squad->number * hitPoints(unit.subName);
        count += squad->number;
        if (spawnerDef.isChampion(unit.subName)) champion = unit.subName;
      }
      if (count == 0) fault(file, "", where + " is empty");
      // The count includes the champion, so a lone one gives 1 and passes. Two champions give 2,
      // told as a champion with 1 more.
      if (!champion.empty() && count > 1)
        fault(file, "",
              where + " brings the champion " + champion + " with " + std::to_string(count - 1) +
                  " more units; a champion comes alone");
      // Every wave drawn is kept, even an empty or faulty one, so that position plus one remains
      // the wave's number.
      result.waves.push_back(std::move(units));
    }

    // A level on which a boss opens ends with its boss wave.
    bool bossLevel = false;
    // The schedule and not the level number decides what a boss level is, so moving a boss's
    // opening moves this demand with it.
    for (const auto& [id, point] : m_schedule) {
      if (point.mission == level && (id == DWARF_KINGS || spawnerDef.isBoss(id))) bossLevel = true;
    }
    if (bossLevel) {
      if (!spawner.m_finalBoss)
        fault(file, "bossWaves", "finalBoss is off; a boss level ends with its boss wave");
      bool boss = false;
      // Asking for the last of no waves would be undefined; a boss level without waves falls
      // through to the fault below.
      if (!result.waves.empty()) {
        // One boss among the last wave's squads is enough; its number and company are not looked
        // at here.
        for (const auto& [subName, count] : result.waves.back().squads)
          boss = boss || spawnerDef.isBoss(subName);
      }
      if (!boss)
        fault(file, "bossWaves",
              "the last wave (" + std::to_string(result.waves.size()) +
                  ") brings no boss; a boss level ends with its boss wave");
    }
    return result;
  }

  // ---- the schedule --------------------------------------------------------------

  void checkSchedule(int level, const std::string& file, const LevelWaves& waves,
                     const std::vector<std::string>& buildings) {
    // The first wave of each unit, under the schedule's name, so that all the dwarf king's forms
    // share one entry.
    std::map<std::string, Appearance> first;
    // An earlier wave replaces a later one. On a tie the first report stays, and with it the text
    // of how the unit came.
    const auto seen = [&](const std::string& subName, int wave, const std::string& how) {
      const std::string id = scheduleId(subName);
      const auto found = first.find(id);
      if (found == first.end() || found->second.wave > wave) first[id] = {wave, how};
    };
    // The buildings' levels that send units at a wave's start.
    std::vector<std::string> senders;
    // A building can turn into others while the level runs, so each level it can reach is taken as
    // a sender from the first wave on.
    for (const std::string& building : buildings) {
      for (const std::string& chainLevel : buildingChain(building)) {
        const auto def = m_in.db.getActorTypeDef(TowerDefenseWorld::BUILDING_TYPE, chainLevel);
        const auto seize = def ? def->getParameterDef(SEIZE_SPAWNS) : nullptr;
        // Only a default of exactly 1 takes a level out of the senders; one without the parameter
        // or without a default stays in.
        if (seize && seize->hasDefaultValue() && seize->defaultValue == 1) continue;
        senders.push_back(chainLevel);
      }
    }
    for (std::size_t index = 0; index < waves.waves.size(); ++index) {
      const int wave = static_cast<int>(index) + 1;
      const WaveUnits& units = waves.waves[index];
      for (const auto& [subName, count] : units.squads) {
        // The answer contains the unit itself, which gets an empty text; what it makes is credited
        // to the same wave as the one that brings it.
        for (const std::string& made : unitsMadeBy(TowerDefenseWorld::UNIT_TYPE, subName))
          seen(made, wave, made == subName ? "" : " (summoned by " + subName + ")");
      }
      // Squads are looked at before senders, so a unit that both bring in the same wave is told as
      // the squad's.
      for (const std::string& sender : senders) {
        for (const std::string& sent : sentUnits(sender, units.tiers)) {
          for (const std::string& made : unitsMadeBy(TowerDefenseWorld::UNIT_TYPE, sent))
            seen(made, wave, " (sent by the building " + sender + ")");
        }
      }
    }
    // Covers the openings of all missions, not just this level's, so that a unit of a later
    // mission turning up here is found.
    for (const auto& [id, point] : m_schedule) {
      // The schedule holds buildings as well; these are checked against the map in checkObjects.
      if (!isScheduledUnit(id)) continue;
      const auto found = first.find(id);
      const std::string opens = "; the schedule opens it at mission " + std::to_string(point.mission) +
                                " wave " + std::to_string(point.wave);
      if (found != first.end()) {
        // For an opening at mission 4 wave 6, any appearance on level 3 is early; on level 4, wave
        // 5 is early, wave 7 late and wave 6 right. On level 5 it may come at any wave.
        const bool early =
            level < point.mission || (level == point.mission && found->second.wave < point.wave);
        const bool late = level == point.mission && found->second.wave > point.wave;
        if (early || late)
          fault(file, "",
                id + found->second.how + " first appears in wave " + std::to_string(found->second.wave) +
                    opens);
      } else if (level == point.mission) {
        // Being absent is a fault only on the opening level; other levels are free to leave the
        // unit out.
        fault(file, "", id + " never appears" + opens);
      }
    }
  }

  // Tells units from the other names in the schedule. The dwarf kings' group has no type of that
  // name, so it counts if any unit carries the prefix.
  bool isScheduledUnit(const std::string& id) const {
    const auto& types = m_in.db.get_actorTypeDefs();
    const auto units = types.find(TowerDefenseWorld::UNIT_TYPE);
    if (units == types.end()) return false;
    if (id == DWARF_KINGS) {
      return std::any_of(units->second.begin(), units->second.end(),
                         [](const auto& entry) { return entry.first.starts_with(DWARF_KING_PREFIX); });
    }
    return units->second.contains(id);
  }

  // Follows the first "transformTo" reference from level to level: if A turns into B and B into C,
  // the answer is A, B, C. An undefined level ends the chain, and the set stops a chain that
  // returns to an earlier level.
  std::vector<std::string> buildingChain(const std::string& first) const {
    std::vector<std::string> chain;
    std::set<std::string> seen;
    for (std::string at = first; !at.empty() && seen.insert(at).second;) {
      const auto def = m_in.db.getActorTypeDef(TowerDefenseWorld::BUILDING_TYPE, at);
      if (!def) break;
      chain.push_back(at);
      const ActorDef::ActorRefs* next = def->getActorsRefs("transformTo");
      // An empty name, from a missing list, an empty one or a null first entry, ends the loop.
      at = next && !next->empty() && next->front() ? next->front()->subName : "";
    }
    return chain;
  }

  // The units a building may send at a wave's start: those of its list that
  // the wave's lists hold, else its default.
  std::vector<std::string> sentUnits(const std::string& building, const std::set<std::string>& tiers) const {
    // A building without a "unitsToSpawn" list sends nothing, even if it names a default.
    const auto def = m_in.db.getActorTypeDef(TowerDefenseWorld::BUILDING_TYPE, building);
    if (!def) return {};
    std::vector<std::string> sent;
    if (const ActorDef::ActorRefs* list = def->getActorsRefs("unitsToSpawn")) {
      for (const auto& unit : *list) {
        if (unit && tiers.contains(unit->subName)) sent.push_back(unit->subName);
      }
      // The default steps in only if no unit of the list is in the wave's lists. With a list of A
      // and B and a wave drawn from B and C, B alone is sent.
      if (sent.empty()) {
        if (const ActorDef::ActorRefs* defaults = def->getActorsRefs("defaultUnitToSpawn")) {
          for (const auto& unit : *defaults) {
            if (unit) sent.push_back(unit->subName);
          }
        }
      }
    }
    return sent;
  }

  // ---- maps ------------------------------------------------------------------------

  // Answers the sub-names of the buildings standing on the map.
  std::vector<std::string> checkMap(int level, const std::string& file, const XmlDocument& document,
                                    const XmlDocument* enemies, std::map<std::string, std::string>& mapIds) {
    // The map is disposed by hand on every way out of this method, which is why the error branch
    // does so too.
    auto map = veltmark::core::create<TDMap>(m_in.mapDef);
    try {
      veltmark::tdengine::map::XmlMapConvertor().setData(document, *map);
    } catch (const std::exception& error) {
      fault(file, "", error.what());
      map->dispose();
      return {};
    }
    const auto& bounds = map->get_bounds();
    // A map of another size still goes through the other checks, because they use its own bounds;
    // just the trial missions are left out.
    const bool sized = bounds.cols == MAP_COLS && bounds.rows == MAP_ROWS;
    if (!sized)
      fault(file, "size",
            "the map is " + std::to_string(bounds.cols) + " x " + std::to_string(bounds.rows) +
                " tiles, not " + std::to_string(MAP_COLS) + " x " + std::to_string(MAP_ROWS));
    // A map without an id is told here and kept out of the shared ids, so two of them are not also
    // told as sharing one. Emplacing leaves the first owner in place, so a third map with the same
    // id names the first file.
    if (map->id.empty()) {
      fault(file, "description", "the map has no id");
    } else if (const auto [other, fresh] = mapIds.emplace(map->id, file); !fresh) {
      fault(file, "description", "the id " + quote(map->id) + " is also the id of " + other->second);
    }
    if (map->settingId != chapterSetting(level))
      fault(file, "setting",
            quote(map->settingId) + " is not the chapter's setting " + quote(chapterSetting(level)));
    // Changes the map's tiles, so it has to precede the checks below: shapes, slivers and ways are
    // all to be judged with the cliff faces in place.
    layWalls(file, *map);
    checkShapes(file, *map);
    checkSlivers(file, *map);

    // False after any fault found among entrances, gems or ways, a wrong number of gems included.
    // The trial missions are then not started.
    const bool waysHold = checkWays(file, *map);
    std::vector<std::string> buildings = checkObjects(level, file, *map);
    checkScenery(level, file, document, *map);
    if (waysHold && sized) checkTowerRoom(level, file, document, enemies);
    map->dispose();
    return buildings;
  }

  // Ponds, rock fields and snow patches are laid tile by tile so that their
  // shores step: a region of one kind that fills a rectangle of three by three
  // tiles or more reads as a block pasted onto the map. Water always counts;
  // an upland region only where it meets upland of another kind, since roads
  // and shores keep their own edges and the upland between them is the
  // ground the map is cut from, not a patch on it.
  void checkShapes(const std::string& file, const TDMap& map) {
    const auto& bounds = map.get_bounds();
    const int cols = bounds.cols;
    const int rows = bounds.rows;
    // The same plain index as the path layers use: column plus row times the number of columns.
    const auto at = [cols](int col, int row) { return static_cast<std::size_t>(col + row * cols); };
    std::vector<std::string> kinds(static_cast<std::size_t>(cols * rows));
    std::vector<bool> upland(kinds.size(), false);
    for (int col = 0; col < cols; ++col) {
      for (int row = 0; row < rows; ++row) {
        const auto tile = map.getTile(col, row);
        if (tile->basisType) kinds[at(col, row)] = tile->basisType->id;
        upland[at(col, row)] = veltmark::tdengine::MapWorld::tileIsUpland(*tile);
      }
    }
    std::vector<bool> seen(kinds.size(), false);
    constexpr std::array<std::pair<int, int>, 4> SIDES = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    for (int row = 0; row < rows; ++row) {
      for (int col = 0; col < cols; ++col) {
        const std::string& kind = kinds[at(col, row)];
        // Roads and tiles without a type start no region. They can still end one, since their kind
        // differs from its own.
        if (seen[at(col, row)] || kind.empty() || kind == ROAD) continue;
        int left = col;
        int right = col;
        int top = row;
        int bottom = row;
        int count = 0;
        bool meetsUpland = false;
        std::vector<std::pair<int, int>> pending{{col, row}};
        // Tiles are marked when they are queued, not when they are taken, so none is queued twice
        // and the count stays exact.
        seen[at(col, row)] = true;
        while (!pending.empty()) {
          const auto [c, r] = pending.back();
          pending.pop_back();
          ++count;
          left = std::min(left, c);
          right = std::max(right, c);
          top = std::min(top, r);
          bottom = std::max(bottom, r);
          // Regions grow over sides alone, so two patches touching at a corner stay separate.
          // Neighbours off the map are skipped, and the map's border counts as no meeting.
          for (const auto& [dc, dr] : SIDES) {
            const int nc = c + dc;
            const int nr = r + dr;
            if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
            const std::string& next = kinds[at(nc, nr)];
            if (next != kind) {
              meetsUpland = meetsUpland || upland[at(nc, nr)];
            } else if (!seen[at(nc, nr)]) {
              seen[at(nc, nr)] = true;
              pending.emplace_back(nc, nr);
            }
          }
        }
        const int width = right - left + 1;
        const int height = bottom - top + 1;
        // A region fills its bounding box exactly when its count equals width times height. Twelve
        // tiles in a box of 4 by 3 are a plain rectangle; with one corner missing they are 11 and
        // pass. Long strips two tiles wide pass as well.
        if (width < PLAIN_BLOCK || height < PLAIN_BLOCK || count != width * height) continue;
        // Lowland other than water, such as the walls laid earlier, is let through whatever its
        // shape.
        if (kind != WATER && !(upland[at(col, row)] && meetsUpland)) continue;
        fault(file, "",
              "the " + kind + " at " + tileText(left, top) + " to " + tileText(right, bottom) +
                  " is a plain rectangle of " + std::to_string(width) + " x " + std::to_string(height) +
                  " tiles; its borders must step");
      }
    }
  }

  // The map picture draws an edge on each side of a tile that meets another
  // kind of ground: a wall below upland, a shore beside water. A short run
  // of tiles one tile thin between two other kinds gets edges that do not
  // meet, a seam; the picture mends the quiet ones beside water by drawing
  // them as water, and each of the rest is a fault.
  void checkSlivers(const std::string& file, const TDMap& map) {
    for (const mission::GroundSliver& sliver : mission::findGroundSlivers(mission::shownGroundKindsOf(map))) {
      fault(file, "",
            "the " + map.getTile(sliver.col, sliver.row)->basisType->id + " at " +
                tileText(sliver.col, sliver.row) + " is a sliver one tile thin between " + sliver.before +
                " and " + sliver.after + ", " + std::to_string(sliver.length) +
                " long; its edges do not meet");
    }
  }

  // For the difficulty check, which runs after the levels and knows them by number alone.
  static std::string enemiesName(int level) { return "maps/Enemies_" + std::to_string(level) + ".xml"; }

  // The map world's cliff faces: the tile below an upland tile that is not upland.
  void layWalls(const std::string& file, TDMap& map) {
    const auto& bounds = map.get_bounds();
    // Collected first and changed afterwards, so that the test of each pair sees the ground as the
    // file gave it and not a wall laid a moment before.
    std::vector<std::shared_ptr<veltmark::tdengine::map::MapTile>> walls;
    for (int col = 0; col < bounds.cols; ++col) {
      // The last row is left out as an upper tile, having none below it.
      for (int row = 0; row + 1 < bounds.rows; ++row) {
        const auto lower = map.getTile(col, row + 1);
        if (veltmark::tdengine::MapWorld::tileIsUpland(*map.getTile(col, row)) &&
            !veltmark::tdengine::MapWorld::tileIsUpland(*lower))
          walls.push_back(lower);
      }
    }
    // A map definition without the wall type is a fault only if the map has an upland edge that
    // needs one.
    if (walls.empty()) return;
    const auto wall = m_in.mapDef->getTileTypeById(WALL);
    if (!wall) {
      fault(file, "", "the map has upland edges and the map definition no tile type \"wall\"");
      return;
    }
    for (const auto& tile : walls) tile->setType(wall);
  }

  // Entries are plain tile indexes. An absent layer gives an empty list, so callers need no test
  // of their own.
  std::vector<int> entries(const TDMap& map, const std::string& layerId) const {
    const auto layer = map.getPathLayer(layerId);
    return layer ? layer->back.getEntries() : std::vector<int>{};
  }

  std::vector<int> exits(const TDMap& map, const std::string& layerId) const {
    const auto layer = map.getPathLayer(layerId);
    return layer ? layer->back.getExits() : std::vector<int>{};
  }

  // Entrances, gems and every standard way: false when a way is broken.
  bool checkWays(const std::string& file, const TDMap& map) {
    // The answer compares the number of faults before and after, so whatever is told in between,
    // here or in reachAll, makes it false.
    const std::size_t faultsBefore = m_faults.size();
    const auto& bounds = map.get_bounds();
    const int cols = bounds.cols;
    const auto point = [cols](int index) { return std::pair<int, int>{index % cols, index / cols}; };

    const std::vector<int> entrances = entries(map, TDMap::BASE);
    if (entrances.empty() || static_cast<int>(entrances.size()) > MOST_ENTRANCES)
      fault(
          file, "entrances",
          std::to_string(entrances.size()) + " entrances; a map has 1 to " + std::to_string(MOST_ENTRANCES));
    for (const int entrance : entrances) {
      const auto [col, row] = point(entrance);
      // On a map of 28 by 23 tiles the edge is column 0 or 27 and row 0 or 22. A tile lies inside
      // if it is on none of the four.
      if (col != 0 && row != 0 && col != cols - 1 && row != bounds.rows - 1)
        fault(file, "", "entrance " + tileText(col, row) + " lies inside the map, not on its edge");
      const auto tile = map.getTile(col, row);
      if (!tile->basisType || tile->basisType->id != ROAD || !tile->isPassable(TDMap::BASE))
        fault(file, "", "entrance " + tileText(col, row) + " is not on an open road tile");
    }

    const auto& gems = map.get_gems();
    if (static_cast<int>(gems.size()) < FEWEST_GEMS || static_cast<int>(gems.size()) > MOST_GEMS)
      fault(file, "gems",
            std::to_string(gems.size()) + " gems; a map holds " + std::to_string(FEWEST_GEMS) + " to " +
                std::to_string(MOST_GEMS));
    std::vector<int> gemTiles;
    for (const auto& gem : gems) {
      // Kept in the order of the map's gems; the check of each gem's own layer below relies on
      // that order.
      gemTiles.push_back(gem->get_col() + gem->get_row() * cols);
      bool inCave = false;
      for (const auto& object : map.objects) {
        if (object->def->id != CAVE) continue;
        // The cave's site is half open: at column 10 with width 3 it covers columns 10 to 12.
        // Lying in one cave is enough.
        inCave =
            inCave || (gem->get_col() >= object->col && gem->get_col() < object->col + object->def->width &&
                       gem->get_row() >= object->row && gem->get_row() < object->row + object->def->height);
      }
      if (!inCave) fault(file, "", gemText(*gem) + " lies in no cave");
    }

    // Every entrance reaches every cave exit and every gem.
    for (const char* layerId : {TDMap::BASE, TDMap::BASE_FLYING, TDMap::BASE_OBSTACLE}) {
      reachAll(file, map, layerId, exits(map, layerId), "cave exit", [&](int index) {
        const auto [col, row] = point(index);
        return "the cave exit " + tileText(col, row);
      });
    }
    for (const char* layerId : {TDMap::GEMS, TDMap::GEMS_FLYING, TDMap::GEMS_OBSTACLE}) {
      reachAll(file, map, layerId, gemTiles, "gem", [&](int index) {
        for (const auto& gem : gems) {
          if (gem->get_col() + gem->get_row() * cols == index) return "gem " + std::to_string(gem->number);
        }
        return std::string("a gem");
      });
    }
    for (const auto& gem : gems) {
      // Looks up gem n at position n - 1, which needs the map's gems to be numbered from 1 without
      // gaps, in list order.
      reachAll(file, map, gem->get_pathLayerId(), {gemTiles[static_cast<std::size_t>(gem->number - 1)]},
               "gem " + std::to_string(gem->number),
               [&](int) { return "gem " + std::to_string(gem->number); });
    }
    // The attractors' layer is optional. Without entries it is skipped, while one with entries and
    // no exits is told as having nothing to reach.
    if (!entries(map, TDMap::GEM_ATTRACTORS).empty())
      reachAll(file, map, TDMap::GEM_ATTRACTORS, exits(map, TDMap::GEM_ATTRACTORS), "gem attractor",
               [&](int index) {
                 const auto [col, row] = point(index);
                 return "the gem attractor " + tileText(col, row);
               });

    // The ways back out from every cave exit and every gem.
    const std::pair<const char*, const char*> reverse[] = {{TDMap::BASE, TDMap::REVERSE},
                                                           {TDMap::BASE_FLYING, TDMap::REVERSE_FLYING},
                                                           {TDMap::BASE_OBSTACLE, TDMap::REVERSE_OBSTACLE}};
    for (const auto& [forward, back] : reverse) {
      Field field(map, back);
      // One spread from the ways out replaces a search from each cave and gem. As steps hold in
      // both directions, a tile reached from an exit can reach that exit.
      field.spread(exits(map, back));
      for (const int exit : exits(map, forward)) {
        const auto [col, row] = point(exit);
        // A tile that the way back cannot pass at all is left alone here; only one that is
        // passable yet cut off is a fault.
        if (field.passable(col, row) && !field.reached(col, row))
          fault(file, "", "cave tile " + tileText(col, row) + " has no way back out on layer " + back);
      }
      for (const auto& gem : gems) {
        if (field.passable(gem->get_col(), gem->get_row()) && !field.reached(gem->get_col(), gem->get_row()))
          fault(file, "", gemText(*gem) + " has no way back out on layer " + back);
      }
    }
    return m_faults.size() == faultsBefore;
  }

  // A gem's place need not be a whole number, so it is printed from its own coordinates and not as
  // a tile.
  static std::string gemText(const veltmark::tdengine::map::GemObject& gem) {
    return "gem " + std::to_string(gem.number) + " at (" + number(gem.x) + ", " + number(gem.y) + ")";
  }

  // Every entry of the layer reaches every target; the entries and targets
  // must lie on tiles the layer passes.
  template <class Name>
  void reachAll(const std::string& file, const TDMap& map, const std::string& layerId,
                const std::vector<int>& targets, const std::string& kind, const Name& name) {
    const int cols = map.get_bounds().cols;
    Field field(map, layerId);
    // Targets on impassable tiles are told once here and then set aside. Otherwise every entrance
    // would be told as missing them.
    std::vector<int> open;
    for (const int target : targets) {
      if (field.passable(target % cols, target / cols)) {
        open.push_back(target);
      } else {
        fault(file, "", name(target) + " lies on a tile that layer " + layerId + " cannot pass");
      }
    }
    for (const int entry : entries(map, layerId)) {
      const int col = entry % cols;
      const int row = entry / cols;
      const std::string entrance = "entrance " + tileText(col, row);
      if (!field.passable(col, row)) {
        fault(file, "", entrance + " lies on a tile that layer " + layerId + " cannot pass");
        continue;
      }
      // Spreads from this entrance alone, so one that is cut off shows even if the others reach
      // everything.
      field.spread({entry});
      std::vector<int> missed;
      for (const int target : open) {
        if (!field.reached(target % cols, target / cols)) missed.push_back(target);
      }
      // Keeps the list of faults short. With three open gems, missing all three is one fault and
      // missing two is two faults that name them. If every target was impassable, nothing more is
      // said, as each has been told above.
      if (targets.empty()) {
        fault(file, "", entrance + " has no " + kind + " to reach on layer " + layerId);
      } else if (open.size() > 1 && missed.size() == open.size()) {
        fault(file, "", entrance + " reaches no " + kind + " on layer " + layerId);
      } else {
        for (const int target : missed)
          fault(file, "", entrance + " does not reach " + name(target) + " on layer " + layerId);
      }
    }
  }

  // The buildings standing on the map against the schedule, and a way out
  // for what they send. Answers the buildings' sub-names.
  std::vector<std::string> checkObjects(int level, const std::string& file, const TDMap& map) {
    // From a map object's id to the building that stands for it; rows for other kinds of actor are
    // left out, and so are their objects in the loop below.
    std::map<std::string, std::string> actorOf;
    for (const XmlElement& row : m_in.actorsMapObjects.root().children("object")) {
      if (row.attributeText("actorName") == TowerDefenseWorld::BUILDING_TYPE)
        actorOf[row.attributeText("mapObjectId")] = row.attributeText("actorSubName");
    }
    Field base(map, TDMap::BASE);
    // Spread from the caves' exits, so that a reached tile is one with a way to some cave.
    base.spread(exits(map, TDMap::BASE));
    std::vector<std::string> buildings;
    for (const auto& object : map.objects) {
      const auto found = actorOf.find(object->def->id);
      if (found == actorOf.end()) continue;
      const std::string& building = found->second;
      buildings.push_back(building);
      const std::string at = "the building " + building + " at " + tileText(object->col, object->row);
      // A building without an opening in the schedule may stand on any level.
      if (const auto opening = m_schedule.find(building);
          opening != m_schedule.end() && opening->second.mission > level)
        fault(file, "",
              at + " stands before its opening at mission " + std::to_string(opening->second.mission));
      bool hasRing = false;
      bool ringOpen = false;
      for (const auto& marker : object->markers) {
        if (marker.name != SPAWN_TILE) continue;
        hasRing = true;
        // A marker's place is relative to the object's corner. One usable marker is enough, and an
        // object without such markers is not tested.
        ringOpen = ringOpen || base.reached(object->col + marker.col, object->row + marker.row);
      }
      if (hasRing && !ringOpen)
        fault(file, "", at + " has no spawnTile marker on a tile passable on base with a way to a cave");
      // What a building drops lands on a passable tile within its drop radius.
      const double cx = object->col + 0.5 * object->def->width;
      const double cy = object->row + 0.5 * object->def->height;
      // Later levels are tested too, each with its own drops, but all measured from the centre of
      // the object that stands on the map.
      for (const std::string& chainLevel : buildingChain(building)) {
        const auto def = m_in.db.getActorTypeDef(TowerDefenseWorld::BUILDING_TYPE, chainLevel);
        const ActorDef::ActorRefs* drops = def ? def->getActorsRefs("drop") : nullptr;
        if (drops == nullptr) continue;
        for (const auto& drop : *drops) {
          const std::optional<double> radius =
              drop ? ReferenceNumbers::read(*drop, ReferenceNumbers::DROP_RADIUS) : std::nullopt;
          // A drop without a radius is not tested. Written as not greater than zero, the test also
          // turns away NaN.
          if (!radius || !(*radius > 0) || passableWithin(base, cx, cy, *radius)) continue;
          fault(file, "",
                at + ": no tile passable on base lies within the drop radius " + number(*radius) + " of " +
                    chainLevel);
        }
      }
    }
    if (level >= FIRST_STONE_LEVEL && level <= LAST_STONE_LEVEL &&
        std::find(buildings.begin(), buildings.end(), SACRED_STONE) == buildings.end())
      fault(file, "",
            std::string("no ") + SACRED_STONE + " stands on the map; the level's badge counts the stones");
    if (level >= FIRST_CHEST_LEVEL && level <= LAST_CHEST_LEVEL) {
      // The chest is known by a parameter on the object and not by its kind, so any map object can
      // carry it. Only the value 1 counts.
      const bool chest = std::any_of(map.objects.begin(), map.objects.end(), [](const auto& object) {
        const auto parameter = object->getParameter(TREASURE_CHEST);
        return parameter && parameter->get_value() == 1;
      });
      if (!chest)
        fault(file, "",
              std::string("no map object carries the parameter \"") + TREASURE_CHEST +
                  "\" 1; the level's badge counts a chest");
    }
    // The counterpart of the early test above: a building that opens on this level must also be
    // there to be met. Openings of units are dropped by the lookup.
    for (const auto& [id, point] : m_schedule) {
      if (point.mission != level || !m_in.db.getActorTypeDef(TowerDefenseWorld::BUILDING_TYPE, id)) continue;
      if (std::find(buildings.begin(), buildings.end(), id) == buildings.end())
        fault(file, "",
              "no " + id + " stands on the map; the schedule opens it at mission " + std::to_string(level));
    }
    return buildings;
  }

  // Forests are scenery: each stands on upland, clear of the road, of every
  // other object's site (buildings, caves, high ground) and, on the tutorial's
  // level, of the tower spots its lesson points at. The map itself leaves out
  // an object it cannot place without a word: the file's own list is read.
  void checkScenery(int level, const std::string& file, const XmlDocument& document, const TDMap& map) {
    const auto forest = m_in.mapDef->getObjectDefById(FOREST);
    const XmlElement objects = document.root().firstChild("objects");
    // With no forest in the map definition, or no objects in the file, there is nothing to
    // compare.
    if (!forest || !objects) return;
    const auto& bounds = map.get_bounds();
    for (const XmlElement& element : objects.children("object")) {
      if (element.attributeText("objectId") != FOREST) continue;
      const std::optional<long long> readCol = XmlReader::readInteger(element.attributeText("col"));
      const std::optional<long long> readRow = XmlReader::readInteger(element.attributeText("row"));
      if (!readCol || !readRow) continue;  // the map's reader says so
      // Off every map, and far from the end of an int.
      constexpr long long FAR_OFF = 1LL << 20;
      // Clamping comes before the cast, so that adding the width cannot overflow. A column of
      // 5000000000 becomes 1048576 and is then told as off the map under that number.
      const int col = static_cast<int>(std::clamp(*readCol, -FAR_OFF, FAR_OFF));
      const int row = static_cast<int>(std::clamp(*readRow, -FAR_OFF, FAR_OFF));
      const std::string at = "the forest at " + tileText(col, row);
      // The forest's site is half open: at column 5 with width 2 it covers columns 5 and 6.
      const auto covers = [&](int c, int r) {
        return c >= col && c < col + forest->width && r >= row && r < row + forest->height;
      };
      for (int c = col; c < col + forest->width; ++c) {
        for (int r = row; r < row + forest->height; ++r) {
          // Has to come before the tile is fetched, as the place comes straight from the file and
          // may lie anywhere.
          if (c < 0 || r < 0 || c >= bounds.cols || r >= bounds.rows) {
            fault(file, "", at + " reaches off the map at " + tileText(c, r));
            continue;
          }
          const auto tile = map.getTile(c, r);
          if (!tile->basisType || !veltmark::tdengine::MapWorld::tileIsUpland(*tile))
            fault(file, "",
                  at + " stands on the " + (tile->basisType ? tile->basisType->id : std::string("void")) +
                      " at " + tileText(c, r) + "; scenery stands on upland");
        }
      }
      for (const auto& object : map.objects) {
        // Forests are not held against one another, which also keeps a forest from being told as
        // covering itself.
        if (object->def->id == FOREST) continue;
        bool overlap = false;
        // Gathers over the whole site first, so an object gives one fault however many of its
        // tiles are covered.
        for (int c = object->col; c < object->col + object->def->width; ++c)
          for (int r = object->row; r < object->row + object->def->height; ++r)
            overlap = overlap || covers(c, r);
        if (overlap)
          fault(file, "",
                at + " covers the site of the " + object->def->id + " at " +
                    tileText(object->col, object->row));
      }
      if (level != TUTORIAL_LEVEL) continue;
      // A spot is the corner point that four tiles share: for (9, 9) these are (8, 8), (9, 8), (8,
      // 9) and (9, 9).
      for (const auto& [x, y] : TUTORIAL_TOWER_CENTRES) {
        // A first tower's two by two tiles about the spot.
        if (covers(x - 1, y - 1) || covers(x, y - 1) || covers(x - 1, y) || covers(x, y))
          fault(file, "", at + " covers the tutorial spot " + tileText(x, y));
      }
    }
  }

  // Walks the square around the circle and measures to each tile's centre. From (5.5, 5.5) with
  // radius 1, tile (6, 5) is at distance 1 and counts, tile (6, 6) at about 1.41 does not. The
  // square may overhang the map, where no tile is passable.
  static bool passableWithin(const Field& field, double x, double y, double radius) {
    for (int col = static_cast<int>(std::floor(x - radius)); col <= static_cast<int>(std::ceil(x + radius));
         ++col) {
      for (int row = static_cast<int>(std::floor(y - radius)); row <= static_cast<int>(std::ceil(y + radius));
           ++row) {
        if (field.passable(col, row) && std::hypot(col + 0.5 - x, row + 0.5 - y) <= radius) return true;
      }
    }
    return false;
  }

  // ---- room for towers -------------------------------------------------------

  std::shared_ptr<mission::Mission> startMission(const XmlDocument& map, const XmlDocument& enemies,
                                                 const std::string& regim, const std::string& file) {
    auto def = std::make_shared<mission::MissionDef>();
    def->mapDef = m_in.mapDef;
    def->spawnerDef = m_in.spawnerDef;
    // The same for every level checked; which campaign level it is does not enter the trial
    // mission.
    def->levelIndex = 0;
    def->regim = regim;
    // Must have been made before the call; checkTowerRoom does so. All trial missions share this
    // one object.
    def->missionRestrictions = m_restrictions;
    def->playerBonuses = std::make_shared<metagame::PlayerBonuses>();
    def->badges = std::make_shared<badges::Badges>();
    def->premiumCurrency = std::make_shared<purchases::PremiumCurrency>();
    std::shared_ptr<mission::Mission> world;
    try {
      // Settings, map and light are loaded in this order within one try block, so a failure at any
      // step becomes a single fault.
      world = mission::Mission::create(def, m_in.actors, m_in.actorsMapObjects, m_in.spells);
      world->loadSettings(m_in.settings);
      world->loadMap(map, &enemies);
      world->initLightBlock();
    } catch (const std::exception& error) {
      fault(file, "", std::string("does not start a ") + regim + " mission: " + error.what());
      // The world is still null if its creation failed; if a later step did, the half-loaded world
      // is disposed here. On success that duty passes to the caller.
      if (world) world->dispose();
      return nullptr;
    }
    return world;
  }

  // The first towers of the races, by name.
  std::vector<std::string> firstTowers() const {
    const auto& types = m_in.db.get_actorTypeDefs();
    const auto towers = types.find(TowerDefenseWorld::TOWER_TYPE);
    if (towers == types.end()) return {};
    // A first tower is one that no tower upgrades to. If A leads to B and B to C, this set holds B
    // and C, and A is left over.
    std::set<std::string> upgraded;
    for (const auto& [subName, def] : towers->second) {
      if (const ActorDef::ActorRefs* next = def ? def->getActorsRefs("upgradeTo") : nullptr) {
        for (const auto& reference : *next) {
          if (reference) upgraded.insert(reference->subName);
        }
      }
    }
    std::vector<std::string> first;
    for (const auto& [subName, def] : towers->second) {
      if (!upgraded.contains(subName)) first.push_back(subName);
    }
    return first;
  }

  // Cells where a first tower may stand with the gems' way within reach,
  // taken row by row without overlapping.
  static int towerCells(const mission::Mission& world, const std::string& tower, int width, int height) {
    const auto& map = *world.get_map();
    const auto& bounds = map.get_bounds();
    const auto gems = map.getPathLayer(TDMap::GEMS);
    std::vector<std::pair<int, int>> path;
    for (int col = 0; col < bounds.cols; ++col) {
      for (int row = 0; row < bounds.rows; ++row) {
        // The gems' way is every tile with a positive mark in the layer's forward field. Without
        // the layer the list stays empty, no cell is near, and the answer is 0.
        if (gems && gems->front.getTileMark(col, row) > 0) path.emplace_back(col, row);
      }
    }
    std::vector<bool> taken(static_cast<std::size_t>(bounds.cols * bounds.rows), false);
    int count = 0;
    // The bounds keep the whole footprint on the map: two tiles wide on 28 columns, the last start
    // is column 26.
    for (int row = 0; row + height <= bounds.rows; ++row) {
      for (int col = 0; col + width <= bounds.cols; ++col) {
        bool free = true;
        for (int i = 0; i < width; ++i) {
          for (int j = 0; j < height; ++j)
            free = free && !taken[static_cast<std::size_t>(col + i + (row + j) * bounds.cols)];
        }
        // The world is asked only about cells that are still free. Its towers are not really
        // built, so it knows nothing of those counted so far; the taken tiles stand in for them.
        if (!free || !world.checkCanBuildTowerAt(tower, col, row)) continue;
        const double cx = col + width / 2.0;
        const double cy = row + height / 2.0;
        const bool near = std::any_of(path.begin(), path.end(), [&](const auto& tile) {
          // A tower of two by two at (4, 4) has its centre at (5, 5). Tile (9, 6) is about 4.74
          // away and within reach, tile (9, 7) about 5.15 and not.
          return std::hypot(tile.first + 0.5 - cx, tile.second + 0.5 - cy) <= TOWER_REACH;
        });
        if (!near) continue;
        ++count;
        // Only a counted cell takes its tiles; one turned down leaves them for the next. The count
        // depends on this order and can be lower than the best possible packing.
        for (int i = 0; i < width; ++i) {
          for (int j = 0; j < height; ++j)
            taken[static_cast<std::size_t>(col + i + (row + j) * bounds.cols)] = true;
        }
      }
    }
    return count;
  }

  void checkTowerRoom(int level, const std::string& file, const XmlDocument& map,
                      const XmlDocument* enemies) {
    // Without waves that read there is no mission to start, and the enemies file has its own
    // faults already.
    if (enemies == nullptr) return;
    // Made at the first map that needs it and kept for the rest; the destructor disposes it.
    if (!m_restrictions) m_restrictions = veltmark::core::create<metagame::MissionRestrictions>();
    const std::vector<std::string> towers = firstTowers();
    for (const char* regim : {"day", "night"}) {
      const auto world = startMission(map, *enemies, regim, file);
      // If the day mission does not start, the night is not tried, so one cause is usually told
      // once.
      if (!world) return;
      const bool night = std::string_view(regim) == "night";
      int best = 0;
      for (const std::string& tower : towers) {
        const auto footprint = world->getActorMapObjectDef(TowerDefenseWorld::TOWER_TYPE, tower);
        if (!footprint) continue;
        // The best single kind of tower decides, not the sum: with 9 cells for one and 14 for
        // another, the map has 14.
        best = std::max(best, towerCells(*world, tower, footprint->width, footprint->height));
      }
      // Asked by day alone, and before the world is disposed.
      if (!night && level == TUTORIAL_LEVEL) checkTutorialSpots(file, *world, towers);
      const int wanted = night ? LIT_TOWER_CELLS_AT_NIGHT : TOWER_CELLS_BY_DAY;
      if (best < wanted)
        fault(file, "",
              std::to_string(best) + (night ? " lit" : "") + " tower cells " +
                  (night ? "at night" : "by day") + " have the gems' way within " + number(TOWER_REACH) +
                  " tiles; the map needs " + std::to_string(wanted));
      world->dispose();
    }
  }

  // A first tower may stand on each of the tutorial's spots.
  void checkTutorialSpots(const std::string& file, const mission::Mission& world,
                          const std::vector<std::string>& towers) {
    for (const auto& [x, y] : TUTORIAL_TOWER_CENTRES) {
      // The world takes a footprint's corner, so the centre is moved back by half its size: two by
      // two at (9, 9) becomes (8, 8). Each spot may be held by a different tower.
      const bool free =
          std::any_of(towers.begin(), towers.end(), [&, x = x, y = y](const std::string& tower) {
            const auto footprint = world.getActorMapObjectDef(TowerDefenseWorld::TOWER_TYPE, tower);
            return footprint &&
                   world.checkCanBuildTowerAt(tower, x - footprint->width / 2, y - footprint->height / 2);
          });
      if (!free)
        fault(file, "", "no first tower may stand with its centre on the tutorial spot " + tileText(x, y));
    }
  }

  // ---- difficulty ------------------------------------------------------------------

  void checkDifficultyRise(const std::map<int, double>& mean) {
    const auto chapterOf = [](int level) { return (level - 1) / LEVELS_PER_CHAPTER + 1; };
    std::map<int, std::pair<double, int>> chapters;
    for (auto it = mean.begin(); it != mean.end(); ++it) {
      // A chapter's entry starts at zero when first touched. The mean of the levels' means is
      // formed from it, so a level of 35 waves weighs no more than one of 20.
      auto& [sum, count] = chapters[chapterOf(it->first)];
      sum += it->second;
      ++count;
      if (it == mean.begin()) continue;
      // The nearest lower level that has a mean, which is not always the number just before:
      // without level 5, level 6 is held against level 4.
      const auto previous = std::prev(it);
      // Equal means pass between levels, while between chapters below the mean has to rise.
      if (it->second < previous->second)
        fault(enemiesName(it->first), "",
              "the mean enemy hit points per wave fall from " + number(previous->second) + " (level " +
                  std::to_string(previous->first) + ") to " + number(it->second));
    }
    for (auto it = chapters.begin(); it != chapters.end(); ++it) {
      if (it == chapters.begin()) continue;
      const auto previous = std::prev(it);
      // No division by zero can occur, because a chapter is in the list only through a level that
      // was counted.
      const double before = previous->second.first / previous->second.second;
      const double now = it->second.first / it->second.second;
      if (now <= before) {
        // The fault goes to the lowest level present in the chapter. The search finds one for the
        // same reason that the chapter is listed at all.
        const int firstLevel = std::find_if(mean.begin(), mean.end(), [&](const auto& entry) {
                                 return chapterOf(entry.first) == it->first;
                               })->first;
        fault(enemiesName(firstLevel), "",
              "the mean enemy hit points per wave of chapter " + std::to_string(it->first) + " (" +
                  number(now) + ") do not rise above chapter " + std::to_string(previous->first) + "'s (" +
                  number(before) + ")");
      }
    }
  }

  // A reference, not a copy: whoever makes the checker keeps the inputs alive.
  const LevelInputs& m_in;
  std::vector<Fault> m_faults;
  // Names of the reference lists found in the actors document, without "drop". Filled once at the
  // start of run.
  std::set<std::string> m_lists;
  std::map<std::string, std::set<std::string>> m_made;
  // Holds only what opens after the campaign's start; an absent name is either open from the
  // beginning or not opened within the waves probed.
  std::map<std::string, Point> m_schedule;
  // Null until a map gets as far as the trial missions.
  std::shared_ptr<metagame::MissionRestrictions> m_restrictions;

 public:
  // Disposing by hand is needed even with a shared pointer. The tests cover a run that never made
  // the object and one that has disposed it already.
  ~LevelChecker() {
    if (m_restrictions && !m_restrictions->get_disposed()) m_restrictions->dispose();
  }
  // A copy would share the restrictions, and the first of the two to go would dispose them under
  // the other.
  LevelChecker(const LevelChecker&) = delete;
  LevelChecker& operator=(const LevelChecker&) = delete;
};

}  // namespace
}  // namespace levels

// Answers 0 for a number outside the campaign instead of reading past the table; level 15 reads
// position 14 and gives 35.
int levelWaveCount(int level) {
  return level >= 1 && level <= LEVEL_COUNT ? levels::WAVE_COUNTS[static_cast<std::size_t>(level - 1)] : 0;
}

// Each call gets a checker of its own, so neither faults nor cached answers carry over from one
// set of inputs to the next.
std::vector<Fault> checkLevels(const LevelInputs& inputs) { return levels::LevelChecker(inputs).run(); }

}  // namespace contentcheck
