#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace progress::storedrange {

// A number of a stored map outside what the game can ever write (a file
// edited or damaged by hand) is set to the nearest bound in place, and the
// change is noted as "path value -> bound". Values of another kind are left
// to the readers, which take them as 0 or false. whole: the reader truncates
// the number to an integer, so a fraction inside the bounds is no fault.
inline void clamp(nlohmann::json& map, std::string_view key, double low, double high, const std::string& path,
                  std::vector<std::string>& changes, bool whole = true) {
  if (!map.is_object()) return;
  const auto found = map.find(key);
  if (found == map.end() || !found->is_number()) return;
  const double stored = found->get<double>();
  const double read = whole ? std::trunc(stored) : stored;
  if (read >= low && read <= high) return;
  // NaN is no number the game writes: it reads as the lower bound.
  const double bound = read > high ? high : low;
  const nlohmann::json clamped =
      whole ? nlohmann::json(static_cast<std::int64_t>(bound)) : nlohmann::json(bound);
  changes.push_back(path + " " + found->dump() + " -> " + clamped.dump());
  *found = clamped;
}

}  // namespace progress::storedrange
