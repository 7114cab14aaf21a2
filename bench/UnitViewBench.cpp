// One frame of the unit views of a busy wave, on the game's visual manager
// over the generated atlases: 300 unit views (amazons, and shielded knights)
// each wounded, so that its bars show, and carrying two gems. A frame turns
// every unit a little within its sector, takes a hit point off each unit every
// fifteenth frame (which starts and ends hit blinks, and signalHit reaches a
// listener), then processes and synchronises every view as the mission's
// unit block does. Steady state: "allocs_per_frame" must be 0.
//
// A second case also steps the layer's tree of pictures (the animations of
// the sets, the aura, the gem indicators), which the render layer does once
// per frame for the whole map; it reports its time without a target.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "actorview/UnitView.h"
#include "actorview/UnitViewWorld.h"
#include "actorview/ViewConstruction.h"
#include "render/HeadlessLayerScene.h"
#include "render/RenderFixtures.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace unit_view_bench {
namespace {

constexpr int UNITS = 300;
constexpr double FRAME_SECONDS = 1.0 / 30;
constexpr double SECTOR = std::numbers::pi / 6;

struct UnitViewScene : render::test::HeadlessLayerScene {
  UnitViewScene() {
    if (!buildScene("object")) throw std::runtime_error("the generated atlases do not load");
    const actorview::ViewManagerPtr views = manager;
    shadows = actorview::createSpriteOf(*views);
    objects = actorview::createSpriteOf(*views);
    messages = actorview::createSpriteOf(*views);
    for (const auto& sprite : {shadows, objects, messages}) layer->addChild(sprite);
    for (int u = 0; u < UNITS; ++u) {
      auto unit = std::dynamic_pointer_cast<veltmark::tdengine::Unit>(
          world->createActor("unit", u % 3 == 0 ? "knight" : "amazon"));
      unit->setPosition(0.5 + u % 30 * 0.5, 0.5 + u / 30, 0);
      auto view = actorview::createView<actorview::UnitView>(views, unit);
      objects->addChild(view->get_image());
      shadows->addChild(view->get_shadow());
      messages->addChild(view->get_hpBar()->get_image());
      messages->addChild(view->get_shieldBar()->get_image());
      messages->addChild(view->get_gemHolder());
      view->signalHit.addSlot(hitSlot);
      unit->getParameter("hp")->set_value(40);
      for (int g = 0; g < 2; ++g) {
        auto gem = std::dynamic_pointer_cast<veltmark::tdengine::Gem>(world->createActor("gem", "gem"));
        gem->number = 1 + (u + g) % 9;
        unit->pickGem(gem.get());
        gems.push_back(gem);
      }
      units.push_back(unit);
      unitViews.push_back(view);
    }
  }
  ~UnitViewScene() {
    for (auto& view : unitViews) view->dispose();
    for (const auto& sprite : {shadows, objects, messages}) sprite->dispose();
    world->dispose();
    disposeScene();
  }

  void frame(long long n, bool pictures) {
    const double t = static_cast<double>(n);
    for (std::size_t i = 0; i < units.size(); ++i) {
      veltmark::tdengine::Unit& unit = *units[i];
      const double heading = (static_cast<double>(i % 12) + 0.5) * SECTOR;
      unit.set_angle(heading + 0.2 * std::sin(0.1 * t + static_cast<double>(i)));
      if ((static_cast<long long>(i) + n) % 15 == 0) {
        // Hits that never kill: the points wander between 20 and 40.
        auto& hp = *unit.getParameter("hp");
        hp.set_value(hp.get_value() > 20 ? hp.get_value() - 1 : 40);
      }
    }
    for (auto& view : unitViews) {
      view->process(FRAME_SECONDS);
      view->synchronizePosition();
    }
    if (pictures) layer->process(FRAME_SECONDS);
  }

  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  std::shared_ptr<actorview::testing::UnitViewWorld> world = actorview::testing::makeUnitViewWorld();
  actorview::SpritePtr shadows, objects, messages;
  std::vector<std::shared_ptr<veltmark::tdengine::Unit>> units;
  std::vector<std::shared_ptr<veltmark::tdengine::Gem>> gems;
  std::vector<std::shared_ptr<actorview::UnitView>> unitViews;
  long long hits = 0;
  veltmark::signal::VltSlot<actorview::UnitView*> hitSlot =
      veltmark::signal::VltSlot<actorview::UnitView*>::closure([this](actorview::UnitView*) { ++hits; });
};

void unitViewFrame(benchmark::State& state, bool pictures) {
  UnitViewScene scene;
  // Warm-up: every blink has run once, the listener lists have grown.
  long long n = 0;
  for (; n < 60; ++n) scene.frame(n, pictures);
  const long long hitsBefore = scene.hits;
  const long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    scene.frame(n++, pictures);
    ++frames;
  }
  const long long allocations = allocationCount() - before;
  state.counters["allocs_per_frame"] = frames > 0 ? double(allocations) / double(frames) : 0;
  state.counters["hits_per_frame"] = frames > 0 ? double(scene.hits - hitsBefore) / double(frames) : 0;
  if (allocations != 0) state.SkipWithError("steady-state frames allocated memory");
}

void BM_UnitViews_Frame(benchmark::State& state) { unitViewFrame(state, false); }
void BM_UnitViews_FrameWithPictures(benchmark::State& state) { unitViewFrame(state, true); }
BENCHMARK(BM_UnitViews_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnitViews_FrameWithPictures)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace unit_view_bench
