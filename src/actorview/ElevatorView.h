#pragma once

#include <memory>

#include "actorview/BuildingView.h"

namespace actorview {

enum class ElevatorState { wait, open, openWait, close };

// The elevator, which opens to release units and closes again: one picture
// whose frames 1 to 90 open the door and whose later frames close it. A
// seized elevator also shows a lasting effect.
class ElevatorView : public BuildingView {
 public:
  static constexpr int OPEN_FRAME = 90;

  using BuildingView::BuildingView;

  // Also resets the door after a seize step and remakes the effect.
  void createView() override;
  void onStartSpawn(Building* building) override;
  void onFinishSpawn(Building* building) override;

  const ViewPtr& get_fireEffect() const { return m_fireEffect; }

  ElevatorState state = ElevatorState::wait;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  ViewPtr m_fireEffect;
};

}  // namespace actorview
