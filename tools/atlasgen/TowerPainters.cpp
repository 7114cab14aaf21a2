// The towers of the three races, their turning guns and their markers.
//
// A tower's look follows from its picture's id: the race gives the body
// (orcs a hide-roofed timber den, undead a slate crypt with a green-lit
// window, demons an obsidian stepped temple with a brazier), the tier its
// size (tier 5 fills the picture, tier 1 about six tenths of it), and the
// branch its ornament, so that two towers never share a picture.
#include <cmath>
#include <string_view>

#include "atlasgen/ActorShapes.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace tower_art {

using namespace kit;
using namespace shapes;

enum class Race { Orcs, Undead, Demons };
enum class Ornament {
  None,
  Pennant,  // tier 2
  Snipers, Ballista, Catapult, Bunker, Rocket,
  Chilling, Dreadful, Energy, Ice, Souls,
  ManyEyes, Inferno, Ifrit, Beholder, BlackSun
};

struct TowerLook {
  std::string_view id;
  Race race;
  int tier;
  Ornament ornament;
  bool second = false;  // the tier-4 step of a tier-3 branch
};

constexpr TowerLook TOWERS[] = {
    {"TOWER_Den", Race::Orcs, 1, Ornament::None},
    {"TOWER_Den_2", Race::Orcs, 2, Ornament::Pennant},
    {"TOWER_SnipersDen", Race::Orcs, 3, Ornament::Snipers},
    {"TOWER_BallistaDen", Race::Orcs, 3, Ornament::Ballista},
    {"TOWER_SnipersDen2", Race::Orcs, 4, Ornament::Snipers, true},
    {"TOWER_BallistaDen2", Race::Orcs, 4, Ornament::Ballista, true},
    {"TOWER_CatapultDenBase", Race::Orcs, 5, Ornament::Catapult},
    {"TOWER_BunkerDen", Race::Orcs, 5, Ornament::Bunker},
    {"TOWER_RocketDen", Race::Orcs, 5, Ornament::Rocket},
    {"TOWER_Crypt", Race::Undead, 1, Ornament::None},
    {"TOWER_Crypt_2", Race::Undead, 2, Ornament::Pennant},
    {"TOWER_ChillingCrypt", Race::Undead, 3, Ornament::Chilling},
    {"TOWER_DreadfulCrypt", Race::Undead, 3, Ornament::Dreadful},
    {"TOWER_ChillingCrypt2", Race::Undead, 4, Ornament::Chilling, true},
    {"TOWER_DreadfulCrypt2", Race::Undead, 4, Ornament::Dreadful, true},
    {"TOWER_EnergyCrypt", Race::Undead, 5, Ornament::Energy},
    {"TOWER_IceCrypt", Race::Undead, 5, Ornament::Ice},
    {"TOWER_CryptOfSplittingSouls", Race::Undead, 5, Ornament::Souls},
    {"TOWER_Temple_1R", Race::Demons, 1, Ornament::None},
    {"TOWER_Temple_2_1R", Race::Demons, 2, Ornament::Pennant},
    {"TOWER_TempleOfManyEyes", Race::Demons, 3, Ornament::ManyEyes},
    {"TOWER_TempleOfInferno_1R", Race::Demons, 3, Ornament::Inferno},
    {"TOWER_TempleOfManyEyes2", Race::Demons, 4, Ornament::ManyEyes, true},
    {"TOWER_TempleOfInferno2_1R", Race::Demons, 4, Ornament::Inferno, true},
    {"TOWER_TempleOfIfrit", Race::Demons, 5, Ornament::Ifrit},
    {"TOWER_TempleOfBeholder", Race::Demons, 5, Ornament::Beholder},
    {"TOWER_TempleOfBlackSun_1R", Race::Demons, 5, Ornament::BlackSun},
};

const TowerLook* findTower(std::string_view id) {
  for (const auto& look : TOWERS)
    if (look.id == id) return &look;
  return nullptr;
}

const Palette& racePalette(Race race) {
  switch (race) {
    case Race::Orcs: return palette("orcs");
    case Race::Undead: return palette("undead");
    case Race::Demons: return palette("demons");
  }
  return palette("neutral");
}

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

// The bodies, in a frame whose origin is the middle of the tower's foot;
// y grows downwards, the body reaching about 44 units up.
void orcBody(cairo_t* cr, const Palette& p, std::uint32_t seed) {
  const Palette& leather = palette("leather");
  // Timber trunk, planks upright.
  cairo_save(cr);
  polygon(cr, {{-13, 0}, {13, 0}, {10, -28}, {-10, -28}});
  cairo_clip_preserve(cr);
  woodFill(cr, -14, -30, 28, 31, {p.base, p.light, p.dark, p.accent, p.glow, p.outline}, seed, true);
  rimLight(cr, 2);
  cairo_restore(cr);
  polygon(cr, {{-13, 0}, {13, 0}, {10, -28}, {-10, -28}});
  setColour(cr, p.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  // A leather band with a door.
  cairo_rectangle(cr, -12, -15, 24, 4);
  fillAndOutline(cr, leather.base, leather.dark, 0.8);
  roundedRect(cr, -4, -10, 8, 10, 3);
  fillAndOutline(cr, rgb(0x1A0E06), p.outline, 1);
  // A hide roof in rust, stitched.
  polygon(cr, {{-17, -26}, {17, -26}, {0, -46}});
  linearGradient(cr, -10, -46, 10, -26, {{0, lighter(p.accent, 0.25)}, {1, darker(p.accent, 0.3)}});
  cairo_fill_preserve(cr);
  setColour(cr, p.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  setColour(cr, withAlpha(leather.light, 0.8));
  cairo_set_line_width(cr, 0.6);
  for (double t : {-0.5, 0.0, 0.5}) {
    cairo_move_to(cr, 0, -45);
    cairo_line_to(cr, t * 30, -26.5);
  }
  cairo_stroke(cr);
  // Bone tusks at the eaves.
  for (double side : {-1.0, 1.0}) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, side * 14, -26);
    cairo_curve_to(cr, side * 20, -26, side * 22, -30, side * 21, -35);
    cairo_curve_to(cr, side * 19, -31, side * 17, -29, side * 13, -29);
    cairo_close_path(cr);
    fillAndOutline(cr, p.glow, p.outline, 0.8);
  }
}

void undeadBody(cairo_t* cr, const Palette& p, std::uint32_t seed) {
  const Palette& slate = palette("slate");
  cairo_save(cr);
  cairo_rectangle(cr, -12, -32, 24, 32);
  cairo_clip(cr);
  stoneFill(cr, -12, -32, 24, 32, {p.base, p.light, p.dark, p.accent, p.glow, p.outline}, seed);
  cairo_rectangle(cr, -12, -32, 24, 32);
  rimLight(cr, 2);
  cairo_new_path(cr);
  cairo_restore(cr);
  cairo_rectangle(cr, -12, -32, 24, 32);
  setColour(cr, p.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  // The gothic roof, bone at the eaves.
  polygon(cr, {{-15, -31}, {15, -31}, {0, -54}});
  linearGradient(cr, -8, -54, 8, -31, {{0, slate.light}, {1, slate.base}});
  cairo_fill_preserve(cr);
  setColour(cr, p.outline);
  cairo_stroke(cr);
  cairo_rectangle(cr, -15, -33, 30, 3);
  fillAndOutline(cr, p.accent, p.outline, 0.8);
  // The cold green window, an arch.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -4, -12);
  cairo_line_to(cr, -4, -20);
  cairo_arc(cr, 0, -20, 4, M_PI, 2 * M_PI);
  cairo_line_to(cr, 4, -12);
  cairo_close_path(cr);
  radialGradient(cr, 0, -17, 0, 7, {{0, lighter(p.glow, 0.5)}, {1, darker(p.glow, 0.3)}});
  cairo_fill_preserve(cr);
  setColour(cr, p.outline);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A glow spilling from it.
  radialGradient(cr, 0, -17, 2, 12, {{0, withAlpha(p.glow, 0.35)}, {1, withAlpha(p.glow, 0)}});
  cairo_paint(cr);
}

void demonBody(cairo_t* cr, const Palette& p, std::uint32_t /*seed*/) {
  const Colour obsidian = p.accent;
  // Three steps of obsidian, crimson seams.
  const double widths[] = {30, 23, 16};
  for (int i = 0; i < 3; ++i) {
    const double w = widths[i], y = -11.0 * i;
    polygon(cr, {{-w / 2, y}, {w / 2, y}, {w / 2 - 2, y - 11}, {-w / 2 + 2, y - 11}});
    linearGradient(cr, -w / 2, y - 11, w / 2, y, {{0, lighter(obsidian, 0.2)}, {1, darker(obsidian, 0.3)}});
    cairo_fill_preserve(cr);
    setColour(cr, p.outline);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    cairo_rectangle(cr, -w / 2 + 1.5, y - 3, w - 3, 1.6);
    setColour(cr, p.base);
    cairo_fill(cr);
  }
  // The door glows with fire.
  polygon(cr, {{-3.5, 0}, {3.5, 0}, {2.5, -8}, {-2.5, -8}});
  radialGradient(cr, 0, -3, 0, 7, {{0, p.glow}, {1, p.base}});
  cairo_fill(cr);
  // The brazier on top and its fire.
  polygon(cr, {{-7, -33}, {7, -33}, {4, -38}, {-4, -38}});
  fillAndOutline(cr, p.base, p.outline, 1);
  flame(cr, 0, -37.5, 10, 12, p.glow, rgb(0xFFE070));
}

void ornament(cairo_t* cr, const TowerLook& look, const Palette& p) {
  const Colour gold = palette("gold").base;
  const Colour iron = palette("iron").base;
  const Colour ice = rgb(0xA8E0FF);
  const double top = look.race == Race::Orcs ? -46 : look.race == Race::Undead ? -54 : -49;
  switch (look.ornament) {
    case Ornament::None: break;
    case Ornament::Pennant: {
      // The second tier: a band of the race's trim round the body and a
      // pennant on the shoulder (below the top, so that tier 3 stands taller).
      const double bandY = look.race == Race::Demons ? -17 : -24;
      const double bandW = look.race == Race::Demons ? 21 : look.race == Race::Orcs ? 21 : 24;
      cairo_rectangle(cr, -bandW / 2, bandY, bandW, 3);
      fillAndOutline(cr, look.race == Race::Demons ? gold : look.race == Race::Orcs ? p.glow : p.accent,
                     p.outline, 0.7);
      const double x = look.race == Race::Demons ? -9 : -11, y = look.race == Race::Demons ? -22 : -26;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y - 16);
      setColour(cr, p.outline);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      polygon(cr, {{x, y - 16}, {x - 9, y - 14}, {x, y - 11}});
      fillAndOutline(cr, look.race == Race::Undead ? p.glow : look.race == Race::Orcs ? p.accent : p.glow, p.outline, 0.8);
      break;
    }
    case Ornament::Snipers:
      // A crow's nest on a pole, the lookout's platform.
      cairo_rectangle(cr, -1, top - 10, 2, 12);
      fillAndOutline(cr, p.dark, p.outline, 0.8);
      polygon(cr, {{-9, top - 10}, {9, top - 10}, {6, top - 16}, {-6, top - 16}});
      fillAndOutline(cr, p.base, p.outline, 1);
      polygon(cr, {{-4, top - 16}, {4, top - 16}, {0, top - 22}});
      fillAndOutline(cr, p.accent, p.outline, 0.8);
      break;
    case Ornament::Ballista:
      // A crossbow's bow across the roof.
      cairo_new_sub_path(cr);
      cairo_move_to(cr, -18, top + 14);
      cairo_curve_to(cr, -10, top + 2, 10, top + 2, 18, top + 14);
      setColour(cr, p.outline);
      cairo_set_line_width(cr, 3);
      cairo_stroke_preserve(cr);
      setColour(cr, p.light);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      cairo_move_to(cr, -18, top + 14);
      cairo_line_to(cr, 18, top + 14);
      setColour(cr, p.glow);
      cairo_set_line_width(cr, 0.6);
      cairo_stroke(cr);
      break;
    case Ornament::Catapult:
      // The throwing arm and its counterweight.
      cairo_move_to(cr, -14, top + 8);
      cairo_line_to(cr, 12, top - 10);
      setColour(cr, p.outline);
      cairo_set_line_width(cr, 3.2);
      cairo_stroke_preserve(cr);
      setColour(cr, p.light);
      cairo_set_line_width(cr, 1.8);
      cairo_stroke(cr);
      cairo_rectangle(cr, -19, top + 6, 8, 7);
      fillAndOutline(cr, iron, p.outline, 1);
      disc(cr, 13, top - 12, 3.5);
      fillAndOutline(cr, rgb(0x807060), p.outline, 1);
      break;
    case Ornament::Bunker:
      // Iron plates riveted all over the roof's foot.
      for (double x : {-16.0, -6.0, 4.0}) {
        cairo_rectangle(cr, x, top + 12, 12, 10);
        fillAndOutline(cr, iron, p.outline, 1);
        rivet(cr, x + 2.5, top + 14.5, 1, palette("iron"));
        rivet(cr, x + 9.5, top + 14.5, 1, palette("iron"));
      }
      cairo_rectangle(cr, -10, top + 16, 20, 2.5);
      setColour(cr, rgb(0x100806));
      cairo_fill(cr);
      break;
    case Ornament::Rocket:
      // Rockets racked on both sides.
      for (double side : {-1.0, 1.0}) {
        for (int i = 0; i < 2; ++i) {
          const double x = side * (17 + i * 3.5), y = top + 22 - i * 6;
          cairo_rectangle(cr, x - 1.6, y - 12, 3.2, 12);
          fillAndOutline(cr, rgb(0xC03020), p.outline, 0.7);
          polygon(cr, {{x - 1.6, y - 12}, {x + 1.6, y - 12}, {x, y - 16}});
          fillAndOutline(cr, p.glow, p.outline, 0.7);
        }
      }
      break;
    case Ornament::Chilling:
      // Frost spikes on the roof's shoulders.
      for (double side : {-1.0, 1.0}) {
        for (int i = 0; i < 3; ++i) {
          const double x = side * (5 + i * 4), y = top + 8 + i * 7;
          polygon(cr, {{x - 1.5, y}, {x + 1.5, y}, {x + side * 3, y - 7}});
          fillAndOutline(cr, ice, rgb(0x204060), 0.6);
        }
      }
      break;
    case Ornament::Dreadful:
      // A horned skull over the window.
      for (double side : {-1.0, 1.0}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, side * 3, top + 30);
        cairo_curve_to(cr, side * 14, top + 28, side * 16, top + 20, side * 12, top + 14);
        cairo_curve_to(cr, side * 12, top + 22, side * 8, top + 26, side * 3, top + 27);
        cairo_close_path(cr);
        fillAndOutline(cr, p.accent, p.outline, 0.8);
      }
      disc(cr, 0, top + 28, 5.5);
      fillAndOutline(cr, p.accent, p.outline, 1);
      disc(cr, -2, top + 28, 1.5);
      disc(cr, 2, top + 28, 1.5);
      setColour(cr, p.glow);
      cairo_fill(cr);
      break;
    case Ornament::Energy:
      // An orb of green lightning above the spire.
      radialGradient(cr, 0, top - 6, 0, 10, {{0, withAlpha(p.glow, 0.9)}, {1, withAlpha(p.glow, 0)}});
      cairo_paint(cr);
      disc(cr, 0, top - 6, 4.5);
      fillAndOutline(cr, lighter(p.glow, 0.5), darker(p.glow, 0.5), 0.8);
      cairo_move_to(cr, -8, top - 14);
      cairo_line_to(cr, -3, top - 7);
      cairo_line_to(cr, -6, top - 5);
      cairo_line_to(cr, 0, top + 4);
      cairo_move_to(cr, 9, top - 13);
      cairo_line_to(cr, 4, top - 6);
      cairo_line_to(cr, 7, top - 4);
      cairo_line_to(cr, 2, top + 4);
      setColour(cr, lighter(p.glow, 0.6));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      break;
    case Ornament::Ice:
      // A great blue crystal crowning the crypt.
      polygon(cr, {{-6, top + 10}, {6, top + 10}, {4, top - 6}, {0, top - 14}, {-4, top - 6}});
      linearGradient(cr, -6, top - 14, 6, top + 10, {{0, rgb(0xE8F8FF)}, {1, rgb(0x3A88C8)}});
      cairo_fill_preserve(cr);
      setColour(cr, rgb(0x183050));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      for (double side : {-1.0, 1.0}) {
        polygon(cr, {{side * 8, top + 22}, {side * 13, top + 22}, {side * 12, top + 12}});
        fillAndOutline(cr, ice, rgb(0x183050), 0.7);
      }
      break;
    case Ornament::Souls:
      // Wisps of souls circling the roof.
      for (int i = 0; i < 3; ++i) {
        const double x = -12 + i * 12, y = top + 4 + (i % 2) * 8;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 3, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + 3, y + 5);
        cairo_line_to(cr, x + 1, y + 3.5);
        cairo_line_to(cr, x - 1, y + 5.5);
        cairo_line_to(cr, x - 3, y + 4);
        cairo_close_path(cr);
        fillAndOutline(cr, withAlpha(lighter(p.glow, 0.4), 0.9), darker(p.glow, 0.6), 0.6);
      }
      break;
    case Ornament::ManyEyes:
      for (const auto& [x, y] : {std::pair{-7.0, -16.0}, {7.0, -16.0}, {-4.0, -26.0}, {4.0, -26.0}, {0.0, -31.0}})
        eye(cr, x, y, 3.2, rgb(0xF0C020));
      break;
    case Ornament::Inferno:
      // Fire pouring from both shoulders of the temple.
      for (double side : {-1.0, 1.0}) {
        flame(cr, side * 12, -11, 8, 13, p.glow, rgb(0xFFE070));
        flame(cr, side * 10, -22, 9, 15, p.glow, rgb(0xFFE070));
      }
      break;
    case Ornament::Ifrit:
      // A crowned face of fire over the brazier.
      flame(cr, 0, top + 2, 18, 20, rgb(0xFF6A10), rgb(0xFFF0A0));
      polygon(cr, {{-7, top - 6}, {-5, top - 12}, {-2, top - 8}, {0, top - 14}, {2, top - 8}, {5, top - 12},
                   {7, top - 6}});
      fillAndOutline(cr, gold, p.outline, 0.8);
      break;
    case Ornament::Beholder:
      // One great eye held over the temple.
      disc(cr, 0, top - 4, 9);
      fillAndOutline(cr, p.base, p.outline, 1.2);
      eye(cr, 0, top - 4, 6.5, rgb(0x40E060));
      break;
    case Ornament::BlackSun:
      // A black disc in a corona of fire.
      for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        polygon(cr, {{13 * std::cos(a), top - 6 + 13 * std::sin(a)},
                     {7 * std::cos(a + 0.25), top - 6 + 7 * std::sin(a + 0.25)},
                     {7 * std::cos(a - 0.25), top - 6 + 7 * std::sin(a - 0.25)}});
        setColour(cr, p.glow);
        cairo_fill(cr);
      }
      disc(cr, 0, top - 6, 8);
      fillAndOutline(cr, rgb(0x080406), p.glow, 1.2);
      break;
  }
  if (look.second) {
    // The second step of a branch: a gold band over the door and gold studs.
    cairo_rectangle(cr, -9, -6.5, 18, 2);
    fillAndOutline(cr, gold, p.outline, 0.6);
    for (double x : {-8.0, 8.0}) {
      disc(cr, x, -22, 1.6);
      fillAndOutline(cr, gold, p.outline, 0.5);
    }
  }
}

void paintTower(cairo_t* cr, const PaintJob& job) {
  const TowerLook* look = findTower(job.entry.id);
  if (look == nullptr) {
    paintPlaceholder(cr, job);
    return;
  }
  const Palette& p = racePalette(look->race);
  const std::uint32_t seed = seedOf(job.entry.id);
  const double scale = 0.6 + 0.1 * (look->tier - 1);
  const double footX = job.entry.anchorX, footY = job.entry.anchorY;
  // The shadow on the ground, an ellipse to the lower right.
  softShadow(cr, [&](cairo_t* c) {
    cairo_save(c);
    cairo_translate(c, footX + 2, footY - 3);
    cairo_scale(c, 16 * scale, 4 * scale);
    cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(c);
  }, 1, 0, 1.5, 0.5);
  cairo_save(cr);
  cairo_translate(cr, footX, footY - 1);
  cairo_scale(cr, scale, scale);
  switch (look->race) {
    case Race::Orcs: orcBody(cr, p, seed); break;
    case Race::Undead: undeadBody(cr, p, seed); break;
    case Race::Demons: demonBody(cr, p, seed); break;
  }
  ornament(cr, *look, p);
  cairo_restore(cr);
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
    if (id.ends_with("NW")) dx = -1, dy = -1;
    else if (id.ends_with("S")) dx = 0, dy = 1.3;
    else if (id.ends_with("N")) dx = 0, dy = -1.3;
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
    const Colour glow = id == "GUN_EnergyMine" ? rgb(0x80E0FF)
                        : id == "GUN_PoisonMine" ? rgb(0x80E040)
                        : id == "GUN_SmokeCloud" ? rgb(0xB0B0B0)
                                                 : rgb(0xFF7020);
    if (mine) {
      disc(cr, cx, cy + 2, 6);
      fillAndOutline(cr, darker(tint, 0.3), rgb(0x101010), 1);
    }
    radialGradient(cr, cx, cy, 0, 7 + 3 * pulse, {{0, withAlpha(lighter(glow, 0.4), 0.9)}, {1, withAlpha(glow, 0)}});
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
    radialGradient(cr, cx + 11, cy, 0, r, {{0, rgb(0xFFF4C0)}, {0.5, rgb(0xFFA030, 0.9)}, {1, rgb(0xFF6010, 0)}});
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
  polygon(cr, {{cx, 2 - bob}, {cx + 8, 10 - bob}, {cx + 3.5, 10 - bob}, {cx + 3.5, 18 - bob},
               {cx - 3.5, 18 - bob}, {cx - 3.5, 10 - bob}, {cx - 8, 10 - bob}});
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
  table.emplace("tower", tower_art::paintTower);
  table.emplace("gun", tower_art::paintGun);
  table.emplace("levelup", tower_art::paintLevelUp);
  table.emplace("rankbadge", tower_art::paintRankBadge);
}

}  // namespace tools::atlasgen
