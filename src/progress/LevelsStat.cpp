/*
 * Keeps one LevelData per level and mode in m_allLevels, under keys such as "day0", and works out
 * stars, open levels and badge metrics from those results. A finished mission comes in through
 * saveLevelStats, which first raises the stored result and then feeds the metrics, because the
 * chapter and star metrics read the stored results back. reset creates the full set of records and
 * the badges; loading and saving missions only change records that already exist, so it has to run
 * before them. Level indexes count from 0 here, while the level numbers in mission statistics and
 * metric names count from 1.
 */
#include "progress/LevelsStat.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "badges/Badges.h"
#include "mission/stats/MissionStats.h"
#include "progress/LevelData.h"
#include "progress/StoredRange.h"
#include "veltmark/core/MapValue.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/metrics/Metric.h"

namespace progress {

namespace {

namespace mapvalue = veltmark::core::mapvalue;

constexpr const char* KEY_LEVEL_MAP = "lvlMap";
constexpr const char* KEY_BEST_LEVEL = "bstLvl";
constexpr const char* KEY_BEST_WAVE = "bstWv";
constexpr const char* KEY_LAST_LEVEL = "lstLvl";
constexpr const char* KEY_LAST_WAVE = "lstWv";
constexpr const char* KEY_HELP_SKILL = "hfskl";
constexpr const char* KEY_HELP_NIGHT = "hfngh";

// The wave the debug opening marks as reached: beyond every wave.
constexpr std::int32_t CHEAT_BEST_WAVE = 200;
// The wave of a fresh profile, before the first mission.
constexpr std::int32_t FRESH_WAVE = -2;

// A stored flag: a boolean, or any non-zero number.
std::optional<bool> flag(const nlohmann::json& map, std::string_view key) {
  const nlohmann::json* value = mapvalue::find(map, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_boolean()) return value->get<bool>();
  if (const auto number = mapvalue::number(map, key)) return *number != 0;
  // A value of another kind counts as absent, so deserializeMap leaves the field as it was.
  return std::nullopt;
}

bool isMode(std::string_view mode) { return mode == LevelsStat::MODE_DAY || mode == LevelsStat::MODE_NIGHT; }

}  // namespace

// Without initData the map stays empty and m_badges null, so initLevelsStat or reset must run
// before saveLevelStats, which needs both.
LevelsStat::LevelsStat(bool initData) {
  levelPerChapter = 3;
  if (initData) initLevelsStat();
}

LevelsStat* LevelsStat::initLevelsStat() {
  reset();
  // reset leaves curLevel alone, so it is set here.
  curLevel = 0;
  return this;
}

void LevelsStat::reset() {
  // The old records are disposed before new ones take their keys; a pointer obtained earlier from
  // getLevelData then refers to a disposed record.
  disposeLevels();
  for (std::int32_t i = 0; i < LEVEL_COUNT; ++i) {
    m_allLevels[getKey(i, MODE_DAY)] = veltmark::core::create<LevelData>();
    m_allLevels[getKey(i, MODE_NIGHT)] = veltmark::core::create<LevelData>();
  }
  lastMessageWave = FRESH_WAVE;
  bestLevelIndex = 0;
  bestLevelWave = FRESH_WAVE;
  lastMessageIndex = 0;
  helpForSkillShowed = false;
  helpForNightMision = false;
  // A new object, not a cleared one: a pointer taken from get_badges before the reset still refers
  // to the old metrics.
  m_badges = std::make_shared<badges::Badges>();
}

std::string LevelsStat::getKey(std::int32_t index, std::string_view mode) {
  return std::string(mode) + std::to_string(index);
}

std::shared_ptr<LevelData> LevelsStat::getLevelData(std::string_view key) const {
  const auto it = m_allLevels.find(key);
  return it == m_allLevels.end() ? nullptr : it->second;
}

// The pointer is borrowed from m_allLevels and holds only until the record is replaced or
// disposed. An index outside the campaign, such as -1, makes a key that is not in the map and
// gives null, which the callers use as their end-of-range test.
const LevelData* LevelsStat::findLevel(std::int32_t index, std::string_view mode) const {
  const auto it = m_allLevels.find(getKey(index, mode));
  return it == m_allLevels.end() ? nullptr : it->second.get();
}

bool LevelsStat::isWon(std::int32_t index, std::string_view mode) const {
  const LevelData* level = findLevel(index, mode);
  return level != nullptr && level->hasResult();
}

std::int32_t LevelsStat::getLevelStars(std::int32_t index, std::string_view mode) const {
  const LevelData* level = findLevel(index, mode);
  // A level never shown holds -1, which must not be taken off a sum of stars.
  return level != nullptr && level->m_result > 0 ? level->m_result : 0;
}

std::int32_t LevelsStat::sumStars(std::string_view mode) const {
  std::int32_t sum = 0;
  for (std::int32_t i = 0; i < LEVEL_COUNT; ++i) sum += getLevelStars(i, mode);
  return sum;
}

std::int32_t LevelsStat::getDayStars() const { return sumStars(MODE_DAY); }

std::int32_t LevelsStat::getNightStars() const { return sumStars(MODE_NIGHT); }

// Walks the map itself, so day and night count together: 24 levels, two modes and three stars give
// at most 144.
std::int32_t LevelsStat::calcAllLevelsStar() const {
  std::int32_t sum = 0;
  for (const auto& [key, level] : m_allLevels) {
    if (level->m_result > 0) sum += level->m_result;
  }
  return sum;
}

std::int32_t LevelsStat::getCompletedLevelCount() const {
  std::int32_t count = 0;
  // The loop needs no bound of its own: index 24 has no record, so findLevel gives null there at
  // the latest.
  for (std::int32_t i = 0;; ++i) {
    const LevelData* level = findLevel(i, MODE_DAY);
    // Counted from the first level up to the first one not won.
    if (level == nullptr || !level->hasResult()) break;
    ++count;
  }
  return count;
}

// Integer division: with three levels to a chapter, index 7 lies in chapter 2.
std::int32_t LevelsStat::getChapterIndex(std::int32_t index) const { return index / levelPerChapter; }

std::int32_t LevelsStat::getLastLevelNumByChapter(std::int32_t chapter) const {
  // The answer is a level number counted from 1, not an index: chapter 2 gives (2 + 1) * 3 = 9,
  // which is index 8.
  return (chapter + 1) * levelPerChapter;
}

bool LevelsStat::checkLevelIsAvailable(std::int32_t index, std::string_view mode) const {
  // Night levels follow the day chapter, so both rules look at day results.
  if (mode == MODE_DAY) return checkLevelIsAvailable_0123(index, MODE_DAY);
  if (mode == MODE_NIGHT) return checkLevelIsAvailable_0258(index, MODE_DAY);
  return false;
}

bool LevelsStat::checkLevelIsAvailable_0123(std::int32_t index, std::string_view mode) const {
  const LevelData* level = findLevel(index, mode);
  if (level == nullptr) return false;
  if (level->hasResult()) return true;
  // For index 0 this looks for level -1, which does not exist, and the null opens the first level
  // of a fresh campaign.
  const LevelData* previous = findLevel(index - 1, mode);
  return previous == nullptr || previous->hasResult();
}

bool LevelsStat::checkLevelIsAvailable_0258(std::int32_t index, std::string_view mode) const {
  if (findLevel(index, mode) == nullptr) return false;
  // Rounds down to the first level of the chapter: index 7 gives 7 - 1 = 6, so levels 6, 7 and 8
  // must be won. The chapter size is fixed at 3 here and does not follow levelPerChapter.
  const std::int32_t start = index - index % 3;
  return isWon(start, mode) && isWon(start + 1, mode) && isWon(start + 2, mode);
}

// With day levels 0 to 4 won, level 5 is open and the answer is 6, the first closed one. The last
// open level is therefore one below the answer, except when all are open.
std::int32_t LevelsStat::getAvailableLevelIndex() const {
  for (std::int32_t i = 0; i < LEVEL_COUNT; ++i) {
    if (!checkLevelIsAvailable(i, MODE_DAY)) return i;
  }
  return LEVEL_COUNT - 1;
}

// An id for which getMetric gives nothing is passed over, so callers may build ids from text
// without checking them first.
void LevelsStat::setMetric(std::string_view id, double value) const {
  if (const auto metric = m_badges->getMetric(id)) metric->set_value(value);
}

void LevelsStat::saveLevelStats(const mission::MissionStats& stats) {
  // The metrics below exist only for campaign levels and the two modes.
  if (stats.levelNum < 1 || stats.levelNum > LEVEL_COUNT || !isMode(stats.levelMode)) return;
  const std::int32_t result = stats.missionResult;
  // levelNum counts from 1 and the keys from 0. The check above leaves only keys that reset
  // creates; at would throw for a key that is not there.
  LevelData& level = *m_allLevels.at(getKey(stats.levelNum - 1, stats.levelMode));
  // Only a better result is stored. A first failure still moves the level from -1 to 0, while one
  // star after three changes nothing.
  if (level.m_result < result) level.m_result = result;

  // Must come after the result is stored, since the chapter check inside reads it. The rating
  // passed on is that of this mission, not the best one kept.
  saveLevelMetric(stats.levelNum - 1, stats.levelMode, result);

  // The mode is not looked at in this and the following special cases, so day and night missions
  // both count.
  if (result >= 1 && stats.spellCounter == 0 && stats.levelNum == 3) {
    setMetric(badges::Badges::METRIC_NO_SPELL_WIN, 1);
  }
  if (stats.towerCounter == 1 && stats.levelNum == 2 && result == 3) {
    setMetric(badges::Badges::METRIC_ONE_TOWER_WIN, 1);
  }
  if (stats.captureSpellCounter == 0 && result == 3) {
    if (stats.levelNum == 10) setMetric(badges::Badges::METRIC_NO_CAPTURE_WIN3_LEVEL_10, 1);
    if (stats.levelNum == 11) setMetric(badges::Badges::METRIC_NO_CAPTURE_WIN3_LEVEL_11, 1);
    if (stats.levelNum == 12) setMetric(badges::Badges::METRIC_NO_CAPTURE_WIN3_LEVEL_12, 1);
  }
  // One star is enough here, while the capture metrics above ask for three.
  if (stats.sacredStonesCaptured == 0 && result != 0) {
    if (stats.levelNum == 16) setMetric(badges::Badges::METRIC_N0_DESECRATE_LEVEL_16, 1);
    if (stats.levelNum == 17) setMetric(badges::Badges::METRIC_N0_DESECRATE_LEVEL_17, 1);
    if (stats.levelNum == 18) setMetric(badges::Badges::METRIC_N0_DESECRATE_LEVEL_18, 1);
  }
  // Comes after the new result is stored, so the total already includes it.
  setMetric(badges::Badges::METRIC_LEVEL_STAR_COUNTER, calcAllLevelsStar());
}

// Metric ids are put together from mode and number: index 7 by day gives
// "METRIC_MISSION_RATING_DAY_8" and, for its chapter, "METRIC_CHAPTER_3_DAY_COMPLETE".
void LevelsStat::saveLevelMetric(std::int32_t index, std::string_view mode, std::int32_t rating) {
  const bool day = mode == MODE_DAY;
  const std::string tag = day ? "_DAY_" : "_NIGHT_";
  setMetric("METRIC_MISSION_RATING" + tag + std::to_string(index + 1), rating);
  if (rating == 3) {
    const std::string_view brilliant =
        day ? badges::Badges::METRIC_BRILLIANT_RATINGS_DAY : badges::Badges::METRIC_BRILLIANT_RATINGS_NIGHT;
    // Adds one for each three-star rating passed in, a replay of the same level included.
    if (const auto metric = m_badges->getMetric(brilliant)) metric->set_value(metric->get_value() + 1);
  }
  // Called directly with the mission's own mode: checkLevelIsAvailable would judge a night chapter
  // by its day results.
  if (checkLevelIsAvailable_0258(index, mode)) {
    setMetric("METRIC_CHAPTER_" + std::to_string(index / 3 + 1) + (day ? "_DAY_COMPLETE" : "_NIGHT_COMPLETE"),
              1);
  }
}

// The level decides first and the wave only breaks a tie: from level 4, wave 10, level 5, wave 1
// is further, and level 4, wave 30 then changes nothing.
void LevelsStat::updateBestLevel(std::int32_t level, std::int32_t wave) {
  if (bestLevelIndex < level || (bestLevelIndex == level && bestLevelWave < wave)) {
    bestLevelIndex = level;
    bestLevelWave = wave;
  }
}

// The comparison is strict, so the point recorded last is no longer new and its message does not
// come up twice.
bool LevelsStat::checkIsNewMessage(std::int32_t index, double wave) const {
  return lastMessageIndex < index || (lastMessageIndex == index && wave > lastMessageWave);
}

void LevelsStat::updateShowedMessage(std::int32_t index, double wave) {
  if (!checkIsNewMessage(index, wave)) return;
  lastMessageIndex = index;
  lastMessageWave = wave;
}

nlohmann::json LevelsStat::serializeMap() const {
  nlohmann::json levels = nlohmann::json::object();
  for (const auto& [key, level] : m_allLevels) levels[key] = level->serializeMap();
  // Each inner pair starts with a string, which makes the library build an object instead of an
  // array. The badges are not part of this map, so the owner has to store them separately.
  return nlohmann::json{{KEY_LEVEL_MAP, std::move(levels)},  {KEY_BEST_LEVEL, bestLevelIndex},
                        {KEY_BEST_WAVE, bestLevelWave},      {KEY_LAST_LEVEL, lastMessageIndex},
                        {KEY_LAST_WAVE, lastMessageWave},    {KEY_HELP_SKILL, helpForSkillShowed},
                        {KEY_HELP_NIGHT, helpForNightMision}};
}

void LevelsStat::deserializeMap(const nlohmann::json& map) {
  if (!map.is_object()) return;
  if (const nlohmann::json* levels = mapvalue::object(map, KEY_LEVEL_MAP)) {
    for (const auto& [key, stored] : levels->items()) {
      // Only the campaign's own levels: a foreign key would count as stars
      // and be saved again.
      const auto it = m_allLevels.find(key);
      if (it == m_allLevels.end() || !stored.is_object()) continue;
      // The stored result goes into a new record, and only then is the old one disposed and
      // replaced. Levels that the stored map leaves out keep their present record.
      auto level = veltmark::core::create<LevelData>();
      level->deserializeMap(stored);
      it->second->dispose();
      it->second = std::move(level);
    }
  }
  // From here on an absent key leaves its field unchanged. The numbers are taken without a range
  // check; clampToRanges works on the JSON map, so it helps only when run before this.
  if (const auto v = mapvalue::int32(map, KEY_BEST_LEVEL)) bestLevelIndex = *v;
  if (const auto v = mapvalue::int32(map, KEY_BEST_WAVE)) bestLevelWave = *v;
  if (const auto v = mapvalue::int32(map, KEY_LAST_LEVEL)) lastMessageIndex = *v;
  if (const auto v = mapvalue::number(map, KEY_LAST_WAVE)) lastMessageWave = *v;
  if (const auto v = flag(map, KEY_HELP_SKILL)) helpForSkillShowed = *v;
  if (const auto v = flag(map, KEY_HELP_NIGHT)) helpForNightMision = *v;
}

void LevelsStat::clampToRanges(nlohmann::json& map, const std::string& path,
                               std::vector<std::string>& changes) {
  if (!map.is_object()) return;
  if (const auto levels = map.find(KEY_LEVEL_MAP); levels != map.end() && levels->is_object()) {
    for (auto& [key, stored] : levels->items())
      storedrange::clamp(stored, LevelData::KEY_RESULT, LevelData::MIN_RESULT, LevelData::MAX_RESULT,
                         path + "." + KEY_LEVEL_MAP + "." + key + "." + LevelData::KEY_RESULT, changes);
  }
  // Waves run from before the first one to the mark of a night mission,
  // counted from 1 in the message points.
  const auto clampWave = [&](const char* key, bool whole) {
    // whole is false only for the last message wave, which is kept as a double and may have a
    // fraction.
    storedrange::clamp(map, key, FRESH_WAVE, mission::MissionStats::NIGHT_WAVE + 1, path + "." + key, changes,
                       whole);
  };
  // This one is an index counted from 0, so its top is 23, one less than for the message level
  // below.
  storedrange::clamp(map, KEY_BEST_LEVEL, 0, LEVEL_COUNT - 1, path + "." + KEY_BEST_LEVEL, changes);
  clampWave(KEY_BEST_WAVE, true);
  // Message points count missions from 1.
  storedrange::clamp(map, KEY_LAST_LEVEL, 0, LEVEL_COUNT, path + "." + KEY_LAST_LEVEL, changes);
  clampWave(KEY_LAST_WAVE, false);
}

void LevelsStat::__cheetOpenLevel(std::int32_t count) {
  // Starts at the last open level: a fresh campaign answers 1, so the loop begins at 0. With count
  // 5 it then wins levels 0 to 4.
  const std::int32_t first = getAvailableLevelIndex() - 1;
  const std::int32_t end = std::min(LEVEL_COUNT, count);
  for (std::int32_t level = first; level < end; ++level) {
    for (const std::string_view mode : {MODE_DAY, MODE_NIGHT}) {
      // A fresh record reads as a three-star win with every counter at 0.
      const auto stats = veltmark::core::create<mission::MissionStats>(level, std::string(mode));
      stats->missionResult = 3;
      // Takes the same path as a played mission, so the badge metrics follow the opened levels.
      saveLevelStats(*stats);
      stats->dispose();
      bestLevelIndex = level;
    }
  }
  bestLevelWave = CHEAT_BEST_WAVE;
}

void LevelsStat::disposeLevels() {
  for (auto& [key, level] : m_allLevels) level->dispose();
  m_allLevels.clear();
}

// The levels are disposed before the base class finishes its own part.
void LevelsStat::customDispose() {
  disposeLevels();
  VltBaseObject::customDispose();
}

}  // namespace progress
