/*
 * Runs the depot's picture as a two-state machine. init subscribes to the building's guns; a shot
 * then starts the run and sets the state to fire, and customProcess watches for the animation to
 * come back round to the rest frame, where it stops it and returns to wait.
 */
#include "actorview/SupplyDepotView.h"

#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Gun.h"

namespace actorview {

namespace {
constexpr int REST_FRAME = 1;
constexpr int FIRST_FIRE_FRAME = 2;
}  // namespace

void SupplyDepotView::init() {
  BuildingView::init();
  if (auto* animation = buildingAnimation()) animation->stop();
  state = SupplyDepotState::wait;
  if (get_building() == nullptr) return;
  for (const std::shared_ptr<Gun>& gun : get_building()->get_guns()) {
    if (gun) gun->signalShotStarted.addSlot(this, &SupplyDepotView::onShotStarted);
  }
}

void SupplyDepotView::createView() {
  BuildingView::createView();
  if (auto* animation = buildingAnimation()) {
    animation->gotoFrame(REST_FRAME);
    animation->stop();
  }
  state = SupplyDepotState::wait;
}

void SupplyDepotView::onShotStarted(Gun* /*gun*/) {
  if (get_disposed()) return;
  if (auto* animation = buildingAnimation()) {
    // A shot during a run starts it over. Jumping past frame 1 keeps customProcess from taking the
    // new run as finished.
    animation->gotoFrame(FIRST_FIRE_FRAME);
    animation->play();
  }
  state = SupplyDepotState::fire;
}

void SupplyDepotView::customProcess(double dt) {
  if (state == SupplyDepotState::fire) {
    auto* animation = buildingAnimation();
    // Without a picture there is no run to wait for.
    if (animation == nullptr || animation->get_currentFrame() == REST_FRAME) {
      if (animation != nullptr) animation->stop();
      state = SupplyDepotState::wait;
    }
  }
  BuildingView::customProcess(dt);
}

}  // namespace actorview
