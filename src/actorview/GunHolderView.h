#pragma once

#include <memory>

#include "actorview/IGunView.h"
#include "actorview/ShooterView.h"
#include "actorview/TopDownActorView.h"

namespace veltmark::tdengine {
class Gun;
}

namespace actorview {

// The part of an actor's view that shows the pictures of the actor's guns,
// in a sprite of its own above what the root sprite held when it was made,
// and optionally the holder's own shooting effects, played when any of its
// guns shoots or starts to charge. The gun views belong to their owner (the
// mission); the holder only shows their sprites.
class GunHolderView : public TopDownActorView {
 public:
  using Gun = veltmark::tdengine::Gun;

  using TopDownActorView::TopDownActorView;

  void init() override;

  // Listens to the gun's shots and charges; shows the gun view's sprite on
  // top of the other guns. A null gun view only adds the listeners.
  void addGunView(Gun* gun, IGunView* gunView);
  // Takes the listeners off and the sprite out (not disposed).
  void removeGunView(Gun* gun, IGunView* gunView);
  virtual void onGunShotStarted(Gun* gun);
  void onGunCharging(Gun* gun);

  const SpritePtr& get_gunHolder() const { return m_gunHolder; }
  const std::shared_ptr<ShooterView>& get_shootEffects() const { return m_shootEffects; }

 protected:
  void customDispose() override;

  SpritePtr m_gunHolder;
  std::shared_ptr<ShooterView> m_shootEffects;
};

}  // namespace actorview
