/*
 * Reads single entries and fields of a parsed statistics table for the record classes, so that a
 * caller can tell a missing number from a malformed one. A caller first gets its entry from find,
 * then passes it to number and abilities.
 */
#include "grimoralia/StatEntry.h"

#include <nlohmann/json.hpp>

#include "app/base/GlobalRes.h"

namespace grimoralia::stat_entry {

void fetchOnce(nlohmann::json& table, const std::string& id) {
  if (table.is_null()) table = app::GlobalRes::loadData(id);
}

const nlohmann::json* find(const nlohmann::json& table, const std::string& name) {
  if (!table.is_object()) return nullptr;
  const auto found = table.find(name);
  // The pointer reaches into the table itself, so it holds only while the table stays unchanged.
  return found != table.end() && found->is_object() ? &*found : nullptr;
}

std::optional<double> number(const nlohmann::json& entry, const char* field) {
  const auto found = entry.find(field);
  if (found == entry.end() || found->is_null()) return 0.0;
  if (!found->is_number()) return std::nullopt;
  return found->get<double>();
}

void abilities(const nlohmann::json& entry, std::vector<AbilityInfo>& out) {
  const auto found = entry.find("ability");
  if (found == entry.end() || !found->is_array()) return;
  for (const nlohmann::json& line : *found) {
    // The lines parsed before the bad one stay in out.
    if (!line.is_string()) return;
    AbilityInfo info;
    info.parse(line.get<std::string>());
    out.push_back(std::move(info));
  }
}

}  // namespace grimoralia::stat_entry
