#pragma once

#include <string>

#include "atlasgen/Canvas.h"

namespace tools::atlasgen {

// Encodes a canvas as an 8-bit RGBA PNG with libpng, with fixed settings and
// no time or text chunks, so the same canvas always gives the same bytes.
std::string encodePng(const Canvas& canvas);

}  // namespace tools::atlasgen
