// What the player earns and reads between the battles: the skill icons of
// the three race trees and their markers, the skill points, the badges with
// their frame, mask and page dots, the encyclopedia's tip pictures and tip
// icons, the mission's letters, and the gems of the loading screen.
//
// Pictures of things of the battlefield (towers, heroes, loot, buildings,
// forests) are drawn by the battlefield's own painters at icon framing, so a
// badge's boss or a tip's tower is the one the player meets in a mission.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "atlasgen/ActorShapes.h"
#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/HeroLooks.h"
#include "atlasgen/IconKit.h"
#include "atlasgen/InterfaceKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace merit_art {

using namespace kit;
using shapes::disc;
using shapes::ellipse;

const Colour INK = rgb(0x140C08);

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// The frame an animation's picture stands for, 1 for a still picture.
int frameOf(const PaintJob& job) { return std::max(1, job.frame); }

// Another painter's picture, as the battlefield draws it, with its anchor at
// (x, y) and scaled: the picture `id` of size w x h and its anchor (ax, ay)
// in design units. Clipped to its own box, as in its atlas.
struct Nested {
  std::string_view painter;
  std::string id;
  std::string_view recipe = {};
  int width = 32, height = 32;
  double anchorX = 16, anchorY = 32;
  int frame = 0;
  int frames = 1;
  ArtCategory category = ArtCategory::Unit;
  std::uint32_t colour = 0x808080;
  bool clip = true;  // false: a figure larger than its box (a boss) shows whole
};
void drawNested(cairo_t* cr, const Nested& n, double x, double y, double scale) {
  const Painter* painter = findPainter(n.painter);
  if (painter == nullptr) throw std::runtime_error("no painter \"" + std::string(n.painter) + "\"");
  ArtEntry entry;
  entry.id = n.id;
  entry.recipe = parseRecipe(n.recipe.empty() ? n.painter : n.recipe);
  entry.kind = n.frames > 1 ? ArtKind::Frames : ArtKind::Picture;
  entry.frames = n.frames;
  entry.width = n.width;
  entry.height = n.height;
  entry.anchorX = n.anchorX;
  entry.anchorY = n.anchorY;
  entry.category = n.category;
  entry.colour = n.colour;
  const PaintJob job{entry, entry.recipe, n.frame, double(n.width), double(n.height)};
  cairo_save(cr);
  cairo_translate(cr, x - n.anchorX * scale, y - n.anchorY * scale);
  cairo_scale(cr, scale, scale);
  if (n.clip) {
    cairo_rectangle(cr, 0, 0, n.width, n.height);
    cairo_clip(cr);
  }
  cairo_new_path(cr);
  (*painter)(cr, job);
  cairo_restore(cr);
}

// A tower is rendered from its model, its foot TOWER_FOOT_ROOM above the
// bottom of its frame.
Nested towerPicture(std::string id) {
  const auto [width, height] = renderedFrameSize(id, 1);
  return {.painter = "render",
          .id = std::move(id),
          .width = width,
          .height = height,
          .anchorX = width / 2.0,
          .anchorY = height - TOWER_FOOT_ROOM,
          .category = ArtCategory::Tower};
}
// A tower on a page, its foot at (x, y). The pages' scenes set towers beside
// heroes and loot that the map draws much smaller than a tower's site: a
// tower is drawn at this share of the scale given, so that the scenes keep
// their proportions.
constexpr double PAGE_TOWER_SHARE = 0.65;
void drawTower(cairo_t* cr, std::string id, double x, double y, double scale) {
  drawNested(cr, towerPicture(std::move(id)), x, y, scale * PAGE_TOWER_SHARE);
}
Nested heroPicture(std::string id, int frame = 1) {
  const bool ship = id.find("Flagship") != std::string::npos;
  const int width = ship ? 64 : hero::STAGE_WIDTH, height = ship ? 40 : hero::STAGE_HEIGHT;
  return {.painter = "hero",
          .id = std::move(id),
          .width = width,
          .height = height,
          .anchorX = width / 2.0,
          .anchorY = ship ? double(height) : hero::STAGE_ANCHOR_Y,
          .frame = frame,
          .frames = 2};
}
// The pictures of the merits show the heroes at nearly one size, a champion
// or a boss only a little larger than a peasant, whatever their sizes on
// the battlefield: `scale` draws a plain figure of this size (units of the
// hero painter's drawing) at that scale.
constexpr double PLAIN_FIGURE = 22;
double heroScale(const Nested& hero, double scale) {
  if (hero.id.find("Flagship") != std::string::npos) return scale;
  const double rank = 1 + (hero::rankScale(hero.id) - 1) * 0.35;
  return scale * PLAIN_FIGURE * rank / hero::figureSize(hero.id);
}
void drawHero(cairo_t* cr, const Nested& hero, double x, double y, double scale) {
  drawNested(cr, hero, x, y, heroScale(hero, scale));
}
Nested lootPicture(std::string id) {
  return {.painter = "loot",
          .id = std::move(id),
          .width = 20,
          .height = 20,
          .anchorX = 10,
          .anchorY = 10,
          .category = ArtCategory::Item};
}
// A seizable building is rendered from its model, on its point 8 units
// above the bottom of its 64 x 64 frame (the room below takes its shadow).
Nested buildingPicture(std::string id) {
  return {.painter = "render",
          .id = std::move(id),
          .width = 64,
          .height = 64,
          .anchorX = 32,
          .anchorY = 56,
          .category = ArtCategory::Building};
}

// A five-pointed star centred at (x, y).
void starPath(cairo_t* cr, double x, double y, double r, double inner = 0.45, double turn = 0) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? r : r * inner;
    const double angle = turn - M_PI / 2 + i * M_PI / 5;
    cairo_line_to(cr, x + radius * std::cos(angle), y + radius * std::sin(angle));
  }
  cairo_close_path(cr);
}
void star(cairo_t* cr, double x, double y, double r, Colour fill) {
  starPath(cr, x, y, r);
  fillAndOutline(cr, fill, INK, std::max(0.6, r * 0.16));
  starPath(cr, x - r * 0.08, y - r * 0.1, r * 0.5);
  setColour(cr, withAlpha(lighter(fill, 0.6), 0.7));
  cairo_fill(cr);
}

// A small skull, the mark of a kill.
void skullMark(cairo_t* cr, double x, double y, double r) {
  disc(cr, x, y - r * 0.15, r * 0.8);
  cairo_rectangle(cr, x - r * 0.45, y + r * 0.35, r * 0.9, r * 0.5);
  fillAndOutline(cr, rgb(0xF0ECE0), INK, std::max(0.6, r * 0.14));
  for (double s : {-1.0, 1.0}) disc(cr, x + s * r * 0.32, y - r * 0.1, r * 0.22);
  setColour(cr, INK);
  cairo_fill(cr);
}

// A padlock, the mark of what is still closed, `size` wide about (x, y).
void padlock(cairo_t* cr, double x, double y, double size, Colour metal) {
  kit::padlock(cr, x, y - size * 0.15, size / 1.5, metal, lighter(metal, 0.3), INK);
}

// ---------------------------------------------------------------- skills

const Palette& racePalette(std::string_view race) { return palette(race); }

// A race's plate: its palette's base from lit (upper left) to shaded, with
// the race's own glow along its rim; greyed for a locked skill.
void racePlate(cairo_t* cr, double x, double y, double w, double h, std::string_view race, bool locked,
               std::uint32_t seed) {
  const Palette& p = racePalette(race);
  const double r = std::min(w, h) * 0.08;
  // The race's one colour, the undead's cold green deepened under the glow
  // of its emblems.
  Colour base = rgb(atlasgen::raceColour(race)), glow = race == "demons"   ? p.glow
                                                        : race == "undead" ? p.glow
                                                                           : p.accent;
  if (race == "undead") base = darker(base, 0.35);
  if (locked) base = rgb(0x4A4848), glow = rgb(0x6A6866);
  softShadow(
      cr, [&](cairo_t* c) { roundedRect(c, x, y, w, h, r); }, 1.5, 2, 2, 0.5);
  roundedRect(cr, x, y, w, h, r);
  linearGradient(cr, x, y, x + w, y + h, {{0, lighter(base, 0.25)}, {0.55, base}, {1, darker(base, 0.45)}});
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  noise(cr, x, y, w, h, darker(base, 0.6), 0.18, 2.5, seed);
  radialGradient(cr, x + w / 2, y + h * 0.6, 0, w * 0.55,
                 {{0, withAlpha(glow, locked ? 0.1 : 0.35)}, {1, withAlpha(glow, 0)}});
  cairo_paint(cr);
  cairo_restore(cr);
  rimLight(cr, 2.2, 0.35, 0.4);
  setColour(cr, locked ? rgb(0x1A1A1A) : darker(base, 0.75));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// "skill": the 30 skill icons, one frame each, the three trees one after
// the other (frame = tree x 10 + index + 1); the emblems of each tree are
// named in tree order ("orcs=anvil/two-coins/...", "undead=...",
// "demons=..."). An id naming "Disabled": the greyed art of a skill its
// tree has not reached, with a padlock.
void paintSkill(cairo_t* cr, const PaintJob& job) {
  static constexpr std::array<std::string_view, 3> TREES = {"orcs", "undead", "demons"};
  const int frame = frameOf(job);
  const int tree = (frame - 1) / 10, index = (frame - 1) % 10;
  if (tree >= 3)
    throw std::invalid_argument("skill frame " + std::to_string(frame) + " beyond the three trees");
  const std::string_view race = TREES[static_cast<std::size_t>(tree)];
  const std::vector<std::string_view> emblems = split(job.recipe.text(race), '/');
  if (emblems.size() != 10) throw std::invalid_argument(std::string(race) + ": ten emblems wanted");
  const bool locked = job.entry.id.find("Disabled") != std::string::npos;
  const double w = job.width, h = job.height;
  racePlate(cr, 2, 2, w - 5, h - 5, race, locked, seedOf(job.entry.id) + static_cast<std::uint32_t>(frame));
  // The emblem below the band the level marker covers.
  const Palette& p = racePalette(race);
  IconLook look = iconLook(p);
  look.fill = locked             ? rgb(0x9A9894)
              : race == "orcs"   ? p.accent
              : race == "undead" ? lighter(p.glow, 0.25)
                                 : rgb(0xFFB040);
  look.shading = 0.35;
  const double size = h * 0.62;
  drawIcon(cr, emblems[static_cast<std::size_t>(index)], (w - size) / 2, h * 0.26, size, look);
  if (locked) {
    roundedRect(cr, 2, 2, w - 5, h - 5, w * 0.08);
    setColour(cr, rgb(0x101010, 0.3));
    cairo_fill(cr);
    padlock(cr, w * 0.8, h * 0.8, w * 0.2, rgb(0x8A8880));
  }
}

// "skillrace:<race>": the race's icon on the skills screen, its first
// tower on the race's plate.
void paintSkillRace(cairo_t* cr, const PaintJob& job) {
  const std::string_view race = job.recipe.arg(0);
  if (!knownPalette(race)) throw std::invalid_argument("unknown race \"" + std::string(race) + "\"");
  const double w = job.width, h = job.height;
  racePlate(cr, 3, 3, w - 7, h - 7, race, false, seedOf(job.entry.id));
  // A ring of the race's trim round the tower.
  const Palette& p = racePalette(race);
  disc(cr, w / 2, h * 0.52, w * 0.36);
  setColour(cr, withAlpha(darker(p.base, 0.6), 0.55));
  cairo_fill_preserve(cr);
  setColour(cr, withAlpha(p.accent, 0.8));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const std::string tower = race == "orcs"     ? "TOWER_Den_2"
                            : race == "undead" ? "TOWER_Crypt_2"
                                               : "TOWER_Temple_2_1R";
  drawTower(cr, tower, w / 2, h * 0.86, 1.25);
}

// "skillsback": the skills screen's back, dark wood, with a banner of pale
// parchment along the left edge of each tree's band ("bands=y0:y1/y0:y1/
// y0:y1", in the trees' order), under the race's name written up it.
void paintSkillsBack(cairo_t* cr, const PaintJob& job) {
  static constexpr std::array<std::string_view, 3> TREES = {"orcs", "undead", "demons"};
  const double w = job.width, h = job.height;
  drawMaterial(cr, 0, 0, w, h, "darkwood", seedOf(job.entry.id));
  radialGradient(cr, w / 2, h / 2, std::min(w, h) * 0.3, std::hypot(w, h) * 0.6,
                 {{0, rgb(0x000000, 0)}, {1, rgb(0x000000, 0.6)}});
  cairo_paint(cr);
  const std::vector<std::string_view> bands = split(job.recipe.text("bands"), '/');
  if (bands.size() != TREES.size()) throw std::invalid_argument("three bands wanted");
  const double x = job.recipe.number("x", 2), width = job.recipe.number("width", 40);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const std::vector<std::string_view> ends = split(bands[i], ':');
    if (ends.size() != 2) throw std::invalid_argument("a band is y0:y1");
    const double y0 = std::stod(std::string(ends[0])), y1 = std::stod(std::string(ends[1]));
    softShadow(
        cr, [&](cairo_t* c) { roundedRect(c, x, y0, width, y1 - y0, 6); }, 2, 2.5, 2.5, 0.5);
    roundedRect(cr, x, y0, width, y1 - y0, 6);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    parchmentFill(cr, x, y0, width, y1 - y0, palette("parchment"),
                  seedOf(job.entry.id) + static_cast<std::uint32_t>(i));
    setColour(cr, rgb(0xF0E4C4, 0.55));
    cairo_paint(cr);
    cairo_restore(cr);
    setColour(cr, darker(palette(TREES[i]).base, 0.3));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
}

// "skillmarker": a skill's level, frame n lighting n of five gems along a
// dark band across the top of its icon.
void paintSkillMarker(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const int lit = frameOf(job);
  roundedRect(cr, w * 0.12, h * 0.12, w * 0.76, h * 0.76, h * 0.38);
  setColour(cr, rgb(0x0C0A08, 0.7));
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    const double x = w * (0.2 + 0.15 * i), y = h / 2, r = h * 0.32;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - r);
    cairo_line_to(cr, x + r * 0.8, y);
    cairo_line_to(cr, x, y + r);
    cairo_line_to(cr, x - r * 0.8, y);
    cairo_close_path(cr);
    if (i < lit) {
      linearGradient(cr, x - r, y - r, x + r, y + r,
                     {{0, rgb(0xFFF4B0)}, {0.5, rgb(0xF0C030)}, {1, rgb(0xA06810)}});
      cairo_fill_preserve(cr);
      setColour(cr, INK);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    } else {
      setColour(cr, rgb(0x3A3430));
      cairo_fill_preserve(cr);
      setColour(cr, rgb(0x000000, 0.8));
      cairo_set_line_width(cr, 0.6);
      cairo_stroke(cr);
    }
  }
}

// "skillpoint": a point to spend, a gold star on a blue jewel in a gold ring;
// over the frames of an animation its halo swells and fades.
void paintSkillPoint(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.4;
  if (job.entry.frames > 1) {
    const double pulse = 0.5 + 0.5 * std::sin(job.progress() * M_PI);
    radialGradient(
        cr, cx, cy, r * 0.6, r * (1.1 + 0.15 * pulse),
        {{0, withAlpha(rgb(job.entry.colour), 0.5 * pulse)}, {1, withAlpha(rgb(job.entry.colour), 0)}});
    cairo_paint(cr);
  }
  softShadow(
      cr, [&](cairo_t* c) { disc(c, cx, cy, r); }, 1, 1.2, 1.2, 0.5);
  disc(cr, cx, cy, r);
  linearGradient(cr, cx - r, cy - r, cx + r, cy + r,
                 {{0, rgb(0xFFF0A0)}, {0.5, rgb(0xD8A030)}, {1, rgb(0x7A5010)}});
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  disc(cr, cx, cy, r * 0.76);
  radialGradient(cr, cx - r * 0.25, cy - r * 0.3, 0, r * 0.9,
                 {{0, lighter(rgb(job.entry.colour), 0.5)}, {1, darker(rgb(job.entry.colour), 0.55)}});
  cairo_fill(cr);
  star(cr, cx, cy + r * 0.04, r * 0.6, rgb(0xFFD850));
}

// ---------------------------------------------------------------- badges

struct Tone {
  Colour face, rim;
};
Tone toneOf(std::string_view name) {
  if (name == "day") return {rgb(0xE8A838), rgb(0xF0D070)};
  if (name == "night") return {rgb(0x24306A), rgb(0xB8C8E8)};
  if (name == "blood") return {rgb(0x7A1A1A), rgb(0xD0A050)};
  if (name == "sea") return {rgb(0x1E5A70), rgb(0xC0D8E0)};
  if (name == "steel") return {rgb(0x4A5060), rgb(0xE0E4EC)};
  if (name == "arcane") return {rgb(0x4A2A6A), rgb(0xD0A050)};
  if (name == "moss") return {rgb(0x2E5A2E), rgb(0xD0A050)};
  if (name == "bronze") return {rgb(0x7A5030), rgb(0xE0B070)};
  throw std::invalid_argument("unknown tone \"" + std::string(name) + "\"");
}

// The emblem of a badge in the square of side s centred at (cx, cy).
void badgeEmblem(cairo_t* cr, std::string_view emblem, double cx, double cy, double s, const Tone& tone) {
  const auto colon = emblem.find(':');
  const std::string_view kind = emblem.substr(0, colon);
  const std::string name(colon == std::string_view::npos ? std::string_view{} : emblem.substr(colon + 1));
  if (kind == "hero") {
    // The figure fills about two thirds of its picture: drawn larger, its
    // feet low in the medallion, a boss no larger than the rest.
    Nested hero = heroPicture("UNIT_" + name);
    hero.clip = false;
    drawNested(cr, hero, cx, cy + s * 0.56, heroScale(hero, s / 32 * 1.4));
  } else if (kind == "tower") {
    // The tallest tower fills the emblem's height.
    drawNested(cr, towerPicture(name), cx, cy + s * 0.52, s / (TOWER_STAGE_HEIGHT - TOWER_FOOT_ROOM) * 1.05);
  } else if (kind == "loot") {
    drawNested(cr, lootPicture(name), cx, cy, s / 20 * 1.1);
  } else if (kind == "icon") {
    IconLook look;
    look.fill = lighter(tone.rim, 0.35);
    look.shading = 0.35;
    drawIcon(cr, name, cx - s / 2, cy - s / 2, s, look);
  } else if (kind == "sun") {
    for (int i = 0; i < 12; ++i) {
      const double a = i * M_PI / 6;
      cairo_move_to(cr, cx + std::cos(a - 0.12) * s * 0.3, cy + std::sin(a - 0.12) * s * 0.3);
      cairo_line_to(cr, cx + std::cos(a) * s * 0.5, cy + std::sin(a) * s * 0.5);
      cairo_line_to(cr, cx + std::cos(a + 0.12) * s * 0.3, cy + std::sin(a + 0.12) * s * 0.3);
      cairo_close_path(cr);
    }
    fillAndOutline(cr, rgb(0xFFE070), INK, 0.6);
    disc(cr, cx, cy, s * 0.3);
    radialGradient(cr, cx - s * 0.1, cy - s * 0.1, 0, s * 0.32, {{0, rgb(0xFFFCE0)}, {1, rgb(0xF0A020)}});
    cairo_fill_preserve(cr);
    setColour(cr, INK);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  } else if (kind == "moon") {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, s * 0.42, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx + s * 0.2, cy - s * 0.12, s * 0.36, 2 * M_PI, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    radialGradient(cr, cx - s * 0.2, cy, 0, s * 0.5, {{0, rgb(0xFFFFF0)}, {1, rgb(0xB0C0E0)}});
    cairo_fill_preserve(cr);
    setColour(cr, INK);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  } else {
    throw std::invalid_argument("unknown badge emblem \"" + std::string(emblem) + "\"");
  }
}

// The mark of what a badge counts, over the medallion's lower right (or,
// for stars, across its top).
void badgeToken(cairo_t* cr, std::string_view token, double w, double h, bool night) {
  const double s = std::min(w, h);
  if (token.empty()) return;
  if (token == "skull") {
    disc(cr, w * 0.78, h * 0.78, s * 0.16);
    setColour(cr, rgb(0x2A0A08));
    cairo_fill(cr);
    skullMark(cr, w * 0.78, h * 0.78, s * 0.12);
  } else if (token == "skulls") {
    for (auto [x, y] : {std::array{0.66, 0.84}, std::array{0.84, 0.7}, std::array{0.86, 0.88}})
      skullMark(cr, w * x, h * y, s * 0.1);
  } else if (token == "stars" || token == "star") {
    const Colour fill = night ? rgb(0xD8E4FF) : rgb(0xFFD040);
    if (token == "star") {
      star(cr, w * 0.78, h * 0.24, s * 0.14, fill);
    } else {
      for (int i = 0; i < 3; ++i) star(cr, w * (0.3 + 0.2 * i), h * (i == 1 ? 0.14 : 0.2), s * 0.11, fill);
    }
  } else if (token == "gem") {
    drawNested(cr, lootPicture("Clip_Gem_Dropped_5"), w * 0.78, h * 0.76, s / 20 * 0.5);
  } else if (token == "rank3" || token == "rank5") {
    const int n = token == "rank3" ? 3 : 5;
    for (int i = 0; i < n; ++i) {
      const double y = h * (0.9 - 0.07 * i), x = w * 0.8;
      cairo_move_to(cr, x - s * 0.1, y);
      cairo_line_to(cr, x, y - s * 0.06);
      cairo_line_to(cr, x + s * 0.1, y);
      setColour(cr, INK);
      cairo_set_line_width(cr, s * 0.06);
      cairo_stroke_preserve(cr);
      setColour(cr, rgb(0xF0C030));
      cairo_set_line_width(cr, s * 0.03);
      cairo_stroke(cr);
    }
  } else {
    throw std::invalid_argument("unknown badge token \"" + std::string(token) + "\"");
  }
}

// "badge": the badge icons, one positional item per frame in the order of
// the badges' display: "<tone>/<emblem>[/<token>]". The tone colours the
// medallion (day, night, blood for kills, sea, steel, arcane, moss, bronze);
// the emblem is a hero, tower or loot of the battlefield ("hero:General"),
// a silhouette ("icon:windmill"), the sun or the moon, after a dim backdrop
// when one is named ("icon:windmill+hero:General"); the token says what
// the badge counts: "skull" a kill, "skulls" many kills, "stars" the three
// marks of a brilliant rating, "gem", "rank3" or "rank5".
void paintBadge(cairo_t* cr, const PaintJob& job) {
  const int frame = frameOf(job);
  if (static_cast<std::size_t>(frame) > job.recipe.positional.size())
    throw std::invalid_argument("no badge item for frame " + std::to_string(frame));
  const std::vector<std::string_view> parts =
      split(job.recipe.positional[static_cast<std::size_t>(frame - 1)], '/');
  if (parts.size() < 2) throw std::invalid_argument("a badge item is <tone>/<emblem>[/<token>]");
  const Tone tone = toneOf(parts[0]);
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.46;
  softShadow(
      cr, [&](cairo_t* c) { disc(c, cx, cy, r); }, 1.5, 2, 2, 0.5);
  // Rim: a ring of notches in the tone's metal.
  cairo_new_path(cr);
  for (int i = 0; i < 48; ++i) {
    const double a = i * M_PI / 24, rr = i % 2 == 0 ? r : r * 0.93;
    cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
  linearGradient(cr, cx - r, cy - r, cx + r, cy + r,
                 {{0, lighter(tone.rim, 0.3)}, {0.5, tone.rim}, {1, darker(tone.rim, 0.5)}});
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  disc(cr, cx, cy, r * 0.8);
  radialGradient(cr, cx - r * 0.3, cy - r * 0.35, 0, r * 1.1,
                 {{0, lighter(tone.face, 0.3)}, {0.6, tone.face}, {1, darker(tone.face, 0.5)}});
  cairo_fill_preserve(cr);
  setColour(cr, darker(tone.face, 0.7));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_save(cr);
  disc(cr, cx, cy, r * 0.8);
  cairo_clip(cr);
  const std::string_view token = parts.size() > 2 ? parts[2] : std::string_view{};
  const double lift = token == "stars" ? h * 0.06 : 0;
  // "backdrop+emblem": the backdrop (a boss's land) dim behind the emblem.
  const std::vector<std::string_view> layers = split(parts[1], '+');
  for (std::size_t i = 0; i + 1 < layers.size(); ++i) {
    cairo_push_group(cr);
    badgeEmblem(cr, layers[i], cx, cy, r * 1.5, tone);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.4);
  }
  badgeEmblem(cr, layers.back(), cx, cy + lift, r * 1.1, tone);
  cairo_restore(cr);
  badgeToken(cr, token, w, h, parts[0] == "night");
}

// "badgeframe": a badge's cell; frame 1 an earned badge (a parchment band
// under its dark-red name, its description on dark wood), frame 2 a badge
// still to earn (greyed, its dark description on pale stone). The icon sits
// in a round socket on the left, its prize below it, the progress bar in a
// groove under the description.
void paintBadgeFrame(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const bool locked = frameOf(job) == 2;
  const std::uint32_t seed = seedOf(job.entry.id);
  PanelLook panel;
  panel.fill = locked ? "stone" : "darkwood";
  panel.frame = locked ? "iron" : "gold";
  panel.border = 5;
  panel.radius = 10;
  panel.margin = 3;
  panel.corners = false;
  panel.seed = seed;
  drawPanel(cr, 0, 0, w, h, panel);
  // The name's band, and the description's field reaching down round the
  // progress bar, so that each text reads on one even colour.
  auto plate = [&](double y, double height, Colour fill, Colour edge, double width) {
    roundedRect(cr, 132, y, w - 144, height, 4);
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, edge);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  };
  const Colour paleStone = rgb(0xF0EAE0), greyEdge = rgb(0x8A8478);
  plate(8, 30, locked ? paleStone : rgb(0xECDDB4), locked ? greyEdge : rgb(0x8A6A30), 1.2);
  plate(40, h - 46, locked ? paleStone : rgb(0x0E0A08), locked ? greyEdge : rgb(0x6A5030), 1);
  // The groove of the progress bar.
  roundedRect(cr, 146, 112, 288, 24, 5);
  setColour(cr, rgb(0x080604, 0.8));
  cairo_fill(cr);
  // The socket of the icon and the plate of its prize.
  const double sx = 70, sy = 75, sr = 31;
  disc(cr, sx, sy, sr);
  radialGradient(cr, sx - sr * 0.3, sy - sr * 0.3, 0, sr * 1.2,
                 {{0, locked ? rgb(0x3A3A3C) : rgb(0x4A3020)}, {1, locked ? rgb(0x141414) : rgb(0x120A06)}});
  cairo_fill_preserve(cr);
  setColour(cr, locked ? rgb(0x7A7A7A) : rgb(0xD0A848));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  roundedRect(cr, 18, 112, 104, 28, 6);
  setColour(cr, rgb(0x0C0806, 0.75));
  cairo_fill(cr);
}

// "badgemask": the veil over a badge still to earn: a grey disc over its
// icon with a padlock hanging below it, the icon's centre 43 units above
// the bottom of the picture's upper half.
void paintBadgeMask(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, cx = w / 2, cy = job.recipe.number("cy", 43), r = job.recipe.number("r", 28);
  disc(cr, cx, cy, r);
  setColour(cr, rgb(0x202224, 0.62));
  cairo_fill(cr);
  disc(cr, cx, cy, r);
  setColour(cr, rgb(0x9A9C9E, 0.8));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  padlock(cr, cx + r * 0.62, cy + r * 0.6, 18, rgb(0xA8A49C));
}

// "navdot": a page dot, frame 1 another page (a dull socket), frame 2 the
// page shown (a lit gold jewel).
void paintNavDot(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.45;
  const bool current = frameOf(job) == 2;
  disc(cr, cx, cy, r);
  if (current) {
    radialGradient(cr, cx - r * 0.3, cy - r * 0.35, 0, r,
                   {{0, rgb(0xFFF8C0)}, {0.6, rgb(0xF0C030)}, {1, rgb(0x9A6810)}});
  } else {
    radialGradient(cr, cx - r * 0.3, cy - r * 0.35, 0, r, {{0, rgb(0x6A6660)}, {1, rgb(0x2A2826)}});
  }
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// "gem": a gem of the loading screen's ring, the battlefield's gem of the
// colour the id's digit names ("Gem3Class" the third), filling the picture,
// its glint coming and going over the frames.
void paintGem(cairo_t* cr, const PaintJob& job) {
  const std::string_view id = job.entry.id;
  const auto digit = id.find_last_of("123456789");
  if (digit == std::string_view::npos) throw std::invalid_argument("no gem colour in " + job.entry.id);
  Nested gem = lootPicture("Clip_Gem_" + std::string(1, id[digit]));
  gem.frame = job.frame;
  gem.frames = job.entry.frames;
  gem.clip = false;
  drawNested(cr, gem, job.width / 2, job.height / 2, std::min(job.width, job.height) / 20 * 1.25);
}

// ---------------------------------------------------------------- letters

// The category backs of a letter and its envelope share one geometry: the
// seal, a round window in the envelope, is centred on the picture's anchor,
// where the letter puts the entry's small icon.
struct LetterGeometry {
  double sealX, sealY, sealR;
  double envX, envY, envW, envH;
};
LetterGeometry letterGeometry(const PaintJob& job) {
  const double ax = job.entry.anchorX, ay = job.entry.anchorY;
  // A small envelope that reaches left from its seal: the column of letters
  // keeps to the left edge of the field and leaves its roads in view.
  return {ax, ay, 15, ax - 40, ay - 20, 56, 40};
}

// "letterback": the category's colour seen through the envelope's seal.
void paintLetterBack(cairo_t* cr, const PaintJob& job) {
  const LetterGeometry g = letterGeometry(job);
  const Colour tint = rgb(job.entry.colour);
  disc(cr, g.sealX, g.sealY, g.sealR + 1);
  radialGradient(cr, g.sealX - 4, g.sealY - 5, 0, g.sealR + 2,
                 {{0, lighter(tint, 0.45)}, {0.7, tint}, {1, darker(tint, 0.5)}});
  cairo_fill(cr);
}

// "letter": the envelope a clawed hand holds out from the left edge; its
// seal is a ring open in the middle, over the back and the icon. Faces by
// the id: up, down (pressed: sunk and lit), hiding (greyed while it leaves).
void paintLetter(cairo_t* cr, const PaintJob& job) {
  const LetterGeometry g = letterGeometry(job);
  const Face face = faceOf(job.entry.id, job.recipe.text("face"));
  const bool grey = job.entry.id.find("hiding") != std::string::npos || face == Face::Disabled;
  const bool down = face == Face::Down;
  const double dy = down ? 1.5 : 0;
  const Colour paper = grey ? rgb(0xB0ACA4) : down ? rgb(0xFFF0C8) : rgb(0xE8D4A0);
  const double x = g.envX, y = g.envY + dy, w = g.envW, h = g.envH;
  // The envelope, with the seal's window cut out of it.
  auto envelope = [&](cairo_t* c) {
    cairo_new_path(c);
    roundedRect(c, x, y, w, h, 4);
    cairo_new_sub_path(c);
    cairo_arc_negative(c, g.sealX, g.sealY + dy, g.sealR, 2 * M_PI, 0);
  };
  softShadow(
      cr, [&](cairo_t* c) { roundedRect(c, x, y, w, h, 4); }, 2, 2.5, 2.5, 0.5);
  envelope(cr);
  linearGradient(cr, x, y, x + w, y + h, {{0, lighter(paper, 0.2)}, {1, darker(paper, 0.2)}});
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  noise(cr, x, y, w, h, darker(paper, 0.4), 0.15, 2, seedOf("letter"));
  // The flap's folds.
  cairo_move_to(cr, x + 2, y + 2);
  cairo_line_to(cr, x + w * 0.5, y + h * 0.55);
  cairo_line_to(cr, x + w - 2, y + 2);
  cairo_move_to(cr, x + 2, y + h - 2);
  cairo_line_to(cr, x + w * 0.38, y + h * 0.5);
  cairo_move_to(cr, x + w - 2, y + h - 2);
  cairo_line_to(cr, x + w * 0.62, y + h * 0.5);
  setColour(cr, withAlpha(darker(paper, 0.5), 0.7));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
  roundedRect(cr, x, y, w, h, 4);
  setColour(cr, INK);
  cairo_set_line_width(cr, OUTLINE);
  cairo_stroke(cr);
  // The wax seal's ring.
  cairo_new_path(cr);
  cairo_arc(cr, g.sealX, g.sealY + dy, g.sealR + 3.5, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, g.sealX, g.sealY + dy, g.sealR, 2 * M_PI, 0);
  const Colour wax = grey ? rgb(0x6A6664) : rgb(0xA8201C);
  setColour(cr, wax);
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // The claw that holds it, from the left.
  const Colour skin = grey ? rgb(0x6A6A5E) : rgb(0x5A7A3A);
  const double hx = x + 4, hy = y + h * 0.5;
  cairo_new_path(cr);
  cairo_move_to(cr, hx - 22, hy - 9);
  cairo_curve_to(cr, hx - 10, hy - 12, hx - 2, hy - 14, hx + 6, hy - 12);
  cairo_line_to(cr, hx + 10, hy - 5);
  cairo_line_to(cr, hx + 2, hy + 2);
  cairo_curve_to(cr, hx + 8, hy + 6, hx + 8, hy + 12, hx + 2, hy + 14);
  cairo_curve_to(cr, hx - 8, hy + 14, hx - 15, hy + 10, hx - 22, hy + 9);
  cairo_close_path(cr);
  fillAndOutline(cr, skin, INK, OUTLINE);
  for (double cy : {-8.0, 9.0}) {
    cairo_move_to(cr, hx + (cy < 0 ? 8 : 4), hy + cy);
    cairo_line_to(cr, hx + (cy < 0 ? 15 : 11), hy + cy + 2);
    cairo_line_to(cr, hx + (cy < 0 ? 8 : 4), hy + cy + 3);
    cairo_close_path(cr);
    fillAndOutline(cr, rgb(0xE8E0C8), INK, 0.6);
  }
  if (down) {
    roundedRect(cr, x - 1, y - 1, w + 2, h + 2, 5);
    setColour(cr, rgb(0xFFE070, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

// ---------------------------------------------------------------- tips

// The number that ends an id ("BasicsTip12" 12, "tips_3" 3), 0 when none.
int trailingNumber(std::string_view id) {
  std::size_t start = id.size();
  while (start > 0 && id[start - 1] >= '0' && id[start - 1] <= '9') --start;
  return start == id.size() ? 0 : std::stoi(std::string(id.substr(start)));
}

// A circle on the ground: a tower's reach.
void reach(cairo_t* cr, double x, double y, double r, Colour c) {
  ellipse(cr, x, y, r, r * 0.62);
  setColour(cr, withAlpha(c, 0.18));
  cairo_fill_preserve(cr);
  setColour(cr, withAlpha(c, 0.8));
  cairo_set_line_width(cr, 1.5);
  cairo_set_dash(cr, std::array{5.0, 4.0}.data(), 2, 0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// A bold arrow from (x0, y0) to (x1, y1).
void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, Colour c) {
  const double a = std::atan2(y1 - y0, x1 - x0), len = std::hypot(x1 - x0, y1 - y0);
  cairo_save(cr);
  cairo_translate(cr, x0, y0);
  cairo_rotate(cr, a);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -4);
  cairo_line_to(cr, len - 14, -4);
  cairo_line_to(cr, len - 14, -10);
  cairo_line_to(cr, len, 0);
  cairo_line_to(cr, len - 14, 10);
  cairo_line_to(cr, len - 14, 4);
  cairo_line_to(cr, 0, 4);
  cairo_close_path(cr);
  fillAndOutline(cr, c, INK, 1.5);
  cairo_restore(cr);
}

void silhouette(cairo_t* cr, std::string_view name, double cx, double cy, double size, Colour fill) {
  IconLook look;
  look.fill = fill;
  drawIcon(cr, name, cx - size / 2, cy - size / 2, size, look);
}

// The scene of a tip: what its text teaches, on a patch of the battlefield.
// Points a (upper right) and b (lower left) are the room the windows of
// most tips leave; c the middle.
void tipScene(cairo_t* cr, int tip, double w, double h, std::uint32_t seed) {
  const double ax = w * 0.74, ay = h * 0.36, bx = w * 0.27, by = h * 0.8, cx = w * 0.5, cy = h * 0.55;
  const bool night = tip == 11;
  // The ground: the battlefield's earth, with a road winding through.
  drawNested(cr,
             {.painter = "earth",
              .id = night ? "MapGroundNight" : "MapGround",
              .recipe = night ? "earth:night" : "earth",
              .width = 128,
              .height = 128,
              .anchorX = 0,
              .anchorY = 0,
              .category = ArtCategory::Interface,
              .colour = night ? 0x4C4462u : 0x8C7452u},
             0, 0, std::max(w, h) / 128);
  cairo_new_path(cr);
  cairo_move_to(cr, -10, h * 0.2);
  cairo_curve_to(cr, w * 0.3, h * 0.1, w * 0.35, h * 0.7, w * 0.6, h * 0.62);
  cairo_curve_to(cr, w * 0.8, h * 0.56, w * 0.85, h * 0.9, w + 10, h * 0.95);
  setColour(cr, night ? rgb(0x3A3448, 0.8) : rgb(0xB09870, 0.75));
  cairo_set_line_width(cr, 34);
  cairo_stroke(cr);
  switch (tip) {
    case 1:  // towers on their sites, heroes on the road, gems in the cave
      ellipse(cr, ax + 40, ay - 10, 60, 40);
      setColour(cr, rgb(0x1A120C));
      cairo_fill(cr);
      for (int i = 0; i < 3; ++i)
        drawNested(cr, lootPicture("Clip_Gem_Dropped_" + std::to_string(1 + 3 * i)), ax + 20 + i * 20,
                   ay - 10 + (i % 2) * 8, 1.6);
      drawHero(cr, heroPicture("UNIT_Peasant_WalkingSE"), cx + 20, cy + 10, 2.2);
      drawHero(cr, heroPicture("UNIT_Guard_WalkingSE", 2), cx - 40, cy - 20, 2.2);
      drawTower(cr, "TOWER_Den_2", bx, by + 10, 1.4);
      drawTower(cr, "TOWER_Crypt", bx + 90, by + 20, 1.2);
      break;
    case 2:  // an upgrade arrow over a tower, and what it grows into
      drawTower(cr, "TOWER_Den", ax - 110, ay + 60, 1.5);
      drawNested(cr,
                 {.painter = "levelup",
                  .id = "LevelUpOnClass",
                  .width = 20,
                  .height = 20,
                  .anchorX = 10,
                  .anchorY = 84,
                  .frame = 2,
                  .frames = 4,
                  .category = ArtCategory::Interface,
                  .colour = 0x30D030},
                 ax - 110, ay + 60, 1.5);
      arrow(cr, ax - 70, ay + 20, ax - 10, ay + 20, rgb(0x40D040));
      drawTower(cr, "TOWER_SnipersDen", ax + 40, ay + 70, 1.5);
      drawHero(cr, heroPicture("UNIT_Knight_WalkingSE"), bx, by, 2.2);
      break;
    case 3:  // mana from the fallen, spent on a spell
      radialGradient(cr, ax, ay + 10, 10, 110, {{0, rgb(0x60A0FF, 0.55)}, {1, rgb(0x60A0FF, 0)}});
      disc(cr, ax, ay + 10, 110);
      cairo_fill(cr);
      for (int i = 0; i < 3; ++i)
        drawNested(cr, lootPicture("ManaPotion"), ax - 40 + i * 40, ay + (i % 2) * 14, 2.2);
      silhouette(cr, "burning-meteor", bx, by - 40, 90, rgb(0xF08030));
      drawHero(cr, heroPicture("UNIT_Knight_WalkingSE"), bx + 70, by + 10, 2.2);
      break;
    case 4: {  // high ground: towers up there reach farther
      const double px = w * 0.62, py = h * 0.42;
      cairo_rectangle(cr, px - 110, py + 40, 220, 26);
      linearGradient(cr, 0, py + 40, 0, py + 66, {{0, rgb(0x6A5846)}, {1, rgb(0x3A2E24)}});
      cairo_fill(cr);
      roundedRect(cr, px - 110, py - 60, 220, 106, 12);
      cairo_save(cr);
      cairo_clip_preserve(cr);
      stoneFill(cr, px - 110, py - 60, 220, 106, palette("stone"), seed);
      cairo_restore(cr);
      setColour(cr, INK);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      reach(cr, px, py + 20, 150, rgb(0x60E060));
      drawTower(cr, "TOWER_Den_2", px, py + 30, 1.5);
      reach(cr, bx - 20, by + 5, 80, rgb(0xE0E060));
      drawTower(cr, "TOWER_Den_2", bx - 20, by + 15, 1.3);
      break;
    }
    case 5:  // forests block sites until they are cut down
      for (int i = 0; i < 7; ++i) {
        const double x = ax - 80 + (i % 4) * 45 + (i / 4) * 22, y = ay - 30 + (i / 4) * 40;
        drawNested(cr,
                   {.painter = "forest",
                    .id = "MapForestGreen" + std::to_string(1 + i % 2),
                    .recipe = "forest:green",
                    .width = 32,
                    .height = 40,
                    .anchorX = 16,
                    .anchorY = 20,
                    .category = ArtCategory::Building,
                    .colour = 0x1E5A1E},
                   x, y, 1.9);
      }
      silhouette(cr, "wood-axe", bx - 40, by - 30, 70, rgb(0xC8C0B0));
      drawNested(cr, lootPicture("ManaPotion"), bx + 40, by - 20, 1.8);
      break;
    case 6:  // a building of the heroes, seized
      drawNested(cr, buildingPicture("BUILDING_Town"), ax, ay + 60, 1.8);
      silhouette(cr, "flying-flag", ax + 60, ay - 30, 60, rgb(0xF0C030));
      drawNested(cr, buildingPicture("BUILDING_GoldMine_R"), bx, by + 20, 1.4);
      break;
    case 7:  // what the fallen drop
      radialGradient(cr, bx + 30, by, 10, 90, {{0, rgb(0xFFD040, 0.5)}, {1, rgb(0xFFD040, 0)}});
      disc(cr, bx + 30, by, 90);
      cairo_fill(cr);
      for (int i = 0; i < 5; ++i)
        drawNested(cr, lootPicture("GoldCoin"), bx + 10 + i * 16, by + 14 - (i % 2) * 10, 1.8);
      drawNested(cr, lootPicture("GoldCoin"), ax - 50, ay, 2.4);
      drawNested(cr, lootPicture("ManaPotion"), ax + 10, ay + 20, 2.4);
      silhouette(cr, "scroll-unfurled", ax + 70, ay - 10, 50, rgb(0xE8D8B0));
      drawHero(cr, heroPicture("UNIT_Peasant_WalkingSE"), bx - 50, by - 10, 2.4);
      break;
    case 8:  // flyers cross water
      cairo_rectangle(cr, 0, h * 0.42, w, h * 0.28);
      linearGradient(cr, 0, h * 0.42, 0, h * 0.7, {{0, rgb(0x1A4A7A)}, {1, rgb(0x0E2A4A)}});
      cairo_fill(cr);
      for (double x : {w * 0.3, w * 0.68}) {
        ellipse(cr, x + 12, h * 0.62, 26, 7);
        setColour(cr, rgb(0x000000, 0.35));
        cairo_fill(cr);
      }
      drawHero(cr, heroPicture("UNIT_KiteDruid_FlyingSE"), w * 0.3, h * 0.5, 3);
      drawHero(cr, heroPicture("UNIT_EagleDruid_FlyingSE", 2), w * 0.68, h * 0.48, 3);
      break;
    case 9:  // a boss closes every third mission
      drawHero(cr, heroPicture("UNIT_General_WalkingS"), cx, cy + 60, 5);
      drawHero(cr, heroPicture("UNIT_Guard_WalkingS"), cx - 150, cy + 60, 2.4);
      drawHero(cr, heroPicture("UNIT_Guard_WalkingS", 2), cx + 150, cy + 60, 2.4);
      silhouette(cr, "crowned-skull", cx, cy - 120, 60, rgb(0xF0D060));
      break;
    case 10: {  // skill points spent on the three races' skills
      static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> SKILLS = {
          std::pair{"orcs", "anvil"}, {"undead", "crystal-ball"}, {"demons", "burning-meteor"}};
      for (std::size_t i = 0; i < SKILLS.size(); ++i) {
        const double x = ax - 150 + i * 72, y = ay - 40;
        racePlate(cr, x, y, 64, 64, SKILLS[i].first, false, static_cast<std::uint32_t>(i));
        silhouette(cr, SKILLS[i].second, x + 32, y + 34, 40, lighter(palette(SKILLS[i].first).accent, 0.2));
      }
      for (int i = 0; i < 3; ++i) star(cr, bx - 50 + i * 50, by - 10 - (i == 1 ? 12 : 0), 18, rgb(0xFFD040));
      break;
    }
    case 11: {  // at night the light lets towers be built
      for (auto [x, y, r] : {std::array{w * 0.78, h * 0.3, 110.0}, std::array{w * 0.3, h * 0.68, 80.0}}) {
        radialGradient(cr, x, y, r * 0.2, r, {{0, rgb(0xFFD890, 0.55)}, {1, rgb(0xFFD890, 0)}});
        disc(cr, x, y, r);
        cairo_fill(cr);
      }
      ellipse(cr, w * 0.82, h * 0.28, 50, 32);
      setColour(cr, rgb(0x0A0806));
      cairo_fill(cr);
      drawNested(cr, lootPicture("Clip_Gem_Dropped_5"), w * 0.82, h * 0.28, 1.8);
      drawTower(cr, "TOWER_Crypt_2", w * 0.3, h * 0.74, 1.5);
      drawHero(cr, heroPicture("UNIT_Rogue_WalkingSE"), w * 0.52, h * 0.5, 2.2);
      silhouette(cr, "moon", w * 0.12, h * 0.18, 60, rgb(0xE0E8FF));
      break;
    }
    case 12:  // the marks of a mission: keep the gems untouched
      ellipse(cr, ax + 10, ay + 10, 80, 44);
      setColour(cr, rgb(0x1A120C));
      cairo_fill(cr);
      for (int i = 0; i < 3; ++i)
        drawNested(cr, lootPicture("Clip_Gem_Dropped_" + std::to_string(2 + 2 * i)), ax - 30 + i * 38,
                   ay + 10 - (i % 2) * 10, 2);
      for (int i = 0; i < 3; ++i) star(cr, bx - 60 + i * 60, by - 20 - (i == 1 ? 14 : 0), 24, rgb(0xFFD040));
      break;
    case 13:  // skulls buy the grand spells
      radialGradient(cr, bx, by - 40, 10, 120, {{0, rgb(0xFF5020, 0.6)}, {1, rgb(0xFF5020, 0)}});
      disc(cr, bx, by - 40, 120);
      cairo_fill(cr);
      for (int i = 0; i < 3; ++i)
        drawNested(cr, lootPicture("Skull"), ax - 40 + i * 38, ay + (i % 2) * 16, 2.4);
      silhouette(cr, "crowned-explosion", bx, by - 40, 100, rgb(0xF06020));
      break;
    default:  // the basic towers of the three races
      drawTower(cr, "TOWER_Den", w * 0.25, h * 0.8, 2);
      drawTower(cr, "TOWER_Crypt", w * 0.5, h * 0.8, 2);
      drawTower(cr, "TOWER_Temple_1R", w * 0.75, h * 0.8, 2);
      break;
  }
}

// "tip": a tip's picture in the encyclopedia: a framed patch of the
// battlefield showing what the tip teaches. The tip's texts stand on the
// sheet around it, none over it, so the whole scene shows.
// The tip is the number that ends the id; "BasicsTipsImage1" shows the
// three races' first towers. The scene is laid out on a patch 420 units
// wide, scaled to the picture.
void paintTip(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height;
  const std::string_view id = job.entry.id;
  const int tip = id.find("Image") != std::string_view::npos ? 0 : trailingNumber(id);
  const std::uint32_t seed = seedOf(id);
  const double inset = 3, radius = 8;
  softShadow(
      cr, [&](cairo_t* c) { roundedRect(c, inset, inset, w - 2 * inset, h - 2 * inset, radius); }, 1.5, 2, 2,
      0.5);
  roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_translate(cr, inset, inset);
  const double patchW = 420, scale = (w - 2 * inset) / patchW;
  cairo_scale(cr, scale, scale);
  tipScene(cr, tip, patchW, (h - 2 * inset) / scale, seed);
  cairo_restore(cr);
  roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius);
  setColour(cr, rgb(0x3A2412));
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  setColour(cr, rgb(0xA07840));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// "tipicon": the small picture of a tip on its shelf button, the
// silhouette named by the item whose place is the tip's number
// ("tipicon:gems,upgrade,...").
void paintTipIcon(cairo_t* cr, const PaintJob& job) {
  const int tip = trailingNumber(job.entry.id);
  if (tip < 1 || static_cast<std::size_t>(tip) > job.recipe.positional.size())
    throw std::invalid_argument("no tip icon for " + job.entry.id);
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.46;
  disc(cr, cx, cy, r);
  radialGradient(cr, cx - r * 0.3, cy - r * 0.3, 0, r * 1.2, {{0, rgb(0x5A4030)}, {1, rgb(0x1E140C)}});
  cairo_fill_preserve(cr);
  setColour(cr, rgb(0xC8A050));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  IconLook look;
  look.fill = rgb(job.entry.colour);
  look.shading = 0.35;
  const double s = r * 1.35;
  drawIcon(cr, job.recipe.positional[static_cast<std::size_t>(tip - 1)], cx - s / 2, cy - s / 2, s, look);
}
}  // namespace merit_art

void addMeritPainters(PainterTable& table) {
  table.emplace("skill", merit_art::paintSkill);
  table.emplace("skillrace", merit_art::paintSkillRace);
  table.emplace("skillmarker", merit_art::paintSkillMarker);
  table.emplace("skillsback", merit_art::paintSkillsBack);
  table.emplace("skillpoint", merit_art::paintSkillPoint);
  table.emplace("badge", merit_art::paintBadge);
  table.emplace("badgeframe", merit_art::paintBadgeFrame);
  table.emplace("badgemask", merit_art::paintBadgeMask);
  table.emplace("navdot", merit_art::paintNavDot);
  table.emplace("gem", merit_art::paintGem);
  table.emplace("letter", merit_art::paintLetter);
  table.emplace("letterback", merit_art::paintLetterBack);
  table.emplace("tip", merit_art::paintTip);
  table.emplace("tipicon", merit_art::paintTipIcon);
}

}  // namespace tools::atlasgen
