#pragma once

#include <optional>

struct SDL_Window;

namespace platform::display {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The size an X window really has, asked of the X server. SDL answers the
// size it asked for: without a window manager that acts on a full-screen
// request, SDL takes the display's size while the window keeps its own.
// Nothing when the window is not on X or the server cannot be asked.
std::optional<WindowSize> x11WindowSize(SDL_Window* window);

}  // namespace platform::display
