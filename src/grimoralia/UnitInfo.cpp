/*
 * Fills a unit record from a shared static table, which the constructor loads before the first
 * lookup. A refill goes the same way as a first fill: reset the fields, find the entry, copy the
 * numbers, then parse the ability lines.
 */
#include "grimoralia/UnitInfo.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "data/DATA_TYPE_ID.h"
#include "grimoralia/StatEntry.h"
#include "text/TextRes.h"

namespace grimoralia {

nlohmann::json UnitInfo::unitInfoClass;

UnitInfo::UnitInfo(const std::optional<std::string>& name)
    : hp(stat_entry::NOT_A_NUMBER), speed(stat_entry::NOT_A_NUMBER) {
  stat_entry::fetchOnce(unitInfoClass, data::DATA_TYPE_ID::GRIMORALIA_UNIT_STATS);
  if (name) initUnitInfo(*name);
}

UnitInfo& UnitInfo::initUnitInfo(const std::string& name) {
  subName = name;
  hp = speed = stat_entry::NOT_A_NUMBER;
  ability.clear();
  const nlohmann::json* entry = stat_entry::find(unitInfoClass, name);
  if (entry == nullptr) return *this;
  const std::pair<const char*, double*> numbers[] = {{"hp", &hp}, {"speed", &speed}};
  for (const auto& [field, target] : numbers) {
    const std::optional<double> value = stat_entry::number(*entry, field);
    // Text in "hp" leaves both numbers NaN; text in "speed" keeps hp. Either way the abilities
    // stay empty.
    if (!value) return *this;
    *target = *value;
  }
  stat_entry::abilities(*entry, ability);
  return *this;
}

std::string UnitInfo::getSpeedText(double speed) { return text::TextRes::getSpeedText(speed); }

}  // namespace grimoralia
