#pragma once
// The lines of a text field as a clip meets them: a scrolled sheet shows a
// line whole or not at all, never half a line at its window's edge.
#include <vector>

#include "platform/display/Geometry.h"

namespace veltmark::graphic {

class VltTextFieldNME;

namespace text_lines {

// While set, a clip leaves out every line of a text that it would cut at
// the line's top or bottom. Cleared, clips cut through lines as through
// pictures (for the checks that must see such a cut).
inline bool wholeLines = true;

// How far a clip may reach into a line's box before the line counts as
// cut: the room above the capitals and below the baseline.
inline constexpr double CUT_SLACK = 3;

// The box of each laid-out line of the field in its own space (the
// picture's pixels), as wide as the picture.
std::vector<platform::display::Rectangle> lineBoxes(VltTextFieldNME& field);

// The clip narrowed to leave out every line it cuts at its top or bottom;
// toClip maps the field's picture into the clip's space. A turned picture
// keeps the clip as it is.
platform::display::Rectangle wholeLinesClip(VltTextFieldNME& field, const platform::display::Matrix& toClip,
                                            const platform::display::Rectangle& clip);

}  // namespace text_lines
}  // namespace veltmark::graphic
