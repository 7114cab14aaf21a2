#pragma once

#include <optional>
#include <string>

namespace veltmark::gui::hint {

// The side of a target that a hint docks on.
enum class UiSideType { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };

// "UiSideType." followed by the name.
std::string toString(UiSideType side);
// The side of that name ("LEFT" ...), none for any other text.
std::optional<UiSideType> uiSideTypeFromName(const std::string& name);

}  // namespace veltmark::gui::hint
