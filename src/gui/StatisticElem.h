#pragma once

#include <memory>

namespace app {
class ITextField;
}
namespace veltmark::graphic {
class VltViewObject;
}

namespace gui {

// One line of the results window: the caption (or the only text), the
// counter, the percentage and the rule under the line; the last three may
// be missing.
class StatisticElem {
 public:
  StatisticElem() = default;

  std::shared_ptr<app::ITextField> textLeft;
  std::shared_ptr<app::ITextField> textMiddle;
  std::shared_ptr<app::ITextField> textRight;
  std::shared_ptr<veltmark::graphic::VltViewObject> separator;
};

}  // namespace gui
