// The map's seizable buildings, their capture icons and the walls on the
// obstacle plots.
//
// A building's id names its kind and its level ("BUILDING_Town_3" is a town
// seized twice); level 1 stands whole in the neutral colours of the land.
// A seized building changes its shape, not only its colours, so that it
// reads at a glance: the player's standard is planted beside it, a brazier
// burns at its door and its doors and windows are boarded up; as its level
// rises torn banners hang from a second pole, a second brazier is lit and
// skulls on pikes guard it.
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

enum class Kind {
  GoldMine,
  Town,
  ManaPool,
  Tavern,
  Graveyard,
  Castle,
  HiddenVillage,
  Academy,
  SacredStone,
  Fort,
  Ship,
  Lighthouse,
  Elevator,
  SupplyDepot
};

struct KindName {
  std::string_view prefix;
  Kind kind;
};

// The id's prefix before the level, longest first where two share a start.
constexpr KindName KINDS[] = {
    {"BUILDING_GoldMine", Kind::GoldMine},
    {"BUILDING_Town", Kind::Town},
    {"BUILDING_ManaPool", Kind::ManaPool},
    {"BUILDING_Tavern", Kind::Tavern},
    {"BUILDING_Graveyard", Kind::Graveyard},
    {"BUILDING_Castle", Kind::Castle},
    {"BUILDING_HiddenVillage", Kind::HiddenVillage},
    {"BUILDING_Academy", Kind::Academy},
    {"BUILDING_SacredStone", Kind::SacredStone},
    {"BUILDING_Fort", Kind::Fort},
    {"BUILDING_Ship", Kind::Ship},
    {"BUILDING_Lighthouse", Kind::Lighthouse},
    {"BuildingElevator", Kind::Elevator},
    {"BuildingSupplyDepot", Kind::SupplyDepot},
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

void wallBlock(cairo_t* cr, double x, double y, double w, double h, const Dress& d) {
  cairo_rectangle(cr, x, y, w, h);
  linearGradient(cr, x, y, x + w, y + h, {{0, lighter(d.wall, 0.15)}, {1, darker(d.wall, 0.2)}});
  cairo_fill_preserve(cr);
  setColour(cr, d.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
}

void gableRoof(cairo_t* cr, double x, double y, double w, double h, const Dress& d) {
  polygon(cr, {{x - 2, y}, {x + w + 2, y}, {x + w / 2, y - h}});
  linearGradient(cr, x, y - h, x + w, y, {{0, lighter(d.roof, 0.25)}, {1, darker(d.roof, 0.25)}});
  cairo_fill_preserve(cr);
  setColour(cr, d.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
}

// Planks nailed across an opening, the way the player's bands shut a place.
void boards(cairo_t* cr, double x, double y, double w, double h) {
  const Palette& wood = palette("wood");
  const double plank = std::max(1.4, std::min(w, h) * 0.28);
  cairo_save(cr);
  cairo_rectangle(cr, x - 1, y - 1, w + 2, h + 2);
  cairo_clip(cr);
  for (int i = 0; i < 2; ++i) {
    const double y0 = i == 0 ? y + h * 0.15 : y + h * 0.85, y1 = i == 0 ? y + h * 0.55 : y + h * 0.35;
    cairo_move_to(cr, x - 1, y0);
    cairo_line_to(cr, x + w + 1, y1);
    cairo_set_line_width(cr, plank + 0.9);
    setColour(cr, rgb(0x120806));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, plank);
    setColour(cr, i == 0 ? wood.light : wood.base);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void window(cairo_t* cr, double x, double y, double w, double h, const Dress& d) {
  cairo_rectangle(cr, x, y, w, h);
  fillAndOutline(cr, d.seized ? rgb(0x140A08) : rgb(0x2A2418), d.outline, 0.7);
  if (d.seized) boards(cr, x, y, w, h);
}

void crenels(cairo_t* cr, double x, double y, double w, const Dress& d) {
  for (double cx = x; cx + 3 <= x + w + 0.01; cx += 5) {
    cairo_rectangle(cr, cx, y - 3, 3, 3);
    fillAndOutline(cr, d.wall, d.outline, 0.8);
  }
}

// The player's standard planted at (x, y): a tall pole topped by a horned
// finial, a long crimson banner with the race's skull hanging from it.
void standard(cairo_t* cr, double x, double y, double h) {
  const Colour ink = rgb(0x120408);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y - h);
  cairo_set_line_width(cr, 2.2);
  setColour(cr, ink);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.1);
  setColour(cr, rgb(0x5A3A22));
  cairo_stroke(cr);
  polygon(cr, {{x - 3, y - h + 1},
               {x, y - h - 1},
               {x + 3, y - h + 1},
               {x + 3.5, y - h - 3},
               {x, y - h - 0.5},
               {x - 3.5, y - h - 3}});
  fillAndOutline(cr, rgb(0xD8D0B8), ink, 0.6);
  const double top = y - h + 2, len = std::min(22.0, h * 0.5), bw = 12;
  cairo_move_to(cr, x - 1, top);
  cairo_line_to(cr, x + bw + 1, top);
  setColour(cr, ink);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  polygon(cr, {{x + 0.5, top},
               {x + bw, top},
               {x + bw, top + len},
               {x + bw / 2 + 0.25, top + len - 4},
               {x + 0.5, top + len}});
  linearGradient(cr, x, top, x + bw, top + len, {{0, rgb(0xB02030)}, {1, rgb(0x5A0C18)}});
  cairo_fill_preserve(cr);
  setColour(cr, ink);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  disc(cr, x + bw / 2 + 0.25, top + len * 0.4, 2.6);
  setColour(cr, rgb(0xF0E4C8));
  cairo_fill(cr);
  for (double s : {-1.0, 1.0}) disc(cr, x + bw / 2 + 0.25 + s * 1, top + len * 0.4 - 0.2, 0.65);
  setColour(cr, ink);
  cairo_fill(cr);
}

// A brazier standing on (x, y): an iron bowl on three legs, fire in it.
void brazier(cairo_t* cr, double x, double y) {
  const Colour ink = rgb(0x120408);
  const Palette& iron = palette("iron");
  for (double dx : {-3.5, 0.0, 3.5}) {
    cairo_move_to(cr, x + dx, y);
    cairo_line_to(cr, x + dx * 0.4, y - 7);
  }
  cairo_set_line_width(cr, 1.8);
  setColour(cr, ink);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 0.9);
  setColour(cr, iron.base);
  cairo_stroke(cr);
  polygon(cr, {{x - 4.5, y - 10}, {x + 4.5, y - 10}, {x + 3, y - 6.5}, {x - 3, y - 6.5}});
  fillAndOutline(cr, iron.dark, ink, 0.9);
  radialGradient(cr, x, y - 12, 0, 9, {{0, rgb(0xFFB040, 0.55)}, {1, rgb(0xF07020, 0)}});
  disc(cr, x, y - 12, 9);
  cairo_fill(cr);
  polygon(cr, {{x - 4, y - 10},
               {x - 2.5, y - 15},
               {x - 1, y - 13},
               {x, y - 19},
               {x + 1.5, y - 13.5},
               {x + 2.5, y - 16},
               {x + 4, y - 10}});
  linearGradient(cr, 0, y - 10, 0, y - 19, {{0, rgb(0xFFE070)}, {0.5, rgb(0xF07A1C)}, {1, rgb(0xC8480E)}});
  cairo_fill_preserve(cr);
  setColour(cr, rgb(0x5A1808));
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
}

// A torn banner on its own pole at (x, y), hanging to the left, ragged at
// its foot and holed.
void tornBanner(cairo_t* cr, double x, double y, double h) {
  const Colour ink = rgb(0x120408);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y - h);
  cairo_move_to(cr, x + 1, y - h + 1);
  cairo_line_to(cr, x - 11, y - h + 1);
  cairo_set_line_width(cr, 1.8);
  setColour(cr, ink);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 0.9);
  setColour(cr, rgb(0x5A3A22));
  cairo_stroke(cr);
  const double top = y - h + 1.5;
  polygon(cr, {{x - 1, top},
               {x - 10, top},
               {x - 10, top + 9},
               {x - 8.5, top + 13},
               {x - 7, top + 8},
               {x - 5, top + 15},
               {x - 3.5, top + 9},
               {x - 1, top + 12}});
  fillAndOutline(cr, rgb(0x6A1420), ink, 0.7);
  disc(cr, x - 6, top + 4, 1.1);
  setColour(cr, rgb(0x100404));
  cairo_fill(cr);
}

// A skull on a pike, the pike's foot at (x, y).
void skullPike(cairo_t* cr, double x, double y, double h) {
  const Colour ink = rgb(0x120408), bone = rgb(0xE8E0C8);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y - h);
  cairo_set_line_width(cr, 1.6);
  setColour(cr, ink);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 0.7);
  setColour(cr, rgb(0x6A4A2A));
  cairo_stroke(cr);
  disc(cr, x, y - h - 2.2, 2.8);
  fillAndOutline(cr, bone, ink, 0.7);
  cairo_rectangle(cr, x - 1.6, y - h - 0.2, 3.2, 2);
  fillAndOutline(cr, bone, ink, 0.5);
  for (double s : {-1.0, 1.0}) disc(cr, x + s * 1.1, y - h - 2.2, 0.8);
  setColour(cr, ink);
  cairo_fill(cr);
}

// Where the standard stands: beside the building, or where its roof is low
// enough for the banner to fly clear of it.
double standardX(Kind kind) {
  switch (kind) {
    case Kind::Castle:
      return 28;
    case Kind::HiddenVillage:
      return 21;
    case Kind::GoldMine:
      return 6;
    default:
      return 3;
  }
}

// What a seized building gains with its level, planted on the ground line
// `ground` (the deck of a ship).
void seizedMarks(cairo_t* cr, Kind kind, int level, double w, double ground) {
  if (level < 2) return;
  if (level >= 3) tornBanner(cr, w - 3, ground, ground - 2);
  standard(cr, standardX(kind), ground, ground - 2);
  if (level >= 5) {
    skullPike(cr, w * 0.36, ground + 0.5, 13);
    skullPike(cr, w * 0.64, ground + 0.5, 11);
  }
  if (level >= 6) skullPike(cr, w * 0.5, ground + 0.5, 16);
  if (level >= 7) {
    // A heap of skulls at the brazier's foot.
    for (const auto& [dx, dy] : {std::pair{-3.0, 0.0}, {3.0, 0.0}, {0.0, -3.5}}) {
      disc(cr, w - 9 + dx - 6, ground - 2.5 + dy, 2.6);
      fillAndOutline(cr, rgb(0xE8E0C8), rgb(0x120408), 0.6);
    }
  }
  brazier(cr, w - 9, ground);
  if (level >= 4) brazier(cr, 13, ground);
}

void paintGoldMine(cairo_t* cr, const Dress& d, double w, double h) {
  // A rocky hill, a timbered adit, gold glinting in the spoil.
  polygon(cr, {{2, h - 1}, {8, h - 24}, {22, h - 38}, {40, h - 36}, {56, h - 22}, {62, h - 1}});
  linearGradient(
      cr, 10, h - 38, 50, h,
      {{0, d.seized ? rgb(0x6A5A50) : rgb(0xA89A78)}, {1, d.seized ? rgb(0x2A2028) : rgb(0x5A4A38)}});
  cairo_fill_preserve(cr);
  setColour(cr, d.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  polygon(cr, {{22, h - 1}, {22, h - 18}, {42, h - 18}, {42, h - 1}});
  fillAndOutline(cr, rgb(0x140C06), d.outline, 1);
  if (d.seized) boards(cr, 22, h - 18, 20, 17);
  const Palette& wood = palette("wood");
  for (double x : {20.0, 42.0}) {
    cairo_rectangle(cr, x, h - 19, 3, 18);
    fillAndOutline(cr, wood.light, wood.outline, 0.8);
  }
  cairo_rectangle(cr, 18, h - 22, 28, 4);
  fillAndOutline(cr, d.seized ? d.roof : wood.light, wood.outline, 0.8);
  for (int i = 0; i < 6; ++i) {
    disc(cr, 8 + unit(7, i) * 12, h - 4 - unit(9, i) * 8, 1.6);
    fillAndOutline(cr, palette("gold").light, palette("gold").dark, 0.5);
  }
  (void)w;
}

void paintTown(cairo_t* cr, const Dress& d, double /*w*/, double h) {
  const double houses[][3] = {{4, 20, 18}, {22, 22, 26}, {44, 16, 16}};
  for (const auto& house : houses) {
    wallBlock(cr, house[0], h - house[2], house[1], house[2] - 1, d);
    gableRoof(cr, house[0], h - house[2], house[1], 12, d);
    window(cr, house[0] + house[1] / 2 - 2, h - house[2] + 5, 4, 4, d);
  }
}

void paintManaPool(cairo_t* cr, const Dress& d, double w, double h) {
  ellipse(cr, w / 2, h - 12, 28, 10);
  fillAndOutline(cr, d.wall, d.outline, 1.5);
  ellipse(cr, w / 2, h - 13, 22, 7);
  radialGradient(cr, w / 2 - 4, h - 15, 1, 22,
                 {{0, rgb(0xB0F0FF)}, {1, d.seized ? rgb(0x5A2A90) : rgb(0x2060C0)}});
  cairo_fill(cr);
  for (double x : {12.0, 50.0}) {
    polygon(cr, {{x - 3, h - 14}, {x + 3, h - 14}, {x + 2, h - 30}, {x, h - 34}, {x - 2, h - 30}});
    fillAndOutline(cr, d.seized ? rgb(0xC080F0) : rgb(0x80D0FF), d.outline, 0.9);
  }
}

void paintTavern(cairo_t* cr, const Dress& d, double /*w*/, double h) {
  wallBlock(cr, 10, h - 28, 40, 27, d);
  // Half-timbering.
  const Palette& wood = palette("wood");
  setColour(cr, wood.dark);
  cairo_set_line_width(cr, 1.4);
  cairo_move_to(cr, 10, h - 15);
  cairo_line_to(cr, 50, h - 15);
  cairo_move_to(cr, 10, h - 28);
  cairo_line_to(cr, 30, h - 15);
  cairo_line_to(cr, 50, h - 28);
  cairo_stroke(cr);
  gableRoof(cr, 10, h - 28, 40, 16, d);
  roundedRect(cr, 25, h - 12, 8, 11, 2);
  fillAndOutline(cr, wood.dark, d.outline, 0.8);
  if (d.seized) boards(cr, 25, h - 12, 8, 11);
  // The hanging sign, a mug, and a barrel at the door.
  cairo_move_to(cr, 50, h - 24);
  cairo_line_to(cr, 58, h - 24);
  setColour(cr, d.outline);
  cairo_stroke(cr);
  cairo_rectangle(cr, 53, h - 23, 7, 7);
  fillAndOutline(cr, wood.light, d.outline, 0.7);
  cairo_rectangle(cr, 55, h - 21.5, 3, 4);
  setColour(cr, palette("gold").base);
  cairo_fill(cr);
  ellipse(cr, 42, h - 5, 4, 4.5);
  fillAndOutline(cr, wood.base, d.outline, 0.9);
}

void paintGraveyard(cairo_t* cr, const Dress& d, double w, double h) {
  ellipse(cr, w / 2, h - 8, 30, 8);
  setColour(cr, d.seized ? rgb(0x2A3A2A) : rgb(0x4A6A3A));
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    const double x = 8 + i * 11, y = h - 6 - (i % 2) * 6;
    roundedRect(cr, x, y - 12, 7, 12, 3);
    fillAndOutline(cr, d.wall, d.outline, 0.9);
  }
  // A cross at the back.
  cairo_rectangle(cr, 30, h - 34, 3, 20);
  cairo_rectangle(cr, 25, h - 29, 13, 3);
  fillAndOutline(cr, d.seized ? rgb(0x7CF0A0) : rgb(0xD8D0B8), d.outline, 0.9);
}

void paintCastle(cairo_t* cr, const Dress& d, double /*w*/, double h) {
  wallBlock(cr, 12, h - 24, 40, 23, d);
  crenels(cr, 12, h - 24, 40, d);
  for (double x : {4.0, 48.0}) {
    wallBlock(cr, x, h - 38, 12, 37, d);
    polygon(cr, {{x - 1, h - 38}, {x + 13, h - 38}, {x + 6, h - 50}});
    fillAndOutline(cr, d.roof, d.outline, 1);
  }
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 26, h - 1);
  cairo_line_to(cr, 26, h - 12);
  cairo_arc(cr, 32, h - 12, 6, M_PI, 2 * M_PI);
  cairo_line_to(cr, 38, h - 1);
  cairo_close_path(cr);
  fillAndOutline(cr, palette("wood").dark, d.outline, 1);
  if (d.seized) boards(cr, 26, h - 17, 12, 16);
}

void paintHiddenVillage(cairo_t* cr, const Dress& d, double /*w*/, double h) {
  // Round huts among the trees.
  for (double x : {6.0, 48.0}) {
    disc(cr, x + 5, h - 24, 9);
    fillAndOutline(cr, rgb(0x2E6A2A), rgb(0x0E200C), 1);
    cairo_rectangle(cr, x + 4, h - 16, 2.5, 15);
    fillAndOutline(cr, palette("wood").base, d.outline, 0.7);
  }
  for (double x : {18.0, 34.0}) {
    polygon(cr, {{x - 8, h - 1}, {x + 8, h - 1}, {x + 8, h - 10}, {x, h - 22}, {x - 8, h - 10}});
    fillAndOutline(cr, d.seized ? d.roof : rgb(0xB09060), d.outline, 1);
    roundedRect(cr, x - 2.5, h - 8, 5, 7, 2);
    fillAndOutline(cr, rgb(0x1A0E06), d.outline, 0.6);
    if (d.seized) boards(cr, x - 2.5, h - 8, 5, 7);
  }
}

void paintAcademy(cairo_t* cr, const Dress& d, double w, double h) {
  cairo_rectangle(cr, 8, h - 6, 48, 5);
  fillAndOutline(cr, d.wall, d.outline, 1);
  for (int i = 0; i < 5; ++i) {
    cairo_rectangle(cr, 11 + i * 9.5, h - 26, 4, 20);
    fillAndOutline(cr, lighter(d.wall, 0.3), d.outline, 0.8);
  }
  cairo_rectangle(cr, 8, h - 30, 48, 4);
  fillAndOutline(cr, d.wall, d.outline, 1);
  cairo_new_sub_path(cr);
  cairo_arc(cr, w / 2, h - 30, 14, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  linearGradient(cr, w / 2 - 14, h - 44, w / 2 + 14, h - 30,
                 {{0, lighter(d.roof, 0.35)}, {1, darker(d.roof, 0.2)}});
  cairo_fill_preserve(cr);
  setColour(cr, d.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
}

void paintSacredStone(cairo_t* cr, const Dress& d, double w, double h) {
  ellipse(cr, w / 2, h - 5, 18, 4);
  setColour(cr, withAlpha(d.outline, 0.4));
  cairo_fill(cr);
  polygon(
      cr,
      {{w / 2 - 9, h - 4}, {w / 2 + 9, h - 4}, {w / 2 + 7, h - 40}, {w / 2, h - 48}, {w / 2 - 8, h - 38}});
  linearGradient(cr, w / 2 - 9, h - 48, w / 2 + 9, h, {{0, rgb(0xB8B4A8)}, {1, rgb(0x5A5650)}});
  cairo_fill_preserve(cr);
  setColour(cr, d.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  // The runes glow gold on the free stone, red on a seized one.
  const Colour rune = d.seized ? rgb(0xFF3A20) : rgb(0x60E0FF);
  setColour(cr, rune);
  cairo_set_line_width(cr, 1.4);
  cairo_move_to(cr, w / 2 - 3, h - 34);
  cairo_line_to(cr, w / 2 + 3, h - 28);
  cairo_line_to(cr, w / 2 - 3, h - 22);
  cairo_move_to(cr, w / 2, h - 18);
  cairo_line_to(cr, w / 2, h - 10);
  cairo_stroke(cr);
  if (d.seized) {
    // A seized stone is cracked through and bleeds its light.
    cairo_move_to(cr, w / 2 + 6, h - 42);
    cairo_line_to(cr, w / 2 + 1, h - 30);
    cairo_line_to(cr, w / 2 + 4, h - 20);
    cairo_line_to(cr, w / 2 - 2, h - 6);
    setColour(cr, rgb(0x100404));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    radialGradient(cr, w / 2, h - 26, 2, 24, {{0, withAlpha(rune, 0.45)}, {1, withAlpha(rune, 0)}});
    cairo_paint(cr);
  }
}

void paintFort(cairo_t* cr, const Dress& d, double /*w*/, double h) {
  // A palisade of sharpened logs with a gate and a watch platform.
  const Palette& wood = palette("wood");
  for (int i = 0; i < 12; ++i) {
    const double x = 3 + i * 5, top = h - 26 - (i % 3);
    polygon(cr, {{x, h - 1}, {x + 5, h - 1}, {x + 5, top}, {x + 2.5, top - 4}, {x, top}});
    fillAndOutline(cr, d.seized ? darker(wood.light, 0.3) : wood.light, wood.outline, 0.8);
  }
  cairo_rectangle(cr, 24, h - 16, 16, 15);
  fillAndOutline(cr, wood.dark, wood.outline, 1);
  if (d.seized) boards(cr, 24, h - 16, 16, 15);
  wallBlock(cr, 22, h - 40, 20, 10, d);
  gableRoof(cr, 22, h - 40, 20, 8, d);
}

void paintShip(cairo_t* cr, const Dress& d, double w, double h) {
  const Palette& wood = palette("wood");
  // The hull on the water, a mast and a square sail.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 4, h - 16);
  cairo_line_to(cr, 60, h - 16);
  cairo_curve_to(cr, 56, h - 6, 50, h - 3, 44, h - 3);
  cairo_line_to(cr, 16, h - 3);
  cairo_curve_to(cr, 10, h - 3, 6, h - 8, 4, h - 16);
  cairo_close_path(cr);
  linearGradient(cr, 0, h - 16, 0, h - 3, {{0, wood.light}, {1, wood.dark}});
  cairo_fill_preserve(cr);
  setColour(cr, wood.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  cairo_rectangle(cr, w / 2 - 1, h - 50, 2.5, 34);
  fillAndOutline(cr, wood.base, wood.outline, 0.8);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, w / 2 - 16, h - 46);
  cairo_curve_to(cr, w / 2 - 12, h - 36, w / 2 - 12, h - 28, w / 2 - 16, h - 22);
  cairo_line_to(cr, w / 2 + 16, h - 22);
  cairo_curve_to(cr, w / 2 + 20, h - 28, w / 2 + 20, h - 36, w / 2 + 16, h - 46);
  cairo_close_path(cr);
  fillAndOutline(cr, d.seized ? rgb(0x3A1020) : rgb(0xEEE4CC), wood.outline, 1);
}

void paintLighthouse(cairo_t* cr, const Dress& d, double w, double h) {
  polygon(cr, {{w / 2 - 10, h - 1}, {w / 2 + 10, h - 1}, {w / 2 + 6, h - 40}, {w / 2 - 6, h - 40}});
  cairo_save(cr);
  cairo_clip_preserve(cr);
  setColour(cr, d.wall);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_rectangle(cr, 0, h - 10 - i * 12, w, 5);
    setColour(cr, d.seized ? rgb(0x2A0A1A) : rgb(0xB03020));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  polygon(cr, {{w / 2 - 10, h - 1}, {w / 2 + 10, h - 1}, {w / 2 + 6, h - 40}, {w / 2 - 6, h - 40}});
  setColour(cr, d.outline);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  const Colour light = d.seized ? rgb(0xFF5020) : rgb(0xFFF0A0);
  radialGradient(cr, w / 2, h - 45, 1, 16, {{0, withAlpha(light, 0.8)}, {1, withAlpha(light, 0)}});
  cairo_paint(cr);
  cairo_rectangle(cr, w / 2 - 5, h - 49, 10, 9);
  fillAndOutline(cr, light, d.outline, 1);
  polygon(cr, {{w / 2 - 7, h - 49}, {w / 2 + 7, h - 49}, {w / 2, h - 55}});
  fillAndOutline(cr, d.roof, d.outline, 1);
}

// The elevator: a cage of iron whose doors slide open over the first frames,
// stand open until frame 90 and close over the last ones.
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

// The supply depot: crates under a lean-to and a mortar; it rests on frame 1
// and fires on the frames after.
void paintSupplyDepot(cairo_t* cr, const PaintJob& job, const Dress& d) {
  const double w = job.entry.anchorX * 2, h = job.entry.anchorY;
  const int frame = std::max(1, job.frame);
  const Palette& wood = palette("wood");
  for (int i = 0; i < 3; ++i) {
    const double x = 6 + i * 11, y = h - 12 - (i == 1 ? 10 : 0);
    cairo_rectangle(cr, x, y, 11, 11);
    fillAndOutline(cr, d.seized ? darker(wood.light, 0.45) : wood.light, wood.outline, 1);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 11, y + 11);
    setColour(cr, wood.dark);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  polygon(cr, {{2, h - 26}, {40, h - 34}, {40, h - 30}, {2, h - 22}});
  fillAndOutline(cr, d.roof, d.outline, 1);
  // The mortar, kicked down while it fires.
  const double kick = frame == 2 ? 2 : frame == 3 ? 1 : 0;
  ellipse(cr, 50, h - 6, 9, 5);
  fillAndOutline(cr, wood.base, wood.outline, 1);
  cairo_save(cr);
  cairo_translate(cr, 50, h - 9 + kick);
  cairo_rotate(cr, -0.6);
  cairo_rectangle(cr, -4, -14, 8, 14);
  fillAndOutline(cr, palette("iron").base, palette("iron").outline, 1);
  if (frame >= 2) {
    const double r = frame == 2 ? 8 : 5;
    radialGradient(cr, 0, -16, 0, r, {{0, rgb(0xFFF4C0)}, {0.5, rgb(0xFFA030, 0.9)}, {1, rgb(0x806050, 0)}});
    cairo_paint(cr);
  }
  cairo_restore(cr);
  (void)w;
}

// The catapult den: a siege engine on four wheels, a braced A-frame holding
// the pivot of a long throwing arm, a stone in its cup at the arm's long end
// and a rock-filled counterweight hanging from the short one; orc work, in
// ochre timber lashed with hide and studded with bone.
void paintSiege(cairo_t* cr, const PaintJob& job) {
  // Drawn on a 60 x 60 stage, scaled to the frame's width with its wheels
  // on the stage's bottom edge, 35 units below the anchor: it stands on its
  // site as large as a top-tier tower. The frame's room below the stage
  // takes its shadow.
  constexpr double STAGE = 60, STAGE_BOTTOM_BELOW_ANCHOR = 35;
  const double k = job.width / STAGE;
  cairo_save(cr);
  cairo_translate(cr, 0, job.entry.anchorY + STAGE_BOTTOM_BELOW_ANCHOR - STAGE * k);
  cairo_scale(cr, k, k);
  const double w = STAGE, h = STAGE;
  const Palette& wood = palette("wood");
  const Palette& iron = palette("iron");
  const Palette& orcs = palette("orcs");
  const Colour ink = rgb(0x140C08), bone = rgb(0xE8DEC0);
  const double g = h - 1;  // the ground line
  contactShadow(cr, w / 2, g - 1, w * 0.36, 3.5);
  auto beam = [&](double x0, double y0, double x1, double y1, double width, Colour c) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width + 1.6);
    setColour(cr, ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    setColour(cr, c);
    cairo_stroke(cr);
  };
  auto wheel = [&](double x, double y, double r, bool far) {
    disc(cr, x, y, r);
    fillAndOutline(cr, far ? darker(wood.dark, 0.3) : wood.dark, ink, 1.2);
    disc(cr, x, y, r - 1.6);
    setColour(cr, far ? darker(wood.base, 0.35) : wood.base);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
      const double a = i * M_PI / 3 + 0.3;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + (r - 1.4) * std::cos(a), y + (r - 1.4) * std::sin(a));
    }
    cairo_set_line_width(cr, 1.2);
    setColour(cr, far ? darker(wood.dark, 0.4) : wood.dark);
    cairo_stroke(cr);
    disc(cr, x, y, r);
    cairo_set_line_width(cr, 1);
    setColour(cr, iron.base);
    cairo_stroke(cr);
    disc(cr, x, y, 1.6);
    fillAndOutline(cr, iron.light, ink, 0.6);
  };
  // The den's timber deck, which the engine stands on: planks on a raised
  // frame, a palisade of stakes along its front.
  const double deckTop = g - 22;
  // A palisade of sharpened logs behind the deck walls the den's yard.
  for (int i = 0; i < 12; ++i) {
    const double x = w * (0.1 + i * 0.073), top = g - 33 + (i % 3) * 1.5;
    polygon(
        cr,
        {{x - 2.4, deckTop + 2}, {x - 2.4, top + 3}, {x, top}, {x + 2.4, top + 3}, {x + 2.4, deckTop + 2}});
    fillAndOutline(cr, i % 2 ? darker(wood.base, 0.25) : darker(wood.dark, 0.1), ink, 0.7);
  }
  beam(w * 0.1, g - 27, w * 0.9, g - 27, 1.6, darker(palette("leather").base, 0.2));
  polygon(cr, {{w * 0.06, deckTop}, {w * 0.94, deckTop}, {w * 0.99, g}, {w * 0.01, g}});
  linearGradient(cr, 0, deckTop, 0, g, {{0, wood.light}, {0.4, wood.base}, {1, wood.dark}});
  cairo_fill_preserve(cr);
  setColour(cr, ink);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (int i = 1; i < 4; ++i) {
    const double y = deckTop + i * (g - deckTop) / 4;
    const double inset = w * 0.05 * (1 - i / 4.0);
    cairo_move_to(cr, w * 0.01 + inset, y);
    cairo_line_to(cr, w * 0.99 - inset, y);
  }
  cairo_set_line_width(cr, 0.6);
  setColour(cr, darker(wood.dark, 0.3));
  cairo_stroke(cr);
  for (int i = 0; i < 9; ++i) {
    const double x = w * (0.06 + i * 0.11);
    polygon(cr, {{x - 1.6, g}, {x - 1.6, g - 6}, {x, g - 9}, {x + 1.6, g - 6}, {x + 1.6, g}});
    fillAndOutline(cr, i % 2 ? wood.base : wood.light, ink, 0.6);
  }
  // The far wheels and rail, behind and above the near ones.
  wheel(w * 0.26 + 3, g - 11, 7, true);
  wheel(w * 0.74 + 3, g - 11, 7, true);
  beam(w * 0.12 + 3, g - 16, w * 0.9 + 3, g - 16, 3.4, darker(orcs.base, 0.3));
  // The frame: two braced uprights meeting at the pivot.
  const double px = w * 0.5, py = g - 40;
  beam(w * 0.3, g - 11, px - 1.5, py + 1, 3.2, orcs.base);
  beam(w * 0.7, g - 11, px + 1.5, py + 1, 3.2, darker(orcs.base, 0.12));
  beam(w * 0.33, g - 22, w * 0.67, g - 22, 2.4, orcs.light);
  beam(w * 0.14, g - 11, w * 0.36, g - 27, 2, darker(orcs.base, 0.2));
  beam(w * 0.86, g - 11, w * 0.64, g - 27, 2, darker(orcs.base, 0.25));
  // The near rail and its wheels; bone spikes on its front end.
  beam(w * 0.08, g - 11, w * 0.92, g - 11, 4, orcs.base);
  for (double x : {w * 0.2, w * 0.5, w * 0.8}) {
    cairo_rectangle(cr, x - 1, g - 13.5, 2, 5);
    setColour(cr, iron.dark);
    cairo_fill(cr);
  }
  for (double dy : {-2.5, 1.5}) {
    polygon(cr,
            {{w * 0.08, g - 11 + dy - 1}, {w * 0.08 - 6, g - 11 + dy - 2.5}, {w * 0.08, g - 11 + dy + 1}});
    fillAndOutline(cr, bone, ink, 0.6);
  }
  wheel(w * 0.26, g - 7, 7, false);
  wheel(w * 0.74, g - 7, 7, false);
  // The counterweight: a crate of rocks hung from the arm's short end.
  const double cwx = px + 12, cwy = py + 5;
  cairo_move_to(cr, cwx - 3, cwy);
  cairo_line_to(cr, cwx - 4, cwy + 7);
  cairo_move_to(cr, cwx + 3, cwy);
  cairo_line_to(cr, cwx + 4, cwy + 7);
  cairo_set_line_width(cr, 0.9);
  setColour(cr, ink);
  cairo_stroke(cr);
  cairo_rectangle(cr, cwx - 6, cwy + 6, 12, 10);
  linearGradient(cr, cwx - 6, cwy + 6, cwx + 6, cwy + 16, {{0, wood.light}, {1, wood.dark}});
  cairo_fill_preserve(cr);
  setColour(cr, ink);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (double y : {cwy + 8.5, cwy + 13.5}) {
    cairo_rectangle(cr, cwx - 6, y - 0.6, 12, 1.2);
    setColour(cr, iron.base);
    cairo_fill(cr);
  }
  for (int i = 0; i < 3; ++i) {
    disc(cr, cwx - 3.5 + i * 3.5, cwy + 6, 2);
    fillAndOutline(cr, rgb(0x8A8278), ink, 0.6);
  }
  // The arm: from the short end over the pivot up to the cup, a stone in it.
  const double ax = w * 0.12, ay = 7;
  beam(cwx + 1, cwy, ax + 2, ay + 2, 3, wood.light);
  for (double t : {0.3, 0.55}) {
    const double x = cwx + (ax - cwx) * t, y = cwy + (ay - cwy) * t;
    cairo_rectangle(cr, x - 1.5, y - 1.5, 3, 3);
    setColour(cr, orcs.accent);
    cairo_fill(cr);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, ax + 1, ay + 1, 4.5, M_PI * 0.1, M_PI * 1.1);
  cairo_close_path(cr);
  fillAndOutline(cr, palette("leather").base, ink, 0.9);
  disc(cr, ax + 1, ay - 0.5, 3.8);
  radialGradient(cr, ax, ay - 1.5, 0, 4.5, {{0, rgb(0xB8B0A4)}, {1, rgb(0x5A544C)}});
  cairo_fill_preserve(cr);
  setColour(cr, ink);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // The pivot's iron pin and a hide pennant on the frame.
  disc(cr, px, py, 2.6);
  fillAndOutline(cr, iron.light, ink, 0.9);
  beam(w * 0.86, g - 11, w * 0.86, g - 34, 1.2, wood.dark);
  polygon(cr, {{w * 0.86, g - 34},
               {w * 0.86 + 8, g - 31.5},
               {w * 0.86 + 5, g - 29.5},
               {w * 0.86 + 7, g - 27},
               {w * 0.86, g - 28}});
  fillAndOutline(cr, orcs.accent, ink, 0.7);
  cairo_restore(cr);
}

void paintBuilding(cairo_t* cr, const PaintJob& job) {
  BuildingLook look{};
  if (!lookOf(job.entry.id, look)) {
    paintPlaceholder(cr, job);
    return;
  }
  const Dress d = dressOf(look);
  if (look.kind == Kind::Elevator) {
    paintElevator(cr, job, d);
    return;
  }
  // The building stands in the box above its anchor; the room below takes
  // the shadow it casts, which stays within the picture's width.
  const double w = job.entry.anchorX * 2, h = job.entry.anchorY;
  contactShadow(cr, w / 2, h - 2, w * 0.36, 7);
  switch (look.kind) {
    case Kind::GoldMine:
      paintGoldMine(cr, d, w, h);
      break;
    case Kind::Town:
      paintTown(cr, d, w, h);
      break;
    case Kind::ManaPool:
      paintManaPool(cr, d, w, h);
      break;
    case Kind::Tavern:
      paintTavern(cr, d, w, h);
      break;
    case Kind::Graveyard:
      paintGraveyard(cr, d, w, h);
      break;
    case Kind::Castle:
      paintCastle(cr, d, w, h);
      break;
    case Kind::HiddenVillage:
      paintHiddenVillage(cr, d, w, h);
      break;
    case Kind::Academy:
      paintAcademy(cr, d, w, h);
      break;
    case Kind::SacredStone:
      paintSacredStone(cr, d, w, h);
      break;
    case Kind::Fort:
      paintFort(cr, d, w, h);
      break;
    case Kind::Ship:
      paintShip(cr, d, w, h);
      break;
    case Kind::Lighthouse:
      paintLighthouse(cr, d, w, h);
      break;
    case Kind::SupplyDepot:
      paintSupplyDepot(cr, job, d);
      break;
    case Kind::Elevator:
      break;
  }
  seizedMarks(cr, look.kind, look.level, w, look.kind == Kind::Ship ? h - 15 : h - 1);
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
  table.emplace("siege", building_art::paintSiege);
  table.emplace("captureicon", building_art::paintCaptureIcon);
  table.emplace("captureblink", building_art::paintCaptureBlink);
  table.emplace("wall", building_art::paintWall);
}

}  // namespace tools::atlasgen
