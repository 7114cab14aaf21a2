// The economy of a mission: the settings file, the three resources, prices,
// the income timer, high ground and the effects of the player's bonuses.

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/ACTOR_TYPE_ID.h"
#include "ids/RACE_ID.h"
#include "metagame/PlayerBonuses.h"
#include "metagame/TowerFactors.h"
#include "mission/Mission.h"
#include "platform/Trace.h"
#include "purchases/PremiumCurrency.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/actor/database/ReferenceNumbers.h"
#include "veltmark/actor/operation/ModifyOperation.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/xml/NumberScanner.h"
#include "veltmark/xml/XmlDocument.h"
#include "veltmark/xml/XmlReader.h"

namespace mission {
namespace {

using veltmark::actor::database::ActorDef;
using veltmark::actor::database::ModifyOperationDef;
using veltmark::actor::database::PropertyDef;
using veltmark::core::parameter::ParameterDef;
using veltmark::xml::XmlElement;
using veltmark::xml::XmlReader;

// This file's own names, apart from those of the mission sources that share
// a unity batch with it.
namespace economy {

// The settings file's elements and attributes.
const char* const SETTINGS_ROOT = "missionSettings";
const char* const INITIAL = "initial";
const char* const GOLD = "gold";
const char* const MANA = "mana";
const char* const PREMIUM = "premium";
const char* const TOWER_COSTS = "towerCosts";
const char* const TOWER = "tower";  // quoted-names: an element of the settings file
const char* const RACE_CODE = "raceId";
const char* const COST = "cost";
const char* const UPGRADE_COSTS = "upgradeCosts";
const char* const UPGRADE = "upgrade";
const char* const RANK = "rank";
const char* const TOWER_COST_INCREMENT = "towerCostIncrement";
const char* const TOWER_DESTROY_REFUND = "towerDestroyRefund";
const char* const SPELL_COSTS = "spellCosts";
const char* const SPELL = "spell";
const char* const NAME = "name";
const char* const UNIT_KILL_REWARDS = "unitKillRewards";
const char* const SPAWN = "spawn";
const char* const COMMON = "common";
const char* const CHAMPION = "champion";
const char* const BOSS = "boss";
const char* const RES_INCOME_TIMER = "resIncomeTimer";
const char* const RESOURCES_INCOME = "resourcesIncome";
const char* const VALUE = "value";

// A period of 0 or less would make the income's catch-up loop endless.
const char* const ERROR_INCOME_PERIOD = "resIncomeTimer attribute value must be greater than 0";

const char* const TRACE_BONUS_SKIPPED = "Player bonus skipped, Actors.xml has no ";

// Database names the bonuses use.
const char* const UNIT_PROTOTYPE = ids::ACTOR_TYPE_ID::Unit.c_str();
const char* const DROP = "drop";
const char* const GOLD_COIN = ids::ACTOR_SUBTYPE_ID::GoldCoin.c_str();
const char* const MANA_POTION = ids::ACTOR_SUBTYPE_ID::ManaPotion.c_str();
const char* const ADD_ITEMS_CHANCE = veltmark::actor::database::ReferenceNumbers::ADD_ITEMS_CHANCE;
const char* const ADD_ITEMS = veltmark::actor::database::ReferenceNumbers::ADD_ITEMS;
const char* const PROJECTILE_TYPE = ids::ACTOR_TYPE_ID::Projectile.c_str();
const char* const METEOR = ids::ACTOR_SUBTYPE_ID::Meteor.c_str();
const char* const SPAWNS = "spawns";
const char* const SELF_DISPOSE_TIME = "selfDisposeTime";
const char* const GEM_TYPE = veltmark::tdengine::TowerDefenseWorld::GEM_TYPE;
const char* const SPEED = "speed";
const char* const CAVE = "cave";
const char* const GUN_TYPE = ids::ACTOR_TYPE_ID::Gun.c_str();
const char* const CAVE_GUN = "caveGun";  // quoted-names: the one name of the cave's gun
const char* const MAX_CHARGES = "maxCharges";
const char* const RACE_BONUS_DEMONS = "raceBonusDemons";
const char* const INCREASE_DAMAGE = "increaseDamage";
const char* const RACE_BONUS_ORCS = "raceBonusOrcs";
const char* const INCREASE_RECHARGE_TIME = "increaseRechargeTime";
const char* const RACE_BONUS_UNDEAD = "raceBonusUndead";
const char* const INCREASE_SEARCH_RADIUS = "increaseSearchRadius";
const char* const INCREASE_PURSUE_RADIUS = "increasePursueRadius";
const char* const LICH_KING_FREEZE = "lichKingFreeze";
const char* const INSTANT_KILL = "instantKill";
const char* const SUB_ACTOR_HP = "subActorHp";
const char* const DEMON_LORD_INFLAME = "demonLordInflame";
const char* const DAMAGE_PROPERTY = "damage";
const char* const HP = "hp";
const char* const HIGH_GROUND = "highGround";
const char* const CUT_OUT_SPELL = "cutOutSpell";
const char* const TERROR_SPELL = "terrorSpell";
const char* const METEOR_SPELL = "meteorSpell";

// Bonus slots.
constexpr std::int32_t SLOT_TOWER_INCREMENT = 0;
// The unit of a bonus is set by the code that reads its slot: the gold drop is a percentage and
// gets multiplied by 0.01, while start gold is added as it stands.
constexpr std::int32_t SLOT_GOLD_DROP = 1;
constexpr std::int32_t SLOT_CUT_OUT_PRICE = 4;
constexpr std::int32_t SLOT_TOWER_XP = 6;
constexpr std::int32_t SLOT_ORCS_UPGRADE = 7;
constexpr std::int32_t SLOT_ORCS_CRIT = 9;
constexpr std::int32_t SLOT_START_MANA = 10;
constexpr std::int32_t SLOT_MANA_MAX = 11;
constexpr std::int32_t SLOT_MANA_DROP = 12;
constexpr std::int32_t SLOT_TERROR_PRICE = 14;
constexpr std::int32_t SLOT_INSTANT_KILL = 15;
constexpr std::int32_t SLOT_CAVE_CHARGES = 16;
constexpr std::int32_t SLOT_UNDEAD_UPGRADE = 17;
constexpr std::int32_t SLOT_FREEZE = 19;
constexpr std::int32_t SLOT_START_GOLD = 20;
constexpr std::int32_t SLOT_SKILL_XP = 21;
constexpr std::int32_t SLOT_GEM_SPEED = 22;
constexpr std::int32_t SLOT_METEOR_LIFETIME = 23;
constexpr std::int32_t SLOT_METEOR_PRICE = 24;
constexpr std::int32_t SLOT_DEMONS_UPGRADE = 27;
constexpr std::int32_t SLOT_INFLAME = 29;

constexpr double REGULAR_XP_PERIOD = 1.0;

// Toward zero, saturated to the 32-bit range; NaN reads as 0.
std::int32_t truncated(double value) {
  // NaN fails both range checks below and would reach the cast, whose result is undefined for it.
  if (std::isnan(value)) return 0;
  // The cast is undefined outside the 32-bit range, so the limits are tested first. A double holds
  // both limits exactly: 3000000000.0 gives 2147483647.
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  // The fraction is dropped, so -2.7 becomes -2. Callers that want another rounding apply floor or
  // ceil before calling.
  return static_cast<std::int32_t>(value);
}

// A number too wide for 32 bits is held at the nearest limit instead of wrapping round: 3000000000
// reads as 2147483647, not as a negative price.
std::int32_t requireWhole(const XmlElement& element, const char* attributeName) {
  const long long value = XmlReader::requireInteger(element, attributeName);
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// Each resource gets a definition of its own, so applyBonusses can later raise the mana maximum
// through it and leave gold and premium as they were.
std::shared_ptr<Mission::Parameter> readParameter(const XmlElement& initial, const char* name) {
  auto definition = std::make_shared<ParameterDef>();
  const XmlElement element = XmlReader::requireChild(initial, name);
  definition->parseXml(element);
  definition->requireDefaultInRange(element);
  return std::make_shared<Mission::Parameter>(definition);
}

// A bonus the actor database can't carry is reported and left out, and the mission goes on without
// it.
void traceSkipped(const std::string& what) { platform::trace(TRACE_BONUS_SKIPPED + what); }

std::string typeText(const std::string& name, const std::string& subName) {
  return "actor type (\"" + name + "\", \"" + subName + "\")";
}

// The copy of a property definition, or null (traced).
std::shared_ptr<PropertyDef> propertyCopy(const veltmark::actor::database::ActorsDataBase* dataBase,
                                          const char* name) {
  // The callers write a tower's own bonus figures into the result, which is why they ask for a
  // copy and not for the shared definition.
  std::shared_ptr<PropertyDef> copy = dataBase != nullptr ? dataBase->getPropertyDefCopy(name) : nullptr;
  if (!copy) traceSkipped(std::string("property definition \"") + name + "\"");
  return copy;
}

// The operand of a modify operation of the property, or null (traced).
std::shared_ptr<ParameterDef> operandOf(
    const PropertyDef& property, const std::shared_ptr<veltmark::actor::database::IOperationDef>& operation,
    const char* operationName) {
  // The cast also gives null for a null operation, so a missing operation, one of another kind and
  // one without an operand all end in the same trace.
  const auto modify = std::dynamic_pointer_cast<ModifyOperationDef>(operation);
  if (!modify || !modify->parameterDef) {
    traceSkipped(std::string("modify operation \"") + operationName + "\" in the property definition \"" +
                 property.name + "\"");
    return nullptr;
  }
  // The property still holds this same operand, so defaults written to it take effect in the
  // property that is then added to the tower.
  return modify->parameterDef;
}

}  // namespace economy
}  // namespace

// ---- Settings ---------------------------------------------------------------

void Mission::loadSettings(const XmlDocument& settingsDocument) {
  const XmlElement root = XmlReader::requireRoot(settingsDocument, economy::SETTINGS_ROOT);

  const XmlElement initial = XmlReader::requireChild(root, economy::INITIAL);
  // The parameters are built anew on each load, so the bonuses applied at the end start from the
  // file's values and don't pile up on earlier ones.
  m_gold = economy::readParameter(initial, economy::GOLD);
  m_mana = economy::readParameter(initial, economy::MANA);
  m_premiumCurrency = economy::readParameter(initial, economy::PREMIUM);

  // Prices and counters are cleared and filled together, so a priced race has a counter too,
  // starting at 0.
  m_towerCosts.clear();
  m_towerCounters.clear();
  for (const XmlElement& tower :
       XmlReader::requireChild(root, economy::TOWER_COSTS).children(economy::TOWER)) {
    const std::string& race = ids::RACE_ID::getIdByCode(economy::requireWhole(tower, economy::RACE_CODE));
    // When the file lists a race twice, the later cost replaces the earlier one.
    m_towerCosts[race] = economy::requireWhole(tower, economy::COST);
    m_towerCounters[race] = 0;
  }

  m_upgradeCosts.clear();
  for (const XmlElement& upgrade :
       XmlReader::requireChild(root, economy::UPGRADE_COSTS).children(economy::UPGRADE)) {
    // The rank must be written, but the list's order decides which rank a price is for.
    XmlReader::requireAttribute(upgrade, economy::RANK);
    // The first entry prices the step to rank 2, the second the step to rank 3;
    // getTowerUpgradeCost relies on this with its index of rank - 2.
    m_upgradeCosts.push_back(economy::requireWhole(upgrade, economy::COST));
  }

  // This is what each tower of a race adds to the price of the next one. It is read as a whole
  // number but kept as a double, and applyBonusses lowers it.
  m_towerCostIncrement =
      economy::requireWhole(XmlReader::requireChild(root, economy::TOWER_COST_INCREMENT), economy::VALUE);
  m_towerDestroyRefund =
      XmlReader::requireNumber(XmlReader::requireChild(root, economy::TOWER_DESTROY_REFUND), economy::VALUE);

  m_spellCosts.clear();
  for (const XmlElement& spell :
       XmlReader::requireChild(root, economy::SPELL_COSTS).children(economy::SPELL)) {
    const std::string name = XmlReader::requireAttribute(spell, economy::NAME);
    m_spellCosts[name] = economy::requireWhole(spell, economy::COST);
  }

  const XmlElement rewards = XmlReader::requireChild(root, economy::UNIT_KILL_REWARDS);
  m_spawnUnitReward =
      XmlReader::requireNumber(XmlReader::requireChild(rewards, economy::SPAWN), economy::GOLD);
  m_commonUnitReward =
      XmlReader::requireNumber(XmlReader::requireChild(rewards, economy::COMMON), economy::GOLD);
  m_championUnitReward =
      XmlReader::requireNumber(XmlReader::requireChild(rewards, economy::CHAMPION), economy::GOLD);
  m_bossUnitReward = XmlReader::requireNumber(XmlReader::requireChild(rewards, economy::BOSS), economy::GOLD);

  const double incomePeriod =
      XmlReader::requireNumber(XmlReader::requireChild(root, economy::RES_INCOME_TIMER), economy::VALUE);
  // Written as a negated comparison so that NaN is refused as well, which a test for 0 or less
  // would let through.
  if (!(incomePeriod > 0)) throw std::runtime_error(economy::ERROR_INCOME_PERIOD);
  m_resIncomeSpawn = incomePeriod;

  // These amounts are paid once per income period, not per second: 3 gold with a period of 2 comes
  // to 1.5 gold per second.
  const XmlElement income = XmlReader::requireChild(root, economy::RESOURCES_INCOME);
  m_goldIncome = XmlReader::requireNumber(XmlReader::requireChild(income, economy::GOLD), economy::VALUE);
  m_manaIncome = XmlReader::requireNumber(XmlReader::requireChild(income, economy::MANA), economy::VALUE);

  // This has to stay last, since the bonuses change the resources, spell prices and tower
  // increment read above.
  applyBonusses();
}

// ---- Resources ----------------------------------------------------------------

double Mission::get_gold() const { return m_gold ? m_gold->get_value() : 0; }

// Before loadSettings has made the parameter the answer is 0, the same as for an empty store;
// getGameResourceValue tells the two apart.
double Mission::get_mana() const { return m_mana ? m_mana->get_value() : 0; }

// Read from the definition at each call, so the rise made by applyBonusses shows here at once.
double Mission::get_manaMax() const { return m_mana ? m_mana->def->maxValue : 0; }

double Mission::get_skull() const {
  // Skulls are read from the profile's wallet, not from the premium parameter of the settings
  // file.
  return def && def->premiumCurrency ? static_cast<double>(def->premiumCurrency->getSkulls()) : 0;
}

const std::string& Mission::getRaceId(int code) const { return ids::RACE_ID::getIdByCode(code); }

// Hands out the live parameter and not a copy, so a change made through it changes the mission's
// resource. It is null until loadSettings has run.
std::shared_ptr<Mission::Parameter> Mission::getGameResParamter(GameResource resource) {
  switch (resource) {
    case GameResource::MANA:
      return m_mana;
    case GameResource::GOLD:
      return m_gold;
    case GameResource::PREMIUM:
      return m_premiumCurrency;
  }
  return nullptr;
}

// An empty answer means the resource doesn't exist yet, which differs from having 0 of it. Gold
// and mana are aligned by their parameter and then cut to a whole number, so the answer can be
// lower than get_gold or get_mana.
std::optional<std::int32_t> Mission::getGameResourceValue(GameResource resource) const {
  switch (resource) {
    case GameResource::MANA:
      if (!m_mana) return std::nullopt;
      return economy::truncated(m_mana->get_alignedValue());
    case GameResource::GOLD:
      if (!m_gold) return std::nullopt;
      return economy::truncated(m_gold->get_alignedValue());
    case GameResource::PREMIUM:
      if (!def || !def->premiumCurrency) return std::nullopt;
      return def->premiumCurrency->getSkulls();
  }
  return std::nullopt;
}

// Gold and mana keep fractions and go through set_value, which applies the parameter's bounds. A
// resource that isn't there yet is passed over in silence.
void Mission::addGameResource(GameResource resource, double amount) {
  switch (resource) {
    case GameResource::MANA:
      if (m_mana) m_mana->set_value(m_mana->get_value() + amount);
      return;
    case GameResource::GOLD:
      if (m_gold) m_gold->set_value(m_gold->get_value() + amount);
      return;
    case GameResource::PREMIUM:
      // The wallet counts whole skulls, so the fraction is lost: 2.9 adds 2, and 0.9 adds none.
      if (def && def->premiumCurrency) def->premiumCurrency->addSkulls(economy::truncated(amount));
      return;
  }
}

// ---- Prices -------------------------------------------------------------------

std::int32_t Mission::getTowerCost(const std::string& race) const {
  const auto cost = m_towerCosts.find(race);
  // An unpriced race answers -1, so callers must test for a negative price before they compare it
  // with the player's gold.
  if (cost == m_towerCosts.end()) return -1;
  const double counter = getTowerCounter(race);
  // With a base cost of 70, an increment of 10 and two towers of the race standing, the next one
  // costs 2 * 10 + 70 = 90. Selling one brings the price back to 80.
  return economy::truncated(std::floor(counter * m_towerCostIncrement + cost->second));
}

std::int32_t Mission::getTowerUpgradeCost(std::int32_t rank, const Tower& tower) const {
  // The rank is the one being upgraded to, so rank 1, the tower as built, has no price here. A
  // list of three prices covers ranks 2 to 4. The size is made a signed 64-bit number so that the
  // comparison stays signed.
  if (rank <= 1 || rank > static_cast<std::int64_t>(m_upgradeCosts.size()) + 1) return -1;
  return modifyUpgradeCost(tower, m_upgradeCosts[static_cast<std::size_t>(rank - 2)]);
}

std::int32_t Mission::modifyUpgradeCost(const Tower& tower, double cost) const {
  const std::string& race = tower.get_race();
  // A race without an upgrade slot keeps -1 and pays the list price.
  std::int32_t slot = -1;
  if (race == ids::RACE_ID::Orcs) slot = economy::SLOT_ORCS_UPGRADE;
  if (race == ids::RACE_ID::Undead) slot = economy::SLOT_UNDEAD_UPGRADE;
  if (race == ids::RACE_ID::Demons) slot = economy::SLOT_DEMONS_UPGRADE;
  const double factor = slot < 0 ? 1 : bonusDiscount(slot);
  // Rounding down favours the player: a bonus of 15 gives a factor of 0.85, and a cost of 110
  // becomes 93.5, charged as 93.
  return economy::truncated(std::floor(factor * cost));
}

std::int32_t Mission::getTowerSellPrice(const Tower& tower) const {
  const auto base = m_towerCosts.find(tower.get_race());
  // Starts from the settings' base cost, without the increment for towers already standing, so the
  // sell price doesn't depend on how many there were when this one was built.
  double total = base == m_towerCosts.end() ? 0 : base->second;
  // Adds up the upgrades already made; a tower of rank 1 skips the loop. The prices come with the
  // race's discount, so gold saved on an upgrade isn't refunded.
  for (std::int32_t rank = 2; rank <= tower.get_rank(); ++rank) {
    // A rank the list does not price (-1) adds nothing rather than taking gold back.
    const std::int32_t upgrade = getTowerUpgradeCost(rank, tower);
    if (upgrade > 0) total += upgrade;
  }
  // Half of the total, rounded up: a base of 75 and one upgrade of 100 make 175, half of that is
  // 87.5, and the player gets 88.
  return economy::truncated(std::ceil(0.5 * total));
}

std::int32_t Mission::getSpellCost(const std::string& name) const {
  const auto cost = m_spellCosts.find(name);
  // Here -1 means the spell has no price, while 0 would be a spell that costs nothing.
  return cost == m_spellCosts.end() ? -1 : cost->second;
}

void Mission::modifySpellCost(const std::string& name, double factor) {
  // An unpriced spell stays unpriced: a price of 0 would make it free.
  const auto cost = m_spellCosts.find(name);
  if (cost == m_spellCosts.end()) return;
  // The rounded price is stored, so repeated calls build on each other: 75 at a factor of 0.9
  // becomes 67, and a second call would make it 60.
  cost->second = economy::truncated(std::floor(cost->second * factor));
}

std::int32_t Mission::getTowerCounter(const std::string& race) const {
  const auto counter = m_towerCounters.find(race);
  return counter == m_towerCounters.end() ? 0 : counter->second;
}

// ---- Factors and high ground -----------------------------------------------------

double Mission::getDamageBonus(bool onHighGround) const { return getTowerFactors(onHighGround).damage; }

// Asks for the factors on low ground, so high ground plays no part in the fire rate.
double Mission::getFireRateFactor() const { return getTowerFactors(false).fireRate; }

double Mission::getSearchRadiusFactor(bool onHighGround) const { return getTowerFactors(onHighGround).range; }

metagame::TowerFactors Mission::getTowerFactors(bool onHighGround) const {
  // The three getters above read their figures from this one result, so the properties given to a
  // tower and the figures shown for it follow the same rule.
  return metagame::TowerFactors::of(def ? def->playerBonuses.get() : nullptr, onHighGround);
}

bool Mission::tileIsHighGround(int col, int row) const {
  const std::shared_ptr<veltmark::tdengine::map::TDMap>& map = get_map();
  if (!map) return false;
  // A cell without a tile counts as ordinary ground, so callers may ask about positions without
  // checking them first.
  const std::shared_ptr<veltmark::tdengine::map::MapTile> tile = map->getTile(col, row);
  if (!tile) return false;
  // The type is looked up by its id in the map's own definition; on a map that doesn't define it
  // no tile is high ground.
  const auto highGround = map->get_mapDefinition().getTileTypeById(economy::HIGH_GROUND);
  return highGround && tile->hasType(highGround.get());
}

double Mission::getGroundZAt(int col, int row) const {
  return tileIsHighGround(col, row) ? HIGH_GROUND_LIFT : 0;
}

// ---- Player bonuses -----------------------------------------------------------------

double Mission::bonus(std::int32_t slot) const {
  // Without a bonus record the answer is 0, which changes nothing where the bonus is added.
  return def && def->playerBonuses ? def->playerBonuses->getBonus(slot) : 0;
}

double Mission::bonusDiscount(std::int32_t slot) const {
  // The -1 makes the bonus a reduction, so 20 gives 0.8. Without a bonus record the answer is 1,
  // which changes nothing in a product.
  return def && def->playerBonuses ? def->playerBonuses->getBonusAsFactor(slot, -1) : 1;
}

// Run this once for each load of the settings. Start resources, the mana maximum, spell prices and
// the tower increment are changed relative to their current values, so a second run would apply
// those bonuses again.
void Mission::applyBonusses() {
  if (m_gold) m_gold->set_value(m_gold->get_value() + bonus(economy::SLOT_START_GOLD));
  if (m_mana) {
    // The maximum goes up before the start mana is added, or the old maximum could cut off part of
    // it.
    m_mana->def->maxValue += bonus(economy::SLOT_MANA_MAX);
    m_mana->set_value(m_mana->get_value() + bonus(economy::SLOT_START_MANA));
  }
  modifySpellCost(economy::CUT_OUT_SPELL, bonusDiscount(economy::SLOT_CUT_OUT_PRICE));
  modifySpellCost(economy::TERROR_SPELL, bonusDiscount(economy::SLOT_TERROR_PRICE));
  modifySpellCost(economy::METEOR_SPELL, bonusDiscount(economy::SLOT_METEOR_PRICE));
  // With an increment of 10 and a bonus of 3, each standing tower makes the next of its race
  // dearer by 7 instead of 10.
  m_towerCostIncrement -= bonus(economy::SLOT_TOWER_INCREMENT);
  if (missionStats) missionStats->skillBonus = bonus(economy::SLOT_SKILL_XP);

  // From here on the bonuses change definitions in the database, not actors, so they have to be in
  // place before the actors they are meant for are created.
  veltmark::actor::database::ActorsDataBase* dataBase = get_dataBase();

  // Drop chances of gold coins and mana potions, on the references every unit type shares.
  const double goldChance = bonus(economy::SLOT_GOLD_DROP) * 0.01;
  // Bonuses are percentages and the attributes hold chances from 0 to 1, so 5 becomes 0.05.
  const double manaChance = bonus(economy::SLOT_MANA_DROP) * 0.01;
  // One positive chance is enough to enter, and then both kinds of drop are written: with a gold
  // bonus alone, the mana potion's chance is set to 0.
  if (goldChance > 0 || manaChance > 0) {
    const std::shared_ptr<ActorDef> unit =
        dataBase != nullptr ? dataBase->getActorDef(economy::UNIT_PROTOTYPE) : nullptr;
    ActorDef::ActorRefs* drops = unit ? unit->getActorsRefs(economy::DROP) : nullptr;
    if (!unit) {
      economy::traceSkipped(std::string("actor definition \"") + economy::UNIT_PROTOTYPE + "\"");
    } else if (drops == nullptr) {
      economy::traceSkipped(std::string("\"") + economy::DROP + "\" list in the actor definition \"" +
                            economy::UNIT_PROTOTYPE + "\"");
    } else {
      for (const std::shared_ptr<veltmark::actor::database::ActorReference>& reference : *drops) {
        if (!reference) continue;
        if (reference->subName == economy::GOLD_COIN) {
          // Reference attributes are stored as text, so the number has to be turned into text
          // before it is written.
          reference->attributes[economy::ADD_ITEMS_CHANCE] = veltmark::xml::NumberScanner::toText(goldChance);
          reference->attributes[economy::ADD_ITEMS] = "1";
        } else if (reference->subName == economy::MANA_POTION) {
          reference->attributes[economy::ADD_ITEMS_CHANCE] = veltmark::xml::NumberScanner::toText(manaChance);
          reference->attributes[economy::ADD_ITEMS] = "1";
        }
      }
    }
  }

  // What a meteor leaves behind: nothing without the skill, else for b(23) seconds.
  const std::shared_ptr<ActorDef> meteor =
      dataBase != nullptr ? dataBase->getActorTypeDef(economy::PROJECTILE_TYPE, economy::METEOR) : nullptr;
  // The pointer leads into the meteor's own definition, so clearing the list below changes what
  // every meteor created from it leaves behind.
  ActorDef::ActorRefs* spawns = meteor ? meteor->getActorsRefs(economy::SPAWNS) : nullptr;
  if (!meteor) {
    economy::traceSkipped(economy::typeText(economy::PROJECTILE_TYPE, economy::METEOR));
  } else if (spawns == nullptr) {
    economy::traceSkipped(std::string("\"") + economy::SPAWNS + "\" list in the " +
                          economy::typeText(economy::PROJECTILE_TYPE, economy::METEOR));
  } else if (bonus(economy::SLOT_METEOR_LIFETIME) == 0) {
    // The test for the missing skill comes before the test for an empty list, so a player without
    // the skill causes no trace when there is nothing to clear.
    spawns->clear();
  } else if (spawns->empty() || !spawns->front()) {
    economy::traceSkipped(std::string("first \"") + economy::SPAWNS + "\" reference in the " +
                          economy::typeText(economy::PROJECTILE_TYPE, economy::METEOR));
  } else {
    const veltmark::actor::database::ActorReference& first = *spawns->front();
    // The database needs no null check here, because the meteor's definition was found in it. The
    // first reference alone names the actor that gets the lifetime.
    const std::shared_ptr<ActorDef> spawned = dataBase->getActorTypeDef(first.name, first.subName);
    const std::shared_ptr<ParameterDef> lifetime =
        spawned ? spawned->getParameterDef(economy::SELF_DISPOSE_TIME) : nullptr;
    if (!spawned) {
      economy::traceSkipped(economy::typeText(first.name, first.subName));
    } else if (!lifetime) {
      economy::traceSkipped(std::string("parameter \"") + economy::SELF_DISPOSE_TIME + "\" in the " +
                            economy::typeText(first.name, first.subName));
    } else {
      // The lifetime is written to the spawned type's definition and not to the meteor's
      // reference, so it belongs to that type however an actor of it comes about.
      lifetime->defaultValue = bonus(economy::SLOT_METEOR_LIFETIME);
    }
  }

  // Gem speed.
  if (bonus(economy::SLOT_GEM_SPEED) > 0) {
    const std::shared_ptr<ActorDef> gem =
        dataBase != nullptr ? dataBase->getActorTypeDef(economy::GEM_TYPE, economy::GEM_TYPE) : nullptr;
    const std::shared_ptr<ParameterDef> speed = gem ? gem->getParameterDef(economy::SPEED) : nullptr;
    if (!gem) {
      economy::traceSkipped(economy::typeText(economy::GEM_TYPE, economy::GEM_TYPE));
    } else if (!speed) {
      economy::traceSkipped(std::string("parameter \"") + economy::SPEED + "\" in the " +
                            economy::typeText(economy::GEM_TYPE, economy::GEM_TYPE));
    } else {
      // The bonus is the new speed itself and replaces the old default, it isn't added to it.
      // Without the bonus the speed from the database stays.
      speed->defaultValue = bonus(economy::SLOT_GEM_SPEED);
    }
  }
}

void Mission::applyMapBonus() {
  const double charges = bonus(economy::SLOT_CAVE_CHARGES);
  const std::shared_ptr<veltmark::tdengine::map::TDMap>& map = get_map();
  // Needs the map's objects, so it does nothing before a map is loaded.
  if (!(charges > 0) || !map) return;
  // A copy: the loop creates actors, and the map's list must not move under it.
  const std::vector<std::shared_ptr<veltmark::tdengine::map::MapObject>> objects = map->objects;
  for (const std::shared_ptr<veltmark::tdengine::map::MapObject>& object : objects) {
    if (!object || !object->def || object->def->id != economy::CAVE) continue;
    const std::shared_ptr<veltmark::actor::Actor> created = createActor(economy::GUN_TYPE, economy::CAVE_GUN);
    const auto gun = std::dynamic_pointer_cast<TopDownActor>(created);
    if (!gun) {
      // Locked or missing: nothing is placed.
      if (created) created->dispose();
      economy::traceSkipped(economy::typeText(economy::GUN_TYPE, economy::CAVE_GUN) + " that can be created");
      continue;
    }
    if (const std::shared_ptr<Parameter> maxCharges = gun->getParameter(economy::MAX_CHARGES)) {
      // Sets the charges on this one gun and leaves the gun's definition as it was.
      maxCharges->set_value(charges);
    } else {
      // A gun without the parameter is still placed below; it just keeps the charges it came with.
      economy::traceSkipped(std::string("parameter \"") + economy::MAX_CHARGES + "\" in the " +
                            economy::typeText(economy::GUN_TYPE, economy::CAVE_GUN));
    }
    // The gun goes to the middle of the cave: at column 4 with a width of 3 that is 4 + 1.5 = 5.5.
    gun->setPosition(object->col + object->def->width * 0.5, object->row + object->def->height * 0.5, 1);
  }
}

// Meant to run once per tower, since nothing here checks whether a bonus was given before. The
// damage, recharge and radius bonuses go to towers of any race, whatever their property names
// suggest; the race decides about the skills further down.
void Mission::applyTowerBonusses(Tower& tower, bool onHighGround) {
  veltmark::actor::database::ActorsDataBase* dataBase = get_dataBase();

  const double damage = getDamageBonus(onHighGround);
  // A factor of 1 changes nothing, so no property is added for it. The factor already takes the
  // tower's ground into account.
  if (damage > 1) {
    if (const std::shared_ptr<PropertyDef> property =
            economy::propertyCopy(dataBase, economy::RACE_BONUS_DEMONS)) {
      // Without the operand the property isn't added at all, otherwise it would act with the
      // figures of the database instead of the player's bonus.
      if (const auto operand = economy::operandOf(
              *property, property->getAddOperation(economy::INCREASE_DAMAGE), economy::INCREASE_DAMAGE)) {
        operand->defaultValue = damage;
        operand->defaultPercentage = damage;
        tower.addProperty(property);
      }
    }
  }

  const double fireRate = getFireRateFactor();
  // This factor scales the recharge time, so less is better: at 0.9 a gun is ready again after
  // nine tenths of the time, although the operation is named for an increase.
  if (fireRate < 1) {
    if (const std::shared_ptr<PropertyDef> property =
            economy::propertyCopy(dataBase, economy::RACE_BONUS_ORCS)) {
      if (const auto operand =
              economy::operandOf(*property, property->getAddOperation(economy::INCREASE_RECHARGE_TIME),
                                 economy::INCREASE_RECHARGE_TIME)) {
        operand->defaultValue = fireRate;
        tower.addProperty(property);
      }
    }
  }

  const double searchRadius = getSearchRadiusFactor(onHighGround);
  if (searchRadius > 1) {
    if (const std::shared_ptr<PropertyDef> property =
            economy::propertyCopy(dataBase, economy::RACE_BONUS_UNDEAD)) {
      const auto search =
          economy::operandOf(*property, property->getAddOperation(economy::INCREASE_SEARCH_RADIUS),
                             economy::INCREASE_SEARCH_RADIUS);
      // Looked up after the search operand was found, so a property that lacks both is traced
      // once.
      const auto pursue =
          search ? economy::operandOf(*property, property->getAddOperation(economy::INCREASE_PURSUE_RADIUS),
                                      economy::INCREASE_PURSUE_RADIUS)
                 : nullptr;
      // Both radii change or neither does, so a tower can't find targets at a distance where it
      // wouldn't also follow them.
      if (search && pursue) {
        search->defaultValue = searchRadius;
        pursue->defaultValue = searchRadius;
        tower.addProperty(property);
      }
    }
  }

  const std::string& race = tower.get_race();
  if (race == ids::RACE_ID::Orcs) {
    // Unlike the other skills this one adds no property; it raises the critical chance in the
    // damage the tower's guns already deal.
    applyCritChanceSkill(tower);
  } else if (race == ids::RACE_ID::Undead) {
    const double freeze = bonus(economy::SLOT_FREEZE) * 0.01;
    if (freeze > 0) {
      if (const std::shared_ptr<PropertyDef> property =
              economy::propertyCopy(dataBase, economy::LICH_KING_FREEZE)) {
        // The chance belongs to the property itself, so no operand has to be found. A bonus of 5
        // gives 0.05.
        property->chancePassiveToActive = freeze;
        tower.addProperty(property);
      }
    }
    // Separate from the freeze above: an Undead tower gets both skills when the player has both.
    const double instantKill = bonus(economy::SLOT_INSTANT_KILL) * 0.01;
    if (instantKill > 0) {
      if (const std::shared_ptr<PropertyDef> property =
              economy::propertyCopy(dataBase, economy::INSTANT_KILL)) {
        // This operation sits among the property's trigger operations, while the factor bonuses
        // above use its add operations.
        if (const auto operand = economy::operandOf(
                *property, property->getTriggerOperation(economy::SUB_ACTOR_HP), economy::SUB_ACTOR_HP)) {
          operand->defaultPercentage = instantKill;
          tower.addProperty(property);
        }
      }
    }
  } else if (race == ids::RACE_ID::Demons) {
    const double inflame = bonus(economy::SLOT_INFLAME) * 0.01;
    if (inflame > 0) {
      if (const std::shared_ptr<PropertyDef> property =
              economy::propertyCopy(dataBase, economy::DEMON_LORD_INFLAME)) {
        property->chancePassiveToActive = inflame;
        tower.addProperty(property);
      }
    }
  }

  const double regularXp = bonus(economy::SLOT_TOWER_XP);
  // Applies to towers of any race and needs nothing from the database: the bonus is the experience
  // gained in each period.
  if (regularXp > 0) tower.setRegularXPGain(economy::REGULAR_XP_PERIOD, regularXp);
}

void Mission::applyCritChanceSkill(Tower& tower) {
  const double chance = bonus(economy::SLOT_ORCS_CRIT) * 0.01;
  if (!(chance > 0)) return;
  // Reaches the guns the tower has at this moment, so a gun it gets later doesn't have the bonus.
  for (const std::shared_ptr<Gun>& gun : tower.get_guns()) {
    if (!gun) continue;
    const veltmark::actor::Actor::PropertyList* properties =
        gun->getPropertiesByName(economy::DAMAGE_PROPERTY);
    if (properties == nullptr) continue;
    for (const std::shared_ptr<veltmark::actor::Property>& property : *properties) {
      if (!property || !property->get_def()) continue;
      // Only operations on hit points matter here; a damage property that has none is passed over.
      const veltmark::actor::Property::Operations* operations = property->getParameterOperation(economy::HP);
      if (operations == nullptr) continue;
      PropertyDef& propertyDef = *property->get_def();
      for (const std::shared_ptr<veltmark::actor::operation::IOperation>& operation : *operations) {
        const auto* modify =
            dynamic_cast<const veltmark::actor::operation::ModifyOperation*>(operation.get());
        if (modify == nullptr) continue;
        // The running operation reads its definition, which the property's own definition holds.
        for (PropertyDef::Operations* definitions :
             {&propertyDef.get_addOperations(), &propertyDef.get_triggerOperations(),
              &propertyDef.get_removeOperations()}) {
          for (const auto& entry : *definitions) {
            // Matched by address, not by content, to find the very definition the running
            // operation reads. The three lists are searched because the operation may come from
            // any of them.
            if (entry.second.get() != modify->get_def()) continue;
            if (const auto definition = std::dynamic_pointer_cast<ModifyOperationDef>(entry.second)) {
              // Added to the chance already there, so 0.1 with a bonus of 5 becomes 0.15. Running
              // this again on the same guns would add it again.
              definition->critChance += chance;
            }
          }
        }
      }
    }
  }
}

// ---- Income ---------------------------------------------------------------------------

void Mission::processStateBlock(double dt) {
  // The income runs with the wave timer; without a period (no settings) it never pays.
  if (!spawnTimerOn || !(m_resIncomeSpawn > 0)) return;
  // Works on the live timer and resources, while incomeUntilNextWave passes copies to the same
  // function.
  const ResourceIncome paid = runIncome(__incomeTime, dt, m_gold.get(), m_mana.get());
  // Sums what the resources really gained, so income lost at a maximum isn't counted.
  m_incomePaid.gold += paid.gold;
  m_incomePaid.mana += paid.mana;
}

// The timer comes in by reference and the resources by pointer, so one rule serves both the real
// payment and the forecast. The income period must be above 0, which both callers check, or the
// loop wouldn't end.
ResourceIncome Mission::runIncome(double& incomeTime, double dt, Parameter* gold, Parameter* mana) const {
  ResourceIncome paid;
  const double goldBefore = gold ? gold->get_value() : 0;
  const double manaBefore = mana ? mana->get_value() : 0;
  incomeTime -= dt;
  // Pays once for each period covered, so a long step loses nothing. With a period of 5, 1 left on
  // the timer and a step of 12, the timer goes to -11, then -6, -1 and 4, which makes three
  // payments. Reaching exactly 0 pays too.
  while (incomeTime <= 0) {
    incomeTime += m_resIncomeSpawn;
    if (gold) gold->set_value(gold->get_value() + m_goldIncome);
    if (mana) mana->set_value(mana->get_value() + m_manaIncome);
  }
  // The gain is measured and not computed from the number of payments: with mana at 98 of 100 and
  // an income of 5, it is 2.
  if (gold) paid.gold = gold->get_value() - goldBefore;
  if (mana) paid.mana = mana->get_value() - manaBefore;
  return paid;
}

ResourceIncome Mission::incomeUntilNextWave() const {
  ResourceIncome total;
  // Without settings there is no income to foresee, and the answer is zero for both resources.
  if (!(m_resIncomeSpawn > 0)) return total;
  // The world's tick, as the mission steps it: the wave timer runs down
  // first, and the income of the tick in which the wave comes is paid too.
  const double tick = processPeriod;
  // The loop below gets nearer to the wave by this tick, so it would never end with a tick of 0 or
  // less.
  if (!(tick > 0)) return total;
  std::optional<Parameter> gold;
  std::optional<Parameter> mana;
  // A resource that doesn't exist yet leaves its optional empty; runIncome then gets null for it
  // and reports no gain.
  if (m_gold) gold.emplace(*m_gold);
  if (m_mana) mana.emplace(*m_mana);
  // Local copies of both timers, so asking for the forecast moves neither the income nor the wave.
  double incomeTime = __incomeTime;
  double waveTimer = get_spawnTimer();
  // The body runs before the test, so the tick that brings the wave is counted: with 1 second left
  // and a tick of 0.5 two ticks are paid, and with 0 left still one.
  do {
    waveTimer -= tick;
    // Goes tick by tick instead of taking the whole time in one step, so the income timer passes
    // through the same values as in play, rounding included.
    const ResourceIncome paid = runIncome(incomeTime, tick, gold ? &*gold : nullptr, mana ? &*mana : nullptr);
    total.gold += paid.gold;
    total.mana += paid.mana;
  } while (waveTimer > 0);
  return total;
}

}  // namespace mission
