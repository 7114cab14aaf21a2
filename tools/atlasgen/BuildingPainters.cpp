// The dwarves' elevator, the buildings' capture icons and the walls on the
// obstacle plots. The other seizable buildings are rendered from their
// models (tools/render/scenes/buildings.py).
//
// The elevator's id names its level ("BuildingElevator3" is an elevator
// seized twice); level 1 stands whole in the neutral colours of the land,
// a seized one in the player's.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "atlasgen/ActorShapes.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace building_art {

using namespace kit;
using namespace shapes;

enum class Kind { Elevator };

struct KindName {
  std::string_view prefix;
  Kind kind;
};

// The id's prefix before the level.
constexpr KindName KINDS[] = {
    {"BuildingElevator", Kind::Elevator},
};

struct BuildingLook {
  Kind kind;
  int level;  // 1 whole, 2 and up seized
};

// The kind and level of a building id; false for ids of no building kind.
bool lookOf(std::string_view id, BuildingLook& look) {
  for (const auto& [prefix, kind] : KINDS) {
    if (!id.starts_with(prefix)) continue;
    std::string_view rest = id.substr(prefix.size());
    if (rest.starts_with("Effect")) return false;
    look.kind = kind;
    look.level = 1;
    if (rest.find("Seized") != std::string_view::npos) {
      look.level = 2;
    } else {
      for (char c : rest)
        if (std::isdigit(static_cast<unsigned char>(c))) look.level = c - '0';
    }
    return true;
  }
  return false;
}

// The colours a building wears: neutral stone and timber whole, the
// player's dark violet and ember once seized.
struct Dress {
  Colour wall, roof, trim, outline;
  bool seized;
};

Dress dressOf(const BuildingLook& look) {
  const Palette& stone = palette("stone");
  if (look.level <= 1)
    return {lighter(stone.base, 0.25), rgb(0x3A6AA8), palette("wood").light, stone.outline, false};
  return {darker(stone.base, 0.2), rgb(0x4A1838), rgb(0xE07020), rgb(0x120408), true};
}

void paintElevator(cairo_t* cr, const PaintJob& job, const Dress& d) {
  const double w = job.width, h = job.height;
  const int frame = std::max(1, job.frame), last = std::max(1, job.entry.frames);
  constexpr int SLIDE = 6;
  double open = 0;
  if (job.frame == 0)
    open = 0;
  else if (frame <= SLIDE)
    open = (frame - 1) / double(SLIDE - 1);
  else if (frame <= 90)
    open = 1;
  else
    open = std::max(0.0, 1 - (frame - 90) / double(std::max(1, last - 90)));
  const Palette& iron = palette("iron");
  cairo_rectangle(cr, 2, 2, w - 4, h - 3);
  fillAndOutline(cr, d.seized ? d.roof : iron.base, iron.outline, 1);
  cairo_rectangle(cr, 5, 6, w - 10, h - 7);
  setColour(cr, rgb(0x140E0A));
  cairo_fill(cr);
  // Lamp light inside.
  radialGradient(cr, w / 2, 8, 0, 12,
                 {{0, withAlpha(d.seized ? d.trim : rgb(0xFFE0A0), 0.7)}, {1, rgb(0, 0)}});
  cairo_rectangle(cr, 5, 6, w - 10, h - 7);
  cairo_fill(cr);
  const double half = (w - 10) / 2, shut = half * (1 - open);
  for (int side = 0; side < 2; ++side) {
    const double x = side == 0 ? 5 : w - 5 - shut;
    if (shut < 0.2) continue;
    cairo_rectangle(cr, x, 6, shut, h - 7);
    fillAndOutline(cr, iron.light, iron.outline, 0.6);
  }
  cairo_rectangle(cr, 1, 1, w - 2, 4);
  fillAndOutline(cr, d.seized ? d.roof : iron.dark, iron.outline, 0.8);
}

void paintBuilding(cairo_t* cr, const PaintJob& job) {
  BuildingLook look{};
  if (!lookOf(job.entry.id, look)) {
    paintPlaceholder(cr, job);
    return;
  }
  paintElevator(cr, job, dressOf(look));
}

// The capture icon under a building: a coin (gold) or a drop (mana), bright
// for a step taken (frame 1), a hollow ring for a step to take (frame 2).
// The outline of a capture icon: a coin, or a drop for mana.
void captureShape(cairo_t* cr, bool mana, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  if (mana) {
    cairo_move_to(cr, cx, cy - r * 1.05);
    cairo_curve_to(cr, cx + r * 0.35, cy - r * 0.45, cx + r * 0.95, cy + r * 0.05, cx + r * 0.85,
                   cy + r * 0.45);
    cairo_curve_to(cr, cx + r * 0.75, cy + r * 1.0, cx - r * 0.75, cy + r * 1.0, cx - r * 0.85,
                   cy + r * 0.45);
    cairo_curve_to(cr, cx - r * 0.95, cy + r * 0.05, cx - r * 0.35, cy - r * 0.45, cx, cy - r * 1.05);
    cairo_close_path(cr);
  } else {
    disc(cr, cx, cy, r);
  }
}

// A capture icon under a building: frame 2 a step still to take, a bright
// coin or mana drop lit from the upper left; frame 1 a step taken, an empty
// dark socket of the same shape, so a row reads as what seizing still pays.
void paintCaptureIcon(cairo_t* cr, const PaintJob& job) {
  const bool taken = job.frame <= 1;
  const Colour tint = rgb(job.entry.colour);
  const bool mana = job.entry.id.find("Mana") != std::string_view::npos;
  const double cx = job.width / 2, cy = job.height / 2, r = job.width / 2 - 0.8;
  captureShape(cr, mana, cx, cy, r);
  if (taken) {
    fillAndOutline(cr, rgb(0x1A1410, 0.75), rgb(0x0A0806, 0.9), 0.8);
    return;
  }
  cairo_path_t* shape = cairo_copy_path(cr);
  radialGradient(cr, cx - r * 0.35, cy - r * 0.4, 0, r * 1.5,
                 {{0, lighter(tint, 0.65)}, {0.5, tint}, {1, darker(tint, 0.4)}});
  cairo_fill(cr);
  if (!mana) {
    // The coin's raised rim.
    disc(cr, cx, cy, r * 0.62);
    setColour(cr, withAlpha(darker(tint, 0.45), 0.8));
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  }
  cairo_append_path(cr, shape);
  cairo_path_destroy(shape);
  setColour(cr, darker(tint, 0.7));
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // A glint on the upper left.
  disc(cr, cx - r * 0.35, cy - r * 0.3, r * 0.22);
  setColour(cr, rgb(0xFFFFFF, 0.8));
  cairo_fill(cr);
}

// The beacon of a building that can be seized now: its coin (or mana drop)
// pulsing in a soft glow over the building's corner, so it reads as "take
// me" in the same picture as the row under the building.
void paintCaptureBlink(cairo_t* cr, const PaintJob& job) {
  const Colour tint = rgb(job.entry.colour);
  const bool mana = job.entry.id.find("Mana") != std::string_view::npos;
  const double t = job.progress();
  const double pulse = 0.5 - 0.5 * std::cos(t * 2 * M_PI);  // 0 to 1 and back over the frames
  const double cx = job.width / 2, cy = job.height / 2;
  radialGradient(cr, cx, cy, 0, job.width / 2,
                 {{0, withAlpha(lighter(tint, 0.4), 0.35 + 0.45 * pulse)},
                  {0.55, withAlpha(tint, 0.25 * pulse)},
                  {1, withAlpha(tint, 0)}});
  cairo_paint(cr);
  const double r = job.width * (0.2 + 0.04 * pulse);
  softShadow(
      cr, [&](cairo_t* c) { captureShape(c, mana, cx, cy, r); }, 0.8, 1, 1, 0.5);
  captureShape(cr, mana, cx, cy, r);
  radialGradient(cr, cx - r * 0.35, cy - r * 0.4, 0, r * 1.5,
                 {{0, lighter(tint, 0.7)}, {0.5, lighter(tint, 0.15 * pulse)}, {1, darker(tint, 0.35)}});
  cairo_fill_preserve(cr);
  setColour(cr, darker(tint, 0.7));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (!mana) {
    disc(cr, cx, cy, r * 0.6);
    setColour(cr, withAlpha(darker(tint, 0.45), 0.8));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  disc(cr, cx - r * 0.35, cy - r * 0.3, r * 0.22);
  setColour(cr, rgb(0xFFFFFF, 0.85));
  cairo_fill(cr);
}

// A wall (stone) or a barricade (the "2": sharpened stakes) on an obstacle
// plot; frame 1 stands whole, each further frame breaks it more, frame 11
// is rubble.
void paintWall(cairo_t* cr, const PaintJob& job) {
  const bool barricade = job.entry.id.find('2') != std::string_view::npos;
  const double w = job.width, h = job.height;
  const int frames = std::max(1, job.entry.frames);
  const double damage = job.frame <= 1 ? 0 : (job.frame - 1) / double(frames - 1);
  const std::uint32_t seed = seedOf(job.entry.id);
  softShadow(
      cr, [&](cairo_t* c) { ellipse(c, w / 2 + 1, h - 7, w * 0.44, 4); }, 1, 0, 1.5, 0.4);
  if (barricade) {
    const Palette& wood = palette("wood");
    constexpr int STAKES = 6;
    for (int i = 0; i < STAKES; ++i) {
      // A stake falls once the damage passes its own threshold.
      const bool down = damage > 0 && unit(seed, i) < damage * 1.1;
      const double x = 3 + i * 4.4;
      if (down) {
        cairo_save(cr);
        cairo_translate(cr, x + 2, h - 6);
        cairo_rotate(cr, (i % 2 ? 1 : -1) * 1.2);
        cairo_rectangle(cr, -2, -10, 4, 10);
        cairo_restore(cr);
        fillAndOutline(cr, darker(wood.light, 0.25), wood.outline, 0.7);
        continue;
      }
      const double top = 8 + (i % 2) * 2 + damage * 6 * unit(seed, i, 1);
      polygon(cr, {{x, h - 6}, {x + 4, h - 6}, {x + 4, top}, {x + 2, top - 4}, {x, top}});
      fillAndOutline(cr, wood.light, wood.outline, 0.8);
    }
    if (damage < 0.7) {
      cairo_rectangle(cr, 2, h - 16, w - 4, 3);
      fillAndOutline(cr, wood.dark, wood.outline, 0.7);
    }
    return;
  }
  const Palette& stone = palette("stone");
  constexpr int COLUMNS = 5, ROWS = 4;
  const double bw = (w - 4) / COLUMNS, bh = 5;
  for (int row = 0; row < ROWS; ++row) {
    for (int col = 0; col < COLUMNS; ++col) {
      // Higher stones fall first.
      const double threshold = 0.15 + 0.8 * (1 - (row + 1.0) / ROWS) * 0.9 + 0.2 * unit(seed, row, col);
      if (damage > 0 && damage >= 1 - threshold) continue;
      const double offset = row % 2 ? bw / 2 : 0;
      const double x = 2 + col * bw - offset, y = h - 6 - (row + 1) * bh;
      if (x < 1 || x + bw > w - 1) continue;
      cairo_rectangle(cr, x + 0.3, y + 0.3, bw - 0.6, bh - 0.6);
      fillAndOutline(cr, mix(stone.base, stone.light, unit(seed, row * 7 + col)), stone.outline, 0.7);
    }
  }
  // Cracks and the rubble at the foot grow with the damage.
  if (damage > 0) {
    setColour(cr, stone.outline);
    cairo_set_line_width(cr, 0.8);
    const int cracks = static_cast<int>(damage * 6);
    for (int i = 0; i < cracks; ++i) {
      const double x = 4 + unit(seed, i, 3) * (w - 8);
      cairo_move_to(cr, x, h - 26 + unit(seed, i, 4) * 6);
      cairo_line_to(cr, x + 2, h - 18);
      cairo_line_to(cr, x - 1, h - 12);
    }
    cairo_stroke(cr);
    const int stones = static_cast<int>(damage * 9);
    for (int i = 0; i < stones; ++i) {
      disc(cr, 3 + unit(seed, i, 5) * (w - 6), h - 5 - unit(seed, i, 6) * 3, 1.2 + unit(seed, i, 7));
      fillAndOutline(cr, stone.base, stone.outline, 0.5);
    }
  }
}

}  // namespace building_art

void addBuildingPainters(PainterTable& table) {
  table.emplace("building", building_art::paintBuilding);
  table.emplace("captureicon", building_art::paintCaptureIcon);
  table.emplace("captureblink", building_art::paintCaptureBlink);
  table.emplace("wall", building_art::paintWall);
}

}  // namespace tools::atlasgen
