#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "veltmark/signal/VltSignal.h"

namespace app {

class GlobalAPIEvent;

// The services of the store or device platform the game runs on.
class IAPI {
 public:
  using AdSignal = veltmark::signal::VltSignal1<std::shared_ptr<GlobalAPIEvent>>;

  virtual ~IAPI() = default;

  virtual void openUrl(const std::string& url) = 0;
  // percent: 0 to 100.
  virtual void reportAchievement(const std::string& id, double percent) = 0;
  virtual void reportScore(std::int32_t score) = 0;
  virtual void authenticateLocalPlayer() = 0;
  virtual void showScreenBanner() = 0;
  virtual void hideScreenBanner() = 0;
  virtual bool IsAdAvailable(const std::string& adid) = 0;
  virtual void showAd(const std::string& adid) = 0;
  virtual bool isAdPlaying() = 0;
  // The signal of the advertisement events, dispatched on the main thread.
  virtual AdSignal* getAdSignal() = 0;
};

}  // namespace app
