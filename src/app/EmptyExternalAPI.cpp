/*
 * Traces the two banner calls and, when disposed, closes the advertisement signal and lets go of
 * the root object.
 */
#include "app/EmptyExternalAPI.h"

#include "platform/Trace.h"

namespace app {

EmptyExternalAPI::EmptyExternalAPI(std::any root) : root(std::move(root)) {}

void EmptyExternalAPI::showScreenBanner() { platform::trace("Show AD Banner"); }

void EmptyExternalAPI::hideScreenBanner() { platform::trace("Hide AD Banner"); }

void EmptyExternalAPI::dispose() {
  signalAd.dispose();
  root.reset();
}

}  // namespace app
