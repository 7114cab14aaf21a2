#pragma once

#include <nlohmann/json_fwd.hpp>

namespace data::grimoralia {

// The encyclopedia's tower statistics ("GRIMORALIA_TOWERS_STATS"): one record
// per tower id with "rank", "damage", "range", "fireRate" (the recharge time,
// 0 for the continuous-fire temples) and the "ability" lines.
// Every call answers a tree of its own: a caller may change it freely.
class TowersStats {
 public:
  TowersStats() = delete;

  static nlohmann::json getData();
};

}  // namespace data::grimoralia
