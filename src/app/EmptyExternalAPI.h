#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "app/IAPI.h"

namespace app {

// The platform services on this platform: nothing to report to, no
// advertisements, no advertisement events.
class EmptyExternalAPI : public IAPI {
 public:
  explicit EmptyExternalAPI(std::any root);

  void openUrl(const std::string&) override {}
  void reportAchievement(const std::string&, double) override {}
  void reportScore(std::int32_t) override {}
  void authenticateLocalPlayer() override {}
  void showScreenBanner() override;
  void hideScreenBanner() override;
  bool IsAdAvailable(const std::string&) override { return false; }
  void showAd(const std::string&) override {}
  bool isAdPlaying() override { return false; }
  // Null once disposed, as the interface promises.
  AdSignal* getAdSignal() override { return signalAd.isDisposed() ? nullptr : &signalAd; }

  // No device model on this platform.
  std::optional<std::string> getDeviceModel() const { return std::nullopt; }

  void dispose();

  // Never dispatched; disposed with the object.
  AdSignal signalAd;
  // The start screen's display root; kept, never read.
  std::any root;
};

}  // namespace app
