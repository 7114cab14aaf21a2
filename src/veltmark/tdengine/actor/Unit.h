#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/actor/operation/IOperation.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/fsm/FiniteStateMachine.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/actor/GunHolder.h"
#include "veltmark/tdengine/map/GemObject.h"

namespace veltmark::tdengine::map {
class TDMap;
}

namespace veltmark::tdengine {

class Gem;
class Gun;

// An enemy hero: it walks in along the map's path layers, heads for the gems
// lying on the map while it has room for one, carries what it picked up back
// out and escapes with it, unless the guns kill it on the way; then it drops
// its gems where it fell. Its condition is a state machine of five states.
class Unit : public GunHolder {
 public:
  // A waypoint counts as reached this close to it.
  static constexpr double MOVE_TARGET_TOLERANCE = 0.49;
  // Bosses carry every gem they reach, whatever their data says.
  static constexpr double BOSS_GEM_CAPACITY = 100;
  // Others aim at the unit this high above its feet.
  static constexpr double AIM_HEIGHT = 0.5;

  static constexpr const char* STATE_WALKING = "walking";
  static constexpr const char* STATE_FLYING = "flying";
  static constexpr const char* STATE_CARRYING = "carrying";
  static constexpr const char* STATE_DEAD = "dead";
  static constexpr const char* STATE_DYING_FLYING = "dyingFlying";

  static constexpr const char* EVENT_GEM_PICKED_UP = "gemPickedUp";
  static constexpr const char* EVENT_GEM_DROPPED = "gemDropped";
  static constexpr const char* EVENT_KILLED = "killed";
  static constexpr const char* EVENT_FLYED_UP = "flyedUp";
  static constexpr const char* EVENT_LANDED = "landed";

  Unit(std::shared_ptr<actor::database::ActorDef> def, const std::shared_ptr<actor::IActorsManager>& manager);

  // Parameters read without a presence test: "hp", "gemCapacity", "flying",
  // "break", "dropAfterEscape", "transformHpPercent",
  // "transformSpecialChargesPercent", and "specialCharges" when the latter is
  // above 0; a "transformTo" list that names no unit kind; "unitsToSpawn"
  // without "unitToSpawnNumber"; reinforcement lists that name no unit kind
  // and a "projectilesToShot" list that names no projectile kind; for a
  // shielded type, a "damage" property that could not be pointed at the
  // shield (no modify trigger operation "subActorHp").
  static constexpr const char* SUB_ACTOR_HP = "subActorHp";
  static constexpr const char* DAMAGE_PROPERTY = "damage";
  // A thrown projectile starts this high unless its type says otherwise.
  static constexpr double DEFAULT_THROW_HEIGHT = 5;
  static void checkDefinition(const actor::database::ActorDef& def,
                              const actor::database::ActorsDataBase& dataBase,
                              std::vector<std::string>& problems);

  void initFsmLogic();
  void onStateStarted(std::string stateName);
  bool stateIsCurrent(const std::string& name) const;

  // No state machine, or "dead" or "dyingFlying" current.
  bool get_dead() const;
  // "flying" or "dyingFlying" current.
  bool get_inAir() const;
  // In pick-up order; empty after disposal.
  const std::vector<std::shared_ptr<Gem>>& get_gems() const;
  bool get_hasGem() const;
  bool get_escaped() const { return escaped; }
  const std::string& get_mapLayerId() const { return m_mapLayerId; }
  const std::string& get_mapBaseLayerId() const { return m_mapBaseLayerId; }

  void setMap();
  void chooseMapLayer();
  void onMapRemarked(std::optional<std::string> layerId);
  void onGemRemovedFromMap(std::shared_ptr<map::GemObject> gemObject);
  // The centre of the next tile of the current layer, or null at its end.
  std::shared_ptr<actor::topdown::Vector2DTarget> getNextWaypoint();

  void pickGem(Gem* gem);
  void removeGem(Gem* gem);
  void dropGem();
  // Only on an exit tile of the current layer (the map refuses any other).
  void escape();
  void die();

  // Abilities driven by the unit's properties.
  // Reinforcements: a squad of one "unitsToSpawn" kind (picked by the
  // simulation's random source) sent in at the entrances, and each
  // "unitsToSpawnNear" kind placed one tile further along the unit's path.
  void spawnUnits();
  // Each "projectilesToShot" kind thrown from the unit to the point
  // "distance" tiles ahead on its path.
  void shotProjectiles();
  // Dispatches signalCriticalHit for a critical "sub" on "hp".
  void onPropertyCritical(actor::Property* property, actor::operation::IOperation* operation);

  void transformTo(const std::shared_ptr<actor::database::ActorDef>& def) override;
  void addChildActor(const std::shared_ptr<actor::Actor>& child,
                     const Attributes* attributes = nullptr) override;
  void removeChildActor(actor::Actor* child) override;
  void onPropertyAdded(actor::Property* property) override;
  void onPropertyRemoved(actor::Property* property) override;
  void onPropertyTriggered(actor::Property* property) override;
  double get_zTarget() const override;
  void setPosition(double newX, double newY, double newZ) override;

  signal::VltSignal1<Unit*> signalTryEscape;
  signal::VltSignal1<Unit*> signalEscaped;
  signal::VltSignal1<Unit*> signalWalkedOut;
  signal::VltSignal1<Unit*> signalDie;
  signal::VltSignal2<Unit*, Gem*> signalGemPickedUp;
  signal::VltSignal2<Unit*, Gem*> signalGemDropped;
  // Once per gun whose hit-point damage was on the unit when it died.
  signal::VltSignal2<Unit*, Gun*> signalKilledByGun;
  signal::VltSignal2<Unit*, std::string> signalStateStarted;
  signal::VltSignal1<Unit*> signalCriticalHit;

  bool escaped = false;

 protected:
  void onTargetQuery() override;
  void onTargetReached(actor::topdown::ITarget* target) override;
  void onTargetsChainBroken() override;
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  // The property is the world's flight, or the unit holds one: it walks its
  // layer's reverse path.
  bool isFlight(const std::string& name) const;
  bool isFleeing() const;
  // Turns into the first "transformTo" kind; nothing without one.
  void transformToNext();
  bool hasTransformTarget() const;
  void forgetMap();
  // Points the "damage" property's hit at the shield while it holds, at
  // the hit points once it is empty.
  void aimDamage(actor::Property& damage);
  void addGemAttractor(const actor::Property* property);
  void removeGemAttractor(const actor::Property* property);

  // An attractor this unit put on a map, kept so that it leaves the tile it
  // was put on, wherever the unit stands when its property ends.
  struct PlacedAttractor {
    const actor::Property* property;
    std::weak_ptr<map::TDMap> map;
    int col;
    int row;
  };

  std::string m_mapLayerId;
  std::string m_mapBaseLayerId;
  // Null only after disposal.
  std::optional<std::vector<std::shared_ptr<Gem>>> ref_gems;
  std::unique_ptr<fsm::FiniteStateMachine> m_fsmLogic;
  bool m_initialPositionSet = false;
  // The map the unit listens to, kept to unsubscribe from it.
  std::shared_ptr<map::TDMap> ref_map;
  std::vector<PlacedAttractor> m_attractors;
};

}  // namespace veltmark::tdengine
