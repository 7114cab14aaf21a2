/*
 * Turns one level result into a single-key JSON map and back, forcing a number it reads into the
 * range a result may have.
 */
#include "progress/LevelData.h"

#include <algorithm>

#include "veltmark/core/MapValue.h"

namespace progress {

nlohmann::json LevelData::serializeMap() const { return nlohmann::json{{KEY_RESULT, m_result}}; }

void LevelData::deserializeMap(const nlohmann::json& map) {
  if (!map.is_object()) return;
  const std::int32_t result = veltmark::core::mapvalue::int32(map, KEY_RESULT).value_or(0);
  m_result = std::clamp(result, MIN_RESULT, MAX_RESULT);
}

}  // namespace progress
