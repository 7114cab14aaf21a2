#pragma once

#include <memory>
#include <vector>

#include "platform/display/Geometry.h"
#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace veltmark::gui::hint {

class HintWindow;

// Hint windows kept by index and shown on one container. An index that
// names no window is ignored by every operation.
class HintLayer : public core::VltDisposableObject {
 public:
  using Rect = platform::display::Rectangle;
  using WindowPtr = std::shared_ptr<HintWindow>;

  explicit HintLayer(std::shared_ptr<graphic::VltViewObjectContainer> layer);

  int addHintWindow(const WindowPtr& window);
  WindowPtr getHintWindow(int index) const;
  void showHinWindowtAtObject(graphic::VltViewObject* object, const WindowPtr& window);
  void showHintWindowAtRect(const Rect& rect, const WindowPtr& window);
  void showHintAtObject(graphic::VltViewObject* object, int index);
  void showHintAtRect(const Rect& rect, int index);
  // Whether the window's view is attached, whatever its visibility.
  bool IsVisible(int index) const;
  // A negative index detaches every child of the container.
  void hideHint(int index = -1);

  const std::shared_ptr<graphic::VltViewObjectContainer>& get_image() const { return image; }

 protected:
  void customDispose() override;

  std::vector<WindowPtr> m_hintsWindow;
  std::shared_ptr<graphic::VltViewObjectContainer> image;
};

}  // namespace veltmark::gui::hint
