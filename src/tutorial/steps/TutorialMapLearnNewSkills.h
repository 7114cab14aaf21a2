#pragma once

#include <cstdint>

#include "tutorial/steps/TutorialStep.h"

namespace tutorial {

// "LEARN NEW SKILLS!" above the campaign map's skills button from rank 2 on,
// until the player presses that button.
class TutorialMapLearnNewSkills : public TutorialStep {
 public:
  static constexpr std::int32_t ID = 2;

  explicit TutorialMapLearnNewSkills(TutorialManager* manager);

  // Drops the panel at once, without completing the step.
  void hide();
  void resize() override { resizePanel(); }
  void onMapLayer(ViewPtr layer, ViewManagerPtr viewManager);
  void onRank(std::int32_t rank);
  void onSkillButton();

 protected:
  void customDispose() override;
  void customProcess(double dt) override;

 private:
  LayerLink m_container;
  ViewManagerPtr m_vm;
  std::int32_t m_rank = 0;
};

}  // namespace tutorial
