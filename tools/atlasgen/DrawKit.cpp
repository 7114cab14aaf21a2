/*
 * Supplies the low-level drawing on Cairo contexts that pictures are built from: colours,
 * repeatable noise, shapes, shadows, textured fills and text. Integer hashes feed the value noise,
 * the noise feeds the material fills, and those shade a temporary image pixel by pixel before it
 * is painted through the caller's clip. Shape helpers leave a path for a later fill or stroke
 * while gradients replace the source, so the order of calls on the shared context matters. The
 * palettes and the opened fonts are kept for the whole run, each built on first use.
 */
#include "atlasgen/DrawKit.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools::atlasgen::kit {

Colour rgb(std::uint32_t hex, double alpha) {
  // Each byte becomes a fraction of 255: 0xA8702E holds 168, 112 and 46, so about 0.66, 0.44 and
  // 0.18. The top byte of hex is ignored; opacity comes from alpha alone.
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

Colour mix(Colour a, Colour b, double t) {
  // t is not clamped here, so a value outside 0 to 1 runs past the two colours; the material fills
  // clamp before they call.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// White is given c's own alpha, so the blend leaves the opacity as it was.
Colour lighter(Colour c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
Colour darker(Colour c, double t) { return mix(c, {0, 0, 0, c.a}, t); }
Colour withAlpha(Colour c, double alpha) { return {c.r, c.g, c.b, alpha}; }
void setColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

namespace {

Palette makePalette(std::uint32_t base, std::uint32_t accent, std::uint32_t glow, std::uint32_t outline) {
  const Colour b = rgb(base);
  // The order must follow the fields of Palette: base, light, dark, accent, glow, outline.
  return {b, lighter(b, 0.3), darker(b, 0.45), rgb(accent), rgb(glow), rgb(outline)};
}

struct NamedPalette {
  std::string_view name;
  Palette palette;
};

// base, accent, glow, outline
const std::vector<NamedPalette>& palettes() {
  // Built on the first call and constant afterwards, which lets palette() hand out references into
  // it. "neutral" has to stay the last row, because palette() falls back on back().
  static const std::vector<NamedPalette> table = {
      {"orcs", makePalette(0xA8702E, 0x8A3A1E, 0xE8D8B0, 0x1E1208)},    // ochre, rust, bone
      {"undead", makePalette(0x5E6670, 0xD8D0B8, 0x7CF0A0, 0x0E1214)},  // slate, bone, cold green
      {"demons", makePalette(0x8E1E22, 0x1E1418, 0xFF8A2A, 0x120406)},  // crimson, obsidian, fire
      {"heroes", makePalette(0x3A8AD8, 0xF0C848, 0xFFFFFF, 0x0A1428)},  // sky blue, gold, white
      {"wood", makePalette(0x5A3A22, 0x8A6038, 0xE0B070, 0x1A0E06)},
      {"iron", makePalette(0x4A4C52, 0x9A9CA4, 0xD8DCE4, 0x101114)},
      {"parchment", makePalette(0xEAD9B0, 0xB89460, 0xFFF6DC, 0x6A4A28)},
      {"stone", makePalette(0x6E6A64, 0x9A948A, 0xC8C2B6, 0x1C1A18)},
      {"gold", makePalette(0xC89A30, 0xF0D070, 0xFFF4C0, 0x3A2608)},
      {"leather", makePalette(0x6A4028, 0xA07040, 0xD8B088, 0x1C0E06)},
      {"slate", makePalette(0x2E2A34, 0x5A5066, 0x9A90A8, 0x0A080C)},
      {"neutral", makePalette(0x6C7C90, 0xA8B4C4, 0xE0E8F0, 0x14181E)},
  };
  return table;
}

}  // namespace

const Palette& palette(std::string_view name) {
  for (const auto& entry : palettes()) {
    if (entry.name == name) return entry.palette;
  }
  return palettes().back().palette;
}

// Tells a real "neutral" from the fallback, which the result of palette() alone cannot show.
bool knownPalette(std::string_view name) {
  for (const auto& entry : palettes()) {
    if (entry.name == name) return true;
  }
  return false;
}

// Unsigned arithmetic wraps modulo 2^32 by definition, which makes the result the same everywhere.
// b and c are stirred in after a round of mixing each, so the arguments are not interchangeable.
// Changing a constant or a shift here changes every texture derived from it.
std::uint32_t hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h = 0x9E3779B9u ^ a;
  h = (h ^ (h >> 16)) * 0x7FEB352Du;
  h ^= b * 0x846CA68Bu;
  h = (h ^ (h >> 15)) * 0x846CA68Bu;
  h ^= c * 0x2C1B3C6Du;
  h = (h ^ (h >> 16)) * 0x297A2D39u;
  return h ^ (h >> 15);
}

// Dividing by 2^32 keeps the result below 1: the largest hash gives 4294967295 / 4294967296, which
// a double holds exactly.
double unit(std::uint32_t a, std::uint32_t b, std::uint32_t c) { return hash(a, b, c) / 4294967296.0; }

std::uint32_t seedOf(std::string_view text) {
  std::uint32_t h = 2166136261u;
  // The cast keeps bytes above 127 from being sign-extended where char is signed; without it,
  // non-ASCII text would hash differently from one platform to another.
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

namespace {

double lattice(int x, int y, std::uint32_t seed) {
  // Negative coordinates convert modulo 2^32, so -1 becomes 4294967295 and points left of or above
  // the origin still have a fixed value.
  return unit(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed);
}

double valueNoise(double x, double y, std::uint32_t seed) {
  // floor rather than truncation: x = -0.25 belongs to cell -1 with fraction 0.75. Truncating
  // would put it in cell 0 with a negative fraction.
  const double fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  double tx = x - fx, ty = y - fy;
  // Smoothstep has zero slope at both ends, so neighbouring cells join without a visible crease; a
  // fraction of 0.25 becomes 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

// The device rectangle of a user rectangle (the painters never rotate).
struct DeviceRect {
  int x = 0, y = 0, w = 0, h = 0;
  double scaleX = 1, scaleY = 1;
};

// Covers every device pixel the user rectangle touches. At a scale of 2, x = 1.3 and w = 2 span
// 2.6 to 6.6 on the device, which gives x = 2 and w = 5. The min and max keep the size from going
// negative when an axis is flipped.
DeviceRect deviceRect(cairo_t* cr, double x, double y, double w, double h) {
  double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  DeviceRect rect;
  rect.x = static_cast<int>(std::floor(std::min(x0, x1)));
  rect.y = static_cast<int>(std::floor(std::min(y0, y1)));
  rect.w = static_cast<int>(std::ceil(std::max(x0, x1))) - rect.x;
  rect.h = static_cast<int>(std::ceil(std::max(y0, y1))) - rect.y;
  double sx = 1, sy = 0;
  cairo_user_to_device_distance(cr, &sx, &sy);
  // The length of a transformed unit vector, so the scale carries no sign.
  rect.scaleX = std::hypot(sx, sy);
  double tx = 0, ty = 1;
  cairo_user_to_device_distance(cr, &tx, &ty);
  rect.scaleY = std::hypot(tx, ty);
  return rect;
}

// Paints a picture computed pixel by pixel (device pixels) over the user
// rectangle: shade(u, v) gets the pixel centre in user units relative to
// (x, y) and returns a straight-alpha colour.
template <typename Shade>
void paintPixels(cairo_t* cr, double x, double y, double w, double h, Shade&& shade) {
  const DeviceRect rect = deviceRect(cr, x, y, w, h);
  if (rect.w <= 0 || rect.h <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rect.w, rect.h);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  double ox = rect.x, oy = rect.y;
  // The pixel grid's corner in user units can lie outside the requested rectangle. With x = 1.3 at
  // a scale of 2 the grid starts at user 1.0, so the first centre has u = -0.3 + 0.25 = -0.05;
  // shaders must accept slightly negative coordinates.
  cairo_device_to_user(cr, &ox, &oy);
  for (int py = 0; py < rect.h; ++py) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride);
    for (int px = 0; px < rect.w; ++px) {
      const double u = ox - x + (px + 0.5) / rect.scaleX;
      const double v = oy - y + (py + 0.5) / rect.scaleY;
      const Colour c = shade(u, v);
      const double a = std::clamp(c.a, 0.0, 1.0);
      // Cairo's ARGB32 holds premultiplied colour, so each channel is scaled by the clamped alpha.
      // White at alpha 0.5 is stored as 128 in all four bytes.
      auto channel = [a](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * a * 255));
      };
      row[px] = (static_cast<std::uint32_t>(std::lround(a * 255)) << 24) | (channel(c.r) << 16) |
                (channel(c.g) << 8) | channel(c.b);
    }
  }
  // Cairo has to be told that the pixels were written behind its back before the surface is used
  // as a source.
  cairo_surface_mark_dirty(surface);
  cairo_save(cr);
  // With the identity matrix, image pixels land one to one on device pixels and nothing is
  // resampled. The caller's clip still applies. The current path is not part of the saved state,
  // so callers should have none pending: it would be filled and cleared along with the rectangle.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, surface, rect.x, rect.y);
  cairo_rectangle(cr, rect.x, rect.y, rect.w, rect.h);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

double fractalNoise(double x, double y, std::uint32_t seed, int octaves) {
  double sum = 0, weight = 1, total = 0, frequency = 1;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed, so the finer layers are not shrunken copies of the first.
    sum += valueNoise(x * frequency, y * frequency, seed + static_cast<std::uint32_t>(i) * 101) * weight;
    total += weight;
    weight *= 0.5;
    frequency *= 2;
  }
  // Dividing by the summed weights keeps the range of one octave: three octaves weigh 1 + 0.5 +
  // 0.25 = 1.75. octaves must be at least 1, or this is 0 / 0.
  return sum / total;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  // A radius too large for the box is cut to half the shorter side: w = 10, h = 4 and radius = 5
  // give 2, a pill shape.
  radius = std::min({radius, w / 2, h / 2});
  // Without a new sub-path, cairo_arc would draw a line from the current point to the first
  // corner. The straight sides come from that same joining between one arc and the next.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double r, double inner) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    // Starts straight up, as y grows downward, and steps 36 degrees, alternating outer points and
    // inner corners.
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double rr = i % 2 == 0 ? r : r * inner;
    cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
  }
  cairo_close_path(cr);
}

void bevelledRect(cairo_t* cr, double x, double y, double w, double h, double cut) {
  // The cut is limited to half the shorter side, where neighbouring corners meet instead of
  // crossing.
  cut = std::min({cut, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x + cut, y);
  cairo_line_to(cr, x + w - cut, y);
  cairo_line_to(cr, x + w, y + cut);
  cairo_line_to(cr, x + w, y + h - cut);
  cairo_line_to(cr, x + w - cut, y + h);
  cairo_line_to(cr, x + cut, y + h);
  cairo_line_to(cr, x, y + h - cut);
  cairo_line_to(cr, x, y + cut);
  cairo_close_path(cr);
}

namespace {

void addStops(cairo_pattern_t* pattern, std::initializer_list<Stop> stops) {
  for (const auto& stop : stops) {
    cairo_pattern_add_color_stop_rgba(pattern, stop.at, stop.colour.r, stop.colour.g, stop.colour.b,
                                      stop.colour.a);
  }
}

}  // namespace

void linearGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                    std::initializer_list<Stop> stops) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
  addStops(pattern, stops);
  // The context takes its own reference, so the local one can be dropped at once. The gradient is
  // fixed to the matrix in force here; later transforms do not move it.
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

void radialGradient(cairo_t* cr, double cx, double cy, double r0, double r1,
                    std::initializer_list<Stop> stops) {
  cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  addStops(pattern, stops);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

void fillAndOutline(cairo_t* cr, Colour fill, Colour outline, double width) {
  setColour(cr, fill);
  // The fill comes first and keeps the path, and the stroke then covers the edge. The line
  // straddles it, so a width of 1.5 reaches 0.75 to each side.
  cairo_fill_preserve(cr);
  setColour(cr, outline);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void padlock(cairo_t* cr, double cx, double cy, double s, Colour body, Colour shackle, Colour ink,
             double open) {
  // The shackle rises out of the body as the lock opens, and swings aside.
  cairo_save(cr);
  // The rise is complete at open = 0.4. The turn starts at 0.24 and ends at 0.64, so the shackle
  // is well up before it swings: at 0.2 it has risen half way and not turned. The origin, and so
  // the pivot, is the foot of the right leg.
  cairo_translate(cr, cx + s * 0.45, cy - s * 0.1 - s * 0.45 * std::min(1.0, open * 2.5));
  cairo_rotate(cr, -0.7 * std::clamp(open * 2.5 - 0.6, 0.0, 1.0));
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 0, -s * 0.35);
  // The negative direction takes the arc over the top; cairo_arc would draw it below, through the
  // legs.
  cairo_arc_negative(cr, -s * 0.45, -s * 0.35, s * 0.45, 0, M_PI);
  cairo_line_to(cr, -s * 0.9, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, ink);
  // The wide ink stroke goes under the narrower coloured one, leaving a rim of 0.08 s on each
  // side.
  cairo_set_line_width(cr, s * 0.36);
  cairo_stroke_preserve(cr);
  setColour(cr, shackle);
  cairo_set_line_width(cr, s * 0.2);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Drawn after the shackle so that the body hides its feet: closed, they end at cy - 0.1 s,
  // inside the body, whose top is at cy - 0.15 s.
  roundedRect(cr, cx - s * 0.75, cy - s * 0.15, s * 1.5, s * 1.15, s * 0.2);
  linearGradient(cr, cx - s, cy - s * 0.15, cx + s, cy + s,
                 {{0, lighter(body, 0.35)}, {1, darker(body, 0.35)}});
  cairo_fill_preserve(cr);
  setColour(cr, ink);
  cairo_set_line_width(cr, std::max(0.6, s * 0.1));
  cairo_stroke(cr);
  // The keyhole.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy + s * 0.25, s * 0.15, 0, 2 * M_PI);
  cairo_rectangle(cr, cx - s * 0.06, cy + s * 0.25, s * 0.12, s * 0.4);
  setColour(cr, ink);
  cairo_fill(cr);
}

void softShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dx, double dy, double blur,
                double alpha) {
  // Bands of decreasing width added on one another: the shadow's alpha falls
  // off linearly over `blur` outside the shape.
  constexpr int STEPS = 6;
  cairo_save(cr);
  // The group starts transparent, so the bands add up among themselves and not with the picture.
  // Popping it brings back the caller's operator, and the sum is then painted once at the wanted
  // opacity.
  cairo_push_group(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
  cairo_translate(cr, dx, dy);
  cairo_new_path(cr);
  path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int i = STEPS; i >= 1; --i) {
    cairo_set_source_rgba(cr, 0, 0, 0, 1.0 / (STEPS + 1));
    // Half of each stroke lies outside the shape, so band i reaches blur * i / 6. With blur = 2.5,
    // a point 1 unit outside is covered by the four widest bands and gets 4/7, which the default
    // alpha of 0.45 brings down to about 0.26.
    cairo_set_line_width(cr, 2 * blur * i / STEPS);
    cairo_stroke_preserve(cr);
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 1.0 / (STEPS + 1));
  cairo_fill(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void rimLight(cairo_t* cr, double width, double light, double shade) {
  // The strokes below use up the path, so a copy serves both passes and is put back at the end for
  // the caller.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_set_line_width(cr, width * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int side = 0; side < 2; ++side) {
    const double offset = side == 0 ? width : -width;
    cairo_save(cr);
    cairo_new_path(cr);
    // Shifting the outline by its half-width moves one side's stroke wholly inside the clip and
    // the other's wholly outside. For a box from x = 0 to 10 and width 1, the lit pass covers 0 to
    // 2 at the left edge, while at the right edge it covers 10 to 12 and is clipped away. The
    // second pass mirrors this for the shade.
    cairo_translate(cr, offset, offset);
    cairo_append_path(cr, path);
    cairo_set_source_rgba(cr, side == 0 ? 1 : 0, side == 0 ? 1 : 0, side == 0 ? 0.92 : 0,
                          side == 0 ? light : shade);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // Drops the clip and restores the matrix first, so the path returns at its original place.
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

void noise(cairo_t* cr, double x, double y, double w, double h, Colour colour, double amount, double grain,
           std::uint32_t seed) {
  paintPixels(cr, x, y, w, h, [&](double u, double v) {
    const double n = fractalNoise(u / grain, v / grain, seed, 3);
    // Left of or above the origin the cell numbers wrap around, as they did
    // when the cast went straight to unsigned (which is undefined there).
    const auto cell = [](double t) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(t * 8)); };
    const double fine = unit(cell(u), cell(v), seed ^ 0x5A5A);
    // Noise below about 0.35 leaves the surface bare, and the speckle of 1/8-unit cells roughens
    // the rest. With n = 0.6, fine = 0.5 and amount = 0.5 the alpha is 0.5 * 0.4 = 0.2.
    return withAlpha(colour, amount * std::clamp((n - 0.35) * 1.6 + (fine - 0.5) * 0.25, 0.0, 1.0));
  });
}

void woodFill(cairo_t* cr, double x, double y, double w, double h, const Palette& wood, std::uint32_t seed,
              bool vertical) {
  const Colour dark = wood.dark, base = wood.base, light = mix(wood.base, wood.accent, 0.5);
  paintPixels(cr, x, y, w, h, [&](double u, double v) {
    // Everything after this works in along and across, so one shader serves both directions.
    const double along = vertical ? v : u, across = vertical ? u : v;
    // Planks 18 units wide, each with its own shade; the grain runs along them.
    const int plank = static_cast<int>(std::floor(across / 18));
    const double inPlank = across - plank * 18;
    const double shade = unit(static_cast<std::uint32_t>(plank), seed) * 0.25;
    // The noise is stretched along the plank and bends the grain lines by up to 6 units; without
    // it they would be nearly straight stripes about 2.9 units apart.
    const double warp = fractalNoise(along / 40, across / 6, seed + 7, 3) * 6;
    const double grain =
        0.5 + 0.5 * std::sin((across + warp) * 2.2 + fractalNoise(along / 90, plank, seed) * 4);
    const double knots = fractalNoise(along / 14, across / 4, seed + 3, 2);
    // t runs from about -0.05 to 0.85. The lower half blends dark to base and the upper half base
    // to light, so t = 0.25 is midway between dark and base.
    double t = 0.35 + grain * 0.35 - shade + (knots - 0.5) * 0.3;
    Colour c = t < 0.5 ? mix(dark, base, std::clamp(t * 2, 0.0, 1.0))
                       : mix(base, light, std::clamp(t * 2 - 1, 0.0, 1.0));
    // The seam between two planks.
    if (inPlank < 0.8)
      c = mix(c, wood.outline, 0.7);
    else if (inPlank < 1.6)
      c = lighter(c, 0.08);
    return c;
  });
}

void ironFill(cairo_t* cr, double x, double y, double w, double h, const Palette& iron, std::uint32_t seed) {
  paintPixels(cr, x, y, w, h, [&](double u, double v) {
    // Far longer features across than down give the horizontal brush marks.
    const double brushed = fractalNoise(u / 60, v / 1.5, seed, 2);
    const double pits = fractalNoise(u / 5, v / 5, seed + 11, 3);
    const double light = 1 - (u / std::max(w, 1.0) + v / std::max(h, 1.0)) / 2;  // from the upper left
    // Pits darken where their noise exceeds 0.62 and add nothing elsewhere. In the middle of a
    // plate, with brushed at 0.5 and no pit, t is 0.3 + 0.15 = 0.45.
    double t = 0.3 + light * 0.3 + (brushed - 0.5) * 0.25 - std::max(0.0, pits - 0.62) * 0.8;
    return mix(iron.dark, iron.accent, std::clamp(t, 0.0, 1.0));
  });
}

void parchmentFill(cairo_t* cr, double x, double y, double w, double h, const Palette& paper,
                   std::uint32_t seed) {
  paintPixels(cr, x, y, w, h, [&](double u, double v) {
    const double cloud = fractalNoise(u / 70, v / 70, seed, 4);
    const double fibre = fractalNoise(u / 3, v / 12, seed + 5, 2);
    // Darker towards the edges, as old paper is.
    const double ex = std::min(u, w - u) / std::max(1.0, std::min(w, h) * 0.5);
    const double ey = std::min(v, h - v) / std::max(1.0, std::min(w, h) * 0.5);
    // The dark border is narrow: on a sheet of 200 by 100 the distance is divided by 50 and
    // multiplied by 40, so it ends 1.25 units from the edge.
    const double edge = std::clamp(std::min(ex, ey) * 40, 0.0, 1.0);
    // Inside the border t stays between about 0.33 and 0.77, around the base colour. At the very
    // edge 0.35 is taken off, which brings it below 0.5 and so onto the blend towards the accent.
    const double t = 0.55 + (cloud - 0.5) * 0.35 + (fibre - 0.5) * 0.08 - (1 - edge) * 0.35;
    return t > 0.5 ? mix(paper.base, paper.glow, std::clamp((t - 0.5) * 2, 0.0, 1.0))
                   : mix(paper.accent, paper.base, std::clamp(t * 2, 0.0, 1.0));
  });
}

void stoneFill(cairo_t* cr, double x, double y, double w, double h, const Palette& stone,
               std::uint32_t seed) {
  paintPixels(cr, x, y, w, h, [&](double u, double v) {
    const double n = fractalNoise(u / 24, v / 24, seed, 4);
    const double grit = unit(static_cast<std::uint32_t>(u * 2), static_cast<std::uint32_t>(v * 2), seed);
    // The coarse noise sets the tone and the grit moves it by at most 0.06, so t stays between
    // 0.19 and 0.91.
    const double t = 0.25 + n * 0.6 + (grit - 0.5) * 0.12;
    return t < 0.5 ? mix(stone.dark, stone.base, std::clamp(t * 2, 0.0, 1.0))
                   : mix(stone.base, stone.light, std::clamp(t * 2 - 1, 0.0, 1.0));
  });
}

void rivet(cairo_t* cr, double x, double y, double radius, const Palette& iron) {
  // The shadow disc sits to the lower right and must come before the head that covers most of it.
  // No path should be pending, since the arc would be joined to it.
  cairo_arc(cr, x + radius * 0.3, y + radius * 0.4, radius, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  // The highlight is off-centre, so the lower-right rim lies beyond the last stop and keeps the
  // dark colour.
  radialGradient(cr, x - radius * 0.35, y - radius * 0.35, 0, radius * 1.3,
                 {{0, iron.glow}, {0.5, iron.accent}, {1, iron.dark}});
  cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
  cairo_fill_preserve(cr);
  setColour(cr, iron.outline);
  cairo_set_line_width(cr, std::max(0.5, radius * 0.25));
  cairo_stroke(cr);
}

namespace {

struct FontFile {
  std::string_view name;
  const char* path;
};

// The fonts come with the Debian packages the build installs.
constexpr FontFile FONTS[] = {
    {"serif", "/usr/share/fonts/truetype/paratype/PTF55F.ttf"},
    {"serif-bold", "/usr/share/fonts/truetype/paratype/PTF75F.ttf"},
    {"sans", "/usr/share/fonts/truetype/paratype/PTS55F.ttf"},
    {"sans-bold", "/usr/share/fonts/truetype/paratype/PTS75F.ttf"},
    {"title", "/usr/share/fonts/opentype/sortsmill/GoudyBookletter1911.otf"},
};

// Opens each font file once and keeps its face under the name it was asked for. The map holds a
// reference to each face, so callers use the returned pointer without destroying it.
class FontLibrary {
 public:
  ~FontLibrary() {
    for (auto& [name, face] : m_faces) cairo_font_face_destroy(face);
    // The FreeType faces belong to the Cairo faces once they are gone.
    if (m_library != nullptr) FT_Done_FreeType(m_library);
  }

  cairo_font_face_t* face(std::string_view name) {
    const auto found = m_faces.find(std::string(name));
    if (found != m_faces.end()) return found->second;
    const char* path = nullptr;
    for (const auto& font : FONTS) {
      if (font.name == name) path = font.path;
    }
    if (path == nullptr) throw std::runtime_error("unknown font \"" + std::string(name) + "\"");
    // FreeType starts with the first font that is not yet cached, so a run that draws no text
    // never loads it.
    if (m_library == nullptr && FT_Init_FreeType(&m_library) != 0)
      throw std::runtime_error("cannot start FreeType");
    FT_Face ftFace = nullptr;
    if (FT_New_Face(m_library, path, 0, &ftFace) != 0) {
      throw std::runtime_error(std::string("cannot read the font ") + path + " (scripts/deps installs it)");
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    // Cairo identifies user data by the key's address, so the key has to be static.
    static const cairo_user_data_key_t KEY{};
    // Ties the FreeType face to the Cairo face: it is released when Cairo drops its last reference
    // and must not be freed by hand before that.
    cairo_font_face_set_user_data(face, &KEY, ftFace,
                                  [](void* data) { FT_Done_Face(static_cast<FT_Face>(data)); });
    // Stored after everything has succeeded, so a failed load is not remembered and a later call
    // tries again.
    m_faces.emplace(std::string(name), face);
    return face;
  }

 private:
  FT_Library m_library = nullptr;
  std::map<std::string, cairo_font_face_t*> m_faces;
};

FontLibrary& fonts() {
  static FontLibrary library;
  return library;
}

// Leaves font, size and options changed on the context. textWidth and drawText wrap it in a save
// and restore; textPath does not, so there the font stays selected.
void selectFont(cairo_t* cr, const TextLook& look) {
  cairo_set_font_face(cr, fonts().face(look.font));
  cairo_set_font_size(cr, look.size);
  // Unhinted outlines with grey anti-aliasing: the same on every machine.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  // Without metric hinting, advances are not rounded to whole pixels, so widths scale evenly with
  // the size.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// The glyphs of the text laid out from (x, y), letter spacing applied.
std::vector<cairo_glyph_t> layout(cairo_t* cr, std::string_view text, double x, double y,
                                  const TextLook& look, double* width) {
  // Borrowed from the context, so not destroyed here. The font must already be selected, or the
  // text is measured in whatever was set before.
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  cairo_status_t status = cairo_scaled_font_text_to_glyphs(
      font, x, y, text.data(), static_cast<int>(text.size()), &glyphs, &count, nullptr, nullptr, nullptr);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot lay out \"" + std::string(text) + "\"");
  // Copied so that Cairo's array can be freed at once and the positions adjusted freely.
  std::vector<cairo_glyph_t> result(glyphs, glyphs + count);
  cairo_glyph_free(glyphs);
  // Glyph i moves by i times the spacing, before the measuring below, so that the width includes
  // it: three letters at spacing 2 move by 0, 2 and 4 and the text grows by 4.
  for (std::size_t i = 0; i < result.size(); ++i) result[i].x += look.letterSpacing * static_cast<double>(i);
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(font, result.data(), static_cast<int>(result.size()), &extents);
  *width = extents.x_advance;
  return result;
}

std::vector<cairo_glyph_t> placedGlyphs(cairo_t* cr, std::string_view text, double x, double y,
                                        const TextLook& look, Align align, double* width) {
  selectFont(cr, look);
  std::vector<cairo_glyph_t> glyphs = layout(cr, text, x, y, look, width);
  // The shift has to wait for the layout, which finds the width: a text 40 wide moves left by 20
  // when centred and by 40 when right-aligned.
  const double shift = align == Align::Centre ? -*width / 2 : align == Align::Right ? -*width : 0;
  for (auto& glyph : glyphs) glyph.x += shift;
  return glyphs;
}

}  // namespace

double textWidth(cairo_t* cr, std::string_view text, const TextLook& look) {
  cairo_save(cr);
  selectFont(cr, look);
  double width = 0;
  // The same layout as drawText uses, so the two widths agree; neither counts the outline.
  layout(cr, text, 0, 0, look, &width);
  cairo_restore(cr);
  return width;
}

void textPath(cairo_t* cr, std::string_view text, double x, double y, const TextLook& look, Align align) {
  double width = 0;
  const auto glyphs = placedGlyphs(cr, text, x, y, look, align, &width);
  cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
}

double drawText(cairo_t* cr, std::string_view text, double x, double y, const TextLook& look, Align align) {
  cairo_save(cr);
  double width = 0;
  const auto glyphs = placedGlyphs(cr, text, x, y, look, align, &width);
  cairo_new_path(cr);
  cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  if (look.outlineWidth > 0 && look.outline.a > 0) {
    setColour(cr, look.outline);
    // Doubled because the fill drawn afterwards covers the inner half: an outlineWidth of 1.5
    // strokes 3 units and leaves 1.5 showing around the letters.
    cairo_set_line_width(cr, look.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  setColour(cr, look.fill);
  cairo_fill(cr);
  cairo_restore(cr);
  return width;
}

void contactShadow(cairo_t* cr, double footX, double footY, double halfWidth, double depth, double alpha) {
  // Scales a unit circle into an ellipse and sets the gradient under that scale, so the fade
  // follows the ellipse and reaches nothing at its rim. The radii must not be zero, since Cairo
  // rejects a matrix it cannot invert.
  const auto veil = [cr](double cx, double cy, double rx, double ry, std::initializer_list<Stop> stops) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    radialGradient(cr, 0, 0, 0, 1, stops);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
  };
  const Colour dark = rgb(0x0C0806);
  cairo_save(cr);
  // Both veils are combined in a group first, so their overlap is dimmed as one picture; dimmed
  // one by one, they could add up to more than alpha.
  cairo_push_group(cr);
  // The cast veil, pushed away from the light.
  veil(footX + halfWidth * 0.4, footY + depth * 0.35, halfWidth * 1.1, depth,
       {{0, withAlpha(dark, 0.85)}, {0.6, withAlpha(dark, 0.55)}, {1, withAlpha(dark, 0)}});
  // The contact: darkest where the foot meets the ground.
  veil(footX + halfWidth * 0.12, footY + depth * 0.1, halfWidth * 0.85, depth * 0.5,
       {{0, withAlpha(dark, 0.9)}, {0.7, withAlpha(dark, 0.45)}, {1, withAlpha(dark, 0)}});
  cairo_pop_group_to_source(cr);
  // The opacity is capped at 0.48 whatever the caller asks for: an alpha of 0.6 is painted as
  // 0.48.
  cairo_paint_with_alpha(cr, std::min(alpha, 0.48));
  cairo_restore(cr);
}

}  // namespace tools::atlasgen::kit
