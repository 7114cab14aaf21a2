#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Trace.h"
#include "support/AsAnotherUser.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder =
        fs::path(::testing::TempDir()) /
        ("instance_lock_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(InstanceLockTest, OneHolderPerFolderUntilItLetsGo) {
  InstanceLock first;
  ASSERT_TRUE(first.acquire(folder));
  EXPECT_TRUE(first.held());
  EXPECT_TRUE(fs::exists(folder / InstanceLock::FILE_NAME));

  InstanceLock second;
  EXPECT_FALSE(second.acquire(folder));
  EXPECT_FALSE(second.held());

  // Another per-user folder is another game.
  InstanceLock elsewhere;
  fs::create_directories(folder / "other");
  EXPECT_TRUE(elsewhere.acquire(folder / "other"));

  first.release();
  EXPECT_TRUE(second.acquire(folder));
  {
    InstanceLock scoped;
    EXPECT_FALSE(scoped.acquire(folder));
  }
  second.release();
  InstanceLock third;
  EXPECT_TRUE(third.acquire(folder));
}

// A copy that ends without letting go (a crash, a kill) leaves no lock.
TEST_F(InstanceLockTest, AHolderThatIsKilledLeavesNoLockBehind) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceLock held;
    const char answer = held.acquire(folder) ? 'y' : 'n';
    (void)!::write(ready[1], &answer, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(answer, 'y');

  InstanceLock mine;
  EXPECT_FALSE(mine.acquire(folder));

  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(fs::exists(folder / InstanceLock::FILE_NAME));
  EXPECT_TRUE(mine.acquire(folder));
}

// A child made without exec (SDL's message box on X11 is one) holds no lock:
// while the game lives its lock stands, and once the game is killed with
// the box still up the next start takes the lock over.
TEST_F(InstanceLockTest, AChildOfTheHolderKeepsNoLockAfterTheHolderIsKilled) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    InstanceLock held;
    const pid_t box = held.acquire(folder) ? ::fork() : -1;
    // The box tells its id (for the test to end it) once it runs.
    if (box <= 0) {
      const pid_t self = box == 0 ? ::getpid() : -1;
      (void)!::write(ready[1], &self, sizeof self);
    }
    for (;;) ::pause();
  }
  ::close(ready[1]);
  pid_t box = -1;
  ASSERT_EQ(::read(ready[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
  ::close(ready[0]);
  ASSERT_GT(box, 0);

  InstanceLock mine;
  EXPECT_FALSE(mine.acquire(folder));
  ::kill(game, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(game, &status, 0), game);
  EXPECT_EQ(::kill(box, 0), 0) << "the box outlives the game";
  EXPECT_TRUE(mine.acquire(folder)) << mine.refusal();
  ::kill(box, SIGKILL);
}

// Nothing in the way of the lock can be opened: the start is refused with a
// line that names the folder, never taken for a lock.
TEST_F(InstanceLockTest, AFolderWhereNothingCanBeOpenedRefusesTheStart) {
  std::ofstream(folder / "not a folder") << "x";
  for (const fs::path& where : {folder / "not a folder", folder / "missing"}) {
    InstanceLock lock;
    EXPECT_FALSE(lock.acquire(where)) << where;
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.outcome(), InstanceLock::Outcome::UNAVAILABLE);
    EXPECT_NE(lock.refusal().find("cannot lock the folder " + where.string()), std::string::npos)
        << lock.refusal();
  }
}

// Where the lock file cannot be opened for writing (a folder made
// read-only, a lock file that a run as root left, a folder in its place),
// a descriptor opened for reading holds the lock: a second copy is still
// kept out, and the first gets it back once the other lets go.
TEST_F(InstanceLockTest, TheLockHoldsWhereverTheFolderCanBeRead) {
  enum Prepared { READ_ONLY_FOLDER_WITH_LOCK_FILE, READ_ONLY_FOLDER_WITHOUT_ONE, LOCK_FILE_IS_A_FOLDER };
  struct Case {
    const char* name;
    Prepared prepared;
  };
  const Case cases[] = {
      {"a read-only folder and another user's lock file", READ_ONLY_FOLDER_WITH_LOCK_FILE},
      {"a read-only folder without a lock file", READ_ONLY_FOLDER_WITHOUT_ONE},
      {"a folder in place of the lock file", LOCK_FILE_IS_A_FOLDER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path game = folder / "game";
    fs::remove_all(game);
    fs::create_directories(game);
    fs::permissions(folder, fs::perms::all);
    if (c.prepared == READ_ONLY_FOLDER_WITH_LOCK_FILE) std::ofstream(game / InstanceLock::FILE_NAME) << "";
    if (c.prepared == LOCK_FILE_IS_A_FOLDER) fs::create_directories(game / InstanceLock::FILE_NAME);
    if (c.prepared == READ_ONLY_FOLDER_WITH_LOCK_FILE) {
      fs::permissions(game / InstanceLock::FILE_NAME,
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                      fs::perm_options::replace);
    }
    if (c.prepared != LOCK_FILE_IS_A_FOLDER) {
      fs::permissions(game,
                      fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                      fs::perm_options::replace);
    }
    const int code = veltmark::testing::asAnotherUser([&] {
      InstanceLock first;
      if (!first.acquire(game)) return 1;
      InstanceLock second;
      if (second.acquire(game) || second.outcome() != InstanceLock::Outcome::RUNNING) return 2;
      if (second.refusal().find("already running") == std::string::npos) return 3;
      first.release();
      return second.acquire(game) ? 0 : 4;
    });
    fs::permissions(game, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(code, 0);
  }
}

// Taking the lock touches nothing in the folder but the lock file: what a
// killed holder's writes left is for the holder to clear once its log is
// open, and only what the game itself writes.
TEST_F(InstanceLockTest, TakingTheLockTouchesNoOtherFile) {
  fs::create_directories(folder / "steam" / "remote");
  std::ofstream(folder / "steam" / "remote" / ".kx5_profile1.Q1w2E3.saving") << "half";
  InstanceLock first;
  ASSERT_TRUE(first.acquire(folder));
  EXPECT_TRUE(fs::exists(folder / "steam" / "remote" / ".kx5_profile1.Q1w2E3.saving"));
  InstanceLock second;
  EXPECT_FALSE(second.acquire(folder));
  EXPECT_TRUE(fs::exists(folder / "steam" / "remote" / ".kx5_profile1.Q1w2E3.saving"));
}

}  // namespace
}  // namespace platform
