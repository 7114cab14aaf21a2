#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Storage.h"
#include "platform/Trace.h"

namespace platform {
namespace {

TEST(Trace, CaptureTakesOneLinePerMessageAndRestores) {
  {
    TraceCapture outer;
    {
      TraceCapture inner;
      trace("first");
      trace("second");
      EXPECT_EQ(inner.text(), "first\nsecond\n");
      EXPECT_EQ(inner.lines(), 2);
    }
    trace("back to outer");
    EXPECT_EQ(outer.text(), "back to outer\n");
  }
}

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Trace, WarningsAndTraceLinesReachTheSink) {
  TraceCapture capture;
  trace("a trace line");
  warn("a warning");
  EXPECT_EQ(capture.text(), "a trace line\na warning\n");
}

// The game's terminal shows warnings only (everything when verbose); every
// line goes to "trace.log", and the log of the run before is kept.
TEST(Trace, TheLogFileTakesEveryLineAndTheTerminalTheWarnings) {
  const auto folder = std::filesystem::temp_directory_path() / "veltmark-trace-log-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  struct Run {
    bool verbose;
    const char* expectedTerminal;
  };
  const Run runs[] = {{false, "warning 1\n"}, {true, "trace 2\nwarning 2\n"}, {false, "warning 3\n"}};
  int number = 0;
  for (const Run& run : runs) {
    ++number;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(openTraceLog(folder, run.verbose));
    trace("trace " + std::to_string(number));
    warn("warning " + std::to_string(number));
    closeTraceLog();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), run.expectedTerminal) << number;
    const std::string n = std::to_string(number);
    EXPECT_EQ(readText(folder / TRACE_LOG_NAME), "trace " + n + "\nwarning " + n + "\n");
  }
  // Only the last two runs are kept.
  EXPECT_EQ(readText(folder / TRACE_OLD_LOG_NAME), "trace 2\nwarning 2\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);

  // Without a log every line goes to the terminal, as before the game opens it.
  testing::internal::CaptureStderr();
  trace("plain");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "plain\n");

  // A log that cannot be written warns on the terminal; the game goes on.
  const auto blocker = folder / "blocker";
  std::ofstream(blocker) << "x";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(openTraceLog(blocker, false));
  trace("lost");
  warn("shown");
  closeTraceLog();
  const std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_NE(terminal.find("trace: cannot write the log"), std::string::npos) << terminal;
  EXPECT_EQ(terminal.find("lost"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("shown"), std::string::npos) << terminal;
  std::filesystem::remove_all(folder);
}

TEST(Clock, ManualTimerIsDrivenByTheTest) {
  {
    ManualTimerScope scope(1000);
    EXPECT_TRUE(isManualTimer());
    EXPECT_EQ(getTimer(), 1000);
    advanceTimer(33);
    EXPECT_EQ(getTimer(), 1033);
  }
  EXPECT_FALSE(isManualTimer());
  EXPECT_GE(getTimer(), 0);
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
  seedRandom(42);
  double first[5];
  for (double& v : first) v = random();
  seedRandom(42);
  std::set<double> seen;
  for (double v : first) {
    EXPECT_EQ(random(), v);
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
}

TEST(Storage, OverrideFolderIsCreatedOnDemand) {
  const auto folder = std::filesystem::temp_directory_path() / "veltmark-storage-test" / "nested";
  std::filesystem::remove_all(folder.parent_path());
  setUserStorageFolder(folder);
  EXPECT_EQ(userStorageFolder(), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  setUserStorageFolder({});
  std::filesystem::remove_all(folder.parent_path());
}

// The folder comes from the first that is known of the test folder, XDG's
// data folder, HOME and the user database's home; with none of them there
// is no folder (never the temporary folder that every user shares).
TEST(Storage, TheFolderIsTheUsersOwnOrNone) {
  struct Case {
    const char *userDir, *xdg, *home, *database;
    const char* expected;
  };
  const std::string named = applicationName();
  setApplicationName("Some Game");
  const Case cases[] = {
      {"/tests/here", "/xdg", "/home/ann", "/home/db", "/tests/here"},
      {nullptr, "/xdg", "/home/ann", "/home/db", "/xdg/veltmark/Some Game"},
      {"", "", "/home/ann", "/home/db", "/home/ann/.local/share/veltmark/Some Game"},
      {nullptr, nullptr, nullptr, "/home/db", "/home/db/.local/share/veltmark/Some Game"},
      {nullptr, "relative/xdg", "", "/home/db", "/home/db/.local/share/veltmark/Some Game"},
      {nullptr, nullptr, "relative", nullptr, ""},
      {nullptr, nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, nullptr, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storageFolderFrom(c.userDir, c.xdg, c.home, c.database), std::filesystem::path(c.expected))
        << (c.home ? c.home : "(no HOME)") << " / " << (c.database ? c.database : "(no database home)");
  }
  // A program that named no application shares no folder with another.
  setApplicationName("");
  EXPECT_EQ(storageFolderFrom(nullptr, "/xdg", "/home/ann", "/home/db"), std::filesystem::path());
  EXPECT_EQ(storageFolderFrom("/tests/here", nullptr, nullptr, nullptr),
            std::filesystem::path("/tests/here"));
  setApplicationName("Some Game");
  forgetUserStorageFolder();
  EXPECT_EQ(userStorageFolder(), std::filesystem::path());
  EXPECT_NE(userStorageProblem().find("HOME"), std::string::npos);
  setUserStorageFolder({});
  EXPECT_EQ(userStorageProblem(), "");
  setApplicationName(named);
}

}  // namespace
}  // namespace platform
