// Kept out of the unity batches: SDL's window-system header brings Xlib's
// macros (None, Bool, Status) with it.
#include "platform/display/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace platform::display {
namespace {

using GetGeometry = int (*)(void* display, unsigned long drawable, unsigned long* root, int* x, int* y,
                            unsigned int* width, unsigned int* height, unsigned int* border,
                            unsigned int* depth);

// libX11 as SDL itself loads it; kept for the run once found.
GetGeometry getGeometry() {
  static const GetGeometry function = []() -> GetGeometry {
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (x11 == nullptr) return nullptr;
    return reinterpret_cast<GetGeometry>(SDL_LoadFunction(x11, "XGetGeometry"));
  }();
  return function;
}

}  // namespace

std::optional<WindowSize> x11WindowSize(SDL_Window* window) {
  if (window == nullptr) return std::nullopt;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return std::nullopt;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  const GetGeometry get = getGeometry();
  if (get == nullptr) return std::nullopt;
  unsigned long root = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (get(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth) ==
          0 ||
      width == 0 || height == 0) {
    return std::nullopt;
  }
  return WindowSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace platform::display
