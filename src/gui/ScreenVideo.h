#pragma once

#include <any>
#include <limits>
#include <memory>
#include <string>

#include "app/GameScreen.h"
#include "veltmark/signal/VltSignal.h"

namespace app {
class GlobalAPIEvent;
}

namespace gui {

// An opaque black screen that stands while a rewarded advertisement is
// asked for and played by the platform services; it reports exactly one
// result ("AdShowed", "AdReward" or "AdFailed") with the value it was
// given, and gives up when no advertisement is available or nothing plays
// 15 s after it opened.
class ScreenVideo : public app::GameScreen {
 public:
  static constexpr const char* AdShowed = "AdShowed";
  static constexpr const char* AdReward = "AdReward";
  static constexpr const char* AdFailed = "AdFailed";
  static constexpr double START_DELAY = 1.8;
  static constexpr double GIVE_UP_TIME = 15.0;

  ScreenVideo(std::shared_ptr<render::IVisualManager> visualManager, std::string adid, std::any data = {});

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void onAdEvent(std::shared_ptr<app::GlobalAPIEvent> event);
  // Reports "AdFailed" at once.
  void quit();

  double startCoolDown = START_DELAY;
  std::any data;
  std::string adid;
  bool videoScreenFinish = false;
  veltmark::signal::VltSignal2<std::string, std::any> signalFinish;

 protected:
  void customDispose() override;

 private:
  void finish(const std::string& result);
};

}  // namespace gui
