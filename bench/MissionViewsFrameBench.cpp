// A heavy mission frame with every view block filled, headless on the
// software renderer: the field of the shipped definition files played
// through the controller, with 150 unit views (bars, gem rows, shadows), 40
// towers with their guns, 100 projectiles (the beams among them stretched
// from a gun three tiles away, as fired) and 50 floating messages, in the
// runner's map and HUD render layers and the visual manager's system layer.
// One frame is the render part of the frame loop: the visual manager's step
// (each layer turns its tree into same-atlas batches), renderAll and the
// stage's draw; the mission itself is not stepped.
//
// Batched (one call per same-atlas run) against one copy per tile. Target:
// batched under 6 ms CPU time in Release. "draw_calls" is the stage's count
// of the last frame, "turned_copies" its quarter-turned pictures copied
// rather than filled as triangles, "runs" the layers' same-atlas runs,
// "views" the map picture's views.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "actorview/TopDownActorViewBuilder.h"
#include "mission/Mission.h"
#include "mission/controller/FieldMission.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/Trace.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "veltmark/actor/topdown/TopDownActor.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/math/Vector2D.h"

namespace {

using platform::display::TileDrawMode;

constexpr int UNITS = 150;
constexpr int TOWERS = 40;
constexpr int PROJECTILES = 100;
constexpr int MESSAGES = 50;
constexpr double FRAME_SECONDS = 1.0 / 30;

int countViews(const veltmark::graphic::VltViewObject& view) {
  const auto* container = dynamic_cast<const veltmark::graphic::VltViewObjectContainer*>(&view);
  if (container == nullptr) return 1;
  int views = 0;
  for (const auto& child : container->children()) views += countViews(*child);
  return views;
}

void missionViewsFrame(benchmark::State& state, TileDrawMode mode) {
  const platform::TraceSink sink = platform::setTraceSink([](std::string_view) {});
  {
    platform::display::StageOptions stageOptions;
    stageOptions.headless = true;
    stageOptions.vsync = false;
    stageOptions.width = 1024;
    stageOptions.height = 768;
    auto stage = platform::display::Stage::create(stageOptions);
    stage->setTileDrawMode(mode);
    mission::test::MissionRunner runner(mission::test::fieldOptions());
    stage->root()->addChild(runner.visualManager()->root);
    mission::MissionApp& app = runner.app();
    mission::Mission& mission = runner.mission();
    app.processCommand("gold", "10000000");

    // Towers on the free grass, the three races in turn.
    const char* kinds[] = {"denTower", "cryptTower", "templeTower"};
    int towers = 0;
    for (int row : {0, 2, 4, 6, 12, 14, 16, 18}) {
      for (int col = 0; col < 26 && towers < TOWERS; col += 2) {
        if (mission.buildTower(kinds[towers % 3], col, row)) ++towers;
      }
    }
    // Units along the road, projectiles over it, messages above it.
    const std::string unitKinds[] = {"peasant", "guard", "barbarian", "valkyrie"};
    std::vector<std::shared_ptr<veltmark::actor::Actor>> actors;
    for (int i = 0; i < UNITS; ++i) {
      auto unit = std::dynamic_pointer_cast<veltmark::actor::topdown::TopDownActor>(
          mission.createActor("unit", unitKinds[i % 4]));
      if (!unit) continue;
      unit->setPosition(0.5 + (i % 25), 8.3 + 0.9 * (i / 25 % 4), 0);
      actors.push_back(unit);
    }
    const auto& rows = actorview::TopDownActorViewBuilder::projectileArt();
    for (int i = 0; i < PROJECTILES && !rows.empty(); ++i) {
      const auto& row = rows[static_cast<std::size_t>(i) % rows.size()];
      if (row.subNames.empty()) continue;
      auto projectile = std::dynamic_pointer_cast<veltmark::actor::topdown::TopDownActor>(
          mission.createActor("projectile", row.subNames[0]));
      if (!projectile) continue;
      projectile->setPosition(1 + (i % 25), 7 + 0.4 * (i / 25), 0.5);
      // A beam reaches from where it took its target, as one fired from a
      // gun three tiles up the field (not from the map's corner).
      projectile->get_lastTargetChangedPos() =
          veltmark::actor::topdown::Vector2DTarget(projectile->x + 1, projectile->y - 3, 0);
      actors.push_back(projectile);
    }
    for (int i = 0; i < MESSAGES; ++i) {
      app.onResGeneratedAt(veltmark::tdengine::GameResource::GOLD, "+" + std::to_string(5 * (i + 1)),
                           veltmark::math::Vector2D(40 + (i % 10) * 90, 60 + (i / 10) * 120));
    }
    app.processUnitBlock(FRAME_SECONDS);
    app.processProjectileBlock(FRAME_SECONDS);
    app.processGunBlock(FRAME_SECONDS);

    const auto frame = [&] {
      runner.visualManager()->process(FRAME_SECONDS);
      runner.visualManager()->renderAll();
      stage->step();
    };
    for (int i = 0; i < 3; ++i) frame();
    for (auto _ : state) frame();

    double runs = 0;
    for (const auto& layer : {runner.visualManager()->get_systemLayer(), runner.image(), runner.imageHud()}) {
      runs += static_cast<double>(layer->renderPlace->graphics().size());
    }
    state.counters["draw_calls"] = stage->drawCalls();
    state.counters["turned_copies"] = stage->turnedCopies();
    state.counters["runs"] = runs;
    state.counters["views"] = countViews(*app.mapView->image);
    state.counters["units"] = static_cast<double>(app.unitsViews.size());
    state.counters["towers"] = static_cast<double>(app.m_towerViews.size());
    state.counters["projectiles"] = static_cast<double>(app.projectilesViews.size());
  }
  platform::setTraceSink(sink);
}

void BM_MissionViewsFrame_Batched(benchmark::State& state) {
  missionViewsFrame(state, TileDrawMode::BATCHED);
}
void BM_MissionViewsFrame_PerTile(benchmark::State& state) {
  missionViewsFrame(state, TileDrawMode::PER_TILE_COPY);
}

BENCHMARK(BM_MissionViewsFrame_Batched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissionViewsFrame_PerTile)->Unit(benchmark::kMillisecond);

}  // namespace
