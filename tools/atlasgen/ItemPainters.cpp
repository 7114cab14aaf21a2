// The loot: coins, mana potions, skulls, chests and gems lying on the field
// or carried, and the shadows things cast on the ground. The picture is
// chosen from the art id. (The shots are drawn with the effects.)
#include <cairo.h>

#include <array>
#include <cmath>
#include <string_view>

#include "atlasgen/ActorShapes.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace {

using namespace kit;
using shapes::disc;

const Colour INK = rgb(0x141822);

bool has(std::string_view id, std::string_view word) { return id.find(word) != std::string_view::npos; }

// A four-pointed glint.
void glint(cairo_t* cr, double x, double y, double r, double alpha) {
  // Leaves before any path is laid down, so an unseen glint can't spill into the next fill.
  if (alpha <= 0) return;
  // Both thin diamonds run clockwise on screen, so cairo's default winding rule fills their
  // crossing too. One fill for the pair keeps a translucent centre from being blended twice.
  cairo_move_to(cr, x - r, y);
  cairo_line_to(cr, x, y - r * 0.18);
  cairo_line_to(cr, x + r, y);
  cairo_line_to(cr, x, y + r * 0.18);
  cairo_close_path(cr);
  cairo_move_to(cr, x, y - r);
  cairo_line_to(cr, x + r * 0.18, y);
  cairo_line_to(cr, x, y + r);
  cairo_line_to(cr, x - r * 0.18, y);
  cairo_close_path(cr);
  setColour(cr, Colour{1, 1, 1, alpha});
  cairo_fill(cr);
}

// The gems' colours, by the number that ends their art id.
Colour gemColour(std::string_view id) {
  static constexpr std::array<std::uint32_t, 9> COLOURS = {0xE02030, 0xF08020, 0xF0D020, 0x30C040, 0x30D0E0,
                                                           0x3050F0, 0x9040E0, 0xF060C0, 0xF0F0F8};
  // Only the last character counts. "Clip_Gem_Dropped_5" gives index 4, 0x30D0E0; an empty id, a
  // closing 0 or a letter falls back to index 0, the red.
  const char last = id.empty() ? '1' : id.back();
  const int index = last >= '1' && last <= '9' ? last - '1' : 0;
  return rgb(COLOURS[static_cast<std::size_t>(index)]);
}

// `sparkle` drives both the size and the opacity of the glint, so it grows as it brightens. All
// else, line widths included, scales with r.
void gem(cairo_t* cr, double cx, double cy, double r, Colour c, double sparkle) {
  cairo_move_to(cr, cx - r, cy - r * 0.3);
  cairo_line_to(cr, cx - r * 0.5, cy - r * 0.8);
  cairo_line_to(cr, cx + r * 0.5, cy - r * 0.8);
  cairo_line_to(cr, cx + r, cy - r * 0.3);
  cairo_line_to(cr, cx, cy + r);
  cairo_close_path(cr);
  fillAndOutline(cr, c, darker(c, 0.6), r * 0.14);
  cairo_move_to(cr, cx - r, cy - r * 0.3);
  cairo_line_to(cr, cx + r, cy - r * 0.3);
  cairo_move_to(cr, cx - r * 0.3, cy - r * 0.3);
  cairo_line_to(cr, cx, cy + r);
  cairo_line_to(cr, cx + r * 0.3, cy - r * 0.3);
  cairo_set_line_width(cr, r * 0.08);
  setColour(cr, withAlpha(darker(c, 0.4), 0.7));
  cairo_stroke(cr);
  cairo_move_to(cr, cx - r * 0.5, cy - r * 0.8);
  cairo_line_to(cr, cx - r * 0.3, cy - r * 0.3);
  cairo_line_to(cr, cx - r, cy - r * 0.3);
  cairo_close_path(cr);
  setColour(cr, withAlpha(lighter(c, 0.7), 0.9));
  cairo_fill(cr);
  glint(cr, cx - r * 0.35, cy - r * 0.55, r * 0.7 * sparkle, sparkle);
}

// The first word found in the id wins, and case matters. An id with none of the five words draws
// nothing and raises no error.
void paintItem(cairo_t* cr, const PaintJob& job) {
  const std::string_view id = job.entry.id;
  // In a 20 x 20 picture r is 7.6, so a gem reaches from 3.9 to 17.6 and leaves room for its
  // outline and bob.
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.38;
  const double t = job.progress();
  if (has(id, "Gem")) {
    // Lying, carried (the indicator over the carrier) or clipped to a
    // tower: one gem with a glint that comes and goes through the frames.
    const double sparkle = job.entry.frames > 1 ? 0.35 + 0.65 * std::abs(std::sin(t * M_PI)) : 0.8;
    // A full sine as t goes from 0 to 1 starts and ends at the resting height. The swing is 6% of
    // the height, 1.2 units in 20.
    const double bob = has(id, "Indicator") ? std::sin(t * 2 * M_PI) * h * 0.06 : 0;
    // Painted before the gem so that it lies beneath; the hovering indicator has none.
    if (!has(id, "Indicator")) contactShadow(cr, cx, cy + r * 0.8, r * 0.75, r * 0.3);
    gem(cr, cx, cy + bob, r, gemColour(id), sparkle);
  } else if (has(id, "Gold")) {
    // Offsets in units of r, back to front: the upper coin comes last and overlaps the lower two.
    for (auto [dx, dy] : {std::array{-0.35, 0.25}, std::array{0.3, 0.2}, std::array{0.0, -0.15}}) {
      // The squash must end before the outline is stroked: cairo_restore keeps the path but drops
      // the scale, so the coin stays oval while its line has an even width.
      cairo_save(cr);
      cairo_translate(cr, cx + dx * r, cy + dy * r);
      cairo_scale(cr, 1, 0.8);
      disc(cr, 0, 0, r * 0.6);
      cairo_restore(cr);
      fillAndOutline(cr, rgb(0xF0C030), rgb(0x6A4A08), 0.8);
      cairo_save(cr);
      cairo_translate(cr, cx + dx * r, cy + dy * r);
      cairo_scale(cr, 1, 0.8);
      disc(cr, 0, 0, r * 0.38);
      cairo_restore(cr);
      setColour(cr, rgb(0xFFE070));
      cairo_fill(cr);
    }
    glint(cr, cx - r * 0.2, cy - r * 0.45, r * 0.6, 0.9);
  } else if (has(id, "Mana")) {
    cairo_move_to(cr, cx - r * 0.25, cy - r * 0.7);
    cairo_line_to(cr, cx - r * 0.25, cy - r * 0.3);
    // The control points lie a full r out, but the curve itself bulges only to about 0.78r.
    cairo_curve_to(cr, cx - r * 1.0, cy - r * 0.1, cx - r * 1.0, cy + r * 0.95, cx, cy + r * 0.95);
    cairo_curve_to(cr, cx + r * 1.0, cy + r * 0.95, cx + r * 1.0, cy - r * 0.1, cx + r * 0.25, cy - r * 0.3);
    cairo_line_to(cr, cx + r * 0.25, cy - r * 0.7);
    cairo_close_path(cr);
    radialGradient(cr, cx - r * 0.3, cy + r * 0.2, 0.5, r, {{0, rgb(0x9AF0FF)}, {1, rgb(0x1070E0)}});
    cairo_fill_preserve(cr);
    setColour(cr, INK);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The cork ends at cy - 0.65r, just below the neck's top edge at cy - 0.7r, and so hides it.
    cairo_rectangle(cr, cx - r * 0.32, cy - r * 1.0, r * 0.64, r * 0.35);
    fillAndOutline(cr, rgb(0xA07040), INK, 0.6);
    glint(cr, cx - r * 0.35, cy + r * 0.2, r * 0.45, 0.9);
  } else if (has(id, "Skull")) {
    disc(cr, cx, cy - r * 0.15, r * 0.8);
    fillAndOutline(cr, rgb(0xECE8DC), INK, 0.8);
    // The jaw starts above the cranium's lowest point (0.4r against 0.65r), so the two join
    // without a gap.
    cairo_rectangle(cr, cx - r * 0.45, cy + r * 0.4, r * 0.9, r * 0.5);
    fillAndOutline(cr, rgb(0xECE8DC), INK, 0.8);
    for (double s : {-1.0, 1.0}) disc(cr, cx + s * r * 0.32, cy - r * 0.1, r * 0.22);
    setColour(cr, INK);
    cairo_fill(cr);
  } else if (has(id, "Chest")) {
    cairo_rectangle(cr, cx - r, cy - r * 0.1, r * 2, r * 0.95);
    fillAndOutline(cr, rgb(0x9A6A30), INK, 0.8);
    cairo_move_to(cr, cx - r, cy - r * 0.1);
    // With its controls at -0.9r the lid peaks at cy - 0.7r.
    cairo_curve_to(cr, cx - r, cy - r * 0.9, cx + r, cy - r * 0.9, cx + r, cy - r * 0.1);
    cairo_close_path(cr);
    fillAndOutline(cr, rgb(0xB07A38), INK, 0.8);
    for (double x : {-0.6, 0.6}) {
      cairo_rectangle(cr, cx + x * r - r * 0.1, cy - r * 0.7, r * 0.2, r * 1.55);
      setColour(cr, rgb(0xF0C030));
      cairo_fill(cr);
    }
    // Painted last, across the seam between lid and body.
    cairo_rectangle(cr, cx - r * 0.15, cy - r * 0.2, r * 0.3, r * 0.35);
    fillAndOutline(cr, rgb(0xF0C030), INK, 0.5);
  }
}

// The soft shadow a standing thing casts on the ground: an ellipse filling
// the picture, darkest in its middle and fading to nothing at its rim, so
// that it never shows an edge on any ground.
void paintGroundShadow(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  // The picture becomes a unit circle, so one round gradient serves every proportion. Both sides
  // must be above zero: cairo rejects a zero scale and the context stays in error.
  cairo_scale(cr, w / 2, h / 2);
  radialGradient(cr, 0, 0, 0, 1,
                 {{0, withAlpha(rgb(job.entry.colour), 0.55)},
                  {0.6, withAlpha(rgb(job.entry.colour), 0.35)},
                  {1, withAlpha(rgb(job.entry.colour), 0)}});
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

void addItemPainters(PainterTable& table) {
  // emplace keeps an entry already under that name. The merit pictures look this painter up as
  // "loot", so the name must change in both places.
  table.emplace("loot", paintItem);
  table.emplace("groundshadow", paintGroundShadow);
}

}  // namespace tools::atlasgen
