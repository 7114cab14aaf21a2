// Drawing 10,000 tiles of 32 x 32 pixels from one sheet per frame: one
// batched draw (SDL_RenderGeometry) against one SDL_RenderCopyEx per tile, on
// the software renderer (headless) and on the OpenGL renderer (needs a
// display, for instance Xvfb; skipped without one). The "fps" counter is
// frames per second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/display/TileSheet.h"

namespace {

using namespace platform::display;

constexpr int TILES = 10000;

// Shared body of the four benchmarks below. The tiles and their records are the same for each, so
// the figures differ only by renderer and draw mode.
void drawTilesBenchmark(benchmark::State& state, bool headless, TileDrawMode mode) {
  StageOptions options;
  options.headless = headless;
  // Waiting for the display's refresh would cap the frame rate and hide the cost of drawing.
  options.vsync = false;
  if (!headless) options.renderDriver = "opengl";
  std::unique_ptr<Stage> stage;
  try {
    stage = Stage::create(options);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  stage->setTileDrawMode(mode);

  // A 256 x 256 sheet of 64 tiles, each its own shade.
  auto picture = std::make_shared<BitmapData>(256, 256, true, 0);
  auto sheet = std::make_shared<TileSheet>(picture);
  for (int i = 0; i < 64; ++i) {
    const double x = (i % 8) * 32.0, y = (i / 8) * 32.0;
    // The largest product, 63 * 0x030507 = 0xBE3CB9, fits in the 24 colour bits, so the alpha
    // stays at FF.
    picture->fillRect({x, y, 32, 32}, 0xFF000000u | static_cast<std::uint32_t>(i * 0x030507));
    // Rectangles are added in the order of i, which the tile numbers in the records (i % 64) rely
    // on.
    sheet->addTileRect({x, y, 32, 32});
  }
  std::vector<double> records;
  records.reserve(TILES * 7);
  for (int i = 0; i < TILES; ++i) {
    const double angle = i * 0.01, scale = 0.5 + (i % 5) * 0.25;
    // Seven numbers a tile, as TILE_TRANS_2X2 expects: position, tile number and a 2 x 2 matrix of
    // rotation and scale. Tile 2 lies at (74, 106) with scale 1.0; the scales run from 0.5 to 1.5.
    records.insert(records.end(),
                   {double((i * 37) % 1000), double((i * 53) % 740), double(i % 64), std::cos(angle) * scale,
                    std::sin(angle) * scale, -std::sin(angle) * scale, std::cos(angle) * scale});
  }
  auto layer = std::make_shared<Sprite>();
  stage->root()->addChild(layer);
  for (auto _ : state) {
    // Without the clear, each frame would add another 10,000 tiles to those already recorded.
    layer->graphics().clear();
    layer->graphics().drawTiles(sheet, records, true, Graphics::TILE_TRANS_2X2);
    stage->step();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = stage->drawCalls();
}

void BM_Tiles10k_Software_Batched(benchmark::State& state) {
  drawTilesBenchmark(state, true, TileDrawMode::BATCHED);
}
void BM_Tiles10k_Software_CopyExPerTile(benchmark::State& state) {
  drawTilesBenchmark(state, true, TileDrawMode::PER_TILE_COPY);
}
void BM_Tiles10k_OpenGL_Batched(benchmark::State& state) {
  drawTilesBenchmark(state, false, TileDrawMode::BATCHED);
}
void BM_Tiles10k_OpenGL_CopyExPerTile(benchmark::State& state) {
  drawTilesBenchmark(state, false, TileDrawMode::PER_TILE_COPY);
}

// Wall time is used because CPU time would leave out any wait for the graphics driver, and the fps
// rate follows the same clock.
BENCHMARK(BM_Tiles10k_Software_Batched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tiles10k_Software_CopyExPerTile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tiles10k_OpenGL_Batched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Tiles10k_OpenGL_CopyExPerTile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
