#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/Canvas.h"

namespace tools::atlasgen {

// Art is drawn at twice its design size, the scale of the game's art.
constexpr int ART_SCALE = 2;

// One picture of an entry: its category's shape in its colour, a border, its
// label, and on animation frames (frame 1 and up) the frame number and a
// marker that moves along the bottom edge. Frame 0 is the still picture.
Canvas paintArt(const ArtEntry& entry, int frame);

// The marker of one frame of a shared-picture animation: the frame number
// on a dark plate.
Canvas paintFrameMarker(int frame);

// The small part that circles the body of a parts animation.
Canvas paintPartsMarker(const ArtEntry& entry);

// The launch picture shown while the first atlases load.
Canvas paintLaunchPicture();

// Splits a label into lines of at most maxChars characters, breaking after
// underscores and spaces, then between a lower-case letter or digit and a
// capital, then anywhere.
std::vector<std::string> wrapLabel(std::string_view label, int maxChars);

}  // namespace tools::atlasgen
