#pragma once

#include <nlohmann/json_fwd.hpp>

namespace data::grimoralia {

// The prices of the buildings' abilities ("GRIMORALIA_ABILITIES"): one record
// per ability id (without value) holding "manaCost" or "goldCost".
// Every call answers a tree of its own: a caller may change it freely.
class Abilities {
 public:
  Abilities() = delete;

  static nlohmann::json getData();
};

}  // namespace data::grimoralia
