// The towers' turning guns and their markers. The towers themselves are
// rendered from their models (tools/render/scenes/towers.py).
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "atlasgen/ActorShapes.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace tower_art {

using namespace kit;
using namespace shapes;

// A flame standing on (x, y), h tall.
void flame(cairo_t* cr, double x, double y, double w, double h, Colour outer, Colour inner) {
  auto shape = [&](double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - w * s / 2, y);
    cairo_curve_to(cr, x - w * s / 2, y - h * s * 0.5, x - w * s * 0.1, y - h * s * 0.6, x, y - h * s);
    cairo_curve_to(cr, x + w * s * 0.1, y - h * s * 0.6, x + w * s / 2, y - h * s * 0.5, x + w * s / 2, y);
    cairo_close_path(cr);
  };
  shape(1);
  fillAndOutline(cr, outer, darker(outer, 0.6), 0.8);
  shape(0.55);
  setColour(cr, inner);
  cairo_fill(cr);
}

void eye(cairo_t* cr, double x, double y, double r, Colour iris) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, 1, 0.62);
  disc(cr, 0, 0, r);
  cairo_restore(cr);
  fillAndOutline(cr, rgb(0xF4E8C8), rgb(0x200808), 0.8);
  disc(cr, x, y, r * 0.5);
  setColour(cr, iris);
  cairo_fill(cr);
  disc(cr, x, y, r * 0.2);
  setColour(cr, rgb(0x100404));
  cairo_fill(cr);
}

// The guns that turn with their heading are drawn facing right (angle 0);
// the view turns them. Frames: 1 at rest, 2 the shot (flash, barrel pulled
// back), 3 still recoiled, 4 on its way back.
void paintGun(cairo_t* cr, const PaintJob& job) {
  const std::string_view id = job.entry.id;
  const double cx = job.width / 2, cy = job.height / 2;
  const int frame = std::max(1, job.frame);
  const double recoil = frame == 2 ? 3 : frame == 3 ? 2 : frame == 4 ? 1 : 0;
  const bool ifrit = id.starts_with("GUN_TempleOfIfrit_");
  if (ifrit) {
    // A fire head seen from one of four directions; the shooting set spits flame.
    const Palette& p = palette("demons");
    double dx = 1, dy = 1;  // SE
    if (id.ends_with("NW"))
      dx = -1, dy = -1;
    else if (id.ends_with("S"))
      dx = 0, dy = 1.3;
    else if (id.ends_with("N"))
      dx = 0, dy = -1.3;
    const bool shooting = id.find("Shooting") != std::string_view::npos;
    disc(cr, cx, cy, 6);
    radialGradient(cr, cx - 2, cy - 2, 0, 7, {{0, lighter(p.base, 0.3)}, {1, darker(p.base, 0.3)}});
    cairo_fill_preserve(cr);
    setColour(cr, p.outline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The maw on the side it faces.
    const double mx = cx + dx * 5, my = cy + dy * 4;
    disc(cr, mx, my, 2.8);
    fillAndOutline(cr, p.glow, p.outline, 0.8);
    if (shooting) {
      const double reach = 3 + 2.5 * (frame % 3);
      cairo_save(cr);
      cairo_translate(cr, mx, my);
      cairo_rotate(cr, std::atan2(dy, dx) + M_PI / 2);
      flame(cr, 0, 0, 6, -reach * 1.6, rgb(0xFFE070), p.glow);
      cairo_restore(cr);
    }
    return;
  }
  const bool mine = id == "GUN_EnergyMine" || id == "GUN_PoisonMine" || id == "GUN_VolcanicMine";
  if (mine || id == "GUN_MeteorLava" || id == "GUN_SmokeCloud") {
    // Things lying on the ground that pulse while idle.
    const double pulse = 0.5 + 0.5 * std::sin(job.progress() * 2 * M_PI);
    const Colour tint = rgb(job.entry.colour);
    const Colour glow = id == "GUN_EnergyMine"   ? rgb(0x80E0FF)
                        : id == "GUN_PoisonMine" ? rgb(0x80E040)
                        : id == "GUN_SmokeCloud" ? rgb(0xB0B0B0)
                                                 : rgb(0xFF7020);
    if (mine) {
      disc(cr, cx, cy + 2, 6);
      fillAndOutline(cr, darker(tint, 0.3), rgb(0x101010), 1);
    }
    radialGradient(cr, cx, cy, 0, 7 + 3 * pulse,
                   {{0, withAlpha(lighter(glow, 0.4), 0.9)}, {1, withAlpha(glow, 0)}});
    cairo_paint(cr);
    disc(cr, cx, cy + (mine ? 0 : 1), mine ? 2.5 : 6 + pulse);
    setColour(cr, withAlpha(glow, mine ? 1 : 0.7));
    cairo_fill(cr);
    return;
  }
  // A barrel or a bolt thrower on a round mount, pointing right.
  const Palette& iron = palette("iron");
  const bool demonic = id.starts_with("GUN_TempleOf");
  const Palette& p = demonic ? palette("demons") : palette("orcs");
  disc(cr, cx, cy, 5.5);
  fillAndOutline(cr, demonic ? p.accent : p.dark, p.outline, 1);
  if (id.starts_with("GUN_BallistaDen")) {
    // The bow across, the bolt along the heading.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx + 2 - recoil, cy - 9);
    cairo_curve_to(cr, cx + 6 - recoil, cy - 4, cx + 6 - recoil, cy + 4, cx + 2 - recoil, cy + 9);
    setColour(cr, p.outline);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
    setColour(cr, id.ends_with("2") ? palette("gold").base : p.light);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (frame == 1) {
      cairo_move_to(cr, cx - 6, cy);
      cairo_line_to(cr, cx + 10, cy);
      setColour(cr, p.glow);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  } else {
    cairo_rectangle(cr, cx - recoil, cy - 2.2, 10, 4.4);
    fillAndOutline(cr, demonic ? p.base : iron.base, p.outline, 0.9);
    if (demonic) eye(cr, cx - 1, cy, 3, rgb(0xF0C020));
  }
  if (frame == 2 || frame == 3) {
    // The muzzle flash.
    const double r = frame == 2 ? 4 : 2.5;
    radialGradient(cr, cx + 11, cy, 0, r,
                   {{0, rgb(0xFFF4C0)}, {0.5, rgb(0xFFA030, 0.9)}, {1, rgb(0xFF6010, 0)}});
    cairo_paint(cr);
  }
}

// The upgrade marker above a tower: a green arrow that bobs (on) or a grey
// one that stands (off: not enough gold).
void paintLevelUp(cairo_t* cr, const PaintJob& job) {
  const bool on = job.entry.id.find("On") != std::string_view::npos;
  const double bob = on ? std::sin(job.progress() * M_PI) * 2 : 0;
  const Colour fill = rgb(job.entry.colour);
  const double cx = job.width / 2;
  polygon(cr, {{cx, 2 - bob},
               {cx + 8, 10 - bob},
               {cx + 3.5, 10 - bob},
               {cx + 3.5, 18 - bob},
               {cx - 3.5, 18 - bob},
               {cx - 3.5, 10 - bob},
               {cx - 8, 10 - bob}});
  linearGradient(cr, 0, 2, 0, 18, {{0, lighter(fill, 0.4)}, {1, darker(fill, 0.25)}});
  cairo_fill_preserve(cr);
  setColour(cr, darker(fill, 0.7));
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
}

// The rank badge over a tower's body: a shield with one chevron per rank
// above the first ("TowerLevelMarker2Class" has one).
void paintRankBadge(cairo_t* cr, const PaintJob& job) {
  int rank = 2;
  for (char c : job.entry.id)
    if (c >= '2' && c <= '9') rank = c - '0';
  const Palette& gold = palette("gold");
  const double w = job.width, h = job.height;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 1.5, 1.5);
  cairo_line_to(cr, w - 1.5, 1.5);
  cairo_line_to(cr, w - 1.5, h * 0.55);
  cairo_curve_to(cr, w - 1.5, h * 0.8, w / 2, h - 1, w / 2, h - 1);
  cairo_curve_to(cr, w / 2, h - 1, 1.5, h * 0.8, 1.5, h * 0.55);
  cairo_close_path(cr);
  fillAndOutline(cr, rgb(0x5A1A1A), gold.dark, 1);
  for (int i = 0; i < rank - 1; ++i) {
    const double y = 3 + i * 2.6;
    cairo_move_to(cr, 3.5, y);
    cairo_line_to(cr, w / 2, y + 2.2);
    cairo_line_to(cr, w - 3.5, y);
  }
  setColour(cr, gold.light);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
}

}  // namespace tower_art

void addTowerPainters(PainterTable& table) {
  table.emplace("gun", tower_art::paintGun);
  table.emplace("levelup", tower_art::paintLevelUp);
  table.emplace("rankbadge", tower_art::paintRankBadge);
}

}  // namespace tools::atlasgen
