#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "text/AbilityInfo.h"

namespace grimoralia {

// One unit's line of the encyclopedia's unit statistics, as typed fields,
// and the word that stands for a unit's speed in the mission's hints.
//
// The table is fetched and kept like TowerInfo's; a name the table does not
// hold leaves NaN health and speed and no abilities.
class UnitInfo {
 public:
  explicit UnitInfo(const std::optional<std::string>& subName = std::nullopt);

  UnitInfo& initUnitInfo(const std::string& subName);

  // The same word the encyclopedia's enemy sheet shows ("V.SLOW" to
  // "V.FAST"); NaN reads as the fastest.
  static std::string getSpeedText(double speed);

  std::string subName;
  double hp;
  double speed;
  std::vector<AbilityInfo> ability;

  // The unit statistics ("GRIMORALIA_UNIT_STATS"), null until fetched.
  static nlohmann::json unitInfoClass;
};

}  // namespace grimoralia
