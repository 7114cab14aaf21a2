#pragma once

#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/Canvas.h"
#include "atlasgen/Painters.h"

namespace tools::atlasgen {

// One picture of an entry, drawn by its recipe's painter (the placeholder
// without a recipe) at ART_SCALE times its design size. Frame 0 is the still
// picture, 1 and up the frames of an animation. Throws std::runtime_error
// naming the entry when its painter is unknown or fails.
Canvas paintArt(const ArtEntry& entry, int frame);

// The small mark that moves along the bottom of a shared-picture animation
// without a scene, so that its frames differ: a plain pip, no number.
Canvas paintFrameMarker();

// The small part that circles the body of a parts animation.
Canvas paintPartsMarker(const ArtEntry& entry);

// The launch picture shown while the first atlases load.
Canvas paintLaunchPicture();

// The game's icon at `size` x `size` pixels. Throws std::runtime_error when
// its painter is unknown or fails.
Canvas paintGameIcon(const IconSpec& icon, int size);

// Draws with `paint` on a transparent surface of width x height pixels,
// scaled by `scale`, and returns its pixels.
Canvas paintSurface(int width, int height, double scale, const std::function<void(cairo_t*)>& paint);

}  // namespace tools::atlasgen
