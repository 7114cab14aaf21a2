// The towers of the three races, their turning guns and their markers.
//
// A tower's look follows from its picture's id: the race gives the body
// (orcs a hide-roofed timber den, undead a slate crypt with a green-lit
// window, demons an obsidian stepped temple with a brazier), the tier its
// size (each tier a twelfth larger than the one below, the first already
// filling its 2 x 2 site) and, from the second tier on, a standard whose
// banner grows with the tier and bears one pip per tier; the branch gives
// the ornament, so that two towers never share a picture.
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

enum class Race { Orcs, Undead, Demons };
enum class Ornament {
  None,
  Snipers,
  Ballista,
  Catapult,
  Bunker,
  Rocket,
  Chilling,
  Dreadful,
  Energy,
  Ice,
  Souls,
  ManyEyes,
  Inferno,
  Ifrit,
  Beholder,
  BlackSun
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
    {"TOWER_Den_2", Race::Orcs, 2, Ornament::None},
    {"TOWER_SnipersDen", Race::Orcs, 3, Ornament::Snipers},
    {"TOWER_BallistaDen", Race::Orcs, 3, Ornament::Ballista},
    {"TOWER_SnipersDen2", Race::Orcs, 4, Ornament::Snipers, true},
    {"TOWER_BallistaDen2", Race::Orcs, 4, Ornament::Ballista, true},
    {"TOWER_CatapultDenBase", Race::Orcs, 5, Ornament::Catapult},
    {"TOWER_BunkerDen", Race::Orcs, 5, Ornament::Bunker},
    {"TOWER_RocketDen", Race::Orcs, 5, Ornament::Rocket},
    {"TOWER_Crypt", Race::Undead, 1, Ornament::None},
    {"TOWER_Crypt_2", Race::Undead, 2, Ornament::None},
    {"TOWER_ChillingCrypt", Race::Undead, 3, Ornament::Chilling},
    {"TOWER_DreadfulCrypt", Race::Undead, 3, Ornament::Dreadful},
    {"TOWER_ChillingCrypt2", Race::Undead, 4, Ornament::Chilling, true},
    {"TOWER_DreadfulCrypt2", Race::Undead, 4, Ornament::Dreadful, true},
    {"TOWER_EnergyCrypt", Race::Undead, 5, Ornament::Energy},
    {"TOWER_IceCrypt", Race::Undead, 5, Ornament::Ice},
    {"TOWER_CryptOfSplittingSouls", Race::Undead, 5, Ornament::Souls},
    {"TOWER_Temple_1R", Race::Demons, 1, Ornament::None},
    {"TOWER_Temple_2_1R", Race::Demons, 2, Ornament::None},
    {"TOWER_TempleOfManyEyes", Race::Demons, 3, Ornament::ManyEyes},
    {"TOWER_TempleOfInferno_1R", Race::Demons, 3, Ornament::Inferno},
    {"TOWER_TempleOfManyEyes2", Race::Demons, 4, Ornament::ManyEyes, true},
    {"TOWER_TempleOfInferno2_1R", Race::Demons, 4, Ornament::Inferno, true},
    {"TOWER_TempleOfIfrit", Race::Demons, 5, Ornament::Ifrit},
    {"TOWER_TempleOfBeholder", Race::Demons, 5, Ornament::Beholder},
    {"TOWER_TempleOfBlackSun_1R", Race::Demons, 5, Ornament::BlackSun},
};

// Each tier is drawn this much larger than the one below: by the fourth
// the tower covers well over one and a half times the first one's ground.
constexpr double TIER_GROWTH = 1.085;

// The demons' fire: orange flames with a yellow heart.
constexpr std::uint32_t FIRE = 0xF07020;
constexpr std::uint32_t FIRE_HEART = 0xFFE070;

const TowerLook* findTower(std::string_view id) {
  for (const auto& look : TOWERS)
    if (look.id == id) return &look;
  return nullptr;
}

const Palette& racePalette(Race race) {
  switch (race) {
    case Race::Orcs:
      return palette("orcs");
    case Race::Undead:
      return palette("undead");
    case Race::Demons:
      return palette("demons");
  }
  return palette("neutral");
}

// Where a first-tier body's parts lie, in the body's frame (origin the
// middle of the foot, y growing downwards, one unit a screen pixel): the
// top of the roof or brazier, the eaves' line and their half width.
struct Build {
  double top, eaves, halfEaves;
};
Build buildOf(Race race) {
  switch (race) {
    case Race::Orcs:
      return {-54, -28, 22};
    case Race::Undead:
      return {-55, -30, 22};
    case Race::Demons:
      return {-43, -36, 15};
  }
  return {-54, -28, 22};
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

// The ground the body stands on, wide enough to hide the site under it:
// packed earth for the orcs, flagstones for the undead, an obsidian slab
// for the demons.
void plinth(cairo_t* cr, Race race, const Palette& p) {
  const Colour ground = race == Race::Orcs     ? darker(palette("leather").base, 0.15)
                        : race == Race::Undead ? palette("slate").light
                                               : darker(p.accent, 0.1);
  ellipse(cr, 0, 0, 23, 5);
  linearGradient(cr, -23, -5, 23, 5, {{0, lighter(ground, 0.25)}, {1, darker(ground, 0.35)}});
  cairo_fill_preserve(cr);
  setColour(cr, p.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  if (race == Race::Demons) {
    // A seam of fire round the slab.
    ellipse(cr, 0, 0.8, 19, 3);
    setColour(cr, withAlpha(rgb(FIRE), 0.8));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
}

// The bodies, in a frame whose origin is the middle of the tower's foot.
void orcBody(cairo_t* cr, const Palette& p, std::uint32_t seed, bool trimmed) {
  const Palette& leather = palette("leather");
  // Timber trunk, planks upright.
  auto trunk = [&] { polygon(cr, {{-20, 0}, {20, 0}, {15, -30}, {-15, -30}}); };
  trunk();
  setColour(cr, p.dark);
  cairo_fill(cr);
  cairo_save(cr);
  trunk();
  cairo_clip_preserve(cr);
  woodFill(cr, -21, -31, 42, 32, {p.base, p.light, p.dark, p.accent, p.glow, p.outline}, seed, true);
  rimLight(cr, 2);
  cairo_restore(cr);
  trunk();
  setColour(cr, p.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  // A band with a door: leather, bone from the second tier on.
  polygon(cr, {{-19, -14}, {19, -14}, {18.3, -19}, {-18.3, -19}});
  fillAndOutline(cr, trimmed ? p.glow : leather.base, trimmed ? p.outline : leather.dark, 0.8);
  roundedRect(cr, -5, -13, 10, 13, 4);
  fillAndOutline(cr, rgb(0x1A0E06), p.outline, 1);
  // A hide roof in rust, stitched.
  polygon(cr, {{-22, -27}, {22, -27}, {0, -54}});
  linearGradient(cr, -12, -54, 12, -27, {{0, lighter(p.accent, 0.25)}, {1, darker(p.accent, 0.3)}});
  cairo_fill_preserve(cr);
  setColour(cr, p.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  setColour(cr, withAlpha(leather.light, 0.8));
  cairo_set_line_width(cr, 0.7);
  for (double t : {-0.55, 0.0, 0.55}) {
    cairo_move_to(cr, 0, -52.5);
    cairo_line_to(cr, t * 39, -27.5);
  }
  cairo_stroke(cr);
  // Bone tusks at the eaves.
  for (double side : {-1.0, 1.0}) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, side * 19, -27);
    cairo_curve_to(cr, side * 25, -27, side * 27.5, -32, side * 27, -39);
    cairo_curve_to(cr, side * 24.5, -33, side * 22, -31, side * 17, -31);
    cairo_close_path(cr);
    fillAndOutline(cr, p.glow, p.outline, 0.8);
  }
}

void undeadBody(cairo_t* cr, const Palette& p, std::uint32_t seed, bool /*trimmed*/) {
  const Palette& slate = palette("slate");
  // Buttresses at the foot.
  for (double side : {-1.0, 1.0}) {
    polygon(cr, {{side * 17, 0}, {side * 23, 0}, {side * 17, -18}});
    fillAndOutline(cr, darker(p.base, 0.2), p.outline, 1);
  }
  cairo_save(cr);
  cairo_rectangle(cr, -18, -31, 36, 31);
  cairo_clip(cr);
  stoneFill(cr, -18, -31, 36, 31, {p.base, p.light, p.dark, p.accent, p.glow, p.outline}, seed);
  cairo_rectangle(cr, -18, -31, 36, 31);
  rimLight(cr, 2);
  cairo_new_path(cr);
  cairo_restore(cr);
  cairo_rectangle(cr, -18, -31, 36, 31);
  setColour(cr, p.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  // The gothic roof, bone at the eaves.
  polygon(cr, {{-22, -30}, {22, -30}, {0, -55}});
  linearGradient(cr, -12, -55, 12, -30, {{0, slate.light}, {1, slate.base}});
  cairo_fill_preserve(cr);
  setColour(cr, p.outline);
  cairo_stroke(cr);
  cairo_rectangle(cr, -22, -33, 44, 3.5);
  fillAndOutline(cr, p.accent, p.outline, 0.8);
  // The cold green window, an arch.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -5, -8);
  cairo_line_to(cr, -5, -20);
  cairo_arc(cr, 0, -20, 5, M_PI, 2 * M_PI);
  cairo_line_to(cr, 5, -8);
  cairo_close_path(cr);
  radialGradient(cr, 0, -16, 0, 9, {{0, lighter(p.glow, 0.5)}, {1, darker(p.glow, 0.3)}});
  cairo_fill_preserve(cr);
  setColour(cr, p.outline);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // A glow spilling from it.
  radialGradient(cr, 0, -16, 2, 15, {{0, withAlpha(p.glow, 0.35)}, {1, withAlpha(p.glow, 0)}});
  cairo_paint(cr);
}

void demonBody(cairo_t* cr, const Palette& p, std::uint32_t /*seed*/, bool trimmed) {
  const Colour obsidian = p.accent;
  // Three steps of obsidian, crimson seams, gold from the second tier on.
  const double widths[] = {44, 36, 26};
  for (int i = 0; i < 3; ++i) {
    const double w = widths[i], y = -12.0 * i;
    polygon(cr, {{-w / 2, y}, {w / 2, y}, {w / 2 - 2.5, y - 12}, {-w / 2 + 2.5, y - 12}});
    linearGradient(cr, -w / 2, y - 12, w / 2, y, {{0, lighter(obsidian, 0.2)}, {1, darker(obsidian, 0.3)}});
    cairo_fill_preserve(cr);
    setColour(cr, p.outline);
    cairo_set_line_width(cr, OUTLINE);
    cairo_stroke(cr);
    cairo_rectangle(cr, -w / 2 + 2, y - 3.5, w - 4, 1.8);
    setColour(cr, trimmed ? palette("gold").light : p.base);
    cairo_fill(cr);
  }
  // The door glows with fire.
  polygon(cr, {{-4.5, 0}, {4.5, 0}, {3.2, -10}, {-3.2, -10}});
  radialGradient(cr, 0, -4, 0, 9, {{0, rgb(FIRE_HEART)}, {0.45, rgb(FIRE)}, {1, p.base}});
  cairo_fill(cr);
  // The brazier on top and its fire.
  polygon(cr, {{-9, -36}, {9, -36}, {6, -43}, {-6, -43}});
  fillAndOutline(cr, p.base, p.outline, 1);
  flame(cr, 0, -42.5, 14, 17, rgb(FIRE), rgb(FIRE_HEART));
}

// The standard of a tower above the first tier: planted behind the roof,
// its banner the longer the higher the tier, one gold pip on it per tier.
void standard(cairo_t* cr, const TowerLook& look, const Palette& p) {
  const Build build = buildOf(look.race);
  const int grown = look.tier - 2;
  const double x = build.halfEaves * 0.5 + 2;
  const double top = build.top - 4 - 3 * grown;
  const double flagW = 13 + 2.5 * grown, flagH = 15 + 4.5 * grown;
  cairo_move_to(cr, x, build.eaves);
  cairo_line_to(cr, x, top - 2);
  setColour(cr, p.outline);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke_preserve(cr);
  setColour(cr, palette("wood").light);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  disc(cr, x, top - 2.5, 1.4);
  fillAndOutline(cr, palette("gold").base, p.outline, 0.6);
  // The banner, swallow-tailed, streaming away from the light.
  const Colour cloth = look.race == Race::Orcs     ? rgb(0xA23A1C)
                       : look.race == Race::Undead ? rgb(0x2A6A50)
                                                   : rgb(0xB01E26);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, top);
  cairo_curve_to(cr, x + flagW * 0.4, top - 1.2, x + flagW * 0.7, top + 1, x + flagW, top + 0.5);
  cairo_line_to(cr, x + flagW * 0.8, top + flagH * 0.55);
  cairo_line_to(cr, x + flagW, top + flagH);
  cairo_curve_to(cr, x + flagW * 0.6, top + flagH + 0.8, x + flagW * 0.3, top + flagH - 1, x, top + flagH);
  cairo_close_path(cr);
  linearGradient(cr, x, top, x + flagW, top + flagH, {{0, lighter(cloth, 0.2)}, {1, darker(cloth, 0.3)}});
  cairo_fill_preserve(cr);
  setColour(cr, p.outline);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The pips, in a column down the banner.
  const Palette& gold = palette("gold");
  const double step = (flagH - 4) / look.tier;
  for (int i = 0; i < look.tier; ++i) {
    disc(cr, x + flagW * 0.4, top + 2.5 + step * (i + 0.5), 1.45);
    fillAndOutline(cr, gold.light, darker(gold.dark, 0.3), 0.5);
  }
}

void ornament(cairo_t* cr, const TowerLook& look, const Palette& p) {
  const Colour gold = palette("gold").base;
  const Colour iron = palette("iron").base;
  const Colour ice = rgb(0xA8E0FF);
  const double top = buildOf(look.race).top;
  switch (look.ornament) {
    case Ornament::None:
      break;
    case Ornament::Snipers:
      // A crow's nest on a pole, the lookout's platform.
      cairo_rectangle(cr, -1.3, top - 10, 2.6, 12);
      fillAndOutline(cr, p.dark, p.outline, 0.8);
      polygon(cr, {{-11, top - 10}, {11, top - 10}, {8, top - 15.5}, {-8, top - 15.5}});
      fillAndOutline(cr, p.base, p.outline, 1);
      polygon(cr, {{-5, top - 15.5}, {5, top - 15.5}, {0, top - 21}});
      fillAndOutline(cr, p.accent, p.outline, 0.8);
      break;
    case Ornament::Ballista:
      // A crossbow's bow across the roof.
      cairo_new_sub_path(cr);
      cairo_move_to(cr, -25, top + 18);
      cairo_curve_to(cr, -13, top + 3, 13, top + 3, 25, top + 18);
      setColour(cr, p.outline);
      cairo_set_line_width(cr, 3.6);
      cairo_stroke_preserve(cr);
      setColour(cr, p.light);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_move_to(cr, -25, top + 18);
      cairo_line_to(cr, 25, top + 18);
      setColour(cr, p.glow);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
      break;
    case Ornament::Catapult:
      // The throwing arm and its counterweight.
      cairo_move_to(cr, -18, top + 10);
      cairo_line_to(cr, 15, top - 12);
      setColour(cr, p.outline);
      cairo_set_line_width(cr, 3.8);
      cairo_stroke_preserve(cr);
      setColour(cr, p.light);
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
      cairo_rectangle(cr, -24, top + 8, 10, 9);
      fillAndOutline(cr, iron, p.outline, 1);
      disc(cr, 16, top - 14, 4.5);
      fillAndOutline(cr, rgb(0x807060), p.outline, 1);
      break;
    case Ornament::Bunker:
      // Iron plates riveted all over the roof's foot.
      for (double x : {-21.0, -7.0, 7.0}) {
        cairo_rectangle(cr, x, top + 14, 14, 12);
        fillAndOutline(cr, iron, p.outline, 1);
        rivet(cr, x + 3, top + 17, 1.2, palette("iron"));
        rivet(cr, x + 11, top + 17, 1.2, palette("iron"));
      }
      cairo_rectangle(cr, -13, top + 19, 26, 3);
      setColour(cr, rgb(0x100806));
      cairo_fill(cr);
      break;
    case Ornament::Rocket:
      // Rockets racked on both sides.
      for (double side : {-1.0, 1.0}) {
        for (int i = 0; i < 2; ++i) {
          const double x = side * (22 + i * 4.5), y = top + 30 - i * 7;
          cairo_rectangle(cr, x - 2, y - 15, 4, 15);
          fillAndOutline(cr, rgb(0xC03020), p.outline, 0.7);
          polygon(cr, {{x - 2, y - 15}, {x + 2, y - 15}, {x, y - 20}});
          fillAndOutline(cr, p.glow, p.outline, 0.7);
        }
      }
      break;
    case Ornament::Chilling:
      // Frost spikes on the roof's shoulders.
      for (double side : {-1.0, 1.0}) {
        for (int i = 0; i < 3; ++i) {
          const double x = side * (6 + i * 5), y = top + 10 + i * 8;
          polygon(cr, {{x - 2, y}, {x + 2, y}, {x + side * 4, y - 9}});
          fillAndOutline(cr, ice, rgb(0x204060), 0.6);
        }
      }
      break;
    case Ornament::Dreadful:
      // A horned skull on the roof.
      for (double side : {-1.0, 1.0}) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, side * 3.5, top + 17);
        cairo_curve_to(cr, side * 16, top + 15, side * 19, top + 6, side * 14, top - 1);
        cairo_curve_to(cr, side * 14, top + 8, side * 9, top + 13, side * 3.5, top + 14);
        cairo_close_path(cr);
        fillAndOutline(cr, p.accent, p.outline, 0.8);
      }
      disc(cr, 0, top + 16, 6.5);
      fillAndOutline(cr, p.accent, p.outline, 1);
      disc(cr, -2.4, top + 16, 1.8);
      disc(cr, 2.4, top + 16, 1.8);
      setColour(cr, p.glow);
      cairo_fill(cr);
      break;
    case Ornament::Energy:
      // An orb of green lightning above the spire.
      radialGradient(cr, 0, top - 7, 0, 12, {{0, withAlpha(p.glow, 0.9)}, {1, withAlpha(p.glow, 0)}});
      cairo_paint(cr);
      disc(cr, 0, top - 7, 5.5);
      fillAndOutline(cr, lighter(p.glow, 0.5), darker(p.glow, 0.5), 0.8);
      cairo_move_to(cr, -10, top - 17);
      cairo_line_to(cr, -4, top - 8);
      cairo_line_to(cr, -7, top - 6);
      cairo_line_to(cr, 0, top + 5);
      cairo_move_to(cr, 11, top - 16);
      cairo_line_to(cr, 5, top - 7);
      cairo_line_to(cr, 8, top - 5);
      cairo_line_to(cr, 2, top + 5);
      setColour(cr, lighter(p.glow, 0.6));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      break;
    case Ornament::Ice:
      // A great blue crystal crowning the crypt.
      polygon(cr, {{-7, top + 12}, {7, top + 12}, {5, top - 7}, {0, top - 17}, {-5, top - 7}});
      linearGradient(cr, -7, top - 17, 7, top + 12, {{0, rgb(0xE8F8FF)}, {1, rgb(0x3A88C8)}});
      cairo_fill_preserve(cr);
      setColour(cr, rgb(0x183050));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      for (double side : {-1.0, 1.0}) {
        polygon(cr, {{side * 10, top + 27}, {side * 16, top + 27}, {side * 15, top + 14}});
        fillAndOutline(cr, ice, rgb(0x183050), 0.7);
      }
      break;
    case Ornament::Souls:
      // Wisps of souls circling the roof.
      for (int i = 0; i < 3; ++i) {
        const double x = -15 + i * 15, y = top + 6 + (i % 2) * 10;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 3.6, M_PI, 2 * M_PI);
        cairo_line_to(cr, x + 3.6, y + 6);
        cairo_line_to(cr, x + 1.2, y + 4.2);
        cairo_line_to(cr, x - 1.2, y + 6.6);
        cairo_line_to(cr, x - 3.6, y + 4.8);
        cairo_close_path(cr);
        fillAndOutline(cr, withAlpha(lighter(p.glow, 0.4), 0.9), darker(p.glow, 0.6), 0.6);
      }
      break;
    case Ornament::ManyEyes:
      for (const auto& [x, y] :
           {std::pair{-11.0, -17.0}, {11.0, -17.0}, {-5.5, -29.0}, {5.5, -29.0}, {0.0, -39.5}})
        eye(cr, x, y, 3.8, rgb(0xF0C020));
      break;
    case Ornament::Inferno:
      // Fire pouring from both shoulders of the temple.
      for (double side : {-1.0, 1.0}) {
        flame(cr, side * 15, -12, 10, 15, rgb(FIRE), rgb(FIRE_HEART));
        flame(cr, side * 12, -24, 11, 18, rgb(FIRE), rgb(FIRE_HEART));
      }
      break;
    case Ornament::Ifrit:
      // A crowned face of fire over the brazier.
      flame(cr, 0, top + 2, 22, 24, rgb(0xFF6A10), rgb(0xFFF0A0));
      polygon(cr, {{-8.5, top - 8},
                   {-6, top - 15},
                   {-2.5, top - 10},
                   {0, top - 17},
                   {2.5, top - 10},
                   {6, top - 15},
                   {8.5, top - 8}});
      fillAndOutline(cr, gold, p.outline, 0.8);
      break;
    case Ornament::Beholder:
      // One great eye held over the temple.
      disc(cr, 0, top - 6, 11);
      fillAndOutline(cr, p.base, p.outline, 1.2);
      eye(cr, 0, top - 6, 8, rgb(0x40E060));
      break;
    case Ornament::BlackSun:
      // A black disc in a corona of fire.
      for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        polygon(cr, {{16 * std::cos(a), top - 8 + 16 * std::sin(a)},
                     {9 * std::cos(a + 0.25), top - 8 + 9 * std::sin(a + 0.25)},
                     {9 * std::cos(a - 0.25), top - 8 + 9 * std::sin(a - 0.25)}});
        setColour(cr, rgb(FIRE));
        cairo_fill(cr);
      }
      disc(cr, 0, top - 8, 10);
      fillAndOutline(cr, rgb(0x080406), rgb(FIRE), 1.2);
      break;
  }
  if (look.second) {
    // The second step of a branch: a gold band low on the body and gold studs.
    const double bandY = look.race == Race::Orcs ? -16.5 : look.race == Race::Undead ? -6 : -10.5;
    cairo_rectangle(cr, -12, bandY, 24, 2.4);
    fillAndOutline(cr, gold, p.outline, 0.6);
    for (double x : {-13.0, 13.0}) {
      disc(cr, x, -24, 2);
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
  const double scale = std::pow(TIER_GROWTH, look->tier - 1);
  const double footX = job.entry.anchorX, footY = job.height - TOWER_FOOT_ROOM;
  // The shadow on the ground, falling out from under the plinth to the
  // lower right.
  contactShadow(cr, footX, footY - 1, 24 * scale, 6 * scale);
  cairo_save(cr);
  cairo_translate(cr, footX, footY - 1);
  cairo_scale(cr, scale, scale);
  if (look->tier > 1) standard(cr, *look, p);
  plinth(cr, look->race, p);
  switch (look->race) {
    case Race::Orcs:
      orcBody(cr, p, seed, look->tier > 1);
      break;
    case Race::Undead:
      undeadBody(cr, p, seed, look->tier > 1);
      break;
    case Race::Demons:
      demonBody(cr, p, seed, look->tier > 1);
      break;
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
  table.emplace("tower", tower_art::paintTower);
  table.emplace("gun", tower_art::paintGun);
  table.emplace("levelup", tower_art::paintLevelUp);
  table.emplace("rankbadge", tower_art::paintRankBadge);
}

}  // namespace tools::atlasgen
