/*
 * Hands one art id to the typical gun view for both of its pictures, and can keep the idle one
 * still.
 */
#include "actorview/SingleImageGunView.h"

#include <utility>

namespace actorview {

SingleImageGunView::SingleImageGunView(ViewManagerPtr viewManager, std::shared_ptr<Gun> gun,
                                       const std::string& imageName, bool playIdleAnime)
    : TypicalGunView(std::move(viewManager), std::move(gun), imageName, imageName, "", 1),
      m_playIdleAnime(playIdleAnime) {}

void SingleImageGunView::playIdleAnim() {
  TypicalGunView::playIdleAnim();
  if (m_playIdleAnime || !m_idleAnim) return;
  // Stopping after the base call means the picture ends up still whatever the base did.
  if (veltmark::graphic::IVltAnimation* animation = asAnimation(m_idleAnim.get())) animation->stop();
}

}  // namespace actorview
