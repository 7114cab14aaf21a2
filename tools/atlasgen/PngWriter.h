#pragma once

#include <string>

#include "atlasgen/Canvas.h"

namespace tools::atlasgen {

// Encodes a canvas as an 8-bit RGBA PNG: one IDAT chunk, no filtering, no
// ancillary chunks, so the same canvas always gives the same bytes.
std::string encodePng(const Canvas& canvas);

}  // namespace tools::atlasgen
