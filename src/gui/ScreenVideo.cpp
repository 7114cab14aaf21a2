/*
 * Waits a moment, requests an advertisement and reports the outcome through signalFinish together
 * with the stored data. The outcome comes from onAdEvent, connected in the constructor, or from
 * processScreen, which reports failure when no advertisement is available or the time limit passes
 * with none playing.
 */
#include "gui/ScreenVideo.h"

#include <vector>

#include "app/GlobalAPI.h"
#include "app/GlobalAPIEvent.h"
#include "media/MusicConst.h"
#include "platform/Trace.h"

namespace gui {

ScreenVideo::ScreenVideo(std::shared_ptr<render::IVisualManager> visualManager, std::string adid_,
                         std::any data_)
    : GameScreen(std::move(visualManager), std::vector<std::string>{"interface"}, 1.0),
      data(std::move(data_)),
      adid(std::move(adid_)) {
  media::MusicConst::stopMusic();
  if (auto* signal = app::GlobalAPI::getAdSignal()) signal->addSlot(this, &ScreenVideo::onAdEvent);
}

void ScreenVideo::initAfterLoading() {
  GameScreen::initAfterLoading();
  platform::trace("screen video: created");
}

void ScreenVideo::finish(const std::string& result) {
  // Set before dispatching, so that an advertisement event raised by a listener is ignored.
  videoScreenFinish = true;
  signalFinish.dispatch(result, data);
}

void ScreenVideo::processScreen(double dt) {
  GameScreen::processScreen(dt);
  if (videoScreenFinish) return;
  if (startCoolDown < m_lifetime) {
    // Infinity closes this branch for good: the request is made once, at the first step where
    // m_lifetime exceeds 1.8.
    startCoolDown = std::numeric_limits<double>::infinity();
    platform::trace("screen video: try start video");
    if (!app::GlobalAPI::IsAdAvailable(adid)) {
      platform::trace("---------- can`t start Ad");
      finish(AdFailed);
      return;
    }
    platform::trace("---------- start Ad");
    app::GlobalAPI::showAd(adid);
  }
  // The flag is read again in case showAd raises an event before it returns. An advertisement
  // still playing past the limit is not cut off.
  if (!videoScreenFinish && !app::GlobalAPI::isAdPlaying() && m_lifetime > GIVE_UP_TIME) {
    m_lifetime = -std::numeric_limits<double>::infinity();
    platform::trace("------- time expired");
    finish(AdFailed);
  }
}

void ScreenVideo::onAdEvent(std::shared_ptr<app::GlobalAPIEvent> event) {
  if (videoScreenFinish || !event || !event->id) return;
  const std::string& id = *event->id;
  platform::trace("screen video: EVENT " + id);
  if (id == AdFailed) {
    finish(AdFailed);
  } else if (id == AdReward) {
    finish(AdReward);
  } else if (id == AdShowed) {
    finish(AdShowed);
  }
}

void ScreenVideo::quit() { finish(AdFailed); }

void ScreenVideo::customDispose() {
  // The ad signal is not the screen's own, so the slot bound to this must be removed before the
  // screen goes.
  if (auto* signal = app::GlobalAPI::getAdSignal()) signal->removeSlot(this, &ScreenVideo::onAdEvent);
  signalFinish.dispose();
  GameScreen::customDispose();
}

}  // namespace gui
