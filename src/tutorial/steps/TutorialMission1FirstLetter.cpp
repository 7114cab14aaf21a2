/*
 * Shows a tutorial panel in level 1 and records step 10 when it is over. Signals from the tutorial
 * manager deliver the level, the mission layer and the letter in whatever order they come, and
 * customProcess makes the panel on the first tick that finds them together. The handlers then test
 * m_tutorialView to tell a standing panel from a step still waiting. Completion goes through
 * complete, during which the manager disposes the step, so customDispose can run inside a handler.
 */
#include "tutorial/steps/TutorialMission1FirstLetter.h"

#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"

namespace tutorial {

TutorialMission1FirstLetter::TutorialMission1FirstLetter(TutorialManager* manager) : TutorialStep(manager) {
  m_tutorialManager->signalMissionLayer.addSlot(this, &TutorialMission1FirstLetter::onMissionLayer);
  m_tutorialManager->signalMapPlayLevel.addSlot(this, &TutorialMission1FirstLetter::onPlayLevel);
  m_tutorialManager->signalMissionLetter.addSlot(this, &TutorialMission1FirstLetter::onLetter);
  m_tutorialManager->signalStatisticLayer.addSlot(this, &TutorialMission1FirstLetter::onStatisticLayer);
  m_tutorialManager->signalMissionAttack.addSlot(this, &TutorialMission1FirstLetter::onMissionAttack);
  m_tutorialManager->signalMissionQuit.addSlot(this, &TutorialMission1FirstLetter::onMissionQuit);
}

void TutorialMission1FirstLetter::onPlayLevel(std::int32_t level, bool /*isDay*/) { m_level = level; }

void TutorialMission1FirstLetter::onMissionLayer(ViewPtr container, ViewManagerPtr viewManager,
                                                 ViewPtr /*insideMap*/) {
  if (m_tutorialView) {
    // A new mission start while the panel stands: the step is done.
    disposePanel();
    complete(10);
    return;
  }
  m_container.set(container);
  m_vm = std::move(viewManager);
}

void TutorialMission1FirstLetter::onLetter(std::string /*code*/, bool shown) {
  // The flag outlives the letter itself: a later call with shown false leaves it set, so the panel
  // can still come once the level and layer are known.
  if (shown) m_letter = true;
  // This starts the shrink; customProcess completes the step when the shrink has ended.
  if (m_tutorialView && !shown) hidePanel();
}

void TutorialMission1FirstLetter::customProcess(double dt) {
  if (m_container.isSet() && m_level == 1 && m_letter && !m_tutorialView) {
    if (makePanel(10, text::TextRes::instance().TUTORIAL_LETTER_TAP_HERE_TITLE(), std::nullopt, m_vm,
                  m_container.get())) {
      // Giving up the layer and view manager keeps this mission from getting a second panel. After
      // a failed makePanel they stay, so the next tick tries again.
      m_container.reset();
      m_vm.reset();
    }
  }
  if (processPanel(dt)) complete(10);
  VltBaseObject::customProcess(dt);
}

void TutorialMission1FirstLetter::onMissionAttack(std::int32_t /*wave*/) {
  // An attack that began before the panel stood leaves the flag false, and onMissionQuit then
  // removes the panel itself.
  if (m_tutorialView) m_missionAttack = true;
}

void TutorialMission1FirstLetter::onMissionQuit() {
  if (!m_tutorialView) {
    // Without this, a letter from the mission just left would bring up the panel in the next one.
    m_letter = false;
    return;
  }
  // Either way the step completes: after the attack began its disposal
  // takes the panel (and reports it once more, recorded once), before it the
  // panel goes first.
  if (m_missionAttack) {
    complete(10);
    return;
  }
  disposePanel();
  m_letter = false;
  complete(10);
}

void TutorialMission1FirstLetter::onStatisticLayer(ViewPtr /*layer*/, ViewManagerPtr /*viewManager*/) {
  if (m_tutorialView) complete(10);
}

void TutorialMission1FirstLetter::hide() {
  if (!m_tutorialView) return;
  disposePanel();
  complete(10);
}

void TutorialMission1FirstLetter::customDispose() {
  if (m_tutorialManager != nullptr) {
    m_tutorialManager->signalMissionLayer.removeSlot(this, &TutorialMission1FirstLetter::onMissionLayer);
    m_tutorialManager->signalMapPlayLevel.removeSlot(this, &TutorialMission1FirstLetter::onPlayLevel);
    m_tutorialManager->signalMissionLetter.removeSlot(this, &TutorialMission1FirstLetter::onLetter);
    m_tutorialManager->signalStatisticLayer.removeSlot(this, &TutorialMission1FirstLetter::onStatisticLayer);
    m_tutorialManager->signalMissionAttack.removeSlot(this, &TutorialMission1FirstLetter::onMissionAttack);
    m_tutorialManager->signalMissionQuit.removeSlot(this, &TutorialMission1FirstLetter::onMissionQuit);
  }
  m_container.reset();
  m_vm.reset();
  // A disposal that finds the panel standing also counts as completion. The panel goes first so
  // that code re-entered through complete finds none, and the manager pointer is cleared only
  // afterwards because complete does nothing without it.
  if (m_tutorialView) {
    disposePanel();
    complete(10);
  }
  m_tutorialManager = nullptr;
  VltBaseObject::customDispose();
}

}  // namespace tutorial
