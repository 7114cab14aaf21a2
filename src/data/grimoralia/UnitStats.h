#pragma once

#include <nlohmann/json_fwd.hpp>

namespace data::grimoralia {

// The encyclopedia's unit statistics ("GRIMORALIA_UNIT_STATS"): one record
// per unit id with "hp", "speed" and the "ability" lines in display order.
// Numbers keep their kind: 1.25 is a fraction, 2 an integer.
// Every call answers a tree of its own: a caller may change it freely.
class UnitStats {
 public:
  UnitStats() = delete;

  static nlohmann::json getData();
};

}  // namespace data::grimoralia
