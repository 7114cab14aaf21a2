/*
 * Gives the steps their common panel handling: making, ticking, hiding and dropping the one panel,
 * and reporting completion. Apart from makePanel, the panel methods do nothing without a panel, so
 * steps can call them in any state.
 */
#include "tutorial/steps/TutorialStep.h"

#include "tutorial/TutorialManager.h"
#include "tutorial/steps/TutorialView.h"
#include "veltmark/graphic/IVltViewManager.h"

namespace tutorial {

// A panel already held would be replaced without being disposed, so callers check that
// m_tutorialView is empty first.
bool TutorialStep::makePanel(std::int32_t id, const std::string& title,
                             const std::optional<std::string>& info, const ViewManagerPtr& viewManager,
                             const LayerLink::ContainerPtr& layer) {
  if (m_tutorialManager == nullptr || !viewManager || !layer || layer->get_disposed()) return false;
  m_tutorialView = veltmark::core::create<TutorialView>(*m_tutorialManager, id, title, info, *viewManager);
  if (m_tutorialView->image) layer->addChild(m_tutorialView->image);
  return true;
}

bool TutorialStep::processPanel(double dt) {
  if (!m_tutorialView) return false;
  m_tutorialView->process(dt);
  // Stays true on later ticks as well, until the panel is dropped.
  return m_tutorialView->isHided;
}

void TutorialStep::hidePanel() {
  if (m_tutorialView) m_tutorialView->hide();
}

void TutorialStep::resizePanel() {
  if (m_tutorialView) m_tutorialView->resize();
}

void TutorialStep::disposePanel() {
  if (!m_tutorialView) return;
  // Disposing comes before the release because others may share the panel through
  // get_tutorialView.
  m_tutorialView->dispose();
  m_tutorialView.reset();
}

void TutorialStep::complete(std::int32_t id) {
  if (m_tutorialManager != nullptr) m_tutorialManager->setCompleted(id);
}

}  // namespace tutorial
