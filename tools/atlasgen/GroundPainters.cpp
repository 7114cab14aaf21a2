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
  // The noise is as fine across the strip as along it.
  const double depth = vertical ? w / h : h / w;
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const double across = vertical ? x / w : y / h;  // 0 to 1 across the edge
    const double along = vertical ? y / h : x / w;
    const double n = ground::tileNoise(along, across * depth, 4, seed, 3);
    // Both orders of a pair share the strip: its middle is a ragged mix of
    // patches of the two kinds, opaque over the enlarged tiles' overlap,
    // and it fades into the tiles on both sides, so no line runs along it.
    const double mixAt = clamp01((n - 0.5) * 6 + 0.5);
    const double shade = ground::tileNoise(along, across * depth, 8, seed + 3, 2);
    Colour c = kit::mix(kit::mix(a.low, a.high, shade), kit::mix(b.low, b.high, shade), mixAt);
    const double fade = 1 - std::abs(across - 0.5) * 2;
    return kit::withAlpha(c, clamp01(fade * 2.4 + (n - 0.5) * 0.6));
  });
}

// The ground about a grid corner that one letter of a corner key stands
// for (the key names the four tiles about the corner: top-left, top-right,
// bottom-right, bottom-left): which side of its edges a point lies on, how
// far the nearest edge is and which way that edge faces. Points are moved
// by a field of waves that repeats with the tiles (32 units), so the edges
// wander off the grid lines while every piece still meets its neighbours,
// whatever their keys, at the middle of the tile between them: the
// quadrants go on beyond the piece, and both pieces see the same field.
class CornerGround {
 public:
  // The side of the letter's ground that the nearest edge bounds.
  enum class Facing { North, South, East, West };
  struct Probe {
    bool inside = false;
    double distance = 99;  // to the nearest edge, in the moved plane
    Facing facing = Facing::South;
  };

  // `wander`: how far a point may move; `round`: the radius given to every
  // corner where one quadrant differs from both its neighbours.
  CornerGround(std::string_view key, char letter, double mid, std::uint32_t seed, double wander, double round)
      : m_mid(mid), m_seed(seed), m_wander(wander), m_round(round) {
    for (std::size_t i = 0; i < 4 && i < key.size(); ++i) m_on[i] = key[i] == letter;
  }

  Probe probe(double x, double y) const {
    // A horizontal edge moves up and down along its length, a vertical one
    // left and right: waves of three harmonics of the tile, so that every
    // run of edge wanders however the tiles lie.
    const double u = (x + m_mid) / 32, v = (y + m_mid) / 32;
    const auto wave = [](double t, double phase) {
      const double tau = 2 * M_PI;
      return 0.55 * std::sin(tau * t + phase) + 0.3 * std::sin(2 * tau * t + 2.1 + phase) +
             0.15 * std::sin(3 * tau * t + 4.0 - phase);
    };
    const double phase = (m_seed % 628) / 100.0;
    const double dx = x - m_mid + wave(v, phase) * m_wander, dy = y - m_mid + wave(u, phase + 1.3) * m_wander;
    Probe p;
    p.inside = m_on[quadrant(dx, dy)];
    // A half-axis from the corner is an edge where the quadrants on its two
    // sides differ; the distance to it is the distance to a ray.
    const auto ray = [](double along, double across) {
      return along >= 0 ? std::abs(across) : std::hypot(along, across);
    };
    const auto edge = [&](std::size_t a, std::size_t b, double d, Facing ifA, Facing ifB) {
      if (m_on[a] != m_on[b] && d < p.distance) {
        p.distance = d;
        p.facing = m_on[a] ? ifA : ifB;
      }
    };
    edge(0, 1, ray(-dy, dx), Facing::East, Facing::West);    // up
    edge(1, 2, ray(dx, dy), Facing::South, Facing::North);   // right
    edge(3, 2, ray(dy, dx), Facing::East, Facing::West);     // down
    edge(0, 3, ray(-dx, dy), Facing::South, Facing::North);  // left
    if (m_round <= 0) return p;
    static constexpr std::array<std::array<double, 2>, 4> DIAGONAL = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    for (std::size_t q = 0; q < 4; ++q) {
      if (m_on[(q + 1) % 4] == m_on[q] || m_on[(q + 3) % 4] == m_on[q]) continue;
      const double ax = dx * DIAGONAL[q][0], ay = dy * DIAGONAL[q][1];
      if (ax < 0 || ay < 0 || ax > m_round || ay > m_round) continue;
      const double r = std::hypot(m_round - ax, m_round - ay);
      if (r > m_round) {
        p.inside = !m_on[q];
        p.distance = r - m_round;
      } else {
        p.distance = std::min(p.distance, m_round - r);
      }
    }
    return p;
  }

 private:
  static std::size_t quadrant(double dx, double dy) { return dy < 0 ? (dx < 0 ? 0 : 1) : (dx < 0 ? 3 : 2); }

  std::array<bool, 4> m_on{};
  double m_mid;
  std::uint32_t m_seed;
  double m_wander;
  double m_round;
};

// How far the edges of the upland and the water wander off the grid lines.
// Every band a piece paints opaque reaches beyond this on both sides (and
// beyond the overlap of the enlarged tiles), so that no grid line shows.
constexpr double WANDER = 4.5;
constexpr double TILE_OVERLAP = 2.3;

// A wall piece of the upland at a grid corner. The upland's lower edges
// drop in a lit rock face with strata and a dark foot, its eastern edges in
// a shaded side face, and both cast a shadow onto the low ground to the
// lower right; its upper and western edges show an earth bank with a lit
// lip over a band of scree. The face's top, the bank and the scree wander,
// so the upland reads as raised ground, not as a grid.
void paintCliff(cairo_t* cr, const PaintJob& job) {
  const std::string key(job.recipe.arg(0, "uurr"));
  const double w = job.width, h = job.height, mid = w / 2;
  const kit::Palette& stone = kit::palette("stone");
  const Colour face = kit::mix(rgb(0x6E5E4C), stone.base, 0.25), faceDark = rgb(0x30261E);
  const Colour brink = rgb(0xB0A084), bank = rgb(0x7A6A52), outline = rgb(0x1E1812), scree = rgb(0x4E4438);
  constexpr double FACE = 8.5, SIDE = 5.5, RIM = WANDER + 1.2, FOOT = WANDER + TILE_OVERLAP + 0.4, SHADOW = 6;
  const std::uint32_t seed = kit::seedOf("cliff");
  const CornerGround upland(key, 'u', mid, seed, WANDER, 0);
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const CornerGround::Probe p = upland.probe(x, y);
    const double d = p.distance;
    const double grain = ground::tileNoise((x + mid) / 32, (y + mid) / 32, 8, seed + 5, 2);
    const bool lower = p.facing == CornerGround::Facing::South, east = p.facing == CornerGround::Facing::East;
    if (p.inside) {
      if (lower && d <= FACE) {
        // The face, lit from above: strata, lighter under the brink, darker
        // at the foot; the brink itself a bright line under a dark outline.
        if (d > FACE - 0.8) return outline;
        if (d > FACE - 2) return kit::mix(brink, face, grain * 0.4);
        const double strata = 0.5 + 0.5 * std::sin((y + grain * 4) * 1.9);
        return kit::mix(face, faceDark, (1 - d / FACE) * 0.65 + strata * 0.15 + (grain - 0.5) * 0.2);
      }
      if (east && d <= SIDE) {
        if (d > SIDE - 0.8) return outline;
        return kit::mix(face, faceDark, 0.45 + (1 - d / SIDE) * 0.3 + (grain - 0.5) * 0.25);
      }
      if (!lower && !east && d <= RIM + 2) {
        // The brink: opaque within the wander, then fading into the upland.
        if (d < 0.9) return outline;
        // An earth bank, its lip lit by the light from the upper left.
        const Colour c = d < 2 ? kit::mix(brink, bank, grain) : kit::mix(bank, kit::darker(bank, 0.3), grain);
        return kit::withAlpha(c, d <= RIM ? 1.0 : 1 - (d - RIM) / 2);
      }
      return Colour{0, 0, 0, 0};
    }
    if (lower || east) {
      // The foot of the face: rubble, dark; then the cast shadow.
      if (d <= FOOT) {
        const double rubble = ground::tileNoise((x + mid) / 32, (y + mid) / 32, 16, seed + 9, 1);
        return kit::mix(faceDark, rgb(0x14100C), 0.35 + rubble * 0.4);
      }
      if (d <= FOOT + SHADOW) return kit::withAlpha(rgb(0x0C0806), 0.5 * (1 - (d - FOOT) / SHADOW));
      return Colour{0, 0, 0, 0};
    }
    // Scree below the brink: opaque within the wander, fading onto the low ground.
    if (d <= RIM + 1.5) {
      const Colour c = kit::mix(scree, kit::darker(scree, 0.4), grain);
      return kit::withAlpha(c, d <= RIM ? 1.0 : 1 - (d - RIM) / 1.5);
    }
    return Colour{0, 0, 0, 0};
  });
}

// A shore piece of the water at a grid corner: the water's edge wanders and
// its corners are rounded; shallow water lightens along it under a line of
// foam that laps over the frames, and a bank of wet mud darkens the ground
// beside it.
void paintShore(cairo_t* cr, const PaintJob& job) {
  const std::string key(job.recipe.arg(0, "rrww"));
  const double w = job.width, h = job.height, mid = w / 2;
  const double phase = job.progress() * 2 * M_PI;
  const std::uint32_t seed = kit::seedOf("shore");
  constexpr double ROUND = 10, OPAQUE = WANDER + 4;
  const CornerGround water(key, 'w', mid, seed, WANDER, ROUND);
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const CornerGround::Probe p = water.probe(x, y);
    const double d = p.distance;
    const double n = ground::tileNoise((x + mid) / 32, (y + mid) / 32, 4, seed + 3, 2);
    if (p.inside) {
      if (d > OPAQUE + 2) return Colour{0, 0, 0, 0};
      Colour c = kit::mix(rgb(0x2E6470), rgb(0x163A4A), clamp01(d / (OPAQUE + 2)) * 0.8 + (n - 0.5) * 0.3);
      // Foam lapping at the edge.
      const double lap = 0.5 + 0.5 * std::sin(d * 1.8 - phase + n * 5);
      const double foam = clamp01(1 - std::abs(d - 1.2) / 1.3) * (0.45 + 0.45 * lap);
      c = kit::mix(c, rgb(0xD8ECEE), foam);
      return kit::withAlpha(c, d <= OPAQUE ? 1.0 : 1 - (d - OPAQUE) / 2);
    }
    if (d < 0.8) return rgb(0x1A140E);  // the waterline
    if (d <= OPAQUE) return kit::mix(rgb(0x2E2218), rgb(0x5A4632), clamp01(d / OPAQUE) * 0.8 + (n - 0.5) * 0.4);
    if (d <= OPAQUE + 4) return kit::withAlpha(rgb(0x2E2218), 0.55 * (1 - (d - OPAQUE) / 4));
    return Colour{0, 0, 0, 0};
  });
}

// One tile of open water, cut from a sheet of 4 x 4 tiles that wraps at its
// edges: the suffix "_<c><r>" is the tile's column and row in the sheet, and
// the map draws the tile of its column and row modulo 4, so the water only
// repeats every 128 units. Deep water under slow ripples and glints; the
// frames loop.
void paintWater(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const std::string& id = job.entry.id;
  const bool sheet = id.size() >= 3 && id[id.size() - 3] == '_';
  const int column = sheet ? (id[id.size() - 2] - '0') & 3 : 0;
  const int row = sheet ? (id[id.size() - 1] - '0') & 3 : 0;
  const double period = sheet ? 4 * w : w;
  const double ox = column * w, oy = row * h;
  // The map enlarges the tile from its corner; the next one covers the rest.
  const double enlarged = job.recipe.number("scale", 1);
  const int frames = std::max(job.entry.frames, 1);
  const double phase = job.frame > 0 ? 2 * M_PI * (job.frame - 1) / frames : 0;
  const std::uint32_t seed = kit::seedOf("water");
  const int cells = sheet ? 5 : 3;
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const double u = (ox + x * enlarged) / period, v = (oy + y * enlarged) / period;
    const double n = ground::tileNoise(u, v, cells, seed, 3);
    const double deep = ground::tileNoise(u, v, 2, seed + 11, 1);
    // Ripples across the sheet, bent by the noise: a whole number of waves
    // over the sheet, none a divisor of it.
    const double ripple = 0.5 + 0.5 * std::sin(2 * M_PI * (3 * u + 5 * v) + n * 7 + phase);
    const double fine = 0.5 + 0.5 * std::sin(2 * M_PI * (7 * u - 3 * v) + deep * 9 - phase);
    Colour c = kit::mix(rgb(0x0A2230), rgb(0x25586C), clamp01(n * 0.9 + ripple * 0.22 + fine * 0.1 - deep * 0.25));
    return c;
  });
  // Glints over the whole sheet, drawn where they fall on this tile.
  cairo_save(cr);
  cairo_scale(cr, 1 / enlarged, 1 / enlarged);
  const int glints = sheet ? 28 : 3;
  for (int i = 0; i < glints; ++i) {
    const double gx = kit::unit(seed, i, 1) * period - ox, gy = kit::unit(seed, i, 2) * period - oy;
    for (int wx = -1; wx <= 1; ++wx)
      for (int wy = -1; wy <= 1; ++wy) {
        const double cx = gx + wx * period, cy = gy + wy * period;
        if (cx < -4 || cy < -2 || cx > w * enlarged + 4 || cy > h * enlarged + 2) continue;
        const double a = 0.15 + 0.4 * (0.5 + 0.5 * std::sin(phase + i * 2.1));
        const double len = 1.5 + kit::unit(seed, i, 3) * 2;
        cairo_move_to(cr, cx - len, cy);
        cairo_curve_to(cr, cx - len / 3, cy - 0.7, cx + len / 3, cy - 0.7, cx + len, cy);
        kit::setColour(cr, rgb(0xD8F0F8, a));
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
      }
  }
  cairo_restore(cr);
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

// A forest plot: a copse of three to seven trees over the plot's two by two
// tiles, each on its shadow to the lower right, with a trunk under a
// canopy lit from the upper left. The species follows the ground: "green"
// broadleaves on grass, "red" stone pines on rock, "blue" snowy firs.
void paintForest(cairo_t* cr, const PaintJob& job) {
  const std::string kind(job.recipe.arg(0, "green"));
  const double w = job.width, h = job.height;
  const std::uint32_t seed = kit::seedOf(job.entry.id);
  const Colour leaf = rgb(job.entry.colour);
  const Colour bark = kind == "red" ? rgb(0x6A3A22) : rgb(0x4A3222);
  struct Tree {
    double x, y, r;  // the trunk's foot and the canopy's radius
  };
  const int wanted = 3 + static_cast<int>(kit::unit(seed, 1) * 5);
  std::vector<Tree> trees;
  // The largest tree stands near the middle; the rest gather about it
  // without hiding one another.
  trees.push_back({w / 2 + (kit::unit(seed, 2) - 0.5) * 10, h * 0.55 + (kit::unit(seed, 3) - 0.5) * 8, 15 + kit::unit(seed, 4) * 2});
  for (int attempt = 0; attempt < 60 && static_cast<int>(trees.size()) < wanted; ++attempt) {
    const double r = 9.5 + kit::unit(seed, attempt, 3) * 4.5;
    const Tree t{r + 2 + kit::unit(seed, attempt, 4) * (w - 2 * r - 8), r * 1.6 + 2 + kit::unit(seed, attempt, 5) * (h - r * 1.6 - 8), r};
    bool apart = true;
    for (const Tree& o : trees) apart = apart && std::hypot(o.x - t.x, o.y - t.y) > (o.r + t.r) * 0.62;
    if (apart) trees.push_back(t);
  }
  std::sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.y < b.y; });
  for (const Tree& t : trees) {
    cairo_save(cr);
    cairo_translate(cr, t.x + t.r * 0.45, t.y + 1.5);
    cairo_scale(cr, 1, 0.55);
    cairo_arc(cr, 0, 0, t.r * 1.05, 0, 2 * M_PI);
    cairo_restore(cr);
    kit::setColour(cr, rgb(0x000000, 0.38));
    cairo_fill(cr);
  }
  for (std::size_t i = 0; i < trees.size(); ++i) {
    const Tree& t = trees[i];
    const auto n = static_cast<std::uint32_t>(i);
    const Colour tone = kit::mix(leaf, kit::darker(leaf, 0.3), kit::unit(seed, n, 6));
    const double cx = t.x, cy = t.y - t.r * 0.75;
    // The crown path traced so far: outlined, then shaded from its lit upper
    // left (the light's offset and reach in radii, the lit and dark shares).
    const auto shadeCrown = [&](double lightUp, double reach, double lit, double middle, double dark) {
      cairo_path_t* crown = cairo_copy_path(cr);
      kit::setColour(cr, kit::darker(tone, 0.75));
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      cairo_append_path(cr, crown);
      kit::radialGradient(cr, cx - t.r * 0.4, cy - t.r * lightUp, 0, t.r * reach,
                          {{0, kit::lighter(tone, lit)}, {middle, tone}, {1, kit::darker(tone, dark)}});
      cairo_fill(cr);
      cairo_path_destroy(crown);
    };
    // The trunk, seen under the canopy.
    kit::roundedRect(cr, t.x - 1.6, cy, 3.2, t.y - cy + 0.5, 1.2);
    kit::fillAndOutline(cr, bark, rgb(0x1A100A), 0.7);
    if (kind == "green") {
      // A broadleaf: a crown of overlapping lobes.
      const int lobes = 6;
      const double turn = kit::unit(seed, n, 7) * 2;
      for (int l = 0; l < lobes; ++l) {
        const double a = l * 2 * M_PI / lobes + turn;
        const double rr = t.r * (0.5 + 0.1 * kit::unit(seed, n, 8 + l));
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + std::cos(a) * t.r * 0.45, cy + std::sin(a) * t.r * 0.42, rr, 0, 2 * M_PI);
      }
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, t.r * 0.6, 0, 2 * M_PI);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      shadeCrown(0.45, 1.25, 0.35, 0.55, 0.4);
      // Leaf clusters catching the light.
      for (int s = 0; s < 4; ++s) {
        const double a = -2.3 + s * 0.5 + kit::unit(seed, n, 20 + s) * 0.4;
        cairo_arc(cr, cx + std::cos(a) * t.r * 0.45, cy + std::sin(a) * t.r * 0.45, t.r * 0.16, 0, 2 * M_PI);
        kit::setColour(cr, kit::withAlpha(kit::lighter(tone, 0.45), 0.55));
        cairo_fill(cr);
      }
    } else if (kind == "red") {
      // A stone pine: a flat, wide umbrella of needle tufts.
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, 1, 0.8);
      const int tufts = 7;
      for (int l = 0; l < tufts; ++l) {
        const double a = l * 2 * M_PI / tufts + kit::unit(seed, n, 7);
        cairo_new_sub_path(cr);
        cairo_arc(cr, std::cos(a) * t.r * 0.55, std::sin(a) * t.r * 0.55, t.r * 0.45, 0, 2 * M_PI);
      }
      cairo_restore(cr);
      shadeCrown(0.4, 1.2, 0.3, 0.6, 0.45);
      for (int s = 0; s < 5; ++s) {
        const double a = s * 2 * M_PI / 5 + kit::unit(seed, n, 9);
        cairo_move_to(cr, cx + std::cos(a) * t.r * 0.15, cy + std::sin(a) * t.r * 0.12);
        cairo_line_to(cr, cx + std::cos(a) * t.r * 0.7, cy + std::sin(a) * t.r * 0.56);
      }
      kit::setColour(cr, kit::withAlpha(kit::darker(tone, 0.5), 0.6));
      cairo_set_line_width(cr, 0.7);
      cairo_stroke(cr);
    } else {
      // A fir seen from above: rings of needle points, snow on the lit side.
      for (int ring = 0; ring < 3; ++ring) {
        const double rr = t.r * (1.0 - ring * 0.3);
        const int points = 9 - ring * 2;
        for (int p = 0; p <= points * 2; ++p) {
          const double a = p * M_PI / points + ring * 0.35 + kit::unit(seed, n, 7);
          const double rad = p % 2 == 0 ? rr : rr * 0.62;
          cairo_line_to(cr, cx + std::cos(a) * rad, cy + std::sin(a) * rad);
        }
        cairo_close_path(cr);
        kit::fillAndOutline(cr, kit::lighter(tone, ring * 0.12), kit::darker(tone, 0.7), ring == 0 ? 1.2 : 0.5);
      }
      for (int s = 0; s < 3; ++s) {
        const double a = -2.4 + s * 0.55;
        const double rr = t.r * (0.75 - s * 0.18);
        cairo_arc(cr, cx + std::cos(a) * rr * 0.7, cy + std::sin(a) * rr * 0.7, t.r * (0.26 - s * 0.05), 0, 2 * M_PI);
        kit::setColour(cr, rgb(0xF4F8FF, 0.9));
        cairo_fill(cr);
      }
    }
  }
}

// A piece of scatter on the ground, drawn by the map where its chapter's
// mix and a hash of the map and the tile say: "stone" pebbles, a "tuft" of
// grass, a "flower" patch, a wheel "rut", a "bone" and a "bush". The
// entry's colour is the main tone; small, with a soft shadow to the lower
// right, so that it reads as part of the ground.
void paintScatter(cairo_t* cr, const PaintJob& job) {
  const std::string kind(job.recipe.arg(0, "stone"));
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2;
  const std::uint32_t seed = kit::seedOf(job.entry.id);
  const Colour tone = rgb(job.entry.colour);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (kind == "stone") {
    const int stones = 2 + static_cast<int>(kit::unit(seed, 1) * 3);
    for (int i = 0; i < stones; ++i) {
      const double r = (i == 0 ? 2.6 : 1.2 + kit::unit(seed, i, 2) * 1.2);
      const double x = cx + (i == 0 ? 0 : (kit::unit(seed, i, 3) - 0.5) * (w - 6)), y = cy + (i == 0 ? 0 : (kit::unit(seed, i, 4) - 0.5) * (h - 6));
      cairo_save(cr);
      cairo_translate(cr, x + 0.8, y + 0.9);
      cairo_scale(cr, 1.15, 0.8);
      cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
      cairo_restore(cr);
      kit::setColour(cr, rgb(0x000000, 0.35));
      cairo_fill(cr);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, 1.15, 0.8);
      cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
      cairo_restore(cr);
      kit::radialGradient(cr, x - r * 0.4, y - r * 0.4, 0, r * 1.4,
                          {{0, kit::lighter(tone, 0.35)}, {0.6, tone}, {1, kit::darker(tone, 0.4)}});
      cairo_fill_preserve(cr);
      kit::setColour(cr, kit::darker(tone, 0.65));
      cairo_set_line_width(cr, 0.5);
      cairo_stroke(cr);
    }
  } else if (kind == "tuft" || kind == "flower") {
    const int blades = 7;
    for (int b = 0; b < blades; ++b) {
      const double a = -M_PI / 2 + (b - blades / 2.0) * 0.28 + (kit::unit(seed, b, 2) - 0.5) * 0.3;
      const double len = h * (0.3 + 0.15 * kit::unit(seed, b, 3));
      cairo_move_to(cr, cx + (b - blades / 2.0) * 0.5, cy + h * 0.25);
      cairo_rel_curve_to(cr, 0, -len * 0.5, std::cos(a) * len * 0.5, std::sin(a) * len * 0.8, std::cos(a) * len,
                         std::sin(a) * len);
      kit::setColour(cr, kit::mix(kit::darker(tone, 0.35), kit::lighter(tone, 0.25), kit::unit(seed, b, 4)));
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
    if (kind == "flower") {
      const Colour petal = kit::unit(seed, 9) < 0.5 ? rgb(0xF4F0E0) : rgb(0xF0D040);
      for (int f = 0; f < 4; ++f) {
        const double x = cx + (kit::unit(seed, f, 5) - 0.5) * (w - 5), y = cy + (kit::unit(seed, f, 6) - 0.6) * (h - 6);
        for (int p = 0; p < 5; ++p) {
          cairo_arc(cr, x + std::cos(p * 1.2566) * 0.9, y + std::sin(p * 1.2566) * 0.9, 0.7, 0, 2 * M_PI);
          kit::setColour(cr, petal);
          cairo_fill(cr);
        }
        cairo_arc(cr, x, y, 0.5, 0, 2 * M_PI);
        kit::setColour(cr, rgb(0xC07020));
        cairo_fill(cr);
      }
    }
  } else if (kind == "rut") {
    // Two wheel ruts with a ridge between, across the scatter's box.
    for (int side = -1; side <= 1; side += 2) {
      cairo_move_to(cr, 1, cy + side * 2.6 + (kit::unit(seed, side + 2) - 0.5) * 2);
      cairo_curve_to(cr, w * 0.35, cy + side * 2.6 - 1.2, w * 0.65, cy + side * 2.6 + 1.2, w - 1,
                     cy + side * 2.6 + (kit::unit(seed, side + 5) - 0.5) * 2);
      kit::setColour(cr, kit::withAlpha(kit::darker(tone, 0.45), 0.55));
      cairo_set_line_width(cr, 1.6);
      cairo_stroke_preserve(cr);
      kit::setColour(cr, kit::withAlpha(kit::lighter(tone, 0.2), 0.35));
      cairo_set_line_width(cr, 0.5);
      cairo_stroke(cr);
    }
  } else if (kind == "bone") {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, (kit::unit(seed, 2) - 0.5) * 2.4);
    const auto bone = [&](cairo_t* c) {
      const double l = w * 0.32;
      kit::roundedRect(c, -l, -0.8, 2 * l, 1.6, 0.8);
      for (int e = -1; e <= 1; e += 2)
        for (int k = -1; k <= 1; k += 2) {
          cairo_new_sub_path(c);
          cairo_arc(c, e * l, k * 1.0, 1.1, 0, 2 * M_PI);
        }
    };
    cairo_save(cr);
    cairo_translate(cr, 0.7, 0.9);
    bone(cr);
    kit::setColour(cr, rgb(0x000000, 0.35));
    cairo_fill(cr);
    cairo_restore(cr);
    bone(cr);
    kit::fillAndOutline(cr, tone, rgb(0x3A3026), 0.5);
    cairo_restore(cr);
  } else {
    // A bush: a low mound of leaves over its shadow.
    const double r = std::min(w, h) * 0.36;
    cairo_save(cr);
    cairo_translate(cr, cx + 1.5, cy + 1.8);
    cairo_scale(cr, 1, 0.65);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    kit::setColour(cr, rgb(0x000000, 0.35));
    cairo_fill(cr);
    for (int l = 0; l < 5; ++l) {
      const double a = l * 2 * M_PI / 5 + kit::unit(seed, 3);
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + std::cos(a) * r * 0.4, cy - 1 + std::sin(a) * r * 0.35, r * 0.55, 0, 2 * M_PI);
    }
    cairo_path_t* mound = cairo_copy_path(cr);
    kit::setColour(cr, kit::darker(tone, 0.7));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_append_path(cr, mound);
    cairo_path_destroy(mound);
    kit::radialGradient(cr, cx - r * 0.4, cy - r * 0.5, 0, r * 1.3,
                        {{0, kit::lighter(tone, 0.3)}, {0.6, tone}, {1, kit::darker(tone, 0.35)}});
    cairo_fill(cr);
    if (job.recipe.flag("snow")) {
      // Snow lying on the lit side of the bush.
      for (int l = 0; l < 3; ++l) {
        cairo_arc(cr, cx - r * 0.35 + l * r * 0.3, cy - r * 0.45 + (l % 2) * r * 0.2, r * 0.28, 0, 2 * M_PI);
        kit::setColour(cr, rgb(0xF4F8FF, 0.9));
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
  table.emplace("scatter", paintScatter);
}

}  // namespace tools::atlasgen
