#pragma once

// The pieces of the interface kit that several painters share: framed
// panels, inner wells, buttons and their faces, glyphs, and the results'
// headers.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "atlasgen/DrawKit.h"

namespace tools::atlasgen {

// The four faces of a button.
enum class Face { Up, Down, Over, Disabled };

// The face an id ends in ("_up", "_down", "_over", "_disabled"), unless the
// recipe names one; Up when neither says.
Face faceOf(std::string_view id, std::string_view named = {});

// A material by name over a rectangle: "wood", "darkwood", "iron",
// "parchment", "paper" (pale, for long reading), "dark" (near black, for
// light or warm text), "ink" (black, for the darker warm texts), "carvedink"
// (ink that, as a well, shows the lit walls of a cut), "slate", "stone",
// "leather".
void drawMaterial(cairo_t* cr, double x, double y, double w, double h, std::string_view material,
                  std::uint32_t seed, bool vertical = false);

struct PanelLook {
  std::string_view fill = "wood";   // the material inside the frame
  std::string_view frame = "iron";  // "iron", "wood", "gold" or "none"
  double border = 8;                // the frame's width
  double radius = 8;
  double margin = 0;    // transparent room around the panel (for its shadow)
  bool corners = true;  // iron corner plates with rivets
  // The frame's shadow on the fill along its lower and right edges too; a
  // sheet that a scrolled page ends on keeps its lower edge bare, so that
  // the line scrolled to that edge stays on the sheet's own colour.
  bool shadowAllRound = true;
  kit::Colour tint{0, 0, 0, 0};  // laid over the fill when not transparent
  std::uint32_t seed = 0;
};
// A window back: the fill inside a frame, lit from the upper left, on a soft shadow.
void drawPanel(cairo_t* cr, double x, double y, double w, double h, const PanelLook& look);
// A recessed well of a material inside a panel (a reading area, a slot).
void drawWell(cairo_t* cr, double x, double y, double w, double h, std::string_view material,
              std::uint32_t seed);

struct ButtonLook {
  Face face = Face::Up;
  std::string_view shape = "rect";        // "rect", "round", "bevel", "shield"
  std::string_view material = "lacquer";  // "lacquer" (the tint, glazed), "wood", "iron", "gold", "stone"
  std::string_view glyph = "none";
  std::string_view icon;  // a silhouette of the Game Icons set, in place of the glyph
  kit::Colour tint = kit::rgb(0x6A4A2A);
  std::uint32_t seed = 0;
  // The chosen one of a set of tabs: a glowing gold rim round the face.
  bool chosen = false;
};
// A button face filling the rectangle: raised when up, lit when hovered,
// sunk when pressed, grey when disabled.
void drawButton(cairo_t* cr, double x, double y, double w, double h, const ButtonLook& look);

// A symbol drawn as shapes in the box: "gear", "cross", "plus", "minus",
// "left", "right", "up", "down", "question", "check", "power", "book",
// "skull", "people", "tree", "badge", "scroll", "sun", "moon", "menu",
// "door", "lock", "coin", "none".
void drawGlyph(cairo_t* cr, std::string_view glyph, double cx, double cy, double size, kit::Colour fill,
               kit::Colour outline);

// The results' header: the word on a banner of its kind, with the emblem
// `icon` (a silhouette of the Game Icons set; none when empty) at both ends;
// `progress` (0 to 1) runs its entrance.
void drawResultHeader(cairo_t* cr, double w, double h, bool victory, const std::string& text, double progress,
                      std::string_view icon = {});

}  // namespace tools::atlasgen
