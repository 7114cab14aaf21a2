#include "app/GlobalAPI.h"

#include "app/base/GlobalText.h"

namespace app {

namespace {

constexpr const char* NOT_INITED_PREFIX = "You must call 'GlobalAPI::init' before using '";
constexpr const char* NOT_INITED_SUFFIX = "' function.";

// True when the facade has its implementation; otherwise traces the call.
bool ready(const std::shared_ptr<IAPI>& api, const char* function) {
  if (api) return true;
  GlobalText::trace(std::string(NOT_INITED_PREFIX) + function + NOT_INITED_SUFFIX);
  return false;
}

}  // namespace

void GlobalAPI::init(std::shared_ptr<IAPI> api) { m_api = std::move(api); }

void GlobalAPI::openUrl(const std::string& url) {
  if (ready(m_api, "openUrl")) m_api->openUrl(url);
}

void GlobalAPI::reportAchievement(const std::string& id, double percent) {
  if (ready(m_api, "reportAchievement")) m_api->reportAchievement(id, percent);
}

void GlobalAPI::reportScore(std::int32_t score) {
  if (ready(m_api, "reportScore")) m_api->reportScore(score);
}

// The callers of these five never run before init; the guard keeps a wrong
// order from crashing.
void GlobalAPI::authenticateLocalPlayer() {
  if (ready(m_api, "authenticateLocalPlayer")) m_api->authenticateLocalPlayer();
}

bool GlobalAPI::IsAdAvailable(const std::string& adid) {
  return ready(m_api, "IsAdAvailable") && m_api->IsAdAvailable(adid);
}

void GlobalAPI::showAd(const std::string& adid) {
  if (ready(m_api, "showAd")) m_api->showAd(adid);
}

bool GlobalAPI::isAdPlaying() { return ready(m_api, "isAdPlaying") && m_api->isAdPlaying(); }

IAPI::AdSignal* GlobalAPI::getAdSignal() {
  return ready(m_api, "getAdSignal") ? m_api->getAdSignal() : nullptr;
}

}  // namespace app
