#pragma once

namespace platform::display {

// How a batched tile draw reaches SDL: one SDL_RenderGeometry call per draw
// (the normal way), or one SDL_RenderCopyEx per tile (kept to measure the
// difference; it handles scale and rotation but no skew).
enum class TileDrawMode { BATCHED, PER_TILE_COPY };

}  // namespace platform::display
