#pragma once

// The whole program started headless over the built art, in a user folder of
// its own, for the benchmarks that time what a player's frame costs.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/GameScreen.h"
#include "app/Main.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "data/LayoutTables.h"
#include "gui/ScreenFlow.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"

namespace bench {

inline constexpr std::int64_t FRAME_MS = 33;

// The game application's top screen, or null before the game is up.
inline std::shared_ptr<app::GameScreen> topScreen() {
  const auto game = app::StartScreen::m_gameApp;
  return game ? game->screenManager->get_topState() : nullptr;
}

// Runs frames until done answers true, 600 at the most; answers done.
inline bool runUntil(platform::display::Stage& stage, const std::function<bool()>& done) {
  for (int frames = 0; frames < 600 && !done(); ++frames) stage.runFrames(1, FRAME_MS);
  return done();
}

// Starts the program with a fresh user folder and a manual clock, runs body
// with its stage, then shuts the program down and removes the folder. The
// trace is silenced meanwhile.
// adjust may change the screens the game is given.
inline void withHeadlessGame(const std::string& folderName,
                             const std::function<void(platform::display::Stage&)>& body,
                             const std::function<void(app::GameApp::ScreenFactories&)>& adjust = {}) {
  namespace fs = std::filesystem;
  const fs::path startFolder = fs::current_path();
  const fs::path user = fs::temp_directory_path() / (folderName + "-" + std::to_string(::getpid()));
  fs::create_directories(user);
  platform::setUserStorageFolder(user);
  const platform::TraceSink sink = platform::setTraceSink([](std::string_view) {});
  {
    platform::ManualTimerScope clock(1000);
    app::Main::config = app::Main::defaultConfig();
    app::Main::first_launch = false;
    data::registerLayoutTables();
    gui::ScreenFlow::install();
    app::ApplicationEntry::Options options;
    options.headless = true;
    options.folder = VELTMARK_ART_DIR;
    options.screens = gui::ScreenFlow::screens();
    if (adjust) adjust(options.screens);
    body(app::ApplicationEntry::main(options));
    app::ApplicationEntry::shutdown();
    gui::ScreenFlow::uninstall();
  }
  platform::setTraceSink(sink);
  fs::current_path(startFolder);
  platform::setUserStorageFolder({});
  fs::remove_all(user);
}

}  // namespace bench
