/*
 * Sets the label's default vertical position: 35 on an iPad, otherwise 22 scaled by the screen's Y
 * factor.
 */
#include "hud/item/HWIconDef.h"

#include "app/base/ScreenConst.h"

namespace hud::item {

HWIconDef::HWIconDef() : icTextY(app::ScreenConst::isIPad() ? 35.0 : app::ScreenConst::applyYFactor(22.0)) {}

}  // namespace hud::item
