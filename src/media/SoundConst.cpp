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

using IdTable = std::map<std::string, std::int32_t, std::less<>>;
using NameSet = std::set<std::string, std::less<>>;

std::int32_t lookup(const IdTable& table, std::string_view name) {
  auto it = table.find(name);
  return it == table.end() ? NO_SOUND : it->second;
}

// Subtype tables of the events, each as the game's design lists them.
const IdTable GUN_FIRE{{"generalProtectGun", 1702},
                       {"kingSmokeMissilesGun", 1724},
                       {"smokeMissilesGun", 1724},
                       {"templarHolyGun", 1611}};

const IdTable PROJECTILE_CREATED{
    {"bunkerDenBullet", 601},
    {"denArrow", 601},
    {"denArrow2", 601},
    {"snipersDenArrow", 601},
    {"ballistaDenBolt", 602},
    {"catapultDenShell", 603},
    {"rocketDenMissile", 604},
    {"chillingCryptCharge", 701},
    {"chillingCryptOrb", 701},
    {"cryptCharge", 701},
    {"cryptCharge2", 701},
    {"cryptOfSplittingSoulsCharge", 701},
    {"dreadfulCryptCharge", 701},
    {"energyCryptCharge", 701},
    {"graveyardCharge", 701},
    {"iceCryptOrb", 701},
    {"energyMineCharge", 705},
    {"templeOfBeholderEye", 802},
    {"templeOfInfernoMissile", 805},
    {"capture", 902},
    {"monkHealMissile", 1602},
    {"bardSprintMissile", 1603},
    {"smokeBomb", 1609},
    {"templarSword", 1705},
    {"flagshipMortarBomb", 1724},
    {"flagshipReturnBomb", 1726},
    {"beerBarrel", 1801},
    {"beerBarrel2", 1801},
    {"dwarfSapperMissile", 1801},
    {"tavernBottleMissile", 1801},
    {"tavernFoodMissile", 1801},
};

const IdTable PROJECTILE_LAUNCHED{
    {"chillingCryptCharge", 702},
    {"cryptCharge", 702},
    {"cryptCharge2", 702},
    {"graveyardCharge", 702},
    {"chillingCryptOrb", 703},
    {"iceCryptOrb", 703},
    {"cryptOfSplittingSoulsCharge", 704},
    {"cryptOfSplittingSoulsSplinter", 704},
    {"dreadfulCryptCharge", 704},
    {"energyCryptCharge", 705},
};

const IdTable HIT{
    {"ballistaDenBolt", 605},
    {"catapultDenShell", 605},
    {"rocketDenMissile", 605},
    {"kingPartMissile", 605},
    {"catapultDenShrapnel", 606},
    {"denArrow", 607},
    {"denArrow2", 607},
    {"snipersDenArrow", 607},
    {"chillingCryptOrb", 706},
    {"iceCryptOrb", 706},
    {"chillingCryptCharge", 707},
    {"cryptCharge", 707},
    {"cryptCharge2", 707},
    {"dreadfulCryptCharge", 708},
    {"templeBeam", 807},
    {"templeBeam2", 807},
    {"templeOfBeholderEye", 807},
    {"templeOfManyEyesBeam", 807},
    {"templeOfIfritRay", 808},
    {"meteor", 906},
    {"gemReturn", 912},
    {"smokeBomb", 1610},
    {"beerBarrel", 1618},
    {"beerBarrel2", 1618},
    {"smugglerSummonMissile2", 1619},
    {"templarSword", 1706},
    {"dwarfSapperMissile", 1725},
    {"flagshipReturnBomb", 1725},
    {"smokeMissilesRocket", 1725},
    {"scrollNovaMissile", 2005},
    {"dwarfWorkerMissile", 2101},
};

const IdTable UNIT_FLYING_UP{
    {"chicken", 1604}, {"eagleDruid", 1604}, {"kiteDruid", 1604},  {"valkyrie", 1604},
    {"diver", 1617},   {"ironGuard", 1614},  {"ironGuard3", 1614}, {"ironGuardInvisible", 1614}};

const IdTable UNIT_TRANSFORMED{{"amazonPhase2", 1615},
                               {"archmage2", 1714},
                               {"dwarfSoldier2", 1616},
                               {"dwarfSoldier3", 1601},
                               {"knightPhase2", 1601},
                               {"flagship", 1722},
                               {"flagshipBottomEmergence", 1727},
                               {"flagshipDive", 1723},
                               {"generalDefeated", 1703},
                               {"king3", 1716}};

const IdTable ITEM_CREATED{{"archDruidEgg1", 1710},
                           {"archDruidEgg2", 1710},
                           {"archDruidEgg3", 1710},
                           {"kingPart", 1717},
                           {"queenCrystal", 1719}};

const IdTable ITEM_PICKED_UP{{"archDruidEgg1", 1711}, {"archDruidEgg2", 1711}, {"archDruidEgg3", 1711},
                             {"goldCoin", 2001},      {"treasureChest", 2001}, {"manaPotion", 2002},
                             {"skull", 2003},         {"scrollNova", 2004},    {"scrollPolymorph", 2004},
                             {"scrollRoots", 2004}};

const IdTable ITEM_SELF_DESTROYED{{"archDruidEgg1", 1712},
                                  {"archDruidEgg2", 1712},
                                  {"archDruidEgg3", 1712},
                                  {"flagshipBomb", 1725},
                                  {"queenCrystal", 1720}};

const IdTable PROJECTILE_CYCLE{{"templeBeam", 801},           {"templeBeam2", 801},
                               {"templeOfManyEyesBeam", 801}, {"templeOfBeholderEye", 803},
                               {"templeOfBlackSunWave", 806}, {"templeOfIfritRay", 804}};

const IdTable BUILDING_BY_ORIGINAL{{"academy", 417},
                                   {"castle", 408},
                                   {"elevator", 2107},
                                   {"fort", 420},
                                   {"goldMineBuilding", 404},
                                   {"graveyard", 414},
                                   {"hiddenVillage", 415},
                                   {"lighthouse", 422},
                                   {"manaPoolBuilding", 405},
                                   {"sacredStoneBuilding", 419},
                                   {"ship", 424},
                                   {"supplyDepot", 2108},
                                   {"tavern", 410},
                                   {"town", 406}};

const IdTable BUILDING_BY_SUBTYPE{{"academy5", 418},    {"castle5", 409},        {"fort5", 421},
                                  {"graveyard", 413},   {"hiddenVillage5", 416}, {"lighthouse5", 423},
                                  {"lighthouse6", 423}, {"lighthouse7", 423},    {"tavern4", 411},
                                  {"tavern5", 412},     {"tavern6", 412},        {"tavern7", 412},
                                  {"town5", 407}};

const IdTable TOWER_PROP_ADDED{{"consecration", 1612}};
const IdTable UNIT_PROP_TRIGGERED{{"heal", 1510}, {"wizardCharging", 1607}};
const IdTable UNIT_PROP_ADDED{{"entangle", 1505},
                              {"lichKingFreeze", 1501},
                              {"magicArmor", 1511},
                              {"sprint", 1507},
                              {"transformToChicken", 1503}};
const IdTable UNIT_PROP_REMOVED{
    {"archDruidTransform", 1708}, {"archmageTransform", 1713}, {"entangle", 1506},
    {"invisibility", 1509},       {"lichKingFreeze", 1502},    {"magicArmor", 1512},
    {"queenTransform", 1718},     {"queenTransform2", 1721},   {"sprint", 1508},
    {"transformToChicken", 1504}};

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

void SoundConst::playClick() { play(101); }
void SoundConst::playBadgeUnlocked() { play(102); }
void SoundConst::playRankUp() { play(103); }
void SoundConst::playNotifyGrimoralia() { play(106); }
void SoundConst::playMissionCompleteSound() { play(201); }
void SoundConst::playMissionFailed() { play(202); }
void SoundConst::playMissionOverChainRing() { play(203); }
void SoundConst::playMissionOverLineShow() { play(204); }
void SoundConst::playMissionOverRatingBronze() { play(205); }
void SoundConst::playMissionOverRatingSilver() { play(206); }
void SoundConst::playMissionOverRatingGold() { play(207); }
void SoundConst::playMissionOverRatingGoldPlus() { play(208); }

void SoundConst::playShowWindow(std::int32_t kind) { play(kind == 1 ? 110 : NO_SOUND); }
void SoundConst::playHideWindow(std::int32_t kind) { play(kind == 1 ? 111 : NO_SOUND); }

void SoundConst::playGrandSpellActivated(std::int32_t kind) {
  switch (kind) {
    case 1:
      play(909);
      break;
    case 2:
      play(908);
      break;
    case 3:
      play(910);
      break;
    case 4:
      play(911);
      break;
    default:
      play(NO_SOUND);
      break;
  }
}

void SoundConst::playBuildSound(const std::string& race) {
  static const IdTable BY_RACE{{"Orcs", 501}, {"Undead", 502}, {"Demons", 503}};
  play(lookup(BY_RACE, race));
}

void SoundConst::playOpenTowerSound(const std::string& race) {
  static const IdTable BY_RACE{{"Orcs", 401}, {"Undead", 402}, {"Demons", 403}};
  play(lookup(BY_RACE, race));
}

void SoundConst::playOpenBuildingSound(const std::string& originalSubName, const std::string& subName) {
  std::int32_t id = lookup(BUILDING_BY_ORIGINAL, originalSubName);
  const std::int32_t upgraded = lookup(BUILDING_BY_SUBTYPE, subName);
  if (upgraded != NO_SOUND) id = upgraded;
  play(id);
}

void SoundConst::playBuildingSeized(const std::string& buildingSubtype) {
  play(903);
  if (buildingSubtype == "ship2") play(907);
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
    playRandom({1803, 1804});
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
      play(1109);
      break;
    case UNIT_KIND_CHICKEN:
      playRandom(SNDS_DEATH_BIRD);
      break;
    case UNIT_KIND_METAL:
      play(1112);
      break;
    case UNIT_KIND_MONKEY:
      play(1113);
      break;
    case UNIT_KIND_SHIP:
      play(1727);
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
      play(1305);
      break;
    case UNIT_KIND_BIRD:
      play(1308);
      break;
    case UNIT_KIND_MONKEY:
      play(1309);
      break;
    default:  // ships escape silently
      play(NO_SOUND);
      break;
  }
}

void SoundConst::playUnitScared(const std::string& unit, bool inAir) {
  switch (determineUnitKind(unit, inAir)) {
    case UNIT_KIND_MALE:
      playRandom({1401, 1402, 1403});
      break;
    case UNIT_KIND_FEMALE:
      playRandom({1404, 1405});
      break;
    case UNIT_KIND_WOOD:
      playRandom({1409, 1410});
      break;
    case UNIT_KIND_ELEMENTAL:
      play(1411);
      break;
    case UNIT_KIND_CHICKEN:
      play(1406);
      break;
    case UNIT_KIND_BIRD:
      playRandom({1407, 1408});
      break;
    case UNIT_KIND_MONKEY:
      play(1412);
      break;
    default:  // metal and ship: silent
      break;
  }
}

void SoundConst::playUnitPickedGem(const std::string& /*unit*/) { play(1201); }
void SoundConst::playUnitCreated(const std::string& unit) { play(unit == "flagship" ? 1722 : NO_SOUND); }
void SoundConst::playUnitLanding(const std::string& unit) { play(unit == "diver" ? 1618 : NO_SOUND); }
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
    static const IdTable CALLERS{{"dendrologist", 1606}, {"general", 1701}, {"highPriest", 1704}};
    id = subName == "king" ? 1715 : lookup(CALLERS, originalSubName);
  } else if (name == "invisibility") {
    static const IdTable INVISIBLE{{"ironGuard", 1613}, {"ninja", 1605}};
    id = lookup(INVISIBLE, originalSubName);
  } else if (name == "magic_protection") {
    id = originalSubName == "berserk" ? 1616 : NO_SOUND;
  }
  play(id);
}

void SoundConst::playUnitPropTriggered(const std::string& propertyName) {
  play(lookup(UNIT_PROP_TRIGGERED, propertyName));
}

void SoundConst::playUnitPropRemoved(const std::string& propertyName, const std::string& originalSubName) {
  if (propertyName == "invulnerability") {
    play(originalSubName == "highPriest" ? 1707 : NO_SOUND);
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
  play(2103);
  return createGameCycleSound(2102, owner);
}

void SoundConst::stopUnitPhaseSoundCycle(const std::string& /*unit*/, std::int32_t channelId) {
  // Every phase cycle is started on the gameplay manager; stopping it on the
  // interface manager would stop an unrelated interface sound that happens
  // to have the same channel id.
  get_instance().m_gameSndManager->stopInstance(channelId);
}

}  // namespace media
