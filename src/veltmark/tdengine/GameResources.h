#pragma once

#include <optional>

namespace veltmark::tdengine {

// The three kinds of resource that game rules pay and earn.
enum class GameResource { MANA, GOLD, PREMIUM };

class GameResources {
 public:
  GameResources() = delete;

  // 0 MANA, 1 GOLD, 2 PREMIUM; nothing for any other code.
  static std::optional<GameResource> getResourceByCode(int code) {
    switch (code) {
      case 0:
        return GameResource::MANA;
      case 1:
        return GameResource::GOLD;
      case 2:
        return GameResource::PREMIUM;
      default:
        return std::nullopt;
    }
  }
};

}  // namespace veltmark::tdengine
