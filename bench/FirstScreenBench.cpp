// Steady frames of the first screen the game shows (the title screen at its
// menu, the intro skipped with Escape), headless, through the real program: the application entry over the
// built assets, the start screen, the game application and the visual manager. It counts the heap allocations
// a steady frame makes (it must be 0) and times one frame (timers, enter-frame, the screens, the render
// layers, the draw).

#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "app/ApplicationEntry.h"
#include "app/StartScreen.h"
#include "gui/ScreenTitle.h"
#include "platform/display/Stage.h"

namespace {

using bench::FRAME_MS;

// Frames after the title's menu is up before counting: its music request,
// first layouts and the batches grow once.
constexpr int WARM_UP_FRAMES = 90;

void BM_FirstScreen_SteadyFrame(benchmark::State& state) {
  bench::withHeadlessGame("veltmark-first-screen-bench", [&](platform::display::Stage& stage) {
    const auto started = [] {
      const auto document = app::ApplicationEntry::document();
      return app::StartScreen::m_gameApp && document && document->startScreen &&
             !document->contains(document->startScreen->systemScreen.get());
    };
    for (int frames = 0; frames < 600 && !started(); ++frames) stage.runFrames(1, FRAME_MS);
    if (!started() || !std::dynamic_pointer_cast<gui::ScreenTitle>(bench::topScreen())) {
      state.SkipWithError("the title screen did not come up");
      return;
    }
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
  });
}
BENCHMARK(BM_FirstScreen_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
