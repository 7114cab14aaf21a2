#pragma once

#include <string>

namespace veltmark::gui::hint {

// The side of a target that a hint docks on.
enum class UiSideType { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };

// "UiSideType." followed by the name.
std::string toString(UiSideType side);

}  // namespace veltmark::gui::hint
