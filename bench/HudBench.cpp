// The mission HUD root's frame step on a running mission of the shipped
// definition files over the data tests' field, with the build window open
// and the pointer dragging across free upland, so that every step re-fills
// the window for the spot under the pointer. Target: under 0.1 ms a step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "hud/AttackLine.h"
#include "hud/GameHints.h"
#include "hud/HudFixture.h"
#include "hud/RightPanel.h"
#include "hud/WindowManager.h"
#include "hud/item/AttackLineIcon.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/win/BuildHudWindow.h"
#include "metagame/MissionRestrictions.h"
#include "mission/Mission.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/math/MatrixBounds.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/spawner/SpawnWave.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace {

void BM_HudFrameStepWithBuildWindow(benchmark::State& state) {
  hud::test::HudMission hud;
  hud.frame();
  const platform::display::Point open = hud.tileCentre(8, 15);
  hud.press(open.x, open.y);
  if (!hud.manager().winBuild->isShowed()) throw std::runtime_error("the build window did not open");
  // Spots of the lower grass the pointer drags over, a tile apart.
  std::array<platform::display::Point, 4> spots{hud.tileCentre(8, 15), hud.tileCentre(9, 15),
                                                hud.tileCentre(9, 16), hud.tileCentre(8, 16)};
  hud::MissionControl& root = hud.root();
  std::size_t next = 0;
  for (auto _ : state) {
    const platform::display::Point& spot = spots[next++ % spots.size()];
    hud.device->x = spot.x;
    hud.device->y = spot.y;
    hud.device->panChanged = true;
    root.process(hud::test::HudMission::TICK);
  }
  if (!hud.manager().winBuild->isShowed()) throw std::runtime_error("the build window closed while dragging");
  benchmark::DoNotOptimize(hud.manager().buildMask);
}
BENCHMARK(BM_HudFrameStepWithBuildWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

// The right panel, the attack line and the build markers on a campaign level
// of the shipped files (28 x 23 tiles, 30 waves) with 40 units on the roads:
// the HUD's frame step and the whole stage's draw in two heavy states, and
// the full-map marker pass for a new mask. Targets: the step under 0.3 ms;
// step and draw under 10 ms a frame, under 4 ms above the same frame with
// the HUD and hint layers hidden; the marker pass under 2 ms.

namespace {

constexpr int LEVEL = 18;
constexpr int LEVEL_COLS = 28;
constexpr int LEVEL_ROWS = 23;
constexpr int LEVEL_WAVES = 30;
constexpr int UNITS = 40;
// Grass far from the roads and the screen's edges, where the build window opens.
constexpr int BUILD_COL = 23;
constexpr int BUILD_ROW = 6;
// Stage pixels the pointer moves in one step along the attack line.
constexpr double SWEEP_STEP = 6;

enum class HeavyState { BuildWindow, MeteorTargeted };

// The undisposed units inside the map.
std::vector<veltmark::tdengine::Unit*> unitsOnMap(mission::Mission& mission) {
  const auto& bounds = mission.get_map()->get_bounds();
  std::vector<veltmark::tdengine::Unit*> units;
  for (const auto& actor : mission.get_actors()) {
    auto* unit = dynamic_cast<veltmark::tdengine::Unit*>(actor.get());
    if (unit != nullptr && !actor->get_disposed() &&
        !bounds.isOutOfBounds(static_cast<int>(std::floor(unit->x)), static_cast<int>(std::floor(unit->y))))
      units.push_back(unit);
  }
  return units;
}

// The level with its first wave called and the next ones' units sent after
// it, until 40 units walk the roads (frozen there: the benchmarks step the
// HUD and draw only). The first wave's start moves the attack line.
std::unique_ptr<hud::test::HudMission> levelWithUnits() {
  auto hud = std::make_unique<hud::test::HudMission>(hud::test::HudMission::levelOptions(LEVEL));
  mission::Mission& mission = hud->mission();
  const auto& bounds = mission.get_map()->get_bounds();
  const auto& spawner = *mission.get_spawner();
  if (bounds.cols != LEVEL_COLS || bounds.rows != LEVEL_ROWS || spawner.get_wavesLimit() != LEVEL_WAVES)
    throw std::runtime_error("the level is not the 28 x 23 one of 30 waves");
  hud->frame();
  mission.get_missionRestrictions()->updateRestrictions(99, 0);
  hud->runner().forceAttackIfAllowed();
  int sent = 1;
  for (int frame = 0; unitsOnMap(mission).size() < UNITS; ++frame) {
    if (frame > 3000 || mission.get_missionIsOver())
      throw std::runtime_error("the level never holds 40 units");
    if (frame % 20 == 19 && sent < LEVEL_WAVES) mission.placeUnitWaveOnMap(*spawner.getWaveByIndex(sent++));
    hud->frame();
  }
  return hud;
}

// The build window open with the den selected in it, its hint and its
// markers, the pointer then sweeping the attack line; or the meteor targeted
// over the map with a unit in the status panel.
void enterState(hud::test::HudMission& hud, HeavyState which) {
  hud::MissionControl& root = hud.root();
  root.get_manaParameter()->set_value(hud.mission().get_manaMax());
  hud.frame();
  if (which == HeavyState::BuildWindow) {
    const platform::display::Point open = hud.tileCentre(BUILD_COL, BUILD_ROW);
    hud.press(open.x, open.y);
    hud::win::BuildHudWindow& window = *hud.manager().winBuild;
    if (!window.isShowed()) throw std::runtime_error("the build window did not open");
    window.butGreen->set_selected(true);
    for (int i = 0; i < 30; ++i) hud.frame();
    if (!hud.hints().IsVisible(hud::GameHints::HUD_HINT_TOWER_L))
      throw std::runtime_error("no hint for the den");
    if (hud.manager().buildMask == 0) throw std::runtime_error("no markers for the den");
  } else {
    hud.manager().selectUnit(unitsOnMap(hud.mission()).front());
    hud.frame();
    if (!root.rightPanel->changeState("meteorSpell"))
      throw std::runtime_error("the meteor cannot be targeted");
    root.captureDevice(root.rightPanel);
  }
}

// The state measured held to the end.
void checkState(hud::test::HudMission& hud, HeavyState which) {
  if (which == HeavyState::BuildWindow) {
    if (!hud.manager().winBuild->isShowed() || hud.manager().buildMask == 0)
      throw std::runtime_error("the build window closed");
  } else if (hud.root().rightPanel->state != "meteorSpell" || !hud.manager().ref_selUnit) {
    throw std::runtime_error("the meteor or the unit was dropped");
  }
}

// The pointer runs down the first six icons of the attack line and back, a
// few pixels a step, or jumps to the next of them every step (each step then
// fills the wave hint anew); or it crosses the map's middle, a tile a step.
class Sweep {
 public:
  Sweep(hud::test::HudMission& hud, HeavyState which, bool jump) : m_hud(hud), m_which(which) {
    const auto& icons = hud.root().m_attackLine->m_allIcons;
    std::vector<double> corners;
    for (std::size_t i = 0; i < icons.size() && corners.size() < 6; ++i) {
      if (!icons[i]) continue;
      const platform::display::Point corner = icons[i]->image->localToGlobal({10, 10});
      m_x = corner.x;
      corners.push_back(corner.y);
    }
    if (corners.empty()) throw std::runtime_error("no icon on the attack line");
    if (jump) {
      m_ys = corners;
    } else {
      const auto [top, bottom] = std::minmax_element(corners.begin(), corners.end());
      for (double y = *top - 8; y < *bottom + 40; y += SWEEP_STEP) m_ys.push_back(y);
    }
  }

  platform::display::Point next() {
    const std::size_t step = m_step++;
    if (m_which == HeavyState::MeteorTargeted) return m_hud.tileCentre(8 + static_cast<double>(step % 8), 13);
    const std::size_t round = 2 * m_ys.size();
    const std::size_t at = step % round;
    return {m_x, m_ys[at < m_ys.size() ? at : round - 1 - at]};
  }

 private:
  hud::test::HudMission& m_hud;
  HeavyState m_which;
  double m_x = 0;
  std::vector<double> m_ys;
  std::size_t m_step = 0;
};

void stepHud(hud::test::HudMission& hud, Sweep& sweep) {
  const platform::display::Point p = sweep.next();
  hud.device->x = p.x;
  hud.device->y = p.y;
  hud.stage().injectMouseMove(p.x, p.y);
  hud.root().process(hud::test::HudMission::TICK);
}

// range(1): 1 puts the pointer on another icon of the attack line every step.
void BM_HudStepHeavy(benchmark::State& state) {
  const auto which = static_cast<HeavyState>(state.range(0));
  const auto hud = levelWithUnits();
  enterState(*hud, which);
  Sweep sweep(*hud, which, state.range(1) != 0);
  for (auto _ : state) stepHud(*hud, sweep);
  checkState(*hud, which);
}
BENCHMARK(BM_HudStepHeavy)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Unit(benchmark::kMicrosecond);

// range(1): 1 draws the HUD and hint layers, 0 hides them.
void BM_HudStepAndStageDraw(benchmark::State& state) {
  const auto which = static_cast<HeavyState>(state.range(0));
  const bool withHud = state.range(1) != 0;
  const auto hud = levelWithUnits();
  enterState(*hud, which);
  hud->root().image->set_visible(withHud);
  hud->hints().get_image()->set_visible(withHud);
  Sweep sweep(*hud, which, false);
  autoplay::MissionRunner& runner = hud->runner();
  constexpr double TICK = hud::test::HudMission::TICK;
  for (auto _ : state) {
    stepHud(*hud, sweep);
    // The frame loop's drawing: the two layers, the visual manager, which
    // walks every layer's tree into its batches, and the stage's render.
    runner.image()->process(TICK);
    runner.imageHud()->process(TICK);
    runner.visualManager()->process(TICK);
    hud->stage().step();
  }
  checkState(*hud, which);
  state.counters["draw_calls"] = hud->stage().drawCalls();
  state.counters["units"] = static_cast<double>(unitsOnMap(hud->mission()).size());
}
BENCHMARK(BM_HudStepAndStageDraw)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

void BM_BuildMarkersForANewMask(benchmark::State& state) {
  const auto hud = levelWithUnits();
  hud::MissionControl& root = hud->root();
  int mask = 4;
  for (auto _ : state) {
    root.updateBuildLayerView(mask);
    mask = mask == 4 ? 2 : 4;
  }
  benchmark::DoNotOptimize(root.prevMask);
}
BENCHMARK(BM_BuildMarkersForANewMask)->Unit(benchmark::kMicrosecond);

}  // namespace
