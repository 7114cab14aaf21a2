/*
 * Builds ground textures from a periodic value noise and a per-pixel fill. Noise blends hashed
 * lattice corners whose indices wrap, then sums octaves at doubling frequency, so opposite edges
 * agree. The fill samples a colour callback into a temporary Cairo image, then paints that image
 * scaled over the target rectangle.
 */
#include "atlasgen/GroundField.h"

#include <algorithm>
#include <cmath>

namespace tools::atlasgen::ground {

namespace {

// Its slope is zero at 0 and 1, so neighbouring lattice cells join without a crease.
double smooth(double t) { return t * t * (3 - 2 * t); }

double latticeNoise(double u, double v, int cells, std::uint32_t seed) {
  const double x = u * cells, y = v * cells;
  const double fx = std::floor(x), fy = std::floor(y);
  const auto wrap = [cells](double i) {
    // The remainder keeps the sign of n: with 6 cells, -1 becomes 5, and 6 becomes 0, the first
    // column again.
    const long n = static_cast<long>(i) % cells;
    return static_cast<std::uint32_t>(n < 0 ? n + cells : n);
  };
  const std::uint32_t x0 = wrap(fx), x1 = wrap(fx + 1), y0 = wrap(fy), y1 = wrap(fy + 1);
  const double tx = smooth(x - fx), ty = smooth(y - fy);
  const double a = kit::unit(x0, y0, seed), b = kit::unit(x1, y0, seed);
  const double c = kit::unit(x0, y1, seed), d = kit::unit(x1, y1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

}  // namespace

double tileNoise(double u, double v, int cells, std::uint32_t seed, int octaves) {
  double sum = 0, weight = 0, amplitude = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += latticeNoise(u, v, cells << o, seed + 7919u * static_cast<std::uint32_t>(o)) * amplitude;
    weight += amplitude;
    amplitude *= 0.5;
  }
  // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; dividing keeps the range of one octave. Needs
  // octaves >= 1.
  return sum / weight;
}

void pixelField(cairo_t* cr, double x, double y, double w, double h, int pixelsPerUnit,
                const std::function<kit::Colour(double, double)>& colour, int step) {
  step = std::max(1, step);
  // Division truncates: 32 units at scale 4 and step 3 give 42 pixels, covering 31.5 units; the
  // padded extend below fills the rest.
  const int pw = std::max(1, static_cast<int>(std::lround(w * pixelsPerUnit)) / step);
  const int ph = std::max(1, static_cast<int>(std::lround(h * pixelsPerUnit)) / step);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const double unitsPerPixel = double(step) / pixelsPerUnit;
  for (int py = 0; py < ph; ++py) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride);
    for (int px = 0; px < pw; ++px) {
      const kit::Colour c = colour(x + (px + 0.5) * unitsPerPixel, y + (py + 0.5) * unitsPerPixel);
      const double a = std::clamp(c.a, 0.0, 1.0);
      const auto channel = [a](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255));
      };
      // ARGB32 holds premultiplied colour: full red at alpha 0.5 stores 128 in both channels.
      row[px] = (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | (channel(c.r) << 16) |
                (channel(c.g) << 8) | channel(c.b);
    }
  }
  // Cairo must be told that its pixels were written directly.
  cairo_surface_mark_dirty(surface);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, unitsPerPixel, unitsPerPixel);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), step == 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

}  // namespace tools::atlasgen::ground
