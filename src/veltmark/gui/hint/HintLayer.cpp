/*
 * Keeps hint windows in a list and shows them by attaching their views to one shared container.
 * The index-based calls look the window up and pass it to the window-based ones, which attach the
 * view and then have the window place itself. Hiding by index detaches the view but keeps the
 * window registered, so it can be shown again.
 */
#include "veltmark/gui/hint/HintLayer.h"

#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/hint/HintWindow.h"

namespace veltmark::gui::hint {

HintLayer::HintLayer(std::shared_ptr<graphic::VltViewObjectContainer> layer) : image(std::move(layer)) {}

int HintLayer::addHintWindow(const WindowPtr& window) {
  m_hintsWindow.push_back(window);
  // Within this class nothing but disposal shrinks the list, so an index stays valid until then.
  return static_cast<int>(m_hintsWindow.size()) - 1;
}

HintLayer::WindowPtr HintLayer::getHintWindow(int index) const {
  if (index < 0 || index >= static_cast<int>(m_hintsWindow.size())) return nullptr;
  return m_hintsWindow[static_cast<std::size_t>(index)];
}

void HintLayer::showHinWindowtAtObject(graphic::VltViewObject* object, const WindowPtr& window) {
  if (!window || !window->get_image() || !image || object == nullptr) return;
  // Attached before showAt, which measures the window's background in the coordinates of the
  // view's parent.
  image->addChild(window->get_image());
  const Rect target = object->getBounds(image->get_parent());
  window->showAt(target);
}

void HintLayer::showHintWindowAtRect(const Rect& rect, const WindowPtr& window) {
  if (!window || !window->get_image() || !image) return;
  image->addChild(window->get_image());
  window->showAt(rect);
}

void HintLayer::showHintAtObject(graphic::VltViewObject* object, int index) {
  showHinWindowtAtObject(object, getHintWindow(index));
}

void HintLayer::showHintAtRect(const Rect& rect, int index) {
  showHintWindowAtRect(rect, getHintWindow(index));
}

bool HintLayer::IsVisible(int index) const {
  const WindowPtr window = getHintWindow(index);
  return window && window->get_image() && window->get_image()->get_parent() != nullptr;
}

void HintLayer::hideHint(int index) {
  if (index < 0) {
    if (image) image->removeAllChildren(false);
    return;
  }
  const WindowPtr window = getHintWindow(index);
  if (!window || !window->get_image()) return;
  if (auto* parent = window->get_image()->get_parent()) parent->removeChild(window->get_image().get());
}

void HintLayer::customDispose() {
  // Views are detached while the container still exists; windows and container are disposed after
  // that.
  hideHint();
  for (auto& window : m_hintsWindow) {
    if (window) window->dispose();
    window.reset();
  }
  m_hintsWindow.clear();
  if (image) {
    image->dispose();
    image.reset();
  }
  core::VltDisposableObject::customDispose();
}

}  // namespace veltmark::gui::hint
