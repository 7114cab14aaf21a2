#pragma once

namespace hud {

// Points the mission controller's three seams at the real HUD: the root
// MissionControl, the hint layer GameHints and TextFormatConst's resource
// message texts. Whoever plays missions with the HUD calls it once; the
// controller's stand-ins serve until then.
void installMissionHud();

// Back to the controller's stand-ins.
void uninstallMissionHud();

}  // namespace hud
