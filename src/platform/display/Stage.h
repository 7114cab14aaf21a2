#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Event.h"
#include "platform/display/Geometry.h"
#include "platform/display/Sprite.h"
#include "platform/display/TileDrawMode.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace platform::display {

class Renderer;

struct StageOptions {
  int width = 1024;
  int height = 768;
  double frameRate = 30;
  std::uint32_t background = 0x000000;
  std::string title;
  // Windowed only: a PNG shown as the window's icon (empty: none), and the
  // name the desktop knows the program by (X11's window class, Wayland's
  // application id; empty: SDL's choice), so that it links the window to the
  // program's desktop entry and its icon. SDL_VIDEO_X11_WMCLASS and
  // SDL_VIDEO_WAYLAND_WMCLASS in the environment still win.
  std::string iconFile;
  std::string desktopName;
  bool fullScreen = false;
  bool resizable = false;
  bool vsync = true;
  // No window: SDL's offscreen video driver and the software renderer drawing
  // into memory; time and input come from the caller (runFrames, inject...).
  bool headless = false;
  // Windowed only: the SDL render driver to ask for ("opengl", "software",
  // ...); empty lets SDL choose, except on an X display that offers no direct
  // rendering (no GPU driver: a virtual frame buffer, a plain frame-buffer
  // driver), where the software renderer draws straight to the window.
  std::string renderDriver;
  // Headless only: the size full screen takes, which is also the usable
  // desktop.
  int desktopWidth = 1920;
  int desktopHeight = 1080;
  // The size the content is laid out for (0: none). A window larger than it
  // in both directions shows the stage scaled by s = min(w / designWidth,
  // h / designHeight): the stage is the window's size divided by s, so the
  // design area fills the window's height or width, pointer positions are
  // divided by s and everything is drawn s times larger (pictures made at a
  // higher resolution keep their detail).
  int designWidth = 0;
  int designHeight = 0;
  // With a design size, the least scale a smaller window shows it at (below
  // 1: the whole design area stays in view on a small screen). A windowed
  // size larger than the usable part of the display, with the window's
  // frame, is then shrunk to fit it, proportions kept, though never below
  // the design size times this scale; a display smaller than that is told
  // once as a warning, and the window's edges are cut. 1: neither.
  double minimumScale = 1;
};

// The window and its stage: the root of the display list, the frame loop and
// the source of input events. One stage exists at a time. Stage coordinates
// are window pixels (top-left alignment) unless the options give a design
// size, which larger windows scale up to (see StageOptions).
class Stage {
 public:
  using Listener = std::function<void(Event&)>;

  // Opens the window (or the headless surface). Throws std::runtime_error
  // when SDL cannot, std::logic_error when a stage exists already.
  static std::unique_ptr<Stage> create(const StageOptions& options);
  // The stage that exists now, or null.
  static Stage* current();
  // Why no window can be opened, or empty when a display is there. SDL would
  // otherwise fall back to its offscreen driver and run the game where no one
  // sees it; a driver asked for by name (SDL_VIDEODRIVER) is taken as asked.
  // It and the stage decide alike: a display that does not answer at once
  // is asked again a second later, and a refusal tells what SDL said.
  static std::string noDisplayReason();
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  const std::shared_ptr<Sprite>& root() const { return m_root; }
  bool headless() const { return m_options.headless; }
  // The system's window; null when headless.
  SDL_Window* window() const { return m_window; }

  // The stage's size: the window's, divided by the scale.
  int get_stageWidth() const { return m_stageWidth; }
  int get_stageHeight() const { return m_stageHeight; }
  // The window's drawable size in pixels, and the scale from stage to window.
  int windowWidth() const { return m_width; }
  int windowHeight() const { return m_height; }
  double scale() const { return m_scale; }
  double get_frameRate() const { return m_options.frameRate; }
  double get_mouseX() const { return m_mouseX; }
  double get_mouseY() const { return m_mouseY; }

  // Desktop full screen on or off; leaving it restores the windowed size.
  // Where the window system does not make the window fill the display (no
  // window manager, or one that refuses), the window becomes a borderless one
  // of the display's size at its corner. A change of size dispatches RESIZE.
  // The stage takes the size the window has once the switch is done: the one
  // SDL reads back at once, and any other the window system settles on later
  // (its resize event, or the size read back at the next frames).
  bool isFullScreen() const { return m_fullScreen; }
  // Whether full screen is the borderless window of the display's size.
  bool borderlessFullScreen() const { return m_borderless; }
  void setFullScreen(bool on);
  // The windowed size (applied at once unless full screen), the window
  // centred on its display. Sizes below 1 count as 1. With a minimum scale
  // below 1, the size the window gets is fittedWindowSize's.
  void resizeWindow(int width, int height);
  // The size a window asked for with that size gets on this display (see
  // StageOptions::minimumScale).
  std::pair<int, int> fittedWindowSize(int width, int height);
  // The part of the window's display that windows may take (without panels
  // and docks), in desktop pixels. Headless: the desktop of the options.
  Rectangle usableBounds() const;
  // The window's top-left corner on the desktop. Headless: where a window of
  // the stage's size, centred on the desktop, would stand.
  Point windowPosition() const;
  void showPointer(bool visible);
  bool pointerVisible() const { return m_pointerVisible; }

  // Listeners of one type run in the order they were added. Answers an id
  // for removeEventListener; a listener removed during a dispatch is not
  // called by it.
  int addEventListener(EventType type, Listener listener);
  void removeEventListener(EventType type, int id);
  void dispatchEvent(Event& event);

  // Runs frames at the frame rate until the window closes or close() is
  // called.
  void run();
  void close() { m_running = false; }
  // Whether the window system or a signal (SIGINT, SIGTERM) asked the
  // program to end: the window was closed, or SDL turned the signal into its
  // quit event. Headless loops stop on it as run() does.
  bool quitRequested() const { return m_quitRequested; }
  // One frame: input, timers (platform::pollTimers), ENTER_FRAME, drawing.
  void step();
  // Headless helper: n frames; with advanceMs > 0 the manual clock advances
  // that much before each frame.
  void runFrames(int n, std::int64_t advanceMs = 0);

  // Takes the events SDL has queued (real input, or events pushed with
  // SDL_PushEvent) and dispatches them.
  void pumpEvents();

  // Input as a test drives it; the same paths real input takes.
  void injectKey(bool down, int keyCode, bool alt = false, bool ctrl = false, bool shift = false);
  void injectMouseMove(double x, double y);
  // button: 0 left, 1 right, 2 middle. A release of a pressed button is
  // followed by that button's click.
  void injectMouseButton(bool down, int button, double x, double y);
  void injectWheel(double x, double y, int delta);
  void injectFocus(bool gained);

  // Draws the whole display list (without presenting it).
  void render();
  // Draws the display list and answers it as pixels, or writes it as PNG.
  std::shared_ptr<BitmapData> capture();
  bool capturePng(const std::string& path);

  // Draw calls of the last render (one per batched tile draw, bitmap or
  // shape).
  int drawCalls() const;
  // Vector paths drawn into pictures in the last render; a path drawn as
  // before (same commands, scale, turn and alpha) reuses its picture.
  int pathRasters() const;
  // Quarter-turned pictures of the last render that the headless stage
  // copied into the frame itself (the others SDL filled as triangles).
  int turnedCopies() const;
  // Puts the picture on the renderer now rather than at its first draw
  // (which releases the pixels of a picture that does not keep them).
  void prepareTexture(BitmapData& picture, bool smoothing);
  // The SDL renderer pictures are drawn by (for loaders that make their
  // textures ahead); null while there is none.
  SDL_Renderer* sdlRenderer() const { return m_sdlRenderer; }
  void setTileDrawMode(TileDrawMode mode);
  // Headless: whether the stage copies tiles and pictures into the frame
  // itself (the default, much faster for scaled pieces) or hands them to SDL's
  // renderer; both show the same pixels. Kept to compare the two.
  void setDirectCopies(bool on);

 private:
  explicit Stage(const StageOptions& options);
  void createRenderer();
  void destroyRenderer();
  void applySize(int width, int height);
  // The stage size and scale that follow from the window's size.
  void updateScale();
  // Full screen as a borderless window of the display's size, and back.
  void enterBorderless();
  void leaveBorderless();
  // After a switch to full screen: whether the window fills its display.
  bool fillsDisplay() const;
  // Takes the size the renderer draws now, when it is another.
  void readBackSize();
  void centreWindow();
  // A missing or broken icon is traced; the window keeps the system's.
  void setWindowIcon(const std::string& file);
  // The windowed size fitted to the display, applied when it is not the
  // window's size already.
  void applyWindowedSize();
  // The window's frame (top, left, bottom, right), zeros when unknown.
  std::array<int, 4> frameBorders() const;
  void handleSdlEvent(const SDL_Event& event);
  // Timers, ENTER_FRAME, drawing and presenting: a frame after its input.
  void frame();

  // The listener is shared so that it outlives its own removal, and stays
  // where it is while listeners added during the dispatch grow the list.
  struct Entry {
    int id;  // 0: removed during a dispatch, swept after it
    std::shared_ptr<Listener> fn;
  };
  static constexpr std::size_t EVENT_TYPES = static_cast<std::size_t>(EventType::MOUSE_WHEEL) + 1;

  StageOptions m_options;
  std::shared_ptr<Sprite> m_root;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_sdlRenderer = nullptr;
  // Whether this stage turned SDL's GL window frame buffer off (a display
  // without a GPU).
  bool m_framebufferHintSet = false;
  SDL_Surface* m_surface = nullptr;
  std::unique_ptr<Renderer> m_renderer;
  std::array<std::vector<Entry>, EVENT_TYPES> m_listeners;
  int m_nextListenerId = 0;
  int m_dispatchDepth = 0;
  bool m_sweepListeners = false;
  int m_width;
  int m_height;
  int m_stageWidth;
  int m_stageHeight;
  double m_scale = 1;
  int m_windowedWidth;
  int m_windowedHeight;
  // The windowed size last given to the window, after fitting.
  int m_appliedWidth = 0;
  int m_appliedHeight = 0;
  // Whether the display was found too small for the design area.
  bool m_tooSmallTold = false;
  bool m_fullScreen = false;
  bool m_borderless = false;
  // Frames left before full screen is checked to fill the display.
  int m_fullScreenCheckFrames = 0;
  bool m_pointerVisible = true;
  bool m_running = false;
  bool m_quitRequested = false;
  // Frames left in which the size is read back after a switch of mode or
  // size, for window systems that settle it late without telling.
  int m_readBackFrames = 0;
  // The window system's size and SDL's differed at the last read: read
  // again at every frame until they agree (a window manager may still act).
  bool m_sizesDisagree = false;
  int m_headlessX = 0;
  int m_headlessY = 0;
  double m_mouseX = 0;
  double m_mouseY = 0;
  std::array<bool, 3> m_pressed{};
};

}  // namespace platform::display
