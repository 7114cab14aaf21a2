/*
 * Places and scales a thumb on a track from a content view's position and a window rectangle.
 * update() measures the content, and customProcess() combines that height with the content's
 * current y, so a content that changes size needs update() again. Without content, window or the
 * enable flag, customProcess() leaves the bar as it stands.
 */
#include "gui/item/ScrollBar.h"

#include "render/KX5VisualManager.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui::item {

ScrollBar::ScrollBar(const ViewPtr& fore, const ViewPtr& back, render::KX5VisualManager& visualManager) {
  scale_y = 1;
  m_back = back;
  m_fore = fore;
  m_back->set_visible(false);
  m_fore->set_visible(false);
  image = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(visualManager.createSprite());
  image->addChild(m_back);
  image->addChild(m_fore);
  m_backHeight = m_back->get_height();
  m_foreHeight = m_fore->get_height();
  update();
  set_enable(true);
}

bool ScrollBar::set_enable(bool on) {
  if (m_fore) m_fore->set_visible(on);
  if (m_back) m_back->set_visible(on);
  m_enable = on;
  return on;
}

const ScrollBar::ViewPtr& ScrollBar::set_viewObject(const ViewPtr& content) {
  m_viewObject = content;
  update();
  return m_viewObject;
}

void ScrollBar::update() {
  m_globalViewObjectRect = {};
  if (!m_viewObject) return;
  const auto global = m_viewObject->localToGlobal({0, 0});
  m_globalOffset = {global.x - m_viewObject->get_x(), global.y - m_viewObject->get_y()};
  m_globalViewObjectRect = {global.x, global.y, m_viewObject->get_width(), m_viewObject->get_height()};
}

void ScrollBar::customProcess(double dt) {
  VltBaseObject::customProcess(dt);
  if (!m_viewObject || !m_enable || !viewRectangleGlobal) return;
  const platform::display::Rectangle& window = *viewRectangleGlobal;
  const double y = m_viewObject->get_y();
  double h = m_globalViewObjectRect.height;
  const double bottom = y + h;
  // Empty space between a window edge and the content counts as content: 400 pulled 20 down in a
  // window of 100 gives h 420 and a ratio of about 0.24.
  if (y > window.y) h += y - window.y;
  if (window.bottom() > bottom) h += window.bottom() - bottom;
  const double ratio = h > 0 ? window.height / h : 1;
  if (ratio >= 1) {
    m_back->set_visible(false);
    m_fore->set_visible(false);
  } else {
    m_back->set_visible(true);
    m_fore->set_visible(true);
    // With both pictures 100 high, a window from 0 to 100 and content of 400 at y -100, ratio is
    // 0.25, k is 75 / 300 and the thumb sits at 25. A ratio below 1 keeps the divisor above 0.
    const double k = (m_backHeight - m_foreHeight * ratio) / (h - window.height);
    const double p = (window.y - y) * k;
    m_fore->set_y(p > 0 ? p : 0);
  }
  m_back->set_scaleY(scale_y);
  m_fore->set_scaleY(scale_y * ratio);
}

void ScrollBar::customDispose() {
  VltBaseObject::customDispose();
  m_viewObject = nullptr;
  update();
  m_back = nullptr;
  m_fore = nullptr;
  if (image) image->dispose();
  image = nullptr;
}

}  // namespace gui::item
