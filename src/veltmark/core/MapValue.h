#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "veltmark/core/MapInt32.h"

namespace veltmark::core {

// Readers of the values of a stored map. The player's files are input from
// outside: a value of another kind than expected reads as absent, NaN as 0,
// and numbers are clamped before any integer conversion.
namespace mapvalue {

// The entry under key, or null when the map is no map or lacks the key.
inline const nlohmann::json* find(const nlohmann::json& map, std::string_view key) {
  if (!map.is_object()) return nullptr;
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &*it;
}

// The number under key (NaN read as 0); absent when missing or no number.
inline std::optional<double> number(const nlohmann::json& map, std::string_view key) {
  const nlohmann::json* value = find(map, key);
  if (value == nullptr || !value->is_number()) return std::nullopt;
  const double v = value->get<double>();
  return std::isnan(v) ? 0.0 : v;
}

// The number under key as a 32-bit integer; absent when missing or no number.
inline std::optional<std::int32_t> int32(const nlohmann::json& map, std::string_view key) {
  const std::optional<double> v = number(map, key);
  if (!v) return std::nullopt;
  return toInt32(*v);
}

// The nested map under key; null when missing or not a map.
inline const nlohmann::json* object(const nlohmann::json& map, std::string_view key) {
  const nlohmann::json* value = find(map, key);
  return value != nullptr && value->is_object() ? value : nullptr;
}

}  // namespace mapvalue

}  // namespace veltmark::core
