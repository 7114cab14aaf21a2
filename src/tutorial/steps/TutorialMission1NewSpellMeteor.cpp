/*
 * Counts down after the meteor spell is announced, then shows a panel about it in level 1 and
 * records step 11. onNewSpell starts the countdown, customProcess runs it and makes the panel, and
 * onUseSpell or the statistic layer brings the step to its end. m_showTime above zero means a
 * countdown is pending, and a non-zero spellUsedCounter rules the panel out for good.
 */
#include "tutorial/steps/TutorialMission1NewSpellMeteor.h"

#include "ids/SPELL_ID.h"
#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"

namespace tutorial {

TutorialMission1NewSpellMeteor::TutorialMission1NewSpellMeteor(TutorialManager* manager)
    : TutorialStep(manager) {
  m_tutorialManager->signalMissionLayer.addSlot(this, &TutorialMission1NewSpellMeteor::onMissionLayer);
  m_tutorialManager->signalMapPlayLevel.addSlot(this, &TutorialMission1NewSpellMeteor::onPlayLevel);
  m_tutorialManager->signalMissionNewSpell.addSlot(this, &TutorialMission1NewSpellMeteor::onNewSpell);
  m_tutorialManager->signalMissionSpellUse.addSlot(this, &TutorialMission1NewSpellMeteor::onUseSpell);
  m_tutorialManager->signalStatisticLayer.addSlot(this, &TutorialMission1NewSpellMeteor::onStatisticLayer);
}

void TutorialMission1NewSpellMeteor::onPlayLevel(std::int32_t level, bool /*isDay*/) { m_level = level; }

void TutorialMission1NewSpellMeteor::onMissionLayer(ViewPtr container, ViewManagerPtr viewManager,
                                                    ViewPtr /*insideMap*/) {
  // A new mission drops a standing panel without completing the step, and the new layer is still
  // stored below. A countdown that has not yet produced a panel keeps its remaining time.
  if (m_tutorialView) {
    disposePanel();
    m_showTime = 0;
  }
  m_container.set(container);
  m_vm = std::move(viewManager);
}

void TutorialMission1NewSpellMeteor::onNewSpell(std::string spellId) {
  // A repeated announcement starts the wait again from the full five seconds.
  if (spellId == ids::SPELL_ID::Meteor) m_showTime = SHOW_DELAY;
}

void TutorialMission1NewSpellMeteor::onUseSpell(std::string spellId) {
  // The level is not checked here, so using the meteor in another level counts too.
  if (spellId != ids::SPELL_ID::Meteor) return;
  ++spellUsedCounter;
  m_showTime = 0;
  if (m_tutorialView) {
    // Completion waits for the shrink: customProcess reports it once processPanel returns true.
    hidePanel();
    return;
  }
  // The player knows the spell before being shown it: nothing left to teach.
  complete(11);
}

void TutorialMission1NewSpellMeteor::customProcess(double dt) {
  // The countdown runs only while the mission it was started for is shown:
  // a layer that is gone holds it until the next mission's layers come.
  const auto container = m_container.get();
  if (container && m_level == 1 && m_showTime > 0 && !m_tutorialView && spellUsedCounter == 0) {
    m_showTime -= dt;
    // With ticks of 2 seconds the time goes 5, 3, 1, -1, and the third tick makes the panel.
    // Setting it to zero first means one attempt per countdown, whether or not makePanel succeeds.
    if (m_showTime <= 0) {
      m_showTime = 0;
      const auto& texts = text::TextRes::instance();
      if (makePanel(11, texts.TUTORIAL_NEW_SPELL_METEOR_TITLE(), texts.TUTORIAL_NEW_SPELL_METEOR_INFO(), m_vm,
                    container)) {
        // With the layer forgotten, another panel needs both a new mission layer and a new
        // countdown.
        m_container.reset();
        m_vm.reset();
      }
    }
  }
  if (processPanel(dt)) complete(11);
  VltBaseObject::customProcess(dt);
}

void TutorialMission1NewSpellMeteor::onStatisticLayer(ViewPtr /*layer*/, ViewManagerPtr /*viewManager*/) {
  // The panel is not removed here; the disposal that complete sets off takes it away through hide.
  if (m_tutorialView) complete(11);
}

void TutorialMission1NewSpellMeteor::hide() {
  if (!m_tutorialView) return;
  disposePanel();
  m_showTime = 0;
}

void TutorialMission1NewSpellMeteor::customDispose() {
  if (m_tutorialManager != nullptr) {
    m_tutorialManager->signalMissionLayer.removeSlot(this, &TutorialMission1NewSpellMeteor::onMissionLayer);
    m_tutorialManager->signalMapPlayLevel.removeSlot(this, &TutorialMission1NewSpellMeteor::onPlayLevel);
    m_tutorialManager->signalMissionNewSpell.removeSlot(this, &TutorialMission1NewSpellMeteor::onNewSpell);
    m_tutorialManager->signalMissionSpellUse.removeSlot(this, &TutorialMission1NewSpellMeteor::onUseSpell);
    m_tutorialManager->signalStatisticLayer.removeSlot(this,
                                                       &TutorialMission1NewSpellMeteor::onStatisticLayer);
  }
  m_container.reset();
  m_vm.reset();
  // Disposal by itself does not record the step, because hide drops the panel without calling
  // complete.
  hide();
  m_tutorialManager = nullptr;
  VltBaseObject::customDispose();
}

}  // namespace tutorial
