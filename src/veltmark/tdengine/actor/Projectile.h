#pragma once

#include <memory>
#include <string>
#include <vector>

#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/actor/Kx5Actor.h"

namespace veltmark::tdengine {

// Every missile, beam, cloud, pool or falling object: it flies to a target
// (an actor or a ground point) and on arrival hits it, or every legal actor
// within its splash radius, with the database's rules for "hit", creates the
// actors of its "spawns" references and ends. What a hit does (damage,
// slowing, poison, ...) is the properties the rules attach, not code here.
class Projectile : public Kx5Actor {
 public:
  Projectile(std::shared_ptr<actor::database::ActorDef> def,
             const std::shared_ptr<actor::IActorsManager>& manager);

  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  // The first call announces the launch, then the fixed steps run as usual.
  void process(double dt) override;
  bool targetIsLegal(const actor::topdown::ITarget* target) const override;

  // One hit on the target (an actor, a ground point or null), then customHit.
  void hit(actor::topdown::ITarget* target);

  bool get_launched() const { return m_launched; }

  signal::VltSignal1<Projectile*> signalLaunched;
  signal::VltSignal1<Projectile*> signalHit;

 protected:
  // What happens on arrival: a plain projectile hits.
  virtual void customTargetReached(actor::topdown::ITarget* target);
  // What ends a hit: a plain projectile disposes itself.
  virtual void customHit();

  void onTargetLocked() override {}
  void onTargetLost() override {}
  void onTargetReached(actor::topdown::ITarget* target) override;
  void onTargetsChainBroken() override;
  void customDispose() override;

  bool m_launched = false;

 private:
  void splash(double radius);
  void spawnActors(actor::topdown::ITarget* target);

  // The storage of the splash search, kept from hit to hit.
  std::vector<std::shared_ptr<actor::topdown::TopDownActor>> m_found;
};

}  // namespace veltmark::tdengine
