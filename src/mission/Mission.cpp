/*
 * Adds the game's own rules to the tower defense world: rewards, player skills, badge metrics,
 * content locks and the end of a mission. create builds the object and then loads it through init;
 * after that the world's signals drive the code. onActorCreated subscribes to buildings, items and
 * units, and the handlers read bonus slots, pay resources, raise metrics and update missionStats,
 * the record they share. missionOver closes the mission when no gem is left or the last wave is
 * finished. customDispose unhooks the slots before the base world is torn down and puts the random
 * source back last.
 */
#include "mission/Mission.h"

#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "badges/Badges.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/ACTOR_TYPE_ID.h"
#include "ids/RACE_ID.h"
#include "media/SoundConst.h"
#include "media/SoundId.h"
#include "metagame/MissionRestrictions.h"
#include "mission/GameActorRules.h"
#include "platform/Trace.h"
#include "spell/AddGoldSpell.h"
#include "spell/AddManaSpell.h"
#include "spell/ArmageddonSpell.h"
#include "spell/CutOutSpell.h"
#include "spell/GemsReturnSpell.h"
#include "spell/MeteorSpell.h"
#include "spell/SpellSupport.h"
#include "spell/TerrorSpell.h"
#include "veltmark/actor/Property.h"
#include "veltmark/actor/database/ModifyOperationDef.h"
#include "veltmark/actor/database/PropertyDef.h"
#include "veltmark/actor/operation/IParameterOperation.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/metrics/Metric.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/ChargeGun.h"
#include "veltmark/tdengine/actor/ContinuousGun.h"
#include "veltmark/tdengine/actor/Gem.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/PersistentProjectile.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/spawner/SpawnerDef.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"
#include "veltmark/xml/NumberScanner.h"

namespace mission {

namespace {

using Sub = ids::ACTOR_SUBTYPE_ID;

using veltmark::actor::Actor;
using veltmark::actor::Property;
using veltmark::actor::database::ActorDef;
using veltmark::actor::database::ModifyOperationDef;
using veltmark::actor::database::PropertyDef;
using veltmark::tdengine::ChargeGun;
using veltmark::tdengine::ContinuousGun;
using veltmark::tdengine::Item;
using veltmark::tdengine::PersistentProjectile;

const char* const NO_DEF = "Mission: the start record is missing";
const char* const TRACE_NO_DEFINITION = "Actors.xml has no definition ";

// Sub-types created with a class of their own, on top of the world's kinds.
constexpr std::array<const char*, 15> CHARGE_GUNS = {Sub::cryptGun,
                                                     Sub::cryptGun2,
                                                     Sub::chillingCryptGun,
                                                     Sub::chillingCryptOrbGun,
                                                     Sub::dreadfulCryptGun,
                                                     Sub::chillingCrypt2Gun,
                                                     Sub::chillingCrypt2OrbGun,
                                                     Sub::dreadfulCrypt2Gun,
                                                     Sub::iceCryptGun,
                                                     Sub::iceCryptOrbGun,
                                                     Sub::energyCryptGun,
                                                     Sub::cryptOfSplittingSoulsGun,
                                                     Sub::energyMineGun,
                                                     Sub::graveyard2Gun,
                                                     Sub::caveGun};
constexpr std::array<const char*, 14> CONTINUOUS_GUNS = {
    Sub::templeGun,           Sub::templeGun2,       Sub::templeOfManyEyesGun, Sub::templeOfManyEyes2Gun,
    Sub::templeOfBeholderGun, Sub::templeOfIfritGun, Sub::templeOfBlackSunGun, Sub::poisonMineGun,
    Sub::smokeBombGun,        Sub::lavaGun,          Sub::priestessGun,        Sub::lighthouseLightGun,
    Sub::lighthouseFireGun,   Sub::dwarfCommanderGun};
// The 5 and 6 in these names stand for the actor types "gun5" and "gun6" under which
// initTowerBlock binds the guns. A sub-type moved to another list would be bound under a different
// type.
constexpr std::array<const char*, 2> CONTINUOUS_GUNS5 = {Sub::dwarfGigaDrillGun, Sub::dwarfMinerGun};
constexpr std::array<const char*, 1> CONTINUOUS_GUNS6 = {Sub::mythrilKingGun};
constexpr std::array<const char*, 13> PERSISTENT_PROJECTILES = {
    Sub::templeBeam,           Sub::templeBeam2,         Sub::templeOfManyEyesBeam,
    Sub::templeOfBeholderEye,  Sub::templeOfIfritRay,    Sub::templeOfBlackSunWave,
    Sub::poisonMineCloud,      Sub::smokeBombCloud,      Sub::lavaPool,
    Sub::priestessMissile,     Sub::lighthouseLightBeam, Sub::lighthouseFireBeam,
    Sub::dwarfCommanderMissile};
// These are bound under "projectile5". The mythril king's beam belongs here although its gun is
// bound under "gun6".
constexpr std::array<const char*, 3> PERSISTENT_PROJECTILES5 = {
    Sub::dwarfWorkerMissile, Sub::dwarfGigaDrillMissile, Sub::mythrilKingBeam};

// Badge metric ids come from the badges' own table.
using Metrics = badges::Badges;

// Boss kinds and their kill metrics, in the order they are looked up.
constexpr std::array<std::pair<const char*, std::string_view>, 10> BOSS_METRICS = {{
    {Sub::archDruid, Metrics::METRIC_BOSS_3_KILLS},
    {Sub::archmage, Metrics::METRIC_BOSS_4_KILLS},
    {Sub::flagship, Metrics::METRIC_BOSS_7_KILLS},
    {Sub::general, Metrics::METRIC_BOSS_1_KILLS},
    {Sub::highPriest, Metrics::METRIC_BOSS_2_KILLS},
    {Sub::king, Metrics::METRIC_BOSS_5_KILLS},
    {Sub::queen, Metrics::METRIC_BOSS_6_KILLS},
    {Sub::theDwarfKingBeer, Metrics::METRIC_BOSS_8_3_KILLS},
    {Sub::theDwarfKingMine, Metrics::METRIC_BOSS_8_2_KILLS},
    {Sub::theDwarfKingMitril, Metrics::METRIC_BOSS_8_1_KILLS},
}};

// Actor types, kinds, parameters and properties the rules name.
const char* const ITEM = ids::ACTOR_TYPE_ID::Item.c_str();
const char* const GUN = ids::ACTOR_TYPE_ID::Gun.c_str();
const char* const BUILDING = ids::ACTOR_TYPE_ID::Building.c_str();
const char* const UNIT = ids::ACTOR_TYPE_ID::Unit.c_str();
const char* const ITEM_TREASURE_CHEST = ids::ACTOR_SUBTYPE_ID::TreasureChest.c_str();
const char* const ITEM_GOLD_COIN = ids::ACTOR_SUBTYPE_ID::GoldCoin.c_str();
const char* const RESOURCE_GENERATION = "resourceGeneration";
const char* const FOREST_PLOT = "forestPlot";
const char* const OBSTACLE_PLOT = "obstaclePlot";
const char* const SACRED_STONE_SEIZED = ids::ACTOR_SUBTYPE_ID::SacredStone2.c_str();
const char* const SUMMONED = "summoned";
const char* const INVISIBLE = "invisible";
const char* const KNIGHT = ids::ACTOR_SUBTYPE_ID::Knight.c_str();
const char* const DIVER = ids::ACTOR_SUBTYPE_ID::Diver.c_str();
const char* const NINJA = ids::ACTOR_SUBTYPE_ID::Ninja.c_str();
const char* const PARAM_HP = "hp";
const char* const SEIZE_RESOURCE_ID = "siezeResourceId";
const char* const TRANSFORM_TO = "transformTo";
const char* const PROP_METEOR_SIGN = "meteorSign";
const char* const PROP_BOSS_PROTECTION = "bossProtection";
// Despite its name, this property is given to bosses and champions when they are created, and
// carries the extra damage from the player's skill.
const char* const PROP_CHAMPION_DAMAGE = "raceBonusDemons";
const char* const OP_INCREASE_DAMAGE = "increaseDamage";
const char* const PROP_FRENZY = "frenzy";
const char* const OP_MOD_RECHARGE_TIME = "modRechargeTime";
const char* const PROP_ENTANGLE = "entangle";
const char* const PROP_FEAR = "fear";
const char* const PROP_THUNDER = "thunder";
const char* const PROP_CHICKEN = "transformToChicken";
const char* const PROP_TOWER_PROTECTION = "towerProtection";
const char* const PROP_CHARM = "charm";
const char* const MINE_ORCS = ids::ACTOR_SUBTYPE_ID::PoisonMine.c_str();
const char* const MINE_UNDEAD = ids::ACTOR_SUBTYPE_ID::EnergyMine.c_str();
const char* const MINE_DEMONS = ids::ACTOR_SUBTYPE_ID::VolcanicMine.c_str();

// Player bonus slots used by the events.
constexpr std::int32_t SLOT_FOREST_GOLD = 3;
// Slot 3 above holds a plain amount of gold. The slots from here on hold percentages, which the
// handlers divide by 100 or multiply by 0.01.
constexpr std::int32_t SLOT_ELITE_DAMAGE = 5;
constexpr std::int32_t SLOT_MINE_ORCS = 8;
constexpr std::int32_t SLOT_FEAR = 13;
constexpr std::int32_t SLOT_MINE_UNDEAD = 18;
constexpr std::int32_t SLOT_FRENZY = 26;
constexpr std::int32_t SLOT_MINE_DEMONS = 28;

constexpr media::SoundId SOUND_ATTACK_STARTED = media::SoundId::Attack_Sound;
constexpr double MINE_HEIGHT = 0.7;
constexpr std::int32_t NO_WAVE = -1;

// Used in create and again in the constructor's initializers, because the arguments for the world
// read def_->mapDef and def_->spawnerDef without a check of their own.
const MissionDef& requireDef(const std::shared_ptr<MissionDef>& def) {
  if (!def) throw std::invalid_argument(NO_DEF);
  return *def;
}

// A missing property or mine definition is only traced and the game goes on without the effect,
// unlike a bad spell reference, which stops loading.
void traceMissingDefinition(const std::string& what) { platform::trace(TRACE_NO_DEFINITION + what); }

// The operand of a modify operation of a definition, or null.
std::shared_ptr<veltmark::core::parameter::ParameterDef> modifyOperandOf(
    const std::shared_ptr<veltmark::actor::database::IOperationDef>& operation) {
  // The cast gives null for a null operation and for one of another kind, so callers need a single
  // check for both cases.
  const auto* modify = dynamic_cast<const ModifyOperationDef*>(operation.get());
  return modify == nullptr ? nullptr : modify->parameterDef;
}

}  // namespace

// ---- Random source ----------------------------------------------------------

MissionRandomScope::MissionRandomScope(const MissionDef& def) {
  using veltmark::math::RandomSource;
  // A source in the record wins over a seed. In both cases the current source is kept for later;
  // with neither, m_installed stays false and the shared source is left alone.
  if (def.randomSource) {
    m_previousSource = RandomSource::get();
    RandomSource::set(def.randomSource);
    m_installed = true;
  } else if (def.randomSeed) {
    m_previousSource = RandomSource::get();
    RandomSource::set({});
    RandomSource::seed(*def.randomSeed);
    m_installed = true;
  }
}

MissionRandomScope::~MissionRandomScope() { restoreRandomSource(); }

// Called from customDispose and again from the destructor. The flag makes the second call do
// nothing, so it cannot overwrite a source that someone else has installed in the meantime.
void MissionRandomScope::restoreRandomSource() {
  if (!m_installed) return;
  m_installed = false;
  veltmark::math::RandomSource::set(std::move(m_previousSource));
  m_previousSource = nullptr;
}

// ---- Construction -----------------------------------------------------------

std::shared_ptr<Mission> Mission::create(std::shared_ptr<MissionDef> def, const XmlDocument& actorsDocument,
                                         const XmlDocument& actorsMapObjectsDocument,
                                         const XmlDocument& spellsDocument) {
  requireDef(def);
  std::shared_ptr<Mission> mission =
      veltmark::core::create<Mission>(std::move(def), actorsDocument, actorsMapObjectsDocument);
  try {
    // Loading is kept out of the constructor because virtual calls made while a base is being
    // constructed do not reach this class's overrides.
    mission->init(spellsDocument);
  } catch (...) {
    // A half-loaded mission still holds spells and links: disposing it
    // breaks them and puts the previous random source back.
    mission->dispose();
    throw;
  }
  return mission;
}

// Bases are built in the order the class declares them, whatever the order written here. The null
// check in requireDef covers the world's arguments only if the random scope is built first. The
// member def is initialized after the bases, so moving def_ there does not disturb the arguments
// above.
Mission::Mission(std::shared_ptr<MissionDef> def_, const XmlDocument& actorsDocument,
                 const XmlDocument& actorsMapObjectsDocument)
    : MissionRandomScope(requireDef(def_)),
      TowerDefenseWorld(def_->mapDef, def_->spawnerDef, actorsDocument, actorsMapObjectsDocument),
      def(std::move(def_)) {
  __incomeTime = 0;
  // No situation has been reported yet. updateRestrictions compares this value with 0, so the
  // first attack does not make it report an earlier wave as finished.
  __prevSituaton = -1;
  spawnTimerOn = false;
  set_actorRules(gameActorRules());
  initMetaBlock();
  initStateBlock();
  initTowerBlock();
  signalActorAddedOnMap.addSlot(this, &Mission::onActorAddedOnMap);
}

void Mission::initMetaBlock() {
  // Anything but "night" exactly is a day mission; the record keeps the
  // mode under its two known names so that the progression files it.
  const bool night = def->regim == NIGHT_MODE;
  missionStats = veltmark::core::create<MissionStats>(def->levelIndex, night ? NIGHT_MODE : "day");
  if (def->missionRestrictions) {
    // Uses the same mission number, levelNum - 1, as updateRestrictions does later. A day mission
    // starts at wave -1, before the first wave with index 0.
    def->missionRestrictions->updateRestrictions(missionStats->levelNum - 1, night ? NIGHT_WAVE : NO_WAVE);
  }
}

void Mission::initStateBlock() {
  signalAttackFinished.addSlot(this, &Mission::onAttackFinished);
  signalAttackStarted.addSlot(this, &Mission::onAttackStarted);
}

// Called from the constructor, so the classes are bound before init loads anything. A new charge
// gun, continuous gun or persistent projectile has to be added to the list of its type to get its
// class.
void Mission::initTowerBlock() {
  for (const char* subName : CHARGE_GUNS)
    bindActorClass<ChargeGun>(ids::ACTOR_TYPE_ID::Gun, std::string(subName));
  for (const char* subName : CONTINUOUS_GUNS)
    bindActorClass<ContinuousGun>(ids::ACTOR_TYPE_ID::Gun, std::string(subName));
  for (const char* subName : CONTINUOUS_GUNS5) bindActorClass<ContinuousGun>("gun5", std::string(subName));
  for (const char* subName : CONTINUOUS_GUNS6) bindActorClass<ContinuousGun>("gun6", std::string(subName));
  for (const char* subName : PERSISTENT_PROJECTILES)
    bindActorClass<PersistentProjectile>(ids::ACTOR_TYPE_ID::Projectile, std::string(subName));
  for (const char* subName : PERSISTENT_PROJECTILES5)
    bindActorClass<PersistentProjectile>("projectile5", std::string(subName));
}

// ---- Loading ------------------------------------------------------------------

namespace {

// Wraps the creation of each spell class in a function with one common signature, so that the
// makers fit into a single array of function pointers.
template <class S>
std::shared_ptr<veltmark::tdengine::spells::Spell> makeSpell() {
  return veltmark::core::create<S>();
}

}  // namespace

void Mission::loadSpells(const XmlDocument& spellsDocument) {
  TowerDefenseWorld::loadSpells(spellsDocument);
  // Elements and makers are paired by index, so their orders have to agree. The array size follows
  // SPELL_ELEMENTS: one maker too many does not compile, but one too few leaves a null pointer in
  // the last place, which the loop would call.
  const auto elements = spell::support::spellElements(spellsDocument.root());
  using Maker = std::shared_ptr<Spell> (*)();
  // One class per element, in the order of spell::support::SPELL_ELEMENTS.
  constexpr std::array<Maker, spell::support::SPELL_ELEMENTS.size()> makers = {
      &makeSpell<spell::MeteorSpell>,    &makeSpell<spell::TerrorSpell>,  &makeSpell<spell::CutOutSpell>,
      &makeSpell<spell::AddGoldSpell>,   &makeSpell<spell::AddManaSpell>, &makeSpell<spell::ArmageddonSpell>,
      &makeSpell<spell::GemsReturnSpell>};
  for (std::size_t i = 0; i < makers.size(); ++i) {
    const std::shared_ptr<Spell> spell = makers[i]();
    std::vector<std::string> problems;
    try {
      spell->parseXml(elements[i]);
      // Bad references fail loading as the database check does, before any cast.
      spell->checkActorsRefs(*get_dataBase(), problems);
    } catch (...) {
      // The spell is not in m_spells yet, so customDispose would not reach it; it has to be
      // disposed here before the exception goes on.
      spell->dispose();
      throw;
    }
    if (!problems.empty()) {
      spell->dispose();
      // Loading stops at the first spell with problems, and only the first problem of that spell
      // is reported.
      throw std::runtime_error(problems.front());
    }
    // For a new name the lookup inserts a null entry, and that null is how the check below tells a
    // new spell from a replaced one.
    std::shared_ptr<Spell>& slot = m_spells[spell->get_name()];
    // A later spell of the same name replaces the earlier one.
    if (slot) {
      slot->signalActivated.removeSlot(this, &Mission::onSpellActivated);
      slot->dispose();
    }
    slot = spell;
    spell->signalActivated.addSlot(this, &Mission::onSpellActivated);
  }
}

void Mission::loadMap(const XmlDocument& mapDocument, const XmlDocument* enemiesDocument) {
  // The base call has to come first, since the slot and the gem count below use the loaded m_map.
  TowerDefenseWorld::loadMap(mapDocument, enemiesDocument);
  m_map->signalMapObjectRemoved.addSlot(this, &Mission::onMapObjectRemoved);
  missionStats->setGemsCounter(static_cast<std::int32_t>(m_map->get_gems().size()));
  applyMapBonus();
}

// Gives null for an item that is still locked, so callers have to check the result. Other types
// skip the lock, and without a record or restrictions nothing is locked.
std::shared_ptr<Actor> Mission::createActor(const std::string& name, const std::string& subName) {
  // Drops the campaign has not introduced yet never appear.
  if (name == ITEM && def && def->missionRestrictions && !def->missionRestrictions->checkIDAvailable(subName))
    return nullptr;
  return TowerDefenseWorld::createActor(name, subName);
}

// Connects a new actor to the mission's handlers according to its type. A unit's slots are added
// before its properties, so the properties given here also pass through onPropertyAddedToUnit. The
// bonus is read at creation, so each boss or champion carries the damage factor that applied when
// it appeared.
void Mission::onActorCreated(TopDownActor* actor) {
  TowerDefenseWorld::onActorCreated(actor);
  if (actor == nullptr || get_disposed()) return;
  const std::string& type = actor->get_def()->name;
  if (type == BUILDING) {
    if (auto* building = dynamic_cast<Building*>(actor)) {
      building->signalResourceGenerated.addSlot(this, &Mission::onResourceGenerated);
      building->signalSiezed.addSlot(this, &Mission::onBuildingCaptured);
    }
  } else if (type == ITEM) {
    if (auto* item = dynamic_cast<Item*>(actor)) {
      item->signalResourceGenerated.addSlot(this, &Mission::onResourceGenerated);
    }
  } else if (type == UNIT) {
    auto* unit = dynamic_cast<Unit*>(actor);
    if (unit == nullptr) return;
    unit->signalTryEscape.addSlot(this, &Mission::onEnemyTryEscape);
    unit->signalEscaped.addSlot(this, &Mission::onEnemyEscaped);
    unit->signalGemPickedUp.addSlot(this, &Mission::onGemPickedUp);
    unit->signalDie.addSlot(this, &Mission::onUnitDie);
    unit->signalKilledByGun.addSlot(this, &Mission::onUnitKilledByGun);
    unit->signalPropertyAdded.addSlot(this, &Mission::onPropertyAddedToUnit);

    const bool boss = isUnitBoss(*unit);
    // 20 points give (20 + 100) / 100 = 1.2. Without points the factor is 1 and no property is
    // added.
    const double factor = (bonus(SLOT_ELITE_DAMAGE) + 100) / 100;
    if (factor > 1 && (boss || isUnitChampion(*unit))) {
      // Works on a copy because the player's factor is written into its operand; the definition in
      // the database has to keep its own value.
      const std::shared_ptr<PropertyDef> damage = get_dataBase()->getPropertyDefCopy(PROP_CHAMPION_DAMAGE);
      const auto operand = damage ? modifyOperandOf(damage->getAddOperation(OP_INCREASE_DAMAGE)) : nullptr;
      if (operand) {
        operand->defaultValue = factor;
        operand->defaultPercentage = factor;
        unit->addProperty(damage);
      } else {
        traceMissingDefinition(std::string(PROP_CHAMPION_DAMAGE) + " with " + OP_INCREASE_DAMAGE);
      }
    }
    // Adding the damage property runs signal handlers, so the unit is checked for disposal before
    // it gets a second property.
    if (boss && !unit->get_disposed()) {
      if (const std::shared_ptr<PropertyDef> protection =
              get_dataBase()->getPropertyDefCopy(PROP_BOSS_PROTECTION))
        unit->addProperty(protection);
      else
        traceMissingDefinition(PROP_BOSS_PROTECTION);
    }
    media::SoundConst::playUnitCreated(unit->get_def()->subName);
  }
}

// ---- Step ---------------------------------------------------------------------

void Mission::customProcess(double dt) {
  TowerDefenseWorld::customProcess(dt);
  // A handler that runs during the world's step may dispose the mission. In that case missionStats
  // is already gone and the rest of the step is skipped.
  if (get_disposed()) return;
  processMetaBlock(dt);
  processStateBlock(dt);
}

void Mission::processMetaBlock(double dt) {
  if (missionStats) missionStats->process(dt);
}

// ---- Unit events ----------------------------------------------------------------

void Mission::onEnemyTryEscape(Unit* unit) {
  // The mission sets no condition of its own and lets the unit go at once. The loss is counted in
  // onEnemyEscaped, when the unit signals that it is out.
  if (unit != nullptr) unit->escape();
}

void Mission::onEnemyEscaped(Unit* unit) {
  if (unit == nullptr || !missionStats) return;
  media::SoundConst::playUnitEscaped(unit->get_def()->subName);
  missionStats->enemyEscaped(static_cast<std::int32_t>(unit->get_gems().size()));
  // The mission ends as soon as no gem is left. Units that escape afterwards may come here again,
  // but missionOver returns early once the mission is closed.
  if (missionStats->gems && missionStats->gems->get_value() == 0) missionOver();
}

void Mission::onGemPickedUp(Unit* unit, Gem* /*gem*/) {
  if (unit == nullptr || !missionStats) return;
  missionStats->gemPickedUp();
  signalPickUpGem.dispatch();
  media::SoundConst::playUnitPickedGem(unit->get_def()->subName);
}

// Runs once for each signalled death. The kind found first decides the counter, the reward and the
// kill metric together, so the three always agree. The later metrics are independent of it: one
// unit can raise several, for instance as a champion that was flying and carried a gem.
void Mission::onUnitDie(Unit* unit) {
  if (unit == nullptr || !missionStats) return;
  const ActorDef& unitDef = *unit->get_def();
  // (1) The kill counts for its kind.
  const std::int32_t kind = determineUnitType(*unit);
  missionStats->addKilledEnemy(kind);

  // (2) The reward of its class, chosen once, and the kill metrics.
  double reward = 0;
  if (kind == MissionStats::KIND_BOSS) {
    reward = m_bossUnitReward;
    // A boss is matched by originalSubName, the same field that isUnitBoss asks with. A boss that
    // is not in the table still counts in the total of bosses below.
    for (const auto& [subName, metric] : BOSS_METRICS) {
      if (unitDef.originalSubName == subName) {
        // The id is passed on as a C string, so the views in the table have to end where their
        // null-terminated text ends.
        addMetric(metric.data());
        break;
      }
    }
    addMetric(Metrics::METRIC_BOSSES_KILLS.data());
  } else if (kind == MissionStats::KIND_CHAMPION) {
    reward = m_championUnitReward;
    addMetric(Metrics::METRIC_CHAMPIONS_KILLS.data());
  } else {
    const std::shared_ptr<Parameter> summoned = unit->getParameter(SUMMONED);
    // Only a "summoned" value of 1 selects the reward for spawned units; a unit without the
    // parameter gets the common one.
    reward = summoned && summoned->get_alignedValue() == 1 ? m_spawnUnitReward : m_commonUnitReward;
    addMetric(Metrics::METRIC_COMMON_ENEMIES_KILLS.data());
    if (unitDef.subName == KNIGHT) addMetric(Metrics::METRIC_ARMORED_KNIGHTS_KILLS.data());
  }

  // (3) Its death sound.
  const bool inAir = unit->get_inAir();
  media::SoundConst::playUnitDie(unitDef.subName, inAir);

  // (4) The reward, paid and announced once.
  if (reward > 0) {
    addGameResource(GameResource::GOLD, reward);
    signalGenerateResAtXY.dispatch(GameResource::GOLD, "+" + veltmark::xml::NumberScanner::toText(reward),
                                   pixelPointOf(*unit));
  }

  // (5) to (8) The remaining metrics.
  if (unit->get_hasGem()) addMetric(Metrics::METRIC_ENEMIES_WITH_GEM_KILLS.data());
  // A diver killed in the air counts as a diver only and does not raise the metric for flying
  // enemies.
  if (inAir)
    addMetric(unitDef.originalSubName == DIVER ? Metrics::METRIC_KILLED_DIVERS.data()
                                               : Metrics::METRIC_FLYING_ENEMIES_KILLS.data());
  if (unitDef.originalSubName == NINJA) {
    const std::shared_ptr<Parameter> invisible = unit->getParameter(INVISIBLE);
    if (invisible && invisible->get_value() == 1) addMetric(Metrics::METRIC_NINJA_INVISIBLE_KILL.data());
  }
  // missionStats is tested again because paying the reward dispatches signals, and a listener may
  // have disposed the mission since the check at the top.
  if (unit->getPropertiesByName(PROP_METEOR_SIGN) != nullptr && missionStats) {
    missionStats->meteorKillCount += 1;
    // The running count itself is the value of this metric, so it overwrites the old value where
    // the other metrics add 1.
    setMetric(Metrics::METRIC_METEOR_SIMULTANEOUS_KILLS.data(), missionStats->meteorKillCount);
  }
}

// Two skills depend on a kill by a tower: frenzy, which changes the tower, and a mine left where
// the unit died. A gun whose parent is not a tower, or whose tower is already disposed, gets
// neither.
void Mission::onUnitKilledByGun(Unit* unit, Gun* gun) {
  if (unit == nullptr || gun == nullptr || get_disposed()) return;
  const std::shared_ptr<Tower> tower = std::dynamic_pointer_cast<Tower>(gun->get_parent());
  if (!tower || tower->get_disposed()) return;

  const double frenzy = bonus(SLOT_FRENZY) * 0.01;
  if (frenzy > 0) {
    const std::shared_ptr<PropertyDef> property = get_dataBase()->getPropertyDefCopy(PROP_FRENZY);
    const auto operand =
        property ? modifyOperandOf(property->getAddOperation(OP_MOD_RECHARGE_TIME)) : nullptr;
    if (operand) {
      // The operand is a factor for the recharge time: 20 points give a frenzy of 0.2 and a factor
      // of 1 - 0.2 = 0.8.
      operand->defaultValue = 1 - frenzy;
      tower->addProperty(property);
    } else {
      traceMissingDefinition(std::string(PROP_FRENZY) + " with " + OP_MOD_RECHARGE_TIME);
    }
  }

  // The race selects the mine and the slot its chance comes from. For any other race mine stays
  // null, and the method ends before a number is drawn.
  const std::string& race = tower->get_race();
  double chance = 0;
  const char* mine = nullptr;
  if (race == ids::RACE_ID::Orcs) {
    // 15 points give a chance of 0.15, so a draw of 0.1 leaves a mine and a draw of 0.2 does not.
    chance = bonus(SLOT_MINE_ORCS) * 0.01;
    mine = MINE_ORCS;
  } else if (race == ids::RACE_ID::Undead) {
    chance = bonus(SLOT_MINE_UNDEAD) * 0.01;
    mine = MINE_UNDEAD;
  } else if (race == ids::RACE_ID::Demons) {
    chance = bonus(SLOT_MINE_DEMONS) * 0.01;
    mine = MINE_DEMONS;
  }
  // No draw without a chance, so that a player without the skill plays the
  // same sequence of draws as before.
  if (mine == nullptr || chance <= 0 || veltmark::math::RandomSource::next() >= chance) return;
  const std::shared_ptr<TopDownActor> created =
      std::dynamic_pointer_cast<TopDownActor>(createActor(GUN, mine));
  // Mines are of type GUN, which the item lock in createActor does not touch, so a null here is
  // reported as a missing definition.
  if (!created) {
    traceMissingDefinition(std::string(GUN) + " " + mine);
    return;
  }
  created->setPosition(unit->x, unit->y, MINE_HEIGHT);
  addMetric(Metrics::METRIC_MINES_CREATED.data());
}

void Mission::onPropertyAddedToUnit(Actor* /*unit*/, Property* property) {
  if (property == nullptr || !property->get_def()) return;
  const std::string& name = property->get_def()->name;
  if (name == PROP_ENTANGLE) {
    addMetric(Metrics::METRIC_ENEMIES_AFFECTED_STASIS.data());
  } else if (name == PROP_FEAR) {
    addMetric(Metrics::METRIC_ENEMIES_FRIGHTEN.data());
    const double p = bonus(SLOT_FEAR) / 100;
    // The metric is already counted at this point. Without the skill the property keeps the
    // percentage from its definition.
    if (p <= 0) return;
    // Only the first operation on hp gets the skill's value: 25 points set its percentage to 0.25.
    const Property::Operations* operations = property->getParameterOperation(PARAM_HP);
    if (operations == nullptr || operations->empty()) return;
    const auto* operation =
        dynamic_cast<const veltmark::actor::operation::IParameterOperation*>(operations->front().get());
    if (operation != nullptr && operation->get_parameter()) operation->get_parameter()->set_percentage(p);
  } else if (name == PROP_THUNDER) {
    addMetric(Metrics::METRIC_ENEMIES_AFFECTED_THUNDER.data());
  } else if (name == PROP_CHICKEN) {
    addMetric(Metrics::METRIC_ENEMIES_AFFECTED_POLYMORPH.data());
  }
}

// ---- Tower, building and item events ----------------------------------------------

void Mission::onTowerPropertyAdded(Actor* tower, Property* property) {
  if (tower == nullptr || property == nullptr || !property->get_def()) return;
  if (property->get_def()->name != PROP_TOWER_PROTECTION) return;
  // The protection counts as dispelling a charm only if the tower still lists the charm when this
  // signal arrives.
  const Actor::PropertyList* charms = tower->getPropertiesByName(PROP_CHARM);
  if (charms != nullptr && !charms->empty()) addMetric(Metrics::METRIC_DISPEL_CHARM.data());
}

void Mission::onTowerTransformed(Actor* actor) {
  auto* tower = dynamic_cast<Tower*>(actor);
  // An upgrade changes the tower's guns, so their critical chance is set again.
  if (tower != nullptr && !get_disposed() && tower->get_race() == ids::RACE_ID::Orcs)
    applyCritChanceSkill(*tower);
}

// Serves both buildings and items. The resource is paid even if the actor has no place on the map;
// in that case only the announcement at a point is left out.
void Mission::onResourceGenerated(Actor* actor, std::optional<GameResource> resource, double amount) {
  if (!resource || get_disposed()) return;
  addGameResource(*resource, amount);
  if (const auto* placed = dynamic_cast<const TopDownActor*>(actor)) {
    signalGenerateResAtXY.dispatch(*resource, "+" + veltmark::xml::NumberScanner::toText(amount),
                                   pixelPointOf(*placed));
  }
}

void Mission::onBuildingCaptured(Building* building) {
  if (building == nullptr || get_disposed()) return;
  addMetric(Metrics::METRIC_BUILDINGS_CAPTURED.data());
  if (building->get_def()->subName == SACRED_STONE_SEIZED) {
    if (missionStats) missionStats->sacredStonesCaptured += 1;
    updateHolyPlaces(nullptr);
  }
  addBuildingLights(*building);
}

// ---- Map and spell events -----------------------------------------------------------

void Mission::onMapObjectRemoved(std::shared_ptr<veltmark::tdengine::map::MapObject> mapObject) {
  if (!mapObject || !mapObject->def || get_disposed()) return;
  const std::string& id = mapObject->def->id;
  if (id == FOREST_PLOT) {
    const std::shared_ptr<Parameter> chest = mapObject->getParameter(ITEM_TREASURE_CHEST);
    const double forestGold = bonus(SLOT_FOREST_GOLD);
    std::shared_ptr<TopDownActor> drop;
    // The chest comes before the coin: a plot whose chest parameter is 1 drops no coin, even if
    // the player has the forest skill.
    if (chest && chest->get_value() == 1) {
      drop = std::dynamic_pointer_cast<TopDownActor>(createActor(ITEM, ITEM_TREASURE_CHEST));
    } else if (forestGold > 0) {
      drop = std::dynamic_pointer_cast<TopDownActor>(createActor(ITEM, ITEM_GOLD_COIN));
      if (drop) {
        // The skill's points replace the amount set in the coin's definition, so 5 points make a
        // coin worth 5.
        if (const std::shared_ptr<Parameter> generation = drop->getParameter(RESOURCE_GENERATION))
          generation->set_value(forestGold);
      }
    }
    // A locked or undefined drop leaves nothing behind.
    if (drop) drop->setPosition(mapObject->col + 1, mapObject->row + 1, 0);
    // Each removed forest plot counts here, whether or not it dropped anything.
    addMetric(Metrics::METRIC_FORESTS_CUT.data());
  } else if (id == OBSTACLE_PLOT) {
    updateAllPath();
  }
}

void Mission::onSpellActivated(Spell* spell, double x, std::optional<double> y) {
  // The world handles the cast before the result is touched. Only a result of exactly 2 is raised,
  // so a mission that has already fallen lower stays there even if the gems return.
  TowerDefenseWorld::onSpellActivated(spell, x, y);
  // The gems are back: a picked-up gem no longer costs the best result.
  if (dynamic_cast<spell::GemsReturnSpell*>(spell) != nullptr && missionStats &&
      missionStats->missionResult == 2)
    missionStats->missionResult = 3;
}

// ---- Attacks, locks and the end -------------------------------------------------------

void Mission::onAttackStarted(int /*waveIndex*/, bool /*hasBoss*/) {
  // 0 is the situation of a started attack. updateRestrictions remembers it, so that it can notice
  // a wave that was never reported as finished.
  updateRestrictions(0);
  media::SoundConst::playSoundID(SOUND_ATTACK_STARTED);
}

void Mission::onAttackFinished() {
  // A missing next wave means that the one just finished was the last, and the mission ends. If it
  // is already over, for instance because the gems ran out, only the locks are told that the wave
  // is finished.
  if (get_missionIsOver() || (m_spawner && m_spawner->getWaveByIndex(m_spawner->get_curWaveIndex() + 1))) {
    updateRestrictions(FINISH_WAVE);
  } else {
    missionOver();
  }
}

// Tells the locks which mission and wave are running. At night the wave is the fixed NIGHT_WAVE,
// by day the spawner's current one. If day wave 3 starts while wave 2 was never reported finished,
// the locks first get wave 2 with FINISH_WAVE and then wave 3 with 0.
void Mission::updateRestrictions(std::int32_t situation) {
  if (!def || !missionStats) return;
  const std::int32_t mission = missionStats->levelNum - 1;
  const std::int32_t wave =
      isNightMode() ? NIGHT_WAVE : (m_spawner ? m_spawner->get_curWaveIndex() : NO_WAVE);
  const std::shared_ptr<metagame::MissionRestrictions>& locks = def->missionRestrictions;
  // A new attack before the previous one was reported finished: finish it first.
  if (__prevSituaton == 0 && situation == 0 && locks)
    locks->updateRestrictions(mission, wave - 1, FINISH_WAVE);
  __prevSituaton = situation;
  if (locks) locks->updateRestrictions(mission, wave, situation);
}

void Mission::missionOver() {
  if (!missionStats || missionStats->missionIsOver) return;
  if (m_spawner) {
    // The units of the waves never sent count toward the totals.
    const int first = m_spawner->get_curWaveIndex() + 1;
    // If wave 6 is the current one, first is 7 and the three totals grow by the units of wave 7
    // and later.
    missionStats->addEnemy(MissionStats::KIND_REGULAR, m_spawner->getRegularUnitsNum(first));
    missionStats->addEnemy(MissionStats::KIND_CHAMPION, m_spawner->getChampionUnitsNum(first));
    missionStats->addEnemy(MissionStats::KIND_BOSS, m_spawner->getBossUnitsNum(first));
  }
  // Set before the dispatch, so that a listener which leads back to missionOver finds the mission
  // closed and neither the totals nor the signal are repeated.
  missionStats->missionIsOver = true;
  signalMissionOver.dispatch(missionStats.get());
}

// ---- Queries ---------------------------------------------------------------------

bool Mission::isNightMode() const {
  // The stats hold the mode as initMetaBlock settled it. The start record answers only while there
  // are no stats.
  if (missionStats) return missionStats->levelMode == NIGHT_MODE;
  return def && def->regim == NIGHT_MODE;
}

std::shared_ptr<veltmark::actor::database::ActorDef> Mission::getTowerDef(const std::string& subName) const {
  const auto* db = get_dataBase();
  return db == nullptr ? nullptr : db->getActorTypeDef(TOWER_TYPE, subName);
}

// Follows the building through its upgrades and returns one resource for each level. A level
// without a usable code repeats the resource of the level before it, and the first level falls
// back to mana. Levels coded gold, none and mana thus give gold, gold, mana. An unknown building
// gives an empty list.
std::vector<Mission::GameResource> Mission::getBuildingSeizeResources(const std::string& subName) const {
  std::vector<GameResource> resources;
  const auto* db = get_dataBase();
  if (db == nullptr) return resources;
  GameResource previous = GameResource::MANA;
  std::shared_ptr<ActorDef> level = db->getActorTypeDef(BUILDING_TYPE, subName);
  // A chain that leads back to a level already walked ends there.
  std::set<std::pair<std::string, std::string>> walked;
  while (level && walked.insert({level->name, level->subName}).second) {
    const auto code = level->getParameterDef(SEIZE_RESOURCE_ID);
    if (code) {
      const int whole = static_cast<int>(code->defaultValue);
      if (whole >= 0) {
        if (const std::optional<GameResource> resource =
                veltmark::tdengine::GameResources::getResourceByCode(whole))
          previous = *resource;
      }
    }
    resources.push_back(previous);
    const ActorDef::ActorRefs* next = level->getActorsRefs(TRANSFORM_TO);
    // Only the first upgrade target is followed; further targets do not appear in the list.
    if (next == nullptr || next->empty() || !next->front()) break;
    level = db->getActorTypeDef(next->front()->name, next->front()->subName);
  }
  return resources;
}

bool Mission::isUnitBoss(const Unit& unit) const {
  // Without a spawner definition no unit is a boss or a champion, so determineUnitType makes each
  // one regular.
  const auto& spawnerDef = get_spawnerDef();
  return spawnerDef && spawnerDef->isBoss(unit.get_def()->originalSubName);
}

bool Mission::isUnitChampion(const Unit& unit) const {
  const auto& spawnerDef = get_spawnerDef();
  return spawnerDef && spawnerDef->isChampion(unit.get_def()->originalSubName);
}

// Bosses are asked for first, so a sub-type listed both as boss and as champion is counted and
// paid as a boss.
std::int32_t Mission::determineUnitType(const Unit& unit) const {
  if (isUnitBoss(unit)) return MissionStats::KIND_BOSS;
  if (isUnitChampion(unit)) return MissionStats::KIND_CHAMPION;
  return MissionStats::KIND_REGULAR;
}

bool Mission::get_missionIsOver() const { return missionStats && missionStats->missionIsOver; }

namespace {
// The getters return references, so a null link needs an object that outlives the call. This one
// exists once per type and still serves after def has been dropped.
template <class T>
const std::shared_ptr<T>& noLink() {
  static const std::shared_ptr<T> none;
  return none;
}
}  // namespace

const std::shared_ptr<metagame::MissionRestrictions>& Mission::get_missionRestrictions() const {
  return def ? def->missionRestrictions : noLink<metagame::MissionRestrictions>();
}
const std::shared_ptr<badges::Badges>& Mission::get_badges() const {
  return def ? def->badges : noLink<badges::Badges>();
}
const std::shared_ptr<metagame::PlayerBonuses>& Mission::get_bonuses() const {
  return def ? def->playerBonuses : noLink<metagame::PlayerBonuses>();
}

// Does nothing without a record, without badges or for an id the badges do not know, so the
// handlers can call it without checks.
void Mission::addMetric(const char* metricId) {
  if (!def || !def->badges) return;
  if (const std::shared_ptr<veltmark::metrics::Metric> metric = def->badges->getMetric(metricId))
    metric->set_value(metric->get_value() + 1);
}

void Mission::setMetric(const char* metricId, double value) {
  if (!def || !def->badges) return;
  if (const std::shared_ptr<veltmark::metrics::Metric> metric = def->badges->getMetric(metricId))
    metric->set_value(value);
}

// Height moves the point up the picture: xGlobal 4, yGlobal 3 and zGlobal 0.5 give 32 * 4 = 128
// and 32 * 2.5 = 80.
veltmark::math::Vector2D Mission::pixelPointOf(const TopDownActor& actor) {
  return veltmark::math::Vector2D(MAP_TILE_SIDE * actor.xGlobal,
                                  MAP_TILE_SIDE * (actor.yGlobal - actor.zGlobal));
}

// ---- Disposal ----------------------------------------------------------------------

void Mission::disposeTowerBlock() {
  signalTowerPlacedOnMap.dispose();
  signalSellTower.dispose();
}

void Mission::disposeStateBlock() {
  signalMissionOver.dispose();
  // The attack signals only lose this mission's slots here, in the reverse of initStateBlock; they
  // are not disposed.
  signalAttackFinished.removeSlot(this, &Mission::onAttackFinished);
  signalAttackStarted.removeSlot(this, &Mission::onAttackStarted);
}

void Mission::disposeMetaBlock() {
  if (missionStats) missionStats->dispose();
  // With the stats gone, the handlers for escapes, picked-up gems and deaths return at their first
  // check if a unit still signals.
  missionStats.reset();
}

void Mission::disposeUnitBlock() { signalPickUpGem.dispose(); }

// Takes this class's parts down while the world still stands, because the map and the spells must
// exist for their slots to be removed. It also has to cope with a mission that failed halfway
// through loading, since create disposes such a mission too.
void Mission::customDispose() {
  disposeLightBlock();
  disposeUnitBlock();
  disposeTowerBlock();
  disposeStateBlock();
  m_gold.reset();
  m_mana.reset();
  m_premiumCurrency.reset();
  m_towerCosts.clear();
  m_towerCounters.clear();
  m_spellCosts.clear();
  m_upgradeCosts.clear();
  disposeMetaBlock();
  signalGenerateResAtXY.dispose();
  signalUpdateHolyPlace.dispose();

  signalActorAddedOnMap.removeSlot(this, &Mission::onActorAddedOnMap);
  // The map may be missing if loading failed before loadMap was done.
  if (m_map) m_map->signalMapObjectRemoved.removeSlot(this, &Mission::onMapObjectRemoved);
  // The world drops its spells without disposing them.
  for (const auto& [name, spell] : m_spells) {
    if (!spell) continue;
    spell->signalActivated.removeSlot(this, &Mission::onSpellActivated);
    spell->dispose();
  }
  def.reset();

  TowerDefenseWorld::customDispose();
  // Comes last, so that a draw made while the world is torn down still uses the mission's source.
  restoreRandomSource();
}

}  // namespace mission
