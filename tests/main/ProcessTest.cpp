// The game as a player's terminal and the system see it: the program itself,
// headless, in a process of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "main/GamePages.h"
#include "render/RenderFixtures.h"

extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game started headless on a user folder of its own, its terminal output
// kept in a file.
class GameProcess {
 public:
  // `program`: the file started (a link to the game, say); `unset`: names
  // of variables the game does not get. An empty user folder leaves the
  // game to find its own.
  GameProcess(const fs::path& userFolder, const fs::path& terminal, std::vector<std::string> arguments,
              const fs::path& program = VELTMARK_GAME_BINARY, const std::vector<std::string>& unset = {}) {
    std::vector<std::string> environment;
    const auto kept = [&unset](const std::string& entry) {
      if (entry.rfind("VELTMARK_USER_DIR=", 0) == 0) return false;
      for (const std::string& name : unset)
        if (entry.rfind(name + "=", 0) == 0) return false;
      return true;
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (kept(*entry)) environment.emplace_back(*entry);
    }
    if (!userFolder.empty()) environment.push_back("VELTMARK_USER_DIR=" + userFolder.string());
    arguments.insert(arguments.begin(), program.string());
    std::vector<char*> argv, envp;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, terminal.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    m_started = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~GameProcess() {
    if (m_started && !m_status) {
      ::kill(m_pid, SIGKILL);
      int status = 0;
      ::waitpid(m_pid, &status, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return m_started; }
  void signal(int number) const { ::kill(m_pid, number); }
  // The wait status once the process has ended within the time, else nothing.
  std::optional<int> waitFor(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!m_status && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
      } else {
        std::this_thread::sleep_for(20ms);
      }
    }
    return m_status;
  }

 private:
  pid_t m_pid = 0;
  bool m_started = false;
  std::optional<int> m_status;
};

// Waits until the file holds the text (the game has come that far).
bool waitForText(const fs::path& file, const std::string& text, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (readText(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

// SIGTERM and SIGINT end the game as a quit does, with exit code 0; the
// terminal stays quiet while the trace goes to "trace.log" of the user
// folder, which keeps the log of the run before.
TEST(GameProcess, SignalsEndItCleanlyAndTheTraceGoesToItsLog) {
  render::test::TempFolder folder;
  const fs::path user = folder.path() / "user";
  const fs::path log = user / "trace.log";
  const fs::path old = user / "trace.old.log";
  struct Case {
    int signal;
    const char* name;
  };
  int run = 0;
  for (const Case& c : {Case{SIGTERM, "SIGTERM"}, Case{SIGINT, "SIGINT"}}) {
    SCOPED_TRACE(c.name);
    const fs::path terminal = folder.path() / (std::string(c.name) + ".out");
    GameProcess game(user, terminal, {"--headless"});
    ASSERT_TRUE(game.started());
    // The configuration is read once the window exists, and with it SDL's
    // handling of the two signals.
    // The log of the run before moves aside before this run writes its own.
    if (run == 1) {
      ASSERT_TRUE(waitForText(old, "load cfg path", 120s));
    }
    ASSERT_TRUE(waitForText(log, "load cfg path", 120s)) << readText(terminal);
    game.signal(c.signal);
    const std::optional<int> status = game.waitFor(120s);
    ASSERT_TRUE(status) << "the game did not end on " << c.name;
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(readText(terminal), "") << "the terminal shows warnings and errors only";
    EXPECT_NE(readText(log).find("load cfg path"), std::string::npos);
    if (++run == 2) {
      EXPECT_NE(readText(old).find("load cfg path"), std::string::npos) << "the run before is kept";
    }
  }

  // Verbose, the terminal shows the trace as well.
  const fs::path terminal = folder.path() / "verbose.out";
  GameProcess verbose(user, terminal, {"--headless", "--frames", "20", "--verbose"});
  ASSERT_TRUE(verbose.started());
  const std::optional<int> status = verbose.waitFor(120s);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_NE(readText(terminal).find("load cfg path"), std::string::npos);
}

// The memory benchmark measures a run against the atlas pages it loaded, as
// the run reports them: every page its trace log names is a picture beside
// the program. A run whose report names none can no longer be measured.
TEST(GameProcess, TheTraceLogNamesTheAtlasPagesARunLoaded) {
  render::test::TempFolder folder;
  const fs::path user = folder.path() / "user";
  const fs::path terminal = folder.path() / "pages.out";
  GameProcess game(user, terminal, {"--headless", "--frames", "120"});
  ASSERT_TRUE(game.started());
  const std::optional<int> status = game.waitFor(120s);
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << readText(terminal);
  const std::set<std::string> pages = game_pages::loadedPages(game_pages::traceLog(user));
  // The nine atlases of the start, at least.
  EXPECT_GE(pages.size(), 9U);
  const fs::path program = fs::path(VELTMARK_GAME_BINARY).parent_path();
  for (const std::string& page : pages) {
    const auto [w, h] = game_pages::pngSize(program / page);
    EXPECT_GT(w * h, 0) << page;
  }
  EXPECT_GT(game_pages::decodedBytes(pages, program), 0.0);
}

// Started through a symbolic link in another folder, the game finds its
// assets beside the program itself, and plays.
TEST(GameProcess, AStartThroughASymbolicLinkFindsTheAssets) {
  render::test::TempFolder folder;
  const fs::path link = folder.path() / "bin" / "ashen_td2";
  fs::create_directories(link.parent_path());
  fs::create_symlink(VELTMARK_GAME_BINARY, link);
  const fs::path terminal = folder.path() / "link.out";
  GameProcess game(folder.path() / "user", terminal, {"--headless", "--frames", "30"}, link);
  ASSERT_TRUE(game.started());
  const std::optional<int> status = game.waitFor(120s);
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0) << readText(terminal);
  EXPECT_EQ(readText(terminal), "");
}

// A player's saves, settings and log lie where every earlier version kept
// them: the game's folder under the user's data folder keeps its name.
TEST(GameProcess, ItsOwnUserFolderIsTheOneEarlierVersionsUsed) {
  render::test::TempFolder folder;
  const fs::path home = folder.path() / "home";
  fs::create_directories(home);
  const char* before = std::getenv("HOME");
  const std::string kept = before != nullptr ? before : "";
  ::setenv("HOME", home.c_str(), 1);
  const fs::path terminal = folder.path() / "home.out";
  GameProcess game({}, terminal, {"--headless", "--frames", "10"}, VELTMARK_GAME_BINARY, {"XDG_DATA_HOME"});
  if (before != nullptr) {
    ::setenv("HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  ASSERT_TRUE(game.started());
  const std::optional<int> status = game.waitFor(120s);
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << readText(terminal);
  EXPECT_TRUE(fs::is_regular_file(home / ".local" / "share" / "veltmark" / "Ashen TD2" / "trace.log"))
      << readText(terminal);
}

// Without a display and without --headless the game says, in one line, to
// use --headless and ends with a code that is not 0, before it takes the
// lock or writes a file: a later start is not told the game runs already.
TEST(GameProcess, NoDisplayWithoutHeadlessIsRefusedInOneLineBeforeTheLock) {
  render::test::TempFolder folder;
  const fs::path user = folder.path() / "user";
  const fs::path terminal = folder.path() / "nodisplay.out";
  GameProcess game(user, terminal, {"--frames", "30"}, VELTMARK_GAME_BINARY,
                   {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  ASSERT_TRUE(game.started());
  const std::optional<int> status = game.waitFor(120s);
  ASSERT_TRUE(status) << "the game ran without a display";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_NE(WEXITSTATUS(*status), 0);
  const std::string said = readText(terminal);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("--headless"), std::string::npos) << said;
  EXPECT_NE(said.find("DISPLAY"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(user / "running.lock"));
  EXPECT_FALSE(fs::exists(user / "kx5-config.sav"));
}

// Started from the applications menu the game has no terminal: every
// refusal to start is also put in a window (here, headless, recorded where
// it would have been shown), naming the folder and what to do, and the game
// ends with code 1. A per-user folder that cannot be made is not told to be
// made readable, and a --data folder without the data is not passed over
// for the data of the build.
TEST(GameProcess, EveryRefusedStartIsShownInAWindowWithTheRightAdvice) {
  render::test::TempFolder folder;
  const fs::path root = folder.path();
  fs::create_directories(root / "empty");
  std::ofstream(root / "a file") << "x";
  fs::create_symlink(root / "gone" / "user", root / "dangling");
  struct Case {
    const char* name;
    fs::path user;
    std::vector<std::string> arguments;
    std::vector<std::string> said;
  };
  const fs::path ok = root / "user";
  const Case cases[] = {
      {"--data names no folder",
       ok,
       {"--data", (root / "nowhere").string()},
       {"--data " + (root / "nowhere").string() + ": there is no such folder"}},
      {"--data names a folder without the data",
       ok,
       {"--data", (root / "empty").string()},
       {"--data " + (root / "empty").string() + ": it holds no game data"}},
      {"the user folder is a dangling link",
       root / "dangling",
       {},
       {"is a link to " + (root / "gone" / "user").string() + ", which does not exist"}},
      {"a file stands in the user folder's path",
       root / "a file" / "user",
       {},
       {(root / "a file").string() + " is a file, not a folder"}},
      {"the user folder's parent cannot be written",
       "/proc/veltmark-cannot-make/user",
       {},
       {"cannot make the folder for saved games", "make /proc writable"}},
      {"--data without its folder", ok, {"--data"}, {"--data needs a folder"}},
      {"--frames without its number", ok, {"--frames"}, {"--frames needs a number of frames"}},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // A count is read whole: no leading part of it, nothing below 1, nothing
  // the counter cannot hold.
  for (const char* frames : {"abc", "0", "-5", "99999999999999", "1x", " 7", ""})
    all.push_back({frames,
                   ok,
                   {"--frames", frames},
                   {"--frames " + std::string(frames) + ": not a whole number of frames from 1 to "}});
  for (const Case& c : all) {
    SCOPED_TRACE(c.name);
    const fs::path record = root / "refusals.txt";
    fs::remove(record);
    ::setenv("VELTMARK_REFUSAL_RECORD", record.c_str(), 1);
    std::vector<std::string> arguments = {"--headless", "--frames", "30"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const fs::path terminal = root / "refused.out";
    GameProcess game(c.user, terminal, arguments);
    ::unsetenv("VELTMARK_REFUSAL_RECORD");
    ASSERT_TRUE(game.started());
    const std::optional<int> status = game.waitFor(120s);
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1) << readText(terminal);
    const std::string shown = readText(record);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
    EXPECT_EQ(shown.rfind("Ashen Reliquary 2\t", 0), 0u) << shown;
    for (const std::string& part : c.said) {
      EXPECT_NE(shown.find(part), std::string::npos) << shown;
      EXPECT_NE(readText(terminal).find(part), std::string::npos) << readText(terminal);
    }
    EXPECT_EQ(shown.find("readable"), std::string::npos) << shown;
  }
}

// The start removes what a killed save of the game's own files left, and
// nothing else of the look, and says so in its log, not on the terminal.
TEST(GameProcess, TheStartRemovesOnlyTheGamesUnfinishedSavesAndLogsIt) {
  render::test::TempFolder folder;
  const fs::path user = folder.path() / "user";
  const fs::path remote = user / "steam" / "remote";
  const fs::path ours = remote / ".kx5_profile2.Abc123.saving";
  const std::vector<fs::path> others = {remote / ".notes.txt.Abc123.saving",
                                        user / "mods" / ".kx5_profile2.Abc123.saving"};
  for (const fs::path& file : others) fs::create_directories(file.parent_path());
  fs::create_directories(remote);
  for (const fs::path& file : others) std::ofstream(file) << "not the game's";
  std::ofstream(ours) << "left by a kill";
  const fs::path terminal = folder.path() / "clean.out";
  GameProcess game(user, terminal, {"--headless", "--frames", "20"});
  ASSERT_TRUE(game.started());
  const std::optional<int> status = game.waitFor(120s);
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0) << readText(terminal);
  EXPECT_FALSE(fs::exists(ours));
  for (const fs::path& file : others) EXPECT_TRUE(fs::exists(file)) << file;
  const std::string log = readText(user / "trace.log");
  EXPECT_NE(log.find("removed the unfinished save file " + ours.string()), std::string::npos) << log;
  EXPECT_EQ(readText(terminal), "");
}

}  // namespace
}  // namespace app
