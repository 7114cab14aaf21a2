/*
 * Prompts the player to start the battle in level 1 and completes step 9 once the prompt has gone.
 * Handlers gather the level, the layer, the tower count and whether a battle has begun; the tick
 * combines them and builds the panel when all of them fit. A called or arriving wave hides the
 * panel, and the tick completes the step when processPanel returns true.
 */
#include "tutorial/steps/TutorialMission1Attack.h"

#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/tdengine/actor/Tower.h"

namespace tutorial {

TutorialMission1Attack::TutorialMission1Attack(TutorialManager* manager) : TutorialStep(manager) {
  m_tutorialManager->signalMissionLayer.addSlot(this, &TutorialMission1Attack::onMissionLayer);
  m_tutorialManager->signalMapPlayLevel.addSlot(this, &TutorialMission1Attack::onPlayLevel);
  m_tutorialManager->signalMissionTowerBuilded.addSlot(this, &TutorialMission1Attack::onTowerBuilded);
  m_tutorialManager->signalMissionAttack.addSlot(this, &TutorialMission1Attack::onAttack);
  m_tutorialManager->signalMissionWaveCalled.addSlot(this, &TutorialMission1Attack::onWaveCalled);
  m_tutorialManager->signalStatisticLayer.addSlot(this, &TutorialMission1Attack::onStatisticLayer);
}

void TutorialMission1Attack::onMissionLayer(ViewPtr container, ViewManagerPtr viewManager,
                                            ViewPtr /*insideMap*/) {
  disposePanel();
  // Cleared for each announced mission, or a wave of the previous one would keep the prompt away.
  m_battleBegun = false;
  m_container.set(container);
  m_vm = std::move(viewManager);
}

// The level comes from the map's signal, not from the mission layer; until one is started m_level
// is -1 and no panel is built.
void TutorialMission1Attack::onPlayLevel(std::int32_t level, bool /*isDay*/) { m_level = level; }

void TutorialMission1Attack::onTowerBuilded(std::shared_ptr<veltmark::tdengine::Tower> /*tower*/,
                                            std::int32_t towersStanding) {
  // The handler only sets the flag; the panel itself waits for the next tick.
  if (towersStanding >= 3) show = true;
}

void TutorialMission1Attack::customProcess(double dt) {
  if (m_container.isSet() && m_level == 1 && !m_tutorialView && show && !m_battleBegun) {
    if (makePanel(9, text::TextRes::instance().TUTORIAL_START_BATTLE_TITLE(), std::nullopt, m_vm,
                  m_container.get())) {
      // Cleared only after the panel was made, so a failed attempt is repeated on the next tick
      // and a successful one is not.
      m_container.reset();
      m_vm.reset();
    }
  }
  if (processPanel(dt)) complete(9);
  VltBaseObject::customProcess(dt);
}

void TutorialMission1Attack::onAttack(std::int32_t /*wave*/) { onWaveCalled(); }

// The tip has done its work once the wave is called: it goes then, not when
// the wave arrives a moment later.
void TutorialMission1Attack::onWaveCalled() {
  // Set even when no panel is up, so that a third tower built during the battle does not bring the
  // prompt.
  m_battleBegun = true;
  hidePanel();
}

void TutorialMission1Attack::onStatisticLayer(ViewPtr /*layer*/, ViewManagerPtr /*viewManager*/) {
  // The results screen ends the step at once, without waiting for processPanel. If no panel is up,
  // the step stays live for a later mission.
  if (m_tutorialView) complete(9);
}

void TutorialMission1Attack::hide() { disposePanel(); }

void TutorialMission1Attack::customDispose() {
  if (m_tutorialManager != nullptr) {
    m_tutorialManager->signalMissionLayer.removeSlot(this, &TutorialMission1Attack::onMissionLayer);
    m_tutorialManager->signalMapPlayLevel.removeSlot(this, &TutorialMission1Attack::onPlayLevel);
    m_tutorialManager->signalMissionTowerBuilded.removeSlot(this, &TutorialMission1Attack::onTowerBuilded);
    m_tutorialManager->signalMissionAttack.removeSlot(this, &TutorialMission1Attack::onAttack);
    m_tutorialManager->signalMissionWaveCalled.removeSlot(this, &TutorialMission1Attack::onWaveCalled);
    m_tutorialManager->signalStatisticLayer.removeSlot(this, &TutorialMission1Attack::onStatisticLayer);
  }
  m_tutorialManager = nullptr;
  m_container.reset();
  m_vm.reset();
  disposePanel();
  VltBaseObject::customDispose();
}

}  // namespace tutorial
