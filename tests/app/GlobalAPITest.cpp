/*
 * Checks the GlobalAPI facade without a platform and with the empty one. Without one, the guarded
 * calls each leave a trace line and answer false or null; with an EmptyExternalAPI installed they
 * pass silently and no event reaches a listener. The platform is static state that init replaces,
 * so the fixture takes it out again after each of its tests.
 */
#include "app/GlobalAPI.h"

#include <gtest/gtest.h>

#include "app/EmptyExternalAPI.h"
#include "app/GlobalAPIEvent.h"
#include "platform/Trace.h"

namespace app {
namespace {

class GlobalAPITest : public ::testing::Test {
 protected:
  // Without this the test of calls before init would depend on whether another test had installed
  // a platform earlier.
  void TearDown() override { GlobalAPI::init(nullptr); }
};

TEST_F(GlobalAPITest, GuardedCallsBeforeInitTraceAndDoNothing) {
  platform::TraceCapture capture;
  GlobalAPI::openUrl("http://example.invalid");
  GlobalAPI::reportAchievement("badge", 100.0);
  GlobalAPI::reportScore(5);
  EXPECT_FALSE(GlobalAPI::IsAdAvailable(GlobalAPI::ADID_INTERLEVEL));
  EXPECT_EQ(GlobalAPI::getAdSignal(), nullptr);
  EXPECT_EQ(capture.text(),
            "You must call 'GlobalAPI::init' before using 'openUrl' function.\n"
            "You must call 'GlobalAPI::init' before using 'reportAchievement' function.\n"
            "You must call 'GlobalAPI::init' before using 'reportScore' function.\n"
            "You must call 'GlobalAPI::init' before using 'IsAdAvailable' function.\n"
            "You must call 'GlobalAPI::init' before using 'getAdSignal' function.\n");
}

TEST_F(GlobalAPITest, TheEmptyPlatformOffersNoAdvertisementAndNeverSignals) {
  auto api = std::make_shared<EmptyExternalAPI>(std::any(42));
  GlobalAPI::init(api);
  int events = 0;
  auto listener = veltmark::signal::VltSlot<std::shared_ptr<GlobalAPIEvent>>::closure(
      [&](std::shared_ptr<GlobalAPIEvent>) { ++events; });
  // Needs init first, since getAdSignal answers null until a platform is installed.
  GlobalAPI::getAdSignal()->addSlot(listener);
  platform::TraceCapture capture;
  GlobalAPI::reportScore(5);
  GlobalAPI::reportAchievement("x", 50);
  GlobalAPI::authenticateLocalPlayer();
  GlobalAPI::showAd(GlobalAPI::ADID_INTERLEVEL);
  EXPECT_FALSE(GlobalAPI::IsAdAvailable("xx_xx_xx"));
  EXPECT_FALSE(GlobalAPI::isAdPlaying());
  EXPECT_EQ(capture.lines(), 0);
  EXPECT_EQ(events, 0);
  api->showScreenBanner();
  // The banner calls trace each time: a second show in a row writes its line again.
  api->showScreenBanner();
  api->hideScreenBanner();
  EXPECT_EQ(capture.text(), "Show AD Banner\nShow AD Banner\nHide AD Banner\n");
  EXPECT_EQ(api->getDeviceModel(), std::nullopt);
  // Disposing empties root and drops the signal on the api object itself, while the facade still
  // holds that object.
  api->dispose();
  EXPECT_EQ(api->getAdSignal(), nullptr);
  EXPECT_FALSE(api->root.has_value());
}

TEST(GlobalAPIEventTest, DisposeLeavesIdAndDataNull) {
  GlobalAPIEvent event(GlobalAPIEvent::AdReward, std::any(3));
  EXPECT_EQ(event.id, "AdReward");
  event.dispose();
  EXPECT_EQ(event.id, std::nullopt);
  EXPECT_FALSE(event.data.has_value());
}

}  // namespace
}  // namespace app
