#pragma once

#include <memory>
#include <optional>

#include "platform/display/Geometry.h"
#include "veltmark/core/VltBaseObject.h"

namespace render {
class KX5VisualManager;
}

namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace gui::item {

// A vertical bar that shows where a scrolled content stands: a track and a
// thumb as long as the visible share of the content. It takes no input and
// hides itself while the content fits in the window; a content pulled past
// an edge shortens the thumb against that end of the track.
class ScrollBar : public veltmark::core::VltBaseObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

  ScrollBar(const ViewPtr& fore, const ViewPtr& back, render::KX5VisualManager& visualManager);

  bool get_enable() const { return m_enable; }
  bool set_enable(bool on);
  const ViewPtr& get_viewObject() const { return m_viewObject; }
  const ViewPtr& set_viewObject(const ViewPtr& content);
  void update();

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;
  double scale_y = 1;
  // The viewing window, the same as the scroller's.
  std::optional<platform::display::Rectangle> viewRectangleGlobal;

  const ViewPtr& get_fore() const { return m_fore; }
  const ViewPtr& get_back() const { return m_back; }

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  bool m_enable = false;
  ViewPtr m_back;
  ViewPtr m_fore;
  double m_backHeight = 0;
  double m_foreHeight = 0;
  platform::display::Point m_globalOffset;
  platform::display::Rectangle m_globalViewObjectRect;
  ViewPtr m_viewObject;
};

}  // namespace gui::item
