/*
 * Links a knob, a progress bar and the pointer. A tap, a drag or set_value() stores a value in the
 * ProgressBar, which clamps it; updateSlider() then reads it back, places the knob and tells the
 * listeners. Pointer positions are in stage coordinates while the knob moves in local ones, so
 * updateGlobals() must have measured the current layout before setFromPointer() is used.
 */
#include "gui/item/SliderBar.h"

#include <cmath>

#include "app/base/IDeviceControl.h"
#include "gui/item/ProgressBar.h"
#include "render/KX5VisualManager.h"
#include "render/VltButtonNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui::item {

namespace {

using platform::display::Point;
using platform::display::Rectangle;
using veltmark::graphic::VltViewObject;

// Starts from the corner of the view's own bounds rather than its origin, since art may begin away
// from (0, 0).
Rectangle globalRect(VltViewObject& view) {
  const Rectangle bounds = view.getBounds(&view);
  const Point corner = view.localToGlobal({bounds.x, bounds.y});
  return {corner.x, corner.y, view.get_width(), view.get_height()};
}

}  // namespace

SliderBar::SliderBar(std::shared_ptr<app::IDeviceControl> device, const ViewPtr& front,
                     const ViewPtr& progress, const ViewPtr& back, const ViewPtr& slider,
                     const ViewPtr& sliderOver,
                     const std::shared_ptr<render::KX5VisualManager>& visualManager) {
  visual_manager_ = visualManager;
  visual_manager_->signalMove.addSlot(this, &SliderBar::OnMove);
  m_devCtrl = std::move(device);
  image =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(visual_manager_->createSprite());
  m_progress = veltmark::core::create<ProgressBar>(front, progress, back, *visual_manager_);
  image->addChild(m_progress->image);
  m_slider = slider;
  image->addChild(m_slider);
  slider_over_ = sliderOver;
  slider_over_->set_visible(false);
  image->addChild(slider_over_);
  beginX = 0;
  endX = static_cast<int>(std::trunc(m_progress->image->get_width()));
  m_progress->set_value(0);
  updateSlider(false);
  updateGlobals();
}

double SliderBar::get_value() const { return m_progress ? m_progress->get_value() : 0; }

double SliderBar::set_value(double value) {
  const double stored = m_progress->set_value(value);
  updateSlider(false);
  updateGlobals();
  return stored;
}

// Maps the value to the knob's local range, so 0.25 over 0 to 200 puts it at 50. The hover picture
// follows, and the signal fires last so that listeners find the knob in place.
void SliderBar::updateSlider(bool fromTap) {
  const double value = m_progress->get_value();
  m_slider->set_x(value * (endX - beginX) + beginX);
  slider_over_->set_x(m_slider->get_x());
  slider_over_->set_y(m_slider->get_y());
  signalChanged.dispatch(this, value, fromTap);
}

void SliderBar::updateGlobals() {
  m_globalSliderRect = globalRect(*m_slider);
  m_globalRect = globalRect(*m_progress->image);
  globalBeginX = static_cast<int>(std::trunc(m_progress->image->localToGlobal({double(beginX), 0}).x));
  // The pointer spans the knob's own range, so the knob stays under it.
  globalEndX = globalBeginX + endX - beginX;
}

// Inverse of updateSlider() in stage coordinates: over a range from 300 to 500, x 350 gives 0.25,
// while 600 gives 1.5, which the progress bar clamps to 1. The early return avoids dividing by
// zero.
void SliderBar::setFromPointer(double x) {
  if (globalEndX == globalBeginX) return;
  m_progress->set_value((x - globalBeginX) / (globalEndX - globalBeginX));
}

void SliderBar::customProcess(double dt) {
  VltBaseObject::customProcess(dt);
  if (!m_devCtrl || !m_slider) return;
  if (!veltmark::gui::VltButtonNME::IsOverrable(m_slider.get(), visual_manager_.get())) return;
  const app::IDeviceControl& device = *m_devCtrl;
  if (device.get_isTap()) {
    // The slider may have moved on the stage since the last measurement, so the rectangles are
    // refreshed before the hit test.
    updateGlobals();
    _pnt = {device.get_x(), device.get_y()};
    if (VltViewObject::containsPoint(m_globalRect, _pnt)) {
      setFromPointer(_pnt.x);
      updateSlider(true);
    }
    return;
  }
  if (device.get_isPanBegan()) {
    updateGlobals();
    // The pan is reported only once the pointer has left the press point, by
    // then often off a knob this narrow: the drag belongs to the knob when
    // the press was made on it.
    _pnt = {device.get_pressX(), device.get_pressY()};
    if (VltViewObject::containsPoint(m_globalSliderRect, _pnt)) panning = true;
    return;
  }
  if (!panning) return;
  if (device.get_isPanChanged()) {
    setFromPointer(device.get_x());
    updateSlider(false);
  }
  // The release position is applied too, so the value ends where the pointer let go, even outside
  // the track.
  if (device.get_isPanEnded()) {
    setFromPointer(device.get_x());
    updateSlider(false);
    panning = false;
  }
}

void SliderBar::OnMove(double x, double y) {
  if (!slider_over_ || !m_slider) return;
  // Hides the hover picture first, so each path that fails the test below leaves it hidden.
  slider_over_->set_visible(false);
  if (veltmark::gui::VltButtonNME::IsOverrable(m_slider.get(), visual_manager_.get()) &&
      m_slider->hitTest(x, y)) {
    slider_over_->set_visible(true);
    visual_manager_->SetCustomCursorType(2);
  }
}

void SliderBar::customDispose() {
  signalChanged.dispose();
  if (m_progress) m_progress->dispose();
  m_progress = nullptr;
  if (image) image->dispose();
  image = nullptr;
  m_slider = nullptr;
  slider_over_ = nullptr;
  m_devCtrl = nullptr;
  // The slot was added with a bare this, and the shared manager may outlive the slider, so it must
  // be removed before the manager is let go.
  if (visual_manager_) visual_manager_->signalMove.removeSlot(this, &SliderBar::OnMove);
  visual_manager_ = nullptr;
  VltBaseObject::customDispose();
}

}  // namespace gui::item
