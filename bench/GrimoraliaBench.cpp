// The encyclopedia's tables: what an opening of the encyclopedia builds (the
// screen layout and the content table for the device, the four statistics
// tables whole), and a tower stat record once its table is kept, as the
// mission's tower hint builds two per refresh. Then the encyclopedia screen
// over the campaign map, headless through the real program: opening its
// enemies tab (43 entry buttons and a sheet) and one whole frame on it.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "HeadlessGame.h"
#include "app/GameApp.h"
#include "app/StartScreen.h"
#include "app/base/GlobalRes.h"
#include "data/DATA_TYPE_ID.h"
#include "data/LayoutTables.h"
#include "grimoralia/TowerInfo.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenTitle.h"
#include "platform/display/Stage.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"

namespace {

using data::DATA_TYPE_ID;

void BM_EncyclopediaOpeningTables(benchmark::State& state) {
  data::registerLayoutTables();
  for (auto _ : state) {
    benchmark::DoNotOptimize(app::GlobalRes::loadDeviceData(DATA_TYPE_ID::SCREEN_GRIMORALIA));
    benchmark::DoNotOptimize(app::GlobalRes::loadDeviceData(DATA_TYPE_ID::GRIMORALIA_GRIMORALIA_DATA));
    benchmark::DoNotOptimize(app::GlobalRes::loadData(DATA_TYPE_ID::GRIMORALIA_TOWERS_STATS));
    benchmark::DoNotOptimize(app::GlobalRes::loadData(DATA_TYPE_ID::GRIMORALIA_UNIT_STATS));
    benchmark::DoNotOptimize(app::GlobalRes::loadData(DATA_TYPE_ID::GRIMORALIA_BUILDING_STATS));
    benchmark::DoNotOptimize(app::GlobalRes::loadData(DATA_TYPE_ID::GRIMORALIA_ABILITIES));
  }
}
BENCHMARK(BM_EncyclopediaOpeningTables)->Unit(benchmark::kMillisecond);

void BM_TowerInfoAfterTheFirst(benchmark::State& state) {
  data::registerLayoutTables();
  const grimoralia::TowerInfo first(std::string("denTower"));
  const std::string name = "cryptOfSplittingSoulsTower";  // three abilities
  for (auto _ : state) {
    const grimoralia::TowerInfo info(name);
    benchmark::DoNotOptimize(info.ability.data());
  }
}
BENCHMARK(BM_TowerInfoAfterTheFirst)->Unit(benchmark::kMicrosecond);

// Runs body with the game showing the whole encyclopedia over the map, for a
// player who has seen the whole campaign (nothing locked); skips the
// benchmark with a reason when it does not come up.
void withEncyclopedia(benchmark::State& state,
                      const std::function<void(platform::display::Stage&, gui::ScreenGrimoralia&)>& body) {
  bench::withHeadlessGame("veltmark-grimoralia-bench", [&](platform::display::Stage& stage) {
    const auto until = [&](const std::function<bool()>& done) { return bench::runUntil(stage, done); };
    std::shared_ptr<gui::ScreenGrimoralia> screen;
    if (until([&] { return std::dynamic_pointer_cast<gui::ScreenTitle>(bench::topScreen()) != nullptr; })) {
      auto profile = veltmark::core::create<progress::Profile>(true);
      profile->levelsStats->bestLevelIndex = 24;
      profile->levelsStats->bestLevelWave = 100;
      app::StartScreen::m_gameApp->onScreenTitleStart(profile);
      if (until([&] {
            return std::dynamic_pointer_cast<gui::ScreenMap>(bench::topScreen()) &&
                   !app::StartScreen::m_gameApp->transitionOn;
          })) {
        app::StartScreen::m_gameApp->onScreenMapScreenGrimoralia();
        until([&] {
          screen = std::dynamic_pointer_cast<gui::ScreenGrimoralia>(bench::topScreen());
          return screen && screen->state == app::GameScreen::STATE_READY;
        });
        stage.runFrames(5, bench::FRAME_MS);
      }
    }
    if (!screen || screen->state != app::GameScreen::STATE_READY) {
      state.SkipWithError("the encyclopedia did not come up");
      return;
    }
    body(stage, *screen);
  });
}

// Target: under 10 ms. The tab's opener as a click on it runs it: the
// peasant's sheet, then the three groups of shelves with their 43 buttons.
void BM_Grimoralia_OpenEnemiesTab(benchmark::State& state) {
  withEncyclopedia(state, [&](platform::display::Stage&, gui::ScreenGrimoralia& screen) {
    for (auto _ : state) {
      screen.createEnemySheet("peasant");
      benchmark::DoNotOptimize(screen.m_buttons->size());
    }
  });
}
BENCHMARK(BM_Grimoralia_OpenEnemiesTab)->Unit(benchmark::kMillisecond);

// Target: under 4 ms. A steady frame of the whole screen on the enemies tab:
// the application's step and both layers drawn by the software renderer.
void BM_Grimoralia_EnemiesFrame(benchmark::State& state) {
  withEncyclopedia(state, [&](platform::display::Stage& stage, gui::ScreenGrimoralia& screen) {
    screen.createEnemySheet("peasant");
    stage.runFrames(5, bench::FRAME_MS);
    for (auto _ : state) stage.runFrames(1, bench::FRAME_MS);
    state.counters["draw_calls"] = stage.drawCalls();
  });
}
BENCHMARK(BM_Grimoralia_EnemiesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
