#pragma once

#include <memory>

#include "platform/display/Geometry.h"

namespace platform::display {

class BitmapData;

// A display object that draws itself into a picture, such as a text field.
class SelfDrawn {
 public:
  virtual ~SelfDrawn() = default;
  // The picture at `scale` pixels per local unit, and the local position of
  // its top-left pixel; null when there is nothing to show.
  virtual std::shared_ptr<BitmapData> rasterize(double scale, Point& origin) const = 0;
};

}  // namespace platform::display
