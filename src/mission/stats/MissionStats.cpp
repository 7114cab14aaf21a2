/*
 * Keeps the tallies of one mission and turns them into a bonus factor and an experience reward.
 * Spawns raise a counter's total through addEnemy and kills raise its value, while escapes lower
 * the gem counter and set missionResult. The bonus getters read these as shares of their totals,
 * getTotalBonus adds them up, and getXPReward multiplies the sum by the level's base. After
 * customDispose the counters are null, and the methods that use them then do nothing or give 0 or
 * false.
 */
#include "mission/stats/MissionStats.h"

#include <cmath>
#include <utility>

#include "veltmark/core/IVltMapSerializable.h"
#include "veltmark/core/MapInt32.h"
#include "veltmark/core/parameter/ParameterDef.h"

namespace mission {

namespace {

using veltmark::core::parameter::Parameter;
using veltmark::core::parameter::ParameterDef;

// A counter from 0 to a total that starts at 0.
std::shared_ptr<Parameter> makeCounter(const char* name) {
  // Each counter gets a ParameterDef of its own, because growTotal changes the definition's
  // maximum and a shared one would move the other totals too.
  return std::make_shared<Parameter>(std::make_shared<ParameterDef>(name, 0.0, 0.0, 0.0));
}

// The counter's total grows by n; its value keeps within the new bounds.
void growTotal(Parameter& counter, double n) {
  counter.def->maxValue += n;
  counter.set_value(counter.get_value());
}

}  // namespace

MissionStats::MissionStats(std::int32_t levelIndex, std::string mode)
    : enemies(makeCounter("enemies")),
      bosses(makeCounter("bosses")),
      champions(makeCounter("champions")),
      // The gem counter's name is what the results screen and saved data know.
      gems(makeCounter("games")),
      levelNum(levelIndex + 1),
      levelMode(std::move(mode)) {}

MissionStats::Parameter* MissionStats::counterOf(std::int32_t kind) const {
  switch (kind) {
    case KIND_REGULAR:
      return enemies.get();
    case KIND_CHAMPION:
      return champions.get();
    case KIND_BOSS:
      return bosses.get();
    default:
      return nullptr;
  }
}

void MissionStats::addEnemy(std::int32_t kind, std::int32_t n) {
  Parameter* counter = counterOf(kind);
  if (counter == nullptr || n <= 0) return;
  growTotal(*counter, n);
}

void MissionStats::addKilledEnemy(std::int32_t kind) {
  Parameter* counter = counterOf(kind);
  if (counter == nullptr) return;
  counter->set_value(counter->get_value() + 1);
}

void MissionStats::setGemsCounter(std::int32_t n) {
  if (!gems) return;
  // The maximum is set before the value, so that the new count is measured against its own total.
  gems->def->maxValue = n;
  gems->set_value(n);
}

void MissionStats::enemyEscaped(std::int32_t n) {
  if (missionIsOver || n <= 0 || !gems) return;
  // Losing 3 of 10 gems leaves 7 and result 1; once none are left the result becomes 0, which
  // isFail reports.
  gems->set_value(gems->get_value() - n);
  missionResult = 1;
  if (gems->get_value() <= 0) missionResult = 0;
}

void MissionStats::gemPickedUp() {
  // Lowers only an untouched 3, so a result already reduced by an escape is not raised again.
  if (!missionIsOver && missionResult == 3) missionResult = 2;
}

bool MissionStats::isLastGem() const { return gems && gems->get_value() == 1; }

bool MissionStats::isFail() const { return missionResult == 0; }

std::optional<std::int32_t> MissionStats::getLevelXP() const {
  if (levelNum < 1 || levelNum > static_cast<std::int32_t>(LEVELS_XP.size())) return std::nullopt;
  // levelNum counts from 1 and the table from 0: level index 4 is levelNum 5 and reads entry 4.
  return LEVELS_XP[static_cast<std::size_t>(levelNum - 1)];
}

double MissionStats::roundFactor(double x) {
  // Rounds to hundredths, halves upwards: 0.126 becomes 13 and then 0.13.
  const double hundredths = std::floor(x * 100 + 0.5);
  // NaN and numbers beyond any factor read as 0 or the 32-bit ends.
  return veltmark::core::mapvalue::toInt32(hundredths) / 100.0;
}

double MissionStats::getParamFactor(const Parameter* parameter, double k) {
  // A total of 0, as before any addEnemy, gives 0 instead of a division by zero. Otherwise k is
  // the bonus for a full count: 2 of 3 at k 0.1 gives 0.07.
  if (parameter == nullptr || parameter->def->maxValue == 0) return 0;
  return roundFactor(parameter->get_value() * k / parameter->def->maxValue);
}

// Unlike the champion and gem shares, this one does not depend on missionResult, so kills still
// count in a failed mission.
double MissionStats::getEnemiesBonus() const { return getParamFactor(enemies.get(), 1.0); }

double MissionStats::getChampionsBonus() const {
  return missionResult != 0 ? getParamFactor(champions.get(), 0.1) : 0;
}

double MissionStats::getBossesBonus() const { return 0; }

double MissionStats::getGemsBonus() const {
  return missionResult != 0 ? getParamFactor(gems.get(), 0.05) : 0;
}

double MissionStats::getSkillBonus() const { return roundFactor(skillBonus / 100); }

double MissionStats::getRatingBonus() const {
  switch (missionResult) {
    case 1:
      return 0.03;
    case 2:
      return 0.05;
    case 3:
      return 0.1;
    default:
      return 0;
  }
}

double MissionStats::getTotalBonus() const {
  // Most parts are rounded to hundredths before they are added, so the sum can differ slightly
  // from rounding once at the end.
  return getEnemiesBonus() + getChampionsBonus() + getGemsBonus() + getSkillBonus() + getRatingBonus();
}

std::int32_t MissionStats::getXPReward() const {
  // A level outside the table has base 0 and so earns nothing. With a total of 1.25 and a base of
  // 200 the reward is 250.
  const double base = getLevelXP().value_or(0);
  return veltmark::core::mapvalue::toInt32(std::floor(getTotalBonus() * base + 0.5));
}

bool MissionStats::hasChampionsBonus() const {
  return missionResult != 0 && champions && champions->get_value() > 0;
}

bool MissionStats::hasBossBonus() const { return missionResult != 0 && bosses && bosses->get_value() > 0; }

bool MissionStats::hasSkillBonus() const { return skillBonus > 0; }

void MissionStats::customProcess(double dt) {
  // Kills by meteors count within one step only.
  meteorKillCount = 0;
  VltBaseObject::customProcess(dt);
}

void MissionStats::customDispose() {
  gems.reset();
  champions.reset();
  bosses.reset();
  enemies.reset();
  VltBaseObject::customDispose();
}

}  // namespace mission
