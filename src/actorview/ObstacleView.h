#pragma once

#include <memory>

#include "actorview/TopDownActorView.h"

namespace veltmark::tdengine {
class Obstacle;
}

namespace actorview {

// The picture of a wall: an animation whose frame shows how damaged the wall
// is, from frame 1 at full durability to the last frame at none. Every change
// of frame, and the wall's removal, plays a collapse effect with its sound.
class ObstacleView : public TopDownActorView {
 public:
  using Obstacle = veltmark::tdengine::Obstacle;

  ObstacleView(ViewManagerPtr viewManager, std::shared_ptr<Obstacle> obstacle);

  void init() override;

  // (Re)makes the wall picture, upright when vertical, stopped on frame 1.
  void createView(const ViewManagerPtr& viewManager, bool vertical = false);
  // The collapse effect beside the picture; nothing once disposed.
  void showWallEffect();
  // The frame that shows the wall's damage (1 without a durability to read).
  int damageFrame() const;

  const ViewPtr& get_view() const { return m_view; }

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  ViewPtr m_view;
};

}  // namespace actorview
