#pragma once

#include <cstdint>
#include <string>

#include "tutorial/steps/TutorialStep.h"

namespace tutorial {

// In level 1, once a letter has arrived: "CLICK HERE" near the top left
// until the player opens a letter; every way out of the mission while the
// panel stands completes the step.
class TutorialMission1FirstLetter : public TutorialStep {
 public:
  static constexpr std::int32_t ID = 10;

  explicit TutorialMission1FirstLetter(TutorialManager* manager);

  // Drops the panel and completes the step.
  void hide();
  void resize() override { resizePanel(); }

  void onMissionLayer(ViewPtr container, ViewManagerPtr viewManager, ViewPtr insideMap);
  void onPlayLevel(std::int32_t level, bool isDay);
  void onLetter(std::string code, bool shown);
  void onStatisticLayer(ViewPtr layer, ViewManagerPtr viewManager);
  void onMissionAttack(std::int32_t wave);
  void onMissionQuit();

 protected:
  void customDispose() override;
  void customProcess(double dt) override;

 private:
  LayerLink m_container;
  ViewManagerPtr m_vm;
  bool m_missionAttack = false;
  std::int32_t m_level = -1;
  bool m_letter = false;
};

}  // namespace tutorial
