#pragma once
// Asks a unit view builder for every view it builds for a unit, so that a
// recording view manager holds every picture the unit's views may show.
#include <memory>
#include <string>

#include "actorview/RecordingViewManager.h"
#include "actorview/UnitViewBuilder.h"

namespace actorview::testing {

inline void askForEveryView(const UnitViewBuilder& builder,
                            const std::shared_ptr<RecordingViewManager>& manager,
                            const std::string& subName) {
  builder.createStartView(manager, subName);
  builder.createWalkingView(manager, subName);
  builder.createWalkingDeathView(manager, subName);
  builder.createFlyingView(manager, subName);
  builder.createFlyingDeathView(manager, subName);
  builder.createGunAbilityView(manager, subName);
  builder.createContinuousGunAbilityView(manager, subName);
  builder.createTransformView(manager, subName);
  builder.createTransformSingleGfx(manager, subName);
  builder.createFlyinUpSingleGfx(manager, subName);
  builder.createLandingSingleGfx(manager, subName);
  builder.createShadow(manager, subName);
}

}  // namespace actorview::testing
