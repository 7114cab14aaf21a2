#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "veltmark/core/IVltMapSerializable.h"
#include "veltmark/core/VltBaseObject.h"

namespace badges {
class Badges;
}

namespace mission {
class MissionStats;
}

namespace progress {

class LevelData;

// The player's campaign: the result of each of the 24 levels in day and
// night mode, which levels are open, the stars, the badge metrics that
// results feed, the furthest point reached and the campaign messages seen.
// Day levels open one after another as the previous one is won; the three
// night levels of a chapter open together once its three day levels are won.
class LevelsStat : public veltmark::core::VltBaseObject, public veltmark::core::IVltMapSerializable {
 public:
  static constexpr std::int32_t LEVEL_COUNT = 24;
  static constexpr std::string_view MODE_DAY = "day";
  static constexpr std::string_view MODE_NIGHT = "night";

  // With initData the object starts fresh, on level 0.
  explicit LevelsStat(bool initData = true);

  static std::int32_t get_levelCount() { return LEVEL_COUNT; }

  // Fresh state and level 0; answers this object. What the profile's
  // construction with initData runs.
  LevelsStat* initLevelsStat();
  // Every level at -1, the campaign point and help flags fresh, new badges.
  void reset();

  static std::string getKey(std::int32_t index, std::string_view mode);
  std::shared_ptr<LevelData> getLevelData(std::string_view key) const;
  // The stars of a level: its result when positive, else 0 (also for
  // levels that do not exist).
  std::int32_t getLevelStars(std::int32_t index, std::string_view mode) const;
  std::int32_t getDayStars() const;
  std::int32_t getNightStars() const;
  std::int32_t calcAllLevelsStar() const;
  static std::int32_t getPossibleStars() { return LEVEL_COUNT * 6; }
  std::int32_t getCompletedLevelCount() const;
  std::int32_t getChapterIndex(std::int32_t index) const;
  std::int32_t getLastLevelNumByChapter(std::int32_t chapter) const;

  bool checkLevelIsAvailable(std::int32_t index, std::string_view mode) const;
  // The level is won, or the level before it in that mode is won (or
  // there is none).
  bool checkLevelIsAvailable_0123(std::int32_t index, std::string_view mode) const;
  // Every level of the level's chapter is won in that mode.
  bool checkLevelIsAvailable_0258(std::int32_t index, std::string_view mode) const;
  // The first day level that is not open; 23 when all are.
  std::int32_t getAvailableLevelIndex() const;

  // Records a finished mission: the level keeps its best result, and the
  // badge metrics follow. A level outside 1 to 24 or a mode other than day
  // and night records nothing.
  void saveLevelStats(const mission::MissionStats& stats);
  void saveLevelMetric(std::int32_t index, std::string_view mode, std::int32_t rating);

  void updateBestLevel(std::int32_t level, std::int32_t wave);
  bool checkIsNewMessage(std::int32_t index, double wave) const;
  void updateShowedMessage(std::int32_t index, double wave);

  // The "lst" sub-map of the profile.
  nlohmann::json serializeMap() const override;
  // Applies the keys present. Stored levels replace their fresh entries;
  // keys that name no campaign level, and level entries that are no map,
  // are passed over.
  void deserializeMap(const nlohmann::json& map) override;
  // Sets the numbers of a stored "lst" sub-map that lie outside what the
  // game writes to their nearest bound, noting each change (see
  // storedrange::clamp); path names the sub-map in the notes.
  static void clampToRanges(nlohmann::json& map, const std::string& path, std::vector<std::string>& changes);

  // Debug: wins every level from the first one not open up to count - 1
  // with three stars, day and night.
  void __cheetOpenLevel(std::int32_t count);

  const std::shared_ptr<badges::Badges>& get_badges() const { return m_badges; }

  std::map<std::string, std::shared_ptr<LevelData>, std::less<>> m_allLevels;
  std::int32_t curLevel = 0;
  std::string curLevelMode;
  std::int32_t bestLevelIndex = 0;
  std::int32_t bestLevelWave = -2;
  std::int32_t lastMessageIndex = 0;
  double lastMessageWave = -2.0;
  bool helpForSkillShowed = false;
  bool helpForNightMision = false;
  std::int32_t levelPerChapter = 3;
  std::shared_ptr<badges::Badges> m_badges;

 protected:
  void customDispose() override;

 private:
  // The result of the level under key, or empty when there is none.
  const LevelData* findLevel(std::int32_t index, std::string_view mode) const;
  bool isWon(std::int32_t index, std::string_view mode) const;
  std::int32_t sumStars(std::string_view mode) const;
  void setMetric(std::string_view id, double value) const;
  void disposeLevels();
};

}  // namespace progress
