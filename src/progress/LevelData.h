#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "veltmark/core/IVltMapSerializable.h"
#include "veltmark/core/VltBaseObject.h"

namespace progress {

// The result of one level in one mode.
class LevelData : public veltmark::core::VltBaseObject, public veltmark::core::IVltMapSerializable {
 public:
  static constexpr const char* KEY_RESULT = "result";
  // -1 never shown, 0 announced or failed, 1 to 3 the best stars won.
  static constexpr std::int32_t MIN_RESULT = -1;
  static constexpr std::int32_t MAX_RESULT = 3;

  LevelData() = default;

  bool hasResult() const { return m_result > 0; }
  void reset() { m_result = MIN_RESULT; }

  // {"result": m_result}
  nlohmann::json serializeMap() const override;
  // A map without a number under "result" gives 0; a stored result outside
  // -1 to 3 is clamped into that range. Anything but a map changes nothing.
  void deserializeMap(const nlohmann::json& map) override;

  std::int32_t m_result = MIN_RESULT;
};

}  // namespace progress
