#pragma once

#include <memory>

#include "platform/display/Geometry.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/signal/VltSignal.h"

namespace app {
class IDeviceControl;
}

namespace render {
class KX5VisualManager;
}

namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace gui::item {

class ProgressBar;

// A horizontal slider over a progress bar: a knob the player drags, or a tap
// on the track that makes the knob jump. It reads the pointer from the
// device control once per step and takes no input while its layer is
// covered or hidden.
class SliderBar : public veltmark::core::VltBaseObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

  SliderBar(std::shared_ptr<app::IDeviceControl> device, const ViewPtr& front, const ViewPtr& progress,
            const ViewPtr& back, const ViewPtr& slider, const ViewPtr& sliderOver,
            const std::shared_ptr<render::KX5VisualManager>& visualManager);

  double get_value() const;
  // Clamped to 0..1; moves the knob and fires signalChanged (not from a tap).
  double set_value(double value);

  // Puts the knob on the value and fires signalChanged.
  void updateSlider(bool fromTap);
  // The knob, the track and the drag range in stage coordinates.
  void updateGlobals();

  void OnMove(double x, double y);

  // (slider, value, fromTap) after every change.
  veltmark::signal::VltSignal3<SliderBar*, double, bool> signalChanged;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;
  // The knob's local x range inside image.
  int beginX = 0;
  int endX = 0;
  int globalBeginX = 0;
  int globalEndX = 0;
  bool panning = false;

  const ViewPtr& get_slider() const { return m_slider; }
  const ViewPtr& get_sliderOver() const { return slider_over_; }
  const std::shared_ptr<ProgressBar>& get_progress() const { return m_progress; }

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  // The value of the pointer's stage x over the drag range; an empty range
  // keeps the value.
  void setFromPointer(double x);

  std::shared_ptr<ProgressBar> m_progress;
  ViewPtr m_slider;
  std::shared_ptr<app::IDeviceControl> m_devCtrl;
  std::shared_ptr<render::KX5VisualManager> visual_manager_;
  ViewPtr slider_over_;
  platform::display::Rectangle m_globalSliderRect;
  platform::display::Rectangle m_globalRect;
  platform::display::Point _pnt;
};

}  // namespace gui::item
