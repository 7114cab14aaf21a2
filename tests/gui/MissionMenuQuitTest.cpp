/*
 * Drives the front end from the title to the campaign map, opens the pause menu over a mission
 * controller and clicks Quit, then compares the analytics requests that reach a local HTTP server
 * with the expected ones. The two cases differ in app::Main::first_launch, a static flag set
 * before the mission is built. The server's address has to be in place before statistics start,
 * and the client is stopped before the endpoint is cleared and the controller disposed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "app/Main.h"
#include "app/Statistics.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMissionMenu.h"
#include "mission/MissionFixture.h"
#include "mission/controller/MissionApp.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/TestHttpServer.h"
#include "progress/Profile.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

using platform::analytics::AnalyticsClient;

// Quit in the pause menu of the fixture level played as the seventh level
// at night, three waves in: the level's abort, and its first-launch twin on
// a first launch.
class MissionMenuQuit : public test::FrontEnd {
 protected:
  // first_launch is static and the last case leaves it true, so it is put back for whatever test
  // runs next in the process.
  void TearDown() override {
    FrontEnd::TearDown();
    if (profile) profile->dispose();
    app::Main::first_launch = false;
  }
  std::shared_ptr<progress::Profile> profile = veltmark::core::create<progress::Profile>(true);
};

TEST_F(MissionMenuQuit, ReportsTheLevelAndTheWaveWithAndWithoutTheFirstLaunch) {
  start();
  ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
  game->onScreenTitleStart(profile);
  ASSERT_TRUE(stepUntil([&] { return topAs<ScreenMap>() && !game->transitionOn; }));
  struct Case {
    bool firstLaunch;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {false, {"&ec=Level&ea=Aborted&el=n-07&ev=3"}},
      {true, {"&ec=Level&ea=Aborted&el=n-07&ev=3", "&ec=First%20Open&ea=Level%20Aborted&el=n-07&ev=3"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLaunch);
    app::Main::first_launch = c.firstLaunch;
    mission::test::MissionFixture fixture;
    // The index counts from zero: 6 is reported as level 07, and the three waves spawned below
    // become ev=3.
    fixture.start("night", [](mission::MissionDef& def) { def.levelIndex = 6; });
    for (int i = 0; i < 3; ++i) fixture.mission->get_spawner()->spawnWave();
    auto missionApp = veltmark::core::create<mission::MissionApp>(nullptr);
    missionApp->mission = fixture.mission;

    game->onScreenMissionMenu(missionApp);
    std::shared_ptr<ScreenMissionMenu> menu;
    ASSERT_TRUE(stepUntil([&] {
      menu = topAs<ScreenMissionMenu>();
      return menu && menu->state == app::GameScreen::STATE_READY;
    }));
    testsupport::TestHttpServer server;
    AnalyticsClient::setEndpoint(server.url());
    app::Statistics::start();
    click(menu->m_btnQuit->get_image());
    const auto bodies = server.waitForBodies(c.events.size());
    AnalyticsClient::stop();
    AnalyticsClient::setEndpoint("");
    ASSERT_EQ(bodies.size(), c.events.size());
    // The text before the event category is cut off; a body without "&ec=" would make substr
    // throw, since find then returns npos.
    for (std::size_t i = 0; i < bodies.size(); ++i)
      EXPECT_EQ(bodies[i].substr(bodies[i].find("&ec=")), c.events[i]) << i;
    EXPECT_TRUE(menu->get_disposed());
    missionApp->mission = nullptr;
    missionApp->dispose();
  }
}

}  // namespace
}  // namespace gui
