/*
 * Turns one tower's table entry into typed fields and derives from them the rounded figures shown
 * to a player. The constructor makes sure the shared static table is loaded before it fills the
 * record by name, and initTowerInfo can refill the same record later. figures only reads the
 * fields, so it can be asked again with other factors.
 */
#include "grimoralia/TowerInfo.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/DATA_TYPE_ID.h"
#include "grimoralia/StatEntry.h"
#include "text/FormatStr.h"
#include "veltmark/tdengine/actor/ContinuousGun.h"

namespace grimoralia {

namespace {

// "rank" as an integer: a fraction truncated toward zero, a flag as 0 or 1,
// anything else 0.
std::int32_t rankOf(const nlohmann::json& entry) {
  const auto found = entry.find("rank");
  if (found == entry.end()) return 0;
  if (found->is_number_integer()) return found->get<std::int32_t>();
  if (found->is_number_float()) {
    const double value = found->get<double>();
    // The bound keeps the cast below defined: 3e9 does not fit 32 bits and gives 0, while 2.9
    // passes and gives 2.
    if (!std::isfinite(value) || std::fabs(value) >= 2147483648.0) return 0;
    return static_cast<std::int32_t>(std::trunc(value));
  }
  if (found->is_boolean()) return found->get<bool>() ? 1 : 0;
  return 0;
}

constexpr const char* CONTINUOUS_FIRE = "ContinuousFire";

// NaN would survive the multiplication by a factor, so unknown values become 0 before it.
double known(double value) { return std::isfinite(value) ? value : 0; }

}  // namespace

nlohmann::json TowerInfo::towerInfoClass;

TowerFigures TowerInfo::figures(const metagame::TowerFactors& factors) const {
  TowerFigures figures;
  figures.damage = text::playerFigure(known(damage) * factors.damage);
  figures.range = text::playerFigure(known(range) * factors.range);
  const bool continuous = std::any_of(ability.begin(), ability.end(), [](const AbilityInfo& entry) {
    return entry.subName == CONTINUOUS_FIRE;
  });
  // Both conditions count: a recharge of 0 without the ability stays 0, and a tower with the
  // ability but a recharge of its own is scaled by the factor like the others.
  figures.recharge = continuous && known(fireRate) == 0
                         ? text::playerFigure(veltmark::tdengine::ContinuousGun::XP_TIME_SPAN)
                         : text::playerFigure(known(fireRate) * factors.fireRate);
  return figures;
}

TowerInfo::TowerInfo(const std::optional<std::string>& name)
    : damage(stat_entry::NOT_A_NUMBER),
      fireRate(stat_entry::NOT_A_NUMBER),
      range(stat_entry::NOT_A_NUMBER),
      key(std::string()) {
  stat_entry::fetchOnce(towerInfoClass, data::DATA_TYPE_ID::GRIMORALIA_TOWERS_STATS);
  if (name) initTowerInfo(*name);
}

TowerInfo& TowerInfo::initTowerInfo(const std::string& name) {
  subName = name;
  rank = 0;
  // A reused record must not keep the previous tower's numbers when one of the early returns below
  // is taken.
  damage = fireRate = range = stat_entry::NOT_A_NUMBER;
  ability.clear();
  key = std::string();
  // Each step keeps what the steps before it filled when the entry breaks off.
  const nlohmann::json* entry = stat_entry::find(towerInfoClass, name);
  if (entry == nullptr) return *this;
  rank = rankOf(*entry);
  const std::pair<const char*, double*> numbers[] = {
      {"damage", &damage}, {"fireRate", &fireRate}, {"range", &range}};
  for (const auto& [field, target] : numbers) {
    const std::optional<double> value = stat_entry::number(*entry, field);
    // The order of the list decides what survives: text in "fireRate" keeps damage but leaves
    // fireRate and range NaN and the abilities empty.
    if (!value) return *this;
    *target = *value;
  }
  const auto keyField = entry->find("key");
  if (keyField == entry->end() || keyField->is_null()) {
    key.reset();
  } else if (keyField->is_string()) {
    key = keyField->get<std::string>();
  } else {
    return *this;
  }
  stat_entry::abilities(*entry, ability);
  return *this;
}

}  // namespace grimoralia
