#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/core/parameter/Parameter.h"

namespace mission {

// The result record of one mission: the mission fills it while it runs, the
// progression turns it into experience and the results screen shows its
// bonuses. Every factor is rounded to hundredths.
class MissionStats : public veltmark::core::VltBaseObject {
 public:
  using Parameter = veltmark::core::parameter::Parameter;

  // The wave a night mission records (levelWave): past every wave of a day.
  static constexpr std::int32_t NIGHT_WAVE = 1000;

  // Kinds of enemy, as the mission tells them apart.
  static constexpr std::int32_t KIND_REGULAR = 0;
  static constexpr std::int32_t KIND_CHAMPION = 1;
  static constexpr std::int32_t KIND_BOSS = 2;

  // Experience base of the levels 1 to 24.
  static constexpr std::array<std::int32_t, 24> LEVELS_XP = {
      300,   400,   700,   1500,  1750,  2100,  3000,  3750,  5000,  8000,   9500,   12000,
      17000, 20000, 25000, 35000, 42000, 50000, 60000, 72000, 85000, 100000, 100000, 100000};

  MissionStats(std::int32_t levelIndex, std::string levelMode);

  // The total of the kind grows by n; unknown kinds and n <= 0 change nothing.
  void addEnemy(std::int32_t kind, std::int32_t n = 1);
  // One more kill of the kind, never beyond its total.
  void addKilledEnemy(std::int32_t kind);
  // The gems on the map at the start, all still held.
  void setGemsCounter(std::int32_t n);
  // n gems left the map; frozen once the mission is over.
  void enemyEscaped(std::int32_t n);
  void gemPickedUp();
  bool isLastGem() const;
  bool isFail() const;

  // The experience base of the level; empty outside 1 to 24.
  std::optional<std::int32_t> getLevelXP() const;

  // value x k / maximum rounded to hundredths; 0 for a counter with
  // maximum 0 (or none, once the record is disposed).
  static double getParamFactor(const Parameter* parameter, double k = 1);
  static double roundFactor(double x);

  double getEnemiesBonus() const;
  double getChampionsBonus() const;
  double getBossesBonus() const;
  double getGemsBonus() const;
  double getSkillBonus() const;
  double getRatingBonus() const;
  double getTotalBonus() const;
  std::int32_t getXPReward() const;

  bool hasChampionsBonus() const;
  bool hasBossBonus() const;
  bool hasSkillBonus() const;

  // Counters: value = killed or held, maximum = the total. Null once disposed.
  std::shared_ptr<Parameter> enemies;
  std::shared_ptr<Parameter> bosses;
  std::shared_ptr<Parameter> champions;
  std::shared_ptr<Parameter> gems;
  std::int32_t missionResult = 3;
  double skillBonus = 0;
  bool missionIsOver = false;
  std::int32_t levelNum = 0;
  std::string levelMode;
  std::int32_t levelWave = 0;
  std::int32_t towerCounter = 0;
  std::int32_t spellCounter = 0;
  std::int32_t captureSpellCounter = 0;
  std::int32_t sacredStonesCaptured = 0;
  std::int32_t meteorKillCount = 0;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  Parameter* counterOf(std::int32_t kind) const;
};

}  // namespace mission
