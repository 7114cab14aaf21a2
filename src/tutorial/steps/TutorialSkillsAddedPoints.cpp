/*
 * Shows a panel while the first skill is selected and records step 7 after enough points have been
 * spent. The layer, rank and selection arrive by signal, and customProcess makes the panel when
 * they fit together. The panel may come and go several times: m_save decides whether a finished
 * shrink completes the step or just clears the way for the next panel.
 */
#include "tutorial/steps/TutorialSkillsAddedPoints.h"

#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"

namespace tutorial {

TutorialSkillsAddedPoints::TutorialSkillsAddedPoints(TutorialManager* manager) : TutorialStep(manager) {
  m_tutorialManager->signalSkillsLayer.addSlot(this, &TutorialSkillsAddedPoints::onSkillsLayer);
  m_tutorialManager->signalMapRank.addSlot(this, &TutorialSkillsAddedPoints::onRank);
  m_tutorialManager->signalSkillsTapSkillAdd.addSlot(this, &TutorialSkillsAddedPoints::onSkillTapSkillAdd);
  m_tutorialManager->signalSkillsTapSkill.addSlot(this, &TutorialSkillsAddedPoints::onSkillTapSkill);
  m_tutorialManager->signalSkillsDeselectSkill.addSlot(this, &TutorialSkillsAddedPoints::onSkillDeselect);
}

void TutorialSkillsAddedPoints::onSkillsLayer(ViewPtr layer, ViewManagerPtr viewManager) {
  // The old panel belongs to the previous layer, so it goes at once instead of shrinking. The
  // selection is forgotten too, while the rank and m_save carry over.
  disposePanel();
  m_tapFirstSkill = false;
  m_container.set(layer);
  m_vm = std::move(viewManager);
}

void TutorialSkillsAddedPoints::onRank(std::int32_t rank) { m_rank = rank; }

void TutorialSkillsAddedPoints::onSkillTapSkill(std::int32_t skill) {
  // Without experience left on the profile, a tap on skill 0 is treated like a tap on another
  // skill and hides the panel.
  if (skill == 0 && m_tutorialManager != nullptr && m_tutorialManager->getProfileXp() > 0) {
    m_tapFirstSkill = true;
    return;
  }
  hidePanel();
  m_tapFirstSkill = false;
}

void TutorialSkillsAddedPoints::onSkillTapSkillAdd(std::int32_t total) {
  // The comparison is exact: totals of 1, 2 or 4 leave both the panel and m_save alone.
  if (total != 3) return;
  hidePanel();
  // Completion is held back until the shrink ends. If no panel stands now, the flag stays set and
  // the next panel to finish shrinking completes the step.
  m_save = true;
}

void TutorialSkillsAddedPoints::onSkillDeselect() {
  hidePanel();
  m_tapFirstSkill = false;
}

void TutorialSkillsAddedPoints::freeView() {
  disposePanel();
  m_tapFirstSkill = false;
}

void TutorialSkillsAddedPoints::customProcess(double dt) {
  // The layer stays known after the panel is made: the panel comes and goes
  // while the screen stays.
  if (m_container.isSet() && m_rank > 1 && m_tapFirstSkill && !m_tutorialView)
    makePanel(7, text::TextRes::instance().TUTORIAL_IMPROVE_SKILL_TITLE(), std::nullopt, m_vm,
              m_container.get());
  // The finished panel has to be dropped here when the step goes on, since a new one is made only
  // while m_tutorialView is empty.
  if (processPanel(dt)) {
    if (m_save) {
      complete(7);
    } else {
      freeView();
    }
  }
  VltBaseObject::customProcess(dt);
}

void TutorialSkillsAddedPoints::customDispose() {
  if (m_tutorialManager != nullptr) {
    m_tutorialManager->signalSkillsLayer.removeSlot(this, &TutorialSkillsAddedPoints::onSkillsLayer);
    m_tutorialManager->signalMapRank.removeSlot(this, &TutorialSkillsAddedPoints::onRank);
    m_tutorialManager->signalSkillsTapSkillAdd.removeSlot(this,
                                                          &TutorialSkillsAddedPoints::onSkillTapSkillAdd);
    m_tutorialManager->signalSkillsTapSkill.removeSlot(this, &TutorialSkillsAddedPoints::onSkillTapSkill);
    m_tutorialManager->signalSkillsDeselectSkill.removeSlot(this,
                                                            &TutorialSkillsAddedPoints::onSkillDeselect);
  }
  // Clearing the pointer this early does no harm, as disposePanel does not use the manager and
  // this disposal reports no completion.
  m_tutorialManager = nullptr;
  m_container.reset();
  m_vm.reset();
  disposePanel();
  m_tapFirstSkill = false;
  VltBaseObject::customDispose();
}

}  // namespace tutorial
