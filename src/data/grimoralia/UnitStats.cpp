#include "data/grimoralia/UnitStats.h"

#include <nlohmann/json.hpp>

#include "data/grimoralia/GrimoraliaJson.h"

namespace data::grimoralia {

nlohmann::json UnitStats::getData() {
  // Parsed once; each caller gets a copy, which is cheaper than a parse.
  static const nlohmann::json TABLE = nlohmann::json::parse(grimoralia_json::UnitStats);
  return TABLE;
}

}  // namespace data::grimoralia
