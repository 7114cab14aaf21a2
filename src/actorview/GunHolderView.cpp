/*
 * Shows the sprites of an actor's guns in one holder sprite and passes the guns' shot and charge
 * signals on to optional shooting effects. addGunView and removeGunView are a pair and need the
 * same gun and gun view.
 */
#include "actorview/GunHolderView.h"

#include "veltmark/tdengine/actor/Gun.h"

namespace actorview {

void GunHolderView::init() {
  TopDownActorView::init();
  m_gunHolder = createSpriteOf(*ref_viewManager);
  m_image->addChild(m_gunHolder);
  // A subclass with shooting effects must set them after this call, which clears them.
  m_shootEffects = nullptr;
}

void GunHolderView::addGunView(Gun* gun, IGunView* gunView) {
  if (gun != nullptr) {
    gun->signalShotStarted.addSlot(this, &GunHolderView::onGunShotStarted);
    gun->signalChargeStarted.addSlot(this, &GunHolderView::onGunCharging);
  }
  if (gunView != nullptr && gunView->get_image() && m_gunHolder) m_gunHolder->addChild(gunView->get_image());
}

void GunHolderView::removeGunView(Gun* gun, IGunView* gunView) {
  if (gun != nullptr) {
    gun->signalShotStarted.removeSlot(this, &GunHolderView::onGunShotStarted);
    gun->signalChargeStarted.removeSlot(this, &GunHolderView::onGunCharging);
  }
  // Only the sprite leaves the holder; the gun view keeps it and may be added again.
  if (gunView != nullptr && gunView->get_image() && m_gunHolder) {
    m_gunHolder->removeChild(gunView->get_image().get());
  }
}

void GunHolderView::onGunShotStarted(Gun* /*gun*/) {
  if (m_shootEffects) m_shootEffects->playShootAnim();
}

void GunHolderView::onGunCharging(Gun* /*gun*/) {
  if (m_shootEffects) m_shootEffects->playChargeAnim();
}

// The effects and the holder go before the base disposes its part.
void GunHolderView::customDispose() {
  if (m_shootEffects) m_shootEffects->dispose();
  m_shootEffects.reset();
  if (m_gunHolder) m_gunHolder->dispose();
  m_gunHolder.reset();
  TopDownActorView::customDispose();
}

}  // namespace actorview
