#include "platform/steam/Steam.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Storage.h"
#include "platform/Trace.h"

namespace platform::steam {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

class SteamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) /
             ("steam_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    platform::setUserStorageFolder(folder);
    Steam::setActive(true);
  }
  void TearDown() override {
    Steam::setActive(true);
    platform::setUserStorageFolder({});
    fs::remove_all(folder);
  }

  fs::path folder;
};

TEST_F(SteamTest, RemoteFilesLiveInTheRemoteFolderOfTheUserFolder) {
  EXPECT_TRUE(Steam::isActive());
  EXPECT_FALSE(Steam::fileExists("kx5_profile1"));
  EXPECT_EQ(Steam::fileRead("kx5_profile1"), std::nullopt);
  ASSERT_TRUE(Steam::fileWrite("kx5_profile1", bytesOf("abc")));
  EXPECT_TRUE(fs::is_regular_file(folder / "steam" / "remote" / "kx5_profile1"));
  EXPECT_TRUE(Steam::fileExists("kx5_profile1"));
  EXPECT_EQ(Steam::fileRead("kx5_profile1"), bytesOf("abc"));
  ASSERT_TRUE(Steam::fileWrite("kx5_profile1", bytesOf("")));
  EXPECT_EQ(Steam::fileRead("kx5_profile1"), bytesOf(""));
  EXPECT_TRUE(Steam::fileDelete("kx5_profile1"));
  EXPECT_FALSE(Steam::fileExists("kx5_profile1"));
  EXPECT_FALSE(Steam::fileDelete("kx5_profile1"));
}

TEST_F(SteamTest, NamesThatLeaveTheRemoteFolderAreRefused) {
  for (const char* name : {"", ".", "..", "../escape", "a/b", "a\\b", "/abs"}) {
    EXPECT_FALSE(Steam::fileWrite(name, bytesOf("x"))) << name;
    EXPECT_FALSE(Steam::fileExists(name)) << name;
    EXPECT_EQ(Steam::fileRead(name), std::nullopt) << name;
    EXPECT_FALSE(Steam::fileDelete(name)) << name;
  }
  EXPECT_FALSE(fs::exists(folder / "escape"));
}

TEST_F(SteamTest, AchievementsAreKeptInTheUserFolderAcrossReads) {
  EXPECT_FALSE(Steam::getAchievement("badge_first_blood"));
  EXPECT_TRUE(Steam::setAchievement("badge_first_blood"));
  EXPECT_TRUE(Steam::setAchievement("badge_first_blood"));
  EXPECT_TRUE(Steam::setAchievement("badge_rich"));
  EXPECT_FALSE(Steam::setAchievement(""));
  EXPECT_FALSE(Steam::setAchievement("two\nlines"));
  EXPECT_TRUE(Steam::getAchievement("badge_first_blood"));
  EXPECT_EQ(Steam::achievements(), (std::set<std::string>{"badge_first_blood", "badge_rich"}));
  std::ifstream file(folder / "steam" / "achievements.txt");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "badge_first_blood\nbadge_rich\n");
  EXPECT_TRUE(Steam::clearAchievement("badge_rich"));
  EXPECT_FALSE(Steam::getAchievement("badge_rich"));
}

TEST_F(SteamTest, AnInactiveSteamStoresAndAnswersNothing) {
  ASSERT_TRUE(Steam::fileWrite("kx5_profile2", bytesOf("kept")));
  Steam::setActive(false);
  EXPECT_FALSE(Steam::init(480));
  EXPECT_FALSE(Steam::fileExists("kx5_profile2"));
  EXPECT_EQ(Steam::fileRead("kx5_profile2"), std::nullopt);
  EXPECT_FALSE(Steam::fileWrite("kx5_profile2", bytesOf("lost")));
  EXPECT_FALSE(Steam::fileDelete("kx5_profile2"));
  EXPECT_FALSE(Steam::setAchievement("badge"));
  Steam::setActive(true);
  EXPECT_EQ(Steam::fileRead("kx5_profile2"), bytesOf("kept"));
  EXPECT_FALSE(Steam::getAchievement("badge"));
}

TEST_F(SteamTest, ARemoteFileSurvivesACrashMidWrite) {
  const std::string small(1000, 'a');
  const std::string large(4 << 20, 'b');
  ASSERT_TRUE(Steam::fileWrite("kx5_profile3", bytesOf(small)));
  // A child process rewrites the file with two contents in turn and is
  // killed at an arbitrary moment, most likely in the middle of a write.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (int i = 0;; ++i) Steam::fileWrite("kx5_profile3", bytesOf(i % 2 == 0 ? large : small));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  const auto content = Steam::fileRead("kx5_profile3");
  ASSERT_TRUE(content);
  const std::string text(content->begin(), content->end());
  EXPECT_TRUE(text == small || text == large) << "a torn file of " << text.size() << " bytes";
  // What the crash left beside it does not stop the next write.
  ASSERT_TRUE(Steam::fileWrite("kx5_profile3", bytesOf("after")));
  EXPECT_EQ(Steam::fileRead("kx5_profile3"), bytesOf("after"));
}

}  // namespace
}  // namespace platform::steam
