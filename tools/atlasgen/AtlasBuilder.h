#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/Canvas.h"

namespace tools::atlasgen {

// The three files of one atlas, as the atlas loader reads them: the sheet
// picture, the tile list and the resource description.
struct AtlasFiles {
  std::string png;
  std::string json;
  std::string bin;
  // The sheet's size and the share of it the pictures cover (0 to 1).
  int width = 0;
  int height = 0;
  double coverage = 1.0;
  // Pixels of the images that show a tile an earlier image already holds:
  // what the sheet would have needed more without sharing.
  std::int64_t sharedPixels = 0;
};

// Draws every picture of the atlas, packs them on one sheet and describes
// them. Each picture is one image record; pictures with the same pixels
// share one tile.
AtlasFiles buildAtlas(const AtlasSpec& atlas);

// How many times smaller than the art's scale an animation lies on its
// sheet: 1, or the art's scale over N where its recipe asks "density=N"
// (page pixels a design unit). Such an animation is stored as a parts
// animation, each frame one part placed back at its size. Throws
// std::runtime_error when N does not divide the art's scale.
int storedReduction(const ArtEntry& entry);

// Which tile each picture lies on when pictures of the same size and pixels
// share one: the result holds, per picture, its tile number; `owners`
// receives, per tile, the first picture that shows it. Tiles are numbered
// from 0 in the order of their first pictures.
std::vector<std::int32_t> shareIdenticalPictures(const std::vector<const Canvas*>& pictures,
                                                 std::vector<std::size_t>& owners);

// Whether the atlas keeps only the part of the entry's pictures that shows
// anything (their anchors moved with the cut): the animations of heroes,
// towers and the battlefield's effects on the map's atlases, whose frames
// are mostly empty. Other pictures (icons among them) keep their drawn size, which
// layouts, hit areas and bars read.
bool keepsOnlyWhatShows(const AtlasSpec& atlas, const ArtEntry& entry);

// How the tile list names tile n: mostly in decimal, some in hexadecimal
// with "0x" or "0X", so that readers of the list meet every allowed form.
std::string tileName(int n);

}  // namespace tools::atlasgen
