/*
 * Turns game events into sounds. Event methods find a sound id by subtype, race or property name
 * in a table, or draw one at random from a list for the unit's kind, and pass it through
 * playSoundID to the router, which picks the gameplay or interface manager. Looping sounds take a
 * second path, which ties them to the disposal of an owner object. The chosen volume is static,
 * while the gameplay lock and the switch signal belong to the instance. Nearly everything that
 * plays or changes volume needs create to have run, because get_instance throws otherwise.
 */
#include "media/SoundConst.h"

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/ACTOR_TYPE_ID.h"
#include "ids/RACE_ID.h"
#include "media/MediaLock.h"
#include "platform/Random.h"
#include "veltmark/core/VltDisposableObject.h"

namespace media {
namespace {

using Sub = ids::ACTOR_SUBTYPE_ID;
using Type = ids::ACTOR_TYPE_ID;

constexpr const char* ERROR_NO_SOUND_INSTANCE =
    "You must call 'SoundConst::create' before using 'SoundConst'.";

// The result of a failed lookup. One-shot event methods hand it on to playSoundID like any other
// id, whereas playProjectileCycle stops at it.
constexpr SoundId NO_SOUND = NO_SOUND_ID;
// Returned in place of a channel id when no sound was started.
constexpr std::int32_t NO_CHANNEL = -1;
// Looping plays pass this count; any non-zero value loops.
constexpr std::int32_t SOUND_LOOP = 999999;

// The window sounds of the seized buildings have ids but no file in the sound
// table: these buildings open silently.
constexpr SoundId WINDOW_TOWN_SEIZED{407};
// These ids must stay different from NO_SOUND. playOpenBuildingSound takes NO_SOUND to mean "no
// entry" and would then fall back to the window sound of the building's original subtype.
constexpr SoundId WINDOW_CASTLE_SEIZED{409};
constexpr SoundId WINDOW_HIDDEN_VILLAGE_SEIZED{416};
constexpr SoundId WINDOW_ACADEMY_SEIZED{418};
constexpr SoundId WINDOW_STRONGHOLD_SEIZED{421};
constexpr SoundId WINDOW_LIGHTHOUSE_SEIZED{423};

using IdTable = std::map<std::string, SoundId, std::less<>>;
using KindTable = std::map<std::string, std::int32_t, std::less<>>;
using NameSet = std::set<std::string, std::less<>>;

// The tables use a transparent comparator, so find accepts the string_view without building a
// string. Names have to match exactly; an unknown or empty name that is not a key gives NO_SOUND.
SoundId lookup(const IdTable& table, std::string_view name) {
  auto it = table.find(name);
  return it == table.end() ? NO_SOUND : it->second;
}

// Subtype tables of the events, each as the game's design lists them.
const IdTable GUN_FIRE{{Sub::generalProtectGun, SoundId::AbilityGeneralProtect},
                       {Sub::kingSmokeMissilesGun, SoundId::ShotFlagshipMortar},
                       {Sub::smokeMissilesGun, SoundId::ShotFlagshipMortar},
                       {Sub::templarHolyGun, SoundId::AbilityTemplarConsecration}};

// Sounds for the moment a projectile appears, separate from the launch sounds below. A denArrow is
// heard only here, while a cryptCharge plays RechargeCrypt now and ShotCrypt once it is launched.
const IdTable PROJECTILE_CREATED{
    {Sub::bunkerDenBullet, SoundId::DenArrow},
    {Sub::denArrow, SoundId::DenArrow},
    {Sub::denArrow2, SoundId::DenArrow},
    {Sub::snipersDenArrow, SoundId::DenArrow},
    {Sub::ballistaDenBolt, SoundId::ShotBallista},
    {Sub::catapultDenShell, SoundId::ShotCatapult},
    {Sub::rocketDenMissile, SoundId::ShotRocket},
    {Sub::chillingCryptCharge, SoundId::RechargeCrypt},
    {Sub::chillingCryptOrb, SoundId::RechargeCrypt},
    {Sub::cryptCharge, SoundId::RechargeCrypt},
    {Sub::cryptCharge2, SoundId::RechargeCrypt},
    {Sub::cryptOfSplittingSoulsCharge, SoundId::RechargeCrypt},
    {Sub::dreadfulCryptCharge, SoundId::RechargeCrypt},
    {Sub::energyCryptCharge, SoundId::RechargeCrypt},
    {Sub::graveyardCharge, SoundId::RechargeCrypt},
    {Sub::iceCryptOrb, SoundId::RechargeCrypt},
    {Sub::energyMineCharge, SoundId::ShotLightning},
    {Sub::templeOfBeholderEye, SoundId::ShotBeholder},
    {Sub::templeOfInfernoMissile, SoundId::ShotInferno},
    {Sub::capture, SoundId::SpellCutOutBuilding},
    {Sub::monkHealMissile, SoundId::AbilityMonkHeal},
    {Sub::bardSprintMissile, SoundId::AbilityBardSong},
    {Sub::smokeBomb, SoundId::AbilityEngineerThrow},
    {Sub::templarSword, SoundId::AbilityHighPriestSwordTake},
    {Sub::flagshipMortarBomb, SoundId::ShotFlagshipMortar},
    {Sub::flagshipReturnBomb, SoundId::ShotTavern_1726},
    {Sub::beerBarrel, SoundId::ShotTavern_1801},
    {Sub::beerBarrel2, SoundId::ShotTavern_1801},
    {Sub::dwarfSapperMissile, SoundId::ShotTavern_1801},
    {Sub::tavernBottleMissile, SoundId::ShotTavern_1801},
    {Sub::tavernFoodMissile, SoundId::ShotTavern_1801},
};

// Every entry except cryptOfSplittingSoulsSplinter also has RechargeCrypt in PROJECTILE_CREATED,
// so those projectiles sound at creation and again at launch. A new charge of that sort needs an
// entry in both tables.
const IdTable PROJECTILE_LAUNCHED{
    {Sub::chillingCryptCharge, SoundId::ShotCrypt},
    {Sub::cryptCharge, SoundId::ShotCrypt},
    {Sub::cryptCharge2, SoundId::ShotCrypt},
    {Sub::graveyardCharge, SoundId::ShotCrypt},
    {Sub::chillingCryptOrb, SoundId::ShotSnowOrb},
    {Sub::iceCryptOrb, SoundId::ShotSnowOrb},
    {Sub::cryptOfSplittingSoulsCharge, SoundId::ShotDreadfulCrypt},
    {Sub::cryptOfSplittingSoulsSplinter, SoundId::ShotDreadfulCrypt},
    {Sub::dreadfulCryptCharge, SoundId::ShotDreadfulCrypt},
    {Sub::energyCryptCharge, SoundId::ShotLightning},
};

// tavernBottleMissile is left out because playHit answers it before the lookup; an entry here
// would have no effect. Some sounds are borrowed from other events: beerBarrel uses
// AbilityDiverEmerge, which playUnitLanding also plays for the diver.
const IdTable HIT{
    {Sub::ballistaDenBolt, SoundId::Blast},
    {Sub::catapultDenShell, SoundId::Blast},
    {Sub::rocketDenMissile, SoundId::Blast},
    {Sub::kingPartMissile, SoundId::Blast},
    {Sub::catapultDenShrapnel, SoundId::BlastSmall},
    {Sub::denArrow, SoundId::Hit_Arrow},
    {Sub::denArrow2, SoundId::Hit_Arrow},
    {Sub::snipersDenArrow, SoundId::Hit_Arrow},
    {Sub::chillingCryptOrb, SoundId::HitSnowOrb},
    {Sub::iceCryptOrb, SoundId::HitSnowOrb},
    {Sub::chillingCryptCharge, SoundId::Hit_Charge},
    {Sub::cryptCharge, SoundId::Hit_Charge},
    {Sub::cryptCharge2, SoundId::Hit_Charge},
    {Sub::dreadfulCryptCharge, SoundId::Hit_Charge_Fear},
    {Sub::templeBeam, SoundId::Hit_Fire_Small},
    {Sub::templeBeam2, SoundId::Hit_Fire_Small},
    {Sub::templeOfBeholderEye, SoundId::Hit_Fire_Small},
    {Sub::templeOfManyEyesBeam, SoundId::Hit_Fire_Small},
    {Sub::templeOfIfritRay, SoundId::Hit_Fire_Large},
    {Sub::meteor, SoundId::MeteorHit},
    {Sub::gemReturn, SoundId::GemReturn_Hit},
    {Sub::smokeBomb, SoundId::HitSmokeBomb},
    {Sub::beerBarrel, SoundId::AbilityDiverEmerge},
    {Sub::beerBarrel2, SoundId::AbilityDiverEmerge},
    {Sub::smugglerSummonMissile2, SoundId::AbilitySmugglerBoxBreak},
    {Sub::templarSword, SoundId::AbilityHighPriestSwordHit},
    {Sub::dwarfSapperMissile, SoundId::BlastFlagshipMortar},
    {Sub::flagshipReturnBomb, SoundId::BlastFlagshipMortar},
    {Sub::smokeMissilesRocket, SoundId::BlastFlagshipMortar},
    {Sub::scrollNovaMissile, SoundId::ScrollLightning},
    {Sub::dwarfWorkerMissile, SoundId::AbilityDurablePick},
};

// The diver's take-off plays its dive sound; the matching emerge sound is in playUnitLanding, not
// in a table.
const IdTable UNIT_FLYING_UP{{Sub::chicken, SoundId::AbilityDruidFlyUp},
                             {Sub::eagleDruid, SoundId::AbilityDruidFlyUp},
                             {Sub::kiteDruid, SoundId::AbilityDruidFlyUp},
                             {Sub::valkyrie, SoundId::AbilityDruidFlyUp},
                             {Sub::diver, SoundId::AbilityDiverDive},
                             {Sub::ironGuard, SoundId::AbilityIronGuardFlyUp},
                             {Sub::ironGuard3, SoundId::AbilityIronGuardFlyUp},
                             {Sub::ironGuardInvisible, SoundId::AbilityIronGuardFlyUp}};

// The flagship's emerge sound is also named in playUnitCreated, so a change of that sound has to
// be made in both places.
const IdTable UNIT_TRANSFORMED{{Sub::amazonPhase2, SoundId::AbilityAmazonCharm},
                               {Sub::archmage2, SoundId::AbilityArchmageTransformBack},
                               {Sub::dwarfSoldier2, SoundId::AbilityBerserkTransform},
                               {Sub::dwarfSoldier3, SoundId::AbilityKnightArmorBreak},
                               {Sub::knightPhase2, SoundId::AbilityKnightArmorBreak},
                               {Sub::flagship, SoundId::AbilityFlagshipEmerge},
                               {Sub::flagshipBottomEmergence, SoundId::AbilityFlagshipExplosion},
                               {Sub::flagshipDive, SoundId::AbilityFlagshipDive},
                               {Sub::generalDefeated, SoundId::AbilityGeneralDefeat},
                               {Sub::king3, SoundId::AbilityKingExplosion}};

// The three archDruidEgg subtypes are keys in all three item tables, with one sound each for being
// thrown, picked up and destroying themselves. A further egg subtype needs an entry in each table,
// or it falls silent for that event.
const IdTable ITEM_CREATED{{Sub::archDruidEgg1, SoundId::AbilityArchDruidThrowEgg},
                           {Sub::archDruidEgg2, SoundId::AbilityArchDruidThrowEgg},
                           {Sub::archDruidEgg3, SoundId::AbilityArchDruidThrowEgg},
                           {Sub::kingPart, SoundId::AbilityKingPartLost},
                           {Sub::queenCrystal, SoundId::AbilityQueenCrystalAppear}};

const IdTable ITEM_PICKED_UP{{Sub::archDruidEgg1, SoundId::AbilityArchDruidEggBreak},
                             {Sub::archDruidEgg2, SoundId::AbilityArchDruidEggBreak},
                             {Sub::archDruidEgg3, SoundId::AbilityArchDruidEggBreak},
                             {Sub::goldCoin, SoundId::Coins_Collect},
                             {Sub::treasureChest, SoundId::Coins_Collect},
                             {Sub::manaPotion, SoundId::ItemManaPotion},
                             {Sub::skull, SoundId::ItemSkull},
                             {Sub::scrollNova, SoundId::ItemScroll},
                             {Sub::scrollPolymorph, SoundId::ItemScroll},
                             {Sub::scrollRoots, SoundId::ItemScroll}};

const IdTable ITEM_SELF_DESTROYED{{Sub::archDruidEgg1, SoundId::AbilityArchDruidEggHatch},
                                  {Sub::archDruidEgg2, SoundId::AbilityArchDruidEggHatch},
                                  {Sub::archDruidEgg3, SoundId::AbilityArchDruidEggHatch},
                                  {Sub::flagshipBomb, SoundId::BlastFlagshipMortar},
                                  {Sub::queenCrystal, SoundId::AbilityQueenCrystalShatter}};

// These sounds are looped through createGameCycleSound, which refuses any id not routed to the
// gameplay manager. An entry routed to the interface manager would therefore stay silent.
const IdTable PROJECTILE_CYCLE{{Sub::templeBeam, SoundId::ShotDemonFire},
                               {Sub::templeBeam2, SoundId::ShotDemonFire},
                               {Sub::templeOfManyEyesBeam, SoundId::ShotDemonFire},
                               {Sub::templeOfBeholderEye, SoundId::ShotBeholderCycle},
                               {Sub::templeOfBlackSunWave, SoundId::shotHellfire},
                               {Sub::templeOfIfritRay, SoundId::IfritSound}};

// The first of two lookups for a building window, keyed by the building's original subtype. It
// supplies the sound whenever the current subtype has no entry in BUILDING_BY_SUBTYPE.
const IdTable BUILDING_BY_ORIGINAL{{Sub::academy, SoundId::WindowAcademy},
                                   {Sub::castle, SoundId::WindowCastle},
                                   {Sub::elevator, SoundId::ShowWinElevator},
                                   {Sub::fort, SoundId::WindowStronghold},
                                   {Sub::goldMineBuilding, SoundId::WindowGoldMine},
                                   {Sub::graveyard, SoundId::WindowGraveyardEvil},
                                   {Sub::hiddenVillage, SoundId::WindowHiddenVillage},
                                   {Sub::lighthouse, SoundId::WindowLighthouseGood},
                                   {Sub::manaPoolBuilding, SoundId::WindowManaPool},
                                   {Sub::sacredStoneBuilding, SoundId::WindowSacredStone},
                                   {Sub::ship, SoundId::WindowPirateShip},
                                   {Sub::supplyDepot, SoundId::ShowWinSupplyDepot},
                                   {Sub::tavern, SoundId::WindowTavernGood},
                                   {Sub::town, SoundId::WindowTown}};

// Overrides keyed by the current subtype, which win over the table above. graveyard is a key in
// both: while the current subtype is still graveyard, WindowGraveyardGood plays; once it has
// become a subtype not listed here, the original graveyard gives WindowGraveyardEvil.
const IdTable BUILDING_BY_SUBTYPE{{Sub::academy5, WINDOW_ACADEMY_SEIZED},
                                  {Sub::castle5, WINDOW_CASTLE_SEIZED},
                                  {Sub::fort5, WINDOW_STRONGHOLD_SEIZED},
                                  {Sub::graveyard, SoundId::WindowGraveyardGood},
                                  {Sub::hiddenVillage5, WINDOW_HIDDEN_VILLAGE_SEIZED},
                                  {Sub::lighthouse5, WINDOW_LIGHTHOUSE_SEIZED},
                                  {Sub::lighthouse6, WINDOW_LIGHTHOUSE_SEIZED},
                                  {Sub::lighthouse7, WINDOW_LIGHTHOUSE_SEIZED},
                                  {Sub::tavern4, SoundId::WindowTavernNeutral},
                                  {Sub::tavern5, SoundId::WindowTavernEvil},
                                  {Sub::tavern6, SoundId::WindowTavernEvil},
                                  {Sub::tavern7, SoundId::WindowTavernEvil},
                                  {Sub::town5, WINDOW_TOWN_SEIZED}};

// From here on the keys are property names, not subtypes.
const IdTable TOWER_PROP_ADDED{{"consecration", SoundId::TowerConsecration}};
const IdTable UNIT_PROP_TRIGGERED{{"heal", SoundId::StatusHeal},
                                  {"wizardCharging", SoundId::AbilityWizardCharge}};
// fear, callUnits, invisibility and magic_protection are missing because their sound depends on
// the unit. playUnitPropAdded settles them in code, so entries for them here would be ignored.
const IdTable UNIT_PROP_ADDED{{"entangle", SoundId::StatusOnStasis},
                              {"lichKingFreeze", SoundId::StatusOnFrozen},
                              {"magicArmor", SoundId::StatusOnMagicArmor},
                              {"sprint", SoundId::StatusOnSprint},
                              {"transformToChicken", SoundId::ChickenStart}};
// The transform properties of the arch druid, archmage and queen sound when they are removed and
// have no entry in UNIT_PROP_ADDED. invulnerability is missing because playUnitPropRemoved decides
// it by the unit.
const IdTable UNIT_PROP_REMOVED{{"archDruidTransform", SoundId::AbilityArchDruidTransform},
                                {"archmageTransform", SoundId::AbilityArchmageTransform},
                                {"entangle", SoundId::StatusOffStasis},
                                {"invisibility", SoundId::StatusOffInvisible},
                                {"lichKingFreeze", SoundId::StatusOffFrozen},
                                {"magicArmor", SoundId::StatusOffMagicArmor},
                                {"queenTransform", SoundId::AbilityQueenSmash},
                                {"queenTransform2", SoundId::AbilityQueenSong},
                                {"sprint", SoundId::StatusOffSprint},
                                {"transformToChicken", SoundId::StatusOffChicken}};

// Consulted for hits only, ahead of the unit's kind. A knight is listed here but not in
// UNIT_KINDS, so it is hit with a metal sound yet dies, escapes and takes fright with the male
// ones.
const NameSet ARMORED{
    Sub::dwarfDrillMaster, Sub::dwarfSoldier2,      Sub::general, Sub::generalDefeated, Sub::ironGuard,
    Sub::ironGuard3,       Sub::ironGuardInvisible, Sub::king,    Sub::king2,           Sub::knight,
    Sub::templar,          Sub::templarMinion};

// Holds the exceptions only: a subtype without an entry counts as male, so a new unit of another
// kind must be added here to avoid male voices. eagleDruid and kiteDruid are missing because their
// kind depends on whether they fly, which determineUnitKind tests first.
const KindTable UNIT_KINDS{
    {Sub::amazon, SoundConst::UNIT_KIND_FEMALE},
    {Sub::amazonPhase2, SoundConst::UNIT_KIND_FEMALE},
    {Sub::amazonPhase3, SoundConst::UNIT_KIND_FEMALE},
    {Sub::priestess, SoundConst::UNIT_KIND_FEMALE},
    {Sub::queen, SoundConst::UNIT_KIND_FEMALE},
    {Sub::queen2, SoundConst::UNIT_KIND_FEMALE},
    {Sub::queenSing, SoundConst::UNIT_KIND_FEMALE},
    {Sub::queenSmash, SoundConst::UNIT_KIND_FEMALE},
    {Sub::valkyrie, SoundConst::UNIT_KIND_FEMALE},
    {Sub::tree, SoundConst::UNIT_KIND_WOOD},
    {Sub::archmageThunder, SoundConst::UNIT_KIND_ELEMENTAL},
    {Sub::archmageWater, SoundConst::UNIT_KIND_ELEMENTAL},
    {Sub::thunderElemental, SoundConst::UNIT_KIND_ELEMENTAL},
    {Sub::thunderElementalMinion, SoundConst::UNIT_KIND_ELEMENTAL},
    {Sub::waterElemental, SoundConst::UNIT_KIND_ELEMENTAL},
    {Sub::waterElementalMinion, SoundConst::UNIT_KIND_ELEMENTAL},
    {Sub::chicken, SoundConst::UNIT_KIND_CHICKEN},
    {Sub::dwarfDrillMaster, SoundConst::UNIT_KIND_METAL},
    {Sub::ironGuard, SoundConst::UNIT_KIND_METAL},
    {Sub::ironGuard3, SoundConst::UNIT_KIND_METAL},
    {Sub::ironGuardInvisible, SoundConst::UNIT_KIND_METAL},
    {Sub::parrot, SoundConst::UNIT_KIND_BIRD},
    {Sub::monkey, SoundConst::UNIT_KIND_MONKEY},
    {Sub::flagship, SoundConst::UNIT_KIND_SHIP},
    {Sub::flagshipBottom, SoundConst::UNIT_KIND_SHIP},
    {Sub::flagshipBottomEmergence, SoundConst::UNIT_KIND_SHIP},
    {Sub::flagshipDive, SoundConst::UNIT_KIND_SHIP},
    {Sub::flagshipNormal, SoundConst::UNIT_KIND_SHIP},
};

// Drops the channel id, so sounds played this way cannot be stopped one by one afterwards.
void play(SoundId id) { SoundConst::playSoundID(id); }
void playRandom(const std::vector<SoundId>& ids) { SoundConst::playSoundID(SoundConst::chooseRandomId(ids)); }

}  // namespace

// The router is shared with its creator, so dropping the facade releases only this reference and
// disposes no manager.
SoundConst::SoundConst(std::shared_ptr<const SoundRouter> router) : ref_router(std::move(router)) {}

// ---- life cycle and routing ----

void SoundConst::create(std::shared_ptr<const SoundRouter> router) {
  // Replaces any earlier instance, along with its gameplay lock and the listeners of its switch
  // signal. The static volume is kept but not applied to the new managers until set_volume or one
  // of the switches runs.
  m_instance = std::make_shared<SoundConst>(std::move(router));
}

SoundConst& SoundConst::get_instance() {
  if (!m_instance) throw std::runtime_error(ERROR_NO_SOUND_INSTANCE);
  return *m_instance;
}

void SoundConst::destroy() { m_instance.reset(); }

void SoundConst::process(double dt) { get_instance().ref_router->process(dt); }

std::shared_ptr<SoundConst::ISoundManager> SoundConst::getSoundManager(SoundId id) {
  return get_instance().ref_router->getSoundManager(id);
}

std::int32_t SoundConst::playSoundID(SoundId id, std::int32_t loop) {
  // The lock is tested before get_instance, so while media are locked this returns quietly even
  // without an instance. Unlocked, a missing instance throws.
  if (MediaLock::isLocked()) return NO_CHANNEL;
  return get_instance().ref_router->play(id, loop);
}

// The sound id is needed to find the right manager, since both managers may use the same channel
// number at once.
void SoundConst::stopSound(SoundId soundId, std::int32_t channelId) {
  get_instance().ref_router->stopSound(soundId, channelId);
}

// Clears the gameplay manager only; interface sounds are left alone.
void SoundConst::clearSounds() { get_instance().ref_router->get_gameManager()->clear(); }

// Starts a looping gameplay sound and adds a slot to the owner's disposal signal that stops it.
// The returned channel belongs to the gameplay manager, which lets stopUnitPhaseSoundCycle end the
// loop earlier by that id alone.
std::int32_t SoundConst::createGameCycleSound(SoundId id, veltmark::core::VltDisposableObject& owner) {
  // Nothing plays while media are locked, and headless runs have no facade.
  if (MediaLock::isLocked()) return NO_CHANNEL;
  const std::shared_ptr<ISoundManager> manager = getSoundManager(id);
  // An id routed to the interface manager is refused, because its channel number would mean
  // something else on the gameplay manager, where the loops are stopped.
  if (manager != get_instance().ref_router->get_gameManager()) return NO_CHANNEL;
  const std::int32_t channelId = playSoundID(id, SOUND_LOOP);
  // Without a channel there is nothing to stop, so no slot is added to the owner.
  if (channelId == NO_CHANNEL) return NO_CHANNEL;
  // Both the owner and its signal are checked, since either one being disposed means the slot
  // added below could not be relied on to fire.
  if (owner.get_disposed() || owner.signalDisposed.isDisposed()) {
    // Its owner is already gone: nothing would ever stop the loop.
    manager->stopInstance(channelId);
    return NO_CHANNEL;
  }
  // The loop is stopped on the manager that started it, even if this
  // facade is replaced meanwhile.
  std::weak_ptr<ISoundManager> weakManager = manager;
  // The slot keeps the channel id by value and the manager only weakly. A strong reference would
  // keep the manager alive until the owner is disposed; with the weak one, the slot does nothing
  // once the manager is gone.
  owner.signalDisposed.addSlot(veltmark::signal::VltSlot<veltmark::core::VltDisposableObject*>::closure(
      [weakManager, channelId](veltmark::core::VltDisposableObject*) {
        if (auto started = weakManager.lock()) started->stopInstance(channelId);
      }));
  return channelId;
}

// ---- volume, switch and lock ----

double SoundConst::get_volume() { return m_volume; }

// Stores the level as given, without clamping, and applies it to both managers. The stored value
// is what the switch and the gameplay lock go back to: with 0.6 set, switching off brings both
// managers to SILENT_VOLUME and switching on again restores 0.6.
double SoundConst::set_volume(double v) {
  m_volume = v;
  const SoundRouter& router = *get_instance().ref_router;
  router.get_gameManager()->set_masterVolume(v);
  router.get_guiManager()->set_masterVolume(v);
  return v;
}

// There is no separate on/off flag; the state is read from the interface manager's volume. The
// gameplay manager could not serve for this, because the lock silences it while sounds are still
// switched on. A volume no higher than SILENT_VOLUME reads as off.
bool SoundConst::get_enable() {
  return get_instance().ref_router->get_guiManager()->get_masterVolume() > SILENT_VOLUME;
}

// Switches both managers between the stored volume and silence. The stored volume itself is
// untouched, so switching off does not lose the player's level.
bool SoundConst::set_enable(bool on) {
  SoundConst& self = get_instance();
  self.ref_router->get_guiManager()->set_masterVolume(on ? m_volume : SILENT_VOLUME);
  // The lock outranks the switch: turning sounds on while gameplay is locked brings back the
  // interface sounds only.
  if (self.m_lockGamplaySounds) {
    self.ref_router->get_gameManager()->set_masterVolume(SILENT_VOLUME);
  } else {
    enableGamplaySoundSound(on);
  }
  // Sent after both volumes are set, so a listener that asks get_enable sees the new state. It
  // goes out on every call, even when the state has not changed.
  self.signalSwitchOnOff.dispatch(on);
  return on;
}

// Does not look at the lock itself; set_enable and set_lockGamplaySounds test it before they call.
void SoundConst::enableGamplaySoundSound(bool on) {
  get_instance().ref_router->get_gameManager()->set_masterVolume(on ? m_volume : SILENT_VOLUME);
}

bool SoundConst::get_lockGamplaySounds() { return get_instance().m_lockGamplaySounds; }

bool SoundConst::set_lockGamplaySounds(bool lock) {
  SoundConst& self = get_instance();
  // The flag is stored as well as applied, because a later set_enable has to know that gameplay
  // must stay silent.
  self.m_lockGamplaySounds = lock;
  if (lock) {
    self.ref_router->get_gameManager()->set_masterVolume(SILENT_VOLUME);
  } else {
    // Unlocking follows the switch instead of simply restoring the volume. If sounds were switched
    // off during the lock, get_enable is false here and gameplay stays silent.
    enableGamplaySoundSound(get_enable());
  }
  return lock;
}

// ---- utilities ----

SoundId SoundConst::chooseRandomId(const std::vector<SoundId>& ids) {
  // Scales a random value to an index: with three ids, 0.7 gives 2.1, which is floored to 2, the
  // last id.
  const auto index =
      static_cast<std::size_t>(std::floor(platform::random() * static_cast<double>(ids.size())));
  // An empty list gives index 0, which is not below size 0, so the answer is SoundId{0} and
  // nothing is read out of range. A random value of exactly 1 ends the same way.
  return index < ids.size() ? ids[index] : SoundId{0};
}

bool SoundConst::unitIsArmored(const std::string& unitSubtype) { return ARMORED.count(unitSubtype) != 0; }

// Lists the file-level tables by name, each with the type its keys belong to and the keys
// themselves. The rows are written by hand, so a new table shows up only when a row is added.
// Tables local to a method, such as CALLERS or BY_RACE, and names compared directly in code are
// not included.
std::vector<SoundConst::KeyedNames> SoundConst::keyedNames() {
  // One generic lambda serves the id tables, the kind table and the name set. The names come out
  // sorted, in the containers' own order.
  const auto keys = [](const auto& table) {
    std::vector<std::string> names;
    for (const auto& entry : table) {
      // The choice has to be made at compile time: a set entry is the name itself, while a map
      // entry is a pair, and neither branch compiles for the other container. decay_t strips the
      // const reference that decltype reports for the parameter.
      if constexpr (std::is_same_v<std::decay_t<decltype(table)>, NameSet>) {
        names.push_back(entry);
      } else {
        names.push_back(entry.first);
      }
    }
    return names;
  };
  return {{"GUN_FIRE", Type::Gun, keys(GUN_FIRE)},
          {"PROJECTILE_CREATED", Type::Projectile, keys(PROJECTILE_CREATED)},
          {"PROJECTILE_LAUNCHED", Type::Projectile, keys(PROJECTILE_LAUNCHED)},
          {"HIT", Type::Projectile, keys(HIT)},
          {"PROJECTILE_CYCLE", Type::Projectile, keys(PROJECTILE_CYCLE)},
          {"UNIT_FLYING_UP", Type::Unit, keys(UNIT_FLYING_UP)},
          {"UNIT_TRANSFORMED", Type::Unit, keys(UNIT_TRANSFORMED)},
          {"ARMORED", Type::Unit, keys(ARMORED)},
          {"UNIT_KINDS", Type::Unit, keys(UNIT_KINDS)},
          {"ITEM_CREATED", Type::Item, keys(ITEM_CREATED)},
          {"ITEM_PICKED_UP", Type::Item, keys(ITEM_PICKED_UP)},
          {"ITEM_SELF_DESTROYED", Type::Item, keys(ITEM_SELF_DESTROYED)},
          {"BUILDING_BY_ORIGINAL", Type::Building, keys(BUILDING_BY_ORIGINAL)},
          {"BUILDING_BY_SUBTYPE", Type::Building, keys(BUILDING_BY_SUBTYPE)},
          {"TOWER_PROP_ADDED", "property", keys(TOWER_PROP_ADDED)},
          {"UNIT_PROP_TRIGGERED", "property", keys(UNIT_PROP_TRIGGERED)},
          {"UNIT_PROP_ADDED", "property", keys(UNIT_PROP_ADDED)},
          {"UNIT_PROP_REMOVED", "property", keys(UNIT_PROP_REMOVED)}};
}

std::int32_t SoundConst::determineUnitKind(const std::string& unitSubtype, bool inAir) {
  // Has to come before the table lookup, because the kind of these two changes with flight. An
  // eagleDruid in the air is a bird and dies silently; on the ground it finds no entry below and
  // dies with a male sound.
  if (inAir && (unitSubtype == Sub::eagleDruid || unitSubtype == Sub::kiteDruid)) return UNIT_KIND_BIRD;
  const auto kind = UNIT_KINDS.find(unitSubtype);
  return kind == UNIT_KINDS.end() ? UNIT_KIND_MALE : kind->second;
}

// ---- interface and results ----

void SoundConst::playClick() { play(SoundId::ButtonClick); }
void SoundConst::playBadgeUnlocked() { play(SoundId::BadgeUnlocked); }
void SoundConst::playRankUp() { play(SoundId::RankUp); }
void SoundConst::playNotifyGrimoralia() { play(SoundId::Notify_Grimoralia); }
void SoundConst::playMissionCompleteSound() { play(SoundId::Mission_Complete_Sound); }
void SoundConst::playMissionFailed() { play(SoundId::Mission_Failed); }
void SoundConst::playMissionOverChainRing() { play(SoundId::Mission_Over_ChainRing); }
void SoundConst::playMissionOverLineShow() { play(SoundId::Mission_Over_LineShow); }
void SoundConst::playMissionOverRatingBronze() { play(SoundId::Mission_Over_RatingBronze); }
void SoundConst::playMissionOverRatingSilver() { play(SoundId::Mission_Over_RatingSilver); }
void SoundConst::playMissionOverRatingGold() { play(SoundId::Mission_Over_RatingGold); }
void SoundConst::playMissionOverRatingGoldPlus() { play(SoundId::Mission_Over_RatingGold_Plus); }

// Only kind 1 has a sound, here and in playHideWindow; any other number passes NO_SOUND.
void SoundConst::playShowWindow(std::int32_t kind) { play(kind == 1 ? SoundId::Letter_Show : NO_SOUND); }
void SoundConst::playHideWindow(std::int32_t kind) { play(kind == 1 ? SoundId::Letter_Hide : NO_SOUND); }

// Kinds run from 1 to 4; zero, negative and higher numbers fall to the default and pass NO_SOUND.
void SoundConst::playGrandSpellActivated(std::int32_t kind) {
  switch (kind) {
    case 1:
      play(SoundId::GrandSpell_Mana);
      break;
    case 2:
      play(SoundId::GrandSpell_Treasure);
      break;
    case 3:
      play(SoundId::GrandSpell_Freeze);
      break;
    case 4:
      play(SoundId::GrandSpell_GemReturn);
      break;
    default:
      play(NO_SOUND);
      break;
  }
}

void SoundConst::playBuildSound(const std::string& race) {
  // Built on the first call and then reused. A race without an entry gives NO_SOUND;
  // playOpenTowerSound has its own table with the same three races, so a new race needs both.
  static const IdTable BY_RACE{{ids::RACE_ID::Orcs, SoundId::BuildTowerOrcs},
                               {ids::RACE_ID::Undead, SoundId::BuildTowerUndeads},
                               {ids::RACE_ID::Demons, SoundId::BuildTowerDemons}};
  play(lookup(BY_RACE, race));
}

void SoundConst::playOpenTowerSound(const std::string& race) {
  static const IdTable BY_RACE{{ids::RACE_ID::Orcs, SoundId::WindowTowerOrcs},
                               {ids::RACE_ID::Undead, SoundId::WindowTowerUndead},
                               {ids::RACE_ID::Demons, SoundId::WindowTowerDemons}};
  play(lookup(BY_RACE, race));
}

void SoundConst::playOpenBuildingSound(const std::string& originalSubName, const std::string& subName) {
  SoundId id = lookup(BUILDING_BY_ORIGINAL, originalSubName);
  const SoundId upgraded = lookup(BUILDING_BY_SUBTYPE, subName);
  // The current subtype wins when it has an entry. For original fort and current fort5, the first
  // lookup gives WindowStronghold and the second 421, so 421 is played; a current subtype without
  // an entry leaves WindowStronghold in place.
  if (upgraded != NO_SOUND) id = upgraded;
  play(id);
}

void SoundConst::playBuildingSeized(const std::string& buildingSubtype) {
  play(SoundId::BuildingSeized);
  // For ship2 this plays in addition to the general seizure sound, not in its place.
  if (buildingSubtype == Sub::ship2) play(SoundId::Building_Seize_Ship);
}

// ---- guns and projectiles ----

void SoundConst::playGunFire(const std::string& gun) { play(lookup(GUN_FIRE, gun)); }
void SoundConst::playProjectileCreated(const std::string& projectile) {
  play(lookup(PROJECTILE_CREATED, projectile));
}
void SoundConst::playProjectileLaunched(const std::string& projectile) {
  play(lookup(PROJECTILE_LAUNCHED, projectile));
}

void SoundConst::playHit(const std::string& projectile) {
  // Handled apart from the table because it draws from two sounds, while the table holds a single
  // id per name.
  if (projectile == Sub::tavernBottleMissile) {
    playRandom({SoundId::Hit_Tavern_Bottle_1, SoundId::Hit_Tavern_Bottle_2});
    return;
  }
  play(lookup(HIT, projectile));
}

// ---- units and items ----

void SoundConst::playUnitHit(const std::string& unit, bool inAir) {
  // Armor must be tested before the kind. An ironGuard is of metal kind, which the switch below
  // leaves silent, so without this step its hits would make no sound.
  if (unitIsArmored(unit)) {
    playRandom(SNDS_DAMAGE_METAL);
    return;
  }
  switch (determineUnitKind(unit, inAir)) {
    // Men and women share the flesh sounds when hit; their voices differ only for death, escape
    // and fear.
    case UNIT_KIND_MALE:
    case UNIT_KIND_FEMALE:
      playRandom(SNDS_DAMAGE_FLESH);
      break;
    case UNIT_KIND_WOOD:
      playRandom(SNDS_DAMAGE_WOOD);
      break;
    case UNIT_KIND_ELEMENTAL:
      playRandom(SNDS_DAMAGE_ELEMENTAL);
      break;
    case UNIT_KIND_CHICKEN:
      playRandom(SNDS_DAMAGE_CHICKEN);
      break;
    case UNIT_KIND_BIRD:
      playRandom(SNDS_DAMAGE_BIRD);
      break;
    case UNIT_KIND_MONKEY:
      playRandom(SNDS_DAMAGE_MONKEY);
      break;
    default:  // metal and ship: silent
      break;
  }
}

// Armor plays no part here, unlike in playUnitHit: the kind alone decides, so an armored knight
// dies as a man and an ironGuard as metal.
void SoundConst::playUnitDie(const std::string& unit, bool inAir) {
  switch (determineUnitKind(unit, inAir)) {
    case UNIT_KIND_MALE:
      playRandom(SNDS_DEATH_MALE);
      break;
    case UNIT_KIND_FEMALE:
      playRandom(SNDS_DEATH_FEMALE);
      break;
    case UNIT_KIND_WOOD:
      playRandom(SNDS_DEATH_WOOD);
      break;
    case UNIT_KIND_ELEMENTAL:
      play(SoundId::Death_Elemental_1);
      break;
    case UNIT_KIND_CHICKEN:
      // Chickens borrow the bird death list, although units of bird kind have no death sound
      // themselves.
      playRandom(SNDS_DEATH_BIRD);
      break;
    case UNIT_KIND_METAL:
      play(SoundId::Death_Robot_1);
      break;
    case UNIT_KIND_MONKEY:
      play(SoundId::Death_Monkey_1);
      break;
    case UNIT_KIND_SHIP:
      // The same sound that UNIT_TRANSFORMED gives flagshipBottomEmergence, so replacing it
      // changes both events.
      play(SoundId::AbilityFlagshipExplosion);
      break;
    default:  // birds die silently
      play(NO_SOUND);
      break;
  }
}

void SoundConst::playUnitEscaped(const std::string& unit) {
  // Flight is not known here and is passed as false, so eagleDruid and kiteDruid escape with a
  // male sound even when airborne. The parrot still counts as a bird, since its kind comes from
  // the table.
  switch (determineUnitKind(unit, false)) {
    case UNIT_KIND_MALE:
      playRandom(SNDS_ESCAPE_MALE);
      break;
    case UNIT_KIND_FEMALE:
      playRandom(SNDS_ESCAPE_FEMALE);
      break;
    // Wood, elemental and metal units have no escape voices of their own and share one list.
    case UNIT_KIND_WOOD:
    case UNIT_KIND_ELEMENTAL:
    case UNIT_KIND_METAL:
      playRandom(SNDS_ESCAPE_ARTIFICAL);
      break;
    case UNIT_KIND_CHICKEN:
      play(SoundId::Escape_Chicken_1);
      break;
    case UNIT_KIND_BIRD:
      play(SoundId::Escape_Bird_1);
      break;
    case UNIT_KIND_MONKEY:
      play(SoundId::Escape_Monkey_1);
      break;
    default:  // ships escape silently
      play(NO_SOUND);
      break;
  }
}

// Reached directly and also from playUnitPropAdded, when the added property is fear. As with
// death, armor is not considered, and a flying eagleDruid or kiteDruid is scared as a bird.
void SoundConst::playUnitScared(const std::string& unit, bool inAir) {
  switch (determineUnitKind(unit, inAir)) {
    case UNIT_KIND_MALE:
      playRandom({SoundId::Fear_Male_1, SoundId::Fear_Male_2, SoundId::Fear_Male_3});
      break;
    case UNIT_KIND_FEMALE:
      playRandom({SoundId::Fear_Female_1, SoundId::Fear_Female_2});
      break;
    case UNIT_KIND_WOOD:
      playRandom({SoundId::Fear_Wood_1, SoundId::Fear_Wood_2});
      break;
    case UNIT_KIND_ELEMENTAL:
      play(SoundId::Fear_Elemental_1);
      break;
    case UNIT_KIND_CHICKEN:
      play(SoundId::Fear_Chicken_1);
      break;
    case UNIT_KIND_BIRD:
      playRandom({SoundId::Fear_Bird_1, SoundId::Fear_Bird_2});
      break;
    case UNIT_KIND_MONKEY:
      play(SoundId::Fear_Monkey_1);
      break;
    default:  // metal and ship: silent
      break;
  }
}

void SoundConst::playUnitPickedGem(const std::string& /*unit*/) { play(SoundId::GemSteal); }
void SoundConst::playUnitCreated(const std::string& unit) {
  play(unit == Sub::flagship ? SoundId::AbilityFlagshipEmerge : NO_SOUND);
}
// The counterpart of the diver's entry in UNIT_FLYING_UP; other units pass NO_SOUND.
void SoundConst::playUnitLanding(const std::string& unit) {
  play(unit == Sub::diver ? SoundId::AbilityDiverEmerge : NO_SOUND);
}
void SoundConst::playUnitFlyingUp(const std::string& unit) { play(lookup(UNIT_FLYING_UP, unit)); }
void SoundConst::playUnitTransformed(const std::string& unit) { play(lookup(UNIT_TRANSFORMED, unit)); }
void SoundConst::playItemCreated(const std::string& item) { play(lookup(ITEM_CREATED, item)); }
void SoundConst::playItemPickedUp(const std::string& item) { play(lookup(ITEM_PICKED_UP, item)); }
void SoundConst::playItemSelfDestroyed(const std::string& item) { play(lookup(ITEM_SELF_DESTROYED, item)); }

// ---- properties ----

void SoundConst::playTowerPropAdded(const std::string& propertyName) {
  play(lookup(TOWER_PROP_ADDED, propertyName));
}

void SoundConst::playUnitPropAdded(const std::optional<std::string>& propertyName, const std::string& subName,
                                   const std::string& originalSubName, bool inAir) {
  // A missing name means there is no property to announce, so nothing is passed to play.
  if (!propertyName) return;
  const std::string& name = *propertyName;
  // Fear has several sounds for some kinds and depends on flight, so it goes through the kind
  // switch and skips the single-id path below.
  if (name == "fear") {
    playUnitScared(subName, inAir);
    return;
  }
  // The table gives the starting value. The branches below replace it for properties whose sound
  // depends on the unit, and every other name keeps what was found here.
  SoundId id = lookup(UNIT_PROP_ADDED, name);
  if (name == "callUnits") {
    static const IdTable CALLERS{{Sub::dendrologist, SoundId::AbilityTreeSummon},
                                 {Sub::general, SoundId::AbilityGeneralCall},
                                 {Sub::highPriest, SoundId::AbilityHighPriestSanctuaryOn}};
    // The king is matched by his current subtype, the other callers by their original one. A
    // general whose subtype has changed still finds AbilityGeneralCall, while a king who has
    // become king2 goes on to CALLERS, which has no king entry.
    id = subName == Sub::king ? SoundId::AbilityKingTeleport : lookup(CALLERS, originalSubName);
  } else if (name == "invisibility") {
    static const IdTable INVISIBLE{{Sub::ironGuard, SoundId::AbilityIronGuardInvisible},
                                   {Sub::ninja, SoundId::AbilityNinjaInvisible}};
    // Only the iron guard and the ninja are heard when they vanish, in whatever form they
    // currently have. The end of invisibility is less selective: UNIT_PROP_REMOVED gives
    // StatusOffInvisible for any unit.
    id = lookup(INVISIBLE, originalSubName);
  } else if (name == "magic_protection") {
    // Reuses the transform sound that UNIT_TRANSFORMED gives dwarfSoldier2; units that did not
    // start as a berserk pass NO_SOUND.
    id = originalSubName == Sub::berserk ? SoundId::AbilityBerserkTransform : NO_SOUND;
  }
  play(id);
}

void SoundConst::playUnitPropTriggered(const std::string& propertyName) {
  play(lookup(UNIT_PROP_TRIGGERED, propertyName));
}

void SoundConst::playUnitPropRemoved(const std::string& propertyName, const std::string& originalSubName) {
  if (propertyName == "invulnerability") {
    // Closes the high priest's sanctuary, whose opening sound comes from callUnits in
    // playUnitPropAdded. The two ends hang on different properties, so changing one does not move
    // the other.
    play(originalSubName == Sub::highPriest ? SoundId::AbilityHighPriestSanctuaryOff : NO_SOUND);
    return;
  }
  play(lookup(UNIT_PROP_REMOVED, propertyName));
}

// ---- looping sounds ----

std::int32_t SoundConst::playProjectileCycle(const std::string& projectile,
                                             veltmark::core::VltDisposableObject& owner) {
  const SoundId id = lookup(PROJECTILE_CYCLE, projectile);
  // Leaves before a channel is requested, so NO_SOUND is not sent into the looping path.
  if (id == NO_SOUND) return NO_CHANNEL;
  return createGameCycleSound(id, owner);
}

std::int32_t SoundConst::playUnitPhaseSoundCycle(const std::string& unit,
                                                 veltmark::core::VltDisposableObject& owner) {
  // Only the drill master has a phase loop. For any other unit the caller gets NO_CHANNEL and the
  // owner gains no slot.
  if (unit != Sub::dwarfDrillMaster) return NO_CHANNEL;
  // The start sound plays once, and the loop begins in the same call without waiting for it to
  // end. Only the loop's channel is returned, so stopping that channel does not cut the start
  // sound.
  play(SoundId::AbilityDrillStart);
  return createGameCycleSound(SoundId::AbilityDrill, owner);
}

// Ends a phase loop before its owner is disposed. It takes the id that playUnitPhaseSoundCycle
// returned; the unit's name is not needed, as the channel id alone picks the loop.
void SoundConst::stopUnitPhaseSoundCycle(const std::string& /*unit*/, std::int32_t channelId) {
  // Every phase cycle is started on the gameplay manager; stopping it on the
  // interface manager would stop an unrelated interface sound that happens
  // to have the same channel id.
  get_instance().ref_router->get_gameManager()->stopInstance(channelId);
}

}  // namespace media
