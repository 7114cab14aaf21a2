#include "platform/display/Stage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/Clock.h"
#include "platform/LargeBlocks.h"
#include "platform/Timer.h"
#include "platform/Trace.h"
#include "platform/display/KeyCodes.h"
#include "platform/display/Renderer.h"
#include "platform/display/X11Window.h"

namespace platform::display {
namespace {

constexpr const char* ERROR_TWO_STAGES = "Stage: a stage exists already";
// Frames in which the size is read back after a switch.
constexpr int READ_BACK_FRAMES = 30;
// Frames a window manager has to make a window full screen before the stage
// makes it a borderless window of the display's size itself.
constexpr int FULL_SCREEN_CHECK_FRAMES = 12;

Stage*& currentStage() {
  static Stage* stage = nullptr;
  return stage;
}

constexpr const char* NO_DISPLAY = "no display to open the game's window on (";
constexpr const char* NO_DISPLAY_HINT = "); start it with --headless to run it without a window";

// SDL's drivers that show nothing: taken only when asked for by name.
bool drawsNowhere(const char* driver) {
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool driverAskedFor() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked != nullptr && *asked != '\0';
}

// `sdlSaid`: what SDL answered, told after the display's name.
std::string noDisplayText(const std::string& sdlSaid) {
  const char* display = std::getenv("DISPLAY");
  const std::string which = display == nullptr || *display == '\0'
                                ? std::string("DISPLAY is not set")
                                : "the display \"" + std::string(display) + "\" cannot be opened";
  return NO_DISPLAY + which + (sdlSaid.empty() ? "" : "; " + sdlSaid) + NO_DISPLAY_HINT;
}

// A display that is slow to answer (a busy machine, a display server still
// starting) makes SDL pass over its driver and fall back to one that draws
// nowhere; a second try a moment later finds it.
constexpr int VIDEO_START_TRIES = 2;
constexpr Uint32 VIDEO_RETRY_PAUSE_MS = 1000;

// Starts SDL's video on a driver that shows something, trying again once
// when SDL found none. Answers the empty text with the video subsystem
// started, else the refusal with it stopped, naming what SDL said.
// Unless a driver is asked for by name: that one is taken as it is.
std::string startVideoOnADisplay() {
  const auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
  };
  // Where no display is named there is none to wait for.
  const int tries = named("DISPLAY") || named("WAYLAND_DISPLAY") ? VIDEO_START_TRIES : 1;
  std::string sdlSaid;
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (attempt > 0) SDL_Delay(VIDEO_RETRY_PAUSE_MS);
    SDL_ClearError();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      sdlSaid = std::string("SDL said \"") + SDL_GetError() + "\"";
      if (driverAskedFor()) return sdlSaid;
      continue;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driverAskedFor() || !drawsNowhere(driver)) return {};
    // SDL_GetError holds whatever failed last anywhere in SDL, not why the
    // display's driver was passed over: the driver SDL settled on is its word.
    sdlSaid = "SDL found no video driver but its \"" + std::string(driver) + "\" one, which shows nothing";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return noDisplayText(sdlSaid);
}

// SDL's surfaces and the software renderer's textures (a page of an atlas
// each) in memory mapped in huge pages: filling a fresh page of an atlas a
// 4 KB fault at a time cost more than decoding it. Set before the video
// starts; blocks SDL handed out before are freed by the heap as before.
void useLargeBlocksForSdl() {
  static std::once_flag once;
  std::call_once(once, [] {
    SDL_SetMemoryFunctions(large_blocks::allocate, large_blocks::allocateZeroed, large_blocks::reallocate,
                           large_blocks::release);
  });
}

std::runtime_error sdlError(const std::string& what) {
  return std::runtime_error("Stage: " + what + ": " + SDL_GetError());
}

struct ButtonEvents {
  EventType down, up, click;
};

constexpr ButtonEvents BUTTON_EVENTS[3] = {
    {EventType::MOUSE_DOWN, EventType::MOUSE_UP, EventType::CLICK},
    {EventType::RIGHT_MOUSE_DOWN, EventType::RIGHT_MOUSE_UP, EventType::RIGHT_CLICK},
    {EventType::MIDDLE_MOUSE_DOWN, EventType::MIDDLE_MOUSE_UP, EventType::MIDDLE_CLICK},
};

int buttonOfSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// Whether the X display the window is on can render with a GPU: it offers
// direct rendering (DRI2 or DRI3) or NVIDIA's own GL. Without any, SDL's
// accelerated renderer would run on a CPU rasterizer (llvmpipe), which costs
// its compiler and code (about 80 MB) and a second copy of every texture;
// SDL's software renderer, also on the CPU, draws the same frames without
// either. Asked through libX11 as SDL itself loads it (no GL is started to
// ask); true when that cannot be asked.
bool xDisplayRendersWithGpu() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return true;
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (x11 == nullptr) return true;
  using OpenDisplay = void* (*)(const char*);
  using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
  using CloseDisplay = int (*)(void*);
  const auto open = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(x11, "XOpenDisplay"));
  const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
  const auto close = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(x11, "XCloseDisplay"));
  bool gpu = true;
  if (open != nullptr && query != nullptr && close != nullptr) {
    if (void* display = open(nullptr)) {
      int opcode = 0, event = 0, error = 0;
      gpu = false;
      for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        if (query(display, extension, &opcode, &event, &error) != 0) gpu = true;
      close(display);
    }
  }
  SDL_UnloadObject(x11);
  return gpu;
}

}  // namespace

std::unique_ptr<Stage> Stage::create(const StageOptions& options) {
  if (currentStage() != nullptr) throw std::logic_error(ERROR_TWO_STAGES);
  return std::unique_ptr<Stage>(new Stage(options));
}

Stage* Stage::current() { return currentStage(); }

std::string Stage::noDisplayReason() {
  if (driverAskedFor()) return {};
  // The drivers SDL tries and fails write their own lines (libwayland's
  // "XDG_RUNTIME_DIR is invalid..."): the answer here is the one line told.
  useLargeBlocksForSdl();
  std::fflush(stderr);
  const int terminal = ::dup(STDERR_FILENO);
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (terminal >= 0 && quiet >= 0) ::dup2(quiet, STDERR_FILENO);
  const std::string reason = startVideoOnADisplay();
  if (reason.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (terminal >= 0) {
    ::dup2(terminal, STDERR_FILENO);
    ::close(terminal);
  }
  if (quiet >= 0) ::close(quiet);
  return reason;
}

Stage::Stage(const StageOptions& options)
    : m_options(options),
      m_root(std::make_shared<Sprite>()),
      m_width(std::max(1, options.width)),
      m_height(std::max(1, options.height)),
      m_stageWidth(m_width),
      m_stageHeight(m_height),
      m_windowedWidth(m_width),
      m_windowedHeight(m_height) {
  if (m_options.frameRate <= 0 || !std::isfinite(m_options.frameRate)) m_options.frameRate = 30;
  useLargeBlocksForSdl();
  if (m_options.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // A click that gives the window the focus is the player's click too. SDL
  // drops such a click by default, and a window manager that focuses on
  // click (or takes a running window over) makes every first click one.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The video drivers read the window class when they start, from the
  // environment only.
  if (!m_options.headless && !m_options.desktopName.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", m_options.desktopName.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", m_options.desktopName.c_str(), 0);
  }
  if (m_options.headless) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      const std::runtime_error error = sdlError("cannot start the video subsystem");
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);
      throw error;
    }
  } else if (const std::string refusal = startVideoOnADisplay(); !refusal.empty()) {
    throw std::runtime_error("Stage: " + refusal);
  }
  if (!m_options.headless) {
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (m_options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (m_options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m_width, m_height, flags);
    if (m_window == nullptr) {
      const std::runtime_error error = sdlError("cannot open the window");
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw error;
    }
    if (!m_options.iconFile.empty()) setWindowIcon(m_options.iconFile);
  }
  m_fullScreen = m_options.fullScreen;
  try {
    createRenderer();
  } catch (...) {
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (m_options.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (m_framebufferHintSet) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    throw;
  }
  updateScale();
  if (m_options.headless && m_fullScreen) applySize(m_options.desktopWidth, m_options.desktopHeight);
  if (!m_fullScreen && m_options.minimumScale < 1) {
    applyWindowedSize();
  } else if (m_options.headless && !m_fullScreen) {
    centreWindow();
  }
  if (!m_options.headless) m_readBackFrames = READ_BACK_FRAMES;
  if (!m_options.headless && m_fullScreen) m_fullScreenCheckFrames = FULL_SCREEN_CHECK_FRAMES;
  currentStage() = this;
}

Stage::~Stage() {
  if (currentStage() == this) currentStage() = nullptr;
  destroyRenderer();
  if (m_window != nullptr) SDL_DestroyWindow(m_window);
  if (!m_pointerVisible) SDL_ShowCursor(SDL_ENABLE);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (m_options.headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!m_options.renderDriver.empty()) SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
  if (m_framebufferHintSet) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

void Stage::createRenderer() {
  if (m_options.headless) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_surface == nullptr) throw sdlError("cannot create the frame surface");
    m_sdlRenderer = SDL_CreateSoftwareRenderer(m_surface);
  } else {
    if (!m_options.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, m_options.renderDriver.c_str());
    bool software = m_options.renderDriver == "software";
    if (m_options.renderDriver.empty() && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr &&
        !xDisplayRendersWithGpu()) {
      software = true;
      // The window's pixels go to the display as they are (shared memory),
      // not through a GL texture, which would start the CPU rasterizer after all.
      SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
      m_framebufferHintSet = true;
    }
    Uint32 flags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (m_options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    m_sdlRenderer = SDL_CreateRenderer(m_window, -1, flags);
    // No accelerated renderer here: draw in software rather than not at all.
    if (m_sdlRenderer == nullptr && m_options.renderDriver.empty()) {
      m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (m_sdlRenderer != nullptr) {
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(m_sdlRenderer, &w, &h);
      if (w > 0 && h > 0) {
        m_width = w;
        m_height = h;
      }
    }
  }
  if (m_sdlRenderer == nullptr) {
    const std::runtime_error error = sdlError("cannot create the renderer");
    if (m_surface != nullptr) SDL_FreeSurface(m_surface);
    m_surface = nullptr;
    throw error;
  }
  SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
  // Headless, the frame surface is known: the renderer copies tiles and
  // pictures into it itself.
  auto renderer = std::make_unique<Renderer>(m_sdlRenderer, m_options.headless ? m_surface : nullptr);
  if (m_renderer) {
    renderer->setTileDrawMode(m_renderer->tileDrawMode());
    renderer->setDirectCopies(m_renderer->directCopies());
  }
  m_renderer = std::move(renderer);
}

void Stage::destroyRenderer() {
  if (m_renderer) m_renderer->detach();
  if (m_sdlRenderer != nullptr) {
    BitmapData::releaseTexturesOf(m_sdlRenderer);
    SDL_DestroyRenderer(m_sdlRenderer);
    m_sdlRenderer = nullptr;
  }
  if (m_surface != nullptr) {
    SDL_FreeSurface(m_surface);
    m_surface = nullptr;
  }
}

void Stage::updateScale() {
  m_scale = 1;
  if (m_options.designWidth > 0 && m_options.designHeight > 0) {
    m_scale = std::max(std::min(1.0, m_options.minimumScale),
                       std::min(static_cast<double>(m_width) / m_options.designWidth,
                                static_cast<double>(m_height) / m_options.designHeight));
  }
  // Rounded up, so that the stage covers every pixel of the window; the
  // small remainder lies past the window's edge.
  m_stageWidth = static_cast<int>(std::ceil(m_width / m_scale - 1e-6));
  m_stageHeight = static_cast<int>(std::ceil(m_height / m_scale - 1e-6));
}

void Stage::applySize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  updateScale();
  if (m_options.headless) {
    destroyRenderer();
    createRenderer();
  } else if (m_sdlRenderer != nullptr) {
    // The whole drawable again: a viewport kept from the old size would
    // place the picture off the window's corner.
    SDL_RenderSetViewport(m_sdlRenderer, nullptr);
  }
  Event event(EventType::RESIZE);
  dispatchEvent(event);
}

void Stage::setFullScreen(bool on) {
  if (on == m_fullScreen) return;
  m_fullScreen = on;
  // Back from full screen the window takes its windowed size again.
  m_appliedWidth = 0;
  if (m_options.headless) {
    if (on) {
      applySize(m_options.desktopWidth, m_options.desktopHeight);
    } else {
      applyWindowedSize();
    }
    return;
  }
  if (!on && m_borderless) {
    leaveBorderless();
  } else {
    SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on) applyWindowedSize();
  }
  m_fullScreenCheckFrames = on ? FULL_SCREEN_CHECK_FRAMES : 0;
  m_readBackFrames = READ_BACK_FRAMES;
  readBackSize();
}

bool Stage::fillsDisplay() const {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(display, &bounds) != 0) return true;
  int w = 0, h = 0;
  SDL_GetWindowSize(m_window, &w, &h);
  if (const auto real = x11WindowSize(m_window)) {
    w = real->width;
    h = real->height;
  }
  return w >= bounds.w && h >= bounds.h;
}

void Stage::enterBorderless() {
  const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
  m_borderless = true;
  // SDL's own full screen is left first: it would answer the display's size
  // for a window that does not have it, and restore sizes of its own later.
  SDL_SetWindowFullscreen(m_window, 0);
  SDL_SetWindowBordered(m_window, SDL_FALSE);
  SDL_SetWindowSize(m_window, bounds.w, bounds.h);
  SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
  SDL_RaiseWindow(m_window);
  m_readBackFrames = READ_BACK_FRAMES;
  readBackSize();
}

void Stage::leaveBorderless() {
  m_borderless = false;
  SDL_SetWindowBordered(m_window, SDL_TRUE);
  m_appliedWidth = 0;
  applyWindowedSize();
}

void Stage::resizeWindow(int width, int height) {
  m_windowedWidth = std::max(1, width);
  m_windowedHeight = std::max(1, height);
  if (m_fullScreen) return;
  m_appliedWidth = 0;
  applyWindowedSize();
  if (m_options.headless) return;
  m_readBackFrames = READ_BACK_FRAMES;
  readBackSize();
}

std::pair<int, int> Stage::fittedWindowSize(int width, int height) {
  if (m_options.designWidth <= 0 || m_options.designHeight <= 0 || m_options.minimumScale >= 1)
    return {width, height};
  const Rectangle usable = usableBounds();
  const auto [top, left, bottom, right] = frameBorders();
  const double roomWidth = usable.width - left - right;
  const double roomHeight = usable.height - top - bottom;
  if (roomWidth <= 0 || roomHeight <= 0 || (width <= roomWidth && height <= roomHeight))
    return {width, height};
  const int leastWidth = static_cast<int>(std::ceil(m_options.designWidth * m_options.minimumScale));
  const int leastHeight = static_cast<int>(std::ceil(m_options.designHeight * m_options.minimumScale));
  if ((roomWidth < leastWidth || roomHeight < leastHeight) && !m_tooSmallTold) {
    m_tooSmallTold = true;
    warn("Stage: the display leaves " + std::to_string(static_cast<int>(roomWidth)) + " x " +
         std::to_string(static_cast<int>(roomHeight)) + " pixels for the window, and the game needs " +
         std::to_string(leastWidth) + " x " + std::to_string(leastHeight) +
         " to show all of itself: its edges are cut off");
  }
  const double fit = std::min(roomWidth / width, roomHeight / height);
  return {std::max(std::min(width, leastWidth), static_cast<int>(std::floor(width * fit))),
          std::max(std::min(height, leastHeight), static_cast<int>(std::floor(height * fit)))};
}

void Stage::applyWindowedSize() {
  const auto [width, height] = fittedWindowSize(m_windowedWidth, m_windowedHeight);
  if (width == m_appliedWidth && height == m_appliedHeight) return;
  m_appliedWidth = width;
  m_appliedHeight = height;
  if (m_options.headless) {
    applySize(width, height);
  } else {
    SDL_SetWindowSize(m_window, width, height);
  }
  centreWindow();
}

std::array<int, 4> Stage::frameBorders() const {
  std::array<int, 4> borders{};
  if (m_window == nullptr ||
      SDL_GetWindowBordersSize(m_window, &borders[0], &borders[1], &borders[2], &borders[3]) != 0)
    return {};
  return borders;
}

void Stage::readBackSize() {
  if (m_options.headless || m_sdlRenderer == nullptr) return;
  // A window manager tells the window's frame only once the window shows:
  // a windowed size that fitted without it may not fit with it.
  if (!m_fullScreen && !m_borderless && m_appliedWidth > 0) applyWindowedSize();
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(m_sdlRenderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
  // The picture is drawn from the top-left corner: of the two sizes, what
  // both the picture and the window hold is what the player sees.
  m_sizesDisagree = false;
  if (const auto real = x11WindowSize(m_window)) {
    m_sizesDisagree = real->width != w || real->height != h;
    w = std::min(w, real->width);
    h = std::min(h, real->height);
  }
  applySize(w, h);
}

void Stage::setWindowIcon(const std::string& file) {
  SDL_Surface* icon = IMG_Load(file.c_str());
  if (icon == nullptr) {
    trace("Stage: no window icon from " + file + ": " + IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(m_window, icon);
  SDL_FreeSurface(icon);
}

void Stage::centreWindow() {
  if (m_options.headless) {
    m_headlessX = (m_options.desktopWidth - m_width) / 2;
    m_headlessY = (m_options.desktopHeight - m_height) / 2;
    return;
  }
  // The window with its frame centred in the usable part of the display;
  // one larger than that keeps its title bar on the display.
  const Rectangle usable = usableBounds();
  const auto [top, left, bottom, right] = frameBorders();
  int w = 0, h = 0;
  SDL_GetWindowSize(m_window, &w, &h);
  const double x = usable.x + left + std::max(0.0, (usable.width - (w + left + right)) / 2);
  const double y = usable.y + top + std::max(0.0, (usable.height - (h + top + bottom)) / 2);
  SDL_SetWindowPosition(m_window, static_cast<int>(x), static_cast<int>(y));
}

Rectangle Stage::usableBounds() const {
  if (m_options.headless) {
    return {0, 0, static_cast<double>(m_options.desktopWidth), static_cast<double>(m_options.desktopHeight)};
  }
  const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
    SDL_GetDisplayBounds(display, &bounds);
  }
  return {static_cast<double>(bounds.x), static_cast<double>(bounds.y), static_cast<double>(bounds.w),
          static_cast<double>(bounds.h)};
}

Point Stage::windowPosition() const {
  if (m_options.headless) {
    if (m_fullScreen) return {0, 0};
    return {static_cast<double>(m_headlessX), static_cast<double>(m_headlessY)};
  }
  int x = 0, y = 0;
  SDL_GetWindowPosition(m_window, &x, &y);
  return {static_cast<double>(x), static_cast<double>(y)};
}

void Stage::showPointer(bool visible) {
  m_pointerVisible = visible;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

int Stage::addEventListener(EventType type, Listener listener) {
  const int id = ++m_nextListenerId;
  m_listeners[static_cast<std::size_t>(type)].push_back(
      {id, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void Stage::removeEventListener(EventType type, int id) {
  if (id <= 0) return;
  auto& list = m_listeners[static_cast<std::size_t>(type)];
  if (m_dispatchDepth == 0) {
    std::erase_if(list, [id](const Entry& e) { return e.id == id; });
    return;
  }
  // A dispatch may be walking this list by index: mark, and sweep after it.
  for (Entry& entry : list) {
    if (entry.id == id) {
      entry.id = 0;
      m_sweepListeners = true;
    }
  }
}

void Stage::dispatchEvent(Event& event) {
  auto& list = m_listeners[static_cast<std::size_t>(event.type())];
  // Listeners added by this dispatch wait for the next one.
  const std::size_t count = list.size();
  if (count == 0) return;
  struct Depth {
    Stage& stage;
    explicit Depth(Stage& s) : stage(s) { ++stage.m_dispatchDepth; }
    ~Depth() {
      if (--stage.m_dispatchDepth > 0 || !stage.m_sweepListeners) return;
      stage.m_sweepListeners = false;
      for (auto& listeners : stage.m_listeners)
        std::erase_if(listeners, [](const Entry& e) { return e.id == 0; });
    }
  } depth(*this);
  for (std::size_t i = 0; i < count && !event.isImmediatePropagationStopped(); ++i) {
    if (list[i].id == 0) continue;
    const std::shared_ptr<Listener> fn = list[i].fn;
    (*fn)(event);
  }
}

void Stage::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleSdlEvent(event);
}

void Stage::handleSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      m_running = false;
      m_quitRequested = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Uint16 mod = event.key.keysym.mod;
      injectKey(event.type == SDL_KEYDOWN, keyCodeFromSdl(event.key.keysym.sym), (mod & KMOD_ALT) != 0,
                (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0);
      break;
    }
    case SDL_MOUSEMOTION:
      injectMouseMove(event.motion.x / m_scale, event.motion.y / m_scale);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = buttonOfSdl(event.button.button);
      if (button >= 0)
        injectMouseButton(event.type == SDL_MOUSEBUTTONDOWN, button, event.button.x / m_scale,
                          event.button.y / m_scale);
      break;
    }
    case SDL_MOUSEWHEEL: {
      const int delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      injectWheel(m_mouseX, m_mouseY, delta);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          injectFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          injectFocus(true);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MOVED:
          // A window manager that takes the window over (a frame around it,
          // a size of its own) tells through these: the size is read again
          // for a while, as it may settle a moment later.
          m_readBackFrames = std::max(m_readBackFrames, READ_BACK_FRAMES / 3);
          readBackSize();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          m_running = false;
          m_quitRequested = true;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void Stage::injectKey(bool down, int keyCode, bool alt, bool ctrl, bool shift) {
  KeyboardEvent event(down ? EventType::KEY_DOWN : EventType::KEY_UP, keyCode, alt, ctrl, shift);
  dispatchEvent(event);
}

void Stage::injectMouseMove(double x, double y) {
  m_mouseX = x;
  m_mouseY = y;
  MouseEvent event(EventType::MOUSE_MOVE, x, y, m_pressed[0]);
  dispatchEvent(event);
}

void Stage::injectMouseButton(bool down, int button, double x, double y) {
  if (button < 0 || button > 2) return;
  m_mouseX = x;
  m_mouseY = y;
  const ButtonEvents& types = BUTTON_EVENTS[button];
  auto& pressed = m_pressed[static_cast<std::size_t>(button)];
  if (down) {
    pressed = true;
    MouseEvent event(types.down, x, y, true);
    dispatchEvent(event);
    return;
  }
  const bool wasPressed = pressed;
  pressed = false;
  MouseEvent up(types.up, x, y, false);
  dispatchEvent(up);
  if (wasPressed) {
    MouseEvent click(types.click, x, y, true);
    dispatchEvent(click);
  }
}

void Stage::injectWheel(double x, double y, int delta) {
  m_mouseX = x;
  m_mouseY = y;
  MouseEvent event(EventType::MOUSE_WHEEL, x, y, m_pressed[0], delta);
  dispatchEvent(event);
}

void Stage::injectFocus(bool gained) {
  // A press that began before the focus left makes no click when released.
  if (!gained) m_pressed = {};
  Event event(gained ? EventType::ACTIVATE : EventType::DEACTIVATE);
  dispatchEvent(event);
}

void Stage::render() {
  m_renderer->resetStats();
  const std::uint32_t bg = m_options.background;
  SDL_SetRenderDrawColor(m_sdlRenderer, (bg >> 16) & 0xFF, (bg >> 8) & 0xFF, bg & 0xFF, 0xFF);
  SDL_RenderClear(m_sdlRenderer);
  const Matrix scaled{m_scale, 0, 0, m_scale, 0, 0};
  m_renderer->drawTree(*m_root, m_root->get_matrix().concat(scaled), m_root->get_alpha());
}

void Stage::frame() {
  if (m_readBackFrames > 0 || m_sizesDisagree) {
    if (m_readBackFrames > 0) --m_readBackFrames;
    readBackSize();
  }
  if (m_fullScreenCheckFrames > 0 && --m_fullScreenCheckFrames == 0 && m_fullScreen && !m_borderless &&
      !fillsDisplay()) {
    enterBorderless();
  }
  pollTimers();
  Event enterFrame(EventType::ENTER_FRAME);
  dispatchEvent(enterFrame);
  render();
  SDL_RenderPresent(m_sdlRenderer);
}

void Stage::step() {
  pumpEvents();
  frame();
}

void Stage::runFrames(int n, std::int64_t advanceMs) {
  for (int i = 0; i < n; ++i) {
    if (advanceMs > 0 && isManualTimer()) advanceTimer(advanceMs);
    step();
  }
}

void Stage::run() {
  m_running = true;
  const double period = 1000.0 / m_options.frameRate;
  double next = static_cast<double>(SDL_GetTicks64());
  while (m_running) {
    pumpEvents();
    if (!m_running) break;
    const double now = static_cast<double>(SDL_GetTicks64());
    if (now >= next) {
      frame();
      // A late frame is not caught up: pacing restarts from now.
      next = std::max(next + period, now);
      continue;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(next - now))) != 0) handleSdlEvent(event);
  }
}

std::shared_ptr<BitmapData> Stage::capture() {
  render();
  auto frame = std::make_shared<BitmapData>(m_width, m_height, false, 0xFF000000);
  if (SDL_RenderReadPixels(m_sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->mutablePixels().data(),
                           m_width * 4) != 0) {
    throw sdlError("cannot read the frame");
  }
  return frame;
}

bool Stage::capturePng(const std::string& path) { return capture()->savePng(path); }

int Stage::drawCalls() const { return m_renderer->drawCalls(); }
int Stage::pathRasters() const { return m_renderer->pathRasters(); }
int Stage::turnedCopies() const { return m_renderer->turnedCopies(); }

void Stage::prepareTexture(BitmapData& picture, bool smoothing) {
  if (m_sdlRenderer != nullptr) picture.texture(m_sdlRenderer, smoothing);
}

void Stage::setTileDrawMode(TileDrawMode mode) { m_renderer->setTileDrawMode(mode); }
void Stage::setDirectCopies(bool on) { m_renderer->setDirectCopies(on); }

}  // namespace platform::display
