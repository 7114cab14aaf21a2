// The ground of the missions: the earth under the roads, the upland's Wang
// tiles (grass, rock, snow) that meet without seams, the strips between two
// upland kinds, the wall faces and water shores at grid corners, water
// holes, caves, forests, high-ground plots and holy places.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "atlasgen/DrawKit.h"
#include "atlasgen/GroundField.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace {

using kit::Colour;
using kit::rgb;

// The colours of an upland kind: low and high tones of its texture, a
// patch tone that drifts over larger areas, and its detail colours.
struct Soil {
  Colour low, high, patch, detailDark, detailLight;
};

Soil soilOf(std::string_view kind) {
  if (kind == "rock") return {rgb(0x5C5A58), rgb(0x96928A), rgb(0x6E6660), rgb(0x2E2C2C), rgb(0xC4C0B8)};
  if (kind == "snow") return {rgb(0xB4C4D6), rgb(0xEEF4FA), rgb(0xC8D4E4), rgb(0x8A9CB4), rgb(0xFFFFFF)};
  return {rgb(0x3A6A2A), rgb(0x5E9440), rgb(0x6E8A34), rgb(0x264A1C), rgb(0x86B85A)};  // grass
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Small detail of a kind inside a tile, away from its edges so that no
// detail is cut by a seam: tufts and flowers, pebbles and cracks, sparkles.
void drawDetails(cairo_t* cr, std::string_view kind, const Soil& soil, double w, double h, std::uint32_t seed,
                 int count) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i) {
    const double x = 4 + kit::unit(seed, i, 1) * (w - 8), y = 4 + kit::unit(seed, i, 2) * (h - 8);
    const double pick = kit::unit(seed, i, 3);
    if (kind == "grass") {
      if (pick < 0.8) {
        // A tuft: a few blades leaning away from the light.
        for (int b = -1; b <= 1; ++b) {
          cairo_move_to(cr, x + b * 0.9, y + 1);
          cairo_line_to(cr, x + b * 1.6 + 0.4, y - 1.8 - kit::unit(seed, i, 4 + b) * 1.2);
        }
        kit::setColour(cr, kit::withAlpha(soil.detailDark, 0.7));
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
        cairo_move_to(cr, x - 0.3, y);
        cairo_line_to(cr, x - 0.6, y - 1.9);
        kit::setColour(cr, kit::withAlpha(soil.detailLight, 0.7));
        cairo_set_line_width(cr, 0.4);
        cairo_stroke(cr);
      } else {
        // A flower: a dot of white or yellow.
        const Colour petal = pick < 0.9 ? rgb(0xF4F0D8) : rgb(0xF0D040);
        cairo_arc(cr, x, y, 0.8, 0, 2 * M_PI);
        kit::setColour(cr, kit::withAlpha(petal, 0.9));
        cairo_fill(cr);
      }
    } else if (kind == "rock") {
      if (pick < 0.6) {
        // A pebble, lit from the upper left.
        const double r = 0.8 + kit::unit(seed, i, 5) * 1.2;
        cairo_arc(cr, x + 0.4, y + 0.5, r, 0, 2 * M_PI);
        kit::setColour(cr, kit::withAlpha(soil.detailDark, 0.45));
        cairo_fill(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        kit::setColour(cr, kit::mix(soil.high, soil.detailLight, 0.4));
        cairo_fill(cr);
      } else {
        // A crack.
        cairo_move_to(cr, x, y);
        double cx = x, cy = y;
        for (int s = 0; s < 3; ++s) {
          cx += (kit::unit(seed, i, 6 + s) - 0.5) * 5;
          cy += (kit::unit(seed, i, 9 + s) - 0.3) * 3;
          cairo_line_to(cr, std::clamp(cx, 3.0, w - 3), std::clamp(cy, 3.0, h - 3));
        }
        kit::setColour(cr, kit::withAlpha(soil.detailDark, 0.55));
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
      }
    } else {
      // Snow: soft blue hollows and a glint.
      if (pick < 0.6) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 2.2, 1);
        cairo_arc(cr, 0, 0, 0.9, 0, 2 * M_PI);
        cairo_restore(cr);
        kit::setColour(cr, kit::withAlpha(soil.detailDark, 0.25));
        cairo_fill(cr);
      } else {
        cairo_arc(cr, x, y, 0.45, 0, 2 * M_PI);
        kit::setColour(cr, kit::withAlpha(soil.detailLight, 0.9));
        cairo_fill(cr);
      }
    }
  }
}

// The earth of the low ground (the roads): packed earth in the entry's
// colour with ruts of shade, pebbles and small stones; the picture wraps at
// its edges so that the tiled ground shows no seam. "night" cools it.
void paintEarth(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const std::uint32_t seed = kit::seedOf(job.entry.id);
  Colour base = rgb(job.entry.colour);
  const Colour low = kit::darker(base, 0.28), high = kit::lighter(base, 0.16);
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const double u = x / w, v = y / h;
    const double n = ground::tileNoise(u, v, 6, seed, 4);
    const double patch = ground::tileNoise(u, v, 2, seed + 17, 2);
    Colour c = kit::mix(low, high, clamp01((n - 0.5) * 1.8 + 0.5));
    return kit::mix(c, kit::darker(base, 0.12), clamp01(patch - 0.45) * 0.8);
  });
  // Pebbles drawn at the wrap offsets so that those crossing an edge go on
  // over the opposite one.
  const int pebbles = static_cast<int>(w * h / 110);
  for (int i = 0; i < pebbles; ++i) {
    const double px = kit::unit(seed, i, 21) * w, py = kit::unit(seed, i, 22) * h;
    const double r = 0.5 + std::pow(kit::unit(seed, i, 23), 3) * 2.2;
    const double tone = kit::unit(seed, i, 24);
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy) {
        const double cx = px + ox * w, cy = py + oy * h;
        if (cx < -4 || cx > w + 4 || cy < -4 || cy > h + 4) continue;
        cairo_arc(cr, cx + 0.35, cy + 0.45, r, 0, 2 * M_PI);
        kit::setColour(cr, kit::withAlpha(kit::darker(base, 0.6), 0.35));
        cairo_fill(cr);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        kit::setColour(cr, kit::mix(kit::lighter(base, 0.25), kit::darker(base, 0.2), tone));
        cairo_fill(cr);
      }
  }
  if (job.recipe.flag("night")) {
    cairo_rectangle(cr, 0, 0, w, h);
    kit::setColour(cr, rgb(0x101830, 0.35));
    cairo_fill(cr);
  }
}

// A Wang tile of an upland kind. Its suffix "_<h><v>" says the colours of
// its edges (left h / 2, right ((h + 1) mod 4) / 2, top v / 2, bottom
// ((v + 1) mod 4) / 2): near an edge the texture is that of the edge's
// colour, which wraps with the tile's period, so two tiles that share an
// edge colour meet without a seam; the middle is the tile's own, and the
// corners show the kind's common texture.
void paintWang(cairo_t* cr, const PaintJob& job) {
  const std::string kind(job.recipe.arg(0, "grass"));
  const Soil soil = soilOf(kind);
  const std::string& id = job.entry.id;
  const int h = id.size() >= 2 ? (id[id.size() - 2] - '0') & 3 : 0;
  const int v = id.size() >= 2 ? (id[id.size() - 1] - '0') & 3 : 0;
  const std::array<int, 4> edge = {h / 2, ((h + 1) % 4) / 2, v / 2, ((v + 1) % 4) / 2};  // left, right, top, bottom
  const std::uint32_t kindSeed = kit::seedOf(kind);
  const std::uint32_t own = kit::seedOf(id);
  const double w = job.width, ht = job.height;
  // The map draws its tiles enlarged by "scale" from their top-left corner,
  // each covering the overlap of its left and upper neighbours: the picture
  // holds the texture as the enlarged tile shows it, so that the parts left
  // in view meet without a seam.
  const double enlarged = job.recipe.number("scale", 1);
  ground::pixelField(cr, 0, 0, w, ht, ART_SCALE, [&](double x, double y) {
    const double u = x * enlarged / w, t = y * enlarged / ht;
    const std::array<double, 4> distance = {u, std::max(0.0, 1 - u), t, std::max(0.0, 1 - t)};
    // How far along each edge the point lies: an edge's texture fades out
    // towards its ends, where the tiles about the corner share the kind's
    // common texture.
    const std::array<double, 4> along = {t, t, u, u};
    const std::uint32_t common = kindSeed + 999;
    double sum = 0.04 * ground::tileNoise(u, t, 3, common, 3), weight = 0.04;
    double nearest = 1;
    for (int e = 0; e < 4; ++e) {
      const double d = distance[static_cast<std::size_t>(e)];
      nearest = std::min(nearest, d);
      const double a = along[static_cast<std::size_t>(e)];
      const double k = std::pow(std::max(0.0, 1 - d * 2.2), 2) * std::clamp(std::min(a, 1 - a) * 5, 0.0, 1.0);
      if (k <= 0) continue;
      sum += k * ground::tileNoise(u, t, 3, kindSeed + 101u * static_cast<std::uint32_t>(edge[static_cast<std::size_t>(e)]), 3);
      weight += k;
    }
    const double middle = std::pow(std::min(1.0, nearest * 2.2), 2) * 1.2;
    sum += middle * ground::tileNoise(u, t, 3, own, 3);
    weight += middle;
    const double n = weight > 0 ? sum / weight : 0.5;
    const double fine = ground::tileNoise(u, t, 16, kindSeed + 5, 1);
    const double patch = ground::tileNoise(u, t, 2, kindSeed + 9, 1);
    Colour c = kit::mix(soil.low, soil.high, clamp01((n - 0.5) * 2.2 + 0.5 + (fine - 0.5) * 0.35));
    return kit::mix(c, soil.patch, clamp01(patch - 0.5) * 0.6);
  });
  cairo_scale(cr, 1 / enlarged, 1 / enlarged);
  drawDetails(cr, kind, soil, w, ht, own, 5 + static_cast<int>(kit::unit(own, 1) * 4));
}

// The strip between two upland kinds that meet at a tile edge: the two
// textures ragged into each other, fading out to both sides.
void paintStrip(cairo_t* cr, const PaintJob& job) {
  const Soil a = soilOf(job.recipe.arg(0, "grass")), b = soilOf(job.recipe.arg(1, "snow"));
  const bool vertical = job.width < job.height;
  const double w = job.width, h = job.height;
  const std::uint32_t seed = kit::seedOf(job.entry.id);
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const double across = vertical ? x / w : y / h;  // 0 to 1 across the edge
    const double along = vertical ? y / h : x / w;
    const double n = ground::tileNoise(along, across * 0.375, 4, seed, 3);
    const double mixAt = clamp01((across - 0.5) * 3 + (n - 0.5) * 1.6 + 0.5);
    const double shade = ground::tileNoise(along, across * 0.375, 8, seed + 3, 2);
    Colour c = kit::mix(kit::mix(a.low, a.high, shade), kit::mix(b.low, b.high, shade), mixAt);
    const double fade = 1 - std::abs(across - 0.5) * 2;
    return kit::withAlpha(c, clamp01(fade * fade * (1.2 + (n - 0.5))));
  });
}

// The four tiles about a grid corner (top-left, top-right, bottom-right,
// bottom-left) as the corner key writes them; whether the point (x, y) of
// the 32 x 32 piece centred on the corner lies on a tile of `letter`. The
// quadrants go on beyond the piece, so straight runs meet their neighbours.
bool quadrantIs(std::string_view key, char letter, double x, double y, double mid) {
  if (key.size() != 4) return false;
  const bool right = x >= mid, below = y >= mid;
  const char at = !below ? (right ? key[1] : key[0]) : (right ? key[2] : key[3]);
  return at == letter;
}

// A wall piece of the upland at a grid corner: where upland meets low
// ground, a lit lip along the upland's upper and left edges, a rock face
// along its lower and right edges, and a shadow cast on the low ground.
void paintCliff(cairo_t* cr, const PaintJob& job) {
  const std::string key(job.recipe.arg(0, "uurr"));
  const double w = job.width, h = job.height, mid = w / 2;
  const kit::Palette& stone = kit::palette("stone");
  const Colour face = kit::mix(rgb(0x5A4A3C), stone.base, 0.3), faceDark = rgb(0x2E241C);
  constexpr double FACE = 7, SIDE = 4.5, LIP = 1.6, SHADOW = 5, DROP = 5, SIDE_DROP = 3;
  const std::uint32_t seed = kit::seedOf("cliff");
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const auto up = [&](double dx, double dy) { return quadrantIs(key, 'u', x + dx, y + dy, mid); };
    const double grain = ground::tileNoise(x / 32, y / 32, 8, seed, 2);
    if (up(0, 0)) {
      // Distance to low ground below and to the right (the faces) and above
      // and to the left (the lip).
      double below = 99, right = 99;
      for (double d = 0; d <= FACE + 2.5; d += 0.5)
        if (below > 98 && !up(0, d)) below = d;
      for (double d = 0; d <= SIDE + 2.5; d += 0.5)
        if (right > 98 && !up(d, 0)) right = d;
      const bool lip = !up(0, -LIP) || !up(-LIP, 0);
      if (below <= FACE + 2.5) {
        // The face: strata lines, darker towards its foot.
        const double t = 1 - below / (FACE + 2.5);
        const double strata = 0.5 + 0.5 * std::sin((y + grain * 3) * 2.2);
        Colour c = kit::mix(face, faceDark, t * 0.7 + strata * 0.15);
        if (below > FACE + 1.5) c = kit::lighter(face, 0.35);  // the brink
        return c;
      }
      if (right <= SIDE + 2.5) {
        const double t = 1 - right / (SIDE + 2.5);
        Colour c = kit::mix(face, faceDark, 0.3 + t * 0.5 + (grain - 0.5) * 0.2);
        if (right > SIDE + 1.5) c = kit::lighter(face, 0.3);
        return c;
      }
      if (lip) return kit::withAlpha(rgb(0xFFF4D8), 0.35);
      return Colour{0, 0, 0, 0};
    }
    // Low ground: the foot of the face that falls onto it below and to the
    // right of the upland, then the shadow the upland casts to the lower right.
    for (double d = 0.5; d <= DROP; d += 0.5) {
      if (up(0, -d)) {
        const double strata = 0.5 + 0.5 * std::sin((y + grain * 3) * 2.2);
        return kit::mix(kit::mix(face, faceDark, 0.75 + strata * 0.1), rgb(0x181410), d / DROP * 0.5);
      }
    }
    for (double d = 0.5; d <= SIDE_DROP; d += 0.5) {
      if (up(-d, 0)) return kit::mix(face, faceDark, 0.8);
    }
    for (double d = 1; d <= SHADOW; d += 1) {
      if (up(-d * 0.8 - SIDE_DROP, -d - DROP)) return kit::withAlpha(rgb(0x100C08), 0.42 * (1 - (d - 1) / SHADOW));
    }
    return Colour{0, 0, 0, 0};
  });
}

// A shore piece of a water hole at a grid corner: wet dark earth and a
// line of foam where water meets the ground, the foam lapping over the frames.
void paintShore(cairo_t* cr, const PaintJob& job) {
  const std::string key(job.recipe.arg(0, "rrww"));
  const double w = job.width, h = job.height, mid = w / 2;
  const double phase = job.progress() * 2 * M_PI;
  const std::uint32_t seed = kit::seedOf("shore");
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const auto wet = [&](double dx, double dy) { return quadrantIs(key, 'w', x + dx, y + dy, mid); };
    // Distance to the other side within a few units.
    double d = 99;
    for (double s = 0; s <= 6; s += 0.5) {
      const bool here = wet(0, 0);
      if (wet(s, 0) != here || wet(-s, 0) != here || wet(0, s) != here || wet(0, -s) != here ||
          wet(s * 0.7, s * 0.7) != here || wet(-s * 0.7, -s * 0.7) != here || wet(s * 0.7, -s * 0.7) != here ||
          wet(-s * 0.7, s * 0.7) != here) {
        d = s;
        break;
      }
    }
    if (d > 6) return Colour{0, 0, 0, 0};
    const double n = ground::tileNoise(x / 32, y / 32, 8, seed, 2);
    if (wet(0, 0)) {
      // Foam near the edge, moving with the frames.
      const double foam = 0.5 + 0.5 * std::sin(d * 1.6 - phase + n * 4);
      const double a = clamp01(1 - d / 4.5) * (0.35 + 0.45 * foam);
      return kit::withAlpha(rgb(0xCFE4E8), a);
    }
    // The bank: wet earth darkening towards the water.
    return kit::withAlpha(rgb(0x2A2018), clamp01(1 - d / 6) * (0.75 + n * 0.2));
  });
}

// A water hole: dark water deepening to its middle, with slow ripples and
// glints that move over the frames.
void paintWater(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const double phase = job.progress() * 2 * M_PI * 0.75;
  const std::uint32_t seed = kit::seedOf("water");
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const double u = x / w, v = y / h;
    const double n = ground::tileNoise(u, v, 3, seed, 3);
    const double ripple = 0.5 + 0.5 * std::sin((u + v * 0.6) * 4 * M_PI + n * 6 + phase);
    Colour c = kit::mix(rgb(0x0E2A3A), rgb(0x1E4E62), n * 0.8 + ripple * 0.25);
    return c;
  });
  for (int i = 0; i < 3; ++i) {
    const double gx = 6 + kit::unit(seed, i, 1) * (w - 12), gy = 6 + kit::unit(seed, i, 2) * (h - 12);
    const double a = 0.25 + 0.35 * (0.5 + 0.5 * std::sin(phase * 2 + i * 2.1));
    cairo_move_to(cr, gx - 2.5, gy);
    cairo_curve_to(cr, gx - 1, gy - 0.8, gx + 1, gy - 0.8, gx + 2.5, gy);
    kit::setColour(cr, rgb(0xD8F0F8, a));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
  }
}

// A cave: "floor" is the dark ground of the cave; "wall" a rock wall
// filling the piece, rounded at its ends where the side is open.
void paintCave(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const std::uint32_t seed = kit::seedOf(job.entry.id);
  if (job.recipe.arg(0) == "floor") {
    ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
      const double n = ground::tileNoise(x / w, y / h, 6, seed, 3);
      const double edge = std::min({x, y, w - x, h - y}) / 24;
      return kit::mix(rgb(0x161210), kit::mix(rgb(0x3A3028), rgb(0x5A4A3A), n), clamp01(edge) * 0.8 + 0.2);
    });
    drawDetails(cr, "rock", soilOf("rock"), w, h, seed, 14);
    return;
  }
  const kit::Palette& stone = kit::palette("stone");
  const double r = std::min(w, h) * 0.3;
  kit::softShadow(cr, [&](cairo_t* c) { kit::roundedRect(c, 1, 1, w - 2, h - 2, r); });
  cairo_save(cr);
  kit::roundedRect(cr, 1, 1, w - 3, h - 3, r);
  cairo_clip(cr);
  kit::stoneFill(cr, 0, 0, w, h, stone, seed);
  cairo_restore(cr);
  kit::roundedRect(cr, 1, 1, w - 3, h - 3, r);
  kit::rimLight(cr, 2, 0.35, 0.45);
  kit::fillAndOutline(cr, Colour{0, 0, 0, 0}, stone.outline, kit::OUTLINE);
}

// A forest plot: a cluster of trees, lit from the upper left over their
// shadows. "green" broadleaf, "red" dry pines on rock, "blue" snowy firs.
void paintForest(cairo_t* cr, const PaintJob& job) {
  const std::string kind(job.recipe.arg(0, "green"));
  const double w = job.width, h = job.height;
  const std::uint32_t seed = kit::seedOf(job.entry.id);
  const Colour leaf = rgb(job.entry.colour);
  const int trees = 4 + static_cast<int>(kit::unit(seed, 1) * 3);
  struct Tree {
    double x, y, r;
  };
  std::vector<Tree> placed;
  // One tree stands in the middle, so that the plot reads as a forest
  // whatever the others do; the rest gather about it.
  placed.push_back({w / 2, h / 2, 8});
  for (int i = 1; i < trees; ++i) {
    const double r = 5.5 + kit::unit(seed, i, 2) * 3;
    placed.push_back({r + 1 + kit::unit(seed, i, 3) * (w - 2 * r - 3), r + 3 + kit::unit(seed, i, 4) * (h - 2 * r - 6), r});
  }
  std::sort(placed.begin(), placed.end(), [](const Tree& a, const Tree& b) { return a.y < b.y; });
  for (int i = 0; i < trees; ++i) {
    const Tree& t = placed[static_cast<std::size_t>(i)];
    cairo_save(cr);
    cairo_translate(cr, t.x + 2.2, t.y + 2.6);
    cairo_scale(cr, 1, 0.75);
    cairo_arc(cr, 0, 0, t.r, 0, 2 * M_PI);
    cairo_restore(cr);
    kit::setColour(cr, rgb(0x000000, 0.35));
    cairo_fill(cr);
  }
  for (int i = 0; i < trees; ++i) {
    const Tree& t = placed[static_cast<std::size_t>(i)];
    const Colour tone = kit::mix(leaf, kit::darker(leaf, 0.3), kit::unit(seed, i, 5));
    if (kind == "green") {
      // A round crown of a few lobes.
      cairo_new_path(cr);
      for (int l = 0; l < 5; ++l) {
        const double a = l * 2 * M_PI / 5 + kit::unit(seed, i, 6) * 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, t.x + std::cos(a) * t.r * 0.4, t.y + std::sin(a) * t.r * 0.4, t.r * 0.62, 0, 2 * M_PI);
      }
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      cairo_path_t* crown = cairo_copy_path(cr);
      kit::radialGradient(cr, t.x - t.r * 0.35, t.y - t.r * 0.4, 0, t.r * 1.3,
                          {{0, kit::lighter(tone, 0.3)}, {0.6, tone}, {1, kit::darker(tone, 0.35)}});
      cairo_fill_preserve(cr);
      kit::setColour(cr, kit::darker(tone, 0.7));
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
      cairo_path_destroy(crown);
    } else {
      // A fir seen from above: a star of needles in rings.
      const bool snowy = kind == "blue";
      for (int ring = 0; ring < 2; ++ring) {
        const double rr = t.r * (ring == 0 ? 1.0 : 0.6);
        const int points = 8;
        for (int p = 0; p <= points * 2; ++p) {
          const double a = p * M_PI / points + ring * 0.3;
          const double rad = p % 2 == 0 ? rr : rr * 0.6;
          cairo_line_to(cr, t.x + std::cos(a) * rad, t.y + std::sin(a) * rad);
        }
        cairo_close_path(cr);
        const Colour c = ring == 0 ? tone : kit::lighter(tone, 0.2);
        kit::fillAndOutline(cr, c, kit::darker(tone, 0.7), ring == 0 ? 1.0 : 0.5);
      }
      if (snowy) {
        cairo_arc(cr, t.x - t.r * 0.25, t.y - t.r * 0.25, t.r * 0.35, 0, 2 * M_PI);
        kit::setColour(cr, rgb(0xF4F8FF, 0.85));
        cairo_fill(cr);
      }
    }
  }
}

// A high-ground plot: a raised stone platform on which a tower stands over
// the map, a rune ring on its top glowing and fading over the frames.
void paintHighGround(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const kit::Palette& stone = kit::palette("stone");
  const std::uint32_t seed = kit::seedOf(job.entry.id);
  const double inset = 4;
  kit::softShadow(cr, [&](cairo_t* c) { kit::roundedRect(c, inset, inset, w - 2 * inset, h - 2 * inset, 8); }, 3, 4,
                  3, 0.5);
  // The face below the top.
  kit::roundedRect(cr, inset, inset + 6, w - 2 * inset, h - 2 * inset - 6, 8);
  kit::fillAndOutline(cr, kit::darker(rgb(job.entry.colour), 0.45), stone.outline);
  cairo_save(cr);
  kit::roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset - 8, 8);
  cairo_clip(cr);
  kit::stoneFill(cr, 0, 0, w, h, stone, seed);
  cairo_rectangle(cr, 0, 0, w, h);
  kit::setColour(cr, kit::withAlpha(rgb(job.entry.colour), 0.35));
  cairo_fill(cr);
  cairo_restore(cr);
  kit::roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset - 8, 8);
  kit::rimLight(cr, 2.5, 0.4, 0.3);
  kit::fillAndOutline(cr, Colour{0, 0, 0, 0}, stone.outline);
  const double glow = 0.35 + 0.35 * std::sin(job.progress() * M_PI);
  const double cx = w / 2, cy = (h - 8) / 2 + 1;
  cairo_arc(cr, cx, cy, 15, 0, 2 * M_PI);
  kit::setColour(cr, rgb(0xF0D070, glow));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3;
    cairo_move_to(cr, cx + std::cos(a) * 11, cy + std::sin(a) * 11);
    cairo_line_to(cr, cx + std::cos(a) * 13.5, cy + std::sin(a) * 13.5);
  }
  cairo_stroke(cr);
}

// A holy place: a ring of light on the ground with rays.
void paintHoly(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2;
  kit::radialGradient(cr, cx, cy, 0, w / 2,
                      {{0, rgb(0xFFF8D0, 0.75)}, {0.55, rgb(0xF0E070, 0.35)}, {1, rgb(0xF0E070, 0)}});
  cairo_paint(cr);
  cairo_arc(cr, cx, cy, w * 0.32, 0, 2 * M_PI);
  kit::setColour(cr, rgb(0xFFF0A0, 0.9));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4 + M_PI / 8;
    cairo_move_to(cr, cx + std::cos(a) * w * 0.18, cy + std::sin(a) * h * 0.18);
    cairo_line_to(cr, cx + std::cos(a) * w * 0.28, cy + std::sin(a) * h * 0.28);
  }
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}


// The fog strips beside the map: mist that thickens away from the map's
// edge (the strip's left side) into the dark beyond it. Wisps roll upwards
// over the frames; every wave is a whole number of periods over the strip's
// height and over the frames, so strips stacked in a column meet without a
// seam and the animation loops.
void paintFog(cairo_t* cr, const PaintJob& job) {
  const int pw = static_cast<int>(job.width * ART_SCALE), ph = static_cast<int>(job.height * ART_SCALE);
  cairo_surface_t* mist = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  const int stride = cairo_image_surface_get_stride(mist);
  unsigned char* data = cairo_image_surface_get_data(mist);
  const Colour deep = rgb(0x1C2026), pale = kit::mix(rgb(job.entry.colour), rgb(0xB8C0CC), 0.3);
  const int frames = std::max(job.entry.frames, 1);
  const double t = job.frame > 0 ? double(job.frame - 1) / frames : 0;
  const double tau = 2 * M_PI;
  for (int py = 0; py < ph; ++py) {
    const double v = (py + 0.5) / ph;
    for (int px = 0; px < pw; ++px) {
      const double u = (px + 0.5) / pw;
      const double ramp = clamp01((u - 0.02) / 0.7);
      const double density = ramp * ramp * (3 - 2 * ramp);
      const double wisp = 0.5 + 0.25 * std::sin(tau * (2 * v + t) + 5 * u) +
                          0.25 * std::sin(tau * (3 * v - 2 * t) - 7 * u + 1.3);
      const double alpha = clamp01(density * (0.78 + 0.22 * wisp));
      const Colour c = kit::mix(deep, pale, clamp01(wisp * 0.45 * (1.2 - u)));
      unsigned char* at = data + py * stride + px * 4;
      // Cairo's pixels are premultiplied, blue first in memory on this byte order.
      at[0] = static_cast<unsigned char>(std::lround(c.b * alpha * 255));
      at[1] = static_cast<unsigned char>(std::lround(c.g * alpha * 255));
      at[2] = static_cast<unsigned char>(std::lround(c.r * alpha * 255));
      at[3] = static_cast<unsigned char>(std::lround(alpha * 255));
    }
  }
  cairo_surface_mark_dirty(mist);
  cairo_save(cr);
  cairo_scale(cr, 1.0 / ART_SCALE, 1.0 / ART_SCALE);
  cairo_set_source_surface(cr, mist, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(mist);
}

// The scattered props of the last chapter's scorched ground: "rocks", a
// cluster of dark boulders with ember-lit cracks, and "snag", a burnt shrub
// over a few bones. Both sit on a soft shadow and stay inside the tile so
// that they read over any ground.
void paintProp(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const std::uint32_t seed = kit::seedOf(job.entry.id);
  const Colour tint = rgb(job.entry.colour);
  if (job.recipe.arg(0) == "snag") {
    for (int i = 0; i < 3; ++i) {
      const double bx = w * (0.3 + 0.2 * i) + (kit::unit(seed, i) - 0.5) * 4, by = h * 0.72 + (kit::unit(seed, i, 1) - 0.5) * 4;
      const double a = kit::unit(seed, i, 2) * M_PI;
      cairo_save(cr);
      cairo_translate(cr, bx, by);
      cairo_rotate(cr, a);
      kit::roundedRect(cr, -4, -0.9, 8, 1.8, 0.9);
      kit::fillAndOutline(cr, rgb(0xD8D0BC), rgb(0x3A3430), 0.6);
      cairo_restore(cr);
    }
    auto branches = [&](cairo_t* c) {
      cairo_move_to(c, w * 0.5, h * 0.78);
      cairo_line_to(c, w * 0.48, h * 0.45);
      for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + (i - 2) * 0.55 + (kit::unit(seed, i, 3) - 0.5) * 0.3;
        const double len = h * (0.22 + 0.12 * kit::unit(seed, i, 4));
        cairo_move_to(c, w * 0.49, h * (0.62 - 0.05 * i));
        cairo_rel_line_to(c, std::cos(a) * len, std::sin(a) * len);
      }
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_save(cr);
    cairo_translate(cr, 2, 2.5);
    branches(cr);
    kit::setColour(cr, rgb(0x000000, 0.35));
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    branches(cr);
    kit::setColour(cr, rgb(0x120C0A));
    cairo_set_line_width(cr, 2.8);
    cairo_stroke_preserve(cr);
    kit::setColour(cr, kit::mix(tint, rgb(0x2A1E18), 0.6));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return;
  }
  struct Rock {
    double x, y, r;
  };
  const std::array<Rock, 3> rocks{{{w * 0.42, h * 0.55, w * 0.26}, {w * 0.68, h * 0.62, w * 0.17}, {w * 0.3, h * 0.72, w * 0.13}}};
  for (std::size_t i = 0; i < rocks.size(); ++i) {
    const Rock& k = rocks[i];
    auto outline = [&](cairo_t* c) {
      const int corners = 7;
      for (int p = 0; p < corners; ++p) {
        const double a = p * 2 * M_PI / corners;
        const double rad = k.r * (0.8 + 0.25 * kit::unit(seed, static_cast<std::uint32_t>(i), p));
        cairo_line_to(c, k.x + std::cos(a) * rad, k.y + std::sin(a) * rad * 0.8);
      }
      cairo_close_path(c);
    };
    kit::softShadow(cr, outline);
    outline(cr);
    cairo_path_t* shape = cairo_copy_path(cr);
    kit::radialGradient(cr, k.x - k.r * 0.4, k.y - k.r * 0.45, 0, k.r * 1.4,
                        {{0, rgb(0x6A605C)}, {0.55, rgb(0x3E3634)}, {1, rgb(0x1E1818)}});
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Ember light in a crack across the boulder.
    cairo_move_to(cr, k.x - k.r * 0.6, k.y + k.r * (kit::unit(seed, 9, i) - 0.5) * 0.5);
    cairo_line_to(cr, k.x - k.r * 0.1, k.y + k.r * 0.1);
    cairo_line_to(cr, k.x + k.r * 0.6, k.y - k.r * 0.2);
    kit::setColour(cr, kit::withAlpha(tint, 0.9));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, shape);
    cairo_path_destroy(shape);
    kit::setColour(cr, rgb(0x100C0C));
    cairo_set_line_width(cr, kit::OUTLINE);
    cairo_stroke(cr);
  }
}
}  // namespace

void addGroundPainters(PainterTable& table) {
  table.emplace("earth", paintEarth);
  table.emplace("wang", paintWang);
  table.emplace("strip", paintStrip);
  table.emplace("cliff", paintCliff);
  table.emplace("shore", paintShore);
  table.emplace("water", paintWater);
  table.emplace("cave", paintCave);
  table.emplace("forest", paintForest);
  table.emplace("highground", paintHighGround);
  table.emplace("holy", paintHoly);
  table.emplace("fog", paintFog);
  table.emplace("prop", paintProp);
}

}  // namespace tools::atlasgen
