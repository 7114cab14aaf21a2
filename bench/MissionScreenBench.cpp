// The mission screen of level 1 built over the map (its atlases, the
// mission's files, world, views and HUD), and one whole frame of the game
// with the results of a won level over it, drawn by the software renderer
// at 1024 x 768, headless through the real program.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "HeadlessGame.h"
#include "app/GameApp.h"
#include "app/StartScreen.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMission.h"
#include "gui/ScreenStatistic.h"
#include "gui/ScreenTitle.h"
#include "platform/display/Stage.h"
#include "progress/Profile.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/gui/VltButton.h"

namespace {

using bench::FRAME_MS;

// Frames until the condition holds; false when it did not within the limit.
bool runUntil(platform::display::Stage& stage, const std::function<bool()>& done, int limit = 900) {
  for (int i = 0; i < limit && !done(); ++i) stage.runFrames(1, FRAME_MS);
  return done();
}

bool settledOn(const std::function<bool(const std::shared_ptr<app::GameScreen>&)>& is) {
  return is(bench::topScreen()) && !app::StartScreen::m_gameApp->transitionOn;
}

template <class Screen>
bool isA(const std::shared_ptr<app::GameScreen>& screen) {
  return std::dynamic_pointer_cast<Screen>(screen) != nullptr;
}

// Runs body on the game showing the map of a fresh profile.
void withMap(benchmark::State& state, const std::function<void(platform::display::Stage&)>& body) {
  // The encyclopedia windows level 1 opens over its mission are timed with
  // the encyclopedia.
  const auto noEncyclopedia = [](app::GameApp::ScreenFactories& screens) {
    screens.grimoralia = [](app::GameApp&, std::optional<std::string>, bool) -> app::GameApp::ScreenPtr {
      return nullptr;
    };
  };
  bench::withHeadlessGame(
      "veltmark-mission-screen-bench",
      [&](platform::display::Stage& stage) {
        if (!runUntil(stage, [] { return isA<gui::ScreenTitle>(bench::topScreen()); })) {
          state.SkipWithError("the title did not come up");
          return;
        }
        app::StartScreen::m_gameApp->onScreenTitleStart(veltmark::core::create<progress::Profile>(true));
        if (!runUntil(stage, [] { return settledOn(&isA<gui::ScreenMap>); })) {
          state.SkipWithError("the campaign map did not come up");
          return;
        }
        body(stage);
      },
      noEncyclopedia);
}

void BM_MissionScreen_LevelOneBuilt(benchmark::State& state) {
  withMap(state, [&](platform::display::Stage& stage) {
    auto& game = *app::StartScreen::m_gameApp;
    for (auto _ : state) {
      // Pushed straight over the map (no fade): its atlases, then the
      // mission's files, world, views and HUD.
      const auto start = std::chrono::steady_clock::now();
      const auto screen = std::dynamic_pointer_cast<gui::ScreenMission>(game.createScreenMission(1, "day"));
      game.addScreen(screen);
      const bool built = runUntil(stage, [&] { return screen->missionApp != nullptr; });
      const auto end = std::chrono::steady_clock::now();
      if (!built) {
        state.SkipWithError("the mission did not come up");
        return;
      }
      state.SetIterationTime(std::chrono::duration<double>(end - start).count());
      screen->dispose();
      stage.runFrames(2, FRAME_MS);
    }
  });
}
BENCHMARK(BM_MissionScreen_LevelOneBuilt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MissionScreen_ResultsFrameSoftware(benchmark::State& state) {
  withMap(state, [&](platform::display::Stage& stage) {
    app::StartScreen::m_gameApp->onScreenMapScreenMission(1, "day");
    std::shared_ptr<gui::ScreenMission> mission;
    runUntil(stage, [&] {
      mission = std::dynamic_pointer_cast<gui::ScreenMission>(bench::topScreen());
      return mission && mission->missionApp && !app::StartScreen::m_gameApp->transitionOn;
    });
    if (!mission || !mission->missionApp) {
      state.SkipWithError("the mission did not come up");
      return;
    }
    mission->processCommand("win", "3");
    std::shared_ptr<gui::ScreenStatistic> results;
    runUntil(stage, [&] {
      results = std::dynamic_pointer_cast<gui::ScreenStatistic>(bench::topScreen());
      return results && results->m_btnOk && results->m_btnOk->get_image()->get_visible();
    });
    if (!results) {
      state.SkipWithError("the results did not come up");
      return;
    }
    for (auto _ : state) stage.runFrames(1, FRAME_MS);
    state.counters["draw_calls"] = stage.drawCalls();
  });
}
BENCHMARK(BM_MissionScreen_ResultsFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
