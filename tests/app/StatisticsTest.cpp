/*
 * Checks the labels and the requests that the statistics calls produce. The event test points the
 * analytics client at a test server, fires six events and compares the fields of each posted body
 * in the order of the calls. The endpoint is set before Statistics::start, and the bodies are
 * collected before the client is stopped.
 */
#include "app/Statistics.h"

#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/analytics/TestHttpServer.h"

namespace app {
namespace {

using platform::analytics::AnalyticsClient;

// The index counts from zero and the label from one, so 8 gives 09 and 9 gives 10. Just the exact
// text day gives d; Day and the empty mode both fall to n.
TEST(StatisticsLabels, BuildModeWritesModeAndTwoDigitLevelNumber) {
  const struct {
    const char* mode;
    int index;
    const char* label;
  } cases[] = {{"day", 0, "d-01"},    {"night", 8, "n-09"}, {"night", 9, "n-10"}, {"day", 4, "d-05"},
               {"night", 23, "n-24"}, {"Day", 0, "n-01"},   {"", 2, "n-03"}};
  for (const auto& c : cases) EXPECT_EQ(Statistics::BuildMode(c.mode, c.index), c.label) << c.mode << c.index;
  struct Mission {
    std::string regim = "day";
    int levelIndex = 11;
  };
  EXPECT_EQ(Statistics::BuildModeMission(Mission{}), "d-12");
}

// The fields of one event as the sender posted them.
std::string eventFields(const std::string& body) { return body.substr(body.find("&ec=")); }

TEST(StatisticsEvents, FirstOpenTwinsFollowTheirOrdinaryEventAtTheSender) {
  testsupport::TestHttpServer server;
  AnalyticsClient::setEndpoint(server.url());
  Statistics::start();
  Statistics::GaGameStarted();
  const std::string label = Statistics::BuildMode("day", 2);
  Statistics::GaLevelFinished(label, 2);
  Statistics::GaFirstOpenLevelFinished(label, 2);
  Statistics::GaLevelAborted(Statistics::BuildMode("night", 11), 4 + 1);
  Statistics::GaFirstOpenLevelStarted("n-12");
  Statistics::GaSpellBlizzard("d-01");
  const auto bodies = server.waitForBodies(6);
  AnalyticsClient::stop();
  AnalyticsClient::setEndpoint("");
  // Ends the test on a wrong count, because the loop below indexes bodies by the six expected
  // entries.
  ASSERT_EQ(bodies.size(), 6u);
  EXPECT_NE(bodies[0].find("tid=UA-00000000-1"), std::string::npos);
  const std::vector<std::string> expected = {
      "&ec=Game&ea=Started&el=",
      "&ec=Level&ea=Finished&el=d-03&ev=2",
      "&ec=First%20Open&ea=Level%20Finished&el=d-03&ev=2",
      "&ec=Level&ea=Aborted&el=n-12&ev=5",
      "&ec=First%20Open&ea=Level%20Started&el=n-12",
      "&ec=Spell&ea=Blizzard&el=d-01",
  };
  // eventFields cuts from &ec= on, so the fields before it stay out of the comparison; a body
  // without it would make substr throw.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(eventFields(bodies[i]), expected[i]) << i;
}

}  // namespace
}  // namespace app
