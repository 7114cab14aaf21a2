#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "light/LightSource.h"
#include "metagame/TowerFactors.h"
#include "mission/IMissionInfo.h"
#include "mission/MapTileSide.h"
#include "mission/MissionDef.h"
#include "mission/ResourceIncome.h"
#include "mission/stats/MissionStats.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/math/Matrix.h"
#include "veltmark/math/Vector2D.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/GameResources.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"

namespace veltmark::actor {
class Actor;
class Property;
}  // namespace veltmark::actor
namespace metagame {
class MissionRestrictions;
class PlayerBonuses;
}  // namespace metagame
namespace badges {
class Badges;
}

namespace mission {

// Installs the mission's simulation random source before the world is
// built (a base constructed ahead of the world) and puts the previous one
// back when the mission is disposed.
class MissionRandomScope {
 protected:
  explicit MissionRandomScope(const MissionDef& def);
  // Restores too when the mission's construction fails after the install.
  ~MissionRandomScope();
  void restoreRandomSource();

 private:
  std::function<double()> m_previousSource;
  bool m_installed = false;
};

// One running mission: the tower-defence world with the game's rules on
// top. The economy of gold, mana and skulls with its prices, rewards,
// income and player bonuses; the reactions to the actors' events (rewards,
// statistics, badge metrics, sounds, content locks) and the end of the
// mission; the player's operations; the night light map and the holy
// places around sacred stones.
//
// Made by create (construction, then the spells and the database check),
// then loadSettings, loadMap and initLightBlock, in that order.
class Mission : private MissionRandomScope,
                public veltmark::tdengine::TowerDefenseWorld,
                public IMissionInfo {
 public:
  using Parameter = veltmark::core::parameter::Parameter;
  using Tower = veltmark::tdengine::Tower;
  using Building = veltmark::tdengine::Building;
  using Unit = veltmark::tdengine::Unit;
  using Gun = veltmark::tdengine::Gun;
  using Gem = veltmark::tdengine::Gem;
  using Spell = veltmark::tdengine::spells::Spell;
  using XmlDocument = veltmark::xml::XmlDocument;
  using GameResource = veltmark::tdengine::GameResource;
  using LightSourcePtr = std::shared_ptr<light::LightSource>;

  static constexpr double HIGH_GROUND_LIFT = 0.65;
  static constexpr double CAVE_LIGHT_RADIUS = 12.0;
  static constexpr const char* NIGHT_MODE = "night";
  // The locks' wave of every night mission, the wave its record keeps.
  static constexpr std::int32_t NIGHT_WAVE = MissionStats::NIGHT_WAVE;
  static constexpr std::int32_t FINISH_WAVE = 1;

  // The whole construction: the world with the mission's bindings, then
  // the spells of the spells document and the check of the actor database.
  static std::shared_ptr<Mission> create(std::shared_ptr<MissionDef> def, const XmlDocument& actorsDocument,
                                         const XmlDocument& actorsMapObjectsDocument,
                                         const XmlDocument& spellsDocument);
  // Use create; public only for core::create.
  Mission(std::shared_ptr<MissionDef> def, const XmlDocument& actorsDocument,
          const XmlDocument& actorsMapObjectsDocument);

  // ---- Economy: settings, prices, rewards, income, bonuses ----------------
  // Reads "MissionSettings.xml" (first element as root), then applyBonusses.
  void loadSettings(const XmlDocument& settingsDocument);

  double get_gold() const override;
  double get_mana() const override;
  double get_manaMax() const override;
  // The player's wallet.
  double get_skull() const override;
  std::shared_ptr<Parameter> getGameResParamter(GameResource resource) override;
  // The game's races (RACE_ID) by their code.
  const std::string& getRaceId(int code) const override;
  std::optional<std::int32_t> getGameResourceValue(GameResource resource) const;
  void addGameResource(GameResource resource, double amount);

  // What the income pays while the wave timer runs down to the next wave:
  // the timed income that a forced attack fast-forwards through. The step's
  // own rule runs on copies of the timer and the two values, so the answer
  // is what the step will pay (the mana maximum included); kill rewards of
  // the skipped time are not foreseen.
  ResourceIncome incomeUntilNextWave() const;
  // Everything the income has paid since the mission began (after the
  // bounds of gold and mana).
  const ResourceIncome& get_incomePaid() const { return m_incomePaid; }

  // -1 for what is not available.
  std::int32_t getTowerCost(const std::string& race) const override;
  // The race (RACE_ID) of the towers of a sub-name; empty for one that is
  // no tower or carries no race.
  std::string getTowerRace(const std::string& subName) const;
  std::int32_t getTowerUpgradeCost(std::int32_t rank, const Tower& tower) const override;
  std::int32_t modifyUpgradeCost(const Tower& tower, double cost) const;
  std::int32_t getTowerSellPrice(const Tower& tower) const override;
  std::int32_t getSpellCost(const std::string& name) const;
  // Scales a priced spell's cost once; an unpriced spell stays unpriced.
  void modifySpellCost(const std::string& name, double factor);
  // Towers of a race built and not sold; 0 for a race the settings lack.
  std::int32_t getTowerCounter(const std::string& race) const;

  double getDamageBonus(bool onHighGround) const;
  double getFireRateFactor() const;
  double getSearchRadiusFactor(bool onHighGround) const;
  // The three factors together, as the screens that show a tower's figures take them.
  metagame::TowerFactors getTowerFactors(bool onHighGround) const override;
  bool tileIsHighGround(int col, int row) const override;
  double getGroundZAt(int col, int row) const;

  void applyBonusses();
  void applyMapBonus();
  void applyTowerBonusses(Tower& tower, bool onHighGround);
  void applyCritChanceSkill(Tower& tower);

  // ---- Model: construction hooks, events, end ----------------------------
  std::shared_ptr<veltmark::actor::Actor> createActor(const std::string& name,
                                                      const std::string& subName) override;
  void loadMap(const XmlDocument& mapDocument, const XmlDocument* enemiesDocument) override;
  void loadSpells(const XmlDocument& spellsDocument) override;
  void onSpellActivated(Spell* spell, double x, std::optional<double> y) override;
  void onActorCreated(TopDownActor* actor) override;

  void missionOver();
  void updateRestrictions(std::int32_t situation);
  bool isNightMode() const;
  std::shared_ptr<veltmark::actor::database::ActorDef> getTowerDef(const std::string& subName) const override;
  std::vector<GameResource> getBuildingSeizeResources(const std::string& subName) const override;
  bool isUnitBoss(const Unit& unit) const;
  bool isUnitChampion(const Unit& unit) const;
  std::int32_t determineUnitType(const Unit& unit) const;

  void onUnitDie(Unit* unit);
  void onEnemyTryEscape(Unit* unit);
  void onEnemyEscaped(Unit* unit);
  void onGemPickedUp(Unit* unit, Gem* gem);
  void onUnitKilledByGun(Unit* unit, Gun* gun);
  void onPropertyAddedToUnit(veltmark::actor::Actor* unit, veltmark::actor::Property* property);
  void onTowerPropertyAdded(veltmark::actor::Actor* tower, veltmark::actor::Property* property);
  void onTowerTransformed(veltmark::actor::Actor* tower);
  void onResourceGenerated(veltmark::actor::Actor* actor, std::optional<GameResource> resource,
                           double amount);
  void onBuildingCaptured(Building* building);
  void onMapObjectRemoved(std::shared_ptr<veltmark::tdengine::map::MapObject> mapObject);
  void onActorAddedOnMap(TopDownActor* actor);
  void onAttackStarted(int waveIndex, bool hasBoss);
  void onAttackFinished();

  // ---- Player operations ---------------------------------------------------
  std::shared_ptr<Tower> buildTower(const std::string& subName, int col, int row);
  bool checkCanBuildTowerAt(const std::string& subName, int col, int row) const;
  // A pointer on a high-ground plot, or on a site the player is shown,
  // stands for that plot's or site's cell, or for none when no tower of the
  // kind fits there; elsewhere the four cells around it are tried.
  bool checkNearCellForBuildTower(double x, double y, const std::string& subName,
                                  std::pair<int, int>* out = nullptr) const override;
  // A site the player is shown (the first lesson's marks), by the map
  // position of the tower that would stand on it; marking it twice keeps one.
  void markBuildSite(double x, double y, bool marked);
  bool upgradeTower(Tower* tower, int branch);
  bool checkTowerHasUpgrade(const Tower& tower) const override;
  bool checkTowerBranchCanUpgrade(const Tower& tower, int branch) const override;
  bool checkTowerCanUpgrade(const Tower& tower) const;
  bool checkUnlockTowerUpgrade(const Tower& tower, int branch) const override;
  bool sellTower(Tower* tower);
  bool seizeBuilding(Building* building);
  bool checkBuildingCanCapture(const Building& building) const;
  bool activateSpell(const std::string& name, double x = 0, double y = 0);
  bool activatePowerUp(const std::string& name);
  bool processCommand(const std::string& command, const std::string& argument);

  // ---- Light map and holy places -------------------------------------------
  void initLightBlock();
  void addLightSource(const LightSourcePtr& light, TopDownActor* actor);
  void addLight(TopDownActor& actor, double radius);
  void addTowerLights(Tower& tower);
  void addBuildingLights(Building& building);
  void removeLightSource(TopDownActor* actor);
  void onActorLightSourceDisposed(veltmark::core::VltDisposableObject* actor);
  bool checkLightPlace(int col, int row, int width, int height) const;
  void disposeLightBlock();
  void createHolyPlaces(const Building& building);
  void resetHolyPlaces();
  void updateHolyPlaces(const Building* excluded);
  void createHolyPlacesByBuilding(const Building& building);
  // The light of an actor, or null.
  LightSourcePtr getActorLightSource(const TopDownActor* actor) const;

  // ---- Read-only properties ------------------------------------------------
  bool get_missionIsOver() const;
  const std::shared_ptr<metagame::MissionRestrictions>& get_missionRestrictions() const override;
  const std::shared_ptr<badges::Badges>& get_badges() const;
  // The mission's read-only properties over def; the rules read def's bonuses
  // directly, so nothing asks for get_bonuses yet.
  const std::shared_ptr<metagame::PlayerBonuses>& get_bonuses() const;
  const std::shared_ptr<MissionDef>& get_def() const override { return def; }
  const std::shared_ptr<MissionStats>& get_missionStats() const { return missionStats; }
  double get_incomeTime() const { return __incomeTime; }
  // The world's own answers, as the views and the HUD read them.
  veltmark::actor::database::ActorsDataBase* get_dataBase() const override {
    return TowerDefenseWorld::get_dataBase();
  }
  const std::shared_ptr<veltmark::tdengine::map::TDMap>& get_map() const override {
    return TowerDefenseWorld::get_map();
  }
  std::shared_ptr<veltmark::tdengine::map::MapObject> getActorMapObject(
      const std::string& name, const std::string& subName) const override {
    return TowerDefenseWorld::getActorMapObject(name, subName);
  }
  const std::shared_ptr<veltmark::tdengine::spawner::UnitSpawner>& get_spawner() const override {
    return TowerDefenseWorld::get_spawner();
  }
  double get_spawnPeriod() const override { return TowerDefenseWorld::get_spawnPeriod(); }
  double get_spawnTimer() const override { return TowerDefenseWorld::get_spawnTimer(); }
  bool get_spawnTimerOn() const override { return spawnTimerOn; }
  // Null by day and before initLightBlock.
  const std::unique_ptr<veltmark::math::Matrix<int>>& get_lightMap() const { return lightMap; }

  std::shared_ptr<MissionDef> def;
  veltmark::signal::VltSignal3<GameResource, std::string, veltmark::math::Vector2D> signalGenerateResAtXY;
  veltmark::signal::VltSignal0 signalUpdateHolyPlace;
  std::shared_ptr<MissionStats> missionStats;
  veltmark::signal::VltSignal1<MissionStats*> signalMissionOver;
  veltmark::signal::VltSignal1<Tower*> signalTowerPlacedOnMap;
  veltmark::signal::VltSignal1<Tower*> signalSellTower;
  veltmark::signal::VltSignal0 signalPickUpGem;
  veltmark::signal::VltSignal1<LightSourcePtr> signalLightSourceAdded;
  veltmark::signal::VltSignal1<LightSourcePtr> signalLightSourceRemoved;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  // Blocks of the model.
  void initMetaBlock();
  void initStateBlock();
  void initTowerBlock();
  void processMetaBlock(double dt);
  void processStateBlock(double dt);
  // The income rule: runs the income timer down by dt and pays every period
  // it covers into gold and mana (either may be null); answers what the two
  // values gained.
  ResourceIncome runIncome(double& incomeTime, double dt, Parameter* gold, Parameter* mana) const;
  void disposeMetaBlock();
  void disposeStateBlock();
  void disposeTowerBlock();
  void disposeUnitBlock();

  // b(slot): the player's bonus of a slot, 0 when empty; discount(slot):
  // (100 - b(slot)) / 100.
  double bonus(std::int32_t slot) const;
  double bonusDiscount(std::int32_t slot) const;
  // Adds 1 to a badge metric of def.badges (nothing when it lacks one).
  void addMetric(const char* metricId);
  void setMetric(const char* metricId, double value);
  // (MAP_TILE_SIDE x global x, MAP_TILE_SIDE x (global y - global z)).
  static veltmark::math::Vector2D pixelPointOf(const TopDownActor& actor);

  // Economy, in declaration order.
  std::shared_ptr<Parameter> m_gold;
  std::shared_ptr<Parameter> m_mana;
  std::shared_ptr<Parameter> m_premiumCurrency;
  std::map<std::string, std::int32_t> m_towerCosts;
  std::vector<std::int32_t> m_upgradeCosts;
  std::map<std::string, std::int32_t> m_spellCosts;
  double m_towerCostIncrement = 0;
  std::map<std::string, std::int32_t> m_towerCounters;
  double m_towerDestroyRefund = 0;
  double m_spawnUnitReward = 0;
  double m_commonUnitReward = 0;
  double m_championUnitReward = 0;
  double m_bossUnitReward = 0;
  double m_resIncomeSpawn = 0;
  double m_goldIncome = 0;
  double m_manaIncome = 0;
  double __incomeTime = 0;
  ResourceIncome m_incomePaid;
  std::int32_t __prevSituaton = -1;

  // The site under a tile for a tower footprint of w x h: the high-ground
  // plot there, else a marked site whose footprint holds the tile.
  std::optional<std::pair<int, int>> siteCellAt(int col, int row, int width, int height) const;
  // Tower positions of the sites the player is shown.
  std::vector<std::pair<double, double>> m_markedSites;

  // Night only: one cell per tile, 1 lit, 0 dark.
  std::unique_ptr<veltmark::math::Matrix<int>> lightMap;
  // Actors with a light, in the order their lights were added.
  std::vector<std::pair<TopDownActor*, LightSourcePtr>> actorLightSources;
  bool m_lightBlockOn = false;
};

}  // namespace mission
