#pragma once

#include <cstdint>

#include "tutorial/steps/TutorialStep.h"

namespace tutorial {

// "CLICK TO IMPROVE" beside the add-point button while skill 0 of a tree is
// selected, from rank 2 on; completes once three points are spent in all and
// its panel has shrunk away.
class TutorialSkillsAddedPoints : public TutorialStep {
 public:
  static constexpr std::int32_t ID = 7;

  explicit TutorialSkillsAddedPoints(TutorialManager* manager);

  // Drops the panel at once and forgets the selection.
  void freeView();
  void onSkillsLayer(ViewPtr layer, ViewManagerPtr viewManager);
  void onRank(std::int32_t rank);
  void onSkillTapSkillAdd(std::int32_t total);
  void onSkillTapSkill(std::int32_t skill);
  void onSkillDeselect();

 protected:
  void customDispose() override;
  void customProcess(double dt) override;

 private:
  LayerLink m_container;
  ViewManagerPtr m_vm;
  std::int32_t m_rank = 0;
  bool m_save = false;
  bool m_tapFirstSkill = false;
};

}  // namespace tutorial
