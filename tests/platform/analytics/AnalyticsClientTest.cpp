/*
 * Drives the analytics client against a local HTTP server and checks the form fields that arrive,
 * where the endpoint comes from and which endpoints start no sender. The client is used through
 * static calls, so its state outlives a test and the fixture resets it after each one. An endpoint
 * has to be known before start(), and events follow it; tests then wait on the server for the
 * bodies before looking at them.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/analytics/TestHttpServer.h"

namespace platform::analytics {
namespace {

class AnalyticsClientTest : public ::testing::Test {
 protected:
  void TearDown() override {
    AnalyticsClient::stop();
    AnalyticsClient::setEndpoint("");
  }
};

TEST_F(AnalyticsClientTest, PostsEachEventAsFormFieldsToTheConfiguredEndpoint) {
  testsupport::TestHttpServer server;
  AnalyticsClient::setEndpoint(server.url("/collect"));
  AnalyticsClient::start("UA-1-2", "game.test");
  ASSERT_TRUE(AnalyticsClient::isRunning());
  AnalyticsClient::event("Level", "Finished", "d-03", 2);
  AnalyticsClient::event("Game", "Started", "");
  const auto bodies = server.waitForBodies(2);
  // The wait can time out with fewer bodies, so the size is asserted before indexing.
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_NE(bodies[0].find("tid=UA-1-2"), std::string::npos) << bodies[0];
  EXPECT_NE(bodies[0].find("&t=event&dh=game.test&ul="), std::string::npos) << bodies[0];
  EXPECT_NE(bodies[0].find("&ec=Level&ea=Finished&el=d-03&ev=2"), std::string::npos) << bodies[0];
  // No value: no "ev" field at all.
  EXPECT_NE(bodies[1].find("&ec=Game&ea=Started&el="), std::string::npos) << bodies[1];
  EXPECT_EQ(bodies[1].find("ev="), std::string::npos) << bodies[1];
  // rfind with position 0 matches only at the very start of the request.
  EXPECT_EQ(server.requests()[0].rfind("POST /collect HTTP/1.1\r\n", 0), 0u);
}

TEST_F(AnalyticsClientTest, SendsNothingWithoutAnEndpoint) {
  ::unsetenv(AnalyticsClient::ENDPOINT_VARIABLE);
  AnalyticsClient::start("UA-1-2", "game.test");
  EXPECT_FALSE(AnalyticsClient::isRunning());
  // With no sender running the call must simply return.
  AnalyticsClient::event("Level", "Started", "d-01");
}

TEST_F(AnalyticsClientTest, TheEnvironmentVariableNamesTheEndpointWhenTheConfigurationDoesNot) {
  testsupport::TestHttpServer server;
  ::setenv(AnalyticsClient::ENDPOINT_VARIABLE, server.url().c_str(), 1);
  AnalyticsClient::start("UA-1-2", "game.test");
  ::unsetenv(AnalyticsClient::ENDPOINT_VARIABLE);
  // The variable is already gone here, so the test relies on start() having read the address from
  // it.
  AnalyticsClient::event("Spell", "Mana", "n-24");
  const auto bodies = server.waitForBodies(1);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NE(bodies[0].find("&ec=Spell&ea=Mana&el=n-24"), std::string::npos);
}

TEST_F(AnalyticsClientTest, AnUnreachableEndpointNeitherBlocksNorFailsTheCaller) {
  // A port that was just free: nothing listens there.
  std::string url;
  {
    // The destructor closes the listener at the end of this block, which frees the port; the
    // address is copied out before that.
    testsupport::TestHttpServer closed(std::chrono::milliseconds(1));
    url = closed.url();
  }
  AnalyticsClient::setEndpoint(url);
  AnalyticsClient::start("UA-1-2", "game.test");
  for (int i = 0; i < 50; ++i) AnalyticsClient::event("Level", "Started", "d-01");
  AnalyticsClient::stop();
  EXPECT_FALSE(AnalyticsClient::isRunning());
}

TEST_F(AnalyticsClientTest, OnlyPlainHttpEndpointsStartASender) {
  // In turn: two other schemes, a missing host, and no scheme at all.
  for (const char* url : {"https://example.invalid/collect", "ftp://x/", "http://", "nonsense"}) {
    AnalyticsClient::setEndpoint(url);
    AnalyticsClient::start("UA-1-2", "game.test");
    EXPECT_FALSE(AnalyticsClient::isRunning()) << url;
  }
}

TEST(AnalyticsClientEncoding, EscapesFieldsAndTakesTheLanguageFromTheLocale) {
  EXPECT_EQ(AnalyticsClient::encodeEvent("UA", "c", "d", "de", "First Open", "Level Finished", "d-03", 2),
            "v=1&tid=UA&cid=c&t=event&dh=d&ul=de&ec=First%20Open&ea=Level%20Finished&el=d-03&ev=2");
  const char* saved = std::getenv("LC_ALL");
  // Copied because the setenv calls below may invalidate the pointer from getenv; after them it is
  // only tested for null.
  const std::string keep = saved ? saved : "";
  // "C" and "POSIX" name no language and give "en"; otherwise the part before "_" or "-" counts,
  // so "pt-BR" gives "pt".
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {{"de_DE.UTF-8", "de"}, {"fr", "fr"}, {"C", "en"}, {"POSIX", "en"}, {"pt-BR", "pt"}};
  for (const auto& c : cases) {
    ::setenv("LC_ALL", c.locale, 1);
    EXPECT_EQ(AnalyticsClient::systemLanguage(), c.language) << c.locale;
  }
  if (saved) {
    ::setenv("LC_ALL", keep.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace platform::analytics
