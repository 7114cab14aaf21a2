#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/display/Geometry.h"
#include "veltmark/gui/hint/UiAlignmentType.h"
#include "veltmark/gui/hint/UiSideType.h"

namespace veltmark::gui::hint {

// Places a hint box beside a target box: on the preferred side, aligned
// along it and clamped into the view rectangle along that side only; when the
// hint leaves the view rectangle, the other sides are tried in a fixed order.
class HintConnector {
 public:
  using Rect = platform::display::Rectangle;
  using SideOrder = std::array<UiSideType, 4>;

  static constexpr SideOrder LEFT_NEXT_SIDE{UiSideType::LEFT, UiSideType::RIGHT, UiSideType::TOP,
                                            UiSideType::BOTTOM};
  static constexpr SideOrder RIGHT_NEXT_SIDE{UiSideType::RIGHT, UiSideType::LEFT, UiSideType::TOP,
                                             UiSideType::BOTTOM};
  static constexpr SideOrder TOP_NEXT_SIDE{UiSideType::TOP, UiSideType::BOTTOM, UiSideType::LEFT,
                                           UiSideType::RIGHT};
  static constexpr SideOrder BOTTOM_NEXT_SIDE{UiSideType::BOTTOM, UiSideType::TOP, UiSideType::LEFT,
                                              UiSideType::RIGHT};

  // Entry `index` of the side's order; none from index 4 on (or below 0).
  static std::optional<UiSideType> getNextDockSide(UiSideType side, int index = 0);
  double calcXByAlign(UiAlignmentType alignment) const;
  double calcYByAlign(UiAlignmentType alignment) const;
  void updatePosition(UiSideType side, UiAlignmentType alignment);
  bool checkPlace() const;
  bool updateConnect();

  UiAlignmentType alignment = UiAlignmentType::LEFT_TOP;
  UiSideType dockSide = UiSideType::LEFT;
  Rect target;
  Rect hint;
  Rect viewRect;
  double margin = 3.0;
};

}  // namespace veltmark::gui::hint
