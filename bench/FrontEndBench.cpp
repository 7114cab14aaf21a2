// The campaign map with all 24 levels open and won, settled (every flag
// stands with its stars), headless through the real program: one step of the
// map screen alone, and one whole frame of the game drawn by the software
// renderer at 1024 x 768 (the application's step, the visual manager's
// batching and the stage's draw).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "HeadlessGame.h"
#include "app/GameApp.h"
#include "app/StartScreen.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenTitle.h"
#include "platform/display/Stage.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "veltmark/graphic/VltViewObject.h"

namespace {

using bench::FRAME_MS;
constexpr double STEP = 1.0 / 30;

// Runs body with the game showing the settled map; skips the benchmark with
// a reason when the map does not come up.
void withSettledMap(benchmark::State& state,
                    const std::function<void(platform::display::Stage&, gui::ScreenMap&)>& body) {
  bench::withHeadlessGame("veltmark-front-end-bench", [&](platform::display::Stage& stage) {
    std::shared_ptr<gui::ScreenMap> map;
    if (bench::runUntil(stage, [] {
          return std::dynamic_pointer_cast<gui::ScreenTitle>(bench::topScreen()) != nullptr;
        })) {
      auto profile = veltmark::core::create<progress::Profile>(true);
      profile->levelsStats->__cheetOpenLevel(24);
      profile->nightLevelAppeared = true;
      app::StartScreen::m_gameApp->onScreenTitleStart(profile);
      bench::runUntil(stage, [&] {
        return (map = std::dynamic_pointer_cast<gui::ScreenMap>(bench::topScreen())) != nullptr;
      });
      // The fade's end, the game-saved indicator and a few steady frames.
      stage.runFrames(90, FRAME_MS);
    }
    if (!map || app::StartScreen::m_gameApp->transitionOn) {
      state.SkipWithError("the campaign map did not come up");
      return;
    }
    body(stage, *map);
  });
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
