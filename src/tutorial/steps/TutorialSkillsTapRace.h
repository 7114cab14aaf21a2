#pragma once

#include <cstdint>
#include <string>

#include "tutorial/steps/TutorialStep.h"

namespace tutorial {

// A panel beside skill 0 of one race tree on the skills screen, from rank 2
// on; a tap on skill 0 of any tree hides it and completes the step once it
// has shrunk away. The three race steps differ only in their id and title.
class TutorialSkillsTapRace : public TutorialStep {
 public:
  // Drops the panel at once, without completing the step.
  void hide();
  void onSkillsLayer(ViewPtr layer, ViewManagerPtr viewManager);
  void onRank(std::int32_t rank);
  void onSkillTapSkill(std::int32_t skill);

 protected:
  TutorialSkillsTapRace(TutorialManager* manager, std::int32_t id);
  virtual std::string title() const = 0;

  void customDispose() override;
  void customProcess(double dt) override;

 private:
  std::int32_t m_id;
  LayerLink m_container;
  ViewManagerPtr m_vm;
  std::int32_t m_rank = 0;
};

// "CLICK HERE..." on the orc tree.
class TutorialSkillsTapOrcs : public TutorialSkillsTapRace {
 public:
  static constexpr std::int32_t ID = 3;
  explicit TutorialSkillsTapOrcs(TutorialManager* manager) : TutorialSkillsTapRace(manager, ID) {}

 protected:
  std::string title() const override;
};

// "... OR HERE" on the undead tree.
class TutorialSkillsTapUndead : public TutorialSkillsTapRace {
 public:
  static constexpr std::int32_t ID = 4;
  explicit TutorialSkillsTapUndead(TutorialManager* manager) : TutorialSkillsTapRace(manager, ID) {}

 protected:
  std::string title() const override;
};

// "... OR HERE" on the demon tree.
class TutorialSkillsTapDemons : public TutorialSkillsTapRace {
 public:
  static constexpr std::int32_t ID = 5;
  explicit TutorialSkillsTapDemons(TutorialManager* manager) : TutorialSkillsTapRace(manager, ID) {}

 protected:
  std::string title() const override;
};

}  // namespace tutorial
