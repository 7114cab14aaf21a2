/*
 * Turns the side and alignment enums into text by using the enum value as an index into a name
 * table.
 */
#include "veltmark/gui/hint/UiSideType.h"

#include <array>

#include "veltmark/gui/hint/UiAlignmentType.h"

namespace veltmark::gui::hint {

namespace {
// Entries must stay in the numeric order of the enums.
constexpr std::array<const char*, 4> SIDE_NAMES{"LEFT", "RIGHT", "TOP", "BOTTOM"};
constexpr std::array<const char*, 3> ALIGNMENT_NAMES{"LEFT_TOP", "CENTER", "RIGHT_BOTTOM"};
}  // namespace

std::string toString(UiSideType side) {
  return std::string("UiSideType.") + SIDE_NAMES[static_cast<std::size_t>(side)];
}

std::string toString(UiAlignmentType alignment) {
  return std::string("UiAlignmentType.") + ALIGNMENT_NAMES[static_cast<std::size_t>(alignment)];
}

}  // namespace veltmark::gui::hint
