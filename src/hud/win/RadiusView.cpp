/*
 * Scales a circle picture so that its width spans twice the radius in tile sides, and keeps that
 * scale for resetScale.
 */
#include "hud/win/RadiusView.h"

#include "mission/mapview/MapView.h"
#include "platform/Trace.h"
#include "veltmark/graphic/VltViewObject.h"

namespace hud::win {

RadiusView::RadiusView(ViewPtr picture) : m_image(std::move(picture)) {
  // Read before the first scaling, because a later width could include the scale.
  radiusWidth = m_image->get_width();
  set_radius(DEFAULT_WINDOW_RAD);
}

double RadiusView::set_radius(double radius) {
  if (radius == m_radius) return m_radius;
  m_radius = radius;
  if (radiusWidth > 0) {
    // With a radius of 2, tiles of 50 pixels and a picture 100 wide, the scale is 200 / 100 = 2.
    m_savedScale = radius * 2 * mission::MapView::MAP_TILE_SIDE / radiusWidth;
  } else {
    // Nothing to scale: the picture keeps its own size.
    m_savedScale = 1;
    if (!m_traced) platform::trace(ZERO_WIDTH_TRACE);
    m_traced = true;
  }
  m_image->set_scaleY(m_savedScale);
  m_image->set_scaleX(m_savedScale);
  return m_radius;
}

double RadiusView::set_radiusNext(double radius) {
  if (radius != m_radiusNext) m_radiusNext = radius;
  return m_radiusNext;
}

void RadiusView::resetScale() {
  m_image->set_scaleY(m_savedScale);
  m_image->set_scaleX(m_savedScale);
}

void RadiusView::customDispose() {
  if (m_image) m_image->dispose();
  m_image.reset();
  VltDisposableObject::customDispose();
}

}  // namespace hud::win
