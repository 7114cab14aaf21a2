// The badges screen over the campaign map, headless through the real
// program: building the screen (its seven pages of cells, the scroller and
// the dots), and one whole frame while the pages change (the scroller's
// steps, the visibility pass over the pages and the software draw).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/GameAppDef.h"
#include "app/Main.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "data/LayoutTables.h"
#include "gui/ScreenBadges.h"
#include "gui/ScreenFlow.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenTitle.h"
#include "gui/item/ScrollLimiter.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "platform/Trace.h"
#include "platform/display/Stage.h"
#include "progress/Profile.h"

namespace {

namespace fs = std::filesystem;
constexpr std::int64_t OVERLAYS_FRAME_MS = 33;

// Runs body with the game showing the badges screen over the map; skips the
// benchmark with a reason when it does not come up.
void withBadges(benchmark::State& state,
                const std::function<void(platform::display::Stage&, app::GameApp&, gui::ScreenBadges&)>& body) {
  const fs::path startFolder = fs::current_path();
  const fs::path user = fs::temp_directory_path() / ("veltmark-overlays-bench-" + std::to_string(::getpid()));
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
    const auto until = [&](const std::function<bool()>& done) {
      for (int frames = 0; frames < 600 && !done(); ++frames) stage.runFrames(1, OVERLAYS_FRAME_MS);
      return done();
    };
    std::shared_ptr<gui::ScreenBadges> badges;
    if (until([&] { return std::dynamic_pointer_cast<gui::ScreenTitle>(top()) != nullptr; })) {
      auto profile = veltmark::core::create<progress::Profile>(true);
      app::StartScreen::m_gameApp->onScreenTitleStart(profile);
      if (until([&] { return std::dynamic_pointer_cast<gui::ScreenMap>(top()) && !app::StartScreen::m_gameApp->transitionOn; })) {
        app::StartScreen::m_gameApp->onScreenMapScreenBadges();
        until([&] {
          badges = std::dynamic_pointer_cast<gui::ScreenBadges>(top());
          return badges && badges->state == app::GameScreen::STATE_READY;
        });
        stage.runFrames(5, OVERLAYS_FRAME_MS);
      }
    }
    if (!badges || badges->state != app::GameScreen::STATE_READY) {
      state.SkipWithError("the badges screen did not come up");
    } else {
      body(stage, *app::StartScreen::m_gameApp, *badges);
    }
    app::ApplicationEntry::shutdown();
    gui::ScreenFlow::uninstall();
  }
  platform::setTraceSink(sink);
  fs::current_path(startFolder);
  platform::setUserStorageFolder({});
  fs::remove_all(user);
}

// Target: under 50 ms.
void BM_Overlays_BadgesBuild(benchmark::State& state) {
  withBadges(state, [&](platform::display::Stage&, app::GameApp& game, gui::ScreenBadges&) {
    for (auto _ : state) {
      auto screen = veltmark::core::create<gui::ScreenBadges>(game.m_def->vManager, game.m_def->devCtrl, game.profile);
      screen->initAfterLoading();
      benchmark::DoNotOptimize(screen->m_container.get());
      state.PauseTiming();
      screen->dispose();
      state.ResumeTiming();
    }
  });
}
BENCHMARK(BM_Overlays_BadgesBuild)->Unit(benchmark::kMillisecond);

// Target: under 12 ms. Every frame goes to the other page, so the scroller
// glides and the visibility pass shows a new page.
void BM_Overlays_BadgesFrame(benchmark::State& state) {
  withBadges(state, [&](platform::display::Stage& stage, app::GameApp&, gui::ScreenBadges& badges) {
    int page = 0;
    for (auto _ : state) {
      page = 1 - page;
      badges.m_scroller->set_pageX(page);
      stage.runFrames(1, OVERLAYS_FRAME_MS);
    }
    state.counters["draw_calls"] = stage.drawCalls();
  });
}
BENCHMARK(BM_Overlays_BadgesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
