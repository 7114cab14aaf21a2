#include "app/EmptyExternalAPI.h"

#include "platform/Trace.h"

namespace app {

EmptyExternalAPI::EmptyExternalAPI(std::any root)
    : signalAd(std::make_unique<AdSignal>()), root(std::move(root)) {}

void EmptyExternalAPI::showScreenBanner() { platform::trace("Show AD Banner"); }

void EmptyExternalAPI::hideScreenBanner() { platform::trace("Hide AD Banner"); }

void EmptyExternalAPI::dispose() {
  if (signalAd) {
    signalAd->dispose();
    signalAd.reset();
  }
  root.reset();
}

}  // namespace app
