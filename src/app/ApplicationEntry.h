#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"

namespace platform::display {
class Stage;
}

namespace app {

class Main;

// The top of the program: registers the application, opens the window and
// creates the document class; from then on the stage's frames drive the game.
class ApplicationEntry {
 public:
  static constexpr const char* VERSION = "1.4.0";
  // Also the id of the desktop entry, the icons and the AppStream metadata
  // that the installation carries (the build reads it from here).
  static constexpr const char* PACKAGE = "game.veltmark.ashentd2";
  static constexpr const char* TITLE = "Ashen Reliquary 2";
  // The window's icon in the data folder: the desktop icon's picture at the
  // size window managers mostly show.
  static constexpr const char* WINDOW_ICON = "icons/64x64.png";
  static constexpr int WIDTH = 1024;
  static constexpr int HEIGHT = 768;
  static constexpr double FRAME_RATE = 30.0;
  // The least scale the design area is shown at on a screen smaller than it:
  // below half its size buttons and texts can no longer be read or hit.
  static constexpr double MIN_SCALE = 0.5;

  struct Options {
    // No window: SDL's offscreen driver, silent audio; the caller runs the frames.
    bool headless = false;
    // The folder of the game's data (the working directory from then on);
    // empty: the working directory as it is.
    std::filesystem::path folder;
    // Headless only: the size of the screen the game believes it is on.
    int desktopWidth = 1920;
    int desktopHeight = 1080;
    // When above 0, the game asks to end with exit code 0 after that many frames.
    long frames = 0;
    // The front end's screens, handed to the game application.
    GameApp::ScreenFactories screens;
  };

  ApplicationEntry() = delete;

  // Opens the window, registers the asset library "default" over the
  // "manifest" file of the folder and adds the document class to the stage.
  // Throws std::runtime_error when the window cannot be opened.
  static platform::display::Stage& main(const Options& options);
  // Runs frames until the window closes or the game asks to end; answers
  // the exit code asked for (0 when the window was closed, or when SIGINT
  // or SIGTERM asked the program to end: SDL turns them into its quit event).
  // Headless, nothing paces the frames: they run back to back.
  static int run();
  // Takes the document off the stage, ends the game's objects and closes
  // the window.
  static void shutdown();

  static platform::display::Stage* stage();
  static std::shared_ptr<Main> document();
};

}  // namespace app
