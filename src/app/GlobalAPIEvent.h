#pragma once

#include <any>
#include <optional>
#include <string>

namespace app {

// An advertisement event of the platform services.
class GlobalAPIEvent {
 public:
  static constexpr const char* AdShowed = "AdShowed";
  static constexpr const char* AdReward = "AdReward";
  static constexpr const char* AdFailed = "AdFailed";

  GlobalAPIEvent(std::string id, std::any data = {}) : id(std::move(id)), data(std::move(data)) {}

  void dispose() {
    id.reset();
    data.reset();
  }

  // Null once disposed.
  std::optional<std::string> id;
  // What the platform attaches; empty for none.
  std::any data;
};

}  // namespace app
