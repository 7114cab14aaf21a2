#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/IAPI.h"

namespace app {

// The one facade through which the game reaches the platform services.
class GlobalAPI {
 public:
  static constexpr const char* ADID_INTERLEVEL = "xx_xx_xx";
  static constexpr const char* ADID_OFFERWALL = "yy_yy_yy";
  static constexpr const char* ADID_MULTIPLIER = "zz_zz_zz";
  static inline double AD_BANNER_DY = 0.0;

  GlobalAPI() = delete;

  static void init(std::shared_ptr<IAPI> api);
  static const std::shared_ptr<IAPI>& get_api() { return m_api; }

  // Before init these three trace "You must call 'GlobalAPI::init' before
  // using '<name>' function." and do nothing.
  static void openUrl(const std::string& url);
  static void reportAchievement(const std::string& id, double percent);
  static void reportScore(std::int32_t score);

  // These need init first. Before it they trace the same message and answer
  // false or null instead of failing.
  static void authenticateLocalPlayer();
  static bool IsAdAvailable(const std::string& adid);
  static void showAd(const std::string& adid);
  static bool isAdPlaying();
  static IAPI::AdSignal* getAdSignal();

 private:
  static inline std::shared_ptr<IAPI> m_api;
};

}  // namespace app
