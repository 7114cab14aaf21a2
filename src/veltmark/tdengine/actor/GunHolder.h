#pragma once

#include <memory>
#include <string>
#include <vector>

#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/actor/Kx5Actor.h"

namespace veltmark::tdengine {

class Gun;

// An actor that carries guns as child actors (towers, buildings, units). It
// keeps its guns off one another's targets unless its type allows
// concentrated fire, adds up their kills and shows the first gun's range,
// damage and fire rate.
class GunHolder : public Kx5Actor {
 public:
  GunHolder(std::shared_ptr<actor::database::ActorDef> def,
            const std::shared_ptr<actor::IActorsManager>& manager);

  // Overrides call the base version.
  virtual void addGun(const std::shared_ptr<Gun>& gun);
  virtual void removeGun(Gun* gun);

  void addChildActor(const std::shared_ptr<actor::Actor>& child,
                     const Attributes* attributes = nullptr) override;
  void removeChildActor(actor::Actor* child) override;

  void onGunTargetSet(actor::topdown::TopDownActor* gun, actor::topdown::ITarget* target);
  void onGunTargetReleased(actor::topdown::TopDownActor* gun, actor::topdown::ITarget* target);

  // In the order they were added.
  const std::vector<std::shared_ptr<Gun>>& get_guns() const { return m_guns; }
  int get_killCount() const { return m_killCount; }
  // Dispatches signalUnitKilled when the count grows.
  int set_killCount(int count);
  // The first gun's "targetSearchRadius"; without a gun the holder's own, or 0.
  double get_range() const;
  // The first gun's damage; 0 without a gun.
  double get_damage() const;
  // The first gun's experience time span; 0 without a gun.
  double get_fireRate() const;
  // "allowConcentratedFire" present and not 0, read at each call.
  bool concentratedFireAllowed() const;

  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  signal::VltSignal1<GunHolder*> signalUnitKilled;

 protected:
  void customDispose() override;

  int m_killCount = 0;
  std::vector<std::shared_ptr<Gun>> m_guns;
};

}  // namespace veltmark::tdengine
