// The attacking heroes: every unit kind drawn as a small figure in the
// heraldic colours of the invaders (sky blue, white, gold, royal red), told
// apart by silhouette, headgear and what it carries. The unit's art id names
// the kind, the direction (N, NW, S, SE; the view mirrors SE and NW for the
// other side) and the state (walking, flying, swimming, dying); the frame
// gives the step of the walk cycle or how far a dying hero has fallen.
#include <cairo.h>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "atlasgen/ActorShapes.h"
#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/HeroLooks.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace {

using namespace kit;
using namespace hero;

// Colours of metal, wood and magic, the same for every kind.
constexpr std::uint32_t GOLD = 0xF0C030, RED = 0xC0202C, HERO_INK = 0x141822;

// The game's wave definitions name the champions and the bosses by sub-name.
std::map<std::string, Rank, std::less<>> readRanks() {
  const std::string file = std::string(VELTMARK_DEFS_DIR) + "/SpawnerDefs.xml";
  pugi::xml_document document;
  if (const pugi::xml_parse_result result = document.load_file(file.c_str()); !result)
    throw std::runtime_error("cannot read " + file + ": " + result.description());
  std::map<std::string, Rank, std::less<>> ranks;
  const pugi::xml_node spawners = document.child("spawners");
  for (const pugi::xml_node champion : spawners.child("champions").children("champion"))
    ranks[champion.attribute("actorSubName").value()] = Rank::Champion;
  for (const pugi::xml_node boss : spawners.child("bosses").children("boss"))
    ranks[boss.attribute("actorSubName").value()] = Rank::Boss;
  if (ranks.empty()) throw std::runtime_error(file + " names no champion and no boss");
  return ranks;
}

Rank rankOf(const Look& look) {
  static const std::map<std::string, Rank, std::less<>> ranks = readRanks();
  const auto found = ranks.find(look.subName);
  return found == ranks.end() ? Rank::Plain : found->second;
}

// A name of no kind draws a plain invader.
const Look& lookOf(std::string_view id) {
  static constexpr Look stranger{
      "", "", Body::Human, Tincture::Sky, Tincture::Blue, Division::PerPale, Head::Hair, Gear::None};
  const Look* look = findLook(id);
  return look ? *look : stranger;
}

Colour fieldOf(const Look& look) { return rgb(colourOf(look.field)); }
Colour chargeOf(const Look& look) { return rgb(colourOf(look.charge)); }
Colour lightOf(const Look& look) { return isLight(look.field) ? fieldOf(look) : chargeOf(look); }
Colour darkOf(const Look& look) { return isLight(look.field) ? chargeOf(look) : fieldOf(look); }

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
  for (std::string_view act :
       {"Shot", "Shoot", "shot", "Attack", "Summon", "Song", "Healing", "Praying", "Throwing", "Call",
        "Protect", "Storm", "Amok", "Smash", "Sing", "Transformation"})
    if (id.find(act) != std::string_view::npos) pose.acting = true;
  // The direction ends the state word: "WalkingNW_1", "WalkingN2", "Walking2SE".
  std::string word(id);
  while (!word.empty() && (std::isdigit(static_cast<unsigned char>(word.back())) || word.back() == '_'))
    word.pop_back();
  if (word.ends_with("NW"))
    pose.facing = Facing::NW;
  else if (word.ends_with("SE"))
    pose.facing = Facing::SE;
  else if (word.ends_with("N"))
    pose.facing = Facing::N;
  else
    pose.facing = Facing::S;
  if (word.ends_with("Death") || word.ends_with("Defeat")) pose.facing = Facing::S;
  return pose;
}

void shape(cairo_t* cr, Colour fill, double width = 0.9) { fillAndOutline(cr, fill, rgb(HERO_INK), width); }

// The look's division over the box (x, y, w, h), inside the current clip.
void paintDivision(cairo_t* cr, const Look& look, double x, double y, double w, double h,
                   const cairo_path_t* outline) {
  const double cx = x + w / 2;
  setColour(cr, fieldOf(look));
  cairo_paint(cr);
  cairo_new_path(cr);
  auto polygon = [&](std::initializer_list<std::pair<double, double>> points) {
    cairo_new_sub_path(cr);
    for (auto [px, py] : points) cairo_line_to(cr, x + px * w, y + py * h);
    cairo_close_path(cr);
  };
  // Bands of width `t` (of the box's width) along lines through the box.
  auto band = [&](double x0, double y0, double x1, double y1, double t) {
    cairo_move_to(cr, x + x0 * w, y + y0 * h);
    cairo_line_to(cr, x + x1 * w, y + y1 * h);
    cairo_set_line_width(cr, t * w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    setColour(cr, chargeOf(look));
    cairo_stroke(cr);
  };
  switch (look.division) {
    case Division::PerPale:
      polygon({{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}});
      break;
    case Division::PerFess:
      polygon({{0, 0.5}, {1, 0.5}, {1, 1}, {0, 1}});
      break;
    case Division::PerBend:
      polygon({{0, 0}, {1, 1}, {0, 1}});
      break;
    case Division::PerBendSinister:
      polygon({{1, 0}, {1, 1}, {0, 1}});
      break;
    case Division::Quarterly:
      polygon({{0.5, 0}, {1, 0}, {1, 0.5}, {0.5, 0.5}});
      polygon({{0, 0.5}, {0.5, 0.5}, {0.5, 1}, {0, 1}});
      break;
    case Division::PerSaltire:
      polygon({{0, 0}, {0.5, 0.5}, {0, 1}});
      polygon({{1, 0}, {0.5, 0.5}, {1, 1}});
      break;
    case Division::PerChevron:
      polygon({{0, 1}, {0, 0.85}, {0.5, 0.35}, {1, 0.85}, {1, 1}});
      break;
    case Division::Gyronny:
      polygon({{0.5, 0.5}, {0, 0}, {0.5, 0}});
      polygon({{0.5, 0.5}, {1, 0}, {1, 0.5}});
      polygon({{0.5, 0.5}, {1, 1}, {0.5, 1}});
      polygon({{0.5, 0.5}, {0, 1}, {0, 0.5}});
      break;
    case Division::Paly:
      for (double at : {1.0 / 6, 3.0 / 6, 5.0 / 6})
        polygon({{at, 0}, {at + 1.0 / 6, 0}, {at + 1.0 / 6, 1}, {at, 1}});
      break;
    case Division::Barry:
      for (double at : {1.0 / 6, 3.0 / 6, 5.0 / 6})
        polygon({{0, at}, {1, at}, {1, at + 1.0 / 6}, {0, at + 1.0 / 6}});
      break;
    case Division::Bendy:
      for (double at : {-0.6, -0.2, 0.2, 0.6}) band(at - 0.3, -0.1, at + 0.9, 1.1, 0.2);
      break;
    case Division::Chequy:
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          if ((i + j) % 2)
            polygon({{i / 4.0, j / 4.0},
                     {(i + 1) / 4.0, j / 4.0},
                     {(i + 1) / 4.0, (j + 1) / 4.0},
                     {i / 4.0, (j + 1) / 4.0}});
      break;
    case Division::Lozengy:
      for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 4; ++j) {
          const double px = (i + (j % 2) * 0.5) / 3.0, py = j / 4.0;
          polygon({{px, py - 0.15}, {px + 0.13, py}, {px, py + 0.15}, {px - 0.13, py}});
        }
      break;
    case Division::Pale:
      polygon({{0.34, 0}, {0.66, 0}, {0.66, 1}, {0.34, 1}});
      break;
    case Division::Fess:
      polygon({{0, 0.36}, {1, 0.36}, {1, 0.66}, {0, 0.66}});
      break;
    case Division::Bend:
      band(0, 0, 1, 1, 0.3);
      break;
    case Division::Cross:
      polygon({{0.38, 0}, {0.62, 0}, {0.62, 1}, {0.38, 1}});
      polygon({{0, 0.3}, {1, 0.3}, {1, 0.52}, {0, 0.52}});
      break;
    case Division::Saltire:
      band(0, 0, 1, 1, 0.22);
      band(1, 0, 0, 1, 0.22);
      break;
    case Division::Chevron:
      cairo_move_to(cr, x, y + 0.95 * h);
      cairo_line_to(cr, cx, y + 0.35 * h);
      cairo_line_to(cr, x + w, y + 0.95 * h);
      cairo_set_line_width(cr, 0.28 * w);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      setColour(cr, chargeOf(look));
      cairo_stroke(cr);
      break;
    case Division::Chief:
      polygon({{0, 0}, {1, 0}, {1, 0.36}, {0, 0.36}});
      break;
    case Division::Bordure:
      // A border that follows the shape's own edge.
      cairo_append_path(cr, outline);
      cairo_set_line_width(cr, 0.36 * w);
      setColour(cr, chargeOf(look));
      cairo_stroke(cr);
      break;
    case Division::Pile:
      polygon({{0.18, 0}, {0.82, 0}, {0.5, 1}});
      break;
    case Division::Canton:
      polygon({{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}});
      break;
  }
  setColour(cr, chargeOf(look));
  cairo_fill(cr);
}

// Fills the current path with the look's livery over the box (x, y, w, h),
// lit from the upper left, and outlines it; the path is consumed. Seen from
// behind (`mirrored`), the tabard's back shows the division the other way
// round.
void livery(cairo_t* cr, const Look& look, double x, double y, double w, double h, bool mirrored = false,
            double outline = 0.9) {
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_clip(cr);
  if (mirrored) {
    cairo_translate(cr, x + w / 2, 0);
    cairo_scale(cr, -1, 1);
    cairo_translate(cr, -(x + w / 2), 0);
  }
  paintDivision(cr, look, x, y, w, h, path);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  rimLight(cr, std::clamp(w * 0.07, 0.5, 1.2), 0.3, 0.3);
  setColour(cr, rgb(HERO_INK));
  cairo_set_line_width(cr, outline);
  cairo_stroke(cr);
  cairo_path_destroy(path);
}

// What the hero carries, drawn from its hand at (hx, hy) at the figure's
// own size; side -1 left, 1 right.
void drawGearUnscaled(cairo_t* cr, Gear gear, double hx, double hy, double side, Rank rank) {
  const Colour wood = rgb(0x8A5A2A), steel = rgb(0xD8DEE8), gold = rgb(GOLD);
  auto pole = [&](double len, Colour c) {
    cairo_move_to(cr, hx, hy + 3);
    cairo_line_to(cr, hx + side * 1.2, hy - len);
    cairo_set_line_width(cr, 1.3);
    setColour(cr, rgb(HERO_INK));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 0.7);
    setColour(cr, c);
    cairo_stroke(cr);
  };
  const double tx = hx + side * 1.2;
  switch (gear) {
    case Gear::None:
      break;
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
      shape(cr, rank == Rank::Boss ? rgb(0x70E0FF) : rgb(0x9AD8FF), 0.5);
      break;
    case Gear::Hammer:
      pole(8, wood);
      cairo_rectangle(cr, tx - 2.4, hy - 10, 4.8, 3);
      shape(cr, rank == Rank::Plain ? rgb(0x707880) : gold, 0.6);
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
      shapes::ellipse(cr, hx, hy - 1, 2.6, 3);
      shape(cr, rgb(0xC08030), 0.6);
      cairo_rectangle(cr, hx - 0.5, hy - 8, 1, 5);
      shape(cr, wood, 0.4);
      break;
    case Gear::Ladle:
      pole(7, rgb(0xC0C0C8));
      shapes::ellipse(cr, tx, hy - 8, 1.8, 1.2);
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

void drawGear(cairo_t* cr, Gear gear, double hx, double hy, double side, Rank rank, double u) {
  cairo_save(cr);
  cairo_translate(cr, hx, hy);
  cairo_scale(cr, u, u);
  drawGearUnscaled(cr, gear, 0, 0, side, rank);
  cairo_restore(cr);
}

void drawHeadgear(cairo_t* cr, const Look& look, double hx, double hy, double r, double lean, bool back) {
  // Hats and hoods in the livery: the tunic's field and its charge.
  const Colour trim = chargeOf(look), tunic = fieldOf(look), steel = rgb(0xC8D0DA), gold = rgb(GOLD);
  switch (look.head) {
    case Head::Hair:
      cairo_arc(cr, hx, hy - r * 0.2, r * 1.02, M_PI * 1.05, M_PI * 1.95);
      cairo_close_path(cr);
      shape(cr, rgb(look.body == Body::Dwarf ? 0xC05A20 : 0x5A3A20), 0.5);
      break;
    case Head::Hood:
      // Seen from behind the hood covers the whole head.
      if (back) {
        cairo_arc(cr, hx, hy, r * 1.25, 0, 2 * M_PI);
      } else {
        cairo_arc(cr, hx, hy, r * 1.25, M_PI * 0.85, M_PI * 2.15);
      }
      cairo_line_to(cr, hx - lean * 1.5, hy - r * 2.1);
      cairo_close_path(cr);
      shape(cr, tunic, 0.6);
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
      cairo_curve_to(cr, hx - lean * 2 - 1, hy - r * 2.6, hx - lean * 3 - 3, hy - r * 2.2,
                     hx - lean * 3 - 3.5, hy - r * 1.0);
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
      shape(cr, lightOf(look), 0.6);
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
        cairo_curve_to(cr, hx + s * r * 2.0, hy - r * 0.9, hx + s * r * 2.1, hy - r * 1.9, hx + s * r * 1.7,
                       hy - r * 2.5);
        cairo_line_to(cr, hx + s * r * 0.6, hy - r * 0.9);
        cairo_close_path(cr);
        shape(cr, look.key == "Valkyrie" ? lightOf(look) : rgb(0xF0E8D0), 0.5);
      }
      break;
    case Head::Straw:
      shapes::ellipse(cr, hx, hy - r * 0.7, r * 2.0, r * 0.55);
      shape(cr, rgb(0xE8C860), 0.6);
      shapes::ellipse(cr, hx, hy - r * 1.0, r * 0.9, r * 0.7);
      shape(cr, rgb(0xE8C860), 0.5);
      break;
    case Head::Bandana:
      cairo_arc(cr, hx, hy - r * 0.1, r * 1.05, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      shape(cr, trim, 0.5);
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
      setColour(cr, trim);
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
      shapes::ellipse(cr, hx + lean * 1.4, hy - r * 0.1, r * 0.9, r * 0.3);
      shape(cr, darker(trim, 0.2), 0.4);
      break;
  }
}

// A person, standing on (cx, ground), `size` units tall. Seen from behind
// (the north-facing pictures) it shows the back of its head or helmet, the
// tabard's back, its cape over its shoulders and its gear behind it. The
// dwarf kings' builds change its frame (see Build).
void drawPerson(cairo_t* cr, const Look& look, Rank rank, const Pose& pose, double cx, double ground,
                double size, double step) {
  const bool dwarf = look.body == Body::Dwarf;
  const Build build = look.build;
  const double u = size / 22.0;  // one unit of the 22-unit figure
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  const double lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const double buildWidth = build == Build::Stout ? 1.45 : build == Build::Hunched ? 1.12 : 1.0;
  const double width = (dwarf ? 9.4 : 8.4) * u * (lean != 0 ? 0.9 : 1.0) * buildWidth;
  const double legH = (dwarf ? 4.5 : 7.0) * u *
                      (build == Build::Armoured ? 1.35
                       : build == Build::Stout  ? 0.8
                                                : 1.0);
  const double bodyH = (dwarf ? 8.0 : 8.5) * u * (build == Build::Armoured ? 1.1 : 1.0);
  const double headR = (dwarf ? 3.2 : 3.0) * u;
  const double bob = std::abs(std::cos(step)) * 0.7 * u;
  const double hip = ground - legH - bob, shoulder = hip - bodyH;
  // The miner king carries his head low and forward between his shoulders.
  const double headY = shoulder - headR * (build == Build::Hunched ? 0.25 : 0.8);
  const double headX = cx + lean * (build == Build::Hunched ? 2.6 : 1.3) * u;
  const Colour field = fieldOf(look), charge = chargeOf(look), skin = rgb(look.skin), boot = rgb(0x4A3020);
  const Colour ink = rgb(HERO_INK), mithril = rgb(0xD4ECFF);
  const double swing = std::sin(step);
  // The hand that carries the gear is on the picture's right, in front when
  // the hero faces the viewer and behind when it walks away.
  const double handSide = lean != 0 ? lean : 1;
  const double handX = cx + handSide * (width / 2 + 1.2 * u), handY = shoulder + 5 * u + swing * 0.8 * u;
  const bool gearBehind = back;
  // What a hero carries is drawn a little under his own scale, so that the
  // poles of spears and staffs do not tower over him; a king's is grand.
  const double gearUnit = build == Build::Common ? u * 0.84 : u * 1.2;
  const double lineW = 0.9 * std::max(1.0, u * 0.8);

  // A cape in the second tincture: behind the body seen from the front,
  // over it seen from the back.
  auto cape = [&](double top, double spread, double fall) {
    cairo_move_to(cr, cx - width * top, shoulder);
    cairo_line_to(cr, cx - width * spread - lean * u, hip + legH * fall);
    cairo_line_to(cr, cx + width * spread - lean * u, hip + legH * fall);
    cairo_line_to(cr, cx + width * top, shoulder);
    cairo_close_path(cr);
    shape(cr, charge, lineW * 0.8);
  };
  // The miner king's sack of ore, slung over the shoulder away from his
  // pick: behind him seen from the front, on his back seen from behind.
  auto sack = [&] {
    const double sx = cx - handSide * width * (back ? 0.1 : 0.38), sy = shoulder - (back ? -1.5 : 1.2) * u;
    cairo_move_to(cr, sx - 4.2 * u, sy + 3.5 * u);
    cairo_curve_to(cr, sx - 5.6 * u, sy - 2 * u, sx - 2.5 * u, sy - 5.6 * u, sx + 0.4 * u, sy - 4.6 * u);
    cairo_curve_to(cr, sx + 3.8 * u, sy - 4.2 * u, sx + 5.2 * u, sy + 0.5 * u, sx + 3.6 * u, sy + 4.2 * u);
    cairo_curve_to(cr, sx + 1.2 * u, sy + 5.4 * u, sx - 2.2 * u, sy + 5.2 * u, sx - 4.2 * u, sy + 3.5 * u);
    cairo_close_path(cr);
    shape(cr, rgb(0x8A6A40), lineW);
    // Ore glinting at its mouth, and the cord.
    for (auto [dx, dy, c] : {std::tuple{-1.2, -3.8, 0xFFD447u}, std::tuple{0.9, -4.2, 0x70E0FFu},
                             std::tuple{-0.1, -4.9, 0xFFD447u}}) {
      cairo_arc(cr, sx + dx * u, sy + dy * u, 0.75 * u, 0, 2 * M_PI);
      setColour(cr, rgb(c));
      cairo_fill(cr);
    }
    cairo_move_to(cr, sx - 2.6 * u, sy - 2.8 * u);
    cairo_curve_to(cr, sx - 1 * u, sy - 2 * u, sx + 1 * u, sy - 2 * u, sx + 2.4 * u, sy - 3 * u);
    cairo_set_line_width(cr, 0.6 * u);
    setColour(cr, rgb(0x3A2414));
    cairo_stroke(cr);
  };
  if (look.raging) {
    // The raging berserk burns red.
    radialGradient(cr, cx, shoulder, 1, size * 0.6,
                   {{0, rgb(0xFF3020, 0.95)}, {0.6, rgb(0xFF6020, 0.5)}, {1, rgb(0xFF3020, 0)}});
    cairo_paint(cr);
  }
  if (build == Build::Hunched && !back) sack();
  if (look.cape && !back) cape(0.55, 0.85, 0.6);
  if (gearBehind) drawGear(cr, look.gear, handX, handY, handSide, rank, gearUnit);
  // Legs in the dark tincture (greaves of mithril on the armoured king):
  // in profile they swing fore and aft; seen from the front or back one
  // foot lifts.
  const double stance = build == Build::Stout ? 0.3 : 0.22;
  for (double s : {-1.0, 1.0}) {
    double fx = cx + s * width * stance, lift = 0;
    if (lean != 0)
      fx += s * swing * 2.2 * u * lean;
    else
      lift = std::max(0.0, s * swing) * 1.6 * u;
    cairo_move_to(cr, cx + s * width * stance, hip);
    cairo_line_to(cr, fx, ground - lift - 0.8 * u);
    cairo_set_line_width(cr, (build == Build::Armoured ? 3.4 : 2.8) * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, (build == Build::Armoured ? 2.3 : 1.7) * u);
    setColour(cr, build == Build::Armoured ? mithril : darkOf(look));
    cairo_stroke(cr);
    shapes::ellipse(cr, fx + lean * 0.6 * u, ground - lift - 0.7 * u, 1.5 * u, 1.0 * u);
    shape(cr, boot, 0.5 * u);
  }
  // Body: a tabard widening to the hem in the livery, and a belt; the
  // brewer king's is a round belly, the miner king's broadest at his
  // shoulders.
  const double top = shoulder, hem = hip + 1.6 * u;
  if (build == Build::Stout) {
    shapes::ellipse(cr, cx, (top + hem) / 2 + 0.4 * u, width * 0.6, (hem - top) * 0.62);
  } else {
    const double shoulders = build == Build::Hunched ? 0.66 : 0.47,
                 skirt = build == Build::Hunched ? 0.5 : 0.62;
    cairo_move_to(cr, cx - width * shoulders, top);
    cairo_line_to(cr, cx + width * shoulders, top);
    cairo_line_to(cr, cx + width * skirt, hem);
    cairo_line_to(cr, cx - width * skirt, hem);
    cairo_close_path(cr);
  }
  livery(cr, look, cx - width * 0.62, top, width * 1.24, hem - top, back, lineW);
  cairo_rectangle(cr, cx - width * 0.55, hip - 1.4 * u, width * 1.1, 1.0 * u);
  setColour(cr, withAlpha(rgb(0x3A2414), 0.9));
  cairo_fill(cr);
  if (!back) {
    cairo_rectangle(cr, cx - 0.7 * u + lean * 1.2 * u, hip - 1.5 * u, 1.4 * u, 1.2 * u);
    setColour(cr, rgb(GOLD));
    cairo_fill(cr);
  } else {
    // The collar of the tabard's back.
    cairo_move_to(cr, cx - width * 0.3, top + 0.3 * u);
    cairo_curve_to(cr, cx - width * 0.1, top + 1.6 * u, cx + width * 0.1, top + 1.6 * u, cx + width * 0.3,
                   top + 0.3 * u);
    cairo_set_line_width(cr, 0.7 * u);
    setColour(cr, withAlpha(ink, 0.7));
    cairo_stroke(cr);
  }
  if (look.cape && back) cape(0.5, 0.72, 0.75);
  if (build == Build::Hunched && back) sack();
  // Arms in the light tincture: the free one swings against the step.
  const double freeSide = -handSide;
  const double freeX = cx + freeSide * (width / 2 + 0.6 * u), freeY = shoulder + 5.5 * u - swing * 0.9 * u;
  for (auto [x, y] : {std::pair{freeX, freeY}, std::pair{handX, handY}}) {
    cairo_move_to(cr, cx + (x > cx ? 1 : -1) * width * 0.4, shoulder + 1 * u);
    cairo_line_to(cr, x, y);
    cairo_set_line_width(cr, 2.4 * u);
    setColour(cr, ink);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.4 * u);
    setColour(cr, build == Build::Armoured ? mithril : lightOf(look));
    cairo_stroke(cr);
    cairo_arc(cr, x, y, 0.95 * u, 0, 2 * M_PI);
    setColour(cr, skin);
    cairo_fill(cr);
  }
  if (build == Build::Armoured) {
    // Pauldrons of mithril: square shoulders wider than the body.
    for (double s : {-1.0, 1.0}) {
      if (lean != 0 && s == -lean && !back) continue;
      roundedRect(cr, cx + s * width * 0.5 - 2.4 * u, shoulder - 1.2 * u, 4.8 * u, 3.2 * u, 1.3 * u);
      shape(cr, mithril, lineW);
      cairo_rectangle(cr, cx + s * width * 0.5 - 2 * u, shoulder + 0.5 * u, 4 * u, 0.6 * u);
      setColour(cr, rgb(GOLD));
      cairo_fill(cr);
    }
  }
  if (build == Build::Stout && !back) {
    // A foaming tankard in the free hand.
    const double mx = freeX + freeSide * 0.6 * u, my = freeY - 1.2 * u;
    roundedRect(cr, mx - 1.6 * u, my - 1.6 * u, 3.2 * u, 3.8 * u, 0.5 * u);
    shape(cr, rgb(0xC08A40), lineW * 0.7);
    shapes::ellipse(cr, mx, my - 1.7 * u, 2.0 * u, 1.0 * u);
    shape(cr, rgb(0xFFFCF0), lineW * 0.5);
  }
  if (look.shield) {
    // The shield bears the livery's colours the other way round; from
    // behind its wooden back shows. The armoured king's is a tower shield.
    const double k = build == Build::Armoured ? 1.45 : 1.0;
    const double sx = back ? cx + lean * width * 0.2 : freeX,
                 sy = back ? shoulder + bodyH * 0.45 : freeY - 1.5 * u;
    cairo_move_to(cr, sx - 2.8 * k * u, sy - 3 * k * u);
    cairo_line_to(cr, sx + 2.8 * k * u, sy - 3 * k * u);
    cairo_curve_to(cr, sx + 2.8 * k * u, sy + 1.5 * k * u, sx + 1 * k * u, sy + 3.5 * k * u, sx,
                   sy + 4 * k * u);
    cairo_curve_to(cr, sx - 1 * k * u, sy + 3.5 * k * u, sx - 2.8 * k * u, sy + 1.5 * k * u, sx - 2.8 * k * u,
                   sy - 3 * k * u);
    cairo_close_path(cr);
    shape(cr, back ? rgb(0x8A6A40) : charge, lineW * 0.8);
    if (!back) {
      cairo_rectangle(cr, sx - 0.5 * k * u, sy - 2.6 * k * u, 1 * k * u, 5.5 * k * u);
      cairo_rectangle(cr, sx - 2.2 * k * u, sy - 0.8 * k * u, 4.4 * k * u, 1 * k * u);
      setColour(cr, field);
      cairo_fill(cr);
    } else {
      for (double d : {-1.2, 1.2})
        cairo_rectangle(cr, sx + d * k * u - 0.3 * u, sy - 2.6 * k * u, 0.6 * u, 5.5 * k * u);
      setColour(cr, rgb(0x5A4028));
      cairo_fill(cr);
    }
  }
  // Head, face or back of the head, beard of a dwarf.
  const std::uint32_t hair = build == Build::Stout      ? 0xD86A20
                             : build == Build::Hunched  ? 0x4A4A52
                             : build == Build::Armoured ? 0xF4F4F4
                             : dwarf                    ? 0xC05A20
                                                        : 0x5A3A20;
  cairo_arc(cr, headX, headY, headR, 0, 2 * M_PI);
  shape(cr, back ? rgb(hair) : skin, lineW * 0.9);
  if (!back) {
    const double ex = headX + lean * headR * 0.45;
    for (double s : {-1.0, 1.0}) {
      if (lean != 0 && s == -lean) continue;
      cairo_arc(cr, ex + s * headR * 0.38, headY - headR * 0.05, 0.45 * u, 0, 2 * M_PI);
      setColour(cr, ink);
      cairo_fill(cr);
    }
    if (lean != 0) {
      cairo_arc(cr, ex + lean * headR * 0.2, headY - headR * 0.05, 0.45 * u, 0, 2 * M_PI);
      setColour(cr, ink);
      cairo_fill(cr);
    }
  } else {
    // Hair falls to the nape.
    cairo_arc(cr, headX, headY + headR * 0.2, headR * 0.8, 0.1 * M_PI, 0.9 * M_PI);
    setColour(cr, withAlpha(ink, 0.35));
    cairo_set_line_width(cr, 0.6 * u);
    cairo_stroke(cr);
  }
  if (dwarf && !back) {
    // The beard: the smith-king's long and forked to his belt, the
    // brewer's round and red, the others' to the chest.
    const double fall = build == Build::Armoured ? 4.2 : build == Build::Stout ? 2.0 : 2.6;
    const double spread = build == Build::Stout ? 1.35 : 1.0;
    cairo_move_to(cr, headX - headR * 0.95 * spread, headY + headR * 0.1);
    cairo_curve_to(cr, headX - headR * spread, headY + headR * fall * 0.9, headX - headR * 0.4 + lean,
                   headY + headR * (fall + 0.2),
                   headX + lean * 0.5 - (build == Build::Armoured ? headR * 0.25 : 0), headY + headR * fall);
    if (build == Build::Armoured) {
      cairo_line_to(cr, headX + lean * 0.5, headY + headR * (fall - 0.6));
      cairo_line_to(cr, headX + lean * 0.5 + headR * 0.25, headY + headR * fall);
    }
    cairo_curve_to(cr, headX + headR * 0.4 + lean, headY + headR * (fall + 0.2), headX + headR * spread,
                   headY + headR * fall * 0.6, headX + headR * 0.95 * spread, headY + headR * 0.1);
    cairo_close_path(cr);
    shape(cr, rgb(build != Build::Common ? hair : rank == Rank::Boss ? 0xE8E8E8 : 0xC05A20), 0.6 * u);
    if (build == Build::Stout) {
      // A nose reddened by his own ale.
      cairo_arc(cr, headX + lean * headR * 0.6, headY + headR * 0.3, 0.8 * u, 0, 2 * M_PI);
      shape(cr, rgb(0xE0603A), 0.4 * u);
    }
  }
  // Headgear drawn at the figure's size, fine lines and all.
  cairo_save(cr);
  cairo_translate(cr, headX, headY);
  cairo_scale(cr, u, u);
  drawHeadgear(cr, look, 0, 0, headR / u, lean, back);
  if (build == Build::Armoured) {
    // Wings of mithril on the crown.
    const double r = headR / u;
    for (double s : {-1.0, 1.0}) {
      cairo_move_to(cr, s * r * 0.9, -r * 0.7);
      cairo_curve_to(cr, s * r * 1.9, -r * 1.2, s * r * 2.3, -r * 2.4, s * r * 2.0, -r * 3.0);
      cairo_curve_to(cr, s * r * 1.6, -r * 2.2, s * r * 1.3, -r * 1.7, s * r * 0.9, -r * 1.5);
      cairo_close_path(cr);
      shape(cr, mithril, 0.6);
    }
  } else if (build == Build::Hunched && !back) {
    // A miner's lamp burning on the crown's brow.
    const double r = headR / u;
    radialGradient(cr, lean * r * 0.4, -r * 0.75, 0.2, 2.6, {{0, rgb(0xFFF6C0, 0.9)}, {1, rgb(0xFFD040, 0)}});
    cairo_arc(cr, lean * r * 0.4, -r * 0.75, 2.6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, lean * r * 0.4, -r * 0.75, 0.9, 0, 2 * M_PI);
    shape(cr, rgb(0xFFF0A0), 0.4);
  }
  cairo_restore(cr);
  if (!gearBehind) drawGear(cr, look.gear, handX, handY, handSide, rank, gearUnit);
}

// A monkey in a vest of the livery and a fez of its second tincture.
void drawBeast(cairo_t* cr, const Look& look, const Pose& pose, double cx, double ground, double size,
               double step) {
  const double u = size / 22.0, lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  const double bob = std::abs(std::sin(step)) * 1.2 * u;
  const Colour fur = rgb(0x7A4A24);
  // It knuckle-walks: each step swings one pair of limbs forward.
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + s * 2.5 * u, ground - 6 * u - bob);
    cairo_line_to(cr, cx + s * 3 * u + std::sin(step) * s * 2 * u + lean * std::sin(step) * 1.5 * u,
                  ground - 0.5 - std::max(0.0, s * std::sin(step)) * 1.5 * u);
    cairo_set_line_width(cr, 2.6 * u);
    setColour(cr, rgb(HERO_INK));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.8 * u);
    setColour(cr, fur);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, cx - lean * 4 * u, ground - 6 * u);
  const double flick = std::sin(step) * 3 * u;
  cairo_curve_to(cr, cx - lean * 10 * u + flick, ground - 10 * u, cx - lean * 9 * u + flick * 1.5,
                 ground - 16 * u, cx - lean * 6 * u + flick * 2, ground - 15 * u);
  cairo_set_line_width(cr, 1.4 * u);
  setColour(cr, fur);
  cairo_stroke(cr);
  shapes::ellipse(cr, cx, ground - 6 * u - bob, 5 * u, 5.5 * u);
  livery(cr, look, cx - 5 * u, ground - 11.5 * u - bob, 10 * u, 11 * u, back);
  const double hx = cx + lean * 2 * u + std::sin(step) * 1.2 * u, hy = ground - 13 * u - bob;
  cairo_arc(cr, hx, hy, 3.6 * u, 0, 2 * M_PI);
  shape(cr, fur);
  // The fez.
  cairo_move_to(cr, hx - 2 * u, hy - 2.6 * u);
  cairo_line_to(cr, hx - 1.5 * u, hy - 6 * u);
  cairo_line_to(cr, hx + 1.5 * u, hy - 6 * u);
  cairo_line_to(cr, hx + 2 * u, hy - 2.6 * u);
  cairo_close_path(cr);
  shape(cr, chargeOf(look), 0.6 * u);
  if (!back) {
    shapes::ellipse(cr, hx + lean * 1 * u, hy + 0.6 * u, 2.4 * u, 2 * u);
    shape(cr, rgb(0xE0C090), 0.5);
    for (double s : {-1.0, 1.0}) {
      cairo_arc(cr, hx + lean * 1 * u + s * 1 * u, hy - 0.4 * u, 0.5 * u, 0, 2 * M_PI);
      setColour(cr, rgb(HERO_INK));
      cairo_fill(cr);
    }
  }
}

// A bird in flight, seen from above and held upright: its breast in the
// livery, wings and tail of the second tincture.
void drawBird(cairo_t* cr, const Look& look, const Pose& pose, double cx, double ground, double size,
              double step) {
  const double u = size / 22.0, lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  const double lift = 4 * u, y = ground - 11 * u - lift, flap = std::sin(step);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + s * 2 * u, y - 2 * u);
    cairo_curve_to(cr, cx + s * 6 * u, y - 7 * u * flap - 3 * u, cx + s * 9 * u, y - 5 * u * flap - 2 * u,
                   cx + s * 10 * u, y - 6 * u * flap - 1 * u);
    cairo_curve_to(cr, cx + s * 7 * u, y + 2 * u, cx + s * 4 * u, y + 3 * u, cx + s * 1 * u, y + 2.5 * u);
    cairo_close_path(cr);
    shape(cr, lightOf(look), 0.8 * u);
  }
  const double tail = back ? 3.0 : 2.2;
  cairo_move_to(cr, cx - tail * u - lean * u, y + 4 * u);
  cairo_line_to(cr, cx - lean * 2 * u, y + (back ? 11 : 10) * u);
  cairo_line_to(cr, cx + tail * u - lean * u, y + 4 * u);
  cairo_close_path(cr);
  shape(cr, darkOf(look), 0.6 * u);
  shapes::ellipse(cr, cx, y + u, 3.6 * u, 5.5 * u);
  livery(cr, look, cx - 3.6 * u, y - 4.5 * u, 7.2 * u, 11 * u, back, 0.8 * u);
  const double hx = cx + lean * 1.5 * u, hy = y - 6.5 * u;
  cairo_arc(cr, hx, hy, 2.8 * u, 0, 2 * M_PI);
  shape(cr, fieldOf(look), 0.8 * u);
  if (!back) {
    cairo_move_to(cr, hx + lean * 1.5 * u - 1 * u, hy + 0.4 * u);
    cairo_line_to(cr, hx + lean * 3.5 * u, hy + 2 * u);
    cairo_line_to(cr, hx + lean * 1.5 * u + 1 * u, hy + 1 * u);
    cairo_close_path(cr);
    shape(cr, rgb(0xF0A020), 0.4 * u);
    for (double s : lean == 0 ? std::array<double, 2>{-1.0, 1.0} : std::array<double, 2>{lean, lean}) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, hx + s * 1.1 * u, hy - 0.6 * u, 0.55 * u, 0, 2 * M_PI);
    }
    setColour(cr, rgb(HERO_INK));
    cairo_fill(cr);
  }
}

// A hen on two legs: a plump body with its tail up behind, a red comb and
// wattle and a yellow beak in front; flying, it flutters up with its legs
// tucked and its wing raised.
void drawFowl(cairo_t* cr, const Look& look, const Pose& pose, double cx, double ground, double size,
              double step) {
  const double u = size / 22.0, lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  const double flap = std::sin(step);
  const double lift = pose.flying ? (5 + 1.5 * flap) * u : 0;
  const double y = ground - 8 * u - lift;
  const Colour feathers = fieldOf(look), legs = rgb(0xE0A020);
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
  shapes::ellipse(cr, cx, y, (lean == 0 ? 5 : 6) * u, 4.6 * u);
  shape(cr, feathers);
  shapes::ellipse(cr, cx - lean * 1 * u, y + 0.6 * u - (pose.flying ? 2 * u * flap : 0), 3.4 * u, 2.2 * u);
  shape(cr, darker(feathers, 0.1), 0.6);
  const double hx = cx + lean * 4.4 * u, hy = y - 5 * u;
  cairo_new_sub_path(cr);
  cairo_arc(cr, hx, hy, 2.5 * u, 0, 2 * M_PI);
  shape(cr, feathers);
  // The comb on the crown.
  for (int i = -1; i <= 1; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, hx + i * 0.9 * u - lean * 0.6 * u, hy - 2.6 * u - (i == 0 ? 0.4 * u : 0), 0.9 * u, 0,
              2 * M_PI);
  }
  shape(cr, chargeOf(look), 0.5);
  if (back) return;
  // The beak points where the hen walks: aside, or down at the viewer.
  const double bx = hx + lean * 2.2 * u, by = hy + (lean == 0 ? 1.2 * u : 0.2 * u);
  cairo_move_to(cr, bx - (lean == 0 ? 1 : 0) * u, by - (lean == 0 ? 0 : 0.9) * u);
  cairo_line_to(cr, bx + lean * 2 * u, by + (lean == 0 ? 1.8 : 0.4) * u);
  cairo_line_to(cr, bx + (lean == 0 ? 1 : 0) * u, by + (lean == 0 ? 0 : 0.9) * u);
  cairo_close_path(cr);
  shape(cr, rgb(GOLD), 0.4);
  shapes::ellipse(cr, bx - lean * 0.4 * u, by + 2 * u, 0.7 * u, 1 * u);
  setColour(cr, chargeOf(look));
  cairo_fill(cr);
  for (double s : lean == 0 ? std::array<double, 2>{-1.0, 1.0} : std::array<double, 2>{0.0, 0.0}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, hx + (lean == 0 ? s * 1.1 * u : lean * 0.9 * u), hy - 0.5 * u, 0.5 * u, 0, 2 * M_PI);
  }
  setColour(cr, rgb(HERO_INK));
  cairo_fill(cr);
}

// A spirit of storm or water: a flame-shaped body in the livery under a
// glow of its light tincture, eyes glowing white.
void drawElemental(cairo_t* cr, const Look& look, const Pose& pose, double cx, double ground, double size,
                   double step) {
  const double u = size / 22.0, lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  const double sway = std::sin(step) * 1.2 * u;
  const bool thunder = look.key == "ThunderElemental";
  cairo_move_to(cr, cx + sway, ground - 1);
  cairo_curve_to(cr, cx - 9 * u, ground - 4 * u, cx - 8 * u, ground - 18 * u, cx + lean * 2 * u,
                 ground - 23 * u);
  cairo_curve_to(cr, cx + 8 * u, ground - 18 * u, cx + 9 * u, ground - 4 * u, cx + sway, ground - 1);
  cairo_close_path(cr);
  livery(cr, look, cx - 9 * u, ground - 23 * u, 18 * u, 23 * u, back, 0.9 * u);
  if (thunder) {
    cairo_move_to(cr, cx + 1 * u, ground - 17 * u);
    cairo_line_to(cr, cx - 2 * u, ground - 10 * u);
    cairo_line_to(cr, cx + 1 * u, ground - 10 * u);
    cairo_line_to(cr, cx - 1.5 * u, ground - 3 * u);
    cairo_set_line_width(cr, 1.4 * u);
    setColour(cr, rgb(0xFFF8A0));
    cairo_stroke(cr);
  } else {
    for (double dy : {6.0, 10.0}) {
      cairo_move_to(cr, cx - 5 * u, ground - dy * u);
      cairo_curve_to(cr, cx - 2 * u, ground - (dy + 1.5) * u, cx + 2 * u, ground - (dy - 1.5) * u, cx + 5 * u,
                     ground - dy * u);
    }
    cairo_set_line_width(cr, 0.8 * u);
    setColour(cr, withAlpha(rgb(0xFFFFFF), 0.7));
    cairo_stroke(cr);
  }
  if (!back) {
    for (double s : {-1.0, 1.0}) {
      cairo_arc(cr, cx + lean * 2 * u + s * 1.8 * u, ground - 15 * u, 1.0 * u, 0, 2 * M_PI);
      shape(cr, rgb(0xFFFFFF), 0.4 * u);
    }
  }
}

// A walking tree: a trunk on two root legs and a crown divided in its two
// tinctures, leaves and blossom.
void drawTree(cairo_t* cr, const Look& look, const Pose& pose, double cx, double ground, double size,
              double step) {
  const double u = size / 22.0, lean = pose.facing == Facing::SE ? 1 : pose.facing == Facing::NW ? -1 : 0;
  const bool back = pose.facing == Facing::N || pose.facing == Facing::NW;
  const Colour bark = rgb(0x6A4424);
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + s * 1.5 * u, ground - 8 * u);
    cairo_line_to(cr, cx + s * 3.5 * u + std::sin(step) * 3 * u,
                  ground - 0.5 - std::max(0.0, s * std::sin(step)) * 2 * u);
    cairo_set_line_width(cr, 2.6 * u);
    setColour(cr, rgb(HERO_INK));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.8 * u);
    setColour(cr, bark);
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, cx - 2 * u, ground - 13 * u, 4 * u, 6 * u);
  shape(cr, bark, 0.8 * u);
  const double sway = std::sin(step) * 1.2;
  for (auto [dx, dy, r] :
       {std::array{-3.8, -15.5, 4.8}, std::array{3.8, -15.5, 4.8}, std::array{0.0, -20.0, 5.4}}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + (dx + lean * 2 + sway) * u, ground + dy * u, r * u, 0, 2 * M_PI);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  livery(cr, look, cx + (-8.6 + lean * 2 + sway) * u, ground - 25.4 * u, 17.2 * u, 15 * u, back, 0.9 * u);
  if (!back) {
    for (double s : {-1.0, 1.0}) {
      cairo_arc(cr, cx + lean * 1.5 * u + s * 1.2 * u, ground - 11 * u, 0.6 * u, 0, 2 * M_PI);
      setColour(cr, rgb(0xFFE060));
      cairo_fill(cr);
    }
  }
}

void drawShip(cairo_t* cr, const PaintJob& job, const Look& look, Rank rank) {
  const double w = job.width, h = job.height;
  const double rock = std::sin(job.progress() * 2 * M_PI) * 0.05;
  const bool sinking =
      job.entry.id.find("Death") != std::string::npos || job.entry.id.find("Diving") != std::string::npos;
  const double sink = sinking ? job.progress() * h * 0.45 : 0;
  const bool bottom = job.entry.id.find("Bottom") != std::string::npos;
  // Water rings about the hull.
  shapes::ellipse(cr, w / 2, h - 6, w * 0.45, 4.5);
  setColour(cr, Colour{0.7, 0.9, 1.0, 0.55});
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  if (rank == Rank::Boss && !sinking && !bottom) {
    shapes::ellipse(cr, w / 2, h - 6, w * 0.46, 4);
    setColour(cr, rgb(GOLD));
    cairo_set_line_width(cr, 1.7);
    cairo_stroke(cr);
  }
  if (bottom) {
    shapes::ellipse(cr, w / 2, h - 6, w * 0.3, 3);
    setColour(cr, Colour{0.05, 0.15, 0.3, 0.5});
    cairo_fill(cr);
    return;
  }
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h - 5);
  cairo_clip(cr);
  cairo_translate(cr, w / 2, h - 6 + sink);
  cairo_rotate(cr, rock + (sinking ? job.progress() * 0.4 : 0));
  // A little under the picture's height, so that the pennant clears its
  // top as the ship rocks.
  cairo_scale(cr, 0.92, 0.92);
  // Mast and sail with the invaders' arms.
  cairo_rectangle(cr, -0.8, -32, 1.6, 28);
  shape(cr, rgb(0x6A4020), 0.6);
  cairo_move_to(cr, -11, -29);
  cairo_curve_to(cr, -8, -20, -8, -14, -11, -10);
  cairo_line_to(cr, 11, -10);
  cairo_curve_to(cr, 14, -14, 14, -20, 11, -29);
  cairo_close_path(cr);
  livery(cr, look, -13, -29, 26, 19, false, 0.8);
  cairo_move_to(cr, 0, -33);
  cairo_line_to(cr, 7, -31.5);
  cairo_line_to(cr, 0, -30);
  cairo_close_path(cr);
  shape(cr, chargeOf(look), 0.4);
  // Hull.
  cairo_move_to(cr, -26, -9);
  cairo_line_to(cr, 26, -9);
  cairo_curve_to(cr, 22, 0, 16, 2, 0, 2);
  cairo_curve_to(cr, -16, 2, -22, 0, -26, -9);
  cairo_close_path(cr);
  shape(cr, rgb(0x7A5030), 1.0);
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

// How tall each build stands at a plain hero's rank, in units of the
// figure's drawing: every plain hero at least 34 pixels tall and 16 wide
// on the screen, big enough to tell his kind at a glance.
double baseSize(Body body) {
  switch (body) {
    case Body::Human:
      return 34.5;
    case Body::Dwarf:
      return 40;
    case Body::Beast:
      return 41;
    case Body::Bird:
      return 38.5;
    case Body::Elemental:
      return 36;
    case Body::Tree:
      return 33.5;
    case Body::Fowl:
      return 22;
    case Body::Ship:
      return 22;
  }
  return 22;
}

// The mark of a champion: a gold star over its head.
void drawStar(cairo_t* cr, double cx, double top) {
  const double r = 3.2, y = std::max(r + 0.5, top - r * 0.6);
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
    cairo_line_to(cr, cx + std::cos(a) * rr, y + std::sin(a) * rr);
  }
  cairo_close_path(cr);
  shape(cr, rgb(GOLD), 0.7);
}

// The mark of a boss: a gold ring on the ground about its feet.
void drawRing(cairo_t* cr, double cx, double ground, double rx) {
  shapes::ellipse(cr, cx, ground - 0.5, rx, rx * 0.36);
  setColour(cr, withAlpha(rgb(HERO_INK), 0.75));
  cairo_set_line_width(cr, 3.0);
  cairo_stroke_preserve(cr);
  setColour(cr, rgb(GOLD));
  cairo_set_line_width(cr, 1.7);
  cairo_stroke(cr);
}

// The view lays the unit's shadow under the picture: the figure casts none
// of its own.
void paintHero(cairo_t* cr, const PaintJob& job) {
  const Look& look = lookOf(job.entry.id);
  const Rank rank = rankOf(look);
  const Pose pose = poseOf(job.entry.id);
  if (look.body == Body::Ship) return drawShip(cr, job, look, rank);
  const double w = job.width, h = job.height;
  // The hen keeps to its small picture; every other kind is drawn at its
  // rank's size whatever its picture's size, its feet on the ground line.
  const double size = look.body == Body::Fowl ? std::min(22.0, h - 4) : baseSize(look.body) * scaleOf(rank);
  const double u = size / 22.0;
  const double ground = job.entry.anchorY - FOOT_LIFT;
  const int frames = std::max(1, job.entry.frames);
  const double step = pose.dying ? M_PI / 2 : (std::max(job.frame, 1) - 0.5) / frames * 2 * M_PI;
  // A fall holds each of its pictures for two frames: the page keeps one
  // picture for two identical frames, and the heroes fill most of it.
  const int fallPictures = std::max(1, (frames + 1) / 2);
  const double fallen = fallPictures > 1 ? ((std::max(job.frame, 1) - 1) / 2) / double(fallPictures - 1) : 0;
  const double progress = pose.dying ? fallen : job.progress();
  cairo_push_group(cr);
  if (pose.dying) {
    // The hero falls on his back: seen from above he shortens towards his
    // feet, turning a little aside, and fades in the last frames; struck,
    // he is already toppling in the first. His picture never grows wider
    // than he stands.
    // Fallen, he sinks into the ground as he fades.
    const double fall = std::min(1.0, 0.45 + progress * 2), fade = std::max(0.0, progress * 2 - 1);
    cairo_translate(cr, w / 2, ground);
    cairo_rotate(cr, fall * 0.35);
    cairo_scale(cr, (1 - fall * 0.1) * (1 - fade * 0.4), (1 - fall * 0.62) * (1 - fade * 0.4));
    cairo_translate(cr, -w / 2, -ground);
  } else if (rank == Rank::Boss) {
    drawRing(cr, w / 2, ground, size * 0.36);
  }
  const bool flying = pose.flying && look.body != Body::Bird && look.body != Body::Fowl;
  const double lift = flying ? 6 * u : 0;
  if (pose.swimming) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, ground - 4 * u);
    cairo_clip(cr);
  }
  const double base = ground - lift + (pose.swimming ? 6 * u : 0);
  switch (look.body) {
    case Body::Human:
    case Body::Dwarf:
      if (flying) {
        // Wings of cloth on a frame (the kite) or of steel feathers.
        const double flap = std::sin(step);
        for (double s : {-1.0, 1.0}) {
          cairo_move_to(cr, w / 2, base - size * 0.55);
          cairo_line_to(cr, w / 2 + s * 11 * u, base - size * 0.75 - flap * 3 * u);
          cairo_line_to(cr, w / 2 + s * 8 * u, base - size * 0.3);
          cairo_close_path(cr);
          shape(cr, look.key == "IronGuard" ? rgb(0xC8D0DA) : chargeOf(look), 0.7 * u);
        }
      }
      drawPerson(cr, look, rank, pose, w / 2, base, size, step);
      break;
    case Body::Beast:
      drawBeast(cr, look, pose, w / 2, base, size, step);
      break;
    case Body::Bird:
      drawBird(cr, look, pose, w / 2, base, size, step);
      break;
    case Body::Fowl:
      drawFowl(cr, look, pose, w / 2, base, size, step);
      break;
    case Body::Elemental:
      drawElemental(cr, look, pose, w / 2, base, size, step);
      break;
    case Body::Tree:
      drawTree(cr, look, pose, w / 2, base, size, step);
      break;
    case Body::Ship:
      break;
  }
  if (pose.swimming) {
    cairo_restore(cr);
    shapes::ellipse(cr, w / 2, ground - 4 * u, 7 * u, 2 * u);
    setColour(cr, Colour{0.75, 0.92, 1.0, 0.8});
    cairo_set_line_width(cr, 1.0 * u);
    cairo_stroke(cr);
  }
  if (!pose.dying && rank == Rank::Champion) drawStar(cr, w / 2, base - size * 0.98);
  cairo_pop_group_to_source(cr);
  double alpha = pose.hidden ? 0.45 : 1.0;
  if (pose.dying) alpha *= 1.0 - std::max(0.0, (progress - 0.55) / 0.45) * 0.85;
  cairo_paint_with_alpha(cr, alpha);
}

}  // namespace

double hero::figureSize(std::string_view id) {
  const Look& look = lookOf(id);
  return baseSize(look.body) * scaleOf(rankOf(look));
}

double hero::rankScale(std::string_view id) { return scaleOf(rankOf(lookOf(id))); }

void addHeroPainters(PainterTable& table) { table.emplace("hero", paintHero); }

}  // namespace tools::atlasgen
