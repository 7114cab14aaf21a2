#pragma once

#include <nlohmann/json_fwd.hpp>

namespace data::grimoralia {

// The encyclopedia's building statistics ("GRIMORALIA_BUILDING_STATS"): one
// record per building id with a "normal" state and, for the three buildings
// that change when seized, a "seized" state; a state has "stats" rows
// ({"name", "value" as text}) and "ability" lines.
// Every call answers a tree of its own: a caller may change it freely.
class BuildingStats {
 public:
  BuildingStats() = delete;

  static nlohmann::json getData();
};

}  // namespace data::grimoralia
