/*
 * Runs painters on cairo surfaces and hands back their pixels as a Canvas. Everything goes through
 * paintSurface, which owns the cairo objects; the functions around it find the painter, set the
 * size and put the name of the entry or icon into errors.
 */
#include "atlasgen/ArtPainter.h"

#include <cmath>
#include <stdexcept>

#include "atlasgen/DrawKit.h"

namespace tools::atlasgen {

Canvas paintSurface(int width, int height, double scale, const std::function<void(cairo_t*)>& paint) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // Lets painters work in design units whatever the pixel size.
  cairo_scale(cr, scale, scale);
  try {
    paint(cr);
  } catch (...) {
    // Cairo's objects do not free themselves, so a throwing painter would leak both.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    throw;
  }
  // Cairo keeps the first error of a context, so one look after painting is enough. It must come
  // before the context is destroyed, and the throw waits until the surface is freed too.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  Canvas canvas = Canvas::fromSurface(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
  return canvas;
}

Canvas paintArt(const ArtEntry& entry, int frame) {
  const std::string_view name = entry.recipe.empty() ? std::string_view("placeholder") : entry.recipe.painter;
  const Painter* painter = findPainter(name);
  if (painter == nullptr)
    throw std::runtime_error(entry.id + ": unknown painter \"" + std::string(name) + "\"");
  const PaintJob job{entry, entry.recipe, frame, static_cast<double>(entry.width),
                     static_cast<double>(entry.height)};
  try {
    return paintSurface(entry.width * ART_SCALE, entry.height * ART_SCALE, ART_SCALE,
                        [&](cairo_t* cr) { (*painter)(cr, job); });
  } catch (const std::exception& error) {
    // Whatever the painter threw leaves as a runtime_error that names the entry.
    throw std::runtime_error(entry.id + ": " + error.what());
  }
}

Canvas paintGameIcon(const IconSpec& icon, int size) {
  const Painter* painter = findPainter(icon.look.recipe.painter);
  if (painter == nullptr)
    throw std::runtime_error("icon: unknown painter \"" + icon.look.recipe.painter + "\"");
  // A copy, as the shared look has no size of its own and each call sets another.
  ArtEntry entry = icon.look;
  entry.width = entry.height = size;
  entry.anchorX = entry.anchorY = size / 2.0;
  const PaintJob job{entry, entry.recipe, 0, static_cast<double>(size), static_cast<double>(size)};
  try {
    return paintSurface(size, size, 1, [&](cairo_t* cr) { (*painter)(cr, job); });
  } catch (const std::exception& error) {
    throw std::runtime_error("icon: " + std::string(error.what()));
  }
}

Canvas paintFrameMarker() {
  return paintSurface(8, 8, 1, [](cairo_t* cr) {
    // Radius 3 in an 8 x 8 picture leaves a pixel on each side for the outline.
    cairo_arc(cr, 4, 4, 3, 0, 2 * M_PI);
    kit::fillAndOutline(cr, kit::rgb(0xF0D040), kit::rgb(0x201808), 1);
  });
}

Canvas paintPartsMarker(const ArtEntry& entry) {
  // A quarter of the shorter side in pixels, but at least 4: at a scale of 2, a 40 x 60 entry gets
  // 40 * 2 / 4 = 20.
  const int size = std::max(4, std::min(entry.width, entry.height) * ART_SCALE / 4);
  return paintSurface(size, size, 1, [&](cairo_t* cr) {
    const double r = size / 2.0;
    cairo_arc(cr, r, r, r, 0, 2 * M_PI);
    kit::setColour(cr, kit::lighter(kit::rgb(entry.colour), 0.6));
    cairo_fill(cr);
    cairo_arc(cr, r, r, r * 0.4, 0, 2 * M_PI);
    kit::setColour(cr, kit::rgb(0xFFE840));
    cairo_fill(cr);
  });
}

}  // namespace tools::atlasgen
