#pragma once

#include <string>

#include "atlasgen/ArtCatalogue.h"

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
};

// Draws every picture of the atlas, packs them on one sheet and describes
// them. Each picture is one tile and one image record, numbered alike.
AtlasFiles buildAtlas(const AtlasSpec& atlas);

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
