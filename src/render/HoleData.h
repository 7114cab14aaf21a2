#pragma once

namespace render {

// One light hole of a darkness mask: its centre in mask pixels before the
// margin shift, and its radius.
struct HoleData {
  double x = 0;
  double y = 0;
  double radius = 0;
};

}  // namespace render
