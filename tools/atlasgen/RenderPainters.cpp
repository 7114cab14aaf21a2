// Pictures rendered from 3D models (tools/render, scripts/render-art): the
// build packs the committed renders instead of drawing them. A render is a
// PNG strip of the entry's frames at the atlas's size, named after the
// entry's id; the recipe "render:<scene>" names the scene script that made
// it, which only the render step reads.
#include <cairo.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A render's strip, read once for all its frames.
cairo_surface_t* strip(const std::string& id) {
  static std::map<std::string, Surface, std::less<>> strips;
  if (const auto found = strips.find(id); found != strips.end()) return found->second.get();
  const std::string file = std::string(VELTMARK_RENDERS_DIR) + "/" + id + ".png";
  Surface surface(cairo_image_surface_create_from_png(file.c_str()));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot read the render " + file + " (" +
                             cairo_status_to_string(cairo_surface_status(surface.get())) +
                             "); scripts/render-art --only " + id + " renders it");
  return strips.emplace(id, std::move(surface)).first->second.get();
}

void paintRender(cairo_t* cr, const PaintJob& job) {
  cairo_surface_t* surface = strip(job.entry.id);
  const int frames = std::max(1, job.entry.frames);
  const int width = job.entry.width * ART_SCALE, height = job.entry.height * ART_SCALE;
  const int stripWidth = cairo_image_surface_get_width(surface);
  const int stripHeight = cairo_image_surface_get_height(surface);
  if (stripWidth != frames * width || stripHeight != height)
    throw std::runtime_error("the render is " + std::to_string(stripWidth) + "x" +
                             std::to_string(stripHeight) + " pixels, not " + std::to_string(frames) +
                             " frames of " + std::to_string(width) + "x" + std::to_string(height) +
                             ": render it again (scripts/render-art --only " + job.entry.id + ")");
  const int index = std::max(0, job.frame - 1);
  cairo_save(cr);
  // The render's pixels, ART_SCALE a design unit: one to one on an atlas's
  // page, scaled where another picture nests it (a badge, a page's scene).
  cairo_scale(cr, 1.0 / ART_SCALE, 1.0 / ART_SCALE);
  cairo_set_source_surface(cr, surface, -static_cast<double>(index * width), 0);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

std::pair<int, int> renderedFrameSize(const std::string& id, int frames) {
  cairo_surface_t* surface = strip(id);
  return {cairo_image_surface_get_width(surface) / std::max(1, frames) / ART_SCALE,
          cairo_image_surface_get_height(surface) / ART_SCALE};
}

void addRenderPainters(PainterTable& table) { table.emplace("render", paintRender); }

}  // namespace tools::atlasgen
