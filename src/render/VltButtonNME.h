#pragma once

#include <memory>

#include "veltmark/graphic/IVltViewObjectNME.h"
#include "veltmark/graphic/VltTouchObject.h"
#include "veltmark/gui/VltButton.h"

namespace render {
class KX5VisualManager;
}

namespace veltmark::gui {

// The button the view manager builds: it draws its children like a
// framework-bound container, aims its touch object at its hit area (or at
// the view of its state) and follows the visual manager's pointer moves for
// its over state and the pointing cursor.
class VltButtonNME : public VltButton, public graphic::IVltViewObjectNME {
 public:
  VltButtonNME(const ViewPtr& up, const ViewPtr& down, const ViewPtr& over, const ViewPtr& disabled,
               const ViewPtr& hit);

  // Not owned; the button listens to its signalMove until disposed. The link
  // is weak: a manager that goes first is simply no longer followed.
  void set_visual_manager(render::KX5VisualManager* manager);
  graphic::VltTouchObject* get_touch() const { return m_touch.get(); }

  bool checkTouchDown(double x, double y, bool force, int touchId) override;
  bool checkTouchUp(double x, double y, bool force, int touchId) override;
  bool updateMove(double x, double y, bool force) override;
  void changeState(int state) override;
  void updateRoll(double x, double y) override;
  void render(graphic::VltRenderData& renderData, const graphic::VltMatrix& parentMatrix) override;

  // Whether the view and its ancestors are visible and its render layer takes
  // touches and is one of the two topmost layers of the manager.
  static bool IsOverrable(graphic::VltViewObject* view, render::KX5VisualManager* manager);

 protected:
  void customDispose() override;
  void aimTouch();

  std::shared_ptr<graphic::VltTouchObject> m_touch;
  std::weak_ptr<render::KX5VisualManager> visual_manager_;
};

}  // namespace veltmark::gui
