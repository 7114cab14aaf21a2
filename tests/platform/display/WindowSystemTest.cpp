// A real window on an X server of the test's own (Xvfb, without a window
// manager, as on a bare virtual display): the size the stage lays out for is
// the size the window has, and a resized window is centred. Skipped where no
// Xvfb is installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Stage.h"

extern char** environ;

// SDL's X11 video starts D-Bus, which keeps a buffer of its own for the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace platform::display {
namespace {

// An Xvfb of 1280 x 800 on a display number it picks itself.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    std::string binary;
    for (const char* path : candidates)
      if (std::filesystem::exists(path)) binary = path;
    if (binary.empty()) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    std::vector<std::string> args = {binary, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24",
                                     "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const bool spawned = posix_spawn(&m_pid, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (!spawned) {
      ::close(fds[0]);
      return;
    }
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (::poll(&wait, 1, 20000) > 0) {
      char c = 0;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number.push_back(c);
    }
    ::close(fds[0]);
    if (!number.empty()) m_display = ":" + number;
  }
  ~VirtualDisplay() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      int status = 0;
      ::waitpid(m_pid, &status, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return m_display; }

 private:
  pid_t m_pid = 0;
  std::string m_display;
};

class WindowSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a real window on";
    for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER"}) {
      const char* value = std::getenv(name);
      saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  void TearDown() override {
    stage.reset();
    const char* names[] = {"DISPLAY", "SDL_VIDEODRIVER"};
    for (std::size_t i = 0; i < saved.size(); ++i) {
      if (saved[i]) {
        ::setenv(names[i], saved[i]->c_str(), 1);
      } else {
        ::unsetenv(names[i]);
      }
    }
  }
  void open(bool fullScreen) {
    StageOptions options;
    options.fullScreen = fullScreen;
    options.vsync = false;
    options.title = "window system test";
    stage = Stage::create(options);
  }
  // Frames in which the window system answers what was asked of it.
  void settle() {
    for (int i = 0; i < 40; ++i) stage->step();
  }

  VirtualDisplay display;
  std::vector<std::optional<std::string>> saved;
  std::unique_ptr<Stage> stage;
};

TEST_F(WindowSystem, FullScreenLaysOutForTheSizeTheWindowHas) {
  open(false);
  settle();
  ASSERT_EQ(stage->get_stageWidth(), 1024);
  ASSERT_EQ(stage->get_stageHeight(), 768);
  EXPECT_EQ(stage->usableBounds(), (Rectangle{0, 0, 1280, 800}));
  int resizes = 0;
  stage->addEventListener(EventType::RESIZE, [&resizes](Event&) { ++resizes; });

  // No window manager acts on the request: SDL takes the display's size,
  // the window keeps its own, and so does the layout once the switch is done.
  stage->setFullScreen(true);
  settle();
  EXPECT_TRUE(stage->isFullScreen());
  EXPECT_EQ(stage->get_stageWidth(), 1024);
  EXPECT_EQ(stage->get_stageHeight(), 768);

  // Back to a window, of another size: centred on the display.
  stage->setFullScreen(false);
  stage->resizeWindow(1280, 720);
  settle();
  EXPECT_EQ(stage->get_stageWidth(), 1280);
  EXPECT_EQ(stage->get_stageHeight(), 720);
  EXPECT_EQ(stage->windowPosition().x, 0);
  EXPECT_EQ(stage->windowPosition().y, 40);
  stage->resizeWindow(1024, 768);
  settle();
  EXPECT_EQ(stage->windowPosition().x, 128);
  EXPECT_EQ(stage->windowPosition().y, 16);
  EXPECT_GT(resizes, 0);
}

TEST_F(WindowSystem, AStartInFullScreenLaysOutForTheSizeTheWindowHas) {
  // The window opens at the size asked for; without a window manager it
  // keeps it.
  open(true);
  settle();
  EXPECT_TRUE(stage->isFullScreen());
  EXPECT_EQ(stage->get_stageWidth(), 1024);
  EXPECT_EQ(stage->get_stageHeight(), 768);
}

}  // namespace
}  // namespace platform::display
