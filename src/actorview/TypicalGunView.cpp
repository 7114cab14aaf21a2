/*
 * Keeps a gun's picture at the gun's place and heading and switches its animation when the gun
 * signals a shot or a charge. init connects the signals; synchronizeView takes the gun to follow
 * as an argument and works without them.
 */
#include "actorview/TypicalGunView.h"

#include <utility>

#include "mission/mapview/MapView.h"
#include "veltmark/tdengine/actor/Gun.h"

namespace actorview {

TypicalGunView::TypicalGunView(ViewManagerPtr viewManager, std::shared_ptr<Gun> gun, std::string idleAnim,
                               std::string shootAnim, std::string chargeAnim, int shootAnimRepeat)
    : ShooterView(std::move(viewManager), std::move(idleAnim), std::move(shootAnim), std::move(chargeAnim),
                  shootAnimRepeat),
      ref_gun(std::move(gun)) {}

void TypicalGunView::init() {
  ShooterView::init();
  rotating = true;
  // Without a gun the view still works, but plays only what its owner asks for.
  if (!ref_gun) return;
  ref_gun->signalShotStarted.addSlot(this, &TypicalGunView::onGunShotStarted);
  ref_gun->signalShotEnded.addSlot(this, &TypicalGunView::onGunShotEnded);
  ref_gun->signalChargeStarted.addSlot(this, &TypicalGunView::onGunCharging);
}

void TypicalGunView::synchronizeView(Gun* gun) {
  if (gun == nullptr || !m_image) return;
  const double side = mission::MapView::MAP_TILE_SIDE;
  m_image->set_x(side * gun->xGlobal);
  // Height lifts the picture up the screen: yGlobal 5 with zGlobal 2 draws it at 3 tiles down.
  m_image->set_y((gun->yGlobal - gun->zGlobal) * side);
  if (rotating) m_image->set_rotation(gun->get_angle());
}

void TypicalGunView::onGunShotStarted(Gun* /*gun*/) { playShootAnim(); }

void TypicalGunView::onGunShotEnded(Gun* /*gun*/) { playIdleAnim(); }

void TypicalGunView::onGunCharging(Gun* /*gun*/) { playChargeAnim(); }

void TypicalGunView::customDispose() {
  ref_gun.reset();
  ShooterView::customDispose();
}

}  // namespace actorview
