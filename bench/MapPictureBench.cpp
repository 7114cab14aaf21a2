// buildMapView of the 28 x 23 fixture map (the size of the map area) with the
// game's visual manager over the generated "object" atlas: the ground, the
// upland with its Wang variants and six border columns a side, the water, the
// transition strips and corners, the cave, forests, high ground and holy
// places. Target: under 20 ms. "views" is the number of views the build made.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/DefaultAssetLibrary.h"
#include "app/base/ScreenConstKX5.h"
#include "mission/mapview/MapView.h"
#include "mission/mapview/MapViewFixture.h"
#include "platform/Random.h"
#include "platform/Trace.h"
#include "platform/display/Assets.h"
#include "platform/display/Sprite.h"
#include "render/KX5VisualManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace {

namespace fs = std::filesystem;
using veltmark::core::create;

int countPictureViews(const veltmark::graphic::VltViewObject& view) {
  const auto* container = dynamic_cast<const veltmark::graphic::VltViewObjectContainer*>(&view);
  if (container == nullptr) return 1;
  int views = 0;
  for (const auto& child : container->children()) views += countPictureViews(*child);
  return views;
}

void BM_MapPicture_BuildMapView28x23(benchmark::State& state) {
  std::error_code error;
  const fs::path previous = fs::current_path(error);
  fs::current_path(VELTMARK_ART_DIR, error);
  const platform::TraceSink sink = platform::setTraceSink([](std::string_view) {});
  {
    platform::display::Assets::registerLibrary(platform::display::Assets::DEFAULT_LIBRARY,
                                               std::make_shared<app::DefaultAssetLibrary>("manifest", false));
    app::ScreenConstKX5::create(1024, 768);
    auto manager = create<render::KX5VisualManager>(
        std::make_shared<platform::display::Sprite>(),
        std::vector<std::string>{"object", mission::MapView::KIT_ATLAS}, std::vector<std::string>{});
    for (int steps = 0; !manager->isActive() && steps < 100000; ++steps) manager->processAtlasManagerBlock();
    if (!manager->isActive()) state.SkipWithError("the generated atlases did not load");

    auto map = mission::testing::loadMapViewMap();
    auto settings = mission::testing::loadMapViewSettings();
    platform::seedRandom(26);
    double views = 0;
    for (auto _ : state) {
      mission::MapView mapView(manager);
      mapView.buildMapView(*settings, *map, mapView.image);
      state.PauseTiming();
      views = countPictureViews(*mapView.image);
      mapView.dispose();
      state.ResumeTiming();
    }
    state.counters["views"] = views;
    map->dispose();
    manager->dispose();
    platform::display::Assets::unregisterLibrary(platform::display::Assets::DEFAULT_LIBRARY);
  }
  platform::setTraceSink(sink);
  fs::current_path(previous, error);
}
BENCHMARK(BM_MapPicture_BuildMapView28x23)->Unit(benchmark::kMillisecond);

}  // namespace
