/*
 * Shows a wall's durability as a frame of a stopped animation. Each frame, customProcess moves the
 * picture to the wall, works out the frame for the current damage and, if it differs from the
 * shown one, plays the collapse effect and jumps there. createView may be called again to swap the
 * picture, since the frame is worked out anew at the next step.
 */
#include "actorview/ObstacleView.h"

#include <cmath>
#include <utility>

#include "ids/IMG_ID.h"
#include "media/SoundConst.h"
#include "media/SoundId.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/tdengine/actor/Obstacle.h"

namespace actorview {

namespace {
constexpr media::SoundId SOUND_WALL_COLLAPSE = media::SoundId::WallCollapse;
constexpr const char* DURABILITY = "durability";
}  // namespace

ObstacleView::ObstacleView(ViewManagerPtr viewManager, std::shared_ptr<Obstacle> obstacle)
    : TopDownActorView(std::move(viewManager), std::move(obstacle)) {}

void ObstacleView::init() {
  TopDownActorView::init();
  createView(ref_viewManager, false);
}

void ObstacleView::createView(const ViewManagerPtr& viewManager, bool vertical) {
  // The old picture goes first, so a call without a view manager or root sprite leaves the wall
  // with no picture.
  if (m_view) m_view->dispose();
  m_view.reset();
  if (!viewManager || !m_image) return;
  m_view =
      viewManager->createAnimation(vertical ? ids::IMG_ID::WallObstacle2 : ids::IMG_ID::WallObstacle, false);
  // Stopped, because damage and not time chooses the frame.
  if (auto* animation = asAnimation(m_view.get())) animation->stop();
  m_image->addChild(m_view);
}

int ObstacleView::damageFrame() const {
  const auto* animation = asAnimation(m_view.get());
  if (animation == nullptr) return 1;
  const auto durability = ref_actor ? ref_actor->getParameter(DURABILITY) : nullptr;
  // A wall without a durability, or with a maximum of 0, stays whole.
  if (!durability || durability->def->maxValue == 0) return 1;
  const double damage = 1 - durability->get_value() / durability->def->maxValue;
  // Rounds to the nearest frame. With 5 frames and durability 30 of 100, damage is 0.7, 4 * 0.7 +
  // 0.5 is 3.3, and the floor plus 1 gives frame 4.
  return static_cast<int>(std::floor((animation->get_totalFrames() - 1) * damage + 0.5)) + 1;
}

void ObstacleView::customProcess(double dt) {
  // Must come before the effect, which copies its position from m_image.
  synchronizePosition();
  if (auto* animation = asAnimation(m_view.get())) {
    const int frame = damageFrame();
    if (frame != animation->get_currentFrame()) {
      showWallEffect();
      animation->gotoFrame(frame);
      animation->stop();
    }
  }
  TopDownActorView::customProcess(dt);
}

void ObstacleView::showWallEffect() {
  if (get_disposed() || !ref_viewManager || !m_image) return;
  ViewPtr effect = ref_viewManager->createAnimation(ids::IMG_ID::WallExploted, true);
  media::SoundConst::playSoundID(SOUND_WALL_COLLAPSE);
  effect->set_x(m_image->get_x());
  effect->set_y(m_image->get_y());
  // The effect goes into the wall's parent and not into m_image, so it does not depend on the
  // wall's own sprite.
  if (veltmark::graphic::VltViewObjectContainer* parent = m_image->get_parent()) {
    parent->addChild(effect);
  } else {
    // A wall shown nowhere has nowhere to collapse.
    effect->dispose();
  }
}

void ObstacleView::customDispose() {
  if (m_view) m_view->dispose();
  m_view.reset();
  TopDownActorView::customDispose();
}

}  // namespace actorview
