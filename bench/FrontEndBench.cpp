// The campaign map with all 24 levels open and won, settled (every flag
// stands with its stars), headless through the real program: one step of the
// map screen alone, and one whole frame of the game drawn by the software
// renderer at 1024 x 768 (the application's step, the visual manager's
// batching and the stage's draw).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/Main.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "data/LayoutTables.h"
#include "gui/ScreenFlow.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenTitle.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "veltmark/graphic/VltViewObject.h"

namespace {

namespace fs = std::filesystem;
constexpr std::int64_t FRAME_MS = 33;
constexpr double STEP = 1.0 / 30;

// Runs body with the game showing the settled map; skips the benchmark with
// a reason when the map does not come up.
void withSettledMap(benchmark::State& state, const std::function<void(platform::display::Stage&, gui::ScreenMap&)>& body) {
  const fs::path startFolder = fs::current_path();
  const fs::path user = fs::temp_directory_path() / ("veltmark-front-end-bench-" + std::to_string(::getpid()));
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
    platform::display::Stage& stage = app::ApplicationEntry::main(options);
    const auto top = [] {
      const auto game = app::StartScreen::m_gameApp;
      return game ? game->screenManager->get_topState() : nullptr;
    };
    for (int frames = 0; frames < 600 && !std::dynamic_pointer_cast<gui::ScreenTitle>(top()); ++frames)
      stage.runFrames(1, FRAME_MS);
    std::shared_ptr<gui::ScreenMap> map;
    if (std::dynamic_pointer_cast<gui::ScreenTitle>(top())) {
      auto profile = veltmark::core::create<progress::Profile>(true);
      profile->levelsStats->__cheetOpenLevel(24);
      profile->nightLevelAppeared = true;
      app::StartScreen::m_gameApp->onScreenTitleStart(profile);
      for (int frames = 0; frames < 600 && !(map = std::dynamic_pointer_cast<gui::ScreenMap>(top())); ++frames)
        stage.runFrames(1, FRAME_MS);
      // The fade's end, the game-saved indicator and a few steady frames.
      stage.runFrames(90, FRAME_MS);
    }
    if (!map || app::StartScreen::m_gameApp->transitionOn) {
      state.SkipWithError("the campaign map did not come up");
    } else {
      body(stage, *map);
    }
    app::ApplicationEntry::shutdown();
    gui::ScreenFlow::uninstall();
  }
  platform::setTraceSink(sink);
  fs::current_path(startFolder);
  platform::setUserStorageFolder({});
  fs::remove_all(user);
}

void BM_FrontEnd_MapSettledStep(benchmark::State& state) {
  withSettledMap(state, [&](platform::display::Stage&, gui::ScreenMap& map) {
    int flags = 0;
    for (const auto& flag : map.m_flags) flags += flag->flagDayStars->get_parent() != nullptr ? 1 : 0;
    state.counters["flags"] = flags;
    for (auto _ : state) map.process(STEP);
  });
}
BENCHMARK(BM_FrontEnd_MapSettledStep)->Unit(benchmark::kMicrosecond);

void BM_FrontEnd_MapFrameSoftware(benchmark::State& state) {
  withSettledMap(state, [&](platform::display::Stage& stage, gui::ScreenMap&) {
    for (auto _ : state) stage.runFrames(1, FRAME_MS);
    state.counters["draw_calls"] = stage.drawCalls();
  });
}
BENCHMARK(BM_FrontEnd_MapFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
