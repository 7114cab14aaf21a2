#pragma once

#include <memory>
#include <string>

#include "actorview/TypicalGunView.h"

namespace actorview {

// A gun that is not drawn while its shot lasts: the shot empties the sprite
// and the end of the shot brings the idle picture back.
class InvisibleShootGunView : public TypicalGunView {
 public:
  InvisibleShootGunView(ViewManagerPtr viewManager, std::shared_ptr<Gun> gun,
                        const std::string& idleAnim = "");

  void playShootAnim() override;
};

}  // namespace actorview
