#pragma once

#include <memory>

#include "veltmark/core/IVltDisposable.h"

namespace veltmark::graphic {
class VltViewObjectContainer;
}

namespace hud::item {

class IconAndText;

// A button of the right panel as the panel drives it: a light, a lock, a
// shade for the missing part of its price, and two depths of views so that
// the panel's own art lies between the button's body and its frames.
class IRPIcon : public virtual veltmark::core::IVltDisposable {
 public:
  using Container = veltmark::graphic::VltViewObjectContainer;

  virtual void enableLight(bool on) = 0;
  virtual void setLocked(bool locked) = 0;
  virtual bool isLocked() const = 0;
  // factor: the part still missing, 0 (ready) to 1 (nothing yet).
  virtual void setShadow(double factor = 1.0) = 0;
  virtual void addViewUnderPanel(Container& container) = 0;
  virtual void addViewAbovePanel(Container& container) = 0;

  // The price label and the body, read by the panel.
  std::shared_ptr<IconAndText> text;
  std::shared_ptr<Container> image;
};

}  // namespace hud::item
