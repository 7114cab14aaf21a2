#include "atlasgen/InterfaceKit.h"

#include <algorithm>
#include <cmath>

#include "atlasgen/IconKit.h"

namespace tools::atlasgen {

using namespace kit;

namespace {

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

Colour grey(Colour c) {
  const double l = c.r * 0.3 + c.g * 0.59 + c.b * 0.11;
  return {l, l, l, c.a};
}

}  // namespace

Face faceOf(std::string_view id, std::string_view named) {
  const std::string_view name = named.empty() ? id : named;
  if (endsWith(name, "down")) return Face::Down;
  if (endsWith(name, "over")) return Face::Over;
  if (endsWith(name, "disabled")) return Face::Disabled;
  return Face::Up;
}

void drawMaterial(cairo_t* cr, double x, double y, double w, double h, std::string_view material,
                  std::uint32_t seed, bool vertical) {
  if (material == "wood") {
    woodFill(cr, x, y, w, h, palette("wood"), seed, vertical);
  } else if (material == "darkwood") {
    Palette dark = palette("wood");
    dark.base = darker(dark.base, 0.45);
    dark.dark = darker(dark.dark, 0.5);
    dark.accent = darker(dark.accent, 0.45);
    woodFill(cr, x, y, w, h, dark, seed, vertical);
  } else if (material == "iron") {
    ironFill(cr, x, y, w, h, palette("iron"), seed);
  } else if (material == "parchment") {
    parchmentFill(cr, x, y, w, h, palette("parchment"), seed);
  } else if (material == "paper") {
    // Pale enough that the game's mid-brown body text reads on it.
    Palette pale = palette("parchment");
    pale.base = rgb(0xFBF5E6);
    pale.glow = rgb(0xFFFDF6);
    pale.accent = rgb(0xEADBB8);
    parchmentFill(cr, x, y, w, h, pale, seed);
  } else if (material == "dark") {
    // Ebony: warm mid-tone text reads on nothing lighter, so even the grain's
    // light streaks stay near black.
    Palette ebony = palette("wood");
    ebony.base = rgb(0x20140B);
    ebony.dark = rgb(0x130B05);
    ebony.accent = rgb(0x38240F);
    woodFill(cr, x, y, w, h, ebony, seed, vertical);
  } else if (material == "ink" || material == "carvedink") {
    // Black lacquer: for the darker warm text colours, which read on black
    // alone; only a faint sheen along the upper edge tells it from a hole.
    cairo_rectangle(cr, x, y, w, h);
    setColour(cr, rgb(0x000000));
    cairo_fill(cr);
    linearGradient(cr, x, y, x, y + std::min(h, 14.0), {{0, rgb(0x3A2A1A, 0.5)}, {1, rgb(0x3A2A1A, 0)}});
    cairo_rectangle(cr, x, y, w, std::min(h, 14.0));
    cairo_fill(cr);
  } else if (material == "slate") {
    stoneFill(cr, x, y, w, h, palette("slate"), seed);
  } else if (material == "stone") {
    stoneFill(cr, x, y, w, h, palette("stone"), seed);
  } else if (material == "leather") {
    stoneFill(cr, x, y, w, h, palette("leather"), seed);
  } else {
    cairo_rectangle(cr, x, y, w, h);
    setColour(cr, palette("neutral").base);
    cairo_fill(cr);
  }
}

void drawWell(cairo_t* cr, double x, double y, double w, double h, std::string_view material,
              std::uint32_t seed) {
  const double r = std::min({6.0, w / 4, h / 4});
  cairo_save(cr);
  roundedRect(cr, x, y, w, h, r);
  cairo_clip(cr);
  drawMaterial(cr, x, y, w, h, material, seed);
  // The inner shadow of a recess lit from the upper left.
  roundedRect(cr, x - 3, y - 3, w + 3, h + 3, r);
  setColour(cr, rgb(0x000000, 0.35));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  if (material == "carvedink") {
    // Black alone reads as a hole in the page: the lower and right walls of
    // the cut catch the light from the upper left, so the well reads as
    // carved into the sheet, with the text still on black. (Wells whose text
    // runs to their edges keep plain ink.)
    const double wall = std::min({8.0, w / 8, h / 8});
    linearGradient(cr, x, y + h - wall, x, y + h,
                   {{0, rgb(0x6A4E30, 0.2)}, {0.5, rgb(0xA8865A)}, {1, rgb(0xC8A474)}});
    cairo_rectangle(cr, x, y + h - wall, w, wall);
    cairo_fill(cr);
    linearGradient(cr, x + w - wall, y, x + w, y,
                   {{0, rgb(0x6A4E30, 0.2)}, {0.5, rgb(0x8E6E48)}, {1, rgb(0xA8865A)}});
    cairo_rectangle(cr, x + w - wall, y, wall, h);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  if (material == "carvedink") {
    // A lacquered plaque set in the sheet: the black stays whole under the
    // text (the warm body texts read on nothing lighter), and a gilt bezel,
    // lit from the upper left, with a leaf at each corner frames it, so the
    // well reads as a made thing rather than a hole.
    const Palette& gold = palette("gold");
    const double bezel = std::clamp(std::min(w, h) / 40, 4.0, 6.0);
    const double bx = x - bezel, by = y - bezel, bw = w + 2 * bezel, bh = h + 2 * bezel;
    cairo_save(cr);
    roundedRect(cr, bx, by, bw, bh, r + bezel);
    roundedRect(cr, x, y, w, h, r);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    linearGradient(cr, bx, by, bx + bw * 0.35, by + bh,
                   {{0, gold.light}, {0.4, gold.base}, {1, darker(gold.base, 0.45)}});
    cairo_fill(cr);
    cairo_restore(cr);
    roundedRect(cr, bx, by, bw, bh, r + bezel);
    setColour(cr, rgb(0x2A1A0C, 0.9));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // A fine engraved line along the bezel's middle.
    roundedRect(cr, x - bezel / 2, y - bezel / 2, w + bezel, h + bezel, r + bezel / 2);
    setColour(cr, withAlpha(darker(gold.base, 0.5), 0.6));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    // Leaves at the corners, on the bezel and the sheet, clear of the text.
    const double leaf = bezel * 2.4;
    for (int corner = 0; corner < 4; ++corner) {
      const double sx = corner % 2 == 0 ? -1 : 1, sy = corner < 2 ? -1 : 1;
      const double cx = sx < 0 ? bx + bezel / 2 : bx + bw - bezel / 2;
      const double cy = sy < 0 ? by + bezel / 2 : by + bh - bezel / 2;
      cairo_move_to(cr, cx + sx * leaf, cy);
      cairo_curve_to(cr, cx + sx * leaf * 0.4, cy - sy * leaf * 0.45, cx - sx * leaf * 0.2,
                     cy - sy * leaf * 0.2, cx, cy - sy * leaf * 0.05);
      cairo_curve_to(cr, cx - sx * leaf * 0.2, cy - sy * leaf * 0.2, cx - sx * leaf * 0.45,
                     cy + sy * leaf * 0.4, cx, cy + sy * leaf);
      cairo_curve_to(cr, cx + sx * leaf * 0.2, cy + sy * leaf * 0.35, cx + sx * leaf * 0.35,
                     cy + sy * leaf * 0.2, cx + sx * leaf, cy);
      cairo_close_path(cr);
      linearGradient(cr, cx - leaf, cy - leaf, cx + leaf, cy + leaf, {{0, gold.glow}, {1, gold.base}});
      cairo_fill_preserve(cr);
      setColour(cr, rgb(0x2A1A0C, 0.9));
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
      cairo_arc(cr, cx, cy, bezel * 0.45, 0, 2 * M_PI);
      radialGradient(cr, cx - bezel * 0.15, cy - bezel * 0.15, 0, bezel * 0.5,
                     {{0, gold.glow}, {1, darker(gold.base, 0.35)}});
      cairo_fill(cr);
    }
  }
  roundedRect(cr, x, y, w, h, r);
  setColour(cr, rgb(0x1A0E06));
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
}

void drawPanel(cairo_t* cr, double x, double y, double w, double h, const PanelLook& look) {
  const double m = look.margin;
  x += m, y += m, w -= 2 * m, h -= 2 * m;
  if (w <= 0 || h <= 0) return;
  auto outer = [&](cairo_t* c) { roundedRect(c, x, y, w, h, look.radius); };
  if (m > 0) softShadow(cr, outer, std::min(m, 3.0), std::min(m, 4.0), std::min(m, 4.0), 0.5);

  // The frame.
  const bool framed = look.frame != "none";
  const double b = framed ? look.border : 0;
  cairo_save(cr);
  outer(cr);
  cairo_clip(cr);
  if (framed) {
    drawMaterial(cr, x, y, w, h,
                 look.frame == "wood"   ? "darkwood"
                 : look.frame == "gold" ? "wood"
                                        : "iron",
                 look.seed + 1);
    if (look.frame == "gold") {
      cairo_rectangle(cr, x, y, w, h);
      setColour(cr, rgb(0xC89A30, 0.55));
      cairo_fill(cr);
    }
  }
  // The fill.
  const double ir = std::max(0.0, look.radius - b * 0.5);
  roundedRect(cr, x + b, y + b, w - 2 * b, h - 2 * b, ir);
  cairo_save(cr);
  cairo_clip(cr);
  drawMaterial(cr, x + b, y + b, w - 2 * b, h - 2 * b, look.fill, look.seed);
  if (look.tint.a > 0) {
    cairo_rectangle(cr, x, y, w, h);
    setColour(cr, look.tint);
    cairo_fill(cr);
  }
  // The frame's shadow falls on the fill along its edges, along the upper
  // and left ones only when the panel asks so.
  if (framed) {
    const double far = look.shadowAllRound ? 4 : 8;
    roundedRect(cr, x + b - 4, y + b - 4, w - 2 * b + far, h - 2 * b + far, ir);
    setColour(cr, rgb(0x000000, 0.4));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_restore(cr);

  if (framed) {
    // Bevels: the frame's outer edge lit at the upper left, its inner edge
    // shaded the other way, so that it stands above the fill.
    outer(cr);
    rimLight(cr, std::min(2.0, b / 3), 0.3, 0.45);
    cairo_new_path(cr);
    roundedRect(cr, x + b, y + b, w - 2 * b, h - 2 * b, ir);
    setColour(cr, rgb(0x0A0604));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (look.corners && b >= 4 && w > 6 * b && h > 6 * b) {
      const Palette& iron = palette("iron");
      const double plate = b * 2.2;
      const double xs[] = {x, x + w - plate};
      const double ys[] = {y, y + h - plate};
      for (double px : xs) {
        for (double py : ys) {
          bevelledRect(cr, px + 1, py + 1, plate - 2, plate - 2, plate * 0.25);
          linearGradient(cr, px, py, px + plate, py + plate, {{0, iron.accent}, {1, iron.dark}});
          cairo_fill_preserve(cr);
          setColour(cr, iron.outline);
          cairo_set_line_width(cr, 1);
          cairo_stroke(cr);
          rivet(cr, px + plate / 2, py + plate / 2, std::max(1.2, b * 0.28), iron);
        }
      }
    }
  }
  outer(cr);
  setColour(cr, rgb(0x060403));
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
}

void drawButton(cairo_t* cr, double x, double y, double w, double h, const ButtonLook& look) {
  const bool down = look.face == Face::Down, over = look.face == Face::Over,
             off = look.face == Face::Disabled;
  const double inset = std::clamp(std::min(w, h) * 0.06, 1.5, 4.0);
  // Pressed, the face sinks: it moves to the lower right onto its shadow.
  const double shift = down ? inset * 0.5 : 0;
  const double fx = x + inset + shift, fy = y + inset + shift, fw = w - 2 * inset - inset * 0.5,
               fh = h - 2 * inset - inset * 0.5;
  auto shape = [&](cairo_t* c) {
    if (look.shape == "round") {
      cairo_new_sub_path(c);
      cairo_arc(c, fx + fw / 2, fy + fh / 2, std::min(fw, fh) / 2, 0, 2 * M_PI);
    } else if (look.shape == "bevel") {
      bevelledRect(c, fx, fy, fw, fh, std::min(fw, fh) * 0.22);
    } else if (look.shape == "shield") {
      cairo_move_to(c, fx, fy);
      cairo_line_to(c, fx + fw, fy);
      cairo_line_to(c, fx + fw, fy + fh * 0.6);
      cairo_curve_to(c, fx + fw, fy + fh * 0.85, fx + fw * 0.6, fy + fh, fx + fw / 2, fy + fh);
      cairo_curve_to(c, fx + fw * 0.4, fy + fh, fx, fy + fh * 0.85, fx, fy + fh * 0.6);
      cairo_close_path(c);
    } else {
      roundedRect(c, fx, fy, fw, fh, std::min(fw, fh) * 0.22);
    }
  };
  if (!down) softShadow(cr, shape, inset * 0.5, inset * 0.7, inset * 0.8, 0.55);

  Colour tint = look.tint;
  if (look.material == "gold") tint = rgb(0xD8A840);
  if (look.material == "iron") tint = rgb(0x6A6E78);
  if (look.material == "stone") tint = rgb(0x7A766E);
  if (over) tint = lighter(tint, 0.22);
  if (down) tint = darker(tint, 0.18);
  if (off) tint = darker(grey(tint), 0.25);

  // The rim: dark iron around the face.
  shape(cr);
  setColour(cr, off ? rgb(0x2A2A2A) : rgb(0x1C1610));
  cairo_set_line_width(cr, inset * 1.6);
  cairo_stroke_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  if (look.material == "wood") {
    cairo_new_path(cr);
    Palette wood = palette("wood");
    wood.base = tint;
    wood.dark = darker(tint, 0.4);
    wood.accent = lighter(tint, 0.25);
    woodFill(cr, fx, fy, fw, fh, wood, look.seed);
  } else {
    linearGradient(
        cr, fx, fy, fx, fy + fh,
        down ? std::initializer_list<Stop>{{0, darker(tint, 0.25)}, {1, lighter(tint, 0.15)}}
             : std::initializer_list<Stop>{{0, lighter(tint, 0.3)}, {0.55, tint}, {1, darker(tint, 0.35)}});
    cairo_fill(cr);
    noise(cr, fx, fy, fw, fh, rgb(0x000000), 0.15, 5, look.seed);
  }
  // A gloss over the upper half of a raised face.
  if (!down && !off) {
    cairo_rectangle(cr, fx, fy, fw, fh * 0.5);
    linearGradient(cr, 0, fy, 0, fy + fh * 0.5,
                   {{0, rgb(0xFFFFFF, over ? 0.28 : 0.18)}, {1, rgb(0xFFFFFF, 0)}});
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  shape(cr);
  rimLight(cr, std::max(1.0, inset * 0.6), down ? 0.1 : 0.35, down ? 0.1 : 0.4);
  setColour(cr, over ? rgb(0xF8D878) : off ? rgb(0x505050) : rgb(0x9A7A48));
  cairo_set_line_width(cr, over ? 1.4 : 0.9);
  cairo_stroke(cr);
  if (look.chosen) {
    // Lit from within and ringed in gold, so that the pressed face of the
    // chosen tab reads as the one in force, not as a dimmed one.
    shape(cr);
    setColour(cr, rgb(0xF0B030, 0.35));
    cairo_set_line_width(cr, inset * 3.2);
    cairo_stroke(cr);
    shape(cr);
    setColour(cr, rgb(0xFFD860));
    cairo_set_line_width(cr, inset * 1.1);
    cairo_stroke(cr);
  }

  const Colour ink = off ? rgb(0x8A8A8A) : over ? rgb(0xFFF0C0) : rgb(0xF0E0B8);
  if (!look.icon.empty()) {
    const double size = std::min(fw, fh) * 0.72;
    drawIcon(cr, look.icon, fx + (fw - size) / 2, fy + (fh - size) / 2, size,
             {.fill = ink,
              .outline = rgb(0x120A04),
              .outlineWidth = std::max(1.0, size * 0.05),
              .shadow = down ? 0.2 : 0.4});
  } else if (look.glyph != "none") {
    const double size = std::min(fw, fh) * 0.62;
    drawGlyph(cr, look.glyph, fx + fw / 2, fy + fh / 2, size, ink, rgb(0x120A04));
  }
}

void drawGlyph(cairo_t* cr, std::string_view glyph, double cx, double cy, double size, Colour fill,
               Colour outline) {
  const double s = size / 2;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_new_path(cr);
  auto finish = [&] {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillAndOutline(cr, fill, outline, std::max(1.0, size * 0.06));
  };
  if (glyph == "gear") {
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
      const double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
      const double r = i % 2 == 0 ? s : s * 0.74;
      cairo_arc(cr, 0, 0, r, a0, a1);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, s * 0.32, 0, 2 * M_PI);
    finish();
  } else if (glyph == "cross") {
    const double t = s * 0.28;
    cairo_rotate(cr, M_PI / 4);
    cairo_rectangle(cr, -s, -t, 2 * s, 2 * t);
    cairo_rectangle(cr, -t, -s, 2 * t, 2 * s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillAndOutline(cr, fill, outline, std::max(1.0, size * 0.06));
  } else if (glyph == "plus" || glyph == "minus") {
    const double t = s * 0.24;
    cairo_rectangle(cr, -s * 0.85, -t, 1.7 * s, 2 * t);
    if (glyph == "plus") cairo_rectangle(cr, -t, -s * 0.85, 2 * t, 1.7 * s);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillAndOutline(cr, fill, outline, std::max(1.0, size * 0.06));
  } else if (glyph == "left" || glyph == "right" || glyph == "up" || glyph == "down") {
    const double turn = glyph == "right"  ? 0
                        : glyph == "down" ? M_PI / 2
                        : glyph == "left" ? M_PI
                                          : -M_PI / 2;
    cairo_rotate(cr, turn);
    cairo_move_to(cr, s * 0.8, 0);
    cairo_line_to(cr, -s * 0.4, -s * 0.8);
    cairo_line_to(cr, -s * 0.4, s * 0.8);
    cairo_close_path(cr);
    finish();
  } else if (glyph == "question") {
    cairo_set_line_width(cr, s * 0.32);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, 0, -s * 0.35, s * 0.45, M_PI * 1.05, M_PI * 2.35);
    cairo_line_to(cr, 0, s * 0.25);
    setColour(cr, outline);
    cairo_set_line_width(cr, s * 0.46);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_set_line_width(cr, s * 0.26);
    cairo_stroke(cr);
    cairo_arc(cr, 0, s * 0.72, s * 0.17, 0, 2 * M_PI);
    fillAndOutline(cr, fill, outline, std::max(1.0, size * 0.05));
  } else if (glyph == "check") {
    cairo_move_to(cr, -s * 0.8, 0);
    cairo_line_to(cr, -s * 0.25, s * 0.6);
    cairo_line_to(cr, s * 0.85, -s * 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, outline);
    cairo_set_line_width(cr, s * 0.45);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_set_line_width(cr, s * 0.26);
    cairo_stroke(cr);
  } else if (glyph == "power" || glyph == "door") {
    // A door in an arch: leaving the game.
    cairo_move_to(cr, -s * 0.55, s * 0.9);
    cairo_line_to(cr, -s * 0.55, -s * 0.3);
    cairo_arc(cr, 0, -s * 0.3, s * 0.55, M_PI, 2 * M_PI);
    cairo_line_to(cr, s * 0.55, s * 0.9);
    cairo_close_path(cr);
    fillAndOutline(cr, fill, outline, std::max(1.0, size * 0.06));
    cairo_arc(cr, s * 0.25, s * 0.3, s * 0.09, 0, 2 * M_PI);
    setColour(cr, outline);
    cairo_fill(cr);
  } else if (glyph == "book") {
    cairo_move_to(cr, 0, -s * 0.6);
    cairo_curve_to(cr, -s * 0.4, -s * 0.85, -s * 0.8, -s * 0.7, -s * 0.95, -s * 0.6);
    cairo_line_to(cr, -s * 0.95, s * 0.75);
    cairo_curve_to(cr, -s * 0.8, s * 0.6, -s * 0.4, s * 0.55, 0, s * 0.8);
    cairo_curve_to(cr, s * 0.4, s * 0.55, s * 0.8, s * 0.6, s * 0.95, s * 0.75);
    cairo_line_to(cr, s * 0.95, -s * 0.6);
    cairo_curve_to(cr, s * 0.8, -s * 0.7, s * 0.4, -s * 0.85, 0, -s * 0.6);
    cairo_close_path(cr);
    fillAndOutline(cr, fill, outline, std::max(1.0, size * 0.06));
    cairo_move_to(cr, 0, -s * 0.6);
    cairo_line_to(cr, 0, s * 0.8);
    setColour(cr, outline);
    cairo_set_line_width(cr, std::max(1.0, size * 0.05));
    cairo_stroke(cr);
  } else if (glyph == "skull") {
    cairo_arc(cr, 0, -s * 0.15, s * 0.75, M_PI * 0.8, M_PI * 2.2);
    cairo_line_to(cr, s * 0.45, s * 0.85);
    cairo_line_to(cr, -s * 0.45, s * 0.85);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -s * 0.3, -s * 0.1, s * 0.2, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, s * 0.3, -s * 0.1, s * 0.2, 0, 2 * M_PI);
    finish();
  } else if (glyph == "people") {
    for (int i = -1; i <= 1; i += 2) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, i * s * 0.4, -s * 0.4, s * 0.28, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, i * s * 0.4, s * 0.6, s * 0.5, M_PI, 2 * M_PI);
      cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillAndOutline(cr, fill, outline, std::max(1.0, size * 0.06));
  } else if (glyph == "tree") {
    cairo_move_to(cr, 0, -s);
    cairo_line_to(cr, s * 0.7, s * 0.1);
    cairo_line_to(cr, s * 0.3, s * 0.1);
    cairo_line_to(cr, s * 0.8, s * 0.6);
    cairo_line_to(cr, s * 0.12, s * 0.6);
    cairo_line_to(cr, s * 0.12, s);
    cairo_line_to(cr, -s * 0.12, s);
    cairo_line_to(cr, -s * 0.12, s * 0.6);
    cairo_line_to(cr, -s * 0.8, s * 0.6);
    cairo_line_to(cr, -s * 0.3, s * 0.1);
    cairo_line_to(cr, -s * 0.7, s * 0.1);
    cairo_close_path(cr);
    finish();
  } else if (glyph == "badge") {
    for (int i = 0; i < 10; ++i) {
      const double r = i % 2 == 0 ? s : s * 0.45;
      const double a = i * M_PI / 5 - M_PI / 2;
      cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    finish();
  } else if (glyph == "scroll") {
    roundedRect(cr, -s * 0.7, -s * 0.8, s * 1.4, s * 1.6, s * 0.2);
    finish();
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(cr, -s * 0.4, i * s * 0.35);
      cairo_line_to(cr, s * 0.4, i * s * 0.35);
    }
    setColour(cr, outline);
    cairo_set_line_width(cr, std::max(1.0, size * 0.05));
    cairo_stroke(cr);
  } else if (glyph == "sun") {
    for (int i = 0; i < 16; ++i) {
      const double r = i % 2 == 0 ? s : s * 0.62;
      const double a = i * M_PI / 8;
      cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    finish();
  } else if (glyph == "moon") {
    cairo_arc(cr, 0, 0, s * 0.85, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, s * 0.4, -s * 0.25, s * 0.7, 0, 2 * M_PI);
    finish();
  } else if (glyph == "lock") {
    // A padlock: a shackle over a body with a keyhole.
    cairo_set_line_width(cr, s * 0.22);
    cairo_arc(cr, 0, -s * 0.15, s * 0.42, M_PI, 2 * M_PI);
    setColour(cr, outline);
    cairo_set_line_width(cr, s * 0.34);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_set_line_width(cr, s * 0.18);
    cairo_stroke(cr);
    roundedRect(cr, -s * 0.7, -s * 0.15, s * 1.4, s * 1.05, s * 0.15);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, s * 0.25, s * 0.14, 0, 2 * M_PI);
    cairo_rectangle(cr, -s * 0.06, s * 0.25, s * 0.12, s * 0.38);
    finish();
  } else if (glyph == "coin") {
    // A coin with a raised rim: gold whatever the ink, for money reads as
    // gold, unless the ink is grey (a disabled face).
    const bool grey = std::abs(fill.r - fill.g) < 0.02 && std::abs(fill.g - fill.b) < 0.02;
    cairo_arc(cr, 0, 0, s * 0.85, 0, 2 * M_PI);
    fillAndOutline(cr, grey ? fill : rgb(0xE8B830), outline, std::max(1.0, size * 0.06));
    cairo_arc(cr, 0, 0, s * 0.58, 0, 2 * M_PI);
    setColour(cr, grey ? darker(fill, 0.3) : rgb(0xA87818));
    cairo_set_line_width(cr, std::max(1.0, size * 0.05));
    cairo_stroke(cr);
    cairo_arc(cr, -s * 0.25, -s * 0.3, s * 0.18, 0, 2 * M_PI);
    setColour(cr, rgb(0xFFF0B0, 0.8));
    cairo_fill(cr);
  } else if (glyph == "menu") {
    for (int i = -1; i <= 1; ++i)
      roundedRect(cr, -s * 0.8, i * s * 0.55 - s * 0.14, s * 1.6, s * 0.28, s * 0.1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillAndOutline(cr, fill, outline, std::max(1.0, size * 0.05));
  }
  cairo_restore(cr);
}

void drawResultHeader(cairo_t* cr, double w, double h, bool victory, const std::string& text, double progress,
                      std::string_view icon) {
  const double cx = w / 2, cy = h / 2;
  // The banner unrolls over the first half of the animation.
  const double open = std::clamp(0.55 + progress * 0.9, 0.0, 1.0);
  const double bw = w * 0.96 * open, bh = h * 0.62;
  const double left = cx - bw / 2, top = cy - bh / 2;
  auto banner = [&](cairo_t* c) {
    if (victory) {
      // Swallow-tailed ends.
      cairo_move_to(c, left, top);
      cairo_line_to(c, left + bw, top);
      cairo_line_to(c, left + bw - bh * 0.35, cy);
      cairo_line_to(c, left + bw, top + bh);
      cairo_line_to(c, left, top + bh);
      cairo_line_to(c, left + bh * 0.35, cy);
      cairo_close_path(c);
    } else {
      // Torn, ragged edges hanging down.
      const int teeth = 14;
      cairo_move_to(c, left, top + bh * 0.1);
      for (int i = 0; i <= teeth; ++i) {
        cairo_line_to(c, left + bw * i / teeth, top + (i % 2 == 0 ? 0 : bh * 0.12));
      }
      for (int i = teeth; i >= 0; --i) {
        const double drop = unit(static_cast<std::uint32_t>(i), 77) * bh * 0.3;
        cairo_line_to(c, left + bw * i / teeth, top + bh + (i % 2 == 0 ? drop : -bh * 0.05));
      }
      cairo_close_path(c);
    }
  };
  softShadow(cr, banner, 3, 4, 4, 0.6);
  banner(cr);
  if (victory) {
    linearGradient(cr, 0, top, 0, top + bh, {{0, rgb(0xFBE08A)}, {0.5, rgb(0xD8A534)}, {1, rgb(0x8A5A14)}});
  } else {
    linearGradient(cr, 0, top, 0, top + bh, {{0, rgb(0x5A1414)}, {0.5, rgb(0x3A0A0C)}, {1, rgb(0x1A0406)}});
  }
  cairo_fill_preserve(cr);
  rimLight(cr, 2, 0.35, 0.4);
  setColour(cr, victory ? rgb(0x3A2206) : rgb(0x080204));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const double size = std::min(bh * 0.72, bw / (text.size() * 0.75 + 1));
  const TextLook words{.font = "title",
                       .size = size,
                       .fill = victory ? rgb(0xFFF6D8) : rgb(0xB8B0A8),
                       .outline = victory ? rgb(0x5A2E04) : rgb(0x000000),
                       .outlineWidth = size * 0.06,
                       .letterSpacing = size * 0.08};
  if (!icon.empty()) {
    // The emblem at both ends, in the room between the word and the
    // banner's ends: it shows once the banner has unrolled far enough.
    const double gap = bh * 0.06;
    const double inner = textWidth(cr, text, words) / 2 + gap;
    const double outer = bw / 2 - (victory ? bh * 0.35 : bh * 0.1);
    const double side = std::min(bh * 0.82, outer - inner);
    const IconLook look{.fill = victory ? rgb(0x4A7A2A) : rgb(0xD8D0B8),
                        .outline = victory ? rgb(0x1A2A0A) : rgb(0x080204),
                        .shadow = 0.35};
    if (side >= bh * 0.45) {
      for (int end = -1; end <= 1; end += 2) {
        const double middle = cx + end * (inner + outer) / 2;
        drawIcon(cr, icon, middle - side / 2, cy - side / 2, side, look);
      }
    }
  } else if (victory) {
    // Laurel sprigs at both ends.
    for (int side = -1; side <= 1; side += 2) {
      for (int i = 0; i < 5; ++i) {
        const double lx = cx + side * (bw / 2 - bh * 0.55 - i * bh * 0.18);
        const double ly = cy + (i % 2 == 0 ? -1 : 1) * bh * 0.18;
        cairo_save(cr);
        cairo_translate(cr, lx, ly);
        cairo_rotate(cr, side * (i % 2 == 0 ? -0.6 : 0.6));
        cairo_scale(cr, bh * 0.16, bh * 0.07);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        fillAndOutline(cr, rgb(0x4A7A2A), rgb(0x1A2A0A), 0.8);
      }
    }
  }
  drawText(cr, text, cx, cy + size * 0.33, words, Align::Centre);
}

}  // namespace tools::atlasgen
