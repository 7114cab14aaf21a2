#pragma once

#include "hud/win/RadiusView.h"

namespace veltmark::graphic {
class IVltViewManager;
}

namespace hud::win {

// The range circle the windows make: the "TowerRadiusClass" picture.
class RadiusViewBitmap : public RadiusView {
 public:
  static constexpr const char* ART_ID = "TowerRadiusClass";

  explicit RadiusViewBitmap(veltmark::graphic::IVltViewManager& viewManager);
};

}  // namespace hud::win
