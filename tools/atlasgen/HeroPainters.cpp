// The attacking heroes: every unit kind drawn as a small figure in the
// heraldic colours of the invaders (sky blue, white, gold, royal red), told
// apart by silhouette, headgear and what it carries. The unit's art id names
// the kind, the direction (N, NW, S, SE; the view mirrors SE and NW for the
// other side) and the state (walking, flying, swimming, dying); the frame
// gives the step of the walk cycle or how far a dying hero has fallen.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "atlasgen/DrawKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace {

using namespace kit;

constexpr std::uint32_t SKY = 0x4AA8F0, WHITE = 0xF4F2EA, GOLD = 0xF0C030, RED = 0xC0202C;

enum class Body { Human, Dwarf, Beast, Bird, Fowl, Elemental, Tree, Ship };
enum class Head { Hair, Hood, Helmet, GreatHelm, Crown, PointHat, Mitre, Horned, Straw, Bandana, Chef, Mask, Feather, Wreath, Cap };
enum class Gear { None, Sword, Bow, Staff, Hammer, Pick, Spear, Axe, Lute, Ladle, Fork, Dagger, Banner, Book, Keg, Bomb, Wrench };
enum class Rank { Plain, Champion, Boss };

struct Look {
  std::string_view key;  // the kind's name in the art id
  Body body;
  std::uint32_t tunic, trim;
  Head head;
  Gear gear;
  bool shield = false;
  bool cape = false;
  Rank rank = Rank::Plain;
  std::uint32_t skin = 0xF0C8A0;
};

// Longer keys first where one kind's name begins another's.
constexpr std::array LOOKS = {
    Look{"DwarfFootmanShield", Body::Dwarf, 0x4A5A70, GOLD, Head::Helmet, Gear::Spear, true},
    Look{"DwarfFootman", Body::Dwarf, 0x8A9AB0, RED, Head::Helmet, Gear::Axe},
    Look{"DwarfSoldier", Body::Dwarf, 0x8A9AB0, RED, Head::Helmet, Gear::Axe},
    Look{"DwarfCommande", Body::Dwarf, RED, GOLD, Head::Horned, Gear::Hammer, true, true, Rank::Champion},
    Look{"DwarfDrillMaster", Body::Dwarf, 0x606878, GOLD, Head::Helmet, Gear::Bomb, false, false, Rank::Champion},
    Look{"DwarfEngeneer", Body::Dwarf, 0xB07830, SKY, Head::Cap, Gear::Wrench},
    Look{"DwarfEngineer", Body::Dwarf, 0xB07830, SKY, Head::Cap, Gear::Wrench},
    Look{"DwarfSapper", Body::Dwarf, 0x70502C, RED, Head::Hood, Gear::Bomb},
    Look{"DwarfSupplier", Body::Dwarf, 0x5A8A40, GOLD, Head::Cap, Gear::Keg},
    Look{"DwarfWorker", Body::Dwarf, 0x9A6A3A, WHITE, Head::Cap, Gear::Pick},
    Look{"DwarfMiner", Body::Dwarf, 0x9A6A3A, WHITE, Head::Cap, Gear::Pick},
    Look{"DwarfKingBeer", Body::Dwarf, 0xD08A20, WHITE, Head::Crown, Gear::Keg, false, true, Rank::Boss},
    Look{"DwarfKingMine", Body::Dwarf, 0x505A6A, GOLD, Head::Crown, Gear::Pick, false, true, Rank::Boss},
    Look{"DwarfKingMitril", Body::Dwarf, 0xD8E8F8, SKY, Head::Crown, Gear::Hammer, true, true, Rank::Boss},
    Look{"KingBeer", Body::Dwarf, 0xD08A20, WHITE, Head::Crown, Gear::Keg, false, true, Rank::Boss},
    Look{"KingMine", Body::Dwarf, 0x505A6A, GOLD, Head::Crown, Gear::Pick, false, true, Rank::Boss},
    Look{"KingMithril", Body::Dwarf, 0xD8E8F8, SKY, Head::Crown, Gear::Hammer, true, true, Rank::Boss},
    Look{"King", Body::Human, RED, GOLD, Head::Crown, Gear::Sword, false, true, Rank::Boss},
    Look{"Queen", Body::Human, 0xF0F0FF, SKY, Head::Crown, Gear::Staff, false, true, Rank::Boss},
    Look{"General", Body::Human, SKY, GOLD, Head::GreatHelm, Gear::Banner, true, true, Rank::Boss},
    Look{"HighPriest", Body::Human, WHITE, GOLD, Head::Mitre, Gear::Staff, false, true, Rank::Boss},
    Look{"ArchDruid", Body::Human, 0x3A8A3A, 0xE0D070, Head::Wreath, Gear::Staff, false, true, Rank::Boss},
    Look{"Archmage", Body::Human, 0x3A3AB0, GOLD, Head::PointHat, Gear::Staff, false, true, Rank::Boss},
    Look{"Flagship", Body::Ship, 0x7A5030, WHITE, Head::Hair, Gear::None, false, false, Rank::Boss},
    Look{"Peasant", Body::Human, 0xA08050, 0xE8D8B0, Head::Straw, Gear::Fork},
    Look{"Guard", Body::Human, SKY, WHITE, Head::Helmet, Gear::Spear, true},
    Look{"Rogue", Body::Human, 0x40604A, 0x80A060, Head::Hood, Gear::Dagger},
    Look{"Knight", Body::Human, 0xC8D0DC, SKY, Head::GreatHelm, Gear::Sword, true},
    Look{"Valkyrie", Body::Human, WHITE, GOLD, Head::Horned, Gear::Spear, true, true},
    Look{"Bard", Body::Human, RED, GOLD, Head::Feather, Gear::Lute},
    Look{"Monkey", Body::Beast, 0x8A5A30, 0xE0C090, Head::Hair, Gear::None},
    Look{"Monk", Body::Human, 0xC87830, 0xF0D0A0, Head::Hair, Gear::Staff},
    Look{"Paladin", Body::Human, WHITE, GOLD, Head::GreatHelm, Gear::Hammer, true, true, Rank::Champion},
    Look{"KiteDruid", Body::Human, 0x50A060, RED, Head::Wreath, Gear::None},
    Look{"Ninja", Body::Human, 0x283040, RED, Head::Mask, Gear::Sword},
    Look{"Dendrologist", Body::Human, 0xB0D060, 0x4A3010, Head::Hood, Gear::Axe},
    Look{"Wizard", Body::Human, SKY, WHITE, Head::PointHat, Gear::Staff},
    Look{"Engineer", Body::Human, 0xB08040, SKY, Head::Cap, Gear::Wrench},
    Look{"Barbarian", Body::Human, 0x8A5A30, RED, Head::Horned, Gear::Axe, false, false, Rank::Plain, 0xE0A878},
    Look{"Amazon", Body::Human, 0x40A040, GOLD, Head::Feather, Gear::Bow, false, false, Rank::Plain, 0xD09A70},
    Look{"Priestess", Body::Human, WHITE, SKY, Head::Hood, Gear::Book},
    Look{"Pirate", Body::Human, RED, WHITE, Head::Bandana, Gear::Sword},
    Look{"Diver", Body::Human, 0x2A6A8A, GOLD, Head::Helmet, Gear::Spear},
    Look{"Cook", Body::Human, WHITE, RED, Head::Chef, Gear::Ladle},
    Look{"Blacksmith", Body::Human, 0x5A4A40, 0xE08030, Head::Hair, Gear::Hammer},
    Look{"MasterThief", Body::Human, 0x402050, GOLD, Head::Hood, Gear::Dagger, false, true, Rank::Champion},
    Look{"Templar", Body::Human, WHITE, RED, Head::GreatHelm, Gear::Sword, true, true, Rank::Champion},
    Look{"EagleDruid", Body::Bird, 0x8A6030, WHITE, Head::Hair, Gear::None, false, false, Rank::Champion},
    Look{"ThunderElemental", Body::Elemental, 0x9080E0, 0xFFF060, Head::Hair, Gear::None, false, false, Rank::Champion},
    Look{"WaterElemental", Body::Elemental, 0x3090E0, 0xC0F0FF, Head::Hair, Gear::None, false, false, Rank::Champion},
    Look{"IronGuard", Body::Human, 0x707C8C, SKY, Head::GreatHelm, Gear::Spear, true, false, Rank::Champion},
    Look{"BerserkN", Body::Human, 0x701010, GOLD, Head::Horned, Gear::Axe, false, false, Rank::Champion, 0xF07050},
    Look{"Berserk", Body::Human, 0x8A5030, GOLD, Head::Horned, Gear::Axe, false, false, Rank::Champion, 0xE0A878},
    Look{"Smuggler", Body::Human, 0x504030, 0xC0A040, Head::Bandana, Gear::Keg},
    Look{"Parrot", Body::Bird, 0x30B040, RED, Head::Hair, Gear::None},
    // What a hero is turned into: a white hen, not one of the invaders' colours.
    Look{"Chicken", Body::Fowl, 0xF4EED8, RED, Head::Hair, Gear::None},
    Look{"Tree", Body::Tree, 0x3A8A30, 0x7A5030, Head::Hair, Gear::None},
};

const Look& lookOf(std::string_view id) {
  for (std::string_view prefix : {"UNIT_", "Unit"})
    if (id.starts_with(prefix)) id.remove_prefix(prefix.size());
  for (const Look& look : LOOKS)
    if (id.starts_with(look.key)) return look;
  static const Look stranger{"", Body::Human, SKY, WHITE, Head::Hair, Gear::None};
  return stranger;
}

enum class Facing { S, SE, N, NW };

struct Pose {
  Facing facing = Facing::S;
  bool dying = false, flying = false, swimming = false, hidden = false, acting = false;
};

Pose poseOf(std::string_view id) {
  Pose pose;
  pose.dying = id.find("Death") != std::string_view::npos || id.find("Defeat") != std::string_view::npos;
  pose.flying = id.find("Flying") != std::string_view::npos;
  pose.swimming = id.find("Swimming") != std::string_view::npos;
  pose.hidden = id.find("Invisible") != std::string_view::npos;
  for (std::string_view act : {"Shot", "Shoot", "shot", "Attack", "Summon", "Song", "Healing", "Praying", "Throwing",
                               "Call", "Protect", "Storm", "Amok", "Smash", "Sing", "Transformation"})
    if (id.find(act) != std::string_view::npos) pose.acting = true;
  // The direction ends the state word: "WalkingNW_1", "WalkingN2", "Walking2SE".
  std::string word(id);
  while (!word.empty() && (std::isdigit(static_cast<unsigned char>(word.back())) || word.back() == '_')) word.pop_back();
  if (word.ends_with("NW")) pose.facing = Facing::NW;
  else if (word.ends_with("SE")) pose.facing = Facing::SE;
  else if (word.ends_with("N")) pose.facing = Facing::N;
  else pose.facing = Facing::S;
  if (word.ends_with("Death") || word.ends_with("Defeat")) pose.facing = Facing::S;
  return pose;
}

double scaleOf(Rank rank) { return rank == Rank::Boss ? 1.28 : rank == Rank::Champion ? 1.12 : 1.0; }

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void groundShadow(cairo_t* cr, double cx, double cy, double rx, double alpha = 0.35) {
  ellipse(cr, cx, cy, rx, rx * 0.38);
  setColour(cr, Colour{0, 0, 0, alpha});
  cairo_fill(cr);
}

void shape(cairo_t* cr, Colour fill, double width = 0.9) { fillAndOutline(cr, fill, rgb(0x141822), width); }

// What the hero carries, drawn from its hand at (hx, hy); side -1 left, 1 right.
void drawGear(cairo_t* cr, Gear gear, double hx, double hy, double side, const Look& look) {
  const Colour wood = rgb(0x8A5A2A), steel = rgb(0xD8DEE8), gold = rgb(GOLD);
  auto pole = [&](double len, Colour c) {
    cairo_move_to(cr, hx, hy + 3);
    cairo_line_to(cr, hx + side * 1.2, hy - len);
    cairo_set_line_width(cr, 1.3);
    setColour(cr, rgb(0x141822));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 0.7);
    setColour(cr, c);
    cairo_stroke(cr);
  };
  const double tx = hx + side * 1.2;
  switch (gear) {
    case Gear::None: break;
    case Gear::Sword:
      cairo_move_to(cr, hx - 0.7, hy);
      cairo_line_to(cr, hx + side * 1.5 - 0.7, hy - 9);
      cairo_line_to(cr, hx + side * 1.5 + 0.7, hy - 9.5);
      cairo_line_to(cr, hx + 0.7, hy);
      cairo_close_path(cr);
      shape(cr, steel, 0.6);
      cairo_rectangle(cr, hx - 1.8, hy - 0.3, 3.6, 1);
      shape(cr, gold, 0.5);
      break;
    case Gear::Dagger:
      cairo_move_to(cr, hx - 0.6, hy);
      cairo_line_to(cr, hx + side * 0.8, hy - 5);
      cairo_line_to(cr, hx + 0.6, hy);
      cairo_close_path(cr);
      shape(cr, steel, 0.5);
      break;
    case Gear::Spear:
      pole(12, wood);
      cairo_move_to(cr, tx - 1.2, hy - 11);
      cairo_line_to(cr, tx, hy - 15);
      cairo_line_to(cr, tx + 1.2, hy - 11);
      cairo_close_path(cr);
      shape(cr, steel, 0.5);
      break;
    case Gear::Fork:
      pole(11, wood);
      for (double d : {-1.2, 0.0, 1.2}) {
        cairo_move_to(cr, tx + d, hy - 11);
        cairo_line_to(cr, tx + d, hy - 14);
      }
      cairo_move_to(cr, tx - 1.2, hy - 11);
      cairo_line_to(cr, tx + 1.2, hy - 11);
      cairo_set_line_width(cr, 0.7);
      setColour(cr, rgb(0x303030));
      cairo_stroke(cr);
      break;
    case Gear::Staff:
      pole(13, wood);
      cairo_arc(cr, tx, hy - 13.5, 1.7, 0, 2 * M_PI);
      shape(cr, look.rank == Rank::Boss ? rgb(0x70E0FF) : rgb(0x9AD8FF), 0.5);
      break;
    case Gear::Hammer:
      pole(8, wood);
      cairo_rectangle(cr, tx - 2.4, hy - 10, 4.8, 3);
      shape(cr, look.rank == Rank::Plain ? rgb(0x707880) : gold, 0.6);
      break;
    case Gear::Axe:
      pole(9, wood);
      cairo_move_to(cr, tx, hy - 9);
      cairo_curve_to(cr, tx + side * 4, hy - 11, tx + side * 4.5, hy - 6, tx, hy - 6.5);
      cairo_close_path(cr);
      shape(cr, steel, 0.6);
      break;
    case Gear::Pick:
      pole(8, wood);
      cairo_move_to(cr, tx - 4, hy - 6.5);
      cairo_curve_to(cr, tx - 2, hy - 9.5, tx + 2, hy - 9.5, tx + 4, hy - 6.5);
      cairo_set_line_width(cr, 1.2);
      setColour(cr, rgb(0x606870));
      cairo_stroke(cr);
      break;
    case Gear::Bow:
      cairo_arc(cr, hx - side * 2, hy - 3, 6, -M_PI / 2.6, M_PI / 2.6);
      if (side < 0) {
        cairo_new_path(cr);
        cairo_arc(cr, hx - side * 2, hy - 3, 6, M_PI - M_PI / 2.6, M_PI + M_PI / 2.6);
      }
      cairo_set_line_width(cr, 1.1);
      setColour(cr, wood);
      cairo_stroke(cr);
      break;
    case Gear::Lute:
      ellipse(cr, hx, hy - 1, 2.6, 3);
      shape(cr, rgb(0xC08030), 0.6);
      cairo_rectangle(cr, hx - 0.5, hy - 8, 1, 5);
      shape(cr, wood, 0.4);
      break;
    case Gear::Ladle:
      pole(7, rgb(0xC0C0C8));
      ellipse(cr, tx, hy - 8, 1.8, 1.2);
      shape(cr, rgb(0xC0C0C8), 0.5);
      break;
    case Gear::Banner:
      pole(14, wood);
      cairo_move_to(cr, tx, hy - 14);
      cairo_line_to(cr, tx + side * 6, hy - 13);
      cairo_line_to(cr, tx + side * 5, hy - 10.5);
      cairo_line_to(cr, tx + side * 6, hy - 8);
      cairo_line_to(cr, tx, hy - 8);
      cairo_close_path(cr);
      shape(cr, rgb(RED), 0.6);
      cairo_arc(cr, tx + side * 2.6, hy - 11, 1, 0, 2 * M_PI);
      setColour(cr, gold);
      cairo_fill(cr);
      break;
    case Gear::Book:
      cairo_rectangle(cr, hx - 2, hy - 3, 4, 4.5);
      shape(cr, rgb(0x7A2030), 0.6);
      cairo_rectangle(cr, hx - 0.5, hy - 2.5, 1, 3.5);
      setColour(cr, gold);
      cairo_fill(cr);
      break;
    case Gear::Keg:
      roundedRect(cr, hx - 2.8, hy - 3.5, 5.6, 6, 1.2);
      shape(cr, rgb(0xA06A30), 0.6);
      cairo_rectangle(cr, hx - 2.8, hy - 1.2, 5.6, 0.8);
      setColour(cr, rgb(0x404040));
      cairo_fill(cr);
      break;
    case Gear::Bomb:
      cairo_arc(cr, hx, hy, 2.6, 0, 2 * M_PI);
      shape(cr, rgb(0x303038), 0.6);
      cairo_arc(cr, hx + 1.5, hy - 3.2, 0.9, 0, 2 * M_PI);
      setColour(cr, rgb(0xFFB030));
      cairo_fill(cr);
      break;
    case Gear::Wrench:
      pole(6, rgb(0xA0A8B0));
      cairo_arc(cr, tx, hy - 6.5, 1.6, 0, 2 * M_PI);
      shape(cr, rgb(0xA0A8B0), 0.5);
      break;
  }
}

void drawHeadgear(cairo_t* cr, const Look& look, double hx, double hy, double r, double lean, bool back) {
  const Colour trim = rgb(look.trim), tunic = rgb(look.tunic), steel = rgb(0xC8D0DA), gold = rgb(GOLD);
  switch (look.head) {
    case Head::Hair:
      cairo_arc(cr, hx, hy - r * 0.2, r * 1.02, M_PI * 1.05, M_PI * 1.95);
      cairo_close_path(cr);
      shape(cr, rgb(look.body == Body::Dwarf ? 0xC05A20 : 0x5A3A20), 0.5);
      break;
    case Head::Hood:
      cairo_arc(cr, hx, hy, r * 1.25, M_PI * 0.85, M_PI * 2.15);
      cairo_line_to(cr, hx - lean * 1.5, hy - r * 2.1);
      cairo_close_path(cr);
      shape(cr, darker(tunic, 0.15), 0.6);
      break;
    case Head::Helmet:
      cairo_arc(cr, hx, hy, r * 1.1, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      shape(cr, steel, 0.6);
      cairo_rectangle(cr, hx - r * 1.2, hy - 0.5, r * 2.4, 1);
      shape(cr, trim, 0.4);
      break;
    case Head::GreatHelm:
      roundedRect(cr, hx - r * 1.1, hy - r * 1.2, r * 2.2, r * 2.3, r * 0.6);
      shape(cr, steel, 0.6);
      if (!back) {
        cairo_rectangle(cr, hx - r * 0.8 + lean * 0.6, hy - r * 0.2, r * 1.6, 0.7);
        setColour(cr, rgb(0x141822));
        cairo_fill(cr);
      }
      cairo_move_to(cr, hx, hy - r * 1.2);
      cairo_curve_to(cr, hx - lean * 2 - 1, hy - r * 2.6, hx - lean * 3 - 3, hy - r * 2.2, hx - lean * 3 - 3.5, hy - r * 1.0);
      cairo_set_line_width(cr, 1.6);
      setColour(cr, trim);
      cairo_stroke(cr);
      break;
    case Head::Crown:
      cairo_move_to(cr, hx - r, hy - r * 0.6);
      cairo_line_to(cr, hx - r, hy - r * 1.7);
      cairo_line_to(cr, hx - r * 0.5, hy - r * 1.15);
      cairo_line_to(cr, hx, hy - r * 1.9);
      cairo_line_to(cr, hx + r * 0.5, hy - r * 1.15);
      cairo_line_to(cr, hx + r, hy - r * 1.7);
      cairo_line_to(cr, hx + r, hy - r * 0.6);
      cairo_close_path(cr);
      shape(cr, gold, 0.6);
      cairo_arc(cr, hx, hy - r * 0.95, 0.55, 0, 2 * M_PI);
      setColour(cr, rgb(RED));
      cairo_fill(cr);
      break;
    case Head::PointHat:
      cairo_move_to(cr, hx - r * 1.7, hy - r * 0.4);
      cairo_line_to(cr, hx - lean * 2 - 1, hy - r * 3.4);
      cairo_line_to(cr, hx + r * 1.7, hy - r * 0.4);
      cairo_close_path(cr);
      shape(cr, tunic, 0.6);
      cairo_arc(cr, hx - r * 0.2, hy - r * 1.5, 0.6, 0, 2 * M_PI);
      setColour(cr, trim);
      cairo_fill(cr);
      break;
    case Head::Mitre:
      cairo_move_to(cr, hx - r, hy - r * 0.5);
      cairo_line_to(cr, hx - r * 0.9, hy - r * 2.0);
      cairo_line_to(cr, hx, hy - r * 2.8);
      cairo_line_to(cr, hx + r * 0.9, hy - r * 2.0);
      cairo_line_to(cr, hx + r, hy - r * 0.5);
      cairo_close_path(cr);
      shape(cr, rgb(WHITE), 0.6);
      cairo_rectangle(cr, hx - 0.4, hy - r * 2.4, 0.8, r * 1.8);
      setColour(cr, gold);
      cairo_fill(cr);
      break;
    case Head::Horned:
      cairo_arc(cr, hx, hy, r * 1.1, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      shape(cr, steel, 0.6);
      for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, hx + s * r * 0.9, hy - r * 0.6);
        cairo_curve_to(cr, hx + s * r * 2.0, hy - r * 0.9, hx + s * r * 2.1, hy - r * 1.9, hx + s * r * 1.7, hy - r * 2.5);
        cairo_line_to(cr, hx + s * r * 0.6, hy - r * 0.9);
        cairo_close_path(cr);
        shape(cr, look.key == "Valkyrie" ? rgb(WHITE) : rgb(0xF0E8D0), 0.5);
      }
      break;
    case Head::Straw:
      ellipse(cr, hx, hy - r * 0.7, r * 2.0, r * 0.55);
      shape(cr, rgb(0xE8C860), 0.6);
      ellipse(cr, hx, hy - r * 1.0, r * 0.9, r * 0.7);
      shape(cr, rgb(0xE8C860), 0.5);
      break;
    case Head::Bandana:
      cairo_arc(cr, hx, hy - r * 0.1, r * 1.05, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      shape(cr, trim.r > 0.9 && trim.g > 0.9 ? rgb(RED) : trim, 0.5);
      break;
    case Head::Chef:
      roundedRect(cr, hx - r * 1.1, hy - r * 2.6, r * 2.2, r * 2.2, r * 0.9);
      shape(cr, rgb(0xFFFFFF), 0.6);
      break;
    case Head::Mask:
      cairo_arc(cr, hx, hy, r * 1.05, 0, 2 * M_PI);
      shape(cr, rgb(0x283040), 0.6);
      if (!back) {
        cairo_rectangle(cr, hx - r * 0.7 + lean * 0.6, hy - r * 0.3, r * 1.4, 0.9);
        setColour(cr, rgb(look.skin));
        cairo_fill(cr);
      }
      cairo_move_to(cr, hx - lean - r, hy);
      cairo_line_to(cr, hx - lean * 2 - r * 2.2, hy + 1.5);
      cairo_set_line_width(cr, 0.9);
      setColour(cr, trim);
      cairo_stroke(cr);
      break;
    case Head::Feather:
      cairo_arc(cr, hx, hy - r * 0.2, r * 1.05, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      shape(cr, tunic, 0.5);
      cairo_move_to(cr, hx + r * 0.3, hy - r);
      cairo_curve_to(cr, hx + r * 1.5, hy - r * 2.6, hx + r * 2.5, hy - r * 2.4, hx + r * 2.6, hy - r * 2.8);
      cairo_set_line_width(cr, 1.2);
      setColour(cr, rgb(look.trim));
      cairo_stroke(cr);
      break;
    case Head::Wreath:
      cairo_arc(cr, hx, hy - r * 0.2, r * 1.05, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      shape(cr, rgb(0xE8E0D0), 0.5);
      for (int i = 0; i < 5; ++i) {
        const double a = M_PI + i * M_PI / 4;
        cairo_arc(cr, hx + std::cos(a) * r, hy - r * 0.3 + std::sin(a) * r * 0.6, 0.8, 0, 2 * M_PI);
        setColour(cr, rgb(0x40A040));
        cairo_fill(cr);
      }
      break;
    case Head::Cap:
      cairo_arc(cr, hx, hy - r * 0.1, r * 1.1, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      shape(cr, trim, 0.5);
      ellipse(cr, hx + lean * 1.4, hy - r * 0.1, r * 0.9, r * 0.3);
      shape(cr, darker(trim, 0.2), 0.4);
      break;
  }
}

// A person, standing on (cx, ground), `size` units tall.
void drawPerson(cairo_t* cr, const Look& look, const Pose& pose, double cx, double ground, double size, double step) {
  const bool dwarf = look.body == Body::Dwarf;
  const double u = size / 22.0;  // one unit of the 22-unit figure
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  const double lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const double width = (dwarf ? 9.5 : 8.0) * u * (lean != 0 ? 0.85 : 1.0);
  const double legH = (dwarf ? 4.5 : 7.0) * u, bodyH = (dwarf ? 8.0 : 8.5) * u, headR = (dwarf ? 3.2 : 3.0) * u;
  const double bob = std::abs(std::cos(step)) * 0.7 * u;
  const double hip = ground - legH - bob, shoulder = hip - bodyH, headY = shoulder - headR * 0.8;
  const double headX = cx + lean * 1.3 * u;
  const Colour tunic = rgb(look.tunic), trim = rgb(look.trim), skin = rgb(look.skin), boot = rgb(0x4A3020);
  const double swing = std::sin(step);
  // The hand that carries the gear is on the picture's right, in front when
  // the hero faces the viewer and behind when it walks away.
  const double handSide = lean != 0 ? lean : 1;
  const double handX = cx + handSide * (width / 2 + 1.2 * u), handY = shoulder + 5 * u + swing * 0.8 * u;
  const bool gearBehind = back;

  // A cape: behind the body seen from the front, over it seen from the back.
  auto cape = [&](double top, double spread, double fall) {
    cairo_move_to(cr, cx - width * top, shoulder);
    cairo_line_to(cr, cx - width * spread - lean * u, hip + legH * fall);
    cairo_line_to(cr, cx + width * spread - lean * u, hip + legH * fall);
    cairo_line_to(cr, cx + width * top, shoulder);
    cairo_close_path(cr);
    shape(cr, rgb(look.tunic == RED ? GOLD : RED), 0.7);
  };
  groundShadow(cr, cx, ground, width * 0.75);
  if (look.key == "BerserkN") {
    // The raging berserk burns red.
    radialGradient(cr, cx, shoulder, 1, size * 0.6, {{0, rgb(0xFF3020, 0.95)}, {0.6, rgb(0xFF6020, 0.5)}, {1, rgb(0xFF3020, 0)}});
    cairo_paint(cr);
  }
  if (look.cape && !back) cape(0.55, 0.85, 0.6);
  if (gearBehind) drawGear(cr, look.gear, handX, handY, handSide, look);
  // Legs: in profile they swing fore and aft; seen from the front or back
  // one foot lifts.
  for (double s : {-1.0, 1.0}) {
    double fx = cx + s * width * 0.22, lift = 0;
    if (lean != 0) fx += s * swing * 2.2 * u * lean;
    else lift = std::max(0.0, s * swing) * 1.6 * u;
    cairo_move_to(cr, cx + s * width * 0.22, hip);
    cairo_line_to(cr, fx, ground - lift - 0.8);
    cairo_set_line_width(cr, 2.6 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, rgb(0x141822));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.6 * u);
    setColour(cr, dwarf ? darker(tunic, 0.3) : rgb(0xE8E8F0));
    cairo_stroke(cr);
    ellipse(cr, fx + lean * 0.6 * u, ground - lift - 0.7, 1.4 * u, 0.9 * u);
    shape(cr, boot, 0.5);
  }
  // Body: a tunic widening to the hem, a belt and the trim down the front.
  cairo_move_to(cr, cx - width * 0.45, shoulder);
  cairo_line_to(cr, cx + width * 0.45, shoulder);
  cairo_line_to(cr, cx + width * 0.6, hip + 1.2 * u);
  cairo_line_to(cr, cx - width * 0.6, hip + 1.2 * u);
  cairo_close_path(cr);
  setColour(cr, tunic);
  cairo_fill_preserve(cr);
  rimLight(cr, 1.2 * u);
  setColour(cr, rgb(0x141822));
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  cairo_rectangle(cr, cx - width * 0.52, hip - 1.6 * u, width * 1.04, 1.2 * u);
  setColour(cr, trim);
  cairo_fill(cr);
  if (!back) {
    cairo_rectangle(cr, cx - 0.6 * u + lean * 1.2 * u, shoulder + 0.5, 1.2 * u, bodyH - 1);
    setColour(cr, withAlpha(trim, 0.85));
    cairo_fill(cr);
  }
  if (look.cape && back) cape(0.5, 0.7, 0.7);
  // Arms: the free one swings against the step.
  const double freeSide = -handSide;
  const double freeX = cx + freeSide * (width / 2 + 0.6 * u), freeY = shoulder + 5.5 * u - swing * 0.9 * u;
  for (auto [x, y] : {std::pair{freeX, freeY}, std::pair{handX, handY}}) {
    cairo_move_to(cr, cx + (x > cx ? 1 : -1) * width * 0.4, shoulder + 1 * u);
    cairo_line_to(cr, x, y);
    cairo_set_line_width(cr, 2.2 * u);
    setColour(cr, rgb(0x141822));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.3 * u);
    setColour(cr, lighter(tunic, 0.1));
    cairo_stroke(cr);
    cairo_arc(cr, x, y, 0.9 * u, 0, 2 * M_PI);
    setColour(cr, skin);
    cairo_fill(cr);
  }
  if (look.shield) {
    const double sx = back ? cx + lean * width * 0.2 : freeX, sy = back ? shoulder + bodyH * 0.45 : freeY - 1.5 * u;
    cairo_move_to(cr, sx - 2.8 * u, sy - 3 * u);
    cairo_line_to(cr, sx + 2.8 * u, sy - 3 * u);
    cairo_curve_to(cr, sx + 2.8 * u, sy + 1.5 * u, sx + 1 * u, sy + 3.5 * u, sx, sy + 4 * u);
    cairo_curve_to(cr, sx - 1 * u, sy + 3.5 * u, sx - 2.8 * u, sy + 1.5 * u, sx - 2.8 * u, sy - 3 * u);
    cairo_close_path(cr);
    shape(cr, back ? rgb(0x8A6A40) : rgb(look.trim == RED ? WHITE : SKY), 0.7);
    if (!back) {
      cairo_rectangle(cr, sx - 0.5 * u, sy - 2.6 * u, 1 * u, 5.5 * u);
      cairo_rectangle(cr, sx - 2.2 * u, sy - 0.8 * u, 4.4 * u, 1 * u);
      setColour(cr, rgb(look.trim == RED ? RED : GOLD));
      cairo_fill(cr);
    }
  }
  // Head, face or back of the head, beard of a dwarf.
  cairo_arc(cr, headX, headY, headR, 0, 2 * M_PI);
  shape(cr, back ? rgb(0x5A3A20) : skin, 0.8);
  if (!back) {
    const double ex = headX + lean * headR * 0.45;
    for (double s : {-1.0, 1.0}) {
      if (lean != 0 && s == -lean) continue;
      cairo_arc(cr, ex + s * headR * 0.38, headY - headR * 0.05, 0.45 * u, 0, 2 * M_PI);
      setColour(cr, rgb(0x141822));
      cairo_fill(cr);
    }
    if (lean != 0) {
      cairo_arc(cr, ex + lean * headR * 0.2, headY - headR * 0.05, 0.45 * u, 0, 2 * M_PI);
      setColour(cr, rgb(0x141822));
      cairo_fill(cr);
    }
  }
  if (dwarf && !back) {
    cairo_move_to(cr, headX - headR * 0.95, headY + headR * 0.1);
    cairo_curve_to(cr, headX - headR, headY + headR * 2.4, headX + lean, headY + headR * 2.8, headX + lean * 0.5,
                   headY + headR * 2.6);
    cairo_curve_to(cr, headX + headR * 0.6, headY + headR * 2.5, headX + headR, headY + headR * 1.5,
                   headX + headR * 0.95, headY + headR * 0.1);
    cairo_close_path(cr);
    shape(cr, rgb(look.rank == Rank::Boss ? 0xE8E8E8 : 0xC05A20), 0.6);
  }
  drawHeadgear(cr, look, headX, headY, headR, lean, back);
  if (!gearBehind) drawGear(cr, look.gear, handX, handY, handSide, look);
}

void drawBeast(cairo_t* cr, const Look& look, const Pose& pose, double cx, double ground, double size, double step) {
  const double u = size / 22.0, lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  const double bob = std::abs(std::sin(step)) * 1.2 * u;
  groundShadow(cr, cx, ground, 6 * u);
  // It knuckle-walks: each step swings one pair of limbs forward.
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + s * 2.5 * u, ground - 6 * u - bob);
    cairo_line_to(cr, cx + s * 3 * u + std::sin(step) * s * 2 * u + lean * std::sin(step) * 1.5 * u,
                  ground - 0.5 - std::max(0.0, s * std::sin(step)) * 1.5 * u);
    cairo_set_line_width(cr, 2 * u);
    setColour(cr, darker(rgb(look.tunic), 0.3));
    cairo_stroke(cr);
  }
  cairo_move_to(cr, cx - lean * 4 * u, ground - 6 * u);
  const double flick = std::sin(step) * 3 * u;
  cairo_curve_to(cr, cx - lean * 10 * u + flick, ground - 10 * u, cx - lean * 9 * u + flick * 1.5, ground - 16 * u,
                 cx - lean * 6 * u + flick * 2, ground - 15 * u);
  cairo_set_line_width(cr, 1.2 * u);
  setColour(cr, rgb(look.tunic));
  cairo_stroke(cr);
  ellipse(cr, cx, ground - 6 * u - bob, 5 * u, 5.5 * u);
  shape(cr, rgb(look.tunic));
  cairo_arc(cr, cx + lean * 2 * u + std::sin(step) * 1.2 * u, ground - 13 * u - bob, 3.6 * u, 0, 2 * M_PI);
  shape(cr, rgb(look.tunic));
  if (!back) {
    ellipse(cr, cx + lean * 3 * u + std::sin(step) * 1.2 * u, ground - 12.4 * u - bob, 2.4 * u, 2 * u);
    shape(cr, rgb(look.trim), 0.5);
    for (double s : {-1.0, 1.0}) {
      cairo_arc(cr, cx + lean * 3 * u + std::sin(step) * 1.2 * u + s * 1 * u, ground - 13.4 * u - bob, 0.5 * u, 0, 2 * M_PI);
      setColour(cr, rgb(0x141822));
      cairo_fill(cr);
    }
  }
}

void drawBird(cairo_t* cr, const Look& look, const Pose& pose, double cx, double ground, double size, double step) {
  const double u = size / 22.0, lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  const double lift = 7 * u, y = ground - 8 * u - lift, flap = std::sin(step);
  groundShadow(cr, cx, ground, 5 * u, 0.28);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + s * 2 * u, y);
    cairo_curve_to(cr, cx + s * 7 * u, y - 6 * u * flap, cx + s * 11 * u, y - 3 * u * flap, cx + s * 12 * u,
                   y - 5 * u * flap + 1);
    cairo_curve_to(cr, cx + s * 8 * u, y + 2 * u, cx + s * 5 * u, y + 3 * u, cx + s * 1 * u, y + 2.5 * u);
    cairo_close_path(cr);
    shape(cr, darker(rgb(look.tunic), 0.1), 0.7);
  }
  ellipse(cr, cx, y + u, 3 * u, 4.5 * u);
  shape(cr, back ? darker(rgb(look.tunic), 0.35) : rgb(look.tunic));
  cairo_arc(cr, cx + lean * 1.5 * u, y - 4 * u, 2.6 * u, 0, 2 * M_PI);
  shape(cr, look.key == "EagleDruid" ? rgb(WHITE) : rgb(look.tunic));
  if (!back) {
    cairo_move_to(cr, cx + lean * 3 * u - 1 * u, y - 3.6 * u);
    cairo_line_to(cr, cx + lean * 5 * u, y - 2.2 * u);
    cairo_line_to(cr, cx + lean * 3 * u + 1 * u, y - 3 * u);
    cairo_close_path(cr);
    shape(cr, rgb(GOLD), 0.4);
    cairo_arc(cr, cx + lean * 2.2 * u, y - 4.6 * u, 0.55 * u, 0, 2 * M_PI);
    setColour(cr, rgb(0x141822));
    cairo_fill(cr);
  }
  const double tail = back ? 3.0 : 1.5;
  cairo_move_to(cr, cx - tail * u - lean * u, y + 5 * u);
  cairo_line_to(cr, cx - lean * 2 * u, y + (back ? 10 : 8) * u);
  cairo_line_to(cr, cx + tail * u - lean * u, y + 5 * u);
  cairo_close_path(cr);
  shape(cr, rgb(look.trim), 0.5);
}

// A hen on two legs: a plump body with its tail up behind, a red comb and
// wattle and a yellow beak in front; flying, it flutters up with its legs
// tucked and its wing raised.
void drawFowl(cairo_t* cr, const Look& look, const Pose& pose, double cx, double ground, double size, double step) {
  const double u = size / 22.0, lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  const double flap = std::sin(step);
  const double lift = pose.flying ? (5 + 1.5 * flap) * u : 0;
  const double y = ground - 8 * u - lift;
  const Colour feathers = rgb(look.tunic), legs = rgb(0xE0A020);
  groundShadow(cr, cx, ground, 5 * u, pose.flying ? 0.2 : 0.3);
  for (double s : {-1.0, 1.0}) {
    const double hip = cx + s * 1.6 * u, swing = pose.flying ? 0 : s * flap * 1.6 * u;
    cairo_move_to(cr, hip, y + 3.5 * u);
    cairo_line_to(cr, hip + swing, pose.flying ? y + 5.5 * u : ground - 0.6);
    cairo_line_to(cr, hip + swing + (lean == 0 ? 0 : lean * 1.4 * u), pose.flying ? y + 6 * u : ground - 0.4);
    setColour(cr, legs);
    cairo_set_line_width(cr, 0.9 * u);
    cairo_stroke(cr);
  }
  // The tail behind: to the side facing away, or up behind a hen seen from
  // the front or the back.
  const double tailX = cx - (lean == 0 ? 0 : lean * 5 * u);
  cairo_move_to(cr, tailX - 2.2 * u, y - 1 * u);
  cairo_line_to(cr, tailX - lean * 1.5 * u, y - 7 * u);
  cairo_line_to(cr, tailX + 2.2 * u, y - 1 * u);
  cairo_close_path(cr);
  shape(cr, darker(feathers, 0.12), 0.7);
  ellipse(cr, cx, y, (lean == 0 ? 5 : 6) * u, 4.6 * u);
  shape(cr, feathers);
  ellipse(cr, cx - lean * 1 * u, y + 0.6 * u - (pose.flying ? 2 * u * flap : 0), 3.4 * u, 2.2 * u);
  shape(cr, darker(feathers, 0.1), 0.6);
  const double hx = cx + lean * 4.4 * u, hy = y - 5 * u;
  cairo_new_sub_path(cr);
  cairo_arc(cr, hx, hy, 2.5 * u, 0, 2 * M_PI);
  shape(cr, feathers);
  // The comb on the crown.
  for (int i = -1; i <= 1; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, hx + i * 0.9 * u - lean * 0.6 * u, hy - 2.6 * u - (i == 0 ? 0.4 * u : 0), 0.9 * u, 0, 2 * M_PI);
  }
  shape(cr, rgb(look.trim), 0.5);
  if (back) return;
  // The beak points where the hen walks: aside, or down at the viewer.
  const double bx = hx + lean * 2.2 * u, by = hy + (lean == 0 ? 1.2 * u : 0.2 * u);
  cairo_move_to(cr, bx - (lean == 0 ? 1 : 0) * u, by - (lean == 0 ? 0 : 0.9) * u);
  cairo_line_to(cr, bx + lean * 2 * u, by + (lean == 0 ? 1.8 : 0.4) * u);
  cairo_line_to(cr, bx + (lean == 0 ? 1 : 0) * u, by + (lean == 0 ? 0 : 0.9) * u);
  cairo_close_path(cr);
  shape(cr, rgb(GOLD), 0.4);
  ellipse(cr, bx - lean * 0.4 * u, by + 2 * u, 0.7 * u, 1 * u);
  setColour(cr, rgb(look.trim));
  cairo_fill(cr);
  for (double s : lean == 0 ? std::array<double, 2>{-1.0, 1.0} : std::array<double, 2>{0.0, 0.0}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, hx + (lean == 0 ? s * 1.1 * u : lean * 0.9 * u), hy - 0.5 * u, 0.5 * u, 0, 2 * M_PI);
  }
  setColour(cr, rgb(0x141822));
  cairo_fill(cr);
}

void drawElemental(cairo_t* cr, const Look& look, const Pose& pose, double cx, double ground, double size, double step) {
  const double u = size / 22.0, lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  const double sway = std::sin(step) * 1.2 * u;
  const bool thunder = look.key == "ThunderElemental";
  groundShadow(cr, cx, ground, 6 * u);
  cairo_move_to(cr, cx + sway, ground - 1);
  cairo_curve_to(cr, cx - 9 * u, ground - 4 * u, cx - 8 * u, ground - 18 * u, cx + lean * 2 * u, ground - 21 * u);
  cairo_curve_to(cr, cx + 8 * u, ground - 18 * u, cx + 9 * u, ground - 4 * u, cx + sway, ground - 1);
  cairo_close_path(cr);
  radialGradient(cr, cx - 2 * u, ground - 14 * u, 1, 10 * u, {{0, rgb(look.trim)}, {1, rgb(look.tunic)}});
  cairo_fill_preserve(cr);
  setColour(cr, darker(rgb(look.tunic), 0.5));
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  if (thunder) {
    cairo_move_to(cr, cx + 1 * u, ground - 16 * u);
    cairo_line_to(cr, cx - 2 * u, ground - 9 * u);
    cairo_line_to(cr, cx + 1 * u, ground - 9 * u);
    cairo_line_to(cr, cx - 1.5 * u, ground - 3 * u);
    cairo_set_line_width(cr, 1.2);
    setColour(cr, rgb(0xFFF8A0));
    cairo_stroke(cr);
  }
  if (!back) {
    for (double s : {-1.0, 1.0}) {
      cairo_arc(cr, cx + lean * 2 * u + s * 1.8 * u, ground - 14 * u, 0.9 * u, 0, 2 * M_PI);
      setColour(cr, rgb(0xFFFFFF));
      cairo_fill(cr);
    }
  }
}

void drawTree(cairo_t* cr, const Look& look, const Pose& pose, double cx, double ground, double size, double step) {
  const double u = size / 22.0, lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  groundShadow(cr, cx, ground, 7 * u);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + s * 1.5 * u, ground - 8 * u);
    cairo_line_to(cr, cx + s * 3.5 * u + std::sin(step) * 3 * u, ground - 0.5 - std::max(0.0, s * std::sin(step)) * 2 * u);
    cairo_set_line_width(cr, 1.8 * u);
    setColour(cr, rgb(look.trim));
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, cx - 2 * u, ground - 13 * u, 4 * u, 6 * u);
  shape(cr, rgb(look.trim));
  const double sway = std::sin(step) * 1.2;
  for (auto [dx, dy, r] : {std::array{-3.5, -15.0, 4.5}, std::array{3.5, -15.0, 4.5}, std::array{0.0, -19.0, 5.0}}) {
    cairo_arc(cr, cx + (dx + lean * 2 + sway) * u, ground + dy * u, r * u, 0, 2 * M_PI);
    shape(cr, back ? darker(rgb(look.tunic), 0.3) : rgb(look.tunic));
  }
  if (!back) {
    cairo_arc(cr, cx + (lean * 4 + sway + 2) * u, ground - 18 * u, 1.2 * u, 0, 2 * M_PI);
    setColour(cr, rgb(0xE04040));
    cairo_fill(cr);
  }
  if (!back) {
    for (double s : {-1.0, 1.0}) {
      cairo_arc(cr, cx + lean * 1.5 * u + s * 1.2 * u, ground - 11 * u, 0.6 * u, 0, 2 * M_PI);
      setColour(cr, rgb(0xFFE060));
      cairo_fill(cr);
    }
  }
}

void drawShip(cairo_t* cr, const PaintJob& job, const Look& look) {
  const double w = job.width, h = job.height;
  const double rock = std::sin(job.progress() * 2 * M_PI) * 0.05;
  const bool sinking = job.entry.id.find("Death") != std::string::npos || job.entry.id.find("Diving") != std::string::npos;
  const double sink = sinking ? job.progress() * h * 0.45 : 0;
  const bool bottom = job.entry.id.find("Bottom") != std::string::npos;
  // Water rings about the hull.
  ellipse(cr, w / 2, h - 6, w * 0.45, 4.5);
  setColour(cr, Colour{0.7, 0.9, 1.0, 0.55});
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  if (bottom) {
    ellipse(cr, w / 2, h - 6, w * 0.3, 3);
    setColour(cr, Colour{0.05, 0.15, 0.3, 0.5});
    cairo_fill(cr);
    return;
  }
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h - 5);
  cairo_clip(cr);
  cairo_translate(cr, w / 2, h - 6 + sink);
  cairo_rotate(cr, rock + (sinking ? job.progress() * 0.4 : 0));
  // Mast and sail with the invaders' arms.
  cairo_rectangle(cr, -0.8, -32, 1.6, 28);
  shape(cr, rgb(0x6A4020), 0.6);
  cairo_move_to(cr, -11, -29);
  cairo_curve_to(cr, -8, -20, -8, -14, -11, -10);
  cairo_line_to(cr, 11, -10);
  cairo_curve_to(cr, 14, -14, 14, -20, 11, -29);
  cairo_close_path(cr);
  shape(cr, rgb(WHITE), 0.8);
  cairo_rectangle(cr, -2, -27, 4, 15);
  setColour(cr, rgb(SKY));
  cairo_fill(cr);
  cairo_move_to(cr, 0, -33);
  cairo_line_to(cr, 7, -31.5);
  cairo_line_to(cr, 0, -30);
  cairo_close_path(cr);
  shape(cr, rgb(RED), 0.4);
  // Hull.
  cairo_move_to(cr, -26, -9);
  cairo_line_to(cr, 26, -9);
  cairo_curve_to(cr, 22, 0, 16, 2, 0, 2);
  cairo_curve_to(cr, -16, 2, -22, 0, -26, -9);
  cairo_close_path(cr);
  shape(cr, rgb(look.tunic), 1.0);
  cairo_rectangle(cr, -24, -8, 48, 1.5);
  setColour(cr, rgb(GOLD));
  cairo_fill(cr);
  for (int i = -2; i <= 2; ++i) {
    cairo_arc(cr, i * 8, -4, 1.2, 0, 2 * M_PI);
    setColour(cr, rgb(0x201408));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// The mark of a champion (a gold star over the head) or a boss (a gold
// ring at the feet and a gold star).
void drawRankMark(cairo_t* cr, Rank rank, double cx, double ground, double top) {
  if (rank == Rank::Plain) return;
  if (rank == Rank::Boss) {
    ellipse(cr, cx, ground - 0.5, 9, 3);
    setColour(cr, withAlpha(rgb(GOLD), 0.85));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
  const double r = rank == Rank::Boss ? 2.6 : 2.0, y = std::max(r + 0.3, top - r);
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    cairo_line_to(cr, cx + std::cos(a) * rr, y + std::sin(a) * rr);
  }
  cairo_close_path(cr);
  shape(cr, rgb(GOLD), 0.5);
}

void paintHero(cairo_t* cr, const PaintJob& job) {
  const Look& look = lookOf(job.entry.id);
  const Pose pose = poseOf(job.entry.id);
  if (look.body == Body::Ship) return drawShip(cr, job, look);
  const double w = job.width, h = job.height;
  const double size = std::min(22.0 * scaleOf(look.rank), h - 4);
  const double ground = h - 2;
  const int frames = std::max(1, job.entry.frames);
  const double step = pose.dying ? M_PI / 2 : (std::max(job.frame, 1) - 0.5) / frames * 2 * M_PI;
  cairo_push_group(cr);
  if (pose.dying) {
    // The hero topples over its feet and fades in the last frames.
    const double p = job.progress();
    const double fall = std::min(1.0, p * 1.6);
    const double pivot = w / 2 - fall * w * 0.22;
    cairo_translate(cr, pivot, ground);
    cairo_rotate(cr, fall * M_PI * 0.45);
    cairo_scale(cr, 1 - fall * 0.15, 1 - fall * 0.2);
    cairo_translate(cr, -w / 2, -ground + fall * 2);
  }
  const bool flying = pose.flying && look.body != Body::Bird && look.body != Body::Fowl;
  const double lift = flying ? 6 : 0;
  if (flying) groundShadow(cr, w / 2, ground, 5, 0.3);
  if (pose.swimming) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, ground - 4);
    cairo_clip(cr);
  }
  const double base = ground - lift + (pose.swimming ? 6 : 0);
  switch (look.body) {
    case Body::Human:
    case Body::Dwarf:
      if (flying) {
        // Wings of cloth on a frame (the kite) or of steel feathers.
        const double flap = std::sin(step);
        for (double s : {-1.0, 1.0}) {
          cairo_move_to(cr, w / 2, base - size * 0.55);
          cairo_line_to(cr, w / 2 + s * 11, base - size * 0.75 - flap * 3);
          cairo_line_to(cr, w / 2 + s * 8, base - size * 0.3);
          cairo_close_path(cr);
          shape(cr, look.key == "IronGuard" ? rgb(0xC8D0DA) : look.key == "KiteDruid" ? rgb(RED) : rgb(WHITE), 0.7);
        }
      }
      drawPerson(cr, look, pose, w / 2, base, size, step);
      break;
    case Body::Beast: drawBeast(cr, look, pose, w / 2, base, size, step); break;
    case Body::Bird: drawBird(cr, look, pose, w / 2, base, size, step); break;
    case Body::Fowl: drawFowl(cr, look, pose, w / 2, base, size, step); break;
    case Body::Elemental: drawElemental(cr, look, pose, w / 2, base, size, step); break;
    case Body::Tree: drawTree(cr, look, pose, w / 2, base, size, step); break;
    case Body::Ship: break;
  }
  if (pose.swimming) {
    cairo_restore(cr);
    ellipse(cr, w / 2, ground - 4, 7, 2);
    setColour(cr, Colour{0.75, 0.92, 1.0, 0.8});
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
  if (!pose.dying) drawRankMark(cr, look.rank, w / 2, ground, base - size * 1.02);
  cairo_pop_group_to_source(cr);
  double alpha = pose.hidden ? 0.45 : 1.0;
  if (pose.dying) alpha *= 1.0 - std::max(0.0, (job.progress() - 0.55) / 0.45) * 0.85;
  cairo_paint_with_alpha(cr, alpha);
}

}  // namespace

void addHeroPainters(PainterTable& table) { table.emplace("hero", paintHero); }

}  // namespace tools::atlasgen
