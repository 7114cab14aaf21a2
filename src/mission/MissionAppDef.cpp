/*
 * Lets go of the shared objects, so one nobody else holds is destroyed here; repeating it changes
 * nothing.
 */
#include "mission/MissionAppDef.h"

namespace mission {

void MissionAppDef::dispose() {
  visualManager = nullptr;
  dataManager = nullptr;
  image = nullptr;
  imageHud = nullptr;
  deviceControl = nullptr;
  playerBonuses = nullptr;
  badges = nullptr;
  missionRestrictions = nullptr;
  premiumCurrency = nullptr;
}

}  // namespace mission
