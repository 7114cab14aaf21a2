/*
 * Holds a badge's texts and shared unlock condition, and can replay that condition's unlock
 * signal.
 */
#include "badges/Badge.h"

#include <utility>

namespace badges {

Badge::Badge(std::string badgeName, std::shared_ptr<veltmark::metrics::UnlockCondition> unlockCondition,
             std::string badgeDescription)
    : name(std::move(badgeName)),
      description(std::move(badgeDescription)),
      condition(std::move(unlockCondition)) {}

void Badge::recallUnlockSignal() {
  // Dispatching on the condition itself reaches Badges::onBadgeUnlocked, which announces the badge
  // anew.
  if (condition && condition->fulfilled) condition->signalUnlocked.dispatch(condition.get());
}

}  // namespace badges
