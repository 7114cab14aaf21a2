#pragma once

#include <memory>

namespace veltmark::graphic {
class ITextField;
class VltViewObject;
}  // namespace veltmark::graphic

namespace gui {

// One line of the results window: the caption (or the only text), the
// counter, the percentage and the rule under the line; the last three may
// be missing.
class StatisticElem {
 public:
  StatisticElem() = default;

  std::shared_ptr<veltmark::graphic::ITextField> textLeft;
  std::shared_ptr<veltmark::graphic::ITextField> textMiddle;
  std::shared_ptr<veltmark::graphic::ITextField> textRight;
  std::shared_ptr<veltmark::graphic::VltViewObject> separator;
};

}  // namespace gui
