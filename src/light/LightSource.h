#pragma once

namespace light {

// A disc of light on the night map, in tiles. The mission creates one per
// lit cave, tower or building and may widen or narrow its radius; the night
// layer cuts a hole of the same disc into its darkness. Its identity is what
// matters to both: a changed light is announced again as the same object.
struct LightSource {
  double xLight = 0;
  double yLight = 0;
  double radiusLight = 0;
};

}  // namespace light
