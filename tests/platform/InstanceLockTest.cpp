#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Trace.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) /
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

// Without a place for the lock file the game still starts.
TEST_F(InstanceLockTest, ALockFileThatCannotBeMadeDoesNotStopTheStart) {
  std::ofstream(folder / "not a folder") << "x";
  TraceCapture trace;
  InstanceLock lock;
  EXPECT_TRUE(lock.acquire(folder / "not a folder"));
  EXPECT_FALSE(lock.held());
  EXPECT_NE(trace.text().find("InstanceLock: cannot open"), std::string::npos);
}

}  // namespace
}  // namespace platform
