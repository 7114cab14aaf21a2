#pragma once
// Helpers of the contact sheets: a canvas as a Cairo surface to place on a
// sheet, and keeping a sheet among the build's test pictures.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "atlasgen/ArtGenerator.h"
#include "atlasgen/Canvas.h"
#include "atlasgen/PngWriter.h"

namespace art_sheet {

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

// Draws the canvas on a sheet with its top-left corner at (x, y), scaled.
inline void drawCanvas(cairo_t* cr, const tools::atlasgen::Canvas& canvas, double x, double y,
                       double scale = 1) {
  cairo_surface_t* surface = surfaceOf(canvas);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

inline void keepSheet(const tools::atlasgen::Canvas& sheet, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / name;
  fs::create_directories(path.parent_path());
  tools::atlasgen::writeGeneratedFiles(
      path.parent_path(), {{path.filename().string(), "IMAGE", tools::atlasgen::encodePng(sheet)}});
}

}  // namespace art_sheet
