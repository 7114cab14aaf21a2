// A heavy mission frame, headless on the software renderer: the whole map
// picture of the 28 x 23 fixture map (ground, upland, water, borders, caves,
// forests, fog: about 1,750 views) in the map's render layer, 50 text fields of
// floating-message size in the HUD's, and the visual manager's system layer.
// One frame is what the start screen's frame does for the scene: the visual
// manager's step (every render layer turns its tree into same-atlas tile
// batches), renderAll, and the stage's step that draws the batches.
//
// Two cases side by side: the batched draw (one call per same-atlas run) and
// one copy per tile. "draw_calls" is the stage's draw count of the last frame,
// "runs" the same-atlas runs the render layers made, "views" the map picture's
// views.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/DefaultAssetLibrary.h"
#include "app/base/ScreenConstKX5.h"
#include "mission/mapview/MapView.h"
#include "mission/mapview/MapViewFixture.h"
#include "platform/Trace.h"
#include "platform/display/Assets.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace {

namespace fs = std::filesystem;
using platform::display::TileDrawMode;
using veltmark::core::create;

constexpr int TEXT_FIELDS = 50;
constexpr double FRAME_SECONDS = 1.0 / 30;

int countViews(const veltmark::graphic::VltViewObject& view) {
  const auto* container = dynamic_cast<const veltmark::graphic::VltViewObjectContainer*>(&view);
  if (container == nullptr) return 1;
  int views = 0;
  for (const auto& child : container->children()) views += countViews(*child);
  return views;
}

void mapViewFrame(benchmark::State& state, TileDrawMode mode) {
  std::error_code error;
  const fs::path previous = fs::current_path(error);
  fs::current_path(VELTMARK_ART_DIR, error);
  // renderAll traces every call: the log is not part of the frame.
  const platform::TraceSink sink = platform::setTraceSink([](std::string_view) {});
  {
    platform::display::StageOptions options;
    options.headless = true;
    options.vsync = false;
    options.width = 1024;
    options.height = 768;
    auto stage = platform::display::Stage::create(options);
    stage->setTileDrawMode(mode);
    platform::display::Assets::registerLibrary(platform::display::Assets::DEFAULT_LIBRARY,
                                               std::make_shared<app::DefaultAssetLibrary>("manifest", false));
    app::ScreenConstKX5::create(1024, 768);
    auto manager = create<render::KX5VisualManager>(
        stage->root(), std::vector<std::string>{"object", mission::MapView::KIT_ATLAS, "interface"},
        std::vector<std::string>{});
    for (int steps = 0; !manager->isActive() && steps < 100000; ++steps) manager->processAtlasManagerBlock();

    auto mapLayer = manager->createRenderLayer({"object", mission::MapView::KIT_ATLAS});
    auto hudLayer = manager->createRenderLayer({"interface"});
    manager->addRenderLayer(mapLayer);
    manager->addRenderLayer(hudLayer);

    auto map = mission::testing::loadMapViewMap();
    auto settings = mission::testing::loadMapViewSettings();
    {
      mission::MapView mapView(manager);
      mapView.buildMapView(*settings, *map, mapView.image);
      mapView.updateScale2(1);
      mapView.syncView(false);
      mapView.resize();
      mapLayer->addChild(mapView.image);

      // Floating messages: "PT Sans" 21 in a 120-pixel-wide field.
      for (int i = 0; i < TEXT_FIELDS; ++i) {
        auto text = manager->createTextField();
        if (auto* field = dynamic_cast<veltmark::graphic::VltTextFieldNME*>(text.get())) {
          veltmark::graphic::VltTextFormat format;
          format.font = "PT Sans";
          format.size = 21;
          format.color = i % 3 == 0 ? 0x00CCFF : i % 3 == 1 ? 0xFFFF00 : 0xFFFFFF;
          field->setTextFormat(format);
          field->set_width(120);
          std::string amount = "+";
          amount += std::to_string(5 * (i + 1));
          field->set_text(amount);
        }
        text->set_x(40 + (i % 10) * 90);
        text->set_y(60 + (i / 10) * 120);
        hudLayer->addChild(text);
      }

      using Clock = std::chrono::steady_clock;
      Clock::duration prepare{}, draw{};
      const auto frame = [&] {
        const auto begin = Clock::now();
        manager->process(FRAME_SECONDS);
        manager->renderAll();
        const auto batched = Clock::now();
        stage->step();
        prepare += batched - begin;
        draw += Clock::now() - batched;
      };
      // Warm-up: text pictures, batch storage and renderer textures once.
      for (int i = 0; i < 3; ++i) frame();
      prepare = draw = {};
      for (auto _ : state) frame();

      double runs = 0;
      for (const auto& layer : {manager->get_systemLayer(), mapLayer, hudLayer}) {
        runs += static_cast<double>(layer->renderPlace->graphics().size());
      }
      state.counters["draw_calls"] = stage->drawCalls();
      state.counters["runs"] = runs;
      state.counters["views"] = countViews(*mapView.image);
      // Where a frame's time goes: the layers' batching, and the stage's draw.
      const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
      state.counters["prepare_ms"] = std::chrono::duration<double, std::milli>(prepare).count() / frames;
      state.counters["stage_ms"] = std::chrono::duration<double, std::milli>(draw).count() / frames;
      state.counters["fps"] =
          benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
      mapView.dispose();
    }
    map->dispose();
    mapLayer->dispose();
    hudLayer->dispose();
    manager->dispose();
    platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
  }
  platform::setTraceSink(sink);
  fs::current_path(previous, error);
}

void BM_MapViewFrame_Batched(benchmark::State& state) { mapViewFrame(state, TileDrawMode::BATCHED); }
void BM_MapViewFrame_PerTile(benchmark::State& state) { mapViewFrame(state, TileDrawMode::PER_TILE_COPY); }

BENCHMARK(BM_MapViewFrame_Batched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapViewFrame_PerTile)->Unit(benchmark::kMillisecond);

}  // namespace
