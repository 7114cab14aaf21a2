#include "media/SoundConst.h"

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "media/MediaLock.h"
#include "platform/Random.h"
#include "veltmark/core/VltDisposableObject.h"

namespace media {
namespace {

constexpr const char* ERROR_NO_SOUND_INSTANCE =
    "You must call 'SoundConst::create' before using 'SoundConst'.";

constexpr std::int32_t NO_SOUND = -1;
// Looping plays pass this count; any non-zero value loops.
constexpr std::int32_t SOUND_LOOP = 999999;

// The window sounds of the seized buildings have ids but no file in the sound
// table: these buildings open silently.
constexpr std::int32_t WINDOW_TOWN_SEIZED = 407;
constexpr std::int32_t WINDOW_CASTLE_SEIZED = 409;
constexpr std::int32_t WINDOW_HIDDEN_VILLAGE_SEIZED = 416;
constexpr std::int32_t WINDOW_ACADEMY_SEIZED = 418;
constexpr std::int32_t WINDOW_STRONGHOLD_SEIZED = 421;
constexpr std::int32_t WINDOW_LIGHTHOUSE_SEIZED = 423;

using IdTable = std::map<std::string, std::int32_t, std::less<>>;
using NameSet = std::set<std::string, std::less<>>;

std::int32_t lookup(const IdTable& table, std::string_view name) {
  auto it = table.find(name);
  return it == table.end() ? NO_SOUND : it->second;
}

// Subtype tables of the events, each as the game's design lists them.
const IdTable GUN_FIRE{{"generalProtectGun", SoundId::AbilityGeneralProtect},
                       {"kingSmokeMissilesGun", SoundId::ShotFlagshipMortar},
                       {"smokeMissilesGun", SoundId::ShotFlagshipMortar},
                       {"templarHolyGun", SoundId::AbilityTemplarConsecration}};

const IdTable PROJECTILE_CREATED{
    {"bunkerDenBullet", SoundId::DenArrow},
    {"denArrow", SoundId::DenArrow},
    {"denArrow2", SoundId::DenArrow},
    {"snipersDenArrow", SoundId::DenArrow},
    {"ballistaDenBolt", SoundId::ShotBallista},
    {"catapultDenShell", SoundId::ShotCatapult},
    {"rocketDenMissile", SoundId::ShotRocket},
    {"chillingCryptCharge", SoundId::RechargeCrypt},
    {"chillingCryptOrb", SoundId::RechargeCrypt},
    {"cryptCharge", SoundId::RechargeCrypt},
    {"cryptCharge2", SoundId::RechargeCrypt},
    {"cryptOfSplittingSoulsCharge", SoundId::RechargeCrypt},
    {"dreadfulCryptCharge", SoundId::RechargeCrypt},
    {"energyCryptCharge", SoundId::RechargeCrypt},
    {"graveyardCharge", SoundId::RechargeCrypt},
    {"iceCryptOrb", SoundId::RechargeCrypt},
    {"energyMineCharge", SoundId::ShotLightning},
    {"templeOfBeholderEye", SoundId::ShotBeholder},
    {"templeOfInfernoMissile", SoundId::ShotInferno},
    {"capture", SoundId::SpellCutOutBuilding},
    {"monkHealMissile", SoundId::AbilityMonkHeal},
    {"bardSprintMissile", SoundId::AbilityBardSong},
    {"smokeBomb", SoundId::AbilityEngineerThrow},
    {"templarSword", SoundId::AbilityHighPriestSwordTake},
    {"flagshipMortarBomb", SoundId::ShotFlagshipMortar},
    {"flagshipReturnBomb", SoundId::ShotTavern_1726},
    {"beerBarrel", SoundId::ShotTavern_1801},
    {"beerBarrel2", SoundId::ShotTavern_1801},
    {"dwarfSapperMissile", SoundId::ShotTavern_1801},
    {"tavernBottleMissile", SoundId::ShotTavern_1801},
    {"tavernFoodMissile", SoundId::ShotTavern_1801},
};

const IdTable PROJECTILE_LAUNCHED{
    {"chillingCryptCharge", SoundId::ShotCrypt},
    {"cryptCharge", SoundId::ShotCrypt},
    {"cryptCharge2", SoundId::ShotCrypt},
    {"graveyardCharge", SoundId::ShotCrypt},
    {"chillingCryptOrb", SoundId::ShotSnowOrb},
    {"iceCryptOrb", SoundId::ShotSnowOrb},
    {"cryptOfSplittingSoulsCharge", SoundId::ShotDreadfulCrypt},
    {"cryptOfSplittingSoulsSplinter", SoundId::ShotDreadfulCrypt},
    {"dreadfulCryptCharge", SoundId::ShotDreadfulCrypt},
    {"energyCryptCharge", SoundId::ShotLightning},
};

const IdTable HIT{
    {"ballistaDenBolt", SoundId::Blast},
    {"catapultDenShell", SoundId::Blast},
    {"rocketDenMissile", SoundId::Blast},
    {"kingPartMissile", SoundId::Blast},
    {"catapultDenShrapnel", SoundId::BlastSmall},
    {"denArrow", SoundId::Hit_Arrow},
    {"denArrow2", SoundId::Hit_Arrow},
    {"snipersDenArrow", SoundId::Hit_Arrow},
    {"chillingCryptOrb", SoundId::HitSnowOrb},
    {"iceCryptOrb", SoundId::HitSnowOrb},
    {"chillingCryptCharge", SoundId::Hit_Charge},
    {"cryptCharge", SoundId::Hit_Charge},
    {"cryptCharge2", SoundId::Hit_Charge},
    {"dreadfulCryptCharge", SoundId::Hit_Charge_Fear},
    {"templeBeam", SoundId::Hit_Fire_Small},
    {"templeBeam2", SoundId::Hit_Fire_Small},
    {"templeOfBeholderEye", SoundId::Hit_Fire_Small},
    {"templeOfManyEyesBeam", SoundId::Hit_Fire_Small},
    {"templeOfIfritRay", SoundId::Hit_Fire_Large},
    {"meteor", SoundId::MeteorHit},
    {"gemReturn", SoundId::GemReturn_Hit},
    {"smokeBomb", SoundId::HitSmokeBomb},
    {"beerBarrel", SoundId::AbilityDiverEmerge},
    {"beerBarrel2", SoundId::AbilityDiverEmerge},
    {"smugglerSummonMissile2", SoundId::AbilitySmugglerBoxBreak},
    {"templarSword", SoundId::AbilityHighPriestSwordHit},
    {"dwarfSapperMissile", SoundId::BlastFlagshipMortar},
    {"flagshipReturnBomb", SoundId::BlastFlagshipMortar},
    {"smokeMissilesRocket", SoundId::BlastFlagshipMortar},
    {"scrollNovaMissile", SoundId::ScrollLightning},
    {"dwarfWorkerMissile", SoundId::AbilityDurablePick},
};

const IdTable UNIT_FLYING_UP{
    {"chicken", SoundId::AbilityDruidFlyUp},        {"eagleDruid", SoundId::AbilityDruidFlyUp},
    {"kiteDruid", SoundId::AbilityDruidFlyUp},      {"valkyrie", SoundId::AbilityDruidFlyUp},
    {"diver", SoundId::AbilityDiverDive},           {"ironGuard", SoundId::AbilityIronGuardFlyUp},
    {"ironGuard3", SoundId::AbilityIronGuardFlyUp}, {"ironGuardInvisible", SoundId::AbilityIronGuardFlyUp}};

const IdTable UNIT_TRANSFORMED{{"amazonPhase2", SoundId::AbilityAmazonCharm},
                               {"archmage2", SoundId::AbilityArchmageTransformBack},
                               {"dwarfSoldier2", SoundId::AbilityBerserkTransform},
                               {"dwarfSoldier3", SoundId::AbilityKnightArmorBreak},
                               {"knightPhase2", SoundId::AbilityKnightArmorBreak},
                               {"flagship", SoundId::AbilityFlagshipEmerge},
                               {"flagshipBottomEmergence", SoundId::AbilityFlagshipExplosion},
                               {"flagshipDive", SoundId::AbilityFlagshipDive},
                               {"generalDefeated", SoundId::AbilityGeneralDefeat},
                               {"king3", SoundId::AbilityKingExplosion}};

const IdTable ITEM_CREATED{{"archDruidEgg1", SoundId::AbilityArchDruidThrowEgg},
                           {"archDruidEgg2", SoundId::AbilityArchDruidThrowEgg},
                           {"archDruidEgg3", SoundId::AbilityArchDruidThrowEgg},
                           {"kingPart", SoundId::AbilityKingPartLost},
                           {"queenCrystal", SoundId::AbilityQueenCrystalAppear}};

const IdTable ITEM_PICKED_UP{{"archDruidEgg1", SoundId::AbilityArchDruidEggBreak},
                             {"archDruidEgg2", SoundId::AbilityArchDruidEggBreak},
                             {"archDruidEgg3", SoundId::AbilityArchDruidEggBreak},
                             {"goldCoin", SoundId::Coins_Collect},
                             {"treasureChest", SoundId::Coins_Collect},
                             {"manaPotion", SoundId::ItemManaPotion},
                             {"skull", SoundId::ItemSkull},
                             {"scrollNova", SoundId::ItemScroll},
                             {"scrollPolymorph", SoundId::ItemScroll},
                             {"scrollRoots", SoundId::ItemScroll}};

const IdTable ITEM_SELF_DESTROYED{{"archDruidEgg1", SoundId::AbilityArchDruidEggHatch},
                                  {"archDruidEgg2", SoundId::AbilityArchDruidEggHatch},
                                  {"archDruidEgg3", SoundId::AbilityArchDruidEggHatch},
                                  {"flagshipBomb", SoundId::BlastFlagshipMortar},
                                  {"queenCrystal", SoundId::AbilityQueenCrystalShatter}};

const IdTable PROJECTILE_CYCLE{
    {"templeBeam", SoundId::ShotDemonFire},           {"templeBeam2", SoundId::ShotDemonFire},
    {"templeOfManyEyesBeam", SoundId::ShotDemonFire}, {"templeOfBeholderEye", SoundId::ShotBeholderCycle},
    {"templeOfBlackSunWave", SoundId::shotHellfire},  {"templeOfIfritRay", SoundId::IfritSound}};

const IdTable BUILDING_BY_ORIGINAL{{"academy", SoundId::WindowAcademy},
                                   {"castle", SoundId::WindowCastle},
                                   {"elevator", SoundId::ShowWinElevator},
                                   {"fort", SoundId::WindowStronghold},
                                   {"goldMineBuilding", SoundId::WindowGoldMine},
                                   {"graveyard", SoundId::WindowGraveyardEvil},
                                   {"hiddenVillage", SoundId::WindowHiddenVillage},
                                   {"lighthouse", SoundId::WindowLighthouseGood},
                                   {"manaPoolBuilding", SoundId::WindowManaPool},
                                   {"sacredStoneBuilding", SoundId::WindowSacredStone},
                                   {"ship", SoundId::WindowPirateShip},
                                   {"supplyDepot", SoundId::ShowWinSupplyDepot},
                                   {"tavern", SoundId::WindowTavernGood},
                                   {"town", SoundId::WindowTown}};

const IdTable BUILDING_BY_SUBTYPE{{"academy5", WINDOW_ACADEMY_SEIZED},
                                  {"castle5", WINDOW_CASTLE_SEIZED},
                                  {"fort5", WINDOW_STRONGHOLD_SEIZED},
                                  {"graveyard", SoundId::WindowGraveyardGood},
                                  {"hiddenVillage5", WINDOW_HIDDEN_VILLAGE_SEIZED},
                                  {"lighthouse5", WINDOW_LIGHTHOUSE_SEIZED},
                                  {"lighthouse6", WINDOW_LIGHTHOUSE_SEIZED},
                                  {"lighthouse7", WINDOW_LIGHTHOUSE_SEIZED},
                                  {"tavern4", SoundId::WindowTavernNeutral},
                                  {"tavern5", SoundId::WindowTavernEvil},
                                  {"tavern6", SoundId::WindowTavernEvil},
                                  {"tavern7", SoundId::WindowTavernEvil},
                                  {"town5", WINDOW_TOWN_SEIZED}};

const IdTable TOWER_PROP_ADDED{{"consecration", SoundId::TowerConsecration}};
const IdTable UNIT_PROP_TRIGGERED{{"heal", SoundId::StatusHeal},
                                  {"wizardCharging", SoundId::AbilityWizardCharge}};
const IdTable UNIT_PROP_ADDED{{"entangle", SoundId::StatusOnStasis},
                              {"lichKingFreeze", SoundId::StatusOnFrozen},
                              {"magicArmor", SoundId::StatusOnMagicArmor},
                              {"sprint", SoundId::StatusOnSprint},
                              {"transformToChicken", SoundId::ChickenStart}};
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

const NameSet ARMORED{"dwarfDrillMaster", "dwarfSoldier2",      "general", "generalDefeated", "ironGuard",
                      "ironGuard3",       "ironGuardInvisible", "king",    "king2",           "knight",
                      "templar",          "templarMinion"};

const IdTable UNIT_KINDS{
    {"amazon", SoundConst::UNIT_KIND_FEMALE},
    {"amazonPhase2", SoundConst::UNIT_KIND_FEMALE},
    {"amazonPhase3", SoundConst::UNIT_KIND_FEMALE},
    {"priestess", SoundConst::UNIT_KIND_FEMALE},
    {"queen", SoundConst::UNIT_KIND_FEMALE},
    {"queen2", SoundConst::UNIT_KIND_FEMALE},
    {"queenSing", SoundConst::UNIT_KIND_FEMALE},
    {"queenSmash", SoundConst::UNIT_KIND_FEMALE},
    {"valkyrie", SoundConst::UNIT_KIND_FEMALE},
    {"tree", SoundConst::UNIT_KIND_WOOD},
    {"archmageThunder", SoundConst::UNIT_KIND_ELEMENTAL},
    {"archmageWater", SoundConst::UNIT_KIND_ELEMENTAL},
    {"thunderElemental", SoundConst::UNIT_KIND_ELEMENTAL},
    {"thunderElementalMinion", SoundConst::UNIT_KIND_ELEMENTAL},
    {"waterElemental", SoundConst::UNIT_KIND_ELEMENTAL},
    {"waterElementalMinion", SoundConst::UNIT_KIND_ELEMENTAL},
    {"chicken", SoundConst::UNIT_KIND_CHICKEN},
    {"dwarfDrillMaster", SoundConst::UNIT_KIND_METAL},
    {"ironGuard", SoundConst::UNIT_KIND_METAL},
    {"ironGuard3", SoundConst::UNIT_KIND_METAL},
    {"ironGuardInvisible", SoundConst::UNIT_KIND_METAL},
    {"parrot", SoundConst::UNIT_KIND_BIRD},
    {"monkey", SoundConst::UNIT_KIND_MONKEY},
    {"flagship", SoundConst::UNIT_KIND_SHIP},
    {"flagshipBottom", SoundConst::UNIT_KIND_SHIP},
    {"flagshipBottomEmergence", SoundConst::UNIT_KIND_SHIP},
    {"flagshipDive", SoundConst::UNIT_KIND_SHIP},
    {"flagshipNormal", SoundConst::UNIT_KIND_SHIP},
};

void play(std::int32_t id) { SoundConst::playSoundID(id); }
void playRandom(const std::vector<std::int32_t>& ids) {
  SoundConst::playSoundID(SoundConst::chooseRandomId(ids));
}

}  // namespace

SoundConst::SoundConst(std::shared_ptr<ISoundManager> guiManager, std::shared_ptr<ISoundManager> gameManager)
    : m_guiSndManager(std::move(guiManager)), m_gameSndManager(std::move(gameManager)) {}

// ---- life cycle and routing ----

void SoundConst::create(std::shared_ptr<ISoundManager> guiManager,
                        std::shared_ptr<ISoundManager> gameManager) {
  m_instance = std::make_shared<SoundConst>(std::move(guiManager), std::move(gameManager));
}

SoundConst& SoundConst::get_instance() {
  if (!m_instance) throw std::runtime_error(ERROR_NO_SOUND_INSTANCE);
  return *m_instance;
}

void SoundConst::destroy() { m_instance.reset(); }

void SoundConst::process(double dt) {
  SoundConst& self = get_instance();
  self.m_gameSndManager->process(dt);
  self.m_guiSndManager->process(dt);
}

std::shared_ptr<SoundConst::ISoundManager> SoundConst::getSoundManager(std::int32_t id) {
  SoundConst& self = get_instance();
  return id > GUI_SOUND_LIMIT ? self.m_gameSndManager : self.m_guiSndManager;
}

std::int32_t SoundConst::playSoundID(std::int32_t id, std::int32_t loop) {
  if (MediaLock::isLocked()) return NO_SOUND;
  return getSoundManager(id)->play(id, loop);
}

void SoundConst::stopSound(std::int32_t soundId, std::int32_t channelId) {
  getSoundManager(soundId)->stopInstance(channelId);
}

void SoundConst::clearSounds() { get_instance().m_gameSndManager->clear(); }

std::int32_t SoundConst::createGameCycleSound(std::int32_t id, veltmark::core::VltDisposableObject& owner) {
  // Nothing plays while media are locked, and headless runs have no facade.
  if (MediaLock::isLocked()) return NO_SOUND;
  const std::shared_ptr<ISoundManager> manager = getSoundManager(id);
  if (manager != get_instance().m_gameSndManager) return NO_SOUND;
  const std::int32_t channelId = playSoundID(id, SOUND_LOOP);
  if (channelId == NO_SOUND) return NO_SOUND;
  if (owner.get_disposed() || owner.signalDisposed.isDisposed()) {
    // Its owner is already gone: nothing would ever stop the loop.
    manager->stopInstance(channelId);
    return NO_SOUND;
  }
  // The loop is stopped on the manager that started it, even if this
  // facade is replaced meanwhile.
  std::weak_ptr<ISoundManager> weakManager = manager;
  owner.signalDisposed.addSlot(veltmark::signal::VltSlot<veltmark::core::VltDisposableObject*>::closure(
      [weakManager, channelId](veltmark::core::VltDisposableObject*) {
        if (auto started = weakManager.lock()) started->stopInstance(channelId);
      }));
  return channelId;
}

// ---- volume, switch and lock ----

double SoundConst::get_volume() { return m_volume; }

double SoundConst::set_volume(double v) {
  m_volume = v;
  SoundConst& self = get_instance();
  self.m_gameSndManager->set_masterVolume(v);
  self.m_guiSndManager->set_masterVolume(v);
  return v;
}

bool SoundConst::get_enable() { return get_instance().m_guiSndManager->get_masterVolume() > SILENT_VOLUME; }

bool SoundConst::set_enable(bool on) {
  SoundConst& self = get_instance();
  self.m_guiSndManager->set_masterVolume(on ? m_volume : SILENT_VOLUME);
  if (self.m_lockGamplaySounds) {
    self.m_gameSndManager->set_masterVolume(SILENT_VOLUME);
  } else {
    enableGamplaySoundSound(on);
  }
  self.signalSwitchOnOff.dispatch(on);
  return on;
}

void SoundConst::enableGamplaySoundSound(bool on) {
  get_instance().m_gameSndManager->set_masterVolume(on ? m_volume : SILENT_VOLUME);
}

bool SoundConst::get_lockGamplaySounds() { return get_instance().m_lockGamplaySounds; }

bool SoundConst::set_lockGamplaySounds(bool lock) {
  SoundConst& self = get_instance();
  self.m_lockGamplaySounds = lock;
  if (lock) {
    self.m_gameSndManager->set_masterVolume(SILENT_VOLUME);
  } else {
    enableGamplaySoundSound(get_enable());
  }
  return lock;
}

// ---- utilities ----

std::int32_t SoundConst::chooseRandomId(const std::vector<std::int32_t>& ids) {
  const auto index =
      static_cast<std::size_t>(std::floor(platform::random() * static_cast<double>(ids.size())));
  return index < ids.size() ? ids[index] : 0;
}

bool SoundConst::unitIsArmored(const std::string& unitSubtype) { return ARMORED.count(unitSubtype) != 0; }

std::vector<SoundConst::KeyedNames> SoundConst::keyedNames() {
  const auto keys = [](const auto& table) {
    std::vector<std::string> names;
    for (const auto& entry : table) {
      if constexpr (std::is_same_v<std::decay_t<decltype(table)>, NameSet>) {
        names.push_back(entry);
      } else {
        names.push_back(entry.first);
      }
    }
    return names;
  };
  return {{"GUN_FIRE", "gun", keys(GUN_FIRE)},
          {"PROJECTILE_CREATED", "projectile", keys(PROJECTILE_CREATED)},
          {"PROJECTILE_LAUNCHED", "projectile", keys(PROJECTILE_LAUNCHED)},
          {"HIT", "projectile", keys(HIT)},
          {"PROJECTILE_CYCLE", "projectile", keys(PROJECTILE_CYCLE)},
          {"UNIT_FLYING_UP", "unit", keys(UNIT_FLYING_UP)},
          {"UNIT_TRANSFORMED", "unit", keys(UNIT_TRANSFORMED)},
          {"ARMORED", "unit", keys(ARMORED)},
          {"UNIT_KINDS", "unit", keys(UNIT_KINDS)},
          {"ITEM_CREATED", "item", keys(ITEM_CREATED)},
          {"ITEM_PICKED_UP", "item", keys(ITEM_PICKED_UP)},
          {"ITEM_SELF_DESTROYED", "item", keys(ITEM_SELF_DESTROYED)},
          {"BUILDING_BY_ORIGINAL", "building", keys(BUILDING_BY_ORIGINAL)},
          {"BUILDING_BY_SUBTYPE", "building", keys(BUILDING_BY_SUBTYPE)},
          {"TOWER_PROP_ADDED", "property", keys(TOWER_PROP_ADDED)},
          {"UNIT_PROP_TRIGGERED", "property", keys(UNIT_PROP_TRIGGERED)},
          {"UNIT_PROP_ADDED", "property", keys(UNIT_PROP_ADDED)},
          {"UNIT_PROP_REMOVED", "property", keys(UNIT_PROP_REMOVED)}};
}

std::int32_t SoundConst::determineUnitKind(const std::string& unitSubtype, bool inAir) {
  if (inAir && (unitSubtype == "eagleDruid" || unitSubtype == "kiteDruid")) return UNIT_KIND_BIRD;
  const std::int32_t kind = lookup(UNIT_KINDS, unitSubtype);
  return kind == NO_SOUND ? UNIT_KIND_MALE : kind;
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

void SoundConst::playShowWindow(std::int32_t kind) { play(kind == 1 ? SoundId::Letter_Show : NO_SOUND); }
void SoundConst::playHideWindow(std::int32_t kind) { play(kind == 1 ? SoundId::Letter_Hide : NO_SOUND); }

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
  static const IdTable BY_RACE{{"Orcs", SoundId::BuildTowerOrcs},
                               {"Undead", SoundId::BuildTowerUndeads},
                               {"Demons", SoundId::BuildTowerDemons}};
  play(lookup(BY_RACE, race));
}

void SoundConst::playOpenTowerSound(const std::string& race) {
  static const IdTable BY_RACE{{"Orcs", SoundId::WindowTowerOrcs},
                               {"Undead", SoundId::WindowTowerUndead},
                               {"Demons", SoundId::WindowTowerDemons}};
  play(lookup(BY_RACE, race));
}

void SoundConst::playOpenBuildingSound(const std::string& originalSubName, const std::string& subName) {
  std::int32_t id = lookup(BUILDING_BY_ORIGINAL, originalSubName);
  const std::int32_t upgraded = lookup(BUILDING_BY_SUBTYPE, subName);
  if (upgraded != NO_SOUND) id = upgraded;
  play(id);
}

void SoundConst::playBuildingSeized(const std::string& buildingSubtype) {
  play(SoundId::BuildingSeized);
  if (buildingSubtype == "ship2") play(SoundId::Building_Seize_Ship);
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
  if (projectile == "tavernBottleMissile") {
    playRandom({SoundId::Hit_Tavern_Bottle_1, SoundId::Hit_Tavern_Bottle_2});
    return;
  }
  play(lookup(HIT, projectile));
}

// ---- units and items ----

void SoundConst::playUnitHit(const std::string& unit, bool inAir) {
  if (unitIsArmored(unit)) {
    playRandom(SNDS_DAMAGE_METAL);
    return;
  }
  switch (determineUnitKind(unit, inAir)) {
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
      playRandom(SNDS_DEATH_BIRD);
      break;
    case UNIT_KIND_METAL:
      play(SoundId::Death_Robot_1);
      break;
    case UNIT_KIND_MONKEY:
      play(SoundId::Death_Monkey_1);
      break;
    case UNIT_KIND_SHIP:
      play(SoundId::AbilityFlagshipExplosion);
      break;
    default:  // birds die silently
      play(NO_SOUND);
      break;
  }
}

void SoundConst::playUnitEscaped(const std::string& unit) {
  switch (determineUnitKind(unit, false)) {
    case UNIT_KIND_MALE:
      playRandom(SNDS_ESCAPE_MALE);
      break;
    case UNIT_KIND_FEMALE:
      playRandom(SNDS_ESCAPE_FEMALE);
      break;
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
  play(unit == "flagship" ? SoundId::AbilityFlagshipEmerge : NO_SOUND);
}
void SoundConst::playUnitLanding(const std::string& unit) {
  play(unit == "diver" ? SoundId::AbilityDiverEmerge : NO_SOUND);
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
  if (!propertyName) return;
  const std::string& name = *propertyName;
  if (name == "fear") {
    playUnitScared(subName, inAir);
    return;
  }
  std::int32_t id = lookup(UNIT_PROP_ADDED, name);
  if (name == "callUnits") {
    static const IdTable CALLERS{{"dendrologist", SoundId::AbilityTreeSummon},
                                 {"general", SoundId::AbilityGeneralCall},
                                 {"highPriest", SoundId::AbilityHighPriestSanctuaryOn}};
    id = subName == "king" ? SoundId::AbilityKingTeleport : lookup(CALLERS, originalSubName);
  } else if (name == "invisibility") {
    static const IdTable INVISIBLE{{"ironGuard", SoundId::AbilityIronGuardInvisible},
                                   {"ninja", SoundId::AbilityNinjaInvisible}};
    id = lookup(INVISIBLE, originalSubName);
  } else if (name == "magic_protection") {
    id = originalSubName == "berserk" ? SoundId::AbilityBerserkTransform : NO_SOUND;
  }
  play(id);
}

void SoundConst::playUnitPropTriggered(const std::string& propertyName) {
  play(lookup(UNIT_PROP_TRIGGERED, propertyName));
}

void SoundConst::playUnitPropRemoved(const std::string& propertyName, const std::string& originalSubName) {
  if (propertyName == "invulnerability") {
    play(originalSubName == "highPriest" ? SoundId::AbilityHighPriestSanctuaryOff : NO_SOUND);
    return;
  }
  play(lookup(UNIT_PROP_REMOVED, propertyName));
}

// ---- looping sounds ----

std::int32_t SoundConst::playProjectileCycle(const std::string& projectile,
                                             veltmark::core::VltDisposableObject& owner) {
  const std::int32_t id = lookup(PROJECTILE_CYCLE, projectile);
  if (id == NO_SOUND) return NO_SOUND;
  return createGameCycleSound(id, owner);
}

std::int32_t SoundConst::playUnitPhaseSoundCycle(const std::string& unit,
                                                 veltmark::core::VltDisposableObject& owner) {
  if (unit != "dwarfDrillMaster") return NO_SOUND;
  play(SoundId::AbilityDrillStart);
  return createGameCycleSound(SoundId::AbilityDrill, owner);
}

void SoundConst::stopUnitPhaseSoundCycle(const std::string& /*unit*/, std::int32_t channelId) {
  // Every phase cycle is started on the gameplay manager; stopping it on the
  // interface manager would stop an unrelated interface sound that happens
  // to have the same channel id.
  get_instance().m_gameSndManager->stopInstance(channelId);
}

}  // namespace media
