// processRender of a layer of 5,000 atlas bitmaps from 3 atlases, and a
// count of the heap allocations its steady-state frames make (it must be 0).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "render/RenderLayerNME.h"
#include "render/VltViewMangerNME.h"
#include "veltmark/graphic/VltBitmapNME.h"
#include "veltmark/graphic/VltSpriteNME.h"

namespace {

using veltmark::core::create;

constexpr int BITMAPS = 5000;
constexpr int ATLASES = 3;

// A manager with its atlases and a layer full of bitmaps, kept alive together for one benchmark
// run. The manager and the layer are created by their member initialisers, so they already exist
// when the constructor body uses them.
struct LayerScene {
  // run: how many consecutive bitmaps share an atlas (5000 / 3 gives 3 batches).
  explicit LayerScene(int run) {
    // Texture ids start at 1 while the images are indexed from 0, so atlas index 0 below means
    // texture id 1.
    for (int id = 1; id <= ATLASES; ++id) {
      auto atlas = create<veltmark::graphic::atlas::VltAtlasData>();
      atlas->textureID = id;
      atlas->tileSheet = std::make_shared<veltmark::graphic::AdvTilesheet>(
          std::make_shared<platform::display::BitmapData>(64, 64));
      // Sixteen tiles of 16x16 fill the 64x64 page in rows of four: tile 6 lies at x 32, y 16.
      for (int t = 0; t < 16; ++t)
        atlas->tileSheet->addTileRect({double(t % 4) * 16, double(t / 4) * 16, 16, 16});
      manager->addAtlas(atlas);
      atlases.push_back(atlas);
      // Images are appended atlas by atlas, 16 each, and the lookup below relies on this order.
      // The last argument is true for tiles 0, 5, 10 and 15.
      for (int t = 0; t < 16; ++t) {
        images.push_back(
            std::make_shared<veltmark::graphic::atlas::VltImageTT>(id, t, 8, 8, 16, 16, t % 5 == 0));
      }
    }
    // Nested groups as a screen has them: 50 sprites of 100 bitmaps.
    for (int g = 0; g < BITMAPS / 100; ++g) {
      auto group = create<veltmark::graphic::VltSpriteNME>();
      group->set_x(g * 7.0);
      group->set_rotation(g * 0.01);
      for (int i = 0; i < 100; ++i) {
        const int n = g * 100 + i;
        // The atlas changes after every run bitmaps and wraps after the third. With run 10, bitmap
        // 25 gets atlas 2 and tile 9, which is image 41.
        const int atlas = (n / run) % ATLASES;
        auto bitmap = create<veltmark::graphic::VltBitmapNME>(
            images[static_cast<std::size_t>(atlas * 16 + n % 16)], 0.5);
        bitmap->set_x(i * 3.0);
        bitmap->set_y(n % 37);
        group->addChild(bitmap);
      }
      layer->addChild(group);
    }
  }
  ~LayerScene() {
    // The layer goes first, while the manager and the atlases it draws from still exist.
    layer->dispose();
    manager->dispose();
    for (auto& atlas : atlases) atlas->dispose();
  }

  std::shared_ptr<render::VltViewMangerNME> manager = create<render::VltViewMangerNME>();
  std::shared_ptr<render::RenderLayerNME> layer = create<render::RenderLayerNME>(std::vector<std::string>{});
  std::vector<std::shared_ptr<veltmark::graphic::atlas::VltAtlasData>> atlases;
  std::vector<std::shared_ptr<veltmark::graphic::atlas::VltImageTT>> images;
};

void BM_RenderLayer_ProcessRender5000(benchmark::State& state) {
  LayerScene scene(static_cast<int>(state.range(0)));
  // Two warm-up frames grow the batches and the draw commands once.
  scene.layer->processRender(*scene.manager);
  scene.layer->processRender(*scene.manager);
  // Taken after the scene and the warm-up frames, so their allocations stay out of the difference.
  const long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.layer->processRender(*scene.manager));
    ++frames;
  }
  const long long allocations = allocationCount() - before;
  state.counters["allocs_per_frame"] = frames > 0 ? double(allocations) / double(frames) : 0;
  state.counters["draws"] = double(scene.layer->renderPlace->graphics().size());
  // The test uses the total, not the average: a single allocation over all the frames turns the
  // result into an error.
  if (allocations != 0) state.SkipWithError("steady-state frames allocated memory");
}
// The + 1 rounds the run up to 1667, which splits 5000 bitmaps into exactly three runs. With 1666,
// bitmaps 4998 and 4999 would wrap to the first atlas and start a fourth. The second case, 10,
// changes atlas 500 times.
BENCHMARK(BM_RenderLayer_ProcessRender5000)
    ->Arg(BITMAPS / ATLASES + 1)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
