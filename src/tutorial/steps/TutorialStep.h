#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tutorial/ITutorial.h"
#include "tutorial/steps/LayerLink.h"
#include "veltmark/core/VltBaseObject.h"

namespace veltmark::graphic {
class IVltViewManager;
}

namespace tutorial {

class TutorialManager;
class TutorialView;

// What every tutorial step shares: the manager that made it and the one
// panel it may hold. A step subscribes to the manager's signals in its
// constructor and unsubscribes in its customDispose; it completes through
// the manager's setCompleted, which disposes it from within its own call.
class TutorialStep : public veltmark::core::VltBaseObject, public virtual ITutorial {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ViewManagerPtr = std::shared_ptr<veltmark::graphic::IVltViewManager>;

  explicit TutorialStep(TutorialManager* manager) : m_tutorialManager(manager) {}

  void resize() override {}

  const std::shared_ptr<TutorialView>& get_tutorialView() const { return m_tutorialView; }

 protected:
  // Makes the panel of record `id` with the view manager and puts its holder
  // into the layer; false (nothing made) without a manager, layer or view
  // manager.
  bool makePanel(std::int32_t id, const std::string& title, const std::optional<std::string>& info,
                 const ViewManagerPtr& viewManager, const LayerLink::ContainerPtr& layer);
  // Ticks the panel; true when it has just finished hiding.
  bool processPanel(double dt);
  void hidePanel();
  void resizePanel();
  void disposePanel();
  // Reports the step completed (the manager disposes it during the call).
  void complete(std::int32_t id);

  TutorialManager* m_tutorialManager;
  std::shared_ptr<TutorialView> m_tutorialView;
};

}  // namespace tutorial
