#pragma once

#include <cstdint>

#include "tutorial/steps/TutorialStep.h"

namespace tutorial {

// "START HERE!" beside the first level's flag on the campaign map, until the
// player starts that level.
class TutorialMapStartHere : public TutorialStep {
 public:
  static constexpr std::int32_t ID = 1;

  explicit TutorialMapStartHere(TutorialManager* manager);

  // Drops the panel at once, without completing the step.
  void hide();
  void onMapLayer(ViewPtr layer, ViewManagerPtr viewManager);
  void onLevelChoosed(std::int32_t level, bool isDay);

 protected:
  void customDispose() override;
  void customProcess(double dt) override;
};

}  // namespace tutorial
