// The badges screen over the campaign map, headless through the real
// program: building the screen (its seven pages of cells, the scroller and
// the dots), and one whole frame while the pages change (the scroller's
// steps, the visibility pass over the pages and the software draw).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "HeadlessGame.h"
#include "app/GameApp.h"
#include "app/GameAppDef.h"
#include "app/StartScreen.h"
#include "gui/ScreenBadges.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenTitle.h"
#include "gui/item/ScrollLimiter.h"
#include "platform/display/Stage.h"
#include "progress/Profile.h"

namespace {

using bench::FRAME_MS;
using bench::topScreen;

// Runs body with the game showing the badges screen over the map; skips the
// benchmark with a reason when it does not come up.
void withBadges(
    benchmark::State& state,
    const std::function<void(platform::display::Stage&, app::GameApp&, gui::ScreenBadges&)>& body) {
  bench::withHeadlessGame("veltmark-overlays-bench", [&](platform::display::Stage& stage) {
    const auto until = [&](const std::function<bool()>& done) { return bench::runUntil(stage, done); };
    std::shared_ptr<gui::ScreenBadges> badges;
    if (until([&] { return std::dynamic_pointer_cast<gui::ScreenTitle>(topScreen()) != nullptr; })) {
      auto profile = veltmark::core::create<progress::Profile>(true);
      app::StartScreen::m_gameApp->onScreenTitleStart(profile);
      if (until([&] {
            return std::dynamic_pointer_cast<gui::ScreenMap>(topScreen()) &&
                   !app::StartScreen::m_gameApp->transitionOn;
          })) {
        app::StartScreen::m_gameApp->onScreenMapScreenBadges();
        until([&] {
          badges = std::dynamic_pointer_cast<gui::ScreenBadges>(topScreen());
          return badges && badges->state == app::GameScreen::STATE_READY;
        });
        stage.runFrames(5, FRAME_MS);
      }
    }
    if (!badges || badges->state != app::GameScreen::STATE_READY) {
      state.SkipWithError("the badges screen did not come up");
      return;
    }
    body(stage, *app::StartScreen::m_gameApp, *badges);
  });
}

// Target: under 50 ms.
void BM_Overlays_BadgesBuild(benchmark::State& state) {
  withBadges(state, [&](platform::display::Stage&, app::GameApp& game, gui::ScreenBadges&) {
    for (auto _ : state) {
      auto screen =
          veltmark::core::create<gui::ScreenBadges>(game.m_def->vManager, game.m_def->devCtrl, game.profile);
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
      stage.runFrames(1, FRAME_MS);
    }
    state.counters["draw_calls"] = stage.drawCalls();
  });
}
BENCHMARK(BM_Overlays_BadgesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
