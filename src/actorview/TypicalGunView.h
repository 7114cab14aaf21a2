#pragma once

#include <memory>
#include <string>

#include "actorview/IGunView.h"
#include "actorview/ShooterView.h"

namespace veltmark::tdengine {
class Gun;
}

namespace actorview {

// A gun's animated picture: it follows the gun's map point and heading and
// shows the shot, charge and idle animations on the gun's signals.
class TypicalGunView : public ShooterView, public IGunView {
 public:
  using Gun = veltmark::tdengine::Gun;

  TypicalGunView(ViewManagerPtr viewManager, std::shared_ptr<Gun> gun, std::string idleAnim = "",
                 std::string shootAnim = "", std::string chargeAnim = "", int shootAnimRepeat = 1);

  void init() override;

  const SpritePtr& get_image() const override { return ShooterView::get_image(); }
  void synchronizeView(Gun* gun) override;
  void playIdleAnim() override { ShooterView::playIdleAnim(); }
  void playChargeAnim() override { ShooterView::playChargeAnim(); }
  void playShootAnim() override { ShooterView::playShootAnim(); }

  void onGunShotStarted(Gun* gun);
  void onGunShotEnded(Gun* gun);
  void onGunCharging(Gun* gun);

  // When false the picture keeps its rotation.
  bool rotating = true;

 protected:
  void customDispose() override;

  // The gun whose signals init subscribes to; dropped at disposal (the
  // listeners stay: the gun's own disposal ends its signals).
  std::shared_ptr<Gun> ref_gun;
};

}  // namespace actorview
