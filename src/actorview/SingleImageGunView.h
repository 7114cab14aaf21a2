#pragma once

#include <memory>
#include <string>

#include "actorview/TypicalGunView.h"

namespace actorview {

// A gun drawn from one art id, idle and shot alike (two animation objects of
// the same art); its idle picture may stand still.
class SingleImageGunView : public TypicalGunView {
 public:
  // The flag holds from construction on: the idle picture the constructor
  // shows already plays or stands still by it.
  SingleImageGunView(ViewManagerPtr viewManager, std::shared_ptr<Gun> gun, const std::string& imageName = "",
                     bool playIdleAnime = true);

  void playIdleAnim() override;

  bool get_playIdleAnime() const { return m_playIdleAnime; }

 protected:
  bool m_playIdleAnime = true;
};

}  // namespace actorview
