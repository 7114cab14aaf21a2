#pragma once
// A canvas as a Cairo surface, for the tests that lay pictures out on
// contact sheets.
#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "atlasgen/Canvas.h"

namespace view_art {

// A Cairo surface holding the canvas's pixels (premultiplied); the caller destroys it.
inline cairo_surface_t* surfaceOf(const tools::atlasgen::Canvas& canvas) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width(), canvas.height());
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < canvas.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < canvas.width(); ++x) {
      const tools::atlasgen::Rgba p = canvas.pixel(x, y);
      auto pre = [&](std::uint8_t c) { return static_cast<std::uint32_t>((c * p.a + 127) / 255); };
      row[x] = (std::uint32_t(p.a) << 24) | (pre(p.r) << 16) | (pre(p.g) << 8) | pre(p.b);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace view_art
