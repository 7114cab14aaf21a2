/*
 * Shows a panel on the skills screen and completes the step under the id that the derived class
 * handed over. onSkillsLayer and onRank supply what customProcess needs to make the panel,
 * onSkillTapSkill starts its shrink, and customProcess reports completion after that. The derived
 * classes add nothing but their id and title.
 */
#include "tutorial/steps/TutorialSkillsTapRace.h"

#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"

namespace tutorial {

TutorialSkillsTapRace::TutorialSkillsTapRace(TutorialManager* manager, std::int32_t id)
    : TutorialStep(manager), m_id(id) {
  m_tutorialManager->signalSkillsLayer.addSlot(this, &TutorialSkillsTapRace::onSkillsLayer);
  m_tutorialManager->signalMapRank.addSlot(this, &TutorialSkillsTapRace::onRank);
  m_tutorialManager->signalSkillsTapSkill.addSlot(this, &TutorialSkillsTapRace::onSkillTapSkill);
}

void TutorialSkillsTapRace::onSkillsLayer(ViewPtr layer, ViewManagerPtr viewManager) {
  disposePanel();
  m_container.set(layer);
  m_vm = std::move(viewManager);
}

void TutorialSkillsTapRace::onRank(std::int32_t rank) { m_rank = rank; }

void TutorialSkillsTapRace::onSkillTapSkill(std::int32_t skill) {
  // A tap before the panel exists has no effect and is not remembered.
  if (skill == 0) hidePanel();
}

// With the panel gone, processPanel returns false, so no completion follows.
void TutorialSkillsTapRace::hide() { disposePanel(); }

void TutorialSkillsTapRace::customProcess(double dt) {
  // A rank of 1 is not enough; the layer is kept until a later onRank brings 2 or more.
  if (m_container.isSet() && m_rank > 1 && !m_tutorialView) {
    if (makePanel(m_id, title(), std::nullopt, m_vm, m_container.get())) {
      // This limits the step to one panel for each layer signal. If the layer were kept, the tick
      // after hide would make the panel again.
      m_container.reset();
      m_vm.reset();
    }
  }
  if (processPanel(dt)) complete(m_id);
  VltBaseObject::customProcess(dt);
}

void TutorialSkillsTapRace::customDispose() {
  if (m_tutorialManager != nullptr) {
    m_tutorialManager->signalSkillsLayer.removeSlot(this, &TutorialSkillsTapRace::onSkillsLayer);
    m_tutorialManager->signalMapRank.removeSlot(this, &TutorialSkillsTapRace::onRank);
    m_tutorialManager->signalSkillsTapSkill.removeSlot(this, &TutorialSkillsTapRace::onSkillTapSkill);
  }
  m_tutorialManager = nullptr;
  m_container.reset();
  m_vm.reset();
  disposePanel();
  VltBaseObject::customDispose();
}

std::string TutorialSkillsTapOrcs::title() const {
  return text::TextRes::instance().TUTORIAL_TAP_HERE_DOTS_TITLE();
}
// The undead and demon steps share one text and differ in their ids.
std::string TutorialSkillsTapUndead::title() const {
  return text::TextRes::instance().TUTORIAL_OR_HERE_TITLE();
}
std::string TutorialSkillsTapDemons::title() const {
  return text::TextRes::instance().TUTORIAL_OR_HERE_TITLE();
}

}  // namespace tutorial
