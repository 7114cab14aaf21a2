/*
 * Shows a one-time tip on the campaign map as soon as the map announces its layer, and completes
 * step 1 after level 1 is started. The panel is built right in the signal handler, so no layer or
 * view manager is kept between ticks.
 */
#include "tutorial/steps/TutorialMapStartHere.h"

#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"

namespace tutorial {

TutorialMapStartHere::TutorialMapStartHere(TutorialManager* manager) : TutorialStep(manager) {
  m_tutorialManager->signalMapLayer.addSlot(this, &TutorialMapStartHere::onMapLayer);
  m_tutorialManager->signalMapPlayLevel.addSlot(this, &TutorialMapStartHere::onLevelChoosed);
}

void TutorialMapStartHere::onMapLayer(ViewPtr layer, ViewManagerPtr viewManager) {
  disposePanel();
  // A null layer means the map is going: the old panel is already dropped and nothing replaces it.
  if (!layer) return;
  LayerLink link;
  link.set(layer);
  makePanel(1, text::TextRes::instance().TUTORIAL_START_HERE_TITLE(), std::nullopt, viewManager, link.get());
}

void TutorialMapStartHere::onLevelChoosed(std::int32_t level, bool /*isDay*/) {
  // Starting level 2, for example, leaves the panel and the step as they are.
  if (level == 1) hidePanel();
}

void TutorialMapStartHere::hide() { disposePanel(); }

void TutorialMapStartHere::customProcess(double dt) {
  if (processPanel(dt)) complete(1);
  VltBaseObject::customProcess(dt);
}

void TutorialMapStartHere::customDispose() {
  if (m_tutorialManager != nullptr) {
    m_tutorialManager->signalMapLayer.removeSlot(this, &TutorialMapStartHere::onMapLayer);
    m_tutorialManager->signalMapPlayLevel.removeSlot(this, &TutorialMapStartHere::onLevelChoosed);
  }
  m_tutorialManager = nullptr;
  disposePanel();
  VltBaseObject::customDispose();
}

}  // namespace tutorial
