/*
 * Makes the range circle from a bitmap and leaves the scaling to RadiusView.
 */
#include "hud/win/RadiusViewBitmap.h"

#include "veltmark/graphic/IVltViewManager.h"

namespace hud::win {

RadiusViewBitmap::RadiusViewBitmap(veltmark::graphic::IVltViewManager& viewManager)
    : RadiusView(viewManager.createBitmap(ART_ID)) {}

}  // namespace hud::win
