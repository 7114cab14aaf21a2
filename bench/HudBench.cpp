// The mission HUD root's frame step on a running mission of the shipped
// definition files over the data tests' field, with the build window open
// and the pointer dragging across free upland, so that every step re-fills
// the window for the spot under the pointer. Target: under 0.1 ms a step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "hud/AttackLine.h"
#include "hud/HudFixture.h"
#include "hud/RightPanel.h"
#include "hud/item/AttackLineIcon.h"
#include "hud/win/BuildHudWindow.h"
#include "metagame/MissionRestrictions.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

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

// The right panel, the attack line and the build markers on the same field
// (30 x 20 tiles, 15 waves): the HUD's frame step and the whole stage's draw
// in two heavy states, and the full-map marker pass for a new mask. Targets:
// the step under 0.3 ms; step and draw under 10 ms a frame, under 4 ms above
// the same frame with the HUD and hint layers hidden; the marker pass under
// 2 ms.

namespace {

enum class HeavyState { BuildWindow, MeteorTargeted };

// The build window open with the den selected in it and its markers, the
// pointer then sweeping the attack line; or the meteor targeted over the map.
void enterState(hud::test::HudMission& hud, HeavyState which) {
  hud.frame();
  hud.mission().get_missionRestrictions()->updateRestrictions(99, 0);
  for (int i = 0; i < 40; ++i) hud.frame();
  hud::MissionControl& root = hud.root();
  root.get_manaParameter()->set_value(hud.mission().get_manaMax());
  hud.frame();
  if (which == HeavyState::BuildWindow) {
    const platform::display::Point open = hud.tileCentre(8, 15);
    hud.press(open.x, open.y);
    if (!hud.manager().winBuild->isShowed()) throw std::runtime_error("the build window did not open");
    root.rightPanel->changeState("denTower");
  } else {
    if (!root.rightPanel->changeState("meteorSpell"))
      throw std::runtime_error("the meteor cannot be targeted");
    root.captureDevice(root.rightPanel);
  }
}

platform::display::Point sweepPoint(hud::test::HudMission& hud, HeavyState which, std::size_t step) {
  if (which == HeavyState::MeteorTargeted) return hud.tileCentre(6 + static_cast<double>(step % 8), 14);
  const auto& icons = hud.root().m_attackLine->m_allIcons;
  const auto& icon = icons[step % std::min<std::size_t>(icons.size(), 6)];
  return icon ? icon->image->localToGlobal({10, 10}) : platform::display::Point{990, 500};
}

void BM_HudStepHeavy(benchmark::State& state) {
  const auto which = static_cast<HeavyState>(state.range(0));
  hud::test::HudMission hud;
  enterState(hud, which);
  hud::MissionControl& root = hud.root();
  std::size_t step = 0;
  for (auto _ : state) {
    const platform::display::Point p = sweepPoint(hud, which, step++);
    hud.device->x = p.x;
    hud.device->y = p.y;
    hud.stage().injectMouseMove(p.x, p.y);
    root.process(hud::test::HudMission::TICK);
  }
  benchmark::DoNotOptimize(root.prevMask);
}
BENCHMARK(BM_HudStepHeavy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// range(1): 1 draws the HUD and hint layers, 0 hides them.
void BM_HudStepAndStageDraw(benchmark::State& state) {
  const auto which = static_cast<HeavyState>(state.range(0));
  const bool withHud = state.range(1) != 0;
  hud::test::HudMission hud;
  enterState(hud, which);
  hud::MissionControl& root = hud.root();
  root.image->set_visible(withHud);
  hud.hints().get_image()->set_visible(withHud);
  std::size_t step = 0;
  for (auto _ : state) {
    const platform::display::Point p = sweepPoint(hud, which, step++);
    hud.device->x = p.x;
    hud.device->y = p.y;
    hud.stage().injectMouseMove(p.x, p.y);
    root.process(hud::test::HudMission::TICK);
    hud.stage().step();
  }
  state.counters["draw_calls"] = hud.stage().drawCalls();
}
BENCHMARK(BM_HudStepAndStageDraw)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

void BM_BuildMarkersForANewMask(benchmark::State& state) {
  hud::test::HudMission hud;
  hud.frame();
  hud::MissionControl& root = hud.root();
  int mask = 4;
  for (auto _ : state) {
    root.updateBuildLayerView(mask);
    mask = mask == 4 ? 2 : 4;
  }
  benchmark::DoNotOptimize(root.prevMask);
}
BENCHMARK(BM_BuildMarkersForANewMask)->Unit(benchmark::kMicrosecond);

}  // namespace
