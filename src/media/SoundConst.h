#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/SoundId.h"
#include "media/SoundRouter.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/sound/ISoundManager.h"

namespace veltmark::core {
class VltDisposableObject;
}

namespace media {

// The one way the game plays its sounds: plays and stops them through the
// media manager's router, keeps the player's volume, the sound switch and
// the gameplay lock, and turns game events into sound ids, picking at random
// where an event has several sounds. Events name actors by their subtype.
// A static facade over one instance, as the game's design makes it: every
// caller plays sounds without being handed the facade.
class SoundConst {
 public:
  using ISoundManager = veltmark::sound::ISoundManager;

  // A manager that is switched off or locked plays at this volume, not 0.
  static constexpr double SILENT_VOLUME = 1e-7;

  // What a unit sounds like when hit, dying, escaping or scared.
  static constexpr std::int32_t UNIT_KIND_MALE = 0;
  static constexpr std::int32_t UNIT_KIND_FEMALE = 1;
  static constexpr std::int32_t UNIT_KIND_WOOD = 2;
  static constexpr std::int32_t UNIT_KIND_ELEMENTAL = 3;
  static constexpr std::int32_t UNIT_KIND_CHICKEN = 4;
  static constexpr std::int32_t UNIT_KIND_METAL = 5;
  static constexpr std::int32_t UNIT_KIND_BIRD = 6;
  static constexpr std::int32_t UNIT_KIND_MONKEY = 7;
  static constexpr std::int32_t UNIT_KIND_SHIP = 8;

  // The spells' own event sounds.
  static constexpr SoundId SPELL_TERROR = SoundId::SpellTerror;
  static constexpr SoundId METEOR_LAUNCH = SoundId::MeteorLaunch;

  // Alternatives, of which a random one is played.
  static inline const std::vector<SoundId> SNDS_DAMAGE_MALE{SoundId::Damage_Male_1, SoundId::Damage_Male_2,
                                                            SoundId::Damage_Male_3, SoundId::Damage_Male_4};
  static inline const std::vector<SoundId> SNDS_DAMAGE_FEMALE{SoundId::Damage_Female_1,
                                                              SoundId::Damage_Female_2};
  static inline const std::vector<SoundId> SNDS_DAMAGE_FLESH{SoundId::Damage_Flesh_1,
                                                             SoundId::Damage_Flesh_2};
  static inline const std::vector<SoundId> SNDS_DAMAGE_CHICKEN{
      SoundId::Damage_Chicken_1, SoundId::Damage_Chicken_2, SoundId::Damage_Chicken_3};
  static inline const std::vector<SoundId> SNDS_DAMAGE_WOOD{SoundId::Damage_Wood_1, SoundId::Damage_Wood_2,
                                                            SoundId::Damage_Wood_3};
  static inline const std::vector<SoundId> SNDS_DAMAGE_METAL{SoundId::Damage_Metal_1, SoundId::Damage_Metal_2,
                                                             SoundId::Damage_Metal_3};
  static inline const std::vector<SoundId> SNDS_DAMAGE_ELEMENTAL{SoundId::Damage_Elemental_1,
                                                                 SoundId::Damage_Elemental_2};
  static inline const std::vector<SoundId> SNDS_DAMAGE_BIRD{SoundId::Damage_Bird_1, SoundId::Damage_Bird_2};
  static inline const std::vector<SoundId> SNDS_DAMAGE_MONKEY{SoundId::Damage_Monkey_1,
                                                              SoundId::Damage_Monkey_2};
  static inline const std::vector<SoundId> SNDS_DEATH_MALE{SoundId::Damage_Male_2, SoundId::Damage_Male_3,
                                                           SoundId::Damage_Male_4, SoundId::Death_Male_1,
                                                           SoundId::Death_Male_4};
  static inline const std::vector<SoundId> SNDS_DEATH_FEMALE{SoundId::Damage_Female_1,
                                                             SoundId::Damage_Female_2};
  static inline const std::vector<SoundId> SNDS_DEATH_WOOD{SoundId::Death_Wood_1, SoundId::Death_Wood_2};
  static inline const std::vector<SoundId> SNDS_DEATH_BIRD{SoundId::Death_Bird_1, SoundId::Death_Bird_2};
  static inline const std::vector<SoundId> SNDS_ESCAPE_MALE{SoundId::Escape_Male_1, SoundId::Escape_Male_2};
  static inline const std::vector<SoundId> SNDS_ESCAPE_FEMALE{SoundId::Escape_Female_1,
                                                              SoundId::Escape_Female_2};
  static inline const std::vector<SoundId> SNDS_ESCAPE_ARTIFICAL{SoundId::Escape_Artifical_1,
                                                                 SoundId::Escape_Artifical_2};

  explicit SoundConst(std::shared_ptr<const SoundRouter> router);

  // Life cycle and routing. The router belongs to whoever made it (the
  // media manager in the game); the facade keeps a link to it.
  static void create(std::shared_ptr<const SoundRouter> router);
  static SoundConst& get_instance();
  // Drops the instance (shutdown and tests); the managers are not disposed.
  static void destroy();
  static void process(double dt);
  static std::shared_ptr<ISoundManager> getSoundManager(SoundId id);
  // Any non-zero loop plays the sound until it is stopped.
  static std::int32_t playSoundID(SoundId id, std::int32_t loop = 0);
  static void stopSound(SoundId soundId, std::int32_t channelId);
  static void clearSounds();
  // Starts a looping gameplay sound that stops when owner is disposed.
  static std::int32_t createGameCycleSound(SoundId id, veltmark::core::VltDisposableObject& owner);

  // Volume, switch and lock.
  static double get_volume();
  static double set_volume(double v);
  static bool get_enable();
  static bool set_enable(bool on);
  static void enableGamplaySoundSound(bool on);
  static bool get_lockGamplaySounds();
  static bool set_lockGamplaySounds(bool lock);

  // Utilities.
  // 0 for an empty list.
  static SoundId chooseRandomId(const std::vector<SoundId>& ids);
  static bool unitIsArmored(const std::string& unitSubtype);
  // The names the sound tables key on, read-only, for the content checks:
  // per table its name, the kind of name ("unit", "gun", "projectile",
  // "item", "building" or "property") and its keys in order.
  struct KeyedNames {
    std::string table;
    std::string kind;
    std::vector<std::string> names;
  };
  static std::vector<KeyedNames> keyedNames();
  static std::int32_t determineUnitKind(const std::string& unitSubtype, bool inAir);

  // Interface and results.
  static void playClick();
  static void playBadgeUnlocked();
  static void playRankUp();
  static void playNotifyGrimoralia();
  static void playMissionCompleteSound();
  static void playMissionFailed();
  static void playMissionOverChainRing();
  static void playMissionOverLineShow();
  static void playMissionOverRatingBronze();
  static void playMissionOverRatingSilver();
  static void playMissionOverRatingGold();
  static void playMissionOverRatingGoldPlus();
  static void playShowWindow(std::int32_t kind);
  static void playHideWindow(std::int32_t kind);
  static void playGrandSpellActivated(std::int32_t kind);
  static void playBuildSound(const std::string& race);
  static void playOpenTowerSound(const std::string& race);
  static void playOpenBuildingSound(const std::string& originalSubName, const std::string& subName);
  static void playBuildingSeized(const std::string& buildingSubtype);

  // Guns and projectiles, by subtype.
  static void playGunFire(const std::string& gun);
  static void playProjectileCreated(const std::string& projectile);
  static void playProjectileLaunched(const std::string& projectile);
  static void playHit(const std::string& projectile);

  // Units and items, by subtype.
  static void playUnitHit(const std::string& unit, bool inAir);
  static void playUnitDie(const std::string& unit, bool inAir);
  static void playUnitEscaped(const std::string& unit);
  static void playUnitScared(const std::string& unit, bool inAir);
  static void playUnitPickedGem(const std::string& unit);
  static void playUnitCreated(const std::string& unit);
  static void playUnitLanding(const std::string& unit);
  static void playUnitFlyingUp(const std::string& unit);
  static void playUnitTransformed(const std::string& unit);
  static void playItemCreated(const std::string& item);
  static void playItemPickedUp(const std::string& item);
  static void playItemSelfDestroyed(const std::string& item);

  // Properties, by the property's name; the actor is given by its subtype,
  // its original subtype and whether it is in the air.
  static void playTowerPropAdded(const std::string& propertyName);
  // propertyName is empty when the property or its definition is missing.
  static void playUnitPropAdded(const std::optional<std::string>& propertyName, const std::string& subName,
                                const std::string& originalSubName, bool inAir);
  static void playUnitPropTriggered(const std::string& propertyName);
  static void playUnitPropRemoved(const std::string& propertyName, const std::string& originalSubName);

  // Looping sounds bound to the life of their actor.
  static std::int32_t playProjectileCycle(const std::string& projectile,
                                          veltmark::core::VltDisposableObject& owner);
  static std::int32_t playUnitPhaseSoundCycle(const std::string& unit,
                                              veltmark::core::VltDisposableObject& owner);
  static void stopUnitPhaseSoundCycle(const std::string& unit, std::int32_t channelId);

  std::shared_ptr<const SoundRouter> ref_router;
  veltmark::signal::VltSignal1<bool> signalSwitchOnOff;
  bool m_enable = false;  // unused: the switch is read back from the interface manager
  bool m_lockGamplaySounds = false;

 private:
  // Static, as the design makes the facade's instance and the player's volume.
  static inline std::shared_ptr<SoundConst> m_instance;
  static inline double m_volume = 1.0;
};

}  // namespace media
