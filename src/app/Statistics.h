#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// The usage events the game sends, each handed to the analytics client.
class Statistics {
 public:
  // The analytics account and the application's domain passed at start.
  static constexpr const char* ACCOUNT_ID = "UA-00000000-1";
  static constexpr const char* DOMAIN = "veltmark.game";

  Statistics() = delete;

  // Starts the analytics client (the game application does it once).
  static void start();

  // "d" for the mode "day" (exactly), else "n"; "-"; the level number
  // (index + 1) with two digits at least: "d-05", "n-10".
  static std::string BuildMode(const std::string& mode, int levelIndex);
  // BuildMode of a mission definition's `regim` and `levelIndex`.
  template <typename MissionDef>
  static std::string BuildModeMission(const MissionDef& def) {
    return BuildMode(def.regim, def.levelIndex);
  }

  static void GaGameStarted();
  static void GaLevelStarted(const std::string& label);
  static void GaLevelFailed(const std::string& label, std::int32_t value);
  static void GaLevelAborted(const std::string& label, std::int32_t value);
  static void GaLevelFinished(const std::string& label, std::int32_t value);
  static void GaFirstOpenLevelStarted(const std::string& label);
  static void GaFirstOpenLevelFailed(const std::string& label, std::int32_t value);
  static void GaFirstOpenLevelAborted(const std::string& label, std::int32_t value);
  static void GaFirstOpenLevelFinished(const std::string& label, std::int32_t value);
  static void GaSpellMoney(const std::string& label);
  static void GaSpellMana(const std::string& label);
  static void GaSpellBlizzard(const std::string& label);
  static void GaSpellReturn(const std::string& label);

 private:
  static void send(const char* category, const char* action, const std::string& label,
                   std::optional<std::int32_t> value);
};

}  // namespace app
