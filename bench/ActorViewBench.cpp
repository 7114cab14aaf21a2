// One frame of the actor views of a busy mission, on the game's visual
// manager over the generated atlases: 60 tower views with two gun views each
// and 300 direction-phase sets of six phases. A frame processes every view
// and the tree of pictures (which steps their animations), places every gun
// view after its gun (which turns), turns every phase set and runs every
// tower's level-up block. Steady state: the marker and badge stay as they
// are, and each set is turned to its own heading with a wobble that stays in
// its sector; "allocs_per_frame" must be 0.
//
// A second case sweeps the sets through their sectors, about 15 phase changes
// a frame: each change moves a picture between containers, and the scene
// graph's addChild subscribes the container to the picture's three touch
// signals, which allocates; that case reports its count without failing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "actorview/PhaseView.h"
#include "actorview/TowerView.h"
#include "actorview/TypicalGunView.h"
#include "actorview/ViewConstruction.h"
#include "actorview/ViewWorld.h"
#include "ids/IMG_ID.h"
#include "render/HeadlessLayerScene.h"
#include "render/RenderFixtures.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Tower.h"

namespace {

using veltmark::core::create;

constexpr int TOWERS = 60;
constexpr int GUNS_PER_TOWER = 2;
constexpr int PHASE_SETS = 300;
constexpr double FRAME_SECONDS = 1.0 / 30;
constexpr double SECTOR = std::numbers::pi / 3;

struct ActorViewScene : render::test::HeadlessLayerScene {
  ActorViewScene() {
    if (!buildScene("object")) throw std::runtime_error("the generated atlases do not load");
    const actorview::ViewManagerPtr views = manager;
    objects = actorview::createSpriteOf(*views);
    icons = actorview::createSpriteOf(*views);
    layer->addChild(objects);
    layer->addChild(icons);
    for (int t = 0; t < TOWERS; ++t) {
      auto tower = std::dynamic_pointer_cast<veltmark::tdengine::Tower>(
          world->createActor("tower", "catapultDenTower"));
      tower->setPosition(1 + t % 12 * 2, 1 + t / 12 * 3, 0);
      auto view = actorview::createView<actorview::TowerView>(views, tower);
      for (int g = 0; g < GUNS_PER_TOWER; ++g) {
        auto gun = std::dynamic_pointer_cast<veltmark::tdengine::Gun>(world->createActor("gun", "denGun"));
        gun->setPosition(0.3 * g, 0, 0.8);
        auto gunView =
            actorview::createView<actorview::TypicalGunView>(views, gun, ids::IMG_ID::GunBallistaDen);
        view->addGunView(gun.get(), gunView.get());
        guns.push_back(gun);
        gunViews.push_back(gunView);
      }
      view->addToViewContainer(*objects, *icons);
      towers.push_back(tower);
      towerViews.push_back(view);
    }
    for (int s = 0; s < PHASE_SETS; ++s) {
      auto set = create<actorview::PhaseView>(views);
      std::vector<actorview::ViewPtr> images;
      for (const std::string* id :
           {&ids::IMG_ID::GunTempleOfIfritIdleSE, &ids::IMG_ID::GunTempleOfIfritIdleNW,
            &ids::IMG_ID::GunTempleOfIfritIdleS, &ids::IMG_ID::GunTempleOfIfritIdleN}) {
        images.push_back(views->createAnimation(*id));
      }
      const int order[6] = {0, 2, 0, 1, 3, 1};
      for (int p = 0; p < 6; ++p) set->addPhaseImage(images[order[p]], p == 2 || p == 5);
      set->get_image()->set_x(s % 30 * 30);
      set->get_image()->set_y(400 + s / 30 * 30);
      objects->addChild(set->get_image());
      sets.push_back(set);
    }
  }
  ~ActorViewScene() {
    for (auto& set : sets) set->dispose();
    for (auto& view : towerViews) view->dispose();
    for (auto& view : gunViews) view->dispose();
    world->dispose();
    disposeScene();
  }

  void frame(long long n, bool sweep) {
    const double t = static_cast<double>(n);
    for (std::size_t i = 0; i < guns.size(); ++i) {
      guns[i]->set_angle(std::fmod(0.05 * t + 0.1 * static_cast<double>(i), 2 * std::numbers::pi));
    }
    for (auto& view : towerViews) {
      view->process(FRAME_SECONDS);
      view->processLevelUpBlock(true, true);
    }
    for (std::size_t i = 0; i < gunViews.size(); ++i) {
      gunViews[i]->process(FRAME_SECONDS);
      gunViews[i]->synchronizeView(guns[i].get());
    }
    for (std::size_t s = 0; s < sets.size(); ++s) {
      const double heading = (static_cast<double>(s % 6) + 0.5) * SECTOR;
      const double angle =
          sweep ? heading + 0.05 * t : heading + 0.3 * std::sin(0.2 * t + static_cast<double>(s));
      sets[s]->set_rotation(angle);
    }
    layer->process(FRAME_SECONDS);
  }

  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  std::shared_ptr<veltmark::tdengine::TowerDefenseWorld> world = actorview::testing::makeViewWorld();
  actorview::SpritePtr objects;
  actorview::SpritePtr icons;
  std::vector<std::shared_ptr<veltmark::tdengine::Tower>> towers;
  std::vector<std::shared_ptr<actorview::TowerView>> towerViews;
  std::vector<std::shared_ptr<veltmark::tdengine::Gun>> guns;
  std::vector<std::shared_ptr<actorview::TypicalGunView>> gunViews;
  std::vector<std::shared_ptr<actorview::PhaseView>> sets;
};

void actorViewFrame(benchmark::State& state, bool sweep) {
  ActorViewScene scene;
  // Warm-up: the markers and badges are shown, the containers have grown.
  long long n = 0;
  for (; n < 60; ++n) scene.frame(n, sweep);
  const long long before = allocationCount();
  long long frames = 0;
  for (auto _ : state) {
    scene.frame(n++, sweep);
    ++frames;
  }
  const long long allocations = allocationCount() - before;
  state.counters["allocs_per_frame"] = frames > 0 ? double(allocations) / double(frames) : 0;
  if (!sweep && allocations != 0) state.SkipWithError("steady-state frames allocated memory");
}

void BM_ActorViews_SteadyFrame(benchmark::State& state) { actorViewFrame(state, false); }
void BM_ActorViews_SweepingPhasesFrame(benchmark::State& state) { actorViewFrame(state, true); }
BENCHMARK(BM_ActorViews_SteadyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActorViews_SweepingPhasesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
