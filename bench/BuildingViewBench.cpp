// One frame of the building, item and wall views of a busy mission, on the
// game's visual manager over the generated atlases: 30 seizable buildings
// with their icon rows and highlighters, 60 dropped coins and 20 walls. A
// frame places and steps every building view and refreshes its icons and
// highlighters (the player's purse lets him seize every other frame, so the
// highlighters blink on and off), steps every item and wall view, tests the
// pointer against every item, and steps the tree of pictures. Steady state:
// the drops have landed, no structure or durability changes;
// "allocs_per_frame" must be 0.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "AllocationCounter.h"
#include "actorview/BuildingMission.h"
#include "actorview/BuildingView.h"
#include "actorview/ItemView.h"
#include "actorview/ObstacleView.h"
#include "actorview/ViewConstruction.h"
#include "media/MediaLock.h"
#include "render/HeadlessLayerScene.h"
#include "render/RenderFixtures.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Obstacle.h"

namespace {

constexpr int BUILDING_VIEWS = 30;
constexpr int ITEM_VIEWS = 60;
constexpr int WALL_VIEWS = 20;
constexpr double TICK = 1.0 / 30;

template <class T>
std::shared_ptr<T> placeActor(mission::Mission& world, const char* type, const char* subName, double x,
                              double y) {
  auto actor = std::dynamic_pointer_cast<T>(world.createActor(type, subName));
  if (!actor) throw std::runtime_error("the views' test mission lacks its actors");
  actor->setPosition(x, y, 0);
  return actor;
}

struct BuildingViewScene : render::test::HeadlessLayerScene {
  BuildingViewScene() {
    // No sound device: the walls' collapses stay silent.
    media::MediaLock::bind([] { return true; });
    if (!buildScene("object")) throw std::runtime_error("the generated atlases do not load");
    const actorview::ViewManagerPtr views = manager;
    objects = actorview::createSpriteOf(*views);
    icons = actorview::createSpriteOf(*views);
    layer->addChild(objects);
    layer->addChild(icons);
    for (int b = 0; b < BUILDING_VIEWS; ++b) {
      auto building = placeActor<veltmark::tdengine::Building>(*world, "building", "academy", 2 + b % 10 * 3,
                                                               3 + b / 10 * 4);
      auto view = actorview::createView<actorview::BuildingView>(views, building);
      view->addToViewContainer(*objects, *icons);
      buildings.push_back(building);
      buildingViews.push_back(view);
    }
    for (int i = 0; i < ITEM_VIEWS; ++i) {
      auto item =
          placeActor<veltmark::tdengine::Item>(*world, "item", "goldCoin", 1 + i % 30, 16 + i / 30 * 2);
      auto view = actorview::createView<actorview::ItemView>(views, item);
      view->createDrop(item.get());
      objects->addChild(view->get_image());
      items.push_back(item);
      itemViews.push_back(view);
    }
    for (int w = 0; w < WALL_VIEWS; ++w) {
      auto wall = placeActor<veltmark::tdengine::Obstacle>(*world, "obstacle", "wall", 1 + w, 21);
      auto view = actorview::createView<actorview::ObstacleView>(views, wall);
      objects->addChild(view->get_image());
      walls.push_back(wall);
      wallViews.push_back(view);
    }
  }
  ~BuildingViewScene() {
    for (auto& view : buildingViews) view->dispose();
    for (auto& view : itemViews) view->dispose();
    for (auto& view : wallViews) view->dispose();
    world->dispose();
    disposeScene();
    media::MediaLock::bind({});
  }

  // Answers the number of items under the pointer, so that the tests are not
  // optimised away.
  int frame(long long n) {
    const bool canCapture = n % 2 == 0;
    for (std::size_t b = 0; b < buildingViews.size(); ++b) {
      buildingViews[b]->synchronizePosition();
      buildingViews[b]->process(TICK);
      buildingViews[b]->updateHP(canCapture, buildings[b]->get_seizeResource());
    }
    int hits = 0;
    const double pointerX = static_cast<double>(n % 960);
    for (auto& view : itemViews) {
      view->process(TICK);
      hits += view->hitTest(pointerX, 520);
    }
    for (auto& view : wallViews) view->process(TICK);
    layer->process(TICK);
    return hits;
  }

  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  mission::test::MissionProgress progress;
  std::shared_ptr<mission::Mission> world = actorview::testing::makeBuildingMission(progress);
  actorview::SpritePtr objects;
  actorview::SpritePtr icons;
  std::vector<std::shared_ptr<veltmark::tdengine::Building>> buildings;
  std::vector<std::shared_ptr<actorview::BuildingView>> buildingViews;
  std::vector<std::shared_ptr<veltmark::tdengine::Item>> items;
  std::vector<std::shared_ptr<actorview::ItemView>> itemViews;
  std::vector<std::shared_ptr<veltmark::tdengine::Obstacle>> walls;
  std::vector<std::shared_ptr<actorview::ObstacleView>> wallViews;
};

void BM_BuildingItemAndWallViews_SteadyFrame(benchmark::State& state) {
  BuildingViewScene scene;
  // Warm-up: the drops land, the pictures have run once.
  long long n = 0;
  for (; n < 60; ++n) scene.frame(n);
  const long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.frame(n++));
    ++frames;
  }
  const long long allocations = allocationCount() - before;
  state.counters["allocs_per_frame"] = frames > 0 ? double(allocations) / double(frames) : 0;
  if (allocations != 0) state.SkipWithError("steady-state frames allocated memory");
}
BENCHMARK(BM_BuildingItemAndWallViews_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
