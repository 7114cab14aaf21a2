// The mission HUD root's frame step on a running mission of the shipped
// definition files over the data tests' field, with the build window open
// and the pointer dragging across free upland, so that every step re-fills
// the window for the spot under the pointer. Target: under 0.1 ms a step.

#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>

#include "hud/HudFixture.h"
#include "hud/win/BuildHudWindow.h"

namespace {

void BM_HudFrameStepWithBuildWindow(benchmark::State& state) {
  hud::test::HudMission hud;
  hud.frame();
  const platform::display::Point open = hud.tileCentre(8, 15);
  hud.press(open.x, open.y);
  if (!hud.manager().winBuild->isShowed()) throw std::runtime_error("the build window did not open");
  // Spots of the lower grass the pointer drags over, a tile apart.
  std::array<platform::display::Point, 4> spots{hud.tileCentre(8, 15), hud.tileCentre(9, 15), hud.tileCentre(9, 16),
                                                hud.tileCentre(8, 16)};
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
