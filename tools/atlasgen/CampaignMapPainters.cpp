// The campaign map: a painted landscape of the chapters' lands in the order
// of the campaign, the road from flag to flag, and the flags, their stars
// and the mark of a new level. The flags' places are read from the campaign
// map's layout table, so that the road runs under the flags the screen puts.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "atlasgen/DrawKit.h"
#include "atlasgen/GroundField.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace {

using kit::Colour;
using kit::rgb;

struct Point {
  double x = 0, y = 0;
};

// The flags of a layout of the campaign map table ("iPad", "iPhone",
// "iPhone5"), in level order.
std::vector<Point> flagsOf(const std::string& layout) {
  std::ifstream in(VELTMARK_SCRMAP_LAYOUT, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + VELTMARK_SCRMAP_LAYOUT);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const std::size_t start = all.find("\"" + layout + "\"");
  if (start == std::string::npos)
    throw std::runtime_error("the campaign map table has no layout \"" + layout + "\"");
  const std::size_t open = all.find('[', all.find("\"flags\"", start));
  const std::size_t close = all.find(']', open);
  const std::string list = all.substr(open, close - open);
  // Each flag reads {"x": <number>, "y": <number>}.
  std::vector<Point> flags;
  const auto numberAfter = [&list](const char* key, std::size_t from) {
    const std::size_t at = list.find(key, from);
    if (at == std::string::npos) return std::pair<double, std::size_t>{0, std::string::npos};
    const std::size_t colon = list.find(':', at);
    std::size_t used = 0;
    const double value = std::stod(list.substr(colon + 1), &used);
    return std::pair<double, std::size_t>{value, colon + 1 + used};
  };
  for (std::size_t at = list.find('{'); at != std::string::npos; at = list.find('{', at + 1)) {
    const auto [x, afterX] = numberAfter("\"x\"", at);
    if (afterX == std::string::npos) break;
    const auto [y, afterY] = numberAfter("\"y\"", afterX);
    if (afterY == std::string::npos) break;
    flags.push_back({x, y});
  }
  if (flags.empty()) throw std::runtime_error("the campaign map layout \"" + layout + "\" has no flags");
  return flags;
}

// The lands of the chapters, three levels each, in campaign order.
enum class Land { Meadow, Forest, Hills, Snow, Steppe, Marsh, Badlands, Volcanic };
constexpr std::array<Land, 8> LANDS = {Land::Meadow, Land::Forest, Land::Hills,    Land::Snow,
                                       Land::Steppe, Land::Marsh,  Land::Badlands, Land::Volcanic};

Land landOfFlag(std::size_t index) { return LANDS[std::min<std::size_t>(index / 3, LANDS.size() - 1)]; }

Colour landColour(Land land, double n, double fine) {
  switch (land) {
    case Land::Meadow:
      return kit::mix(rgb(0x5E8E36), rgb(0x9AB04E), n * 0.8 + fine * 0.2);
    case Land::Forest:
      return kit::mix(rgb(0x1E3E1C), rgb(0x3E6A2E), n * 0.7 + fine * 0.3);
    case Land::Hills:
      return kit::mix(rgb(0x6E6046), rgb(0xA8966C), n * 0.8 + fine * 0.2);
    case Land::Snow:
      return kit::mix(rgb(0xA8B8CC), rgb(0xF2F6FA), n * 0.8 + fine * 0.2);
    case Land::Steppe:
      return kit::mix(rgb(0xA88E58), rgb(0xDCC48A), n * 0.8 + fine * 0.2);
    case Land::Marsh:
      // Pools of dark water among reeds.
      if (n < 0.36) return kit::mix(rgb(0x1C2E30), rgb(0x2E4A48), fine);
      return kit::mix(rgb(0x3A4A2A), rgb(0x66703A), n * 0.7 + fine * 0.3);
    case Land::Badlands:
      return kit::mix(rgb(0x6A3424), rgb(0xA8643E), n * 0.8 + fine * 0.2);
    case Land::Volcanic: {
      // Cooled black rock with glowing cracks.
      const double crack = 1 - std::abs(n - 0.5) * 2;
      const Colour rock = kit::mix(rgb(0x1E1A1C), rgb(0x4A3E3E), fine);
      return crack > 0.96 ? kit::mix(rock, rgb(0xE06018), (crack - 0.96) / 0.04 * 0.8) : rock;
    }
  }
  return rgb(0x808080);
}

// The road through the flags: a smooth curve (Catmull-Rom), as points.
std::vector<Point> roadOf(const std::vector<Point>& flags) {
  std::vector<Point> road;
  const std::size_t n = flags.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Point p0 = flags[i == 0 ? 0 : i - 1], p1 = flags[i], p2 = flags[i + 1],
                p3 = flags[std::min(i + 2, n - 1)];
    for (int s = 0; s < 12; ++s) {
      const double t = s / 12.0, t2 = t * t, t3 = t2 * t;
      const auto at = [&](double a, double b, double c, double d) {
        return 0.5 *
               (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      road.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  road.push_back(flags.back());
  return road;
}

double distanceTo(const std::vector<Point>& points, double x, double y) {
  double best = 1e18;
  for (const Point& p : points) best = std::min(best, (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
  return std::sqrt(best);
}

void tracePath(cairo_t* cr, const std::vector<Point>& points) {
  cairo_new_path(cr);
  for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
}

// A thing of a land, standing at (x, y), `size` units tall.
void drawFeature(cairo_t* cr, Land land, double x, double y, double size, std::uint32_t seed) {
  const auto shadow = [&](double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x + rx * 0.4, y + ry * 0.3);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    kit::setColour(cr, rgb(0x000000, 0.3));
    cairo_fill(cr);
  };
  const auto mountain = [&](Colour body, Colour cap) {
    shadow(size * 0.7, size * 0.2);
    cairo_move_to(cr, x - size * 0.7, y);
    cairo_line_to(cr, x - size * 0.05, y - size);
    cairo_line_to(cr, x + size * 0.7, y);
    cairo_close_path(cr);
    kit::fillAndOutline(cr, body, kit::darker(body, 0.6), 1);
    cairo_move_to(cr, x - size * 0.05, y - size);
    cairo_line_to(cr, x + size * 0.7, y);
    cairo_line_to(cr, x + size * 0.1, y);
    cairo_close_path(cr);
    kit::setColour(cr, kit::withAlpha(rgb(0x000000), 0.25));
    cairo_fill(cr);
    cairo_move_to(cr, x - size * 0.05, y - size);
    cairo_line_to(cr, x - size * 0.27, y - size * 0.62);
    cairo_line_to(cr, x - size * 0.05, y - size * 0.7);
    cairo_line_to(cr, x + size * 0.2, y - size * 0.6);
    cairo_close_path(cr);
    kit::setColour(cr, cap);
    cairo_fill(cr);
  };
  const auto tree = [&](Colour leaf, bool fir) {
    shadow(size * 0.35, size * 0.14);
    if (fir) {
      cairo_move_to(cr, x, y - size);
      cairo_line_to(cr, x + size * 0.32, y - size * 0.1);
      cairo_line_to(cr, x - size * 0.32, y - size * 0.1);
      cairo_close_path(cr);
    } else {
      cairo_arc(cr, x, y - size * 0.5, size * 0.36, 0, 2 * M_PI);
    }
    kit::fillAndOutline(cr, leaf, kit::darker(leaf, 0.65), 0.8);
    cairo_arc(cr, x - size * 0.1, y - size * (fir ? 0.5 : 0.6), size * 0.12, 0, 2 * M_PI);
    kit::setColour(cr, kit::withAlpha(kit::lighter(leaf, 0.4), 0.6));
    cairo_fill(cr);
  };
  const double pick = kit::unit(seed, 77);
  switch (land) {
    case Land::Meadow:
      if (pick < 0.35)
        tree(rgb(0x4A7A2E), false);
      else {
        for (int i = 0; i < 3; ++i) {
          cairo_arc(cr, x + (i - 1) * 2.2, y - 1, 0.9, 0, 2 * M_PI);
          kit::setColour(cr, i == 1 ? rgb(0xF0D040) : rgb(0xF4F0E0));
          cairo_fill(cr);
        }
      }
      break;
    case Land::Forest:
      tree(kit::mix(rgb(0x1E4A1E), rgb(0x2E6A2A), pick), pick > 0.5);
      break;
    case Land::Hills:
      if (pick < 0.6)
        mountain(rgb(0x8A7A58), rgb(0xB8A880));
      else
        tree(rgb(0x3A5A2A), true);
      break;
    case Land::Snow:
      if (pick < 0.55)
        mountain(rgb(0x8A98AC), rgb(0xFFFFFF));
      else
        tree(rgb(0x2A4A44), true);
      break;
    case Land::Steppe:
      // A dune's crest or a dry bush.
      cairo_move_to(cr, x - size * 0.6, y);
      cairo_curve_to(cr, x - size * 0.2, y - size * 0.35, x + size * 0.2, y - size * 0.35, x + size * 0.6, y);
      kit::setColour(cr, rgb(0x8A6E3A, 0.6));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      break;
    case Land::Marsh:
      for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, x + (i - 1.5) * 1.8, y);
        cairo_line_to(cr, x + (i - 1.5) * 2.4, y - size * (0.4 + 0.15 * (i % 2)));
      }
      kit::setColour(cr, rgb(0x7A8A3A));
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
      break;
    case Land::Badlands:
      if (pick < 0.5)
        mountain(rgb(0x8A4A2E), rgb(0xB8704A));
      else {
        cairo_arc(cr, x, y - 2, size * 0.18, 0, 2 * M_PI);
        kit::fillAndOutline(cr, rgb(0x7A5A44), rgb(0x2A1A10), 0.8);
      }
      break;
    case Land::Volcanic:
      if (pick < 0.45) {
        mountain(rgb(0x3A3034), rgb(0x2A2024));
        cairo_arc(cr, x - size * 0.05, y - size, size * 0.16, 0, 2 * M_PI);
        kit::setColour(cr, rgb(0xF06A20, 0.85));
        cairo_fill(cr);
      } else {
        cairo_arc(cr, x, y - 2, size * 0.16, 0, 2 * M_PI);
        kit::fillAndOutline(cr, rgb(0x2A2426), rgb(0x0A0808), 0.8);
      }
      break;
  }
}

// The landscape of a layout, drawn on cr (design units).
void paintLandscape(cairo_t* cr, const PaintJob& job, double w, double h) {
  const std::vector<Point> flags = flagsOf(std::string(job.recipe.text("layout", "iPad")));
  const double scale = w / 1024.0;  // the phone layouts are the same map drawn smaller
  const std::vector<Point> road = roadOf(flags);
  const std::uint32_t seed = kit::seedOf("campaign map");
  const double softness = 22 * scale;
  const auto landWeights = [&](double x, double y, std::array<double, 8>& weights) {
    weights.fill(0);
    double nearest = 1e18;
    std::vector<double> d(flags.size());
    // Lands' borders wander with the noise.
    const double wx =
        x + (kit::fractalNoise(x / (90 * scale), y / (90 * scale), seed + 3, 2) - 0.5) * 80 * scale;
    const double wy =
        y + (kit::fractalNoise(x / (90 * scale), y / (90 * scale), seed + 4, 2) - 0.5) * 80 * scale;
    for (std::size_t i = 0; i < flags.size(); ++i) {
      d[i] = std::hypot(flags[i].x - wx, flags[i].y - wy);
      nearest = std::min(nearest, d[i]);
    }
    for (std::size_t i = 0; i < flags.size(); ++i)
      weights[static_cast<std::size_t>(landOfFlag(i))] += std::exp(-(d[i] - nearest) / softness);
  };
  ground::pixelField(
      cr, 0, 0, w, h, ART_SCALE,
      [&](double x, double y) {
        std::array<double, 8> weights{};
        landWeights(x, y, weights);
        const double n = kit::fractalNoise(x / (60 * scale), y / (60 * scale), seed, 4);
        const double fine = kit::fractalNoise(x / (9 * scale), y / (9 * scale), seed + 1, 2);
        double r = 0, g = 0, b = 0, total = 0;
        for (std::size_t l = 0; l < LANDS.size(); ++l) {
          if (weights[l] < 1e-3) continue;
          const Colour c = landColour(LANDS[l], n, fine);
          r += c.r * weights[l];
          g += c.g * weights[l];
          b += c.b * weights[l];
          total += weights[l];
        }
        Colour c{r / total, g / total, b / total, 1};
        // Darker towards the edges of the map.
        const double ex = std::min(x, w - x) / (w * 0.18), ey = std::min(y, h - y) / (h * 0.18);
        c = kit::darker(c, 0.45 * (1 - std::min(1.0, std::min(ex, ey))));
        return c;
      },
      4);

  // Things of the lands, on a jittered grid, off the road.
  const double cell = 26 * scale;
  int index = 0;
  for (double gy = cell / 2; gy < h; gy += cell) {
    for (double gx = cell / 2; gx < w; gx += cell, ++index) {
      const std::uint32_t s = kit::hash(seed, static_cast<std::uint32_t>(index));
      const double x = gx + (kit::unit(s, 1) - 0.5) * cell, y = gy + (kit::unit(s, 2) - 0.5) * cell;
      if (distanceTo(road, x, y) < 26 * scale || distanceTo(flags, x, y) < 40 * scale) continue;
      std::array<double, 8> weights{};
      landWeights(x, y, weights);
      const auto best = std::max_element(weights.begin(), weights.end()) - weights.begin();
      const Land land = LANDS[static_cast<std::size_t>(best)];
      if (kit::unit(s, 3) < (land == Land::Forest ? 0.15 : 0.45)) continue;
      const double size = (land == Land::Forest ? 16 : 18) * scale * (0.7 + kit::unit(s, 4) * 0.6);
      drawFeature(cr, land, x, y, size, s);
    }
  }

  // The road: a shadow, a dark edge, packed earth and a worn track.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_save(cr);
  cairo_translate(cr, 2 * scale, 3 * scale);
  tracePath(cr, road);
  kit::setColour(cr, rgb(0x000000, 0.3));
  cairo_set_line_width(cr, 14 * scale);
  cairo_stroke(cr);
  cairo_restore(cr);
  tracePath(cr, road);
  kit::setColour(cr, rgb(0x3A2A1A));
  cairo_set_line_width(cr, 13 * scale);
  cairo_stroke(cr);
  tracePath(cr, road);
  kit::setColour(cr, rgb(0xB89A68));
  cairo_set_line_width(cr, 10 * scale);
  cairo_stroke(cr);
  tracePath(cr, road);
  const double dash[] = {6 * scale, 7 * scale};
  cairo_set_dash(cr, dash, 2, 0);
  kit::setColour(cr, rgb(0x8A6A40, 0.8));
  cairo_set_line_width(cr, 2.5 * scale);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);

  // A trodden clearing under each flag.
  for (const Point& f : flags) {
    cairo_save(cr);
    cairo_translate(cr, f.x, f.y);
    cairo_scale(cr, 20 * scale, 9 * scale);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    kit::setColour(cr, rgb(0xC8AC78));
    cairo_fill_preserve(cr);
    kit::setColour(cr, rgb(0x3A2A1A, 0.8));
    cairo_set_line_width(cr, 1.2 * scale);
    cairo_stroke(cr);
  }
}

// The back of the campaign map: "layout=<name>" of the table, "dusk" for
// the darker second back. The landscape of a layout is painted once and
// kept for the other back of the same layout and size.
void paintCampaignMap(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  };
  static std::map<std::string, std::unique_ptr<cairo_surface_t, SurfaceDeleter>> landscapes;
  const std::string key =
      std::string(job.recipe.text("layout", "iPad")) + " " + std::to_string(w) + "x" + std::to_string(h);
  auto& landscape = landscapes[key];
  if (!landscape) {
    landscape.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w * ART_SCALE),
                                               static_cast<int>(h * ART_SCALE)));
    cairo_t* painter = cairo_create(landscape.get());
    cairo_scale(painter, ART_SCALE, ART_SCALE);
    paintLandscape(painter, job, w, h);
    cairo_destroy(painter);
  }
  cairo_save(cr);
  cairo_scale(cr, 1.0 / ART_SCALE, 1.0 / ART_SCALE);
  cairo_set_source_surface(cr, landscape.get(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  if (job.recipe.flag("dusk")) {
    cairo_rectangle(cr, 0, 0, w, h);
    kit::setColour(cr, rgb(0x101838, 0.45));
    cairo_fill(cr);
  }
}

// A level's flag on its pole, the bottom of the pole at the anchor:
// "over" lights it; "rise" raises the banner up the pole over the frames.
void paintFlag(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const Colour cloth = rgb(job.entry.colour);
  const kit::Palette& gold = kit::palette("gold");
  const double rise = job.recipe.flag("rise") ? std::min(1.0, job.progress() * 1.25) : 1;
  const double poleX = w * 0.3;
  // The shadow at the foot and the pole.
  cairo_save(cr);
  cairo_translate(cr, poleX + 4, h - 2);
  cairo_scale(cr, 9, 3);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  kit::setColour(cr, rgb(0x000000, 0.35));
  cairo_fill(cr);
  cairo_rectangle(cr, poleX - 1.3, 5, 2.6, h - 7);
  kit::fillAndOutline(cr, rgb(0x6A4A2A), rgb(0x1A0E06), 1);
  cairo_arc(cr, poleX, 5, 2.6, 0, 2 * M_PI);
  kit::fillAndOutline(cr, gold.base, gold.outline, 1);
  // The banner, waving, swallow-tailed.
  const double top = 8 + (1 - rise) * (h - 26), bh = 20, bw = w * 0.62;
  cairo_move_to(cr, poleX + 1.3, top);
  cairo_curve_to(cr, poleX + bw * 0.4, top - 3, poleX + bw * 0.6, top + 3, poleX + bw, top);
  cairo_line_to(cr, poleX + bw * 0.8, top + bh * 0.5);
  cairo_line_to(cr, poleX + bw, top + bh);
  cairo_curve_to(cr, poleX + bw * 0.6, top + bh + 3, poleX + bw * 0.4, top + bh - 3, poleX + 1.3, top + bh);
  cairo_close_path(cr);
  cairo_path_t* banner = cairo_copy_path(cr);
  kit::linearGradient(cr, poleX, top, poleX + bw, top + bh,
                      {{0, kit::lighter(cloth, 0.25)}, {1, kit::darker(cloth, 0.3)}});
  cairo_fill(cr);
  cairo_append_path(cr, banner);
  kit::setColour(cr, gold.base);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_path_destroy(banner);
  // A crossed-swords mark on the cloth.
  const double mx = poleX + bw * 0.42, my = top + bh / 2;
  cairo_move_to(cr, mx - 4, my - 4);
  cairo_line_to(cr, mx + 4, my + 4);
  cairo_move_to(cr, mx + 4, my - 4);
  cairo_line_to(cr, mx - 4, my + 4);
  kit::setColour(cr, gold.light);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  if (job.recipe.flag("over")) {
    kit::radialGradient(cr, poleX + bw / 2, top + bh / 2, 0, w * 0.7,
                        {{0, rgb(0xFFE8A0, 0.35)}, {1, rgb(0xFFE8A0, 0)}});
    cairo_paint(cr);
  }
}

// A flag's stars: frame 1 to 4 shows 0 to 3 stars won, the rest empty.
void paintStars(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const Colour fill = rgb(job.entry.colour);
  const int won = std::max(0, job.frame - 1);
  for (int i = 0; i < 3; ++i) {
    const double cx = w / 2 + (i - 1) * (w / 3.2), cy = h / 2 + (i == 1 ? -0.5 : 0.8);
    kit::starPath(cr, cx, cy, h * 0.46);
    if (i < won) {
      kit::fillAndOutline(cr, fill, kit::darker(fill, 0.7), 1);
    } else {
      kit::fillAndOutline(cr, rgb(0x2A2A30, 0.7), rgb(0x0A0A0C), 1);
    }
  }
}

// The mark over a level just opened: a pulsing ring of light.
void paintNewMark(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const double pulse = 0.5 + 0.5 * std::sin(job.progress() * 2 * M_PI);
  const Colour c = rgb(job.entry.colour);
  kit::radialGradient(
      cr, w / 2, h / 2, 0, w / 2,
      {{0, kit::withAlpha(c, 0.6 + 0.3 * pulse)}, {0.5, kit::withAlpha(c, 0.3)}, {1, kit::withAlpha(c, 0)}});
  cairo_paint(cr);
  kit::starPath(cr, w / 2, h / 2, w * (0.28 + 0.06 * pulse));
  kit::fillAndOutline(cr, rgb(0xFFF6C0), kit::darker(c, 0.6), 1);
}

}  // namespace

void addCampaignMapPainters(PainterTable& table) {
  table.emplace("campaignmap", paintCampaignMap);
  table.emplace("flag", paintFlag);
  table.emplace("stars", paintStars);
  table.emplace("newmark", paintNewMark);
}

}  // namespace tools::atlasgen
