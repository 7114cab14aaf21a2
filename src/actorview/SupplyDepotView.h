#pragma once

#include <memory>

#include "actorview/BuildingView.h"

namespace veltmark::tdengine {
class Gun;
}

namespace actorview {

enum class SupplyDepotState { wait, fire };

// The supply depot, whose guns fire from the building: its picture rests on
// frame 1 and plays a firing run from frame 2 whenever one of its guns
// shoots. Guns the building gets after the view was made do not animate it.
class SupplyDepotView : public BuildingView {
 public:
  using Gun = veltmark::tdengine::Gun;

  using BuildingView::BuildingView;

  void init() override;
  // Also resets the picture to rest after a seize step.
  void createView() override;
  void onShotStarted(Gun* gun);

  SupplyDepotState state = SupplyDepotState::wait;

 protected:
  void customProcess(double dt) override;
};

}  // namespace actorview
