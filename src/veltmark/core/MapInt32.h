#pragma once

#include <cmath>
#include <cstdint>

namespace veltmark::core::mapvalue {

// A number turned into a 32-bit integer: clamped to the range, then its
// fraction dropped toward zero; NaN gives 0. Apart from the readers in
// MapValue.h, which need all of nlohmann/json.hpp, for files that only count.
inline std::int32_t toInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<std::int32_t>(v);
}

}  // namespace veltmark::core::mapvalue
