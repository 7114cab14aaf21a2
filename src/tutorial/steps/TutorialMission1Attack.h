#pragma once

#include <cstdint>
#include <memory>

#include "tutorial/steps/TutorialStep.h"

namespace veltmark::tdengine {
class Tower;
}

namespace tutorial {

// In level 1, once three towers stand: "START BATTLE!" near the lower right
// until the player calls the wave (or it comes by itself). A mission whose
// battle has begun before the third tower never shows it.
class TutorialMission1Attack : public TutorialStep {
 public:
  static constexpr std::int32_t ID = 9;

  explicit TutorialMission1Attack(TutorialManager* manager);

  // Drops the panel at once, without completing the step.
  void hide();
  void resize() override { resizePanel(); }

  void onMissionLayer(ViewPtr container, ViewManagerPtr viewManager, ViewPtr insideMap);
  void onPlayLevel(std::int32_t level, bool isDay);
  void onTowerBuilded(std::shared_ptr<veltmark::tdengine::Tower> tower, std::int32_t towersStanding);
  void onAttack(std::int32_t wave);
  void onWaveCalled();
  void onStatisticLayer(ViewPtr layer, ViewManagerPtr viewManager);

 protected:
  void customDispose() override;
  void customProcess(double dt) override;

 private:
  bool show = false;
  // The battle of the current mission has begun: called or come.
  bool m_battleBegun = false;
  LayerLink m_container;
  ViewManagerPtr m_vm;
  std::int32_t m_level = -1;
};

}  // namespace tutorial
