#pragma once

namespace mission {

// Pixels per map tile on this platform: an actor at (x, y) with height z is
// drawn at (x * side, (y - z) * side) of the map picture.
inline constexpr int MAP_TILE_SIDE = 32;

}  // namespace mission
