#pragma once

#include <string>

namespace veltmark::gui::hint {

// How a hint lines up with its target along the side it docks on: left or
// top edges together, centred, or right or bottom edges together.
enum class UiAlignmentType { LEFT_TOP = 0, CENTER = 1, RIGHT_BOTTOM = 2 };

// "UiAlignmentType." followed by the name.
std::string toString(UiAlignmentType alignment);

}  // namespace veltmark::gui::hint
