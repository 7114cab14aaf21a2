// The pictograms: the pictures of the grand spells and the power-ups (the
// right panel's buttons, the dealer's offers, the encyclopedia's entries, the
// letters' small icons), the coin, potion and skull that stand beside prices,
// the abilities' and statistics' small marks, the tile windows' marks, the
// message windows' pictures, the encyclopedia's skull and the badge pop-up's
// fire.
//
// A spell, a power-up or a drop is drawn with the battlefield's own shapes:
// the loot, relic and effect painters are called at icon framing, so that a
// coin in a price is the coin the heroes drop and a meteor on a button is the
// meteor that falls. Abilities and statistics are Game Icons silhouettes on
// a small medallion, each named by its catalogue row.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "atlasgen/ActorShapes.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/IconKit.h"
#include "atlasgen/InterfaceKit.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

namespace {
// Apart from the other families' helpers, which share a translation unit
// with these in a unity build.
namespace pictogram_art {

using namespace kit;

const Colour INK = rgb(0x141822);

using shapes::disc;

void glow(cairo_t* cr, double x, double y, double r, Colour c, double alpha) {
  if (alpha <= 0 || r <= 0) return;
  radialGradient(cr, x, y, 0, r,
                 {{0, withAlpha(c, alpha)}, {0.55, withAlpha(c, alpha * 0.45)}, {1, withAlpha(c, 0)}});
  disc(cr, x, y, r);
  cairo_fill(cr);
}

// Another family's picture drawn into the square (x, y, size): the painter
// draws a stand-in entry of the given id, recipe, design side and colour,
// and the context is scaled so that its picture fills the square.
void borrow(cairo_t* cr, std::string_view painter, std::string_view id, std::string_view recipe, int side,
            std::uint32_t colour, int frames, int frame, double x, double y, double size) {
  const Painter* paint = findPainter(painter);
  if (paint == nullptr) throw std::runtime_error("no painter \"" + std::string(painter) + "\"");
  ArtEntry entry;
  entry.id = std::string(id);
  entry.recipe = parseRecipe(recipe);
  entry.kind = frames > 1 ? ArtKind::Frames : ArtKind::Picture;
  entry.frames = frames;
  entry.width = entry.height = side;
  entry.category = ArtCategory::Item;
  entry.colour = colour;
  const PaintJob job{entry, entry.recipe, frame, static_cast<double>(side), static_cast<double>(side)};
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, size / side, size / side);
  (*paint)(cr, job);
  cairo_restore(cr);
}

void silhouette(cairo_t* cr, std::string_view icon, double x, double y, double size, Colour fill,
                double outline = OUTLINE, double shadow = 0.45);

// A scroll as it lies on the field, with what it casts on its seal: the
// roots that hold, the thunder that strikes, the frog a hero turns into.
// (On the field the three differ by the seal's colour alone; an icon stands
// alone and needs more.)
void scroll(cairo_t* cr, std::string_view what, double x, double y, double size) {
  struct Kind {
    std::string_view name, relic, emblem;
    std::uint32_t colour;
  };
  static constexpr std::array<Kind, 3> KINDS{
      {{"scrollroots", "ITEM_ScrollStasis", "root-tip", 0x40A0F0},
       {"scrollnova", "ITEM_ScrollThunder", "lightning-branches", 0xF0D020},
       {"scrollpolymorph", "ITEM_ScrollPolymorph", "frog", 0xE060C0}}};
  for (const Kind& kind : KINDS) {
    if (kind.name != what) continue;
    borrow(cr, "relic", kind.relic, "relic", 20, kind.colour, 4, 2, x, y, size);
    silhouette(cr, kind.emblem, x + size * 0.3, y + size * 0.27, size * 0.44, lighter(rgb(kind.colour), 0.1),
               std::max(0.6, size * 0.03), 0.2);
    return;
  }
  throw std::invalid_argument("unknown scroll \"" + std::string(what) + "\"");
}

// The drops as they lie on the field, drawn by the loot and relic painters.
void drop(cairo_t* cr, std::string_view what, double x, double y, double size) {
  if (what == "goldcoin")
    borrow(cr, "loot", "ITEM_GoldCoin_P", "loot", 20, 0xF0C030, 1, 0, x, y, size);
  else if (what == "manapotion")
    borrow(cr, "loot", "ITEM_ManaPotion", "loot", 20, 0x30A0F0, 1, 0, x, y, size);
  else if (what == "skull")
    borrow(cr, "loot", "ITEM_Skull", "loot", 20, 0xE8E8E8, 1, 0, x, y, size);
  else if (what == "chest")
    borrow(cr, "loot", "ITEM_TreasureChest", "loot", 20, 0x9A6A30, 1, 0, x, y, size);
  else if (what.rfind("scroll", 0) == 0)
    scroll(cr, what, x, y, size);
  else
    throw std::invalid_argument("unknown drop \"" + std::string(what) + "\"");
}

// A gem of the field, in its colour (1 red ... 5 cyan, 9 white).
void gem(cairo_t* cr, int colour, double x, double y, double size) {
  borrow(cr, "loot", "Clip_Gem_Dropped_" + std::to_string(colour), "loot", 20, 0x40D8F0, 1, 0, x, y, size);
}

// One coin of the dropped gold, alone: the price's coin.
void coin(cairo_t* cr, double cx, double cy, double r, double outline) {
  shapes::ellipse(cr, cx, cy, r, r * 0.92);
  fillAndOutline(cr, rgb(0xF0C030), rgb(0x5A3C06), outline);
  shapes::ellipse(cr, cx, cy, r * 0.62, r * 0.57);
  setColour(cr, rgb(0xFFE070));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.62, M_PI * 0.1, M_PI * 0.9);
  setColour(cr, rgb(0xB88A18));
  cairo_set_line_width(cr, std::max(0.5, r * 0.12));
  cairo_stroke(cr);
  disc(cr, cx - r * 0.3, cy - r * 0.32, r * 0.16);
  setColour(cr, rgb(0xFFFBE0, 0.9));
  cairo_fill(cr);
}

// A silhouette of the Game Icons set in a colour, lit from the upper left.
void silhouette(cairo_t* cr, std::string_view icon, double x, double y, double size, Colour fill,
                double outline, double shadow) {
  IconLook look;
  look.fill = fill;
  look.outlineWidth = outline;
  look.shadow = shadow;
  drawIcon(cr, icon, x, y, size, look);
}

// The grand spells and the power-ups, each from its battlefield effect.
void meteorPicture(cairo_t* cr, double x, double y, double s) {
  const Colour fire = rgb(0xF07020);
  // The blast where it will land, the burning rock falling from the upper
  // right with its trail of fire, as the spell's effect draws them.
  // Every glow stays inside the square, so that no edge cuts one off.
  glow(cr, x + s * 0.34, y + s * 0.68, s * 0.3, fire, 0.55);
  for (int i = 4; i >= 1; --i)
    glow(cr, x + s * (0.5 + 0.08 * i), y + s * (0.48 - 0.08 * i), s * (0.25 - 0.035 * i), fire,
         0.9 - 0.14 * i);
  glow(cr, x + s * 0.46, y + s * 0.52, s * 0.34, fire, 0.95);
  cairo_save(cr);
  cairo_translate(cr, x + s * 0.44, y + s * 0.54);
  cairo_rotate(cr, -0.6);
  cairo_scale(cr, 1.15, 1.15);
  cairo_move_to(cr, s * 0.2, -s * 0.13);
  cairo_curve_to(cr, s * 0.05, -s * 0.24, -s * 0.22, -s * 0.2, -s * 0.23, 0);
  cairo_curve_to(cr, -s * 0.22, s * 0.19, s * 0.04, s * 0.24, s * 0.19, s * 0.12);
  cairo_curve_to(cr, s * 0.27, s * 0.04, s * 0.27, -s * 0.06, s * 0.2, -s * 0.13);
  cairo_close_path(cr);
  cairo_restore(cr);
  fillAndOutline(cr, rgb(0x4A3A30), INK, std::max(0.8, s * 0.04));
  for (auto [dx, dy, r] :
       {std::array{0.38, 0.58, 0.07}, std::array{0.5, 0.5, 0.05}, std::array{0.45, 0.64, 0.04}}) {
    disc(cr, x + s * dx, y + s * dy, s * r);
    setColour(cr, rgb(0xFFB040, 0.95));
    cairo_fill(cr);
  }
  glow(cr, x + s * 0.36, y + s * 0.45, s * 0.12, rgb(0xFFF0B0), 0.8);
}

void terrorPicture(cairo_t* cr, double x, double y, double s) {
  const Colour shadow = rgb(0x9040D0);
  // The spell's dark wave, and the scream of those it drives away.
  borrow(cr, "effect", "GFX_Terror_Splash", "effect:terror", 32, 0x9040D0, 8, 3, x - s * 0.05, y + s * 0.05,
         s * 1.1);
  glow(cr, x + s * 0.5, y + s * 0.48, s * 0.42, darker(shadow, 0.3), 0.8);
  silhouette(cr, "terror", x + s * 0.14, y + s * 0.1, s * 0.72, rgb(0xD8B8F8), std::max(0.8, s * 0.03));
}

void cutOutPicture(cairo_t* cr, double x, double y, double s) {
  // The leaves flying from the felled tree, the axe in its stump.
  borrow(cr, "effect", "GFX_CutOut_Tree", "effect:leaves", 32, 0x5A9A3A, 8, 3, x, y, s);
  silhouette(cr, "axe-in-stump", x + s * 0.12, y + s * 0.12, s * 0.76, rgb(0xB08850),
             std::max(0.8, s * 0.03));
}

void goldPicture(cairo_t* cr, double x, double y, double s) {
  // The treasure chest, coins spilling out of it.
  glow(cr, x + s * 0.5, y + s * 0.5, s * 0.5, rgb(0xF0C030), 0.5);
  drop(cr, "chest", x + s * 0.02, y - s * 0.02, s * 0.96);
  coin(cr, x + s * 0.2, y + s * 0.8, s * 0.13, std::max(0.6, s * 0.025));
  coin(cr, x + s * 0.8, y + s * 0.78, s * 0.12, std::max(0.6, s * 0.025));
  coin(cr, x + s * 0.5, y + s * 0.86, s * 0.11, std::max(0.6, s * 0.025));
}

void manaPicture(cairo_t* cr, double x, double y, double s) {
  // A bucket brimming with mana, drops of it splashing over.
  glow(cr, x + s * 0.5, y + s * 0.4, s * 0.5, rgb(0x30A0F0), 0.55);
  silhouette(cr, "full-wood-bucket", x + s * 0.1, y + s * 0.16, s * 0.8, rgb(0x9A6A34),
             std::max(0.8, s * 0.03));
  shapes::ellipse(cr, x + s * 0.5, y + s * 0.33, s * 0.32, s * 0.1);
  radialGradient(cr, x + s * 0.45, y + s * 0.31, 0, s * 0.3, {{0, rgb(0xB0F4FF)}, {1, rgb(0x1070E0)}});
  cairo_fill(cr);
  for (auto [dx, dy, r] :
       {std::array{0.3, 0.17, 0.05}, std::array{0.56, 0.12, 0.06}, std::array{0.72, 0.2, 0.04}}) {
    disc(cr, x + s * dx, y + s * dy, s * r);
    fillAndOutline(cr, rgb(0x60C8FF), rgb(0x0A3070), std::max(0.5, s * 0.015));
  }
}

void freezePicture(cairo_t* cr, double x, double y, double s) {
  // The blizzard: the frost of the field's freezing round a great snowflake.
  borrow(cr, "effect", "GFX_FreezeSlow", "effect:frost", 32, 0x80D0FF, 1, 0, x - s * 0.05, y - s * 0.05,
         s * 1.1);
  silhouette(cr, "snowflake-2", x + s * 0.16, y + s * 0.16, s * 0.68, rgb(0xE0F6FF), std::max(0.8, s * 0.03));
}

void gemsReturnPicture(cairo_t* cr, double x, double y, double s) {
  // The gems going back: three gems inside the turning arrow of a return.
  glow(cr, x + s * 0.5, y + s * 0.5, s * 0.5, rgb(0x40D8F0), 0.45);
  silhouette(cr, "return-arrow", x + s * 0.04, y + s * 0.04, s * 0.92, rgb(0x70E0C0),
             std::max(0.8, s * 0.03));
  gem(cr, 1, x + s * 0.16, y + s * 0.36, s * 0.36);
  gem(cr, 5, x + s * 0.48, y + s * 0.36, s * 0.36);
  gem(cr, 3, x + s * 0.32, y + s * 0.14, s * 0.36);
}

void powerUpPicture(cairo_t* cr, double x, double y, double s) {
  // The dealer's button: a skull, the price of every power-up, on its coins.
  glow(cr, x + s * 0.5, y + s * 0.5, s * 0.5, rgb(0xC0E060), 0.4);
  coin(cr, x + s * 0.26, y + s * 0.76, s * 0.16, std::max(0.6, s * 0.025));
  coin(cr, x + s * 0.74, y + s * 0.76, s * 0.16, std::max(0.6, s * 0.025));
  coin(cr, x + s * 0.5, y + s * 0.8, s * 0.16, std::max(0.6, s * 0.025));
  drop(cr, "skull", x + s * 0.08, y - s * 0.04, s * 0.84);
}

void subject(cairo_t* cr, std::string_view what, double x, double y, double s) {
  if (what == "meteor")
    meteorPicture(cr, x, y, s);
  else if (what == "terror")
    terrorPicture(cr, x, y, s);
  else if (what == "cutout")
    cutOutPicture(cr, x, y, s);
  else if (what == "gold")
    goldPicture(cr, x, y, s);
  else if (what == "mana")
    manaPicture(cr, x, y, s);
  else if (what == "freeze")
    freezePicture(cr, x, y, s);
  else if (what == "gemsreturn")
    gemsReturnPicture(cr, x, y, s);
  else if (what == "powerup")
    powerUpPicture(cr, x, y, s);
  else if (what == "coin")
    coin(cr, x + s / 2, y + s / 2, s * 0.42, std::max(0.8, s * 0.06));
  else
    drop(cr, what, x, y, s);
}

// The colour a spell's card is washed in.
Colour washOf(std::string_view what) {
  if (what == "meteor") return rgb(0xC04010);
  if (what == "terror") return rgb(0x5A2A90);
  if (what == "cutout") return rgb(0x3A7A2A);
  if (what == "gold") return rgb(0xB08020);
  if (what == "mana") return rgb(0x2060B0);
  if (what == "freeze") return rgb(0x4090C0);
  if (what == "gemsreturn") return rgb(0x208080);
  return rgb(0x6A7A30);
}

// "spell:<subject>[,card|medal][,over]": a spell, a power-up or a drop.
// Without a frame the picture stands alone on a see-through ground (the
// encyclopedia's shelves and sheets and the letters put their own backs
// under it); "card" fills the picture with a slate card washed in the
// spell's colour (the right panel's buttons); "medal" sets it in a round
// lacquered medallion (the dealer's offers, the messages), lit when "over".
void paintSpell(cairo_t* cr, const PaintJob& job) {
  const std::string_view what = job.recipe.arg(0, "meteor");
  const double w = job.width, h = job.height;
  const bool over = job.recipe.flag("over");
  if (job.recipe.flag("card")) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
    cairo_save(cr);
    cairo_clip(cr);
    drawMaterial(cr, 0, 0, w, h, "slate", seedOf(job.entry.id));
    radialGradient(
        cr, w / 2, h * 0.45, 0, std::hypot(w, h) * 0.6,
        {{0, withAlpha(lighter(washOf(what), 0.15), 0.85)}, {1, withAlpha(darker(washOf(what), 0.4), 0.6)}});
    cairo_paint(cr);
    cairo_restore(cr);
    const double s = std::min(w, h) * 0.92;
    subject(cr, what, (w - s) / 2, (h - s) / 2, s);
    return;
  }
  if (job.recipe.flag("medal")) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
    softShadow(
        cr, [&](cairo_t* c) { disc(c, cx, cy, r); }, 2.5, 3, 4, 0.5);
    disc(cr, cx, cy, r);
    radialGradient(cr, cx - r * 0.3, cy - r * 0.35, r * 0.1, r * 1.1,
                   {{0, lighter(washOf(what), over ? 0.35 : 0.15)},
                    {0.7, darker(washOf(what), 0.35)},
                    {1, darker(washOf(what), 0.65)}});
    cairo_fill(cr);
    disc(cr, cx, cy, r - 1.5);
    setColour(cr, over ? rgb(0xFFE890) : rgb(0xC8A050));
    cairo_set_line_width(cr, over ? 4 : 3);
    cairo_stroke(cr);
    disc(cr, cx, cy, r);
    setColour(cr, INK);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (over) glow(cr, cx - r * 0.35, cy - r * 0.4, r * 0.7, rgb(0xFFFFFF), 0.35);
    const double s = r * 1.45;
    subject(cr, what, cx - s / 2, cy - s / 2, s);
    return;
  }
  // Alone, a picture has its whole square: it is drawn past the margins
  // the battlefield leaves round its drops and the spells leave for their
  // glow, most in a line of text.
  const bool spell = what == "terror" || what == "cutout";
  const double s = std::min(w, h) * (spell ? 1.25 : std::min(w, h) <= 20 ? 1.2 : 1.15);
  subject(cr, what, (w - s) / 2, (h - s) / 2, s);
}

// "mark:icon=NAME,tint=#rrggbb[,medal]": a silhouette of the Game Icons set
// in its colour; "medal" sets it on a small dark medallion ringed in the
// colour (the abilities), without it the silhouette stands alone beside the
// number it names (the statistics). "glyph=NAME" draws one of the interface
// kit's symbols instead of a silhouette.
void paintMark(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, side = std::min(w, h);
  const Colour tint = rgb(job.recipe.colour("tint", job.entry.colour));
  const double outline = std::clamp(side / 20, 0.8, OUTLINE);
  if (job.recipe.flag("medal")) {
    const double cx = w / 2, cy = h / 2, r = side / 2 - 1;
    disc(cr, cx, cy, r);
    radialGradient(cr, cx - r * 0.35, cy - r * 0.4, 0, r * 1.2,
                   {{0, mix(rgb(0x3A3440), tint, 0.25)}, {1, rgb(0x141218)}});
    cairo_fill_preserve(cr);
    setColour(cr, darker(tint, 0.25));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    const double s = side * 0.74;
    silhouette(cr, job.recipe.text("icon"), cx - s / 2, cy - s / 2, s, tint, outline, 0.3);
    return;
  }
  if (const std::string_view glyph = job.recipe.text("glyph"); !glyph.empty()) {
    softShadow(
        cr, [&](cairo_t* c) { disc(c, w / 2, h / 2, side * 0.3); }, 1, 1.2, 1.5, 0.35);
    drawGlyph(cr, glyph, w / 2, h / 2, side * 0.86, tint, INK);
    return;
  }
  silhouette(cr, job.recipe.text("icon"), 0, 0, side, tint, outline, 0.35);
}

// "padlock": the lock over a spell that the mission has not opened yet.
// Still, it is shut; animated, it springs open over the frames and fades.
void paintPadlock(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, side = std::min(w, h);
  const double t = job.entry.frames > 1 && job.frame > 0 ? job.progress() : 0;
  const double fade = t < 0.4 ? 1.0 : 1 - (t - 0.4) / 0.6 * 0.85;
  const double cx = w / 2 + job.recipe.number("dx", 0), cy = h / 2 + job.recipe.number("dy", 0);
  const double s = side * 0.42;
  const Colour iron = rgb(0xB8BCC4), gold = rgb(0xD8A838);
  cairo_push_group(cr);
  softShadow(
      cr, [&](cairo_t* c) { roundedRect(c, cx - s * 0.75, cy - s * 0.1, s * 1.5, s * 1.1, s * 0.2); }, 1.2,
      1.5, 1.5, 0.45);
  padlock(cr, cx, cy, s, gold, iron, INK, t);
  if (t > 0) glow(cr, cx, cy, s * 1.4 * t, rgb(0xFFF0A0), 0.6 * (1 - t));
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, fade);
}

// "skullbutton": the encyclopedia's skull, still on its first frame; a click
// plays the rest, in which it laughs: the jaw drops and shuts twice and the
// sockets burn with the undead's green.
void paintSkullButton(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, cx = w / 2, s = std::min(w, h);
  const int frame = std::max(1, job.frame);
  const double laugh =
      frame == 1 ? 0 : std::abs(std::sin((frame - 1) / double(std::max(1, job.entry.frames - 1)) * 2 * M_PI));
  const double burn =
      frame == 1 ? 0 : std::sin((frame - 1) / double(std::max(1, job.entry.frames - 1)) * M_PI);
  const Colour bone = rgb(0xE8E2D0), boneDark = rgb(0xA89C80);
  const double top = h * 0.1, jawY = h * 0.66 + laugh * s * 0.1;
  softShadow(
      cr,
      [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, cx, top + s * 0.33, s * 0.33, 0, 2 * M_PI);
      },
      2, 2.5, 3, 0.45);
  // The jaw under the cranium, with its teeth.
  roundedRect(cr, cx - s * 0.2, jawY, s * 0.4, s * 0.22, s * 0.08);
  linearGradient(cr, 0, jawY, 0, jawY + s * 0.22, {{0, bone}, {1, boneDark}});
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int i = -2; i <= 2; ++i) {
    cairo_move_to(cr, cx + i * s * 0.07, jawY + s * 0.07);
    cairo_line_to(cr, cx + i * s * 0.07, jawY + s * 0.14);
  }
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The cranium.
  cairo_move_to(cr, cx - s * 0.22, top + s * 0.62);
  cairo_curve_to(cr, cx - s * 0.42, top + s * 0.5, cx - s * 0.4, top, cx, top);
  cairo_curve_to(cr, cx + s * 0.4, top, cx + s * 0.42, top + s * 0.5, cx + s * 0.22, top + s * 0.62);
  cairo_close_path(cr);
  radialGradient(cr, cx - s * 0.12, top + s * 0.18, s * 0.05, s * 0.5, {{0, rgb(0xFAF6EA)}, {1, boneDark}});
  cairo_fill_preserve(cr);
  setColour(cr, INK);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (double d : {-1.0, 1.0}) {
    shapes::ellipse(cr, cx + d * s * 0.13, top + s * 0.38, s * 0.1, s * 0.11);
    setColour(cr, rgb(0x1A1410));
    cairo_fill(cr);
    glow(cr, cx + d * s * 0.13, top + s * 0.38, s * 0.12, rgb(0x60F090), 0.2 + 0.8 * burn);
  }
  cairo_move_to(cr, cx, top + s * 0.47);
  cairo_line_to(cr, cx - s * 0.04, top + s * 0.55);
  cairo_line_to(cr, cx + s * 0.04, top + s * 0.55);
  cairo_close_path(cr);
  setColour(cr, rgb(0x1A1410));
  cairo_fill(cr);
}

// "badgefire:fill" and "badgefire:fire", the badge pop-up's two flourishes,
// played with its back and stopped with it at the frame where it rests: a
// red ribbon that runs out under the heading and stays, and a burst of fire
// at the pop-up's middle that burns down to embers before the texts are
// read.
void paintBadgeFire(cairo_t* cr, const PaintJob& job) {
  const double w = job.width, h = job.height, t = job.progress();
  if (job.recipe.arg(0) == "fill") {
    const double run = std::min(1.0, t / 0.6);
    const double len = (w - 4) * (1 - (1 - run) * (1 - run));
    const double y = h / 2, th = h * 0.28;
    glow(cr, 2 + len, y, h * 0.5, rgb(0xFF6030), 0.5 * (1 - run) + 0.1);
    roundedRect(cr, 2, y - th / 2, std::max(1.0, len), th, th / 2);
    linearGradient(cr, 0, y - th / 2, 0, y + th / 2,
                   {{0, rgb(0xF05040)}, {0.5, rgb(0xC02018)}, {1, rgb(0x701008)}});
    cairo_fill_preserve(cr);
    setColour(cr, withAlpha(INK, 0.8));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    return;
  }
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 1;
  const double blaze = t < 0.08 ? t / 0.08 : std::max(0.0, 1 - (t - 0.08) / 0.3);
  glow(cr, cx, cy, r * (0.5 + 0.5 * std::min(1.0, t * 5)), rgb(0xF08020), 0.9 * blaze);
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * M_PI / 5 + t * 3, d = r * (0.15 + 0.7 * std::min(1.0, t * 2.5));
    const double alpha = std::max(0.06, 0.9 * blaze + 0.3 * (1 - t) * unit(seedOf(job.entry.id), i));
    glow(cr, cx + d * std::cos(a), cy + d * std::sin(a) - r * 0.3 * t, r * 0.22, rgb(0xFFC040), alpha);
  }
  disc(cr, cx, cy, r * 0.2 * std::max(0.2, blaze));
  setColour(cr, rgb(0xFFF4C0, std::max(0.05, blaze)));
  cairo_fill(cr);
}

// "announce:<subject>[,above]": the animation behind a bought power-up's
// caption (under it) or flying over the screen (above it), looping over its
// frames: the power-up's glow that breathes, its pieces turning round it.
// Under the caption the middle band stays dark enough for the light text.
void paintAnnounce(cairo_t* cr, const PaintJob& job) {
  const std::string_view what = job.recipe.arg(0, "gold");
  const bool above = job.recipe.flag("above");
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2;
  const int frames = std::max(1, job.entry.frames);
  const double phase = job.frame > 0 ? (job.frame - 1) / double(frames) : 0;
  const double pulse = 0.5 + 0.5 * std::sin(phase * 2 * M_PI);
  const Colour tint = rgb(job.entry.colour);
  const std::uint32_t seed = seedOf(job.entry.id);
  if (!above) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w / 2, h / 2);
    radialGradient(cr, 0, 0, 0, 1,
                   {{0, withAlpha(darker(tint, 0.75), 0.85)},
                    {0.55, withAlpha(darker(tint, 0.4), 0.6 + 0.1 * pulse)},
                    {0.85, withAlpha(tint, 0.35 + 0.15 * pulse)},
                    {1, withAlpha(tint, 0)}});
    disc(cr, 0, 0, 1);
    cairo_fill(cr);
    cairo_restore(cr);
    // Rays turning slowly round the middle.
    for (int i = 0; i < 12; ++i) {
      const double a = (i + phase) * 2 * M_PI / 12;
      cairo_move_to(cr, cx + std::cos(a) * w * 0.22, cy + std::sin(a) * h * 0.22);
      cairo_line_to(cr, cx + std::cos(a + 0.08) * w * 0.48, cy + std::sin(a + 0.08) * h * 0.48);
      cairo_line_to(cr, cx + std::cos(a - 0.08) * w * 0.48, cy + std::sin(a - 0.08) * h * 0.48);
      cairo_close_path(cr);
    }
    setColour(cr, withAlpha(lighter(tint, 0.4), 0.25));
    cairo_fill(cr);
  }
  // The pieces: coins, drops, shards or gems on an ellipse round the caption,
  // kept off its middle band.
  const int count = above ? 6 : 8;
  for (int i = 0; i < count; ++i) {
    // Half the pieces on an arc over the caption, half on one under it,
    // gliding along their arcs over the loop.
    const double along =
        std::fmod(i / 2 / double(count / 2) + phase / (count / 2) + unit(seed, i) * 0.1, 1.0);
    const double a = (i % 2 == 0 ? -1 : 1) * (M_PI * (0.18 + 0.64 * along));
    const double rx = w * (above ? 0.44 : 0.4), ry = h * (above ? 0.38 : 0.36);
    const double px = cx + rx * std::cos(a), py = cy + ry * std::sin(a);
    const double s = h * (above ? 0.2 : 0.16) * (0.8 + 0.4 * unit(seed, i, 2));
    if (what == "gold")
      coin(cr, px, py, s * 0.45, 1);
    else if (what == "mana")
      drop(cr, "manapotion", px - s / 2, py - s / 2, s);
    else if (what == "freeze")
      silhouette(cr, "snowflake-1", px - s / 2, py - s / 2, s, rgb(0xE0F6FF), 1, 0.3);
    else
      gem(cr, 1 + i % 5, px - s / 2, py - s / 2, s);
    if (above) glow(cr, px, py, s * 0.7, lighter(tint, 0.3), 0.35 * pulse);
  }
}

// "message:<subject>": the picture beside a message window's words, in a
// round medallion: a stash of skulls, the night, a gem kept safe, a star of
// experience.
void paintMessage(cairo_t* cr, const PaintJob& job) {
  const std::string_view what = job.recipe.arg(0, "skulls");
  const double w = job.width, h = job.height, cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 3;
  const Colour tint = rgb(job.entry.colour);
  softShadow(
      cr, [&](cairo_t* c) { disc(c, cx, cy, r); }, 2.5, 3, 4, 0.5);
  disc(cr, cx, cy, r);
  radialGradient(cr, cx - r * 0.3, cy - r * 0.35, r * 0.1, r * 1.1,
                 {{0, mix(rgb(0x2A2430), tint, 0.35)}, {1, rgb(0x100C14)}});
  cairo_fill_preserve(cr);
  setColour(cr, rgb(0xC8A050));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  const double s = r * 1.5, x = cx - s / 2, y = cy - s / 2;
  if (what == "skulls") {
    glow(cr, cx, cy + r * 0.2, r * 0.8, rgb(0xC0E060), 0.35);
    drop(cr, "skull", x + s * 0.0, y + s * 0.36, s * 0.55);
    drop(cr, "skull", x + s * 0.45, y + s * 0.36, s * 0.55);
    drop(cr, "skull", x + s * 0.22, y + s * 0.08, s * 0.58);
  } else if (what == "night") {
    for (int i = 0; i < 9; ++i) {
      const double a = unit(seedOf("night"), i) * 2 * M_PI,
                   d = r * (0.35 + 0.5 * unit(seedOf("night"), i, 1));
      glow(cr, cx + d * std::cos(a), cy + d * std::sin(a), r * 0.06, rgb(0xFFFFFF), 0.9);
    }
    glow(cr, cx, cy, r * 0.7, rgb(0x8090E0), 0.35);
    silhouette(cr, "moon", x + s * 0.18, y + s * 0.18, s * 0.64, rgb(0xF0E8C0), 2);
  } else if (what == "gem") {
    glow(cr, cx, cy, r * 0.85, rgb(0x40D8F0), 0.4);
    silhouette(cr, "checked-shield", x + s * 0.08, y + s * 0.06, s * 0.84, rgb(0x6A7890), 2);
    gem(cr, 5, x + s * 0.24, y + s * 0.22, s * 0.52);
  } else {
    glow(cr, cx, cy, r * 0.85, rgb(0xF0C040), 0.45);
    silhouette(cr, "upgrade", x + s * 0.14, y + s * 0.12, s * 0.72, rgb(0xF8D050), 2);
  }
}

}  // namespace pictogram_art
}  // namespace

void addPictogramPainters(PainterTable& table) {
  table.emplace("spell", pictogram_art::paintSpell);
  table.emplace("mark", pictogram_art::paintMark);
  table.emplace("padlock", pictogram_art::paintPadlock);
  table.emplace("skullbutton", pictogram_art::paintSkullButton);
  table.emplace("badgefire", pictogram_art::paintBadgeFire);
  table.emplace("announce", pictogram_art::paintAnnounce);
  table.emplace("message", pictogram_art::paintMessage);
}

}  // namespace tools::atlasgen
