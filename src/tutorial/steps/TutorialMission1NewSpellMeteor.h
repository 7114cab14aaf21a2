#pragma once

#include <cstdint>
#include <string>

#include "tutorial/steps/TutorialStep.h"

namespace tutorial {

// In level 1, five seconds after the meteor spell became available: "NEW
// SPELL" with how to cast it, right of the centre, until the player picks
// the meteor. A player who picks it before the panel came up is done.
class TutorialMission1NewSpellMeteor : public TutorialStep {
 public:
  static constexpr std::int32_t ID = 11;
  static constexpr double SHOW_DELAY = 5.0;

  explicit TutorialMission1NewSpellMeteor(TutorialManager* manager);

  // Drops the panel and the countdown, without completing the step.
  void hide();
  void resize() override { resizePanel(); }

  void onMissionLayer(ViewPtr container, ViewManagerPtr viewManager, ViewPtr insideMap);
  void onPlayLevel(std::int32_t level, bool isDay);
  void onNewSpell(std::string spellId);
  void onUseSpell(std::string spellId);
  void onStatisticLayer(ViewPtr layer, ViewManagerPtr viewManager);

  double get_showTime() const { return m_showTime; }

 protected:
  void customDispose() override;
  void customProcess(double dt) override;

 private:
  LayerLink m_container;
  ViewManagerPtr m_vm;
  std::int32_t m_level = -1;
  double m_showTime = 0;
  std::int32_t spellUsedCounter = 0;
};

}  // namespace tutorial
