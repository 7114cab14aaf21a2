#pragma once

#include <memory>
#include <string>

#include "veltmark/metrics/UnlockCondition.h"

namespace badges {

// One badge: its texts and the latch that unlocks it. The id, which is also
// the badge's achievement name, is set when the badge is added to Badges.
class Badge {
 public:
  Badge(std::string badgeName, std::shared_ptr<veltmark::metrics::UnlockCondition> unlockCondition,
        std::string badgeDescription);

  // Runs the unlock notification again when the badge is unlocked.
  void recallUnlockSignal();

  std::string id;
  std::string name;
  std::string description;
  // The badge is unlocked exactly when condition->fulfilled is true.
  std::shared_ptr<veltmark::metrics::UnlockCondition> condition;
};

}  // namespace badges
