#pragma once

// The drawing techniques every painter shares, on Cairo contexts: colours and
// palettes, the outline and the soft shadow of the house style (light from
// the upper left, shadow to the lower right), gradients, noise textures,
// material fills (wood, iron, parchment, stone) and text in the build's font.
// Sizes are in the context's user units: painters draw in design units (one
// unit is ART_SCALE pixels), so an outline of 1.5 units is 3 pixels.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace tools::atlasgen::kit {

// Outline width of silhouettes, in design units.
constexpr double OUTLINE = 1.5;

struct Colour {
  double r = 0, g = 0, b = 0, a = 1;
};

Colour rgb(std::uint32_t hex, double alpha = 1.0);
Colour mix(Colour a, Colour b, double t);
Colour lighter(Colour c, double t);  // towards white
Colour darker(Colour c, double t);   // towards black
Colour withAlpha(Colour c, double alpha);
void setColour(cairo_t* cr, Colour c);

// A palette: the base colour of a thing, its lit and shaded tones, an accent
// (trim, ornament) and a glow (magic, fire, eyes), and the outline colour.
struct Palette {
  Colour base, light, dark, accent, glow, outline;
};

// The palettes by name: the player's races "orcs", "undead", "demons"; the
// attacking "heroes"; the materials "wood", "iron", "parchment", "stone",
// "gold", "leather", "slate"; and "neutral". Unknown names give "neutral".
const Palette& palette(std::string_view name);
// Whether palette(name) names a palette of the table.
bool knownPalette(std::string_view name);

// A hash of integers, the same on every machine: the source of every
// "random" detail in the art, so that pages are byte-identical run to run.
std::uint32_t hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// A value in [0, 1) from hash(a, b, c).
double unit(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
// The seed a painter derives from an entry's id, so that two pictures of a
// family differ.
std::uint32_t seedOf(std::string_view text);
// Smooth value noise in [0, 1] with `octaves` octaves, period 1 at octave 0.
double fractalNoise(double x, double y, std::uint32_t seed, int octaves = 3);

// Paths (they start a new sub-path and leave the path for fill or stroke).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void bevelledRect(cairo_t* cr, double x, double y, double w, double h, double cut);
// A five-pointed star standing on two points, its inner corners `inner` of
// the radius from the centre.
void starPath(cairo_t* cr, double cx, double cy, double r, double inner = 0.45);

// A gradient stop: offset 0 to 1 and colour.
struct Stop {
  double at;
  Colour colour;
};
// Sets a linear gradient from (x0, y0) to (x1, y1) as the source.
void linearGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                    std::initializer_list<Stop> stops);
void radialGradient(cairo_t* cr, double cx, double cy, double r0, double r1,
                    std::initializer_list<Stop> stops);

// Fills the current path with the colour and strokes it with the outline of
// the house style; the path is consumed.
void fillAndOutline(cairo_t* cr, Colour fill, Colour outline, double width = OUTLINE);

// A padlock centred about (cx, cy), its body `s` * 1.5 wide, drawn at once
// (not a path). `open`, 0 to 1, raises the shackle out of the body and
// swings it aside.
void padlock(cairo_t* cr, double cx, double cy, double s, Colour body, Colour shackle, Colour ink,
             double open = 0);

// A soft shadow of the shape that `path` draws, cast to the lower right by
// (dx, dy) and blurred over `blur` units, painted under what comes next.
void softShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dx = 2, double dy = 2.5,
                double blur = 2.5, double alpha = 0.45);

// Light from the upper left over the shape of the current path: a lit rim
// on its upper-left edges and a shaded one on its lower-right edges, inside
// the path. The path is kept.
void rimLight(cairo_t* cr, double width, double light = 0.35, double shade = 0.35);

// Grainy noise over the rectangle in the colour, up to `amount` opaque, with
// features `grain` units across: a texture laid over a fill (clip first to
// keep it inside a shape).
void noise(cairo_t* cr, double x, double y, double w, double h, Colour colour, double amount, double grain,
           std::uint32_t seed);

// Materials of the interface and the world, filling the rectangle (clip
// first for other shapes).
void woodFill(cairo_t* cr, double x, double y, double w, double h, const Palette& wood, std::uint32_t seed,
              bool vertical = false);
void ironFill(cairo_t* cr, double x, double y, double w, double h, const Palette& iron, std::uint32_t seed);
void parchmentFill(cairo_t* cr, double x, double y, double w, double h, const Palette& paper,
                   std::uint32_t seed);
void stoneFill(cairo_t* cr, double x, double y, double w, double h, const Palette& stone, std::uint32_t seed);
// A round rivet head at (x, y).
void rivet(cairo_t* cr, double x, double y, double radius, const Palette& iron);

// Text in the build's fonts: "serif" (titles, captions) and "serif-bold"
// (headings), "sans" (small labels). Sizes are em heights in user units.
enum class Align { Left, Centre, Right };
struct TextLook {
  std::string_view font = "serif-bold";
  double size = 16;
  Colour fill{1, 1, 1, 1};
  Colour outline{0, 0, 0, 0};  // transparent: no outline
  double outlineWidth = 0;
  double letterSpacing = 0;  // extra units between letters
};
// Draws text with its baseline's reference point at (x, y); returns the width.
double drawText(cairo_t* cr, std::string_view text, double x, double y, const TextLook& look,
                Align align = Align::Left);
double textWidth(cairo_t* cr, std::string_view text, const TextLook& look);
// Adds the text's outlines to the path instead of drawing them.
void textPath(cairo_t* cr, std::string_view text, double x, double y, const TextLook& look,
              Align align = Align::Left);

// The soft shadow a thing standing on the ground at (footX, footY) casts
// under the light from the upper left: a dark contact right under its foot
// and a wider veil falling to the lower right, `halfWidth` the half-width
// of the foot and `depth` how far the shadow reaches down, fading to
// nothing at its rim. Painted at once, under what comes next; never more
// than `alpha` opaque, so that it never counts as the thing's own body.
void contactShadow(cairo_t* cr, double footX, double footY, double halfWidth, double depth,
                   double alpha = 0.45);

}  // namespace tools::atlasgen::kit
