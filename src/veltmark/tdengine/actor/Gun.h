#pragma once

#include <memory>
#include <string>
#include <vector>

#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/actor/Kx5Actor.h"

namespace veltmark::tdengine {

class Projectile;

// The weapon of a tower, a building or a unit: a child actor of its holder
// that turns toward the target its actors manager chose for it
// (TopDownActorsManager::onActorQueryTarget, among the actors this gun
// judges legal), picks the targets of each shot around that target, runs
// the effects that follow every shot and keeps the experience and kill
// bookkeeping. A plain Gun never fires; SimpleGun,
// ContinuousGun and ChargeGun run the fire cycles on top of it. Every number
// is a parameter of its definition read at the moment of use, so upgrades
// and timed properties act at once.
class Gun : public Kx5Actor {
 public:
  using ShotTargets = std::vector<std::shared_ptr<actor::topdown::ITarget>>;

  static constexpr double XP_FACTOR = 25.0;
  // Suspension of a gun locked by one of the world's gun locks, until the lock goes.
  static constexpr double LOCK_SUSPEND_TIME = 999999;

  Gun(std::shared_ptr<actor::database::ActorDef> def, const std::shared_ptr<actor::IActorsManager>& manager);

  // Parameters read without a presence test and the "projectiles" list,
  // which must name a projectile kind of the database.
  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  // Seconds of experience one shot is worth: "rechargeTime".
  virtual double get_xpTimeSpan() const;
  // The effects that follow every shot (holder stops, self-dispose,
  // transformations); the firing kinds call it last.
  virtual void shot();

  void transformTo(const std::shared_ptr<actor::database::ActorDef>& def) override;
  void onAddedToParentActor() override;
  void onPropertyAdded(actor::Property* property) override;
  void onPropertyRemoved(actor::Property* property) override;
  bool targetIsLegal(const actor::topdown::ITarget* target) const override;

  // The targets of one shot (actors, or ground points under them). With
  // "targetsGround" set and no current target the shot has no target.
  ShotTargets getShotTargets() const;
  // The target itself, or a new ground point under it when "targetsGround"
  // is not 0; null for a null target.
  std::shared_ptr<actor::topdown::ITarget> getTargetOrGround(
      const std::shared_ptr<actor::topdown::ITarget>& target) const;
  void generateXp();

  int get_killCount() const { return m_killCount; }
  // A rise is added to the holder's kill count; a fall is not.
  int set_killCount(int value);
  double get_xpPerShot() const;
  double get_targetSearchRadius() const;
  // Seconds between shots ("rechargeTime"), despite the name.
  double get_fireRate() const;
  // Sum of the "hp" amounts of the gun's "damage" properties.
  double get_damage() const;
  double get_rechargeTimer() const { return m_rechargeTimer; }

  signal::VltSignal1<Gun*> signalXpGenerated;
  signal::VltSignal1<Gun*> signalShotStarted;
  signal::VltSignal1<Gun*> signalShotEnded;
  signal::VltSignal1<Gun*> signalChargeStarted;

 protected:
  void onTargetLocked() override {}
  void onTargetLost() override {}
  void customDispose() override;

  // Not disposed, not suspended and not stopped by the world's gun-stop
  // flag: the fire cycles run.
  bool fireGateOpen() const;
  // The value of a parameter, or the fallback when the gun lacks it.
  double valueOr(std::string_view name, double fallback) const;
  // Present and equal to 1.
  bool flagIsSet(std::string_view name) const;
  // A new projectile of the first "projectiles" reference, or null (traced)
  // when the list is empty or names no projectile.
  std::shared_ptr<Projectile> createProjectile();
  // Puts a new projectile on the gun's muzzle, heading as the gun does.
  void placeProjectile(Projectile& projectile) const;
  // With "targetsGun" = 1 a projectile that has "splashRadius" splashes over
  // the gun's whole range.
  void applySplashOfGun(Projectile& projectile) const;
  // Turns the actor into the first type of its "transformTo" list, if any.
  static void transformByFirstReference(actor::Actor& actor);

  double m_rechargeTimer = 0;
  int m_killCount = 0;

 private:
  // The world's gun locks; null without a world.
  const std::vector<std::string>* lockProperties() const;
  bool isLockProperty(const actor::Property* property) const;

  // The storage of the multi-target search, kept from shot to shot.
  mutable std::vector<std::shared_ptr<actor::topdown::TopDownActor>> m_found;
};

}  // namespace veltmark::tdengine
