// The battlefield's effects: explosions, hits, smoke and dust, spells, auras
// and status overlays, charges gathering on the towers, the selection ring,
// the hit-point bars' back, the prompting hand and the items heroes carry
// or drop. A recipe names the technique ("effect:burst", "effect:aura,loop");
// the entry's colour tints it (fire orange, frost blue, poison green, holy
// gold, shadow purple...).
// A one-shot effect grows and fades over its frames; a looping one
// ("loop") pulses and turns through one period so that its last frame leads
// back into its first.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "atlasgen/ActorShapes.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace {
// Apart from the other families' helpers, which share a translation unit
// with these in a unity build.
namespace effect_art {

using namespace kit;

const Colour INK = rgb(0x141822);

bool has(std::string_view id, std::string_view word) { return id.find(word) != std::string_view::npos; }

void disc(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, std::max(r, 0.01), 0, 2 * M_PI);
}

void ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
  disc(cr, 0, 0, 1);
  cairo_restore(cr);
}

// A soft round glow: opaque-ish in its middle, nothing at its rim.
void glow(cairo_t* cr, double x, double y, double r, Colour c, double alpha) {
  if (alpha <= 0 || r <= 0) return;
  radialGradient(cr, x, y, 0, r,
                 {{0, withAlpha(c, alpha)}, {0.5, withAlpha(c, alpha * 0.5)}, {1, withAlpha(c, 0)}});
  disc(cr, x, y, r);
  cairo_fill(cr);
}

// A smoke puff lit from the upper left.
void puff(cairo_t* cr, double x, double y, double r, Colour c, double alpha) {
  if (alpha <= 0 || r <= 0) return;
  radialGradient(cr, x - r * 0.3, y - r * 0.3, r * 0.1, r * 1.1,
                 {{0, withAlpha(lighter(c, 0.3), alpha)},
                  {0.6, withAlpha(c, alpha * 0.85)},
                  {1, withAlpha(darker(c, 0.3), 0)}});
  disc(cr, x, y, r);
  cairo_fill(cr);
}

// A star of n points between radii outer and inner, turned by rot.
void starPath(cairo_t* cr, double x, double y, double outer, double inner, int n, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * n; ++i) {
    const double r = i % 2 == 0 ? outer : inner, a = rot + i * M_PI / n - M_PI / 2;
    cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// A four-pointed sparkle.
void sparkle(cairo_t* cr, double x, double y, double r, Colour c, double alpha) {
  if (alpha <= 0 || r <= 0) return;
  glow(cr, x, y, r * 1.2, c, alpha * 0.6);
  starPath(cr, x, y, r, r * 0.2, 4, 0);
  setColour(cr, withAlpha(lighter(c, 0.7), alpha));
  cairo_fill(cr);
}

double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

// What every technique needs of the frame.
struct Fx {
  cairo_t* cr;
  const PaintJob& job;
  double w, h, cx, cy, r;  // picture size, centre, usable radius
  double t;                // one-shot: 0 to 1 over the frames
  double phase;            // looping: 0 to 1 over one period, never reaching 1
  Colour c;
  std::uint32_t seed;
};

// The colours of fire, hot to cool: what every fireball, flame and ember
// is painted with, so that fire reads orange whatever tints its row.
const Colour FIRE_WHITE = rgb(0xFFF8E0), FIRE_YELLOW = rgb(0xFFC040), FIRE_ORANGE = rgb(0xEC6E18),
             FIRE_DEEP = rgb(0xC8480E), SMOKE = rgb(0x4A4440);

// Fire tinted towards the row's colour only where that colour is itself a
// fire colour (red to yellow); a magic blast keeps its own hue.
bool fiery(Colour c) {
  const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  return mx - mn > 0.25 && c.r >= mx - 1e-9 && c.b < c.g + 0.05;
}

// An explosion: a white-hot core that flashes and shrinks, a lumpy fireball
// that swells and burns out, a shock ring racing over the ground, debris
// flung out on arcs, and smoke left where it was.
void burst(const Fx& f) {
  const double grow = easeOut(std::min(1.0, f.t * 3)), fade = 1 - f.t;
  const bool fire = fiery(f.c);
  const Colour hot = fire ? FIRE_YELLOW : lighter(f.c, 0.5), body = fire ? FIRE_ORANGE : f.c,
               rim = fire ? FIRE_DEEP : darker(f.c, 0.35);
  // Smoke rises behind the fire as it burns out.
  for (int i = 0; i < 6; ++i) {
    const double a = unit(f.seed, i) * 2 * M_PI,
                 d = f.r * (0.2 + 0.45 * easeOut(f.t)) * (0.7 + 0.3 * unit(f.seed, i, 1));
    puff(f.cr, f.cx + d * std::cos(a), f.cy + d * 0.7 * std::sin(a) - f.r * 0.35 * f.t,
         f.r * (0.18 + 0.22 * f.t), SMOKE, 0.8 * std::sin(std::min(1.0, f.t * 1.3) * M_PI));
  }
  // The shock ring: flat and fast, out to the picture's edge by the middle
  // of the run and gone soon after.
  const double ringT = std::min(1.0, f.t * 1.25);
  if (ringT < 1) {
    ellipse(f.cr, f.cx, f.cy + f.r * 0.1, f.r * (0.5 + 0.48 * easeOut(ringT)),
            f.r * (0.34 + 0.34 * easeOut(ringT)));
    cairo_set_line_width(f.cr, f.r * 0.12 * (1 - ringT) + 0.5);
    setColour(f.cr, withAlpha(lighter(hot, 0.4), 0.95 * (1 - ringT * ringT * ringT)));
    cairo_stroke(f.cr);
  }
  // The fireball: lobes round the middle, hot inside, dark red at its rim.
  const double R = f.r * (0.34 + 0.44 * grow) * (1 - 0.35 * f.t * f.t);
  const double alpha = std::min(1.0, fade * 1.4);
  cairo_new_path(f.cr);
  for (int i = 0; i <= 10; ++i) {
    const double a = i * 2 * M_PI / 10, lobe = R * (0.82 + 0.28 * unit(f.seed, i % 10, 3));
    const double x = f.cx + lobe * std::cos(a), y = f.cy + lobe * std::sin(a) - f.r * 0.12 * f.t;
    if (i == 0)
      cairo_move_to(f.cr, x, y);
    else {
      const double am = a - M_PI / 10, bulge = lobe * 1.22;
      cairo_curve_to(
          f.cr, f.cx + bulge * std::cos(am - 0.12), f.cy + bulge * std::sin(am - 0.12) - f.r * 0.12 * f.t,
          f.cx + bulge * std::cos(am + 0.12), f.cy + bulge * std::sin(am + 0.12) - f.r * 0.12 * f.t, x, y);
    }
  }
  cairo_close_path(f.cr);
  radialGradient(f.cr, f.cx - R * 0.15, f.cy - R * 0.2, 0, R * 1.25,
                 {{0, withAlpha(hot, alpha)},
                  {0.45, withAlpha(body, alpha)},
                  {0.8, withAlpha(rim, alpha * 0.95)},
                  {1, withAlpha(darker(rim, 0.4), alpha * 0.6)}});
  cairo_fill(f.cr);
  // The white-hot core: brightest in the first frames, gone by the end.
  const double core = std::max(0.0, 1 - f.t * 1.5);
  if (core > 0) {
    radialGradient(f.cr, f.cx, f.cy, 0, R * 0.7,
                   {{0, withAlpha(FIRE_WHITE, core)},
                    {0.45, withAlpha(FIRE_WHITE, core)},
                    {1, withAlpha(FIRE_YELLOW, 0)}});
    disc(f.cr, f.cx, f.cy, R * 0.7);
    cairo_fill(f.cr);
  }
  // Debris: dark chunks and glowing sparks flung out on falling arcs.
  for (int i = 0; i < 10; ++i) {
    const double a = unit(f.seed, i, 7) * 2 * M_PI, speed = f.r * (0.55 + 0.4 * unit(f.seed, i, 8));
    const double x = f.cx + speed * easeOut(f.t) * std::cos(a);
    const double y = f.cy + speed * easeOut(f.t) * std::sin(a) * 0.75 - f.r * 0.5 * std::sin(f.t * M_PI) +
                     f.r * 0.3 * f.t * f.t;
    if (i % 2 == 0) {
      cairo_save(f.cr);
      cairo_translate(f.cr, x, y);
      cairo_rotate(f.cr, a + f.t * 6);
      const double chunk = std::max(0.8, f.r * 0.05);
      cairo_rectangle(f.cr, -chunk, -chunk * 0.7, chunk * 2, chunk * 1.4);
      cairo_restore(f.cr);
      setColour(f.cr, withAlpha(rgb(0x2A2018), std::min(1.0, fade * 2)));
      cairo_fill(f.cr);
    } else {
      disc(f.cr, x, y, f.r * 0.045 * (1.3 - f.t));
      setColour(f.cr, withAlpha(lighter(hot, 0.5), fade));
      cairo_fill(f.cr);
    }
  }
}

// An impact: a white flash with eight spikes, a glow of the striker's
// colour, a ring racing out and sparks flung away. It strikes at once: the
// flash stands at nearly its full size from the first frame and holds
// through the first half of the run (four frames of eight, at least, at
// play speed), so that a hit reads as far as a hero does; then it fades.
void hit(const Fx& f) {
  const double grow = easeOut(std::min(1.0, f.t * 2.5)), fade = 1 - f.t;
  const double flash = f.t < 0.4 ? 1.0 : std::max(0.0, 1 - (f.t - 0.4) / 0.55);
  const double peak = f.r * 0.95;
  glow(f.cr, f.cx, f.cy, peak * (0.8 + 0.2 * grow), f.c, 0.9 * flash);
  starPath(f.cr, f.cx, f.cy, peak * (0.72 + 0.28 * grow), peak * 0.26 * (1 - 0.4 * f.t), 8,
           unit(f.seed) * M_PI + f.t * 0.5);
  setColour(f.cr, withAlpha(lighter(f.c, 0.6), flash));
  cairo_fill_preserve(f.cr);
  cairo_set_line_width(f.cr, 0.6);
  setColour(f.cr, withAlpha(darker(f.c, 0.3), flash * 0.8));
  cairo_stroke(f.cr);
  // The white heart of the flash.
  radialGradient(
      f.cr, f.cx, f.cy, 0, peak * 0.42,
      {{0, rgb(0xFFFFFF, flash)}, {0.6, rgb(0xFFFFFF, flash)}, {1, withAlpha(lighter(f.c, 0.7), 0)}});
  disc(f.cr, f.cx, f.cy, peak * 0.42);
  cairo_fill(f.cr);
  // The ring, from the flash's edge out to the picture's.
  disc(f.cr, f.cx, f.cy, peak * (0.55 + 0.45 * easeOut(f.t)));
  cairo_set_line_width(f.cr, 1.8 * fade + 0.3);
  setColour(f.cr, withAlpha(lighter(f.c, 0.3), fade * 0.9));
  cairo_stroke(f.cr);
  for (int i = 0; i < 6; ++i) {
    const double a = unit(f.seed, i, 4) * 2 * M_PI, d = peak * (0.45 + 0.55 * easeOut(f.t));
    disc(f.cr, f.cx + d * std::cos(a), f.cy + d * std::sin(a), 0.9 * fade + 0.3);
    setColour(f.cr, withAlpha(lighter(f.c, 0.75), fade));
    cairo_fill(f.cr);
  }
}

// A shock wave on the ground: a flat ring that spreads and thins, with a
// glow where it started.
void wave(const Fx& f) {
  const double grow = easeOut(f.t), fade = 1 - f.t;
  glow(f.cr, f.cx, f.cy, f.r * 0.6, f.c, fade * 0.7);
  for (int k = 0; k < 2; ++k) {
    const double g = std::max(0.0, grow - k * 0.25);
    if (g <= 0) continue;
    ellipse(f.cr, f.cx, f.cy, f.r * g, f.r * 0.7 * g);
    cairo_set_line_width(f.cr, f.r * 0.16 * fade + 0.3);
    setColour(f.cr, withAlpha(k == 0 ? lighter(f.c, 0.3) : f.c, fade * (k == 0 ? 0.95 : 0.6)));
    cairo_stroke(f.cr);
  }
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3 + unit(f.seed, i) * 0.5, d = f.r * grow * 0.85;
    sparkle(f.cr, f.cx + d * std::cos(a), f.cy + d * 0.7 * std::sin(a), f.r * 0.12, f.c, fade);
  }
}

// Smoke: puffs that rise, swell and thin.
void smoke(const Fx& f, bool loop) {
  const double tt = loop ? f.phase : f.t;
  for (int i = 0; i < 5; ++i) {
    const double life = std::fmod(tt + i / 5.0 * (loop ? 1.0 : 0.4), 1.0);
    const double x = f.cx + f.r * (unit(f.seed, i) - 0.5) * 0.8 + f.r * 0.2 * life;
    const double y = f.cy + f.r * 0.55 - f.r * 1.3 * life;
    const double alpha = (loop ? std::sin(life * M_PI) : (1 - f.t)) * 0.75;
    puff(f.cr, x, y, f.r * (0.22 + 0.3 * life), f.c, alpha);
  }
}

// Dust kicked up on the ground: brown puffs spreading outward and settling.
void dust(const Fx& f) {
  // The puffs thin to nothing; the specks of grit settle and stay longest.
  const double grow = easeOut(f.t), fade = 1 - f.t;
  for (int i = 0; i < 10; ++i) {
    const double a = i * 2 * M_PI / 10 + unit(f.seed, i) * 0.4, d = f.r * (0.2 + 0.7 * grow);
    puff(f.cr, f.cx + d * std::cos(a), f.cy + f.r * 0.2 + d * 0.5 * std::sin(a) - f.r * 0.15 * f.t,
         f.r * (0.18 + 0.14 * grow) * (0.8 + 0.4 * unit(f.seed, i, 2)), f.c, 0.8 * fade);
  }
  for (int i = 0; i < 6; ++i) {
    const double a = unit(f.seed, i, 5) * 2 * M_PI, d = f.r * (0.3 + 0.6 * grow);
    disc(f.cr, f.cx + d * std::cos(a),
         f.cy + f.r * 0.2 + d * 0.5 * std::sin(a) - f.r * 0.5 * std::sin(f.t * M_PI), 0.7);
    setColour(f.cr, withAlpha(darker(f.c, 0.4), 1 - 0.7 * f.t));
    cairo_fill(f.cr);
  }
}

// Sparkles rising out of a glow: a pick-up, a blessing, a transformation.
void sparkles(const Fx& f, bool loop) {
  const double tt = loop ? f.phase : f.t;
  const double envelope = loop ? 1.0 : std::sin(std::min(1.0, f.t * 1.15) * M_PI);
  glow(f.cr, f.cx, f.cy + f.r * 0.2, f.r * 0.8, f.c, 0.55 * envelope);
  for (int i = 0; i < 8; ++i) {
    const double life = std::fmod(tt + i / 8.0, 1.0);
    const double x = f.cx + f.r * 0.9 * (unit(f.seed, i) - 0.5) * 1.6;
    const double y = f.cy + f.r * 0.7 - f.r * 1.5 * life;
    sparkle(f.cr, x, y, f.r * 0.16 * (1 - 0.5 * life), f.c,
            std::sin(life * M_PI) * (loop ? 1 : envelope + 0.2));
  }
}

// Flames: tongues that flicker in place, white-yellow at their roots and
// orange to their tips (a magic fire keeps its school's colour).
void flame(const Fx& f, bool loop) {
  const double tt = loop ? f.phase : f.t;
  const double fade = loop ? 1.0 : 1 - f.t * f.t;
  const bool fire = fiery(f.c);
  const Colour body = fire ? FIRE_ORANGE : f.c, tip = fire ? FIRE_DEEP : darker(f.c, 0.2);
  glow(f.cr, f.cx, f.cy + f.r * 0.3, f.r * 0.9, body, 0.45 * fade);
  for (int i = 0; i < 5; ++i) {
    const double x = f.cx + f.r * (i - 2) * 0.28;
    const double flick = 0.75 + 0.25 * std::sin(2 * M_PI * (tt * 2 + unit(f.seed, i)));
    const double height = f.r * (i == 2 ? 1.2 : 0.8 - 0.1 * std::abs(i - 2)) * flick, base = f.cy + f.r * 0.6;
    const double sway = f.r * 0.12 * std::sin(2 * M_PI * (tt + i * 0.3));
    cairo_move_to(f.cr, x - f.r * 0.2, base);
    cairo_curve_to(f.cr, x - f.r * 0.22, base - height * 0.5, x + sway, base - height * 0.7, x + sway * 1.5,
                   base - height);
    cairo_curve_to(f.cr, x + f.r * 0.05, base - height * 0.6, x + f.r * 0.24, base - height * 0.4,
                   x + f.r * 0.2, base);
    cairo_close_path(f.cr);
    linearGradient(f.cr, 0, base, 0, base - height,
                   {{0, withAlpha(fire ? FIRE_YELLOW : rgb(0xFFF4C0), fade)},
                    {0.35, withAlpha(body, fade)},
                    {1, withAlpha(tip, 0.3 * fade)}});
    cairo_fill(f.cr);
  }
}

// A lightning bolt from the sky to the ground and the flash where it lands.
void bolt(const Fx& f) {
  const double fade = 1 - f.t;
  const double flash = f.t < 0.5 ? 1.0 : fade * 2;
  glow(f.cr, f.cx, f.cy + f.r * 0.6, f.r * 0.7, f.c, flash);
  double x = f.cx + f.r * 0.2, y = 0;
  cairo_move_to(f.cr, x, y);
  for (int i = 1; i <= 6; ++i) {
    x = f.cx + (unit(f.seed, i, static_cast<std::uint32_t>(f.job.frame % 3)) - 0.5) * f.r * 0.6;
    y = (f.cy + f.r * 0.6) * i / 6;
    cairo_line_to(f.cr, x, y);
  }
  cairo_set_line_join(f.cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(f.cr, 2.4);
  setColour(f.cr, withAlpha(f.c, flash * 0.7));
  cairo_stroke_preserve(f.cr);
  cairo_set_line_width(f.cr, 0.9);
  setColour(f.cr, rgb(0xFFFFFF, flash));
  cairo_stroke(f.cr);
}

// One ice crystal: a six-armed star with a bar across each arm, lit on
// its upper left.
void crystal(cairo_t* cr, double x, double y, double r, double turn, Colour c, double alpha) {
  if (alpha <= 0 || r <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, turn);
  for (int k = 0; k < 6; ++k) {
    const double a = k * M_PI / 3, ca = std::cos(a), sa = std::sin(a);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, r * ca, r * sa);
    const double bx = r * 0.55 * ca, by = r * 0.55 * sa, px = -sa * r * 0.22, py = ca * r * 0.22;
    cairo_move_to(cr, bx + px + ca * r * 0.15, by + py + sa * r * 0.15);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, bx - px + ca * r * 0.15, by - py + sa * r * 0.15);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, std::max(0.6, r * 0.28));
  setColour(cr, withAlpha(darker(c, 0.45), alpha * 0.8));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, std::max(0.35, r * 0.14));
  setColour(cr, withAlpha(lighter(c, 0.7), alpha));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Ice: crystals and shards bursting out of a frosty glow (a one-shot), or
// crystals that turn and glint round the frozen one (a loop), over a rime
// of frost on the ground.
void frost(const Fx& f, bool loop) {
  const double grow = loop ? 1.0 : easeOut(f.t), fade = loop ? 1.0 : 1 - f.t;
  glow(f.cr, f.cx, f.cy, f.r * 0.9, f.c, 0.45 * fade);
  ellipse(f.cr, f.cx, f.cy + f.r * 0.45, f.r * 0.8 * (loop ? 1 : 0.4 + 0.6 * grow), f.r * 0.28);
  setColour(f.cr, withAlpha(lighter(f.c, 0.6), 0.35 * fade));
  cairo_fill(f.cr);
  for (int i = 0; i < 6; ++i) {
    const double a = i * 2 * M_PI / 6 + unit(f.seed, i) * 0.4 + (loop ? f.phase * 2 * M_PI / 6 : 0);
    const double d = f.r * (loop ? 0.58 : 0.15 + 0.6 * grow), len = f.r * 0.3;
    const double x = f.cx + d * std::cos(a), y = f.cy + d * 0.8 * std::sin(a);
    cairo_move_to(f.cr, x + len * std::cos(a), y + len * std::sin(a));
    cairo_line_to(f.cr, x + len * 0.22 * std::cos(a + M_PI / 2), y + len * 0.22 * std::sin(a + M_PI / 2));
    cairo_line_to(f.cr, x - len * 0.3 * std::cos(a), y - len * 0.3 * std::sin(a));
    cairo_line_to(f.cr, x + len * 0.22 * std::cos(a - M_PI / 2), y + len * 0.22 * std::sin(a - M_PI / 2));
    cairo_close_path(f.cr);
    setColour(f.cr, withAlpha(lighter(f.c, 0.55), 0.9 * fade));
    cairo_fill_preserve(f.cr);
    cairo_set_line_width(f.cr, 0.5);
    setColour(f.cr, withAlpha(darker(f.c, 0.35), 0.9 * fade));
    cairo_stroke(f.cr);
  }
  // The crystals: a large one in the middle, small ones about it.
  const double spin = loop ? f.phase * M_PI / 3 : f.t * 0.8;
  crystal(f.cr, f.cx, f.cy, f.r * (loop ? 0.42 : 0.2 + 0.25 * grow), spin, f.c, fade);
  for (int i = 0; i < 3; ++i) {
    const double a = i * 2 * M_PI / 3 + 0.5 + (loop ? f.phase * 2 * M_PI / 3 : 0),
                 d = f.r * (loop ? 0.7 : 0.3 + 0.45 * grow);
    crystal(f.cr, f.cx + d * std::cos(a), f.cy + d * 0.75 * std::sin(a), f.r * 0.2, -spin, f.c, fade);
  }
  const double glint = loop ? std::sin(f.phase * M_PI) : fade;
  sparkle(f.cr, f.cx - f.r * 0.25, f.cy - f.r * 0.3, f.r * 0.22, rgb(0xFFFFFF), glint);
}

// Drops thrown up and falling back round a splash.
void splash(const Fx& f) {
  const double fade = 1 - f.t;
  ellipse(f.cr, f.cx, f.cy + f.r * 0.5, f.r * (0.3 + 0.6 * easeOut(f.t)), f.r * (0.12 + 0.25 * easeOut(f.t)));
  cairo_set_line_width(f.cr, 1.2);
  setColour(f.cr, withAlpha(lighter(f.c, 0.3), fade));
  cairo_stroke(f.cr);
  for (int i = 0; i < 9; ++i) {
    const double a = (i / 8.0 - 0.5) * M_PI * 0.9, speed = f.r * (0.6 + 0.5 * unit(f.seed, i));
    const double x = f.cx + speed * std::sin(a) * f.t,
                 y = f.cy + f.r * 0.5 - speed * 1.6 * f.t + f.r * 1.6 * f.t * f.t;
    disc(f.cr, x, y, f.r * 0.09 * (1.2 - f.t * 0.5));
    setColour(f.cr, withAlpha(f.c, 0.9 * fade + 0.1));
    cairo_fill(f.cr);
  }
}

// Leaves and chips flying from a tree that is cut down.
void leaves(const Fx& f) {
  dust(Fx{f.cr, f.job, f.w, f.h, f.cx, f.cy, f.r, f.t, f.phase, rgb(0x8A7A5A), f.seed});
  const double fade = 1 - f.t;
  for (int i = 0; i < 10; ++i) {
    const double a = unit(f.seed, i, 3) * 2 * M_PI, d = f.r * (0.2 + 0.8 * easeOut(f.t));
    const double x = f.cx + d * std::cos(a), y = f.cy - f.r * 0.2 + d * std::sin(a) + f.r * 0.5 * f.t * f.t;
    cairo_save(f.cr);
    cairo_translate(f.cr, x, y);
    cairo_rotate(f.cr, a + f.t * 4);
    ellipse(f.cr, 0, 0, f.r * 0.14, f.r * 0.07);
    cairo_restore(f.cr);
    setColour(f.cr, withAlpha(i % 3 == 0 ? rgb(0x8A5A2A) : (i % 2 ? f.c : lighter(f.c, 0.25)), fade));
    cairo_fill(f.cr);
  }
}

// A charge gathering: motes drawn inward to an orb that swells.
void charge(const Fx& f) {
  const double tt = f.t;
  glow(f.cr, f.cx, f.cy, f.r * (0.4 + 0.5 * tt), f.c, 0.5 + 0.4 * tt);
  disc(f.cr, f.cx, f.cy, f.r * (0.12 + 0.22 * tt));
  radialGradient(f.cr, f.cx - 1, f.cy - 1, 0, f.r * (0.12 + 0.22 * tt),
                 {{0, rgb(0xFFFFFF)}, {1, lighter(f.c, 0.3)}});
  cairo_fill(f.cr);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4 + tt * 2.5, d = f.r * (0.95 - 0.6 * std::fmod(tt + i * 0.125, 1.0));
    disc(f.cr, f.cx + d * std::cos(a), f.cy + d * std::sin(a), f.r * 0.07);
    setColour(f.cr, withAlpha(lighter(f.c, 0.4), 0.9));
    cairo_fill(f.cr);
  }
}

// An aura on the ground round a unit: a glowing ring that pulses, motes
// circling it.
void aura(const Fx& f) {
  const double pulse = 0.5 + 0.5 * std::sin(f.phase * 2 * M_PI);
  const double ry = f.r * 0.45, by = f.cy + f.r * 0.3;
  ellipse(f.cr, f.cx, by, f.r * 0.9, ry);
  radialGradient(
      f.cr, f.cx, by, 0, f.r * 0.9,
      {{0, withAlpha(f.c, 0)}, {0.7, withAlpha(f.c, 0.15 + 0.15 * pulse)}, {1, withAlpha(f.c, 0)}});
  cairo_fill(f.cr);
  ellipse(f.cr, f.cx, by, f.r * (0.75 + 0.08 * pulse), ry * (0.85 + 0.08 * pulse));
  cairo_set_line_width(f.cr, 1.3);
  setColour(f.cr, withAlpha(lighter(f.c, 0.3), 0.55 + 0.35 * pulse));
  cairo_stroke(f.cr);
  for (int i = 0; i < 5; ++i) {
    const double a = f.phase * 2 * M_PI + i * 2 * M_PI / 5;
    const double x = f.cx + f.r * 0.75 * std::cos(a),
                 y = by + ry * 0.85 * std::sin(a) - f.r * 0.35 * (0.5 + 0.5 * std::sin(a * 2));
    sparkle(f.cr, x, y, f.r * 0.13, f.c, 0.85);
  }
}

// A shield round a unit: a see-through bubble with a glint turning on it.
void shield(const Fx& f) {
  const double pulse = 0.5 + 0.5 * std::sin(f.phase * 2 * M_PI);
  disc(f.cr, f.cx, f.cy, f.r * 0.92);
  radialGradient(f.cr, f.cx - f.r * 0.3, f.cy - f.r * 0.3, f.r * 0.1, f.r,
                 {{0, withAlpha(f.c, 0.05)},
                  {0.75, withAlpha(f.c, 0.18 + 0.1 * pulse)},
                  {1, withAlpha(lighter(f.c, 0.3), 0.6)}});
  cairo_fill_preserve(f.cr);
  cairo_set_line_width(f.cr, 1);
  setColour(f.cr, withAlpha(lighter(f.c, 0.4), 0.6 + 0.3 * pulse));
  cairo_stroke(f.cr);
  const double a = f.phase * 2 * M_PI - M_PI * 0.75;
  cairo_arc(f.cr, f.cx, f.cy, f.r * 0.75, a, a + 0.9);
  cairo_set_line_width(f.cr, 1.4);
  setColour(f.cr, rgb(0xFFFFFF, 0.7));
  cairo_stroke(f.cr);
}

// Stars circling a stunned head.
void stars(const Fx& f) {
  for (int i = 0; i < 4; ++i) {
    const double a = f.phase * 2 * M_PI + i * M_PI / 2;
    const double x = f.cx + f.r * 0.6 * std::cos(a), y = f.cy - f.r * 0.2 + f.r * 0.25 * std::sin(a);
    starPath(f.cr, x, y, f.r * (0.2 + 0.05 * std::sin(a)), f.r * 0.09, 5, a);
    fillAndOutline(f.cr, f.c, darker(f.c, 0.6), 0.6);
  }
}

// A mark on the ground where a spell will land: a ring with four ticks
// that turns and breathes.
void marker(const Fx& f) {
  const double pulse = 0.5 + 0.5 * std::sin(f.phase * 2 * M_PI), R = f.r * (0.7 + 0.1 * pulse);
  glow(f.cr, f.cx, f.cy, R, f.c, 0.35);
  ellipse(f.cr, f.cx, f.cy, R, R * 0.7);
  cairo_set_line_width(f.cr, 1.4);
  setColour(f.cr, withAlpha(f.c, 0.9));
  cairo_stroke(f.cr);
  for (int i = 0; i < 4; ++i) {
    const double a = f.phase * M_PI / 2 + i * M_PI / 2;
    cairo_move_to(f.cr, f.cx + R * 0.55 * std::cos(a), f.cy + R * 0.7 * 0.55 * std::sin(a));
    cairo_line_to(f.cr, f.cx + R * 1.15 * std::cos(a), f.cy + R * 0.7 * 1.15 * std::sin(a));
  }
  cairo_set_line_width(f.cr, 1.6);
  setColour(f.cr, withAlpha(lighter(f.c, 0.4), 0.95));
  cairo_stroke(f.cr);
}

// The selection ring under a unit: a flat ellipse of dashes turning round.
void selection(const Fx& f) {
  const double rx = f.w / 2 - 2, ry = f.h / 2 - 2;
  ellipse(f.cr, f.cx, f.cy, rx, ry);
  cairo_set_line_width(f.cr, 3);
  setColour(f.cr, withAlpha(INK, 0.55));
  cairo_stroke(f.cr);
  // Five dashes: a count the eight frames' steps do not divide, so that
  // each frame shows them elsewhere.
  for (int i = 0; i < 5; ++i) {
    const double a = (f.phase + i / 5.0) * 2 * M_PI;
    cairo_save(f.cr);
    cairo_translate(f.cr, f.cx, f.cy);
    cairo_scale(f.cr, rx, ry);
    cairo_arc(f.cr, 0, 0, 1, a, a + M_PI / 6);
    cairo_restore(f.cr);
    cairo_set_line_width(f.cr, 1.8);
    setColour(f.cr, f.c);
    cairo_stroke(f.cr);
  }
}

// Stasis: a circle of light closes on the ground round the held one, a
// wall of light rises from it and runes turn inside; it shimmers while it
// holds and fades at its end.
void cage(const Fx& f) {
  const double shimmer = 0.8 + 0.2 * std::cos(f.t * 5 * M_PI);
  const double fade = (f.t < 0.85 ? 1.0 : (1 - f.t) / 0.15) * shimmer, rise = std::min(1.0, f.t * 3);
  const double rx = f.r * 0.85, ry = f.r * 0.42, by = f.cy + f.r * 0.45;
  glow(f.cr, f.cx, by, f.r * 0.95, f.c, 0.35 * fade);
  // The wall of light: a band from the circle up, brightest at its foot.
  const double top = by - f.r * 1.2 * rise;
  cairo_new_path(f.cr);
  cairo_save(f.cr);
  cairo_translate(f.cr, f.cx, by);
  cairo_scale(f.cr, rx, ry);
  cairo_arc(f.cr, 0, 0, 1, 0, M_PI);
  cairo_restore(f.cr);
  cairo_line_to(f.cr, f.cx - rx, top);
  cairo_line_to(f.cr, f.cx + rx, top);
  cairo_close_path(f.cr);
  linearGradient(f.cr, 0, by + ry, 0, top,
                 {{0, withAlpha(lighter(f.c, 0.5), 0.55 * fade)}, {1, withAlpha(f.c, 0)}});
  cairo_fill(f.cr);
  // The circle: a bright double ring on the ground.
  for (int k = 0; k < 2; ++k) {
    ellipse(f.cr, f.cx, by, rx * (1 - k * 0.18), ry * (1 - k * 0.18));
    cairo_set_line_width(f.cr, k == 0 ? 1.8 : 0.9);
    setColour(f.cr, withAlpha(k == 0 ? lighter(f.c, 0.6) : f.c, 0.95 * fade));
    cairo_stroke(f.cr);
  }
  // Runes turning between the rings, and motes rising.
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3 + f.t * 2;
    const double x = f.cx + rx * 0.9 * std::cos(a), y = by + ry * 0.9 * std::sin(a);
    starPath(f.cr, x, y, f.r * 0.08, f.r * 0.03, 4, a);
    setColour(f.cr, withAlpha(rgb(0xFFFFFF), fade));
    cairo_fill(f.cr);
    const double life = std::fmod(f.t * 3 + i / 6.0, 1.0);
    disc(f.cr, f.cx + rx * 0.7 * std::cos(a * 1.7), by - f.r * 1.1 * life * rise, f.r * 0.04);
    setColour(f.cr, withAlpha(lighter(f.c, 0.7), fade * std::sin(life * M_PI)));
    cairo_fill(f.cr);
  }
}

// The burning rock of a meteor with its tail of fire, drawn about (x, y)
// with its tail streaming back along (ux, uy); `look` (0 to 2) flickers the
// flames and sparks.
void meteorRock(cairo_t* cr, double x, double y, double ux, double uy, int look, std::uint32_t seed) {
  constexpr double ROCK = 7, TAIL = 46;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, std::atan2(uy, ux));
  // In this frame the tail runs along +x, away from where the rock goes.
  glow(cr, 0, 0, ROCK * 2.6, FIRE_ORANGE, 0.7);
  const double flick = 1 + 0.08 * (look - 1);
  for (const auto& [width, length, hot, alpha] :
       {std::tuple{ROCK * 2.3, TAIL * flick, FIRE_ORANGE, 0.85},
        std::tuple{ROCK * 1.3, TAIL * 0.6 * flick, FIRE_WHITE, 1.0}}) {
    cairo_move_to(cr, -ROCK * 0.4, -width / 2);
    cairo_curve_to(cr, length * 0.3, -width / 2, length * 0.7, -width * 0.15, length, 0);
    cairo_curve_to(cr, length * 0.7, width * 0.15, length * 0.3, width / 2, -ROCK * 0.4, width / 2);
    cairo_close_path(cr);
    linearGradient(cr, 0, 0, length, 0,
                   {{0, withAlpha(hot, alpha)},
                    {0.35, withAlpha(FIRE_YELLOW, alpha * 0.9)},
                    {0.7, withAlpha(FIRE_DEEP, alpha * 0.6)},
                    {1, withAlpha(FIRE_DEEP, 0)}});
    cairo_fill(cr);
  }
  // Sparks shed along the tail.
  for (int i = 0; i < 6; ++i) {
    const double d = TAIL * (0.25 + 0.75 * unit(seed, i, 40 + static_cast<std::uint32_t>(look)));
    const double side = (unit(seed, i, 50 + static_cast<std::uint32_t>(look)) - 0.5) * ROCK * 2.4;
    disc(cr, d, side, 0.9 * (1 - d / TAIL) + 0.4);
    setColour(cr, withAlpha(FIRE_YELLOW, 1 - 0.7 * d / TAIL));
    cairo_fill(cr);
  }
  // The rock: dark and craggy, molten on the side the air burns.
  cairo_new_path(cr);
  for (int i = 0; i < 9; ++i) {
    const double a = i * 2 * M_PI / 9, d = ROCK * (0.85 + 0.25 * unit(seed, i));
    (i ? cairo_line_to : cairo_move_to)(cr, d * std::cos(a), d * std::sin(a));
  }
  cairo_close_path(cr);
  radialGradient(cr, -ROCK * 0.45, 0, 0, ROCK * 1.4,
                 {{0, rgb(0xFFE8A0)}, {0.35, rgb(0xE06018)}, {1, rgb(0x3A2418)}});
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Where a meteor's fall starts, in design units from where it lands: up
// and to the right, as its light comes from the upper left.
constexpr double METEOR_FROM_X = 90, METEOR_FROM_Y = -96;

// A meteor's burst where it lands, at (ix, iy), `t` (0 to 1) through its
// run: a white-hot flash, a fireball, a shock ring racing over the ground
// out past 96 pixels across and debris flung out on falling arcs (the blast
// of its hit adds the smoke).
void meteorBurst(cairo_t* cr, std::uint32_t seed, double ix, double iy, double t) {
  constexpr double REACH = 62;  // two tiles about the point
  const double fade = 1 - t;
  // The shock ring over the ground, a band of dust inside it.
  const double ringT = std::min(1.0, t / 0.8);
  if (ringT < 1) {
    const double rx = REACH * (0.4 + 0.5 * easeOut(ringT)), ry = rx * 0.62, alpha = 1 - std::pow(ringT, 4);
    ellipse(cr, ix, iy, rx, ry);
    cairo_set_line_width(cr, rx * 0.22);
    setColour(cr, withAlpha(rgb(0x8A7058), 0.35 * alpha));
    cairo_stroke(cr);
    ellipse(cr, ix, iy, rx, ry);
    cairo_set_line_width(cr, 4.2 * (1 - ringT) + 1.4);
    setColour(cr, withAlpha(ringT < 0.35 ? FIRE_WHITE : FIRE_YELLOW, 0.95 * alpha));
    cairo_stroke(cr);
  }
  // The fireball: lobes round the middle, hot inside, dark red at its rim,
  // rising a little as it burns out.
  const double R = REACH * (0.28 + 0.3 * easeOut(std::min(1.0, t * 2.2))) * (1 - 0.45 * t * t);
  const double rise = REACH * 0.2 * t, alpha = std::min(1.0, fade * 1.5);
  cairo_new_path(cr);
  for (int i = 0; i <= 12; ++i) {
    const double a = i * 2 * M_PI / 12, lobe = R * (0.8 + 0.3 * unit(seed, i % 12, 3));
    const double x = ix + lobe * std::cos(a), y = iy + lobe * 0.85 * std::sin(a) - rise;
    if (i == 0)
      cairo_move_to(cr, x, y);
    else {
      const double am = a - M_PI / 12, bulge = lobe * 1.2;
      cairo_curve_to(cr, ix + bulge * std::cos(am - 0.1), iy + bulge * 0.85 * std::sin(am - 0.1) - rise,
                     ix + bulge * std::cos(am + 0.1), iy + bulge * 0.85 * std::sin(am + 0.1) - rise, x, y);
    }
  }
  cairo_close_path(cr);
  radialGradient(cr, ix - R * 0.15, iy - rise - R * 0.2, 0, R * 1.25,
                 {{0, withAlpha(FIRE_YELLOW, alpha)},
                  {0.45, withAlpha(FIRE_ORANGE, alpha)},
                  {0.8, withAlpha(FIRE_DEEP, alpha * 0.95)},
                  {1, withAlpha(darker(FIRE_DEEP, 0.4), alpha * 0.6)}});
  cairo_fill(cr);
  // The white-hot core: it fills the first frames and shrinks away by the
  // middle of the run.
  const double core = std::max(0.0, 1 - t * 2);
  if (core > 0) {
    glow(cr, ix, iy - rise, REACH * 0.6, FIRE_YELLOW, 0.8 * core);
    const double C = REACH * 0.38 * (0.5 + 0.5 * core);
    radialGradient(
        cr, ix, iy - rise, 0, C,
        {{0, rgb(0xFFFFFF, core)}, {0.6, withAlpha(FIRE_WHITE, core)}, {1, withAlpha(FIRE_YELLOW, 0)}});
    disc(cr, ix, iy - rise, C);
    cairo_fill(cr);
  }
  // Debris: dark chunks of rock and earth and glowing sparks flung out on
  // arcs that fall back.
  for (int i = 0; i < 16; ++i) {
    const double a = unit(seed, i, 7) * 2 * M_PI, reach = REACH * (0.6 + 0.3 * unit(seed, i, 8));
    const double out = easeOut(std::min(1.0, t * 1.4));
    const double x = ix + reach * out * std::cos(a);
    const double y =
        iy + reach * out * std::sin(a) * 0.62 - REACH * 0.45 * std::sin(std::min(1.0, t * 1.15) * M_PI);
    if (i % 3 != 2) {
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, a + t * 7);
      const double chunk = 1.4 + 1.4 * unit(seed, i, 9);
      cairo_rectangle(cr, -chunk, -chunk * 0.7, chunk * 2, chunk * 1.4);
      cairo_restore(cr);
      fillAndOutline(cr, withAlpha(rgb(0x3A2C20), std::min(1.0, fade * 2.5)),
                     withAlpha(INK, std::min(1.0, fade * 2.5)), 0.5);
    } else {
      glow(cr, x, y, 3.2, FIRE_ORANGE, fade);
      disc(cr, x, y, 1.2 * (1.2 - t));
      setColour(cr, withAlpha(FIRE_WHITE, fade));
      cairo_fill(cr);
    }
  }
}

// A crater left on the ground: a scorched pit with a rim of thrown earth,
// cracks running out of it and embers cooling in its middle. It glows for
// its first frames, then lies still through the recipe's "hold" (frames
// drawn alike, which the page keeps once), and fades away over the rest.
void crater(const Fx& f) {
  const int frames = std::max(1, f.job.entry.frames), frame = std::max(1, f.job.frame);
  const int hold = std::clamp(static_cast<int>(f.job.recipe.number("hold", 0)), 0, std::max(0, frames - 4));
  constexpr int FRESH = 3;
  // The fresh frames cool; the held ones stand at the first settled frame.
  const int settled = frame <= FRESH ? frame : frame <= FRESH + hold ? FRESH + 1 : frame - hold;
  const int steps = frames - hold, last = std::max(FRESH + 2, steps);
  const double cool = std::min(1.0, (settled - 1) / double(FRESH));
  const double fade =
      settled <= FRESH + 1 ? 1.0 : 1 - 0.85 * (settled - FRESH - 1) / double(last - FRESH - 1);
  ellipse(f.cr, f.cx, f.cy, f.r * 0.95, f.r * 0.62);
  radialGradient(f.cr, f.cx, f.cy, 0, f.r * 0.95,
                 {{0, withAlpha(rgb(0x14100C), 0.9 * fade)},
                  {0.55, withAlpha(rgb(0x2E2218), 0.8 * fade)},
                  {1, withAlpha(rgb(0x3A2A1C), 0)}});
  cairo_fill(f.cr);
  for (int i = 0; i < 7; ++i) {
    const double a = i * 2 * M_PI / 7 + unit(f.seed, i, 2) * 0.6;
    cairo_move_to(f.cr, f.cx + f.r * 0.3 * std::cos(a), f.cy + f.r * 0.2 * std::sin(a));
    const double m = f.r * (0.55 + 0.1 * unit(f.seed, i, 3));
    cairo_line_to(f.cr, f.cx + m * std::cos(a + 0.15), f.cy + m * 0.65 * std::sin(a + 0.15));
    cairo_line_to(f.cr, f.cx + f.r * 0.85 * std::cos(a - 0.05), f.cy + f.r * 0.55 * std::sin(a - 0.05));
  }
  cairo_set_line_width(f.cr, f.r * 0.03 + 0.3);
  setColour(f.cr, withAlpha(rgb(0x0C0806), 0.85 * fade));
  cairo_stroke(f.cr);
  // The pit and its rim, lit from the upper left.
  ellipse(f.cr, f.cx, f.cy, f.r * 0.42, f.r * 0.27);
  radialGradient(f.cr, f.cx + f.r * 0.08, f.cy + f.r * 0.06, 0, f.r * 0.42,
                 {{0, withAlpha(rgb(0x0A0806), 0.95 * fade)}, {1, withAlpha(rgb(0x241A12), 0.9 * fade)}});
  cairo_fill(f.cr);
  // The rim: thrown earth lit on the near side, in shade on the far one.
  auto rim = [&](double from, double to, double width, Colour c) {
    cairo_save(f.cr);
    cairo_translate(f.cr, f.cx, f.cy);
    cairo_scale(f.cr, f.r * 0.46, f.r * 0.3);
    cairo_arc(f.cr, 0, 0, 1, M_PI * from, M_PI * to);
    cairo_restore(f.cr);
    cairo_set_line_width(f.cr, f.r * width);
    setColour(f.cr, c);
    cairo_stroke(f.cr);
  };
  rim(0.1, 0.95, 0.07, withAlpha(rgb(0x7A6048), 0.85 * fade));
  rim(1.1, 1.9, 0.05, withAlpha(rgb(0x0A0806), 0.7 * fade));
  // Embers: bright while fresh, a dull red glow while it lies.
  glow(f.cr, f.cx, f.cy, f.r * 0.32, FIRE_ORANGE, (0.9 - 0.55 * cool) * fade);
  for (int i = 0; i < 6; ++i) {
    const double a = unit(f.seed, i, 11) * 2 * M_PI, d = f.r * 0.25 * unit(f.seed, i, 12);
    disc(f.cr, f.cx + d * std::cos(a), f.cy + d * 0.6 * std::sin(a), f.r * 0.03 + 0.4);
    setColour(f.cr, withAlpha(cool < 1 ? FIRE_YELLOW : FIRE_DEEP, (1 - 0.5 * cool) * fade));
    cairo_fill(f.cr);
  }
  for (int i = 0; i < 8; ++i) {
    const double a = unit(f.seed, i) * 2 * M_PI, d = f.r * (0.5 + 0.3 * unit(f.seed, i, 5));
    disc(f.cr, f.cx + d * std::cos(a), f.cy + d * 0.62 * std::sin(a),
         f.r * (0.04 + 0.04 * unit(f.seed, i, 6)));
    setColour(f.cr, withAlpha(rgb(0x2A221A), 0.85 * fade));
    cairo_fill(f.cr);
  }
}

// A ghost: a hooded shape with a wavering tail and two dark eyes, facing
// the way it flies.
void ghost(cairo_t* cr, double x, double y, double s, double heading, double wave, Colour c, double alpha) {
  if (alpha <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, heading);
  cairo_new_path(cr);
  cairo_move_to(cr, s * 0.35, -s * 0.45);
  cairo_curve_to(cr, s * 0.95, -s * 0.45, s * 0.95, s * 0.45, s * 0.35, s * 0.45);
  cairo_curve_to(cr, -s * 0.2, s * 0.45 + wave * s * 0.2, -s * 0.6, s * 0.1, -s * 1.1, wave * s * 0.25);
  cairo_curve_to(cr, -s * 0.6, -s * 0.1, -s * 0.2, -s * 0.45 - wave * s * 0.2, s * 0.35, -s * 0.45);
  cairo_close_path(cr);
  linearGradient(cr, s, 0, -s * 1.1, 0,
                 {{0, withAlpha(lighter(c, 0.75), alpha)},
                  {0.5, withAlpha(lighter(c, 0.35), alpha * 0.8)},
                  {1, withAlpha(c, 0)}});
  cairo_fill(cr);
  for (double side : {-1.0, 1.0}) {
    ellipse(cr, s * 0.5, side * s * 0.17, s * 0.1, s * 0.13);
    setColour(cr, withAlpha(rgb(0x180828), alpha));
    cairo_fill(cr);
  }
  ellipse(cr, s * 0.3, 0, s * 0.07, s * 0.1);
  setColour(cr, withAlpha(rgb(0x180828), alpha * 0.8));
  cairo_fill(cr);
  cairo_restore(cr);
}

// Terror: a shadowy wave spreads, and ghosts stream out of it in every
// direction, wailing, and fade.
void terror(const Fx& f) {
  const double grow = easeOut(f.t), fade = 1 - f.t;
  glow(f.cr, f.cx, f.cy, f.r * (0.3 + 0.5 * grow), darker(f.c, 0.3), 0.7 * fade);
  ellipse(f.cr, f.cx, f.cy, f.r * grow, f.r * 0.7 * grow);
  cairo_set_line_width(f.cr, f.r * 0.06 * fade + 0.4);
  setColour(f.cr, withAlpha(lighter(f.c, 0.3), 0.9 * fade));
  cairo_stroke(f.cr);
  for (int i = 0; i < 6; ++i) {
    const double a = i * 2 * M_PI / 6 + unit(f.seed, i) * 0.5;
    const double d = f.r * (0.12 + 0.62 * grow) * (0.8 + 0.25 * unit(f.seed, i, 2));
    const double curl = 0.5 * std::sin(f.t * 3 + i);
    ghost(f.cr, f.cx + d * std::cos(a + curl * 0.3), f.cy + d * 0.7 * std::sin(a + curl * 0.3), f.r * 0.24,
          a + curl, std::sin(f.t * 9 + i), f.c, std::min(1.0, f.t * 6) * fade);
  }
}

// Fear on a unit: small ghosts circling over its head, wailing.
void haunt(const Fx& f) {
  glow(f.cr, f.cx, f.cy - f.r * 0.2, f.r * 0.8, darker(f.c, 0.3), 0.35);
  for (int i = 0; i < 3; ++i) {
    const double a = (f.phase + i / 3.0) * 2 * M_PI;
    const double x = f.cx + f.r * 0.62 * std::cos(a), y = f.cy - f.r * 0.25 + f.r * 0.28 * std::sin(a);
    // Each flies along the circle, its tail behind it.
    ghost(f.cr, x, y, f.r * 0.3, a + M_PI / 2, std::sin(f.phase * 4 * M_PI + i), f.c,
          0.6 + 0.4 * (0.5 + 0.5 * std::sin(a)));
  }
}

// Poison: a low green cloud that churns over the ground, bubbles rising
// and bursting in it.
void poison(const Fx& f) {
  const double tt = f.phase;
  for (int i = 0; i < 9; ++i) {
    const double a = i * 2 * M_PI / 9 + tt * 2 * M_PI / 9 * (i % 2 ? 1 : -1);
    const double d = f.r * (0.35 + 0.2 * unit(f.seed, i));
    const double x = f.cx + d * std::cos(a), y = f.cy + f.r * 0.1 + d * 0.55 * std::sin(a);
    puff(f.cr, x, y, f.r * (0.3 + 0.06 * std::sin(2 * M_PI * (tt + unit(f.seed, i, 1)))),
         i % 3 ? f.c : darker(f.c, 0.3), 0.7);
  }
  puff(f.cr, f.cx, f.cy, f.r * 0.4, lighter(f.c, 0.2), 0.75);
  for (int i = 0; i < 6; ++i) {
    const double life = std::fmod(tt + i / 6.0, 1.0);
    const double x = f.cx + f.r * 0.9 * (unit(f.seed, i, 3) - 0.5), y = f.cy + f.r * 0.2 - f.r * 0.6 * life;
    disc(f.cr, x, y, f.r * 0.06 * (0.6 + life));
    cairo_set_line_width(f.cr, 0.5);
    setColour(f.cr, withAlpha(lighter(f.c, 0.6), std::sin(life * M_PI)));
    cairo_stroke(f.cr);
  }
}

// A seizing: a flash at the building, then embers thrown up and out and
// drifting down, over a ring of smoke.
void embers(const Fx& f) {
  const double grow = easeOut(f.t), fade = 1 - f.t;
  const double flash = std::max(0.0, 1 - f.t * 2.5);
  glow(f.cr, f.cx, f.cy, f.r * (0.5 + 0.4 * grow), FIRE_ORANGE, 0.8 * fade);
  glow(f.cr, f.cx, f.cy, f.r * 0.45, FIRE_WHITE, flash);
  for (int i = 0; i < 8; ++i) {
    const double a = i * 2 * M_PI / 8 + unit(f.seed, i) * 0.4, d = f.r * (0.3 + 0.55 * grow);
    puff(f.cr, f.cx + d * std::cos(a), f.cy + f.r * 0.35 + d * 0.35 * std::sin(a), f.r * (0.12 + 0.14 * grow),
         rgb(0x807870), 0.35 * std::sin(std::min(1.0, f.t * 1.2) * M_PI));
  }
  for (int i = 0; i < 18; ++i) {
    const double a = -M_PI / 2 + (unit(f.seed, i, 1) - 0.5) * 2.6,
                 speed = f.r * (0.5 + 0.5 * unit(f.seed, i, 2));
    const double x = f.cx + speed * grow * std::cos(a) + f.r * 0.08 * std::sin(f.t * 8 + i);
    const double y = f.cy + f.r * 0.2 + speed * grow * std::sin(a) + f.r * 0.5 * f.t * f.t;
    const double r = f.r * (0.025 + 0.025 * unit(f.seed, i, 3)) * (1.2 - 0.5 * f.t);
    glow(f.cr, x, y, r * 3, FIRE_ORANGE, 0.6 * fade);
    disc(f.cr, x, y, r);
    setColour(f.cr, withAlpha(i % 3 ? FIRE_YELLOW : FIRE_WHITE, std::min(1.0, fade * 1.5)));
    cairo_fill(f.cr);
  }
}

// A death mark: a skull that rises out of a dark burst and fades.
void skull(const Fx& f) {
  const double fade = f.t < 0.7 ? 1.0 : (1 - f.t) / 0.3, y = f.cy + f.r * 0.2 - f.r * 0.35 * easeOut(f.t);
  hit(Fx{f.cr, f.job, f.w, f.h, f.cx, f.cy, f.r, f.t, f.phase, darker(f.c, 0.1), f.seed});
  const double s = f.r * 0.42;
  disc(f.cr, f.cx, y - s * 0.15, s * 0.8);
  fillAndOutline(f.cr, rgb(0xECE8DC, fade), withAlpha(INK, fade), 0.8);
  cairo_rectangle(f.cr, f.cx - s * 0.45, y + s * 0.4, s * 0.9, s * 0.45);
  fillAndOutline(f.cr, rgb(0xECE8DC, fade), withAlpha(INK, fade), 0.8);
  for (double d : {-1.0, 1.0}) disc(f.cr, f.cx + d * s * 0.32, y - s * 0.1, s * 0.22);
  setColour(f.cr, withAlpha(f.c, fade));
  cairo_fill(f.cr);
}

// Things thrown through the parts animations: a stick of dynamite with a
// sparking fuse, a barrel, a rocket and the sparks of its exhaust.
void thrown(const Fx& f, std::string_view what) {
  const double spark = 0.6 + 0.4 * std::sin(f.phase * 4 * M_PI);
  cairo_save(f.cr);
  cairo_translate(f.cr, f.cx, f.cy);
  if (what == "tnt") {
    cairo_rotate(f.cr, f.phase * 2 * M_PI);
    cairo_rectangle(f.cr, -f.r * 0.55, -f.r * 0.2, f.r * 1.1, f.r * 0.4);
    fillAndOutline(f.cr, rgb(0xC02828), INK, 0.7);
    cairo_rectangle(f.cr, -f.r * 0.15, -f.r * 0.2, f.r * 0.3, f.r * 0.4);
    setColour(f.cr, rgb(0xE8D8A0));
    cairo_fill(f.cr);
    cairo_move_to(f.cr, f.r * 0.55, 0);
    cairo_curve_to(f.cr, f.r * 0.7, -f.r * 0.1, f.r * 0.7, -f.r * 0.3, f.r * 0.8, -f.r * 0.35);
    cairo_set_line_width(f.cr, 0.6);
    setColour(f.cr, INK);
    cairo_stroke(f.cr);
    sparkle(f.cr, f.r * 0.8, -f.r * 0.35, f.r * 0.25 * spark, rgb(0xFFC040), 1);
  } else if (what == "barrel") {
    cairo_rotate(f.cr, f.phase * 2 * M_PI);
    roundedRect(f.cr, -f.r * 0.45, -f.r * 0.6, f.r * 0.9, f.r * 1.2, f.r * 0.3);
    fillAndOutline(f.cr, rgb(0x9A6A30), INK, 0.8);
    for (double y : {-0.3, 0.3}) {
      cairo_move_to(f.cr, -f.r * 0.45, y * f.r);
      cairo_line_to(f.cr, f.r * 0.45, y * f.r);
    }
    cairo_set_line_width(f.cr, 1);
    setColour(f.cr, rgb(0x505058));
    cairo_stroke(f.cr);
  } else if (what == "rocket") {
    glow(f.cr, -f.r * 0.7, 0, f.r * 0.45 * spark, rgb(0xFF9030), 0.9);
    cairo_move_to(f.cr, -f.r * 0.6, -f.r * 0.2);
    cairo_line_to(f.cr, f.r * 0.45, -f.r * 0.2);
    cairo_line_to(f.cr, f.r * 0.8, 0);
    cairo_line_to(f.cr, f.r * 0.45, f.r * 0.2);
    cairo_line_to(f.cr, -f.r * 0.6, f.r * 0.2);
    cairo_close_path(f.cr);
    fillAndOutline(f.cr, rgb(0x8A8A94), INK, 0.7);
    for (double s : {-1.0, 1.0}) {
      cairo_move_to(f.cr, -f.r * 0.6, s * f.r * 0.2);
      cairo_line_to(f.cr, -f.r * 0.75, s * f.r * 0.42);
      cairo_line_to(f.cr, -f.r * 0.35, s * f.r * 0.2);
      cairo_close_path(f.cr);
      fillAndOutline(f.cr, rgb(0xC02828), INK, 0.5);
    }
  } else {
    // A spark of exhaust that burns out.
    glow(f.cr, 0, 0, f.r * 0.6 * (1 - f.t * 0.6), f.c, 1 - f.t * 0.8);
    disc(f.cr, 0, 0, f.r * 0.15 * (1 - f.t * 0.8));
    setColour(f.cr, rgb(0xFFF0C0, 1 - f.t * 0.8));
    cairo_fill(f.cr);
  }
  cairo_restore(f.cr);
}

// ---- Shots ------------------------------------------------------------------------
// A shot points right (its view turns it to its heading) and hangs from its
// head, the end that strikes: its trail fades out behind it, to the left.

// A trail from x0 (faded out) to x1 (at the shot), `width` across at x1.
void shotTrail(cairo_t* cr, double x0, double x1, double y, double width, Colour c, double alpha) {
  cairo_move_to(cr, x0, y);
  cairo_curve_to(cr, (x0 + x1) / 2, y - width * 0.2, x1 - width, y - width / 2, x1, y - width / 2);
  cairo_line_to(cr, x1, y + width / 2);
  cairo_curve_to(cr, x1 - width, y + width / 2, (x0 + x1) / 2, y + width * 0.2, x0, y);
  cairo_close_path(cr);
  linearGradient(cr, x0, y, x1, y,
                 {{0, withAlpha(c, 0)}, {0.3, withAlpha(c, alpha * 0.55)}, {1, withAlpha(c, alpha)}});
  cairo_fill(cr);
}

// An arrow or a bolt: a shaft, a steel head at the right edge, fletching
// at the tail and a bright streak of air behind it, so that a shot in
// flight reads over grass, road and snow alike: the streak is pale with a
// dark edge, and it and the shaft together run the picture's whole length.
void arrowShot(cairo_t* cr, double w, double cy, bool bolt, Colour fletch) {
  const double head = bolt ? 7 : 6, tail = w * 0.42, across = bolt ? 3.4 : 2.8;
  // The streak: from nothing at the left edge to the fletching.
  shotTrail(cr, 0, tail + 2, cy, across + 1.4, rgb(0x1A1410), 0.35);
  shotTrail(cr, 0.5, tail + 2, cy, across, rgb(0xFFF6DC), 0.95);
  cairo_move_to(cr, tail - 2, cy);
  cairo_line_to(cr, w - head + 0.5, cy);
  cairo_set_line_width(cr, bolt ? 3 : 2.4);
  setColour(cr, INK);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, bolt ? 1.7 : 1.3);
  setColour(cr, rgb(0xB07A38));
  cairo_stroke(cr);
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, tail - 2.5, cy);
    cairo_line_to(cr, tail - 3.8, cy + side * (bolt ? 3.4 : 2.9));
    cairo_line_to(cr, tail + 3.5, cy + side * 0.5);
    cairo_close_path(cr);
    fillAndOutline(cr, fletch, INK, 0.5);
  }
  const double half = bolt ? 3.4 : 2.8;
  cairo_move_to(cr, w - 0.3, cy);
  cairo_line_to(cr, w - head, cy - half);
  cairo_line_to(cr, w - head + 1.2, cy);
  cairo_line_to(cr, w - head, cy + half);
  cairo_close_path(cr);
  linearGradient(cr, 0, cy - half, 0, cy + half,
                 {{0, rgb(0xFFFFFF)}, {0.5, rgb(0xD8DEE8)}, {1, rgb(0x7A828E)}});
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
}

// A rocket: a red body with a pointed iron nose and fins, a fiery exhaust
// and a smoke trail behind.
void rocketShot(cairo_t* cr, double w, double cy) {
  shotTrail(cr, 0, 10, cy, 4.2, rgb(0x8A8680), 0.7);
  glow(cr, 10.5, cy, 3.2, FIRE_ORANGE, 1);
  disc(cr, 11, cy, 1.3);
  setColour(cr, FIRE_WHITE);
  cairo_fill(cr);
  shapes::polygon(cr,
                  {{11, cy - 1.8}, {w - 4.5, cy - 1.8}, {w - 0.3, cy}, {w - 4.5, cy + 1.8}, {11, cy + 1.8}});
  linearGradient(cr, 0, cy - 1.8, 0, cy + 1.8, {{0, rgb(0xE04030)}, {1, rgb(0x801818)}});
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 0.5);
  cairo_stroke(cr);
  shapes::polygon(cr, {{w - 4.5, cy - 1.8}, {w - 0.3, cy}, {w - 4.5, cy + 1.8}});
  fillAndOutline(cr, rgb(0xA8ACB4), INK, 0.45);
  for (double side : {-1.0, 1.0}) {
    shapes::polygon(cr, {{11, cy + side * 1.6}, {12, cy + side * 3.6}, {15, cy + side * 1.6}});
    fillAndOutline(cr, rgb(0x505058), INK, 0.4);
  }
}

// A glowing ball of magic with a comet's tail of its colour: wisps, orbs,
// charges. The tail runs the picture's length behind the ball, with motes
// shed along it that drift aside as the frames go.
void orbShot(cairo_t* cr, double x, double cy, double r, Colour tint, double pulse, double phase,
             std::uint32_t seed) {
  shotTrail(cr, 0, x, cy, r * 2.1, darker(tint, 0.45), 0.45);
  shotTrail(cr, 0.5, x, cy, r * 1.7, lighter(tint, 0.25), 0.9);
  for (int i = 0; i < 4; ++i) {
    const double life = std::fmod(phase + i / 4.0, 1.0), along = x * (1 - life * 0.85);
    const double aside = (unit(seed, i) - 0.5) * r * 1.6 * life;
    disc(cr, along, cy + aside, r * 0.32 * (1 - life * 0.6));
    setColour(cr, withAlpha(lighter(tint, 0.6), 0.9 * (1 - life)));
    cairo_fill(cr);
  }
  glow(cr, x, cy, r * 1.6 * pulse, tint, 0.85);
  disc(cr, x, cy, r * pulse);
  radialGradient(cr, x - r * 0.25, cy - r * 0.25, 0.2, r * pulse,
                 {{0, rgb(0xFFFFFF)}, {0.45, lighter(tint, 0.35)}, {1, withAlpha(tint, 0.75)}});
  cairo_fill(cr);
}

// A beam: the view stretches it from the gun's muzzle to its head, so it
// spans its whole picture; only its length is stretched, so what it is
// across stays as drawn. A white-hot core at least four pixels wide runs its
// whole length inside a band of its colour and a glow ten pixels wide or
// more, which widens toward the head; the head flares where it strikes. The
// frames pulse the band and send knots of light along the core.
void beamShot(cairo_t* cr, double w, double h, Colour tint, double phase) {
  const double cy = h / 2, pulse = 1 + 0.08 * std::sin(phase * 2 * M_PI);
  // A band from the muzzle (x 0) to the head (x w), `from` then `to` across.
  auto band = [&](double from, double to) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, cy - from / 2);
    cairo_curve_to(cr, w * 0.5, cy - from / 2, w * 0.75, cy - to / 2, w, cy - to / 2);
    cairo_line_to(cr, w, cy + to / 2);
    cairo_curve_to(cr, w * 0.75, cy + to / 2, w * 0.5, cy + from / 2, 0, cy + from / 2);
    cairo_close_path(cr);
  };
  // The glow: soft across, its edges fading out.
  band(h * 0.78 * pulse, h * pulse);
  linearGradient(cr, 0, cy - h / 2, 0, cy + h / 2,
                 {{0, withAlpha(tint, 0)},
                  {0.2, withAlpha(tint, 0.35)},
                  {0.5, withAlpha(tint, 0.75)},
                  {0.8, withAlpha(tint, 0.35)},
                  {1, withAlpha(tint, 0)}});
  cairo_fill(cr);
  // The band of the beam's colour, lit toward the head.
  band(h * 0.5 * pulse, h * 0.62 * pulse);
  linearGradient(cr, 0, 0, w, 0, {{0, withAlpha(tint, 0.9)}, {1, withAlpha(lighter(tint, 0.25), 0.95)}});
  cairo_fill(cr);
  // The strike: a flare on the head's side of the picture only, so that no
  // light runs past the target.
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  radialGradient(cr, w, cy, 0, h * 0.7,
                 {{0, rgb(0xFFFFFF)},
                  {0.5, rgb(0xFFFFFF, 0.95)},
                  {0.75, withAlpha(lighter(tint, 0.6), 0.9)},
                  {1, withAlpha(tint, 0)}});
  cairo_rectangle(cr, w - h * 0.7, 0, h * 0.7, h);
  cairo_fill(cr);
  cairo_reset_clip(cr);
  // The core: white-hot, never under four pixels across.
  const double core = std::max(4.4, h * 0.34 * pulse);
  band(core, core);
  linearGradient(
      cr, 0, cy - core / 2, 0, cy + core / 2,
      {{0, lighter(tint, 0.75)}, {0.3, rgb(0xFFFFFF)}, {0.7, rgb(0xFFFFFF)}, {1, lighter(tint, 0.75)}});
  cairo_fill(cr);
  // Knots of light running along the core toward the head.
  for (int i = 0; i < 3; ++i) {
    const double x = w * std::fmod(phase + i / 3.0, 1.0);
    radialGradient(cr, x, cy, 0, core, {{0, rgb(0xFFFFFF, 0.9)}, {1, rgb(0xFFFFFF, 0)}});
    cairo_rectangle(cr, x - core, cy - core, core * 2, core * 2);
    cairo_fill(cr);
  }
}

// A thrown thing, turning as it flies: a stone, a bomb, a bottle, meat, a sword.
void thrownShot(cairo_t* cr, std::string_view id, double x, double cy, double turn) {
  shotTrail(cr, 0, x - 1, cy, 3, rgb(0xD8D0C0), 0.55);
  cairo_save(cr);
  cairo_translate(cr, x, cy);
  cairo_rotate(cr, turn);
  if (has(id, "Bottle")) {
    roundedRect(cr, -3.2, -1.9, 4.6, 3.8, 1.2);
    cairo_rectangle(cr, 1.2, -0.8, 2.4, 1.6);
    fillAndOutline(cr, rgb(0x3A9A40), INK, 0.5);
    cairo_rectangle(cr, -2.4, -1.2, 1.6, 0.8);
    setColour(cr, rgb(0xC8F0C0, 0.8));
    cairo_fill(cr);
  } else if (has(id, "Meat") || has(id, "Food")) {
    ellipse(cr, -0.5, 0, 3.2, 2.4);
    fillAndOutline(cr, rgb(0xB05A40), INK, 0.5);
    cairo_rectangle(cr, 2.4, -0.6, 2.2, 1.2);
    fillAndOutline(cr, rgb(0xF0E8D8), INK, 0.4);
  } else if (has(id, "Sword")) {
    shapes::polygon(cr, {{-4, -0.8}, {3, -0.8}, {4.5, 0}, {3, 0.8}, {-4, 0.8}});
    fillAndOutline(cr, rgb(0xD8DEE8), INK, 0.4);
    cairo_rectangle(cr, -4.2, -2, 1, 4);
    fillAndOutline(cr, rgb(0xF0C030), INK, 0.4);
  } else {
    const bool small = has(id, "Shrapnel");
    const double r = small ? 2.2 : 3.6;
    cairo_new_sub_path(cr);
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4, d = r * (0.85 + 0.2 * unit(seedOf(id), i));
      cairo_line_to(cr, d * std::cos(a), d * std::sin(a));
    }
    cairo_close_path(cr);
    const bool bomb = has(id, "Bomb");
    radialGradient(cr, -r * 0.35, -r * 0.35, 0, r * 1.2,
                   {{0, bomb ? rgb(0x6A6A78) : rgb(0xB0A494)}, {1, bomb ? rgb(0x202028) : rgb(0x5A5048)}});
    cairo_fill_preserve(cr);
    setColour(cr, INK);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    if (bomb) {
      disc(cr, r * 0.5, -r * 0.9, 1.1);
      setColour(cr, FIRE_YELLOW);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

void paintShot(cairo_t* cr, const PaintJob& job) {
  const std::string_view id = job.entry.id;
  const double w = job.width, h = job.height, cy = h / 2;
  const double pulse = job.entry.frames > 1 ? 0.85 + 0.15 * std::sin(job.progress() * 2 * M_PI) : 1.0;
  const double turn = job.entry.frames > 1 ? job.progress() * 2 * M_PI : 0.6;
  Colour tint = rgb(job.entry.colour);
  // The magic missiles take the colour of their school.
  for (auto [word, colour] : {std::pair{"Ice", 0x80E0FFu},
                              {"Frozen", 0x80E0FFu},
                              {"Chilling", 0x80E0FFu},
                              {"Wisp", 0x80FF90u},
                              {"Splinter", 0xC070FFu},
                              {"Energy", 0xFFF060u},
                              {"Heal", 0x60F070u},
                              {"Protection", 0xF0D040u},
                              {"ReturnGem", 0x40D8F0u},
                              {"Eye", 0xFF4040u},
                              {"Smoke", 0x909090u},
                              {"Sprint", 0xF0A0F0u}})
    if (has(id, word)) {
      tint = rgb(colour);
      break;
    }
  const std::string_view kind = job.recipe.arg(0, "orb");
  if (kind == "trail") {
    // Fading over the run, never wholly, so that no frame is empty.
    const double left = 1 - job.progress() * 0.9;
    shotTrail(cr, 0, w, cy, h * 0.95, rgb(0x1A1410), 0.35 * left);
    shotTrail(cr, 0, w, cy, h * 0.7, tint, left);
  } else if (kind == "arrow")
    arrowShot(cr, w, cy, false,
              has(id, "Snipers") ? rgb(0x40C050)
              : has(id, "_2_")   ? rgb(0xF0C030)
                                 : rgb(0xC02030));
  else if (kind == "bolt")
    arrowShot(cr, w, cy, true, rgb(0x5A3A20));
  else if (kind == "rocket")
    rocketShot(cr, w, cy);
  else if (kind == "beam")
    beamShot(cr, w, h, tint, job.entry.frames > 1 ? (job.frame - 1) / double(job.entry.frames) : 0);
  else if (kind == "thrown")
    thrownShot(cr, id, w - h / 2, cy, turn);
  else
    orbShot(cr, w - h / 2, cy, h * 0.32, tint, pulse,
            job.entry.frames > 1 ? (job.frame - 1) / double(job.entry.frames) : 0, seedOf(id));
}

void paintEffect(cairo_t* cr, const PaintJob& job) {
  const std::string_view technique = job.recipe.arg(0, "hit");
  const bool loop = job.recipe.flag("loop");
  const double w = job.width, h = job.height;
  const int frames = std::max(1, job.entry.frames);
  // A loop runs through its recipe's "period" of frames (all of them unless
  // it says), so that a long run repeats pictures its page keeps once.
  const int period = std::clamp(static_cast<int>(job.recipe.number("period", frames)), 1, frames);
  const double phase = job.frame > 0 ? ((job.frame - 1) % period) / double(period) : 0;
  // A one-shot's last frame has all but faded; never wholly, so that no
  // frame of an animation is empty.
  const double t = job.progress() * 0.92;
  const Fx f{cr,
             job,
             w,
             h,
             w / 2,
             h / 2,
             std::min(w, h) / 2 - 1,
             t,
             phase,
             rgb(job.entry.colour),
             seedOf(job.entry.id)};
  if (technique == "burst")
    burst(f);
  else if (technique == "hit")
    hit(f);
  else if (technique == "wave")
    wave(f);
  else if (technique == "smoke")
    smoke(f, loop);
  else if (technique == "dust")
    dust(f);
  else if (technique == "sparkles")
    sparkles(f, loop);
  else if (technique == "flame")
    flame(f, loop);
  else if (technique == "bolt")
    bolt(f);
  else if (technique == "frost")
    frost(f, loop);
  else if (technique == "splash")
    splash(f);
  else if (technique == "leaves")
    leaves(f);
  else if (technique == "charge")
    charge(f);
  else if (technique == "aura")
    aura(f);
  else if (technique == "shield")
    shield(f);
  else if (technique == "stars")
    stars(f);
  else if (technique == "marker")
    marker(f);
  else if (technique == "select")
    selection(f);
  else if (technique == "cage")
    cage(f);
  else if (technique == "crater")
    crater(f);
  else if (technique == "terror")
    terror(f);
  else if (technique == "skull")
    skull(f);
  else if (technique == "poison")
    poison(f);
  else if (technique == "haunt")
    haunt(f);
  else if (technique == "embers")
    embers(f);
  else if (technique == "thrown")
    thrown(f, job.recipe.arg(1, "spark"));
  else
    throw std::invalid_argument("unknown effect \"" + std::string(technique) + "\"");
}

// The back of a hit-point or shield bar: dark, with a thin outline, so that
// the bright stripe over it reads on any ground.
void paintBarBack(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, edge = std::min(1.5, h * 0.15);
  roundedRect(cr, edge / 2, edge / 2, w - edge, h - edge, std::min(w, h) / 2 - edge / 2);
  linearGradient(cr, 0, 0, 0, h,
                 {{0, darker(rgb(job.entry.colour), 0.55)}, {1, darker(rgb(job.entry.colour), 0.3)}});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, edge);
  setColour(cr, rgb(0x08080C));
  cairo_stroke(cr);
}

// The hand that points at what the player should touch, tapping down.
void paintHand(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const int frames = std::max(1, job.entry.frames);
  const double phase = job.frame > 0 ? (job.frame - 1) / double(frames) : 0;
  const double dip = (0.5 - 0.5 * std::cos(phase * 2 * M_PI)) * h * 0.12;
  const Colour skin = rgb(job.entry.colour);
  cairo_save(cr);
  cairo_translate(cr, w / 2, dip);
  // The finger points down at the anchor below the picture.
  roundedRect(cr, -1.2, h * 0.45, 2.4, h * 0.45, 1.2);
  fillAndOutline(cr, skin, INK, 0.8);
  roundedRect(cr, -3.2, h * 0.12, 6.4, h * 0.45, 2);
  fillAndOutline(cr, skin, INK, 0.8);
  for (double x : {-1.9, 0.0, 1.9}) {
    cairo_move_to(cr, x + 0.6, h * 0.47);
    cairo_line_to(cr, x + 0.6, h * 0.56);
  }
  cairo_set_line_width(cr, 0.5);
  setColour(cr, darker(skin, 0.4));
  cairo_stroke(cr);
  roundedRect(cr, -3.4, 0.5, 6.8, h * 0.16, 1);
  fillAndOutline(cr, rgb(0x4A78C0), INK, 0.7);
  cairo_restore(cr);
}

// The items of the heroes and the bosses: eggs, the king's regalia, a
// crystal, a bomb, scrolls and a sword, each with a glint that comes and
// goes; an egg that breaks cracks and opens, one that wakes glows.
void paintRelic(cairo_t* cr, const PaintJob& job) {
  const std::string_view id = job.entry.id;
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.38;
  const double t = job.progress();
  const double turn = job.frame > 0 ? (job.frame - 1) / double(std::max(1, job.entry.frames)) : 0.5;
  const double shine = 0.35 + 0.65 * std::sin(turn * M_PI);
  ellipse(cr, cx + 1, cy + r * 0.95, r * 0.75, r * 0.22);
  setColour(cr, Colour{0, 0, 0, 0.3});
  cairo_fill(cr);
  if (has(id, "Egg")) {
    const Colour shell = id.find("Egg2") != std::string_view::npos   ? rgb(0xB0E0A0)
                         : id.find("Egg3") != std::string_view::npos ? rgb(0xE0B0E0)
                                                                     : rgb(0xF0E0B0);
    if (has(id, "Activate")) glow(cr, cx, cy, r * 1.3, rgb(0x80FF90), 0.4 + 0.5 * t);
    const double open = has(id, "SelfBreak") ? t : 0;
    for (double s : {-1.0, 1.0}) {
      cairo_save(cr);
      cairo_translate(cr, cx + s * open * r * 0.5, cy);
      cairo_rotate(cr, s * open * 0.6);
      cairo_rectangle(cr, s < 0 ? -r : 0, -r * 1.2, r, r * 2.4);
      cairo_clip(cr);
      ellipse(cr, 0, 0, r * 0.72, r * 0.95);
      fillAndOutline(cr, shell, INK, 0.8);
      for (int i = 0; i < 5; ++i) {
        disc(cr, (unit(seedOf(id), i) - 0.5) * r, (unit(seedOf(id), i, 1) - 0.5) * r * 1.4, r * 0.09);
        setColour(cr, darker(shell, 0.35));
        cairo_fill(cr);
      }
      cairo_restore(cr);
    }
    if (has(id, "SelfBreak") && t > 0) {
      cairo_move_to(cr, cx, cy - r * 0.9);
      for (int i = 1; i <= 5; ++i)
        cairo_line_to(cr, cx + (i % 2 ? 1 : -1) * r * 0.15, cy - r * 0.9 + i * r * 0.36);
      cairo_set_line_width(cr, 0.7);
      setColour(cr, withAlpha(INK, std::min(1.0, t * 3)));
      cairo_stroke(cr);
    }
  } else if (has(id, "King_Part")) {
    const Colour gold = rgb(0xF0C030), gem = rgb(0xC0202C);
    if (has(id, "Part1")) {
      cairo_move_to(cr, cx - r, cy + r * 0.5);
      cairo_line_to(cr, cx - r, cy - r * 0.4);
      cairo_line_to(cr, cx - r * 0.5, cy);
      cairo_line_to(cr, cx, cy - r * 0.7);
      cairo_line_to(cr, cx + r * 0.5, cy);
      cairo_line_to(cr, cx + r, cy - r * 0.4);
      cairo_line_to(cr, cx + r, cy + r * 0.5);
      cairo_close_path(cr);
      fillAndOutline(cr, gold, INK, 0.8);
      disc(cr, cx, cy + r * 0.15, r * 0.18);
    } else if (has(id, "Part2")) {
      cairo_move_to(cr, cx - r * 0.8, cy + r * 0.8);
      cairo_line_to(cr, cx + r * 0.5, cy - r * 0.5);
      cairo_set_line_width(cr, 2.4);
      setColour(cr, INK);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 1.4);
      setColour(cr, gold);
      cairo_stroke(cr);
      disc(cr, cx + r * 0.55, cy - r * 0.55, r * 0.3);
    } else {
      disc(cr, cx, cy + r * 0.1, r * 0.75);
      fillAndOutline(cr, gold, INK, 0.8);
      cairo_rectangle(cr, cx - r * 0.08, cy - r * 0.95, r * 0.16, r * 0.4);
      fillAndOutline(cr, gold, INK, 0.5);
      disc(cr, cx, cy + r * 0.1, r * 0.25);
    }
    fillAndOutline(cr, gem, INK, 0.5);
  } else if (has(id, "Crystal")) {
    const Colour c = rgb(0xB070F0);
    const double apart = has(id, "Shatter") ? t : 0;
    for (int i = 0; i < 3; ++i) {
      const double a = -M_PI / 2 + (i - 1) * 0.5, d = apart * r * 0.9 * (i == 1 ? 0.5 : 1);
      cairo_save(cr);
      cairo_translate(cr, cx + d * std::cos(a) + (i - 1) * r * 0.35, cy + r * 0.6 + d * std::sin(a));
      cairo_rotate(cr, (i - 1) * (0.35 + apart));
      const double len = i == 1 ? r * 1.5 : r;
      cairo_move_to(cr, -r * 0.25, 0);
      cairo_line_to(cr, -r * 0.25, -len * 0.75);
      cairo_line_to(cr, 0, -len);
      cairo_line_to(cr, r * 0.25, -len * 0.75);
      cairo_line_to(cr, r * 0.25, 0);
      cairo_close_path(cr);
      cairo_restore(cr);
      fillAndOutline(cr, withAlpha(c, 1 - apart * 0.7), withAlpha(INK, 1 - apart * 0.7), 0.7);
    }
  } else if (has(id, "Bomb")) {
    disc(cr, cx, cy + r * 0.15, r * 0.75);
    radialGradient(cr, cx - r * 0.3, cy - r * 0.2, 0, r, {{0, rgb(0x6A6A78)}, {1, rgb(0x202028)}});
    cairo_fill_preserve(cr);
    setColour(cr, INK);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + r * 0.3, cy - r * 0.5);
    cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.9, cx + r * 0.8, cy - r * 0.8, cx + r * 0.85, cy - r);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    glow(cr, cx + r * 0.85, cy - r, r * 0.45 * shine, rgb(0xFFB030), 1);
  } else if (has(id, "Scroll")) {
    const Colour seal = has(id, "Stasis")    ? rgb(0x40A0F0)
                        : has(id, "Thunder") ? rgb(0xF0D020)
                                             : rgb(0xE060C0);
    cairo_rectangle(cr, cx - r * 0.8, cy - r * 0.55, r * 1.6, r * 1.1);
    fillAndOutline(cr, rgb(0xE8D8B0), INK, 0.7);
    for (double s : {-1.0, 1.0}) {
      ellipse(cr, cx + s * r * 0.85, cy, r * 0.2, r * 0.65);
      fillAndOutline(cr, rgb(0xD0BC90), INK, 0.7);
    }
    glow(cr, cx, cy + r * 0.1, r * 0.7, seal, 0.5 * shine);
    disc(cr, cx, cy + r * 0.1, r * 0.25);
    fillAndOutline(cr, seal, INK, 0.6);
  } else {
    // The templar's sword.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -M_PI / 4);
    cairo_move_to(cr, -r * 0.15, -r * 0.4);
    cairo_line_to(cr, 0, -r * 1.25);
    cairo_line_to(cr, r * 0.15, -r * 0.4);
    cairo_line_to(cr, r * 0.15, r * 0.35);
    cairo_line_to(cr, -r * 0.15, r * 0.35);
    cairo_close_path(cr);
    fillAndOutline(cr, rgb(0xD8DEE8), INK, 0.6);
    cairo_rectangle(cr, -r * 0.5, r * 0.35, r, r * 0.18);
    fillAndOutline(cr, rgb(0xF0C030), INK, 0.6);
    cairo_rectangle(cr, -r * 0.1, r * 0.53, r * 0.2, r * 0.5);
    fillAndOutline(cr, rgb(0x7A5020), INK, 0.6);
    cairo_restore(cr);
  }
  sparkle(cr, cx - r * 0.45, cy - r * 0.55, r * 0.35 * shine, rgb(0xFFFFFF), shine);
}

// A parts animation drawn frame by frame: each frame one picture at the
// entry's anchor, with nothing else placed over it.
Scene effectScene(const ArtEntry& entry) {
  Scene scene;
  const Painter* painter = findPainter(entry.recipe.painter);
  for (int frame = 1; frame <= entry.frames; ++frame) {
    const PaintJob job{entry, entry.recipe, frame, static_cast<double>(entry.width),
                       static_cast<double>(entry.height)};
    scene.layers.push_back({paintSurface(entry.width * ART_SCALE, entry.height * ART_SCALE, ART_SCALE,
                                         [&](cairo_t* cr) { (*painter)(cr, job); }),
                            entry.anchorX * ART_SCALE, entry.anchorY * ART_SCALE});
    scene.frames.push_back({ScenePart{.layer = frame - 1}});
  }
  return scene;
}

// A meteor, frame by frame, as a few pictures placed over one another.
// Through the recipe's "fall" frames (those before its hit) a burning rock
// streaks down from the upper right to the entry's anchor, leaving a column
// of smoke in the air behind it that thickens as it drifts. Then it bursts
// (the recipe's "burst" frames) and its glowing remains lie where it struck
// while smoke rises from them in a column and the smoke of its fall,
// shrinking, clears away by the last frame. The atlas keeps each picture
// once and places it by a matrix in each frame; the painter draws a frame
// whole from the same plan.
struct MeteorPlan {
  struct Picture {
    double size;                          // design units square, about its anchor
    std::function<void(cairo_t*)> paint;  // draws about (0, 0)
  };
  std::vector<Picture> pictures;
  std::vector<std::vector<ScenePart>> frames;  // placed in page pixels from the entry's anchor
};

MeteorPlan meteorPlan(const ArtEntry& entry) {
  const int frames = std::max(3, entry.frames);
  const int fall = std::clamp(static_cast<int>(entry.recipe.number("fall", frames / 2.0)), 1, frames - 2);
  const int bursts = std::clamp(static_cast<int>(entry.recipe.number("burst", 10)), 1, frames - fall);
  const int after = frames - fall;
  const std::uint32_t seed = seedOf(entry.id);
  const double S = ART_SCALE;
  MeteorPlan plan;
  auto picture = [&](double size, std::function<void(cairo_t*)> paint) {
    plan.pictures.push_back({size, std::move(paint)});
    return static_cast<int>(plan.pictures.size() - 1);
  };
  const double len = std::hypot(METEOR_FROM_X, METEOR_FROM_Y);
  int rock[3];
  for (int look = 0; look < 3; ++look)
    rock[look] = picture(150, [=](cairo_t* cr) {
      cairo_scale(cr, 1.4, 1.4);
      meteorRock(cr, 0, 0, METEOR_FROM_X / len, METEOR_FROM_Y / len, look, seed);
    });
  // Smoke of the fall, dark from the fire, and paler smoke rising after.
  const int darkSmoke = picture(40, [](cairo_t* cr) { puff(cr, 0, 0, 18, rgb(0x4A4440), 0.8); });
  const int paleSmoke = picture(40, [](cairo_t* cr) { puff(cr, 0, 0, 18, rgb(0x7A726A), 0.75); });
  // What is left of the rock: glowing in its pit, then cooled to embers.
  const int hotRemains = picture(36, [=](cairo_t* cr) {
    glow(cr, 0, 0, 16, FIRE_ORANGE, 0.9);
    meteorRock(cr, 0, 0, 0, -1, 1, seed);
  });
  const int coolRemains = picture(36, [](cairo_t* cr) {
    glow(cr, 0, 0, 12, FIRE_DEEP, 0.6);
    disc(cr, 0, 0, 6.5);
    radialGradient(cr, -2, -2, 0, 8, {{0, rgb(0x8A4A20)}, {0.5, rgb(0x4A2A18)}, {1, rgb(0x1E1410)}});
    cairo_fill_preserve(cr);
    setColour(cr, INK);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  });
  std::vector<int> burst;
  for (int i = 0; i < bursts; ++i) {
    // The last burst has all but faded.
    const double t = bursts > 1 ? i / double(bursts - 1) * 0.92 : 0;
    burst.push_back(picture(entry.width, [=](cairo_t* cr) { meteorBurst(cr, seed, 0, 0, t); }));
  }
  // The rock's place in a frame of its fall, in page pixels from the anchor.
  auto rockAt = [&](int frame) {
    const double along = 1 - (frame - 1) / double(fall);
    return std::pair{std::round(METEOR_FROM_X * along * S), std::round(METEOR_FROM_Y * along * S)};
  };
  auto place = [](int layer, double scale, double x, double y) {
    return ScenePart{.layer = layer, .a = scale, .d = scale, .tx = x, .ty = y};
  };
  for (int frame = 1; frame <= frames; ++frame) {
    std::vector<ScenePart> parts;
    const int since = frame - fall;  // frames since the hit, from 1
    // How much of the smoke is left: all of it until the burst is over,
    // then it shrinks away by the last frame.
    const double clearing =
        since <= bursts ? 1.0 : std::max(0.0, 1 - (since - bursts) / double(std::max(1, after - bursts)));
    // The column of the fall: a puff where the rock was in each earlier
    // frame, swelling and drifting up as it ages.
    for (int k = 1; k < std::min(frame, fall + 1); ++k) {
      const int age = frame - k;
      const auto [x, y] = rockAt(k);
      const double grow = std::min(1.25, 0.3 + 0.06 * age) * clearing;
      if (grow < 0.05) continue;
      parts.push_back(place(darkSmoke, grow, x + std::round((unit(seed, k, 60) - 0.5) * 6 * S),
                            y - std::round(0.8 * age * S)));
    }
    if (since <= 0) {
      const auto [x, y] = rockAt(frame);
      parts.push_back(place(rock[frame % 3], 1, x, y));
      plan.frames.push_back(std::move(parts));
      continue;
    }
    // The remains, under the burst and the smoke that rises from them.
    parts.push_back(place(since <= bursts + 6 ? hotRemains : coolRemains, 1, 0, -2 * S));
    // The column that rises from where it struck: a puff leaves the ground
    // every other frame, rising and swelling as it goes.
    for (int born = 2; born <= since; born += 2) {
      const int age = since - born;
      const double grow = std::min(1.6, 0.5 + 0.08 * age) * clearing;
      if (grow < 0.05) continue;
      const double sway = (unit(seed, static_cast<std::uint32_t>(born), 70) - 0.5) * 10;
      parts.push_back(
          place(paleSmoke, grow, std::round((sway + 0.3 * age) * S), std::round((-6 - 3.2 * age) * S)));
    }
    if (since <= bursts) parts.push_back(place(burst[static_cast<std::size_t>(since - 1)], 1, 0, 0));
    plan.frames.push_back(std::move(parts));
  }
  return plan;
}

Scene meteorScene(const ArtEntry& entry) {
  const MeteorPlan plan = meteorPlan(entry);
  Scene scene;
  for (const MeteorPlan::Picture& picture : plan.pictures) {
    const int pixels = static_cast<int>(picture.size * ART_SCALE);
    scene.layers.push_back({paintSurface(pixels, pixels, ART_SCALE,
                                         [&](cairo_t* cr) {
                                           cairo_translate(cr, picture.size / 2, picture.size / 2);
                                           picture.paint(cr);
                                         }),
                            pixels / 2.0, pixels / 2.0});
  }
  scene.frames = plan.frames;
  return scene;
}

void paintMeteor(cairo_t* cr, const PaintJob& job) {
  const MeteorPlan plan = meteorPlan(job.entry);
  const int frame = std::clamp(job.frame, 1, static_cast<int>(plan.frames.size()));
  for (const ScenePart& part : plan.frames[static_cast<std::size_t>(frame - 1)]) {
    cairo_save(cr);
    cairo_translate(cr, job.entry.anchorX + part.tx / ART_SCALE, job.entry.anchorY + part.ty / ART_SCALE);
    cairo_scale(cr, part.a, part.d);
    plan.pictures[static_cast<std::size_t>(part.layer)].paint(cr);
    cairo_restore(cr);
  }
}

}  // namespace effect_art
}  // namespace

void addEffectScenes(SceneTable& table) {
  table.emplace("effect", effect_art::effectScene);
  table.emplace("meteor", effect_art::meteorScene);
}

void addEffectPainters(PainterTable& table) {
  table.emplace("effect", effect_art::paintEffect);
  table.emplace("meteor", effect_art::paintMeteor);
  table.emplace("shot", effect_art::paintShot);
  table.emplace("barback", effect_art::paintBarBack);
  table.emplace("prompthand", effect_art::paintHand);
  table.emplace("relic", effect_art::paintRelic);
}

}  // namespace tools::atlasgen
