/*
 * Shows a one-time tip on the campaign map and completes step 2 once it has been dismissed. The
 * signal handlers only store the layer, view manager and rank or start hiding the panel; the tick
 * builds the panel when both conditions hold and completes the step when processPanel returns
 * true. So layer and rank may arrive in either order.
 */
#include "tutorial/steps/TutorialMapLearnNewSkills.h"

#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"

namespace tutorial {

TutorialMapLearnNewSkills::TutorialMapLearnNewSkills(TutorialManager* manager) : TutorialStep(manager) {
  m_tutorialManager->signalMapLayer.addSlot(this, &TutorialMapLearnNewSkills::onMapLayer);
  m_tutorialManager->signalMapRank.addSlot(this, &TutorialMapLearnNewSkills::onRank);
  m_tutorialManager->signalMapSkillButton.addSlot(this, &TutorialMapLearnNewSkills::onSkillButton);
}

void TutorialMapLearnNewSkills::onMapLayer(ViewPtr layer, ViewManagerPtr viewManager) {
  disposePanel();
  m_container.set(layer);
  m_vm = std::move(viewManager);
}

void TutorialMapLearnNewSkills::onRank(std::int32_t rank) { m_rank = rank; }

void TutorialMapLearnNewSkills::onSkillButton() { hidePanel(); }

void TutorialMapLearnNewSkills::hide() { disposePanel(); }

void TutorialMapLearnNewSkills::customProcess(double dt) {
  // Rank 1 builds nothing, rank 2 does. If makePanel fails, the links stay set and the next tick
  // tries again.
  if (m_container.isSet() && m_rank > 1 && !m_tutorialView) {
    const auto& texts = text::TextRes::instance();
    if (makePanel(2, texts.TUTORIAL_LEARN_NEW_SKILLS_TITLE(), texts.TUTORIAL_LEARN_NEW_SKILLS_INFO(), m_vm,
                  m_container.get())) {
      // With the link cleared, isSet is false, so no second panel is built until the map announces
      // a layer again.
      m_container.reset();
      m_vm.reset();
    }
  }
  if (processPanel(dt)) complete(2);
  VltBaseObject::customProcess(dt);
}

void TutorialMapLearnNewSkills::customDispose() {
  if (m_tutorialManager != nullptr) {
    m_tutorialManager->signalMapLayer.removeSlot(this, &TutorialMapLearnNewSkills::onMapLayer);
    m_tutorialManager->signalMapRank.removeSlot(this, &TutorialMapLearnNewSkills::onRank);
    m_tutorialManager->signalMapSkillButton.removeSlot(this, &TutorialMapLearnNewSkills::onSkillButton);
  }
  m_tutorialManager = nullptr;
  m_container.reset();
  m_vm.reset();
  disposePanel();
  VltBaseObject::customDispose();
}

}  // namespace tutorial
