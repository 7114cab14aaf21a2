#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "atlasgen/Recipe.h"

namespace tools::atlasgen {

// How an atlas serves a resource: a still picture, a frame-by-frame
// animation, a parts animation (frames made of transformed pictures), or an
// animation whose frames are made of shared pictures (long full-screen
// animations, which could not be drawn whole frame by frame into one sheet).
enum class ArtKind { Picture, Frames, Parts, Shared };

// What a picture stands for; it chooses the shape and the default colour.
// A frame is an empty border, for pictures drawn over others.
enum class ArtCategory { Unit, Tower, Building, Item, Effect, Interface, Frame };

struct ArtEntry {
  std::string id;
  Recipe recipe;  // how it is drawn; empty: the neutral placeholder
  ArtKind kind = ArtKind::Picture;
  int frames = 1;
  int width = 0;  // design units; the pictures are drawn at twice this size
  int height = 0;
  double anchorX = 0;  // design units from the picture's top-left corner
  double anchorY = 0;
  ArtCategory category = ArtCategory::Interface;
  std::uint32_t colour = 0;  // 0xRRGGBB
  bool operator==(const ArtEntry&) const = default;
};

struct AtlasSpec {
  std::string name;
  bool gui = false;  // GUI atlases lie in the plain resource folder, others in its "Obj" sibling
  std::vector<ArtEntry> entries;
};

struct CompositionSpec {
  std::string id;
  std::vector<std::string> members;
};

// The game's icon (the desktop's and the window's): one square picture per
// size, in pixels, drawn by the look's recipe with one unit a pixel.
struct IconSpec {
  std::vector<int> sizes;
  ArtEntry look;  // its recipe and colour
};

struct ArtCatalogue {
  std::vector<AtlasSpec> atlases;  // in the order the catalogue declares them
  std::vector<CompositionSpec> compositions;
  IconSpec icon;  // no sizes: the catalogue asks for no icon

  const AtlasSpec* findAtlas(std::string_view name) const;
};

// Identifier tables the catalogue may ask to cover, by name ("IMG_ID"):
// their values in declaration order, repeats allowed.
using IdTables = std::map<std::string, std::vector<std::string>, std::less<>>;

class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the catalogue text (format in data/art_catalogue.txt). Errors name
// the line: "line 12: unknown atlas \"objects\"".
ArtCatalogue parseArtCatalogue(std::string_view text, const IdTables& tables);

// "a{,_1,_2}" -> a, a_1, a_2; "x{1..3}" -> x1, x2, x3; several groups multiply.
// Throws CatalogueError when the pattern names more than 4096 names.
std::vector<std::string> expandBraces(std::string_view pattern);

// Shell-style match where '*' stands for any run of characters, '?' for one.
bool globMatch(std::string_view pattern, std::string_view text);

// The one colour of each of the player's races ("orcs", "undead", "demons"),
// by which every picture tells the races apart: ochre, cold green, crimson.
// A catalogue row names it in its colour field by the race's name. Frames
// by race count 1 orcs, 2 undead, 3 demons, as the windows pick them.
std::uint32_t raceColour(std::string_view race);
std::uint32_t raceColour(int frame);

}  // namespace tools::atlasgen
