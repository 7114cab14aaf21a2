// A real window on an X server of the test's own (Xvfb, as on a bare virtual
// display, and with openbox taking the window over): the size the stage lays
// out for is the size the window has, the picture fills the window's client
// area, full screen fills the display, and a resized window is centred.
// Skipped where no Xvfb (or, for its cases, no openbox) is installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/display/Event.h"
#include "platform/display/Geometry.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

// SDL's X11 video starts D-Bus, which keeps a buffer of its own for the run;
// fontconfig's configuration parser (asked by the text engine for a letter
// no font of the game's has) drops a few hundred bytes once.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libfontconfig.so\n"; }

namespace platform::display {
namespace {

// Starts a program with its standard error to /dev/null; 0 when it cannot.
pid_t spawnQuiet(const std::vector<std::string>& arguments, int closeFd = -1) {
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (closeFd >= 0) posix_spawn_file_actions_addclose(&actions, closeFd);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return spawned ? pid : 0;
}

// Ends a program: asked to stop, then killed if it has not within 5 s.
void stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (::waitpid(pid, &status, WNOHANG) != 0) return;
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

std::string installed(std::initializer_list<const char*> candidates) {
  for (const char* path : candidates)
    if (std::filesystem::exists(path)) return path;
  return {};
}

// An Xvfb of 1280 x 800 (or the screen given) on a display number it picks
// itself.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const char* screen = "1280x800x24") {
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    std::string binary;
    for (const char* path : candidates)
      if (std::filesystem::exists(path)) binary = path;
    if (binary.empty()) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    std::vector<std::string> args = {
        binary, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"};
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
  ~VirtualDisplay() { stop(m_pid); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return m_display; }

 private:
  pid_t m_pid = 0;
  std::string m_display;
};

// What the X server shows: the game window's client area (found by its
// title) and the screen's pixels, through a connection of the test's own.
class Screen {
 public:
  explicit Screen(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {
    // A pixel asked off the screen is an X error, which by default ends the
    // program: it reads as -1 instead.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~Screen() {
    if (m_display != nullptr) XCloseDisplay(m_display);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  struct Client {
    int x = 0, y = 0, width = 0, height = 0;
    bool reparented = false;  // inside a window manager's frame
  };
  std::optional<Client> client(const std::string& title) const {
    if (m_display == nullptr) return std::nullopt;
    const Window root = DefaultRootWindow(m_display);
    const Window found = find(root, title, 0);
    if (found == 0) return std::nullopt;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(m_display, found, &attributes) == 0) return std::nullopt;
    Client c;
    Window child = 0;
    XTranslateCoordinates(m_display, found, root, 0, 0, &c.x, &c.y, &child);
    c.width = attributes.width;
    c.height = attributes.height;
    Window rootOut = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(m_display, found, &rootOut, &parent, &children, &count) != 0) {
      if (children != nullptr) XFree(children);
      c.reparented = parent != root;
    }
    return c;
  }
  // The window's icon as the window manager reads it (_NET_WM_ICON: width,
  // height, then 0xAARRGGBB pixels row by row); empty when it has none.
  std::vector<unsigned long> icon(const std::string& title) const {
    const Window window = find(DefaultRootWindow(m_display), title, 0);
    if (window == 0) return {};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(m_display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(m_display, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) != Success ||
        data == nullptr) {
      return {};
    }
    // Xlib hands 32-bit items as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    std::vector<unsigned long> values(items, items + count);
    XFree(data);
    return values;
  }
  // The window's class (WM_CLASS), by which a desktop links it to its entry.
  std::string windowClass(const std::string& title) const {
    const Window window = find(DefaultRootWindow(m_display), title, 0);
    XClassHint hint{};
    if (window == 0 || XGetClassHint(m_display, window, &hint) == 0) return {};
    std::string name = hint.res_class != nullptr ? hint.res_class : "";
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    return name;
  }
  // Asks the display again to show the window of that title when it is not
  // showing (a second map request, as any X client may send); false when
  // there is no such window.
  bool mapWindow(const std::string& title) const {
    if (m_display == nullptr) return false;
    const Window window = find(DefaultRootWindow(m_display), title, 0);
    if (window == 0) return false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(m_display, window, &attributes) != 0 && attributes.map_state != IsViewable) {
      XMapWindow(m_display, window);
      XFlush(m_display);
    }
    return true;
  }
  // The screen's pixel (0xRRGGBB) at (x, y); -1 off the screen.
  long pixel(int x, int y) const {
    const Window root = DefaultRootWindow(m_display);
    XImage* image = XGetImage(m_display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    const long value = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return value;
  }

 private:
  Window find(Window at, const std::string& title, int depth) const {
    char* name = nullptr;
    if (XFetchName(m_display, at, &name) != 0 && name != nullptr) {
      const bool match = title == name;
      XFree(name);
      if (match) return at;
    }
    if (depth > 3) return 0;
    Window rootOut = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(m_display, at, &rootOut, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) found = find(children[i], title, depth + 1);
    if (children != nullptr) XFree(children);
    return found;
  }
  Display* m_display;
};

// The window watchdog (see WindowSystem::open) talks to the display from a
// thread of its own: Xlib must know before its first call.
const Status g_xlibThreads = XInitThreads();

constexpr const char* TITLE = "window system test";
constexpr long MARK = 0x20C040;    // the picture's top-left corner
constexpr long GROUND = 0xA03020;  // the rest of the picture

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
    screen = std::make_unique<Screen>(display.name());
  }
  void TearDown() override {
    stage.reset();
    screen.reset();
    stop(wm);
    const char* names[] = {"DISPLAY", "SDL_VIDEODRIVER"};
    for (std::size_t i = 0; i < saved.size(); ++i) {
      if (saved[i]) {
        ::setenv(names[i], saved[i]->c_str(), 1);
      } else {
        ::unsetenv(names[i]);
      }
    }
  }
  void open(bool fullScreen, int designWidth = 0, int designHeight = 0, double minimumScale = 1) {
    StageOptions options;
    options.minimumScale = minimumScale;
    options.fullScreen = fullScreen;
    options.vsync = false;
    options.title = TITLE;
    options.designWidth = designWidth;
    options.designHeight = designHeight;
    // SDL's X11 video waits for its new window to be mapped, without a
    // limit. Now and then (on a loaded machine, with openbox just started)
    // the first map request is never answered and the test hung: a watchdog
    // on a connection of its own asks again after 5 s, every second.
    std::atomic<bool> opened{false};
    std::thread watchdog([&opened, display = std::string(std::getenv("DISPLAY"))] {
      for (int tenths = 1; !opened; ++tenths) {
        ::usleep(100000);
        if (tenths >= 50 && tenths % 10 == 0 && !opened && Screen(display).mapWindow(TITLE))
          std::fprintf(stderr, "window watchdog: the window was asked to show again\n");
      }
    });
    struct Join {
      std::atomic<bool>& opened;
      std::thread& watchdog;
      ~Join() {
        opened = true;
        watchdog.join();
      }
    } join{opened, watchdog};
    stage = Stage::create(options);
  }
  // A picture that shows where it is drawn: a mark of 24 x 24 at the stage's
  // top-left corner on a ground over the whole stage, redrawn at each resize.
  void drawProbePicture() {
    const auto paint = [this](Event&) {
      Graphics& g = stage->root()->graphics();
      g.clear();
      g.beginFill(static_cast<std::uint32_t>(GROUND), 1);
      g.drawRect(0, 0, stage->get_stageWidth(), stage->get_stageHeight());
      g.endFill();
      g.beginFill(static_cast<std::uint32_t>(MARK), 1);
      g.drawRect(0, 0, 24, 24);
      g.endFill();
    };
    Event first(EventType::RESIZE);
    paint(first);
    stage->addEventListener(EventType::RESIZE, paint);
  }
  // Starts openbox on the test's display; false when none is installed.
  bool startWindowManager() {
    const std::string openbox = installed({"/usr/bin/openbox", "/usr/local/bin/openbox"});
    if (openbox.empty()) return false;
    wm = spawnQuiet({openbox, "--sm-disable"});
    return wm > 0;
  }
  // Frames until `done` holds, at most `limit` (with a short pause each, so
  // that the window manager has its turn).
  template <typename F>
  bool stepUntil(F done, int limit = 150) {
    for (int i = 0; i < limit; ++i) {
      stage->step();
      if (done()) return true;
      ::usleep(20000);
    }
    return false;
  }
  // The picture fills the client area: the mark at its top-left corner,
  // the ground to its right and bottom edges (no strip of black).
  void expectPictureFillsClient(const Screen::Client& c, const char* when) {
    EXPECT_EQ(screen->pixel(c.x + 2, c.y + 2), MARK) << when;
    EXPECT_EQ(screen->pixel(c.x + 21, c.y + 21), MARK) << when << ": the mark is whole";
    EXPECT_EQ(screen->pixel(c.x + 30, c.y + 2), GROUND) << when;
    EXPECT_EQ(screen->pixel(c.x + 2, c.y + 30), GROUND) << when;
    EXPECT_EQ(screen->pixel(c.x + c.width - 1, c.y + c.height - 1), GROUND)
        << when << ": the bottom-right corner";
    EXPECT_EQ(screen->pixel(c.x + c.width / 2, c.y + c.height - 1), GROUND) << when << ": the bottom row";
  }
  // A left press at the window pixel, as SDL reports one: the stage
  // coordinates its MOUSE_DOWN carries ((-1, -1) when none came).
  Point pressAt(int x, int y) {
    Point at{-1, -1};
    const int id = stage->addEventListener(EventType::MOUSE_DOWN, [&at](Event& e) {
      const auto& mouse = static_cast<MouseEvent&>(e);
      at = {mouse.stageX, mouse.stageY};
    });
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = x;
    press.button.y = y;
    SDL_PushEvent(&press);
    stage->step();
    stage->removeEventListener(EventType::MOUSE_DOWN, id);
    return at;
  }
  // Frames in which the window system answers what was asked of it.
  void settle() {
    for (int i = 0; i < 40; ++i) stage->step();
  }

  VirtualDisplay display;
  std::vector<std::optional<std::string>> saved;
  std::unique_ptr<Stage> stage;
  std::unique_ptr<Screen> screen;
  pid_t wm = 0;
};

// The window shows the icon it is given and carries the name the desktop
// knows the program by; a missing icon leaves the window without one.
TEST_F(WindowSystem, TheWindowCarriesItsIconAndItsDesktopName) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("veltmark-window-icon-" + std::to_string(::getpid()) + ".png");
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(picture, nullptr);
  SDL_FillRect(picture, nullptr, 0xFF20C040);
  const SDL_Rect corner{0, 0, 4, 4};
  SDL_FillRect(picture, &corner, 0xFFA03020);
  ASSERT_EQ(IMG_SavePNG(picture, file.c_str()), 0);
  SDL_FreeSurface(picture);
  for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) ::unsetenv(name);

  struct Case {
    const char* icon;
    const char* desktopName;
  };
  const std::string missing = (file.parent_path() / "no-such-icon.png").string();
  const Case cases[] = {{file.c_str(), "game.example.window"}, {missing.c_str(), ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    StageOptions options;
    options.vsync = false;
    options.title = TITLE;
    options.iconFile = c.icon;
    options.desktopName = c.desktopName;
    stage = Stage::create(options);
    settle();
    const std::vector<unsigned long> icon = screen->icon(TITLE);
    if (c.icon == missing) {
      EXPECT_TRUE(icon.empty());
    } else {
      ASSERT_EQ(icon.size(), 2u + 16u * 16u);
      EXPECT_EQ(icon[0], 16u);
      EXPECT_EQ(icon[1], 16u);
      EXPECT_EQ(icon[2] & 0xFFFFFFFFu, 0xFFA03020u) << "the top-left corner";
      EXPECT_EQ(icon[2 + 16 * 16 - 1] & 0xFFFFFFFFu, 0xFF20C040u) << "the bottom-right corner";
      EXPECT_EQ(screen->windowClass(TITLE), c.desktopName);
    }
    stage.reset();
  }
  for (const char* name : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) ::unsetenv(name);
  std::filesystem::remove(file);
}

TEST_F(WindowSystem, FullScreenLaysOutForTheSizeTheWindowHas) {
  open(false);
  settle();
  ASSERT_EQ(stage->get_stageWidth(), 1024);
  ASSERT_EQ(stage->get_stageHeight(), 768);
  EXPECT_EQ(stage->usableBounds(), (Rectangle{0, 0, 1280, 800}));
  int resizes = 0;
  stage->addEventListener(EventType::RESIZE, [&resizes](Event&) { ++resizes; });

  // No window manager acts on the request: the stage makes the window a
  // borderless one of the display's size itself, and lays out for it.
  stage->setFullScreen(true);
  settle();
  EXPECT_TRUE(stage->isFullScreen());
  EXPECT_TRUE(stage->borderlessFullScreen());
  EXPECT_EQ(stage->get_stageWidth(), 1280);
  EXPECT_EQ(stage->get_stageHeight(), 800);
  const auto full = screen->client(TITLE);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->x, 0);
  EXPECT_EQ(full->y, 0);
  EXPECT_EQ(full->width, 1280);
  EXPECT_EQ(full->height, 800);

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

TEST_F(WindowSystem, AStartInFullScreenFillsTheDisplay) {
  // The window opens at the size asked for; without a window manager to make
  // it full screen, the stage does, and the picture fills it.
  open(true);
  drawProbePicture();
  settle();
  EXPECT_TRUE(stage->isFullScreen());
  EXPECT_EQ(stage->get_stageWidth(), 1280);
  EXPECT_EQ(stage->get_stageHeight(), 800);
  const auto c = screen->client(TITLE);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->width, 1280);
  EXPECT_EQ(c->height, 800);
  expectPictureFillsClient(*c, "full screen");
}

// A design size of 1024 x 768 on the 1280 x 800 display: full screen shows
// the stage 800 / 768 times larger, the stage is the window over that scale,
// and the pointer's window pixels come back in stage coordinates.
TEST_F(WindowSystem, ALargerWindowShowsTheDesignAreaScaledUp) {
  open(true, 1024, 768);
  drawProbePicture();
  settle();
  ASSERT_EQ(stage->windowWidth(), 1280);
  ASSERT_EQ(stage->windowHeight(), 800);
  EXPECT_DOUBLE_EQ(stage->scale(), 800.0 / 768.0);
  EXPECT_EQ(stage->get_stageWidth(), 1229);  // 1228.8 rounded up: every pixel covered
  EXPECT_EQ(stage->get_stageHeight(), 768);
  const auto c = screen->client(TITLE);
  ASSERT_TRUE(c);
  // The mark of 24 stage pixels is 25 window pixels wide.
  EXPECT_EQ(screen->pixel(c->x + 24, c->y + 24), MARK);
  EXPECT_EQ(screen->pixel(c->x + 26, c->y + 2), GROUND);
  expectPictureFillsClient(*c, "scaled");

  const Point pressed = pressAt(1000, 400);
  EXPECT_DOUBLE_EQ(pressed.x, 1000 / stage->scale());
  EXPECT_DOUBLE_EQ(pressed.y, 384);

  // Back to a window of the design size: no scale.
  stage->setFullScreen(false);
  settle();
  EXPECT_EQ(stage->windowWidth(), 1024);
  EXPECT_DOUBLE_EQ(stage->scale(), 1.0);
  EXPECT_EQ(stage->get_stageWidth(), 1024);
}

// A window manager that takes the window over once it shows (openbox
// started after the game), and one that is there before: the picture fills
// the client area inside the frame, and full screen fills the display.
TEST_F(WindowSystem, UnderAWindowManagerThePictureFillsTheClientArea) {
  for (const bool managerFirst : {false, true}) {
    SCOPED_TRACE(managerFirst ? "openbox first" : "openbox after the window");
    if (managerFirst && !startWindowManager()) GTEST_SKIP() << "no openbox";
    open(false);
    // Small enough for the window and its frame to fit on the display.
    stage->resizeWindow(800, 600);
    drawProbePicture();
    settle();
    if (!managerFirst && !startWindowManager()) GTEST_SKIP() << "no openbox";
    ASSERT_TRUE(stepUntil([&] {
      const auto c = screen->client(TITLE);
      return c && c->reparented;
    })) << "the window manager framed the window";
    settle();
    auto c = screen->client(TITLE);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->width, stage->windowWidth());
    EXPECT_EQ(c->height, stage->windowHeight());
    EXPECT_EQ(stage->get_stageWidth(), c->width);
    EXPECT_EQ(stage->get_stageHeight(), c->height);
    expectPictureFillsClient(*c, "framed");

    stage->setFullScreen(true);
    ASSERT_TRUE(stepUntil([&] {
      const auto f = screen->client(TITLE);
      return f && f->width == 1280 && f->height == 800 && stage->get_stageWidth() == 1280;
    })) << "full screen fills the display";
    c = screen->client(TITLE);
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->y, 0);
    settle();
    expectPictureFillsClient(*c, "full screen under a window manager");

    stage->setFullScreen(false);
    ASSERT_TRUE(stepUntil([&] {
      const auto w = screen->client(TITLE);
      return w && w->width == 800 && w->height == 600 && stage->get_stageWidth() == 800;
    })) << "back to a window";
    settle();
    c = screen->client(TITLE);
    expectPictureFillsClient(*c, "windowed again");
    stage.reset();
    stop(wm);
    wm = 0;
  }
}

// On an 800 x 600 screen, bare and under a window manager, a window asked
// for at the design size fits the screen with its frame and shows the whole
// design area scaled down; a click in its bottom-right corner reaches the
// stage's bottom-right corner.
TEST_F(WindowSystem, OnASmallScreenTheWindowFitsAndShowsTheWholeDesignArea) {
  for (const bool withManager : {false, true}) {
    SCOPED_TRACE(withManager ? "under openbox" : "bare");
    VirtualDisplay small("800x600x24");
    ASSERT_FALSE(small.name().empty());
    ::setenv("DISPLAY", small.name().c_str(), 1);
    screen = std::make_unique<Screen>(small.name());
    if (withManager && !startWindowManager()) GTEST_SKIP() << "no openbox";
    open(false, 1024, 768, 0.5);
    stage->resizeWindow(1024, 768);
    drawProbePicture();
    if (withManager) {
      ASSERT_TRUE(stepUntil([&] {
        const auto c = screen->client(TITLE);
        return c && c->reparented;
      })) << "the window manager framed the window";
    }
    settle();
    const auto c = screen->client(TITLE);
    ASSERT_TRUE(c);
    EXPECT_GE(c->x, 0);
    EXPECT_GE(c->y, 0);
    EXPECT_LE(c->x + c->width, 800);
    EXPECT_LE(c->y + c->height, 600);
    if (withManager) {
      EXPECT_GT(c->y, 0) << "room for the title bar above";
    }
    EXPECT_EQ(c->width, stage->windowWidth());
    EXPECT_EQ(c->height, stage->windowHeight());
    EXPECT_LT(stage->scale(), 1.0);
    EXPECT_EQ(stage->get_stageWidth(), 1024);
    EXPECT_GE(stage->get_stageHeight(), 768);
    EXPECT_LE(stage->get_stageHeight(), 770);
    // The picture's corners are on the screen: the mark top-left, the ground
    // to the client's last pixel.
    EXPECT_EQ(screen->pixel(c->x + 2, c->y + 2), MARK);
    EXPECT_EQ(screen->pixel(c->x + c->width - 1, c->y + c->height - 1), GROUND);

    const Point pressed = pressAt(c->width - 1, c->height - 1);
    EXPECT_NEAR(pressed.x, 1023, 1.5);
    EXPECT_NEAR(pressed.y, stage->get_stageHeight() - 1, 1.5);

    stage.reset();
    screen.reset();
    stop(wm);
    wm = 0;
  }
}

// A display that does not answer its first callers, as one on a busy
// machine: a socket of its own in front of a real display that closes the
// first `refused` connections at once and passes the others through.
class SlowDisplay {
 public:
  SlowDisplay(const std::string& real, int refused) : m_real(real.substr(1)), m_refused(refused) {
    for (int number = 600 + ::getpid() % 300; m_listen < 0 && number < 1000; ++number) {
      const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
      if (std::filesystem::exists(path)) continue;
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
      if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 8) == 0) {
        m_listen = fd;
        m_path = path;
        m_name = ":" + std::to_string(number);
      } else {
        ::close(fd);
      }
    }
    if (m_listen >= 0) m_thread = std::thread([this] { serve(); });
  }
  ~SlowDisplay() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    for (const auto& [a, b] : m_pairs) {
      ::close(a);
      ::close(b);
    }
    if (m_listen >= 0) ::close(m_listen);
    if (!m_path.empty()) ::unlink(m_path.c_str());
  }
  SlowDisplay(const SlowDisplay&) = delete;
  SlowDisplay& operator=(const SlowDisplay&) = delete;

  const std::string& name() const { return m_name; }
  int turnedAway() const { return m_turnedAway; }

 private:
  int connectReal() const {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", m_real.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    ::close(fd);
    return -1;
  }
  void serve() {
    while (!m_stop) {
      std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
      for (const auto& [a, b] : m_pairs) {
        fds.push_back({a, POLLIN, 0});
        fds.push_back({b, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0 && m_turnedAway < m_refused) {
          ++m_turnedAway;
          ::close(client);
        } else if (client >= 0) {
          const int server = connectReal();
          if (server >= 0) m_pairs.emplace_back(client, server);
          if (server < 0) ::close(client);
        }
      }
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        const auto& pair = m_pairs[(i - 1) / 2];
        const int to = fds[i].fd == pair.first ? pair.second : pair.first;
        char buffer[65536];
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        for (ssize_t sent = 0; got > 0 && sent < got;) {
          // Not write: a peer that has hung up would end the whole test
          // program with SIGPIPE, leaving its display server running.
          const ssize_t n = ::send(to, buffer + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
          if (n <= 0) break;
          sent += n;
        }
        if (got <= 0) ::shutdown(to, SHUT_WR);
      }
    }
  }

  std::string m_real;
  int m_refused;
  int m_listen = -1;
  std::string m_path;
  std::string m_name;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_turnedAway{0};
  std::vector<std::pair<int, int>> m_pairs;
  std::thread m_thread;
};

// A display that answers only a moment later is used: the check before the
// lock and the window agree, each trying once more before it calls the
// display gone; one that never answers is refused, naming what SDL said.
TEST(SlowDisplayTest, ADisplayThatAnswersLateIsUsedAndOneThatNeverDoesIsRefused) {
  VirtualDisplay real;
  if (real.name().empty()) GTEST_SKIP() << "no Xvfb to open a real window on";
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    ::unsetenv(name);
  }
  {
    SlowDisplay late(real.name(), 1);
    ASSERT_FALSE(late.name().empty()) << "no socket for the slow display";
    ::setenv("DISPLAY", late.name().c_str(), 1);
    EXPECT_EQ(Stage::noDisplayReason(), "");
    EXPECT_EQ(late.turnedAway(), 1);
  }
  {
    SlowDisplay late(real.name(), 1);
    ::setenv("DISPLAY", late.name().c_str(), 1);
    StageOptions options;
    options.vsync = false;
    std::unique_ptr<Stage> stage;
    EXPECT_NO_THROW(stage = Stage::create(options));
    EXPECT_EQ(late.turnedAway(), 1);
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  }
  {
    SlowDisplay never(real.name(), 1000);
    ::setenv("DISPLAY", never.name().c_str(), 1);
    const std::string reason = Stage::noDisplayReason();
    EXPECT_NE(reason.find("the display \"" + never.name() + "\" cannot be opened; SDL "), std::string::npos)
        << reason;
    try {
      Stage::create(StageOptions{});
      ADD_FAILURE() << "a window on a display that never answers";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), "Stage: " + reason);
    }
  }
  for (const auto& [name, value] : saved) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
}

}  // namespace
}  // namespace platform::display
