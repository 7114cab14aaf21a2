#pragma once

#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "text/AbilityInfo.h"

// How the stat records read one entry of a statistics table: numbers of
// either kind, and the ability lines without a cost table.
namespace grimoralia::stat_entry {

// What a record holds for a number its table did not give.
inline constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// The table of `id` through the resource facade, unless `table` holds it already.
void fetchOnce(nlohmann::json& table, const std::string& id);
// The entry named `name`, or null when the table has no such record.
const nlohmann::json* find(const nlohmann::json& table, const std::string& name);
// A numeric field as a number: 0 when missing, nullopt when it is no number.
std::optional<double> number(const nlohmann::json& entry, const char* field);
// The "ability" lines, parsed, in order; stops at the first that is no text.
void abilities(const nlohmann::json& entry, std::vector<AbilityInfo>& out);

}  // namespace grimoralia::stat_entry
