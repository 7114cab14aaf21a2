// Steady frames of the first screen the game shows (the title screen at its
// menu, the intro skipped with Escape), headless, through the real program: the application entry over the built
// assets, the start screen, the game application and the visual manager. It
// counts the heap allocations a steady frame makes (it must be 0) and times
// one frame (timers, enter-frame, the screens, the render layers, the draw).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/GameScreen.h"
#include "app/Main.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "data/LayoutTables.h"
#include "gui/ScreenFlow.h"
#include "gui/ScreenTitle.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "platform/display/Stage.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t FRAME_MS = 33;
// Frames after the title's menu is up before counting: its music request,
// first layouts and the batches grow once.
constexpr int WARM_UP_FRAMES = 90;

void BM_FirstScreen_SteadyFrame(benchmark::State& state) {
  const fs::path startFolder = fs::current_path();
  const fs::path user =
      fs::temp_directory_path() / ("veltmark-first-screen-bench-" + std::to_string(::getpid()));
  fs::create_directories(user);
  platform::setUserStorageFolder(user);
  platform::ManualTimerScope clock(1000);
  app::Main::config = app::Main::defaultConfig();
  app::Main::first_launch = false;
  data::registerLayoutTables();
  gui::ScreenFlow::install();
  app::ApplicationEntry::Options options;
  options.headless = true;
  options.folder = VELTMARK_ART_DIR;
  platform::display::Stage& stage = app::ApplicationEntry::main(options);

  const auto started = [] {
    const auto document = app::ApplicationEntry::document();
    return app::StartScreen::m_gameApp && document && document->startScreen &&
           !document->contains(document->startScreen->systemScreen.get());
  };
  for (int frames = 0; frames < 600 && !started(); ++frames) stage.runFrames(1, FRAME_MS);
  const auto game = app::StartScreen::m_gameApp;
  const auto top = game ? game->screenManager->get_topState() : nullptr;
  if (!started() || !top || !std::dynamic_pointer_cast<gui::ScreenTitle>(top)) {
    state.SkipWithError("the title screen did not come up");
  } else {
    stage.runFrames(1, FRAME_MS);
    stage.injectKey(false, 27);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) stage.runFrames(1, FRAME_MS);
    const long long before = allocationCount();
    long long frames = 0;
    for (auto _ : state) {
      stage.runFrames(1, FRAME_MS);
      ++frames;
    }
    const long long allocations = allocationCount() - before;
    state.counters["allocs_per_frame"] = frames > 0 ? double(allocations) / double(frames) : 0;
    state.counters["draw_calls"] = stage.drawCalls();
    if (allocations != 0) state.SkipWithError("steady frames of the first screen allocated memory");
  }
  app::ApplicationEntry::shutdown();
  gui::ScreenFlow::uninstall();
  fs::current_path(startFolder);
  platform::setUserStorageFolder({});
  fs::remove_all(user);
}
BENCHMARK(BM_FirstScreen_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
