#pragma once

// Pixel fields for the ground: seamless (periodic) value noise and a fill
// that computes every pixel of a rectangle from a function, for textures
// that must meet their neighbours without a seam.

#include <cairo.h>

#include <cstdint>
#include <functional>

#include "atlasgen/DrawKit.h"

namespace tools::atlasgen::ground {

// Smooth value noise in [0, 1] over the unit square that wraps at its
// edges: `cells` lattice cells across at the first octave, twice as many at
// each further one.
double tileNoise(double u, double v, int cells, std::uint32_t seed, int octaves = 3);

// Fills the rectangle (design units, on a context scaled to design units)
// pixel by pixel: colour(x, y) in design units gives each pixel, alpha
// included. `pixelsPerUnit` is the context's scale; `step` > 1 computes
// every step-th pixel and lets Cairo's filter smooth between them.
void pixelField(cairo_t* cr, double x, double y, double w, double h, int pixelsPerUnit,
                const std::function<kit::Colour(double, double)>& colour, int step = 1);

}  // namespace tools::atlasgen::ground
