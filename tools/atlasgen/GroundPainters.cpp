// The ground of the missions: the earth under the roads, the upland's Wang
// tiles (grass, rock, snow) that meet without seams, the strips between two
// upland kinds, the wall faces and water shores at grid corners, water
// holes, forests, high-ground plots and holy places. (The gem caves are
// rendered from their model: tools/render/scenes/caves.py.)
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
// patch tone that drifts over larger areas, and its detail colours; and how
// much its fine grain adds to the tone.
struct Soil {
  Colour low, high, patch, detailDark, detailLight;
  double grain = 0.35;
};

Soil soilOf(std::string_view kind) {
  if (kind == "rock") return {rgb(0x5C5A58), rgb(0x96928A), rgb(0x6E6660), rgb(0x2E2C2C), rgb(0xC4C0B8)};
  if (kind == "snow") return {rgb(0xB4C4D6), rgb(0xEEF4FA), rgb(0xC8D4E4), rgb(0x8A9CB4), rgb(0xFFFFFF)};
  // Dry red-ochre dust, coarse-grained: a smooth tone over a tile's width
  // would show the tiles' own shapes, and a holy place's glow repeat on it.
  if (kind == "dust") return {rgb(0x8E4428), rgb(0xC8824E), rgb(0xB47650), rgb(0x6A3220), rgb(0xE0B884), 2.5};
  // Red sandstone: terracotta darker than the dust about it, so that the
  // raised ground reads as rock and not as more dust.
  if (kind == "sandstone")
    return {rgb(0x7C3826), rgb(0xC46C46), rgb(0xA4563A), rgb(0x48200F), rgb(0xE4A474), 0.8};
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
    } else if (kind == "dust" && pick < 0.3) {
      // A dry tuft: a few short straw blades, no green in them.
      for (int b = -1; b <= 1; ++b) {
        cairo_move_to(cr, x + b * 0.8, y + 0.8);
        cairo_line_to(cr, x + b * 1.5 + 0.3, y - 1.2 - kit::unit(seed, i, 4 + b) * 0.9);
      }
      kit::setColour(cr, kit::withAlpha(rgb(0xD8C08A), 0.75));
      cairo_set_line_width(cr, 0.45);
      cairo_stroke(cr);
    } else if (kind == "sandstone" && pick < 0.35) {
      // A ledge of the layered stone: a short level stroke of shade with a
      // lit lip above it, both thinning out at their ends.
      const double half = 2.5 + kit::unit(seed, i, 13) * 3.5;
      const double x0 = std::max(3.0, x - half), x1 = std::min(w - 3, x + half);
      const double tilt = (kit::unit(seed, i, 14) - 0.5) * 0.8;
      cairo_move_to(cr, x0, y - tilt);
      cairo_curve_to(cr, x0 + (x1 - x0) / 3, y + 0.4, x1 - (x1 - x0) / 3, y - 0.3, x1, y + tilt);
      kit::setColour(cr, kit::withAlpha(soil.detailDark, 0.5));
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
      cairo_move_to(cr, x0 + 0.8, y - tilt - 0.8);
      cairo_line_to(cr, x1 - 0.8, y + tilt - 0.8);
      kit::setColour(cr, kit::withAlpha(soil.detailLight, 0.4));
      cairo_set_line_width(cr, 0.5);
      cairo_stroke(cr);
    } else if (kind == "rock" || kind == "dust" || kind == "sandstone") {
      // Rock, and the dust's other details: its pebbles and a rare sun
      // crack (more of them draw a net of cells a tile wide).
      if (pick < (kind == "dust" ? 0.88 : 0.6)) {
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
  const std::array<int, 4> edge = {h / 2, ((h + 1) % 4) / 2, v / 2,
                                   ((v + 1) % 4) / 2};  // left, right, top, bottom
  const std::uint32_t kindSeed = kit::seedOf(kind);
  const std::uint32_t own = kit::seedOf(id);
  const double w = job.width, ht = job.height;
  // The map draws its tiles enlarged by "scale" from their top-left corner,
  // each covering the overlap of its left and upper neighbours: the picture
  // holds the texture as the enlarged tile shows it, so that the parts left
  // in view meet without a seam.
  const double enlarged = job.recipe.number("scale", 1);
  // Each texture of the tile (the common one, an edge colour's, the tile's
  // own) brings its own grain and patches, so that nothing but the narrow
  // bands along the edges is alike from one tile to the next: the field
  // shows no beat of the tile's period. Their weights are mixed so that the
  // contrast stays the same wherever several meet.
  struct Texture {
    double tone, fine, patch;
  };
  const auto textureAt = [](double u, double t, std::uint32_t seed) {
    return Texture{ground::tileNoise(u, t, 3, seed, 3), ground::tileNoise(u, t, 16, seed + 5, 1),
                   ground::tileNoise(u, t, 2, seed + 9, 1)};
  };
  // An edge's texture is all that two tiles meeting there share, and the
  // same on every edge of its colour: its mean along the edge would draw a
  // light or dark line at every such edge, a stripe a tile apart over the
  // field. Each edge texture leaves that mean out, as measured along lines
  // parallel to its edge.
  constexpr int MEAN_STEPS = 64;
  const auto edgeSeed = [&](std::size_t e) { return kindSeed + 101u * static_cast<std::uint32_t>(edge[e]); };
  std::array<std::array<Texture, MEAN_STEPS>, 4> lineMeans{};
  for (std::size_t e = 0; e < 4; ++e) {
    for (int k = 0; k < MEAN_STEPS; ++k) {
      Texture mean{0, 0, 0};
      for (int i = 0; i < MEAN_STEPS; ++i) {
        const double across = double(k) / MEAN_STEPS, along = (i + 0.5) / MEAN_STEPS;
        const Texture texture =
            e < 2 ? textureAt(across, along, edgeSeed(e)) : textureAt(along, across, edgeSeed(e));
        mean.tone += texture.tone / MEAN_STEPS;
        mean.fine += texture.fine / MEAN_STEPS;
        mean.patch += texture.patch / MEAN_STEPS;
      }
      lineMeans[e][static_cast<std::size_t>(k)] = mean;
    }
  }
  // The mean of edge e's lines at a place across them (wrapping like the texture).
  const auto lineMean = [&](std::size_t e, double across) {
    const double f = (across - std::floor(across)) * MEAN_STEPS;
    const int k = static_cast<int>(f) % MEAN_STEPS;
    const Texture& a = lineMeans[e][static_cast<std::size_t>(k)];
    const Texture& b = lineMeans[e][static_cast<std::size_t>((k + 1) % MEAN_STEPS)];
    const double g = f - std::floor(f);
    return Texture{a.tone + (b.tone - a.tone) * g, a.fine + (b.fine - a.fine) * g,
                   a.patch + (b.patch - a.patch) * g};
  };
  ground::pixelField(cr, 0, 0, w, ht, ART_SCALE, [&](double x, double y) {
    const double u = x * enlarged / w, t = y * enlarged / ht;
    const std::array<double, 4> distance = {u, std::max(0.0, 1 - u), t, std::max(0.0, 1 - t)};
    // How far along each edge the point lies: an edge's texture fades out
    // towards its ends, where the tiles about the corner share the kind's
    // common texture.
    const std::array<double, 4> along = {t, t, u, u};
    Texture sum{0, 0, 0};
    double squares = 0;
    const auto add = [&](double weight, std::uint32_t seed, Texture mean = {0.5, 0.5, 0.5}) {
      if (weight <= 0) return;
      const Texture texture = textureAt(u, t, seed);
      sum.tone += weight * (texture.tone - mean.tone);
      sum.fine += weight * (texture.fine - mean.fine);
      sum.patch += weight * (texture.patch - mean.patch);
      squares += weight * weight;
    };
    add(0.04, kindSeed + 999);
    double nearest = 1;
    for (int e = 0; e < 4; ++e) {
      const double d = distance[static_cast<std::size_t>(e)];
      nearest = std::min(nearest, d);
      const double a = along[static_cast<std::size_t>(e)];
      const auto side = static_cast<std::size_t>(e);
      add(std::pow(std::max(0.0, 1 - d * 6), 2) * std::clamp(std::min(a, 1 - a) * 6, 0.0, 1.0),
          edgeSeed(side), lineMean(side, side < 2 ? u : t));
    }
    add(std::pow(std::min(1.0, nearest * 6), 2) * 1.2, own);
    // Independent noises averaged lose contrast: scale back by the
    // weights' spread.
    const double norm = std::sqrt(squares);
    const double tone = 0.5 + sum.tone / norm, fine = 0.5 + sum.fine / norm, patch = 0.5 + sum.patch / norm;
    Colour c = kit::mix(soil.low, soil.high, clamp01((tone - 0.5) * 2.2 + 0.5 + (fine - 0.5) * soil.grain));
    return kit::mix(c, soil.patch, clamp01(patch - 0.5) * 0.6);
  });
  cairo_scale(cr, 1 / enlarged, 1 / enlarged);
  // The dust's even tone takes more pebbles and tufts to read as ground,
  // the sandstone's more ledges to read as layered.
  const bool busy = kind == "dust" || kind == "sandstone";
  const int details = (busy ? 9 : 5) + static_cast<int>(kit::unit(own, 1) * (busy ? 6 : 4));
  drawDetails(cr, kind, soil, w, ht, own, details);
}

// The variant of a piece that comes in several: the number after the id's
// last '_' ("MapWallSideSouth_2" is variant 2), 0 for the plain id. The map
// picks a variant by a hash of the tile, so neighbouring pieces differ.
int pieceVariant(const std::string& id) {
  const auto under = id.rfind('_');
  if (under == std::string::npos || under + 2 != id.size()) return 0;
  const char digit = id.back();
  return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

// How far an edge between two kinds of ground wanders off its tile line, as a
// function of the distance along it. Every piece meets its neighbours where
// the tile line's wander is pinned (the ends of a strip, the middles of the
// tiles about a wall or shore corner), so each variant is free in between:
// the map mixes them by a hash of the tile and no run of edge repeats.
constexpr int WANDER_VARIANTS = 3;

double easeBetween(double a, double b, double f) { return a + (b - a) * (1 - std::cos(f * M_PI)) / 2; }

// The edge of a kind about a grid corner that one letter of a corner key
// stands for (the key names the four tiles about the corner: top-left,
// top-right, bottom-right, bottom-left). Its tile lines are pulled into the
// kind's side by a wander that is pinned at the piece's borders, where every
// variant meets its neighbour; corners where one quadrant differs from both
// its neighbours are rounded.
class CornerEdge {
 public:
  struct Probe {
    // Signed distance to the wandering edge: above 0 inside the kind.
    double s = 99;
    // How far the edge lies in from the tile line here.
    double wander = 0;
    // The unit normal of the edge pointing out of the kind, in picture
    // axes (y down).
    double nx = 0, ny = 1;
  };

  // `pin`: the wander where pieces meet; `scale` scales every variant's wander.
  // `ownCornersOnly`: only the kind's own lone corners are rounded, not
  // those of the other ground that it wraps around, and `round` is the
  // radius of the wandering edge itself (not of the tile lines' corner it
  // wanders in from), the same whatever the piece's shape.
  CornerEdge(std::string_view key, char letter, double mid, int variant, double round, double pin,
             double scale, bool ownCornersOnly = false)
      : m_mid(mid), m_round(round), m_pin(pin), m_scale(scale), m_ownCornersOnly(ownCornersOnly) {
    for (std::size_t i = 0; i < 4 && i < key.size(); ++i) m_on[i] = key[i] == letter;
    // A straight run (its two edges opposite) takes a different shape on its
    // two halves; a bent one keeps the same on both, so that the halves agree
    // where the corner turns.
    const bool up = m_on[0] != m_on[1], right = m_on[1] != m_on[2], down = m_on[3] != m_on[2],
               left = m_on[0] != m_on[3];
    m_straight = (up && down && !left && !right) || (left && right && !up && !down);
    // Per variant: the wander at the corner, then 8 units along each half:
    // a level run, a bulge into the kind and a bay out of it, so that a run
    // of pieces mixed by a hash wanders without a beat.
    static constexpr std::array<std::array<double, 3>, WANDER_VARIANTS> SHAPES = {
        {{5.5, 4.0, 6.5}, {10.5, 9.0, 7.5}, {1.0, 2.0, 3.5}}};
    const auto& shape = SHAPES[static_cast<std::size_t>(std::clamp(variant, 0, WANDER_VARIANTS - 1))];
    m_corner = shape[0];
    m_first = shape[1];
    m_second = shape[2];
    m_seed = 4409u + 97u * static_cast<std::uint32_t>(variant);
    if (m_ownCornersOnly) {
      // The arc and the wander in from it stay inside the piece's half.
      for (std::size_t q = 0; q < 4; ++q) {
        if (isRounded(q)) m_corner = std::min(m_corner, MOST_ROUNDED_WANDER);
      }
      m_round += wanderAt(0, false);
    }
  }

  // One edge of the piece alone, by its half-axis from the corner (0 up, 1
  // right, 2 down, 3 left): whether it is an edge, which way the kind's
  // side of it faces, and the signed distance to its wandering line (above
  // 0 on the kind's side; past the corner's end the distance is to the
  // end, so a face rounds the corner).
  enum class Facing { North, South, East, West };
  struct ArmProbe {
    bool edge = false;
    Facing facing = Facing::South;
    double s = 99;
    double wander = 0;
  };
  ArmProbe probeArm(double x, double y, int arm) const {
    const double dx = x - m_mid, dy = y - m_mid;
    ArmProbe p;
    // The quadrants on the two sides of the half-axis: the first one is
    // above it (horizontal) or left of it (vertical).
    static constexpr std::array<std::array<std::size_t, 2>, 4> SIDES = {{{0, 1}, {1, 2}, {3, 2}, {0, 3}}};
    const auto& sides = SIDES[static_cast<std::size_t>(arm)];
    p.edge = m_on[sides[0]] != m_on[sides[1]];
    if (!p.edge) return p;
    const bool horizontal = arm == 1 || arm == 3;
    const double along = arm == 0 ? -dy : arm == 1 ? dx : arm == 2 ? dy : -dx;
    // Across the line, positive toward the second quadrant (below or right).
    const double across = horizontal ? dy : dx;
    const bool kindFirst = m_on[sides[0]];
    p.facing =
        horizontal ? (kindFirst ? Facing::South : Facing::North) : (kindFirst ? Facing::East : Facing::West);
    const double toward = kindFirst ? -across : across;  // positive on the kind's side
    p.wander = wanderAt(std::max(0.0, along), arm == 1 || arm == 2);
    // About a rounded corner the edge follows the arc, and so does what
    // hangs from it on either side (a face, its foot and shadow): the arm
    // keeps the half of the arc nearer its own line, the other arm the rest.
    for (const std::size_t lone : sides) {
      if (m_round <= 0 || !isRounded(lone)) continue;
      const double ax = dx * DIAGONAL[lone][0], ay = dy * DIAGONAL[lone][1];
      if (ax > m_round || ay > m_round || (ax < 0 && ay < 0)) continue;
      // Along this arm's line, and across it, from the arc's centre.
      const double fromLine = horizontal ? ay : ax, fromEnd = horizontal ? ax : ay;
      if (std::abs(fromLine - m_round) < std::abs(fromEnd - m_round)) {
        p.edge = false;  // the other arm's half
        return p;
      }
      // Inside the arc lies the lone quadrant.
      const double intoLone = m_round - std::hypot(m_round - ax, m_round - ay);
      p.s = (m_on[lone] ? intoLone : -intoLone) - p.wander;
      return p;
    }
    if (along < 0 && toward >= 0) return p;  // past the end on the kind's side: another edge's
    const double d = along >= 0 ? std::abs(across) : std::hypot(along, across);
    p.s = (toward >= 0 ? d : -d) - p.wander;
    return p;
  }

  static constexpr double MOST_ROUNDED_WANDER = 4;
  // A quadrant that differs from both its neighbours.
  bool isLone(std::size_t q) const { return m_on[(q + 1) % 4] != m_on[q] && m_on[(q + 3) % 4] != m_on[q]; }
  // A lone quadrant whose corner is rounded.
  bool isRounded(std::size_t q) const { return isLone(q) && (m_on[q] || !m_ownCornersOnly); }
  // The signs that take a quadrant's point into its own diagonal frame.
  static constexpr std::array<std::array<double, 2>, 4> DIAGONAL = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

  Probe probe(double x, double y) const {
    const double dx = x - m_mid, dy = y - m_mid;
    struct Arm {
      bool edge;
      double along, across;
      bool second;  // the second half of a straight run
    };
    // The half-axes from the corner: up, right, down, left; each an edge
    // where the quadrants on its two sides differ.
    const std::array<Arm, 4> arms = {{{m_on[0] != m_on[1], -dy, dx, false},
                                      {m_on[1] != m_on[2], dx, dy, true},
                                      {m_on[3] != m_on[2], dy, dx, true},
                                      {m_on[0] != m_on[3], -dx, dy, false}}};
    double distance = 99, along = 0;
    bool second = false;
    double nearX = 0, nearY = 0;  // the nearest point of the edges, from the corner
    for (std::size_t a = 0; a < 4; ++a) {
      const Arm& arm = arms[a];
      if (!arm.edge) continue;
      const double d = arm.along >= 0 ? std::abs(arm.across) : std::hypot(arm.along, arm.across);
      if (d >= distance) continue;
      distance = d;
      along = std::max(0.0, arm.along);
      second = arm.second;
      const double t = std::max(0.0, arm.along);
      nearX = a == 1 ? t : a == 3 ? -t : 0;
      nearY = a == 2 ? t : a == 0 ? -t : 0;
    }
    bool inside = m_on[quadrant(dx, dy)];
    // Rounded corners: a quadrant that differs from both its neighbours
    // loses its corner inside the radius.
    for (std::size_t q = 0; q < 4 && m_round > 0; ++q) {
      if (!isRounded(q)) continue;
      const double ax = dx * DIAGONAL[q][0], ay = dy * DIAGONAL[q][1];
      if (ax < 0 || ay < 0 || ax > m_round || ay > m_round) continue;
      const double r = std::hypot(m_round - ax, m_round - ay);
      // The arc's nearest point, back in the corner's axes.
      const double cx = (m_round - (m_round - ax) * m_round / std::max(r, 1e-9)) * DIAGONAL[q][0];
      const double cy = (m_round - (m_round - ay) * m_round / std::max(r, 1e-9)) * DIAGONAL[q][1];
      if (r > m_round) {
        inside = !m_on[q];
        distance = r - m_round;
      } else if (m_round - r < distance) {
        distance = m_round - r;
      } else {
        continue;
      }
      nearX = cx;
      nearY = cy;
    }
    Probe p;
    p.wander = wanderAt(along, second);
    p.s = (inside ? distance : -distance) - p.wander;
    // The outward normal: from the point to the edge inside the kind, away
    // from it outside.
    double vx = dx - nearX, vy = dy - nearY;
    if (inside) vx = -vx, vy = -vy;
    const double length = std::hypot(vx, vy);
    if (length > 1e-6) {
      p.nx = vx / length;
      p.ny = vy / length;
    } else {
      // On the line itself: the normal of the quadrants about it.
      p.nx = 0;
      p.ny = 1;
    }
    return p;
  }

 private:
  static std::size_t quadrant(double dx, double dy) { return dy < 0 ? (dx < 0 ? 0 : 1) : (dx < 0 ? 3 : 2); }

  double wanderAt(double along, bool second) const {
    const double t = std::clamp(along, 0.0, 16.0);
    const double middle = m_straight && second ? m_second : m_first;
    const double base =
        t < 8 ? easeBetween(m_corner, middle, t / 8) : easeBetween(middle, m_pin, (t - 8) / 8);
    // A ragged fringe on the shape, gone at both ends.
    const double fringe =
        (ground::tileNoise(t / 32, second ? 0.5 : 0, 4, m_seed, 2) - 0.5) * 1.4 * std::sin(t / 16 * M_PI);
    return std::max(0.5, (base + fringe) * m_scale);
  }

  std::array<bool, 4> m_on{};
  double m_mid;
  double m_round;
  double m_pin;
  double m_scale;
  bool m_ownCornersOnly = false;
  bool m_straight = false;
  double m_corner = 0, m_first = 0, m_second = 0;
  std::uint32_t m_seed = 0;
};

// The texture of an upland kind at a point of the map (units of tiles),
// as its Wang tiles show it away from their middles.
Colour soilAt(const Soil& soil, std::uint32_t kindSeed, double u, double t) {
  const double n = ground::tileNoise(u, t, 3, kindSeed, 3);
  const double fine = ground::tileNoise(u, t, 16, kindSeed + 5, 1);
  const double patch = ground::tileNoise(u, t, 2, kindSeed + 9, 1);
  const Colour c = kit::mix(soil.low, soil.high, clamp01((n - 0.5) * 2.2 + 0.5 + (fine - 0.5) * soil.grain));
  return kit::mix(c, soil.patch, clamp01(patch - 0.5) * 0.6);
}

// The strip between two upland kinds that meet at a tile edge: the edge
// between them wanders up to five units off the tile line and back to it at
// both ends of the strip, where the next strip or corner takes over; each
// side is painted in its kind's texture, with a crisp border and a fine
// dark seam, only where the wandering edge moves off the tiles' own; the
// strip fades into the tiles beyond that. Three shapes, by the id's variant.
void paintStrip(cairo_t* cr, const PaintJob& job) {
  const std::string kindA(job.recipe.arg(0, "grass")), kindB(job.recipe.arg(1, "snow"));
  const Soil a = soilOf(kindA), b = soilOf(kindB);
  const std::uint32_t seedA = kit::seedOf(kindA), seedB = kit::seedOf(kindB);
  const bool vertical = job.width < job.height;
  const double w = job.width, h = job.height;
  const double half = (vertical ? w : h) / 2, length = vertical ? h : w;
  const int variant = pieceVariant(job.entry.id);
  const std::uint32_t seed = kit::seedOf(job.entry.id);
  // The wander along the strip: a bulge to one side, to the other, or an S,
  // shallow, so that a run of strips reads as one edge that wanders a little
  // rather than a row of scallops, one a tile.
  const auto offset = [&](double t) {
    const double f = std::clamp(t / length, 0.0, 1.0);
    // Level with the tile line at both ends, so that strips and corners
    // meeting there join without a kink.
    const double bend = std::sin(f * M_PI) * std::sin(f * M_PI);
    double o = variant == 0   ? 9.5 * bend
               : variant == 1 ? -9.5 * bend
                              : 11.5 * std::sin(f * 2 * M_PI) * std::sin(f * M_PI);
    o += (ground::tileNoise(f, 0.25, 6, seed, 2) - 0.5) * 4 * bend;
    return std::clamp(o, -(half - 3), half - 3);
  };
  constexpr double MARGIN = 3, FADE = 2;
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const double across = (vertical ? x : y) - half, along = vertical ? y : x;
    const double o = offset(along);
    // The strip's margin beyond the stretch it must cover shrinks to nothing
    // at the ends, where the edge is back on the tile line.
    const double ends = std::clamp(std::min(along, length - along) / 6, 0.0, 1.0);
    const double lo = std::min(0.0, o), hi = std::max(0.0, o);
    const double outside = across < lo ? lo - across : across > hi ? across - hi : 0;
    const double alpha = clamp01(1 - (outside - MARGIN * ends) / FADE) * (outside > 0 ? ends : 1);
    if (alpha <= 0) return Colour{0, 0, 0, 0};
    // The map's units of tiles at this point, for the kinds' textures.
    const double u = vertical ? across / 32 : along / 32, t = vertical ? along / 32 : across / 32;
    const double side = clamp01((across - o) / 0.5 + 0.5);  // 0 kind a, 1 kind b, over one pixel
    Colour c = kit::mix(soilAt(a, seedA, u, t), soilAt(b, seedB, u, t), side);
    // The seam: a thin shade on the edge, the lower-right side of it darker.
    const double seam = std::abs(across - o);
    if (seam < 0.7) c = kit::darker(c, 0.28 * (1 - seam / 0.7) + 0.06);
    return kit::withAlpha(c, alpha);
  });
}

// The shapes of the wall and shore pieces: their edges pinned where the
// pieces meet (this far in from the tile line), rounded at lone corners.
constexpr double WALL_PIN = 5, WALL_ROUND = 5;
constexpr double SHORE_PIN = 4, SHORE_ROUND = 11;

// A wall piece of the upland at a grid corner. The upland's edge wanders in
// from the tile line; below its lower edges a rock face drops toward the
// viewer, at least twelve units tall, with strata, a lit brink and a dark
// foot of rubble, and casts a shadow onto the low ground below; its eastern
// edges show a narrower shaded side face with its shadow, standing in front
// of the lower face where the two meet; its upper and western edges, lit
// from the upper left, a bright lip over an earth bank and a band of scree.
// Each edge draws its own features, rounded about the corner's end; the
// piece reaches below its corner for the face and shadow (the catalogue's
// anchor keeps its corner on the grid corner).
void paintCliff(cairo_t* cr, const PaintJob& job) {
  const std::string key(job.recipe.arg(0, "uurr"));
  const double w = job.width, h = job.height,
               mid = w / 2;  // the corner: the anchor, a half-width in from the top
  const kit::Palette& stone = kit::palette("stone");
  const Colour face = kit::mix(rgb(0x7A6850), stone.base, 0.25), faceDark = rgb(0x2E241C);
  const Colour brink = rgb(0xC8B690), bank = rgb(0x8A785C), outline = rgb(0x1A140E), scree = rgb(0x5A4E40);
  constexpr double SIDE = 3.5, FOOT = 2, SHADOW = 8, SIDE_SHADOW = 4, SCREE = 2.5;
  const std::uint32_t seed = kit::seedOf("cliff");
  const CornerEdge upland(key, 'u', mid, pieceVariant(job.entry.id), WALL_ROUND, WALL_PIN, 1);
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const double s = upland.probe(x, y).s;
    if (s > 0.9) return Colour{0, 0, 0, 0};  // the upland's own tiles show
    const double grain = ground::tileNoise((x + mid) / 32, (y + mid) / 32, 8, seed + 5, 2);
    const double rubble = ground::tileNoise((x + mid) / 32, (y + mid) / 32, 16, seed + 9, 1);
    // What each edge puts here: the first face found wins (the side faces
    // stand in front of the lower face, the banks in front of both), then
    // rubble and scree, then the darkest shadow.
    Colour side{0, 0, 0, 0}, bankHere{0, 0, 0, 0}, lower{0, 0, 0, 0}, foot{0, 0, 0, 0};
    double shade = 0, screeAlpha = 0;
    bool litEdge = false;
    // The nearest edge of each facing.
    std::array<CornerEdge::ArmProbe, 4> nearest{};
    for (int arm = 0; arm < 4; ++arm) {
      const CornerEdge::ArmProbe p = upland.probeArm(x, y, arm);
      auto& best = nearest[static_cast<std::size_t>(p.facing)];
      if (p.edge && p.s < 99 && (!best.edge || p.s > best.s)) best = p;
    }
    for (const CornerEdge::ArmProbe& p : nearest) {
      if (!p.edge) continue;
      const double depth = -p.s;  // below or beside the brink, away from the upland
      if (depth < -0.9) continue;
      switch (p.facing) {
        case CornerEdge::Facing::South: {
          // The face drops further where the brink lies deeper in the
          // upland, so that its foot always lies below the tile line.
          const double drop = std::max(12 + 0.6 * p.wander, 0.0);
          if (depth <= drop) {
            if (depth < 1.3) {
              lower = brink;
            } else {
              const double f = depth / drop;
              const double strata = 0.5 + 0.5 * std::sin(depth * 1.7 + grain * 3.5);
              const double crack = ground::tileNoise((x + mid) / 32, 0.3, 24, seed + 11, 1);
              Colour c = kit::mix(face, faceDark, 0.15 + f * 0.55 + strata * 0.18 + (grain - 0.5) * 0.2);
              if (strata > 0.93) c = kit::darker(c, 0.25);
              if (crack > 0.72) c = kit::darker(c, (crack - 0.72) * 1.6);
              lower = c;
            }
          } else if (depth <= drop + FOOT) {
            foot = kit::mix(faceDark, rgb(0x120E0A), 0.3 + rubble * 0.4);
          } else {
            shade = std::max(shade, 0.55 * (1 - (depth - drop - FOOT) / SHADOW));
          }
          break;
        }
        case CornerEdge::Facing::East: {
          const double drop = std::max(p.wander + SIDE, 0.0);
          if (depth <= drop) {
            side = depth < 1.0 ? kit::mix(brink, face, 0.5)
                               : kit::mix(face, faceDark, 0.5 + depth / drop * 0.3 + (grain - 0.5) * 0.25);
          } else if (depth <= drop + FOOT * 0.75) {
            foot = kit::mix(faceDark, rgb(0x120E0A), 0.3 + rubble * 0.4);
          } else {
            shade = std::max(shade, 0.5 * (1 - (depth - drop - FOOT * 0.75) / SIDE_SHADOW));
          }
          break;
        }
        default: {
          // The bank reaches from the brink a little past the tile line.
          litEdge = true;
          const double drop = std::max(p.wander + 1.5, 0.0);
          if (depth <= drop) {
            const double f = depth / std::max(drop, 1.0);
            bankHere = depth < 1.3 ? kit::lighter(brink, 0.2)
                                   : kit::mix(kit::mix(brink, bank, std::min(1.0, f * 1.6)),
                                              kit::darker(bank, 0.25), grain * 0.5);
          } else {
            screeAlpha = std::max(screeAlpha, clamp01(1 - (depth - drop) / SCREE));
          }
          break;
        }
      }
    }
    if (s > 0) {
      // The outline along the brink, lighter on the lit edges.
      return kit::withAlpha(kit::mix(outline, brink, litEdge ? 0.6 : 0), 0.55 + 0.45 * (1 - s / 0.9));
    }
    if (bankHere.a > 0) return bankHere;
    if (side.a > 0) return side;
    if (lower.a > 0) return lower;
    if (foot.a > 0) return foot;
    const Colour loose = kit::mix(scree, kit::darker(scree, 0.4), rubble);
    if (screeAlpha > 0 && screeAlpha >= shade) return kit::withAlpha(loose, screeAlpha);
    if (shade > 0) return kit::withAlpha(rgb(0x0A0705), shade);
    return Colour{0, 0, 0, 0};
  });
}

// A shore piece of the water at a grid corner: the waterline wanders in
// from the tile line, its lone corners rounded; a band of wet then dry sand
// lies on the land beside it, over the water's own edge; shallow water
// lightens along the line under foam that laps in and out over the frames.
void paintShore(cairo_t* cr, const PaintJob& job) {
  const std::string key(job.recipe.arg(0, "rrww"));
  const double w = job.width, h = job.height, mid = w / 2;
  const int frames = std::max(job.entry.frames, 1);
  const double phase = job.frame > 0 ? 2 * M_PI * (job.frame - 1) / frames : 0;
  const std::uint32_t seed = kit::seedOf("shore");
  const CornerEdge water(key, 'w', mid, pieceVariant(job.entry.id), SHORE_ROUND, SHORE_PIN, 0.9);
  const Colour wetSand = rgb(0x6E5A3E), drySand = rgb(0xB09A6E), line = rgb(0x1E1A14);
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const CornerEdge::Probe p = water.probe(x, y);
    const double s = p.s;
    const double n = ground::tileNoise((x + mid) / 32, (y + mid) / 32, 4, seed + 3, 2);
    const double fine = ground::tileNoise((x + mid) / 32, (y + mid) / 32, 16, seed + 7, 1);
    if (s >= 0) {
      constexpr double SHALLOW = 4.5, FADE = 2;
      if (s > SHALLOW + FADE) return Colour{0, 0, 0, 0};
      Colour c = kit::mix(rgb(0x3C7480), rgb(0x163A4A), clamp01(s / SHALLOW) * 0.85 + (n - 0.5) * 0.3);
      // Foam: a line that laps in and out along the shore, and a few flecks behind it.
      const double reach = 1.4 + 1.1 * std::sin(phase + (x + y) * 0.35 + n * 4);
      const double foam =
          clamp01(1 - std::abs(s - reach * 0.6) / 0.9) * (0.55 + 0.35 * std::sin(phase * 2 + n * 9));
      const double fleck = fine > 0.68 && s < reach + 1.5 ? 0.5 : 0;
      c = kit::mix(c, rgb(0xE4F2F2), clamp01(std::max(foam, fleck)));
      return kit::withAlpha(c, s <= SHALLOW ? 1.0 : 1 - (s - SHALLOW) / FADE);
    }
    const double d = -s;
    if (d < 0.7) return line;  // the waterline
    // The sand reaches past the tile line (over the water's enlarged edge).
    const double band = p.wander + 4;
    if (d <= band) {
      Colour c = kit::mix(wetSand, drySand, clamp01((d - 0.7) / band * 1.3) + (n - 0.5) * 0.3);
      if (fine > 0.75) c = kit::darker(c, 0.2);  // pebbles
      return c;
    }
    if (d <= band + 3) return kit::withAlpha(drySand, 0.8 * (1 - (d - band) / 3));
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
    Colour c =
        kit::mix(rgb(0x0A2230), rgb(0x25586C), clamp01(n * 0.9 + ripple * 0.22 + fine * 0.1 - deep * 0.25));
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

// The path traced so far outlined in a darker tone (by `darker`, `width`
// wide), then filled with the tone lit from the upper left about (lx, ly)
// over `reach`.
void outlineAndLight(cairo_t* cr, Colour tone, double darker, double width, double lx, double ly,
                     double reach) {
  cairo_path_t* path = cairo_copy_path(cr);
  kit::setColour(cr, kit::darker(tone, darker));
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
  kit::radialGradient(cr, lx, ly, 0, reach,
                      {{0, kit::lighter(tone, 0.3)}, {0.6, tone}, {1, kit::darker(tone, 0.35)}});
  cairo_fill(cr);
}

// A forest plot: a copse of three to seven trees over the plot's two by two
// tiles, each on its shadow to the lower right, with a trunk under a
// canopy lit from the upper left. The species follows the ground: "green"
// broadleaves on grass, "red" stone pines on rock, "blue" snowy firs, "dry"
// a few thorn trees of the dry lands, crooked bare limbs with thin tufts of
// olive-grey leaves.
void paintForest(cairo_t* cr, const PaintJob& job) {
  const std::string kind(job.recipe.arg(0, "green"));
  const double w = job.width, h = job.height;
  const std::uint32_t seed = kit::seedOf(job.entry.id);
  const Colour leaf = rgb(job.entry.colour);
  const bool dry = kind == "dry";
  const Colour bark = kind == "red" ? rgb(0x6A3A22) : dry ? rgb(0x5E5044) : rgb(0x4A3222);
  struct Tree {
    double x, y, r;  // the trunk's foot and the canopy's radius
  };
  const int wanted =
      dry ? 2 + static_cast<int>(kit::unit(seed, 1) * 3) : 3 + static_cast<int>(kit::unit(seed, 1) * 5);
  std::vector<Tree> trees;
  // The largest tree stands near the middle; the rest gather about it
  // without hiding one another.
  trees.push_back({w / 2 + (kit::unit(seed, 2) - 0.5) * 10, h * 0.55 + (kit::unit(seed, 3) - 0.5) * 8,
                   15 + kit::unit(seed, 4) * 2});
  for (int attempt = 0; attempt < 60 && static_cast<int>(trees.size()) < wanted; ++attempt) {
    const double r = 9.5 + kit::unit(seed, attempt, 3) * 4.5;
    const Tree t{r + 2 + kit::unit(seed, attempt, 4) * (w - 2 * r - 8),
                 r * 1.6 + 2 + kit::unit(seed, attempt, 5) * (h - r * 1.6 - 8), r};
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
    // The thin crowns of the dry land let most of the sun through.
    kit::setColour(cr, rgb(0x000000, dry ? 0.24 : 0.38));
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
    } else if (dry) {
      // Crooked limbs from the crown's middle, outlined, each forked once;
      // tufts of leaves on some of their ends only.
      const int limbs = 5 + static_cast<int>(kit::unit(seed, n, 7) * 2);
      std::vector<std::array<double, 2>> ends;
      for (int l = 0; l < limbs; ++l) {
        const double a = l * 2 * M_PI / limbs + (kit::unit(seed, n, 8 + l) - 0.5) * 0.8;
        const double len = t.r * (0.6 + 0.35 * kit::unit(seed, n, 16 + l));
        const double bend = (kit::unit(seed, n, 24 + l) - 0.5) * 0.7;
        const double mx = cx + std::cos(a) * len * 0.5, my = cy + std::sin(a) * len * 0.45;
        const double ex = cx + std::cos(a + bend) * len, ey = cy + std::sin(a + bend) * len * 0.85;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, mx, my);
        cairo_line_to(cr, ex, ey);
        cairo_move_to(cr, mx, my);
        cairo_line_to(cr, mx + std::cos(a - bend - 0.6) * len * 0.4,
                      my + std::sin(a - bend - 0.6) * len * 0.35);
        ends.push_back({ex, ey});
      }
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_path_t* limbPath = cairo_copy_path(cr);
      kit::setColour(cr, rgb(0x1E1712));
      cairo_set_line_width(cr, 2.6);
      cairo_stroke(cr);
      cairo_append_path(cr, limbPath);
      cairo_path_destroy(limbPath);
      kit::setColour(cr, kit::lighter(bark, 0.25));
      cairo_set_line_width(cr, 1.3);
      cairo_stroke(cr);
      for (std::size_t e = 0; e < ends.size(); ++e) {
        if (kit::unit(seed, n, 40 + static_cast<std::uint32_t>(e)) < 0.4) continue;
        const double rr = t.r * (0.22 + 0.1 * kit::unit(seed, n, 50 + static_cast<std::uint32_t>(e)));
        cairo_save(cr);
        cairo_translate(cr, ends[e][0], ends[e][1]);
        cairo_scale(cr, 1, 0.75);
        cairo_arc(cr, 0, 0, rr, 0, 2 * M_PI);
        cairo_restore(cr);
        outlineAndLight(cr, tone, 0.6, 0.9, ends[e][0] - rr * 0.4, ends[e][1] - rr * 0.4, rr * 1.3);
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
        kit::fillAndOutline(cr, kit::lighter(tone, ring * 0.12), kit::darker(tone, 0.7),
                            ring == 0 ? 1.2 : 0.5);
      }
      for (int s = 0; s < 3; ++s) {
        const double a = -2.4 + s * 0.55;
        const double rr = t.r * (0.75 - s * 0.18);
        cairo_arc(cr, cx + std::cos(a) * rr * 0.7, cy + std::sin(a) * rr * 0.7, t.r * (0.26 - s * 0.05), 0,
                  2 * M_PI);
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
      const double x = cx + (i == 0 ? 0 : (kit::unit(seed, i, 3) - 0.5) * (w - 6)),
                   y = cy + (i == 0 ? 0 : (kit::unit(seed, i, 4) - 0.5) * (h - 6));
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
      cairo_rel_curve_to(cr, 0, -len * 0.5, std::cos(a) * len * 0.5, std::sin(a) * len * 0.8,
                         std::cos(a) * len, std::sin(a) * len);
      kit::setColour(cr, kit::mix(kit::darker(tone, 0.35), kit::lighter(tone, 0.25), kit::unit(seed, b, 4)));
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
    if (kind == "flower") {
      const Colour petal = kit::unit(seed, 9) < 0.5 ? rgb(0xF4F0E0) : rgb(0xF0D040);
      for (int f = 0; f < 4; ++f) {
        const double x = cx + (kit::unit(seed, f, 5) - 0.5) * (w - 5),
                     y = cy + (kit::unit(seed, f, 6) - 0.6) * (h - 6);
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
    outlineAndLight(cr, tone, 0.7, 1.2, cx - r * 0.4, cy - r * 0.5, r * 1.3);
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
  kit::softShadow(
      cr, [&](cairo_t* c) { kit::roundedRect(c, inset, inset, w - 2 * inset, h - 2 * inset, 8); }, 3, 4, 3,
      0.5);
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

// A holy place, one of the tiles about a sacred stone: a soft glow twice a
// tile across that fades to nothing toward its rim, so that the glows of
// neighbouring tiles merge into one consecrated area whose outer edge
// fades, and one or two runes laid on the ground somewhere in the tile with
// a few motes of light. Every frame is another set of runes: the map shows
// the frame a hash of the tile picks, so no two neighbours look alike.
void paintHoly(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2;
  const auto variant = static_cast<std::uint32_t>(std::max(job.frame, 1));
  const std::uint32_t seed = kit::seedOf("holy") + 131u * variant;
  const Colour light = rgb(job.entry.colour);
  // The glow: a bell about the tile's middle, wide enough that the bells of
  // a grid of tiles add up to an even light (it ripples by a few hundredths
  // from a tile's middle to its corners), narrowed to nothing at the
  // picture's edge.
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const double r = std::hypot(x - cx, y - cy);
    const double window = std::pow(clamp01(1 - (r / (w / 2)) * (r / (w / 2))), 2);
    const double bell = std::exp(-r * r / (2 * 14.0 * 14.0)) * window;
    const double shimmer = ground::tileNoise(x / w, y / h, 4, seed, 2);
    return kit::withAlpha(kit::mix(light, rgb(0xFFF8E0), shimmer * 0.5),
                          0.34 * bell * (0.85 + 0.3 * shimmer));
  });
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const int runes = 1 + static_cast<int>(kit::unit(seed, 1) * 2);
  for (int i = 0; i < runes; ++i) {
    const double rx = cx + (kit::unit(seed, i, 2) - 0.5) * 22, ry = cy + (kit::unit(seed, i, 3) - 0.5) * 22;
    const double size = 3 + kit::unit(seed, i, 4) * 1.6;
    const double turn = (kit::unit(seed, i, 5) - 0.5) * 1.2;
    // A rune: a stave and two or three twigs or a hook, from a hash.
    const auto glyph = [&](cairo_t* c) {
      cairo_save(c);
      cairo_translate(c, rx, ry);
      cairo_rotate(c, turn);
      cairo_move_to(c, 0, -size);
      cairo_line_to(c, 0, size);
      const int twigs = 2 + static_cast<int>(kit::unit(seed, i, 6) * 2);
      for (int k = 0; k < twigs; ++k) {
        const double at = -size + (k + 0.5) * 2 * size / twigs;
        const double dir = kit::unit(seed, i, 7 + k) < 0.5 ? -1 : 1;
        const double fall = (kit::unit(seed, i, 11 + k) - 0.3) * size;
        if (kit::unit(seed, i, 15 + k) < 0.25) {
          cairo_new_sub_path(c);
          cairo_arc(c, dir * size * 0.35, at, size * 0.35, 0, M_PI);
        } else {
          cairo_move_to(c, 0, at);
          cairo_line_to(c, dir * size * 0.8, at + fall);
        }
      }
      cairo_restore(c);
    };
    glyph(cr);
    kit::setColour(cr, kit::withAlpha(light, 0.3));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    glyph(cr);
    kit::setColour(cr, rgb(0xFFF2B0, 0.85));
    cairo_set_line_width(cr, 0.75);
    cairo_stroke(cr);
  }
  for (int m = 0; m < 3; ++m) {
    const double mx = cx + (kit::unit(seed, m, 30) - 0.5) * 28, my = cy + (kit::unit(seed, m, 31) - 0.5) * 28;
    kit::radialGradient(cr, mx, my, 0, 1.6, {{0, rgb(0xFFFCE8, 0.8)}, {1, rgb(0xFFF0B0, 0)}});
    cairo_arc(cr, mx, my, 1.6, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// The fog strips beside the map: the edge of a dark wood in mist. From the
// map's edge (the strip's left side) the mist thickens over a few tiles'
// width, the crowns of a dark wood stand in it, and beyond them lies the
// dark; wisps roll upwards over the frames. Every wave and every crown is a
// whole number of periods over the strip's height and over the frames, so
// strips stacked in a column meet without a seam and the animation loops.
void paintFog(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const Colour deep = rgb(0x0C0E10), pale = kit::mix(rgb(job.entry.colour), rgb(0xB8C0CC), 0.3);
  const Colour crownDark = rgb(0x0C130E), crownLit = rgb(0x203024);
  const int frames = std::max(job.entry.frames, 1);
  const double t = job.frame > 0 ? double(job.frame - 1) / frames : 0;
  const double tau = 2 * M_PI;
  const std::uint32_t seed = kit::seedOf("fogwood");
  struct Crown {
    double x, y, r;
  };
  // Crowns in two rows, the nearer smaller; their places wrap over the height.
  std::vector<Crown> crowns;
  for (int row = 0; row < 2; ++row) {
    const int count = row == 0 ? 9 : 7;
    for (int i = 0; i < count; ++i) {
      const double r = (row == 0 ? 7.5 : 11) + kit::unit(seed, row * 20 + i, 1) * 4;
      crowns.push_back({(row == 0 ? 0.2 : 0.36) * w + (kit::unit(seed, row * 20 + i, 2) - 0.5) * 10,
                        (i + kit::unit(seed, row * 20 + i, 3) * 0.6) * h / count, r});
    }
  }
  ground::pixelField(cr, 0, 0, w, h, ART_SCALE, [&](double x, double y) {
    const double u = x / w, v = y / h;
    const double ramp = clamp01((u - 0.02) / 0.2);
    const double density = ramp * ramp * (3 - 2 * ramp);
    const double wisp = 0.5 + 0.25 * std::sin(tau * (2 * v + t) + 5 * u) +
                        0.25 * std::sin(tau * (3 * v - 2 * t) - 7 * u + 1.3);
    // The wood: the nearest crown over this point, lit from its upper left.
    double cover = 0, litSide = 0;
    for (const Crown& c : crowns) {
      for (int wrap = -1; wrap <= 1; ++wrap) {
        const double dy = y - (c.y + wrap * h), dx = x - c.x;
        const double r = std::hypot(dx, dy);
        const double lumpy = c.r * (0.85 + 0.15 * std::sin(std::atan2(dy, dx) * 5 + c.y));
        if (r < lumpy) {
          const double k = clamp01((lumpy - r) / 1.2);
          if (k > cover) {
            cover = k;
            litSide = clamp01(0.5 - (dx + dy) / (2.5 * c.r));
          }
        }
      }
    }
    // Beyond the crowns the wood's floor lies in the dark.
    const double far = clamp01((u - 0.28) / 0.22);
    Colour c = kit::mix(deep, pale, clamp01(wisp * 0.45 * (1.1 - u) * (1 - far)));
    // Wisps thin the mist only where it is still thickening.
    double alpha = ramp >= 1 ? 1.0 : clamp01(density * (0.85 + 0.15 * wisp));
    if (cover > 0) {
      const Colour crown = kit::mix(crownDark, crownLit, litSide * (1 - far * 0.7));
      // Mist lies over the nearer crowns, less over the farther.
      const Colour misted = kit::mix(crown, pale, clamp01(wisp * 0.3 * (1 - u * 2.6)));
      c = kit::mix(c, misted, cover);
      alpha = std::max(alpha, cover * clamp01(0.7 + u * 3));
    }
    alpha = std::max(alpha, far);
    return kit::withAlpha(c, alpha);
  });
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
      const double bx = w * (0.3 + 0.2 * i) + (kit::unit(seed, i) - 0.5) * 4,
                   by = h * 0.72 + (kit::unit(seed, i, 1) - 0.5) * 4;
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
  const std::array<Rock, 3> rocks{
      {{w * 0.42, h * 0.55, w * 0.26}, {w * 0.68, h * 0.62, w * 0.17}, {w * 0.3, h * 0.72, w * 0.13}}};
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
  table.emplace("forest", paintForest);
  table.emplace("highground", paintHighGround);
  table.emplace("holy", paintHoly);
  table.emplace("fog", paintFog);
  table.emplace("prop", paintProp);
  table.emplace("scatter", paintScatter);
}

}  // namespace tools::atlasgen
