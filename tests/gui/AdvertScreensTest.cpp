/*
 * Checks the advert screens against a fake platform service that records what it is asked to show
 * and sends events on command. The fixture installs the fake, starts the front end and waits for
 * its first screen before a test begins. Tests then put a video or an offer on the screen stack,
 * step the game's time forward and send events or press buttons. The last test follows the whole
 * chain, from a stolen gem through the offer and the video to the callback that returns the gems
 * or lets the thief go.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "app/GlobalAPIEvent.h"
#include "app/IAPI.h"
#include "gui/ScreenVideo.h"
#include "gui/ScreenYesNoMessage.h"
#include "veltmark/graphic/VltTextFieldNME.h"

namespace gui {
namespace {

// Platform services with adverts: which placements have one, what was
// shown, and whether one is playing.
class AdvertAPI : public app::IAPI {
 public:
  void openUrl(const std::string&) override {}
  void reportAchievement(const std::string&, double) override {}
  void reportScore(std::int32_t) override {}
  void authenticateLocalPlayer() override {}
  void showScreenBanner() override {}
  void hideScreenBanner() override {}
  bool IsAdAvailable(const std::string&) override {
    ++availabilityAsked;
    return available;
  }
  void showAd(const std::string& adid) override { shown.push_back(adid); }
  bool isAdPlaying() override { return playing; }
  // The signal belongs to this object, so the pointer is good only as long as the fake lives; the
  // fixture holds it in api.
  AdSignal* getAdSignal() override { return &signal; }

  // Plays the platform's part: listeners get the event during this call, so tests can check the
  // outcome on the next line.
  void send(const char* id) { signal.dispatch(std::make_shared<app::GlobalAPIEvent>(id)); }

  bool available = true;
  bool playing = false;
  int availabilityAsked = 0;
  std::vector<std::string> shown;
  AdSignal signal;
};

class Adverts : public test::FrontEnd {
 protected:
  void SetUp() override {
    FrontEnd::SetUp();
    // Installed before start(), so the front end comes up with the fake already in place.
    app::GlobalAPI::init(api);
    start();
    ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
  }

  // A video screen put on the stack; its results are recorded.
  std::shared_ptr<ScreenVideo> openVideo(std::any value = {}) {
    auto video = veltmark::core::create<ScreenVideo>(vm, "xx_xx_xx", std::move(value));
    // The slot is attached before the screen goes on the stack, so no result can be missed.
    // Results and values grow together, and equal indexes belong to the same answer.
    video->signalFinish.addSlot(
        veltmark::signal::VltSlot<std::string, std::any>::closure([this](std::string result, std::any v) {
          results.push_back(result);
          values.push_back(std::move(v));
        }));
    game->addScreen(video);
    return video;
  }
  // Steps until the screen's lifetime passes seconds (the give-up sets it
  // far below zero: a step limit ends the wait).
  void runFor(const std::shared_ptr<app::GameScreen>& screen, double seconds) {
    // Time moves in whole steps, so the lifetime can end slightly beyond the target. The tests
    // therefore stop a little before and a little after a limit, such as 14.9 and 15.1 around 15
    // seconds.
    for (int i = 0; i < 1000 && screen->get_lifetime() <= seconds; ++i) step();
  }

  std::shared_ptr<AdvertAPI> api = std::make_shared<AdvertAPI>();
  std::vector<std::string> results;
  std::vector<std::any> values;
};

TEST_F(Adverts, TheVideoIsAskedForAfterTheDelayAndItsFirstEventIsTheOneResult) {
  auto video = openVideo(std::any(7));
  // Nothing is asked for by 1.7 seconds and the advert has been by 1.9, so the delay ends between
  // the two.
  runFor(video, 1.7);
  EXPECT_TRUE(api->shown.empty());
  // Set before the advert is asked for, so that the screen finds it playing and the fifteen-second
  // limit does not apply.
  api->playing = true;
  runFor(video, 1.9);
  EXPECT_EQ(api->shown, std::vector<std::string>{"xx_xx_xx"});
  // An event the screen does not know must not count as a result.
  api->send("SomethingElse");
  EXPECT_TRUE(results.empty());
  // While an advert plays there is no time limit.
  runFor(video, 16);
  EXPECT_TRUE(results.empty());
  api->send(app::GlobalAPIEvent::AdShowed);
  // The second event comes after the result is settled and has to be ignored.
  api->send(app::GlobalAPIEvent::AdReward);
  ASSERT_EQ(results, std::vector<std::string>{"AdShowed"});
  // The value given to the screen comes back unchanged with the result.
  EXPECT_EQ(std::any_cast<int>(values[0]), 7);
  EXPECT_EQ(api->shown.size(), 1u);
}

TEST_F(Adverts, NoAdvertFailsOnceAfterTheDelayAndNothingPlayingGivesUpAfterFifteenSeconds) {
  api->available = false;
  auto video = openVideo();
  runFor(video, 1.9);
  EXPECT_EQ(results, std::vector<std::string>{"AdFailed"});
  // Neither the passing of the fifteen-second limit nor a late reward may add a second result.
  runFor(video, 16);
  api->send(app::GlobalAPIEvent::AdReward);
  EXPECT_EQ(results.size(), 1u);
  // Disposed before the second half, so that only the new video can add to the cleared results.
  video->dispose();

  results.clear();
  api->available = true;
  auto second = openVideo();
  // An advert is available this time, but playing stays false, so the time limit applies.
  runFor(second, 14.9);
  EXPECT_TRUE(results.empty());
  runFor(second, 15.1);
  EXPECT_EQ(results, std::vector<std::string>{"AdFailed"});
}

TEST_F(Adverts, TheOffersAnswerWithTheirValueAndEscapeSaysNo) {
  struct Case {
    bool extraXP;
    bool yes;
    bool escape;
  };
  const Case cases[] = {{true, true, false},
                        {true, false, false},
                        {true, false, true},
                        {false, true, false},
                        {false, false, true}};
  for (const auto& c : cases) {
    auto offer = c.extraXP ? ScreenYesNoMessage::createExtraXPMessage(vm, 250)
                           : ScreenYesNoMessage::createSafeLastGemMessage(vm);
    std::vector<std::pair<int, std::any>> answers;
    offer->signalButtonYesNo.addSlot(veltmark::signal::VltSlot<std::int32_t, std::any>::closure(
        [&](std::int32_t button, std::any value) { answers.emplace_back(button, value); }));
    game->addScreen(offer);
    ASSERT_TRUE(stepUntil([&] { return offer->state == app::GameScreen::STATE_READY; }));
    if (c.extraXP) {
      EXPECT_NE(offer->m_txtDescription.find("<font color='#FF8E00'>250</font> XP"), std::string::npos);
    }
    if (c.escape) {
      // The handlers are called directly, without a real key or mouse event. Escape is expected to
      // give the same answer as the No button.
      offer->onPressEsc();
    } else if (c.yes) {
      offer->onClickYes(nullptr, 0, 0, 0);
    } else {
      offer->onClickNo(nullptr, 0, 0, 0);
    }
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, c.yes ? ScreenYesNoMessage::BUT_YES : ScreenYesNoMessage::BUT_NO);
    if (c.extraXP) {
      // any_cast throws unless the stored type matches exactly, so this checks the type of the
      // value as well as the amount.
      EXPECT_EQ(std::any_cast<std::int32_t>(answers[0].second), 250);
    } else {
      // The last-gem offer carries no value, so its answer comes with an empty one.
      EXPECT_FALSE(answers[0].second.has_value());
    }
    // Any answer closes the offer, so the next case does not start on top of the previous one.
    EXPECT_TRUE(offer->get_disposed());
  }
}

// The last-gem offer: only when an advert can be shown, once per mission.
TEST_F(Adverts, TheLastGemOfferNeedsAnAdvertAndComesOncePerMission) {
  int returned = 0;
  int escaped = 0;
  auto returnGems = [&] { ++returned; };
  auto letEscape = [&] { ++escaped; };

  api->available = false;
  game->onUnitStealLastGem(returnGems, letEscape);
  EXPECT_EQ(escaped, 1);
  EXPECT_EQ(game->screenManager->m_screensPool.size(), 1u) << "no offer without an advert";

  // Clearing the flag stands for the start of a new mission, so the next theft can bring an offer
  // again.
  game->m_lastGemOffered = false;
  api->available = true;
  game->onUnitStealLastGem(returnGems, letEscape);
  auto offer = std::dynamic_pointer_cast<ScreenYesNoMessage>(top());
  ASSERT_TRUE(offer);
  // The first offer is still open and unanswered here, and its thief has not escaped: the count
  // goes from 1 to 2 through this second thief alone.
  game->onUnitStealLastGem(returnGems, letEscape);
  EXPECT_EQ(escaped, 2) << "a second thief in the same mission escapes at once";
  ASSERT_TRUE(stepUntil([&] { return offer->state == app::GameScreen::STATE_READY; }));
  offer->onClickYes(nullptr, 0, 0, 0);
  // Answering Yes opens the video within the same call, so it is already the top screen.
  auto video = std::dynamic_pointer_cast<ScreenVideo>(top());
  ASSERT_TRUE(video);
  // Runs past the delay, so that the advert has been asked for before its reward arrives.
  runFor(video, 1.9);
  api->send(app::GlobalAPIEvent::AdReward);
  EXPECT_EQ(returned, 1);
  EXPECT_EQ(escaped, 2);
  EXPECT_TRUE(video->get_disposed());

  // A failed video lets the thief go.
  game->m_lastGemOffered = false;
  game->onUnitStealLastGem(returnGems, letEscape);
  offer = std::dynamic_pointer_cast<ScreenYesNoMessage>(top());
  ASSERT_TRUE(stepUntil([&] { return offer->state == app::GameScreen::STATE_READY; }));
  offer->onClickYes(nullptr, 0, 0, 0);
  // Sent without waiting for the delay: the video accepts a failure as soon as it is open. The
  // gems stay at one return, and the escapes rise from 2 to 3.
  api->send(app::GlobalAPIEvent::AdFailed);
  EXPECT_EQ(returned, 1);
  EXPECT_EQ(escaped, 3);
}

}  // namespace
}  // namespace gui
