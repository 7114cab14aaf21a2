// The title: the launch picture, the intro scene that builds up a dark
// landscape, walks a hooded figure to the ridge and reveals the game's name,
// the profile window and its slots.
#include <algorithm>
#include <cmath>
#include <string>

#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/IconKit.h"
#include "atlasgen/InterfaceKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

using namespace kit;

namespace {

// The sky, the far ranges, the fortress on its crag and the ridge the
// figure walks, in a w x h design box.
void drawLandscape(cairo_t* cr, double w, double h, std::uint32_t seed) {
  linearGradient(cr, 0, 0, 0, h,
                 {{0, rgb(0x06040A)},
                  {0.45, rgb(0x1A0C16)},
                  {0.68, rgb(0x4A1A14)},
                  {0.78, rgb(0x2A0E0C)},
                  {1, rgb(0x0A0606)}});
  cairo_paint(cr);
  // Stars in the upper sky.
  for (int i = 0; i < 160; ++i) {
    const double x = unit(i, seed, 1) * w, y = unit(i, seed, 2) * h * 0.5;
    const double r = 0.4 + unit(i, seed, 3) * 0.9;
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setColour(cr, rgb(0xE8E0F0, 0.25 + 0.6 * unit(i, seed, 4) * (1 - y / (h * 0.5))));
    cairo_fill(cr);
  }
  // Smoke drifting over the horizon: a band that thins out above and below,
  // so the sky shows no edge where it ends.
  cairo_push_group(cr);
  noise(cr, 0, h * 0.3, w, h * 0.5, rgb(0x6A3A34), 0.35, w / 8, seed + 9);
  cairo_pop_group_to_source(cr);
  cairo_pattern_t* feather = cairo_pattern_create_linear(0, h * 0.3, 0, h * 0.8);
  cairo_pattern_add_color_stop_rgba(feather, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(feather, 0.35, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(feather, 0.7, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(feather, 1, 0, 0, 0, 0);
  cairo_mask(cr, feather);
  cairo_pattern_destroy(feather);
  // Two mountain ranges, the far one paler.
  for (int range = 0; range < 2; ++range) {
    const double base = h * (range == 0 ? 0.62 : 0.7), height = h * (range == 0 ? 0.2 : 0.16);
    cairo_move_to(cr, 0, h);
    for (int i = 0; i <= 128; ++i) {
      const double x = w * i / 128.0;
      const double n = fractalNoise(x / (w * 0.12), range * 5.0, seed + 31 + range, 4);
      cairo_line_to(cr, x, base - n * height);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColour(cr, range == 0 ? rgb(0x24121A) : rgb(0x150A0E));
    cairo_fill(cr);
  }
  // The fortress on its crag, at the right: keep, towers and a lit window.
  const double fx = w * 0.74, fy = h * 0.6;
  cairo_move_to(cr, fx - w * 0.14, h * 0.78);
  cairo_curve_to(cr, fx - w * 0.09, fy + h * 0.05, fx - w * 0.05, fy + h * 0.02, fx, fy);
  cairo_curve_to(cr, fx + w * 0.06, fy + h * 0.02, fx + w * 0.1, fy + h * 0.06, fx + w * 0.16, h * 0.78);
  cairo_close_path(cr);
  setColour(cr, rgb(0x0C0608));
  cairo_fill(cr);
  auto tower = [&](double x, double top, double tw) {
    cairo_rectangle(cr, x - tw / 2, top, tw, fy - top + 6);
    for (int m = 0; m < 3; ++m)
      cairo_rectangle(cr, x - tw / 2 + m * tw / 2.5, top - tw * 0.25, tw / 5, tw * 0.25);
    cairo_move_to(cr, x - tw * 0.6, top - tw * 0.25);
    cairo_line_to(cr, x, top - tw * 1.3);
    cairo_line_to(cr, x + tw * 0.6, top - tw * 0.25);
    cairo_close_path(cr);
  };
  tower(fx - w * 0.045, fy - h * 0.12, w * 0.022);
  tower(fx, fy - h * 0.2, w * 0.03);
  tower(fx + w * 0.05, fy - h * 0.1, w * 0.02);
  cairo_rectangle(cr, fx - w * 0.05, fy - h * 0.07, w * 0.1, h * 0.08);
  setColour(cr, rgb(0x0A0507));
  cairo_fill(cr);
  for (int i = 0; i < 4; ++i) {
    const double wx = fx - w * 0.03 + i * w * 0.018, wy = fy - h * (0.04 + 0.05 * (i % 2));
    cairo_rectangle(cr, wx, wy, w * 0.004, h * 0.012);
    setColour(cr, rgb(0xFF9A30, 0.85));
    cairo_fill(cr);
  }
  // The ridge in front, with the path the figure walks and dead trees.
  cairo_move_to(cr, 0, h);
  cairo_line_to(cr, 0, h * 0.8);
  for (int i = 0; i <= 64; ++i) {
    const double x = w * i / 64.0;
    cairo_line_to(cr, x,
                  h * 0.8 - std::sin(x / w * M_PI) * h * 0.03 + fractalNoise(x / 40, 0, seed + 5, 2) * 8);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  linearGradient(cr, 0, h * 0.76, 0, h, {{0, rgb(0x2A1812)}, {1, rgb(0x0A0604)}});
  cairo_fill(cr);
  for (int t = 0; t < 3; ++t) {
    const double tx = w * (0.08 + t * 0.09), ty = h * 0.8 + 2;
    cairo_move_to(cr, tx, ty);
    cairo_line_to(cr, tx + 2, ty - h * 0.12);
    cairo_move_to(cr, tx + 1.5, ty - h * 0.07);
    cairo_line_to(cr, tx + 18, ty - h * 0.11);
    cairo_move_to(cr, tx + 1.8, ty - h * 0.09);
    cairo_line_to(cr, tx - 14, ty - h * 0.14);
    setColour(cr, rgb(0x0A0606));
    cairo_set_line_width(cr, 3 - t * 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
}

void drawMoon(cairo_t* cr, double size) {
  const double c = size / 2, r = size * 0.2;
  radialGradient(cr, c, c, r * 0.9, c, {{0, rgb(0xFF7040, 0.45)}, {1, rgb(0xFF4020, 0)}});
  cairo_paint(cr);
  cairo_arc(cr, c, c, r, 0, 2 * M_PI);
  radialGradient(cr, c - r * 0.3, c - r * 0.3, 0, r * 1.3,
                 {{0, rgb(0xFFD8B0)}, {0.7, rgb(0xE07850)}, {1, rgb(0x8A3020)}});
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    cairo_arc(cr, c + (unit(i, 3) - 0.5) * r, c + (unit(i, 4) - 0.5) * r, r * (0.1 + unit(i, 5) * 0.12), 0,
              2 * M_PI);
    setColour(cr, rgb(0x8A3A24, 0.35));
    cairo_fill(cr);
  }
}

// The hooded figure with his staff; `stride` -1 to 1 swings the legs.
void drawWalker(cairo_t* cr, double w, double h, double stride) {
  const double cx = w / 2;
  // Legs in the cloak's shadow: tapering shins into boots, the soles
  // turned forward; dark shapes without a rim, since the moonlight falls
  // on the cloak, not under it.
  for (int side = -1; side <= 1; side += 2) {
    const double swing = side * stride * w * 0.14;
    const double hip = cx + side * w * 0.06, foot = cx + swing;
    cairo_move_to(cr, hip - w * 0.06, h * 0.7);
    cairo_curve_to(cr, hip - w * 0.06, h * 0.8, foot - w * 0.05, h * 0.86, foot - w * 0.045, h * 0.93);
    cairo_curve_to(cr, foot - w * 0.05, h * 0.965, foot - w * 0.03, h * 0.985, foot, h * 0.985);
    cairo_line_to(cr, foot + w * 0.07, h * 0.985);
    cairo_curve_to(cr, foot + w * 0.1, h * 0.985, foot + w * 0.09, h * 0.95, foot + w * 0.035, h * 0.93);
    cairo_curve_to(cr, foot + w * 0.04, h * 0.86, hip + w * 0.06, h * 0.8, hip + w * 0.06, h * 0.7);
    cairo_close_path(cr);
    setColour(cr, rgb(side < 0 ? 0x0E0709 : 0x060304));
    cairo_fill(cr);
  }
  auto body = [&](cairo_t* c) {
    // Cloak and hood.
    cairo_move_to(c, cx, h * 0.06);
    cairo_curve_to(c, cx + w * 0.2, h * 0.06, cx + w * 0.22, h * 0.22, cx + w * 0.18, h * 0.3);
    cairo_curve_to(c, cx + w * 0.32, h * 0.5, cx + w * 0.34, h * 0.7, cx + w * 0.3, h * 0.82);
    cairo_line_to(c, cx - w * 0.36, h * 0.84);
    cairo_curve_to(c, cx - w * 0.36, h * 0.6, cx - w * 0.28, h * 0.4, cx - w * 0.16, h * 0.3);
    cairo_curve_to(c, cx - w * 0.22, h * 0.2, cx - w * 0.18, h * 0.06, cx, h * 0.06);
    cairo_close_path(c);
  };
  body(cr);
  setColour(cr, rgb(0x080406));
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
  // The rim of moonlight on the cloak's upper-left edge.
  body(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_translate(cr, 1.5, 1.5);
  setColour(cr, rgb(0x8A3A2A, 0.7));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  // The staff with its ember.
  cairo_move_to(cr, cx + w * 0.34, h * 0.98);
  cairo_line_to(cr, cx + w * 0.3, h * 0.12);
  setColour(cr, rgb(0x140A06));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  radialGradient(cr, cx + w * 0.3, h * 0.1, 0, w * 0.16,
                 {{0, rgb(0xFFE0A0)}, {0.3, rgb(0xFF7020, 0.8)}, {1, rgb(0xFF3000, 0)}});
  cairo_arc(cr, cx + w * 0.3, h * 0.1, w * 0.16, 0, 2 * M_PI);
  cairo_fill(cr);
  // The eyes in the hood.
  for (int side = -1; side <= 1; side += 2) {
    cairo_arc(cr, cx + side * w * 0.045, h * 0.16, w * 0.018, 0, 2 * M_PI);
    setColour(cr, rgb(0xFF5020));
    cairo_fill(cr);
  }
}

void drawGlow(cairo_t* cr, double size, Colour inner, Colour outer) {
  radialGradient(cr, size / 2, size / 2, 0, size / 2, {{0, inner}, {0.35, outer}, {1, withAlpha(outer, 0)}});
  cairo_paint(cr);
}

// The game's name, burning: glowing letters with a dark outline.
void drawName(cairo_t* cr, double w, double h, const std::string& name) {
  const double size = std::min(h * 0.62, w / (name.size() * 0.55));
  TextLook glow{.font = "title",
                .size = size,
                .fill = rgb(0xFF5A10, 0.25),
                .outline = rgb(0xFF4000, 0.18),
                .outlineWidth = size * 0.12};
  drawText(cr, name, w / 2, h * 0.68, glow, Align::Centre);
  cairo_save(cr);
  textPath(cr, name, w / 2, h * 0.68, {.font = "title", .size = size}, Align::Centre);
  setColour(cr, rgb(0x1A0604));
  cairo_set_line_width(cr, size * 0.09);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  linearGradient(cr, 0, h * 0.68 - size * 0.75, 0, h * 0.68,
                 {{0, rgb(0xFFF4C0)}, {0.45, rgb(0xFFB040)}, {0.8, rgb(0xE04A10)}, {1, rgb(0x8A1A06)}});
  cairo_fill(cr);
  cairo_restore(cr);
}

constexpr const char* GAME_NAME = "Ashen TD2";

}  // namespace

Canvas paintLaunchPicture() {
  return paintSurface(640, 240, 1, [](cairo_t* cr) {
    // The scene fades into the black the launch screen lays round it: an
    // oval of landscape whose edge melts away, so no rectangle shows.
    cairo_push_group(cr);
    drawLandscape(cr, 640, 240, 11);
    cairo_rectangle(cr, 0, 0, 640, 240);
    setColour(cr, rgb(0x000000, 0.35));
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_save(cr);
    cairo_translate(cr, 320, 120);
    cairo_scale(cr, 320, 120);
    cairo_pattern_t* edge = cairo_pattern_create_radial(0, 0, 0.45, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0, 0, 0, 0);
    cairo_mask(cr, edge);
    cairo_pattern_destroy(edge);
    cairo_restore(cr);
    drawName(cr, 640, 200, GAME_NAME);
  });
}

namespace {

// The intro of the title: frames 1 to 315, cues at 197 (the footsteps end),
// 222 (the breath ends), 260 (the second part: the name) and 315 (the menu
// pose); then the window opening darkens the scene to its last frame.
Scene titleScene(const ArtEntry& entry) {
  const std::string name(entry.recipe.text("name", GAME_NAME));
  const double W = entry.width, H = entry.height;  // design units
  const double S = ART_SCALE;
  Scene scene;
  auto layer = [&](int w, int h, double scale, const std::function<void(cairo_t*)>& paint) {
    scene.layers.push_back({paintSurface(w, h, scale, paint), w / 2.0, h / 2.0});
    return static_cast<int>(scene.layers.size() - 1);
  };
  // The landscape at design size, shown doubled: soft night needs no detail
  // at the finer scale, and the title's page stays small.
  const int land =
      layer(static_cast<int>(W), static_cast<int>(H), 1, [&](cairo_t* cr) { drawLandscape(cr, W, H, 3); });
  const int moon = layer(320, 320, 1, [](cairo_t* cr) { drawMoon(cr, 320); });
  const int walkA = layer(100, 160, 1, [](cairo_t* cr) { drawWalker(cr, 100, 160, 1); });
  const int walkB = layer(100, 160, 1, [](cairo_t* cr) { drawWalker(cr, 100, 160, -1); });
  const int stand = layer(100, 160, 1, [](cairo_t* cr) { drawWalker(cr, 100, 160, 0.15); });
  const int glow =
      layer(256, 256, 1, [](cairo_t* cr) { drawGlow(cr, 256, rgb(0xFFC060, 0.9), rgb(0xFF4010, 0.5)); });
  const int flash =
      layer(256, 256, 1, [](cairo_t* cr) { drawGlow(cr, 256, rgb(0xFFFFF0), rgb(0xFFD080, 0.8)); });
  const int ember =
      layer(12, 12, 1, [](cairo_t* cr) { drawGlow(cr, 12, rgb(0xFFE0A0), rgb(0xFF6010, 0.9)); });
  const int title = layer(static_cast<int>(W * 0.8 * S), static_cast<int>(H * 0.3 * S), S,
                          [&](cairo_t* cr) { drawName(cr, W * 0.8, H * 0.3, name); });
  // Veils of black: the fade from black, and the dimming under the window.
  std::vector<int> veils;
  for (double alpha : {0.9, 0.7, 0.5, 0.3, 0.12, 0.55}) {
    veils.push_back(layer(16, 16, 1, [alpha](cairo_t* cr) {
      cairo_set_source_rgba(cr, 0, 0, 0, alpha);
      cairo_paint(cr);
    }));
  }

  // Placing: (x, y) in design units from the screen's top-left; the entry's anchor is its centre.
  auto at = [&](std::vector<ScenePart>& parts, int which, double x, double y, double scale) {
    parts.push_back({which, scale, 0, 0, scale, (x - entry.anchorX) * S, (y - entry.anchorY) * S});
  };
  auto ease = [](double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
  };
  auto overshoot = [](double t) {
    t = std::clamp(t, 0.0, 1.0);
    const double c = 1.70158;
    return 1 + (c + 1) * std::pow(t - 1, 3) + c * std::pow(t - 1, 2);
  };
  const double walkEnd = 197, breathEnd = 222, second = 260, intro = 315;
  const double ridgeY = H * 0.8 - H * 0.03;
  const double standX = W * 0.42;
  for (int f = 1; f <= entry.frames; ++f) {
    std::vector<ScenePart> parts;
    at(parts, land, W / 2, H / 2, S);  // the landscape is half resolution
    // The moon rises through the first part.
    const double rise = ease(std::min(f, static_cast<int>(walkEnd)) / walkEnd);
    at(parts, moon, W * 0.88, H * (0.42 - 0.3 * rise), 1.0);
    // The figure walks in from the left until the footsteps end, then stands.
    const double walked = std::min(1.0, f / walkEnd);
    const double x = -40 + (standX + 40) * walked;
    const bool walking = f < walkEnd;
    const int pose = walking ? ((f / 7) % 2 == 0 ? walkA : walkB) : stand;
    const double bob = walking ? std::abs(std::sin(f * M_PI / 7)) * 2 : 0;
    // The breath: the staff's light swells and sinks until the breath ends,
    // then keeps glowing as the embers rise.
    if (f >= walkEnd - 10) {
      const double t = f - (walkEnd - 10);
      const double swell = f < breathEnd ? 0.5 + 0.35 * std::sin(t * 2 * M_PI / 24)
                                         : 0.6 + 0.5 * ease((f - breathEnd) / (second - breathEnd));
      at(parts, glow, x + 15, ridgeY - 70, std::min(1.6, swell));
    }
    at(parts, pose, x, ridgeY - 40 - bob, 1.0);
    // Embers rise from the ridge from the end of the breath on.
    if (f >= breathEnd) {
      for (int i = 0; i < 18; ++i) {
        const double start = breathEnd + unit(i, 91) * 40;
        if (f < start) continue;
        const double life = std::fmod((f - start) / (50 + unit(i, 92) * 40), 1.0);
        const double ex = standX + (unit(i, 93) - 0.5) * 420 + std::sin(life * 6 + i) * 16;
        const double ey = ridgeY - 30 - life * 420;
        at(parts, ember, ex, ey, 1.2 - life * 0.8);
      }
    }
    // The second part: a flash, and the name rises out of it.
    if (f >= second) {
      const double t = f - second;
      if (t < 30)
        at(parts, flash, W / 2, H * 0.3, t < 8 ? 0.5 + t * 0.45 : std::max(0.0, 4.1 - (t - 8) * 0.19));
      const double grow = overshoot((t - 2) / 26);
      // When the profile window opens, the name rises above it.
      const double lift = f > intro ? ease((f - intro) / double(entry.frames - intro)) : 0;
      if (t >= 2)
        at(parts, title, W / 2, H * 0.3 - lift * H * 0.16, std::max(0.05, grow) * (1 - lift * 0.25));
    }
    // The fade from black over the first second.
    if (f <= 50)
      at(parts, veils[static_cast<std::size_t>(std::min(4, (f - 1) / 10))], W / 2, H / 2, W * 1.2 / 16 * S);
    // The dimming under the profile window.
    if (f > intro) {
      const double t = ease((f - intro) / double(entry.frames - intro));
      const int which = t < 0.33 ? veils[4] : t < 0.66 ? veils[3] : veils[5];
      at(parts, which, W / 2, H / 2, W * 1.2 / 16 * S);
    }
    scene.frames.push_back(std::move(parts));
  }
  return scene;
}

// A bar of a profile slot: pale paper in a dark wooden frame with iron caps.
// A slot holding a game writes its figures low on the bar, so its recipe
// asks for a thin frame that leaves paper under them.
void paintSlot(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const bool lit = job.recipe.flag("lit");
  const bool warn = job.recipe.flag("warn");
  PanelLook look;
  look.fill = "paper";
  look.frame = "wood";
  look.border = job.recipe.number("border", std::clamp(h * 0.1, 4.0, 9.0));
  look.radius = h * 0.3;
  look.margin = 2;
  look.corners = false;
  look.seed = seedOf(job.entry.id);
  if (warn) look.tint = rgb(0xC03020, 0.12);
  drawPanel(cr, 0, 0, w, h, look);
  // Iron caps on both ends.
  const Palette& iron = palette("iron");
  for (int side = 0; side < 2; ++side) {
    const double cx = side == 0 ? look.border + 6 : w - look.border - 6;
    rivet(cr, cx, h / 2, std::max(2.0, h * 0.05), iron);
  }
  if (lit) {
    roundedRect(cr, 3, 3, w - 6, h - 6, look.radius);
    setColour(cr, rgb(0xFFD060, 0.9));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

// The emblems of a profile slot's figures: a pennant for the levels done, a
// star for the stars won and a medal for the badges. The figures are written
// over the emblems' lower half in the slot's brown ink, so the emblems are
// stamped in pale tints with a thin dark line, light enough for that ink.
void paintSlotStat(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, cx = w / 2;
  const Colour line = rgb(0x5A3418);
  const Colour tint = lighter(rgb(job.entry.colour), 0.8);
  const std::string_view what = job.recipe.arg(0, "star");
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (what == "levels") {
    // A pole with a swallow-tailed pennant.
    cairo_rectangle(cr, w * 0.22, h * 0.08, w * 0.07, h * 0.84);
    fillAndOutline(cr, rgb(0xE8D2A8), line, 0.8);
    cairo_move_to(cr, w * 0.29, h * 0.1);
    cairo_curve_to(cr, w * 0.5, h * 0.04, w * 0.65, h * 0.2, w * 0.86, h * 0.12);
    cairo_line_to(cr, w * 0.7, h * 0.34);
    cairo_line_to(cr, w * 0.86, h * 0.58);
    cairo_curve_to(cr, w * 0.65, h * 0.64, w * 0.5, h * 0.5, w * 0.29, h * 0.56);
    cairo_close_path(cr);
    fillAndOutline(cr, tint, line, 0.9);
  } else if (what == "badges") {
    // A medal on its ribbon.
    cairo_move_to(cr, w * 0.3, h * 0.04);
    cairo_line_to(cr, w * 0.46, h * 0.04);
    cairo_line_to(cr, cx, h * 0.4);
    cairo_line_to(cr, w * 0.54, h * 0.04);
    cairo_line_to(cr, w * 0.7, h * 0.04);
    cairo_line_to(cr, w * 0.58, h * 0.44);
    cairo_line_to(cr, w * 0.42, h * 0.44);
    cairo_close_path(cr);
    fillAndOutline(cr, rgb(0xF2E4D8), line, 0.8);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, h * 0.64, w * 0.3, 0, 2 * M_PI);
    fillAndOutline(cr, tint, line, 0.9);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, h * 0.64, w * 0.18, 0, 2 * M_PI);
    setColour(cr, withAlpha(line, 0.5));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  } else {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2 == 0 ? 0.46 : 0.2) * std::min(w, h);
      cairo_line_to(cr, cx + std::cos(a) * r, h * 0.52 + std::sin(a) * r);
    }
    cairo_close_path(cr);
    fillAndOutline(cr, tint, line, 0.9);
  }
}

// The halo under START.
void paintHalo(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  radialGradient(cr, 0, 0, 0.3, 1, {{0, rgb(0xFFB040, 0.55)}, {1, rgb(0xFF6010, 0)}});
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

// The game's icon: its emblem, the silhouette "icon=NAME", in bone on a
// field of embers inside a gold rim, lit from the upper left. The picture is
// its own pixel size (16 to 256): the rim, the outline and the emblem are
// set in whole pixels' worth at the small sizes, where detail would only
// blur, so that 16 px still reads as the emblem in its ring.
void paintMedallion(cairo_t* cr, const PaintJob& job) {
  const double s = std::min(job.width, job.height);
  const double c = s / 2;
  const bool small = s < 40;
  // At the small sizes every concentric line costs the emblem a pixel and
  // blurs into its neighbours: the rim is a thin bright ring to the edge,
  // without the dark line round it.
  const double outer = small ? c : c - 0.5;
  const double rim = small ? std::max(1.5, s * 0.08) : s * 0.085;
  const double inner = outer - rim;
  const double line = small ? 1.0 : std::max(1.0, s / 48);
  const Colour ink = rgb(0x160804);
  const Colour gold = rgb(job.recipe.colour("rim", 0xD8A040));
  const Colour field = rgb(job.recipe.colour("field", job.entry.colour));

  // The rim: gold lit from the upper left, with a dark line round it (at the
  // small sizes a plain bright ring, which a gradient would turn to brown).
  if (small) {
    cairo_arc(cr, c, c, outer, 0, 2 * M_PI);
    setColour(cr, lighter(gold, 0.15));
    cairo_fill(cr);
  } else {
    cairo_arc(cr, c, c, outer - line / 2, 0, 2 * M_PI);
    linearGradient(cr, 0, 0, s, s, {{0, lighter(gold, 0.45)}, {0.45, gold}, {1, darker(gold, 0.55)}});
    cairo_fill_preserve(cr);
    setColour(cr, ink);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
  }
  // Studs round the rim where there is room for them.
  if (!small) {
    for (int i = 0; i < 12; ++i) {
      const double a = i * M_PI / 6, r = (outer + inner) / 2;
      const double x = c + std::cos(a) * r, y = c + std::sin(a) * r;
      cairo_arc(cr, x, y, rim * 0.18, 0, 2 * M_PI);
      radialGradient(cr, x - rim * 0.06, y - rim * 0.06, 0, rim * 0.2,
                     {{0, lighter(gold, 0.7)}, {1, darker(gold, 0.35)}});
      cairo_fill(cr);
    }
  }
  // The field: embers glowing from under the emblem, dark at the edge, so
  // that the pale emblem stands out at every size.
  cairo_arc(cr, c, c, inner, 0, 2 * M_PI);
  radialGradient(cr, c, c * 1.15, 0, inner,
                 {{0, field}, {0.6, darker(field, 0.45)}, {1, darker(field, 0.8)}});
  cairo_fill_preserve(cr);
  setColour(cr, ink);
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
  // The emblem, as large as the field allows; its outline and shadow only
  // where they are more than a blur.
  const std::string name(job.recipe.text("icon"));
  kit::IconLook look;
  look.fill = rgb(job.recipe.colour("emblem", 0xEEE2C8));
  look.shading = small ? 0.1 : 0.3;
  look.outline = ink;
  look.outlineWidth = small ? 0 : std::max(1.0, s / 40);
  look.shadow = small ? 0 : 0.5;
  const double size = inner * (small ? 1.6 : 1.45);
  kit::drawIcon(cr, name, c - size / 2, c - size / 2, size, look);
}

void addTitlePainters(PainterTable& table) {
  table.emplace("medallion", paintMedallion);
  table.emplace("slot", paintSlot);
  table.emplace("halo", paintHalo);
  table.emplace("slotstat", paintSlotStat);
}

void addTitleScenes(SceneTable& table) { table.emplace("titlescene", titleScene); }

}  // namespace tools::atlasgen
