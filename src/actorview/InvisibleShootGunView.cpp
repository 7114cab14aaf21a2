/*
 * Builds a gun view with just an idle animation and answers a shot by detaching its pictures,
 * which stay usable for idle.
 */
#include "actorview/InvisibleShootGunView.h"

#include <utility>

namespace actorview {

InvisibleShootGunView::InvisibleShootGunView(ViewManagerPtr viewManager, std::shared_ptr<Gun> gun,
                                             const std::string& idleAnim)
    : TypicalGunView(std::move(viewManager), std::move(gun), idleAnim, "", "", 1) {}

void InvisibleShootGunView::playShootAnim() {
  if (m_image) m_image->removeAllChildren(false);
}

}  // namespace actorview
