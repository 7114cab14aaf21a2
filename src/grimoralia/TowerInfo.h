#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "metagame/TowerFactors.h"
#include "text/AbilityInfo.h"

namespace grimoralia {

// A tower's damage, recharge time (seconds) and range (tiles) as a player
// reads them wherever they are shown: after the player's factors, rounded
// as text::playerFigure rounds, an unknown value as 0.
struct TowerFigures {
  double damage = 0;
  double recharge = 0;
  double range = 0;
};

// One tower's line of the encyclopedia's tower statistics, as typed fields:
// what the mission's tower hint shows beside the tower's next level.
//
// The table is fetched through the resource facade by the first record and
// kept; while the facade has no builder for it, each new record asks again.
// A name the table does not hold leaves the record unfilled: rank 0, NaN
// numbers, no abilities.
class TowerInfo {
 public:
  // Unfilled without a name.
  explicit TowerInfo(const std::optional<std::string>& subName = std::nullopt);

  // Fills the record from the table's entry of subName; answers the record.
  TowerInfo& initTowerInfo(const std::string& subName);

  // The figures the encyclopedia, the tower hints and the built tower's
  // cells all show. A beam tower has no recharge in the table: it never
  // pauses and strikes at every beat of its beam, so its recharge reads as
  // the beat, which the recharge skill does not shorten.
  TowerFigures figures(const metagame::TowerFactors& factors) const;

  std::string subName;
  double damage;
  // The recharge time, in seconds.
  double fireRate;
  // In tiles.
  double range;
  std::int32_t rank = 0;
  std::vector<AbilityInfo> ability;
  // The entry's "key", which no tower has: empty for an unknown name, absent
  // for a known one.
  std::optional<std::string> key;

  // The tower statistics ("GRIMORALIA_TOWERS_STATS"), null until fetched.
  static nlohmann::json towerInfoClass;
};

}  // namespace grimoralia
