/*
 * Runs Steam's file and achievement storage against the real file system. The fixture points the
 * per-user storage at a folder named after the running test, so what Steam writes lands under its
 * "steam" subfolder, where the tests look at the files directly. The active flag and the storage
 * folder are static state shared by the whole process, so they are set before each test and put
 * back after it. Two tests need a second process: one is killed while it writes, the other runs as
 * a user that file permissions bind.
 */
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
#include "support/AsAnotherUser.h"

namespace platform::steam {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

class SteamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) /
             ("steam_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An aborted run may have left this folder behind, and its files would break the tests that
    // expect an empty start.
    fs::remove_all(folder);
    platform::setUserStorageFolder(folder);
    Steam::setActive(true);
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT while Steam is inactive would otherwise leave it so for
    // the tests after it.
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
  // An empty file is still a stored file: it reads as an empty vector, while a missing one reads
  // as nullopt.
  ASSERT_TRUE(Steam::fileWrite("kx5_profile1", bytesOf("")));
  EXPECT_EQ(Steam::fileRead("kx5_profile1"), bytesOf(""));
  EXPECT_TRUE(Steam::fileDelete("kx5_profile1"));
  EXPECT_FALSE(Steam::fileExists("kx5_profile1"));
  EXPECT_FALSE(Steam::fileDelete("kx5_profile1"));
}

TEST_F(SteamTest, NamesThatLeaveTheRemoteFolderAreRefused) {
  // The empty name and "." stand for the folder itself, ".." climbs out of it, and both kinds of
  // slash make a path of the name. An absolute name is a case of its own because fs::path's
  // operator/ drops the left side when the right side is absolute.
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
  // Setting an achievement twice succeeds and adds no second entry, as the set and the file text
  // below show.
  EXPECT_TRUE(Steam::setAchievement("badge_first_blood"));
  EXPECT_TRUE(Steam::setAchievement("badge_rich"));
  EXPECT_FALSE(Steam::setAchievement(""));
  // The file holds one name a line, so a name with a line break would read back as two
  // achievements.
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
  // The refused write and delete above left the file alone: it still holds "kept", not "lost".
  EXPECT_EQ(Steam::fileRead("kx5_profile2"), bytesOf("kept"));
  EXPECT_FALSE(Steam::getAchievement("badge"));
}

TEST_F(SteamTest, ARemoteFileSurvivesACrashMidWrite) {
  const std::string small(1000, 'a');
  // 4 << 20 is 4194304 bytes, large enough that a write takes a while and the kill is likely to
  // fall inside one. The two contents differ in length and letter, so a mixture matches neither.
  const std::string large(4 << 20, 'b');
  ASSERT_TRUE(Steam::fileWrite("kx5_profile3", bytesOf(small)));
  // A child process rewrites the file with two contents in turn and is
  // killed at an arbitrary moment, most likely in the middle of a write.
  const pid_t child = ::fork();
  // This has to stop the test before the kill below: with a pid of -1, kill would signal all
  // processes the user may signal.
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The loop has no end, so the child never returns into the test runner and reports no results
    // of its own.
    for (int i = 0;; ++i) Steam::fileWrite("kx5_profile3", bytesOf(i % 2 == 0 ? large : small));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ::kill(child, SIGKILL);
  // kill only sends the signal. Waiting for the child's end makes sure that no write is still
  // running when the file is read.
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

// An achievements file that cannot be read (a folder in its place, a link
// to a place where nothing is, a file the player may not read) is kept
// aside at the start and told once; the achievements then go to a new file.
// One that cannot be kept aside is never written over.
TEST_F(SteamTest, AnUnreadableAchievementsFileIsKeptAsideAtStartAndToldOnce) {
  enum class Kind { FOLDER, LINK_TO_NOTHING, NOT_READABLE, CANNOT_BE_KEPT };
  struct Case {
    const char* name;
    Kind kind;
  };
  const Case cases[] = {{"a folder in its place", Kind::FOLDER},
                        {"a link to nothing", Kind::LINK_TO_NOTHING},
                        {"a file the player cannot read", Kind::NOT_READABLE},
                        {"a folder in a folder the player cannot change", Kind::CANNOT_BE_KEPT}};
  const fs::path steam = folder / "steam";
  const fs::path file = steam / "achievements.txt";
  const fs::path copy = steam / "achievements.txt.unreadable";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(steam);
    // Both folders are opened to everyone, since the code under test runs as another user and has
    // to rename and create files here.
    fs::permissions(folder, fs::perms::all);
    fs::permissions(steam, fs::perms::all);
    switch (c.kind) {
      case Kind::FOLDER:
      case Kind::CANNOT_BE_KEPT:
        fs::create_directories(file / "inside");
        break;
      case Kind::LINK_TO_NOTHING:
        fs::create_symlink(folder / "drive" / "achievements.txt", file);
        break;
      case Kind::NOT_READABLE:
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the permissions are taken away.
        std::ofstream(file) << "badge_first_blood\n";
        fs::permissions(file, fs::perms::none, fs::perm_options::replace);
        break;
    }
    if (c.kind == Kind::CANNOT_BE_KEPT)
      fs::permissions(steam, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    const bool kept = c.kind != Kind::CANNOT_BE_KEPT;
    // In a process of its own: the permission cases run as a user that the
    // permissions bind.
    const int code = veltmark::testing::asAnotherUser([&] {
      // A correct call adds 1 and a call with other paths adds 100, so one right and one wrong
      // call give 101 and cannot pass for a single correct one.
      int told = 0;
      Steam::setKeptAsideListener(
          [&](const fs::path& from, const fs::path& to) { told += from == file && to == copy ? 1 : 100; });
      platform::TraceCapture trace;
      // The start succeeds in all four cases, even when the file cannot be moved. The return codes
      // name the failed step, because a gtest failure recorded in the child would not reach the
      // parent.
      if (!Steam::init(480)) return 1;
      if (told != (kept ? 1 : 0)) return 2;
      if (Steam::setAchievement("badge_rich") != kept) return 3;
      // A second start finds the new file, or the same immovable folder, and must not tell again.
      if (Steam::init(480) && told != (kept ? 1 : 0)) return 4;
      if (kept && Steam::achievements() != std::set<std::string>{"badge_rich"}) return 5;
      // The listener holds a reference to a local variable, so it is removed before that variable
      // goes out of scope.
      Steam::setKeptAsideListener(nullptr);
      return 0;
    });
    EXPECT_EQ(code, 0);
    // Gives the folder back its write permission, which the next round needs to clear it.
    fs::permissions(steam, fs::perms::all);
    switch (c.kind) {
      case Kind::FOLDER:
        EXPECT_TRUE(fs::is_directory(copy / "inside"));
        break;
      case Kind::LINK_TO_NOTHING:
        // is_symlink looks at the link itself; fs::exists would follow it and answer false, since
        // its target does not exist.
        ASSERT_TRUE(fs::is_symlink(copy));
        EXPECT_EQ(fs::read_symlink(copy), folder / "drive" / "achievements.txt");
        break;
      case Kind::NOT_READABLE: {
        // The moved file kept its empty permissions, so reading has to be allowed before its text
        // can be compared.
        fs::permissions(copy, fs::perms::owner_read);
        std::ifstream in(copy);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "badge_first_blood\n");
        break;
      }
      case Kind::CANNOT_BE_KEPT:
        EXPECT_TRUE(fs::is_directory(file / "inside")) << "never written over";
        EXPECT_FALSE(fs::exists(copy));
        break;
    }
  }
}

// The only deletion of a remote file is the player's deletion of a slot's
// profile: it goes through the one removal, traced with that reason.
TEST_F(SteamTest, ARemoteFileIsDeletedAsThePlayersDeletionOfASlot) {
  ASSERT_TRUE(Steam::fileWrite("kx5_profile1", bytesOf("abc")));
  platform::TraceCapture trace;
  EXPECT_TRUE(Steam::fileDelete("kx5_profile1"));
  EXPECT_NE(trace.text().find("the player deleted the profile of its slot"), std::string::npos)
      << trace.text();
}

}  // namespace
}  // namespace platform::steam
