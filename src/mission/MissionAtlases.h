#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace mission {

// The atlases that hold a mission's actors, by level (0-based): "object" up
// to the twenty-first level and "object_d" after it, and besides it the
// boss atlas of a chapter's boss level, where that level's boss lies. The
// mission screen loads them, and so does any tool that plays a mission.
inline std::string actorAtlasOf(std::int32_t level) { return level < 21 ? "object" : "object_d"; }

inline std::optional<std::string> bossAtlasOf(std::int32_t level) {
  constexpr std::pair<std::int32_t, const char*> BOSS_ATLASES[] = {
      {2, "boss_1"},  {5, "boss_2"},  {8, "boss_3"}, {11, "boss_4"},
      {14, "boss_5"}, {17, "boss_6"}, {20, "boss_7"}};
  for (const auto& [bossLevel, atlas] : BOSS_ATLASES)
    if (bossLevel == level) return atlas;
  return std::nullopt;
}

}  // namespace mission
