#pragma once

// Small path helpers of the actor painters (towers, buildings): each starts
// a new sub-path and leaves it for fill or stroke.

#include <cairo.h>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace tools::atlasgen::shapes {

inline void polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  cairo_new_sub_path(cr);
  for (const auto& [x, y] : points) cairo_line_to(cr, x, y);
  cairo_close_path(cr);
}

inline void disc(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

inline void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

}  // namespace tools::atlasgen::shapes
