#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "light/LightSource.h"
#include "mission/MissionAppDef.h"
#include "mission/ResourceIncome.h"
#include "mission/stats/MissionStats.h"
#include "render/HoleData.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/math/Vector2D.h"
#include "veltmark/signal/VltSignal.h"
#include "veltmark/tdengine/GameResources.h"

namespace veltmark::graphic {
class IVltViewManager;
class IVltViewObjectContainer;
class VltViewObject;
}  // namespace veltmark::graphic
namespace veltmark::tween {
class Tween;
class Transition;
}  // namespace veltmark::tween
namespace veltmark::actor {
class Actor;
class Property;
}  // namespace veltmark::actor
namespace veltmark::actor::topdown {
class TopDownActor;
}
namespace veltmark::tdengine {
class Building;
class Gun;
class GunHolder;
class Item;
class Obstacle;
class Projectile;
class Tower;
class Unit;
namespace map {
class GemObject;
class MapObject;
}  // namespace map
namespace spells {
class Spell;
}
}  // namespace veltmark::tdengine
namespace render {
class IRenderLayer;
}
namespace app {
class IDeviceControl;
}
namespace tutorial {
class TutorialManager;
}
namespace actorview {
class BuildingView;
class IGunView;
class ItemView;
class ObstacleView;
class TowerView;
class UnitView;
}  // namespace actorview

namespace mission {

class IMissionInfo;
class Mission;
class MapView;
class MissionApp;

// What the controller needs of the HUD root until the HUD exists: the calls
// it makes every tick, on commands, resize and disposal.
class IMissionHud {
 public:
  virtual ~IMissionHud() = default;
  virtual void process(double dt) = 0;
  // 0 hold, 1 switch.
  virtual std::int32_t get_speedUpType() const = 0;
  virtual void set_speedUpType(std::int32_t type) = 0;
  // Takes every command it is given.
  virtual bool processCommand(const std::string& command, const std::string& parameter) = 0;
  virtual void resize() = 0;
  virtual std::shared_ptr<veltmark::graphic::VltViewObject> get_picture() const = 0;
  virtual void dispose() = 0;
  // The stage point just above the HUD's counter of a resource, where what
  // a called wave paid of it rises; none when the HUD shows no such counter.
  virtual std::optional<veltmark::math::Vector2D> get_counterPoint(
      veltmark::tdengine::GameResource /*resource*/) const {
    return std::nullopt;
  }
};

// What the controller needs of the hint layer.
class IMissionHints {
 public:
  virtual ~IMissionHints() = default;
  virtual void resize() = 0;
  virtual std::shared_ptr<veltmark::graphic::VltViewObject> get_picture() const = 0;
  virtual void dispose() = 0;
};

// What the controller asks of an item's view: collecting drops and the
// item block's step.
class IMissionItemView {
 public:
  virtual ~IMissionItemView() = default;
  virtual bool isGold() const = 0;
  virtual bool isSkull() const = 0;
  // As if the player had tapped it.
  virtual void pickUp() = 0;
  virtual void process(double dt) = 0;
  // Stage coordinates: the picture is hit or the point lies within the
  // item's hit radius.
  virtual bool hitTest(double x, double y) = 0;
};

// The item block's entry: the item's view as the controller and the HUD ask
// it; the view itself (hit test, pick-up effect) through get_view.
class MissionItemView : public IMissionItemView {
 public:
  explicit MissionItemView(std::shared_ptr<actorview::ItemView> view) : m_view(std::move(view)) {}
  bool isGold() const override;
  bool isSkull() const override;
  void pickUp() override;
  void process(double dt) override;
  bool hitTest(double x, double y) override;
  const std::shared_ptr<actorview::ItemView>& get_view() const { return m_view; }

 private:
  std::shared_ptr<actorview::ItemView> m_view;
};

// The controller of one running mission: it reads the mission's definition
// files, builds the mission model, the map picture, the view blocks and the
// HUD, steps them in fixed ticks of 1/30 s at normal or fourfold speed (a
// hundredfold during a forced attack), shows floating messages and the
// night light, and after the mission's end counts down two seconds before
// it tells the mission screen.
class MissionApp : public veltmark::core::VltBaseObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using TweenPtr = std::shared_ptr<veltmark::tween::Tween>;
  using LightSourcePtr = std::shared_ptr<light::LightSource>;
  using GameResource = veltmark::tdengine::GameResource;

  // Darkness of the night layer.
  static constexpr std::uint32_t NIGHT_COLOR = 0xCC000000;
  // Seconds between the mission's end and signalMissionOver.
  static constexpr double FINAL_TIME = 2.0;
  static constexpr std::int32_t FORCE_ATTACK_MODIFIER = 100;
  static constexpr std::int32_t FAST_SPEED = 4;
  // Pixels a message rises, and in how many seconds.
  static constexpr double MESSAGE_RISE = 40;
  static constexpr double MESSAGE_TIME = 1.0;

  // Seams the HUD issue points at its classes; the defaults are stand-ins
  // (a HUD root that keeps the speed-up mode and takes every command, a
  // hint layer with an empty picture, a text field made by the view
  // manager in the message look).
  static inline std::function<std::shared_ptr<IMissionHud>(MissionApp&)> hudFactory;
  static inline std::function<std::shared_ptr<IMissionHints>(MissionApp&, double width, double height,
                                                             double fireRateFactor, double damageFactor,
                                                             double rangeFactor)>
      hintsFactory;
  static inline std::function<ViewPtr(veltmark::graphic::IVltViewManager&, GameResource)> messageTextFactory;

  // tutorial may be null (nothing locks the forced attack).
  explicit MissionApp(std::shared_ptr<tutorial::TutorialManager> tutorial);

  // ---- Build ------------------------------------------------------------------
  void initMissionApp(std::shared_ptr<MissionAppDef> def);
  void createMissionBlock();
  void createControlBlock();
  void resize();

  const std::shared_ptr<veltmark::graphic::IVltViewManager>& get_viewManager() const;
  const std::shared_ptr<render::IRenderLayer>& get_image() const;
  // The HUD's layer, one of the controller's read-only properties; nothing
  // reads it through the controller yet.
  const std::shared_ptr<veltmark::graphic::IVltViewObjectContainer>& get_imageHud() const;
  const std::shared_ptr<app::IDeviceControl>& get_deviceControl() const;
  // The running mission as the views and the HUD read it; null before the
  // mission block is built.
  std::shared_ptr<const IMissionInfo> get_missionInfo() const;
  std::int32_t get_speedUpType() const;
  void set_speedUpType(std::int32_t type);
  bool isNightMode() const;

  // ---- Tick, speed-up, forced attack, commands ---------------------------------
  void processControlBlock(double dt);
  void processMissionBlock(double dt);
  void enableLockAdditionalPorcess(bool lock);
  void enableFastSpeed(bool on);
  bool isGameFastSpeedOn() const;
  // False while the tutorial locks the battle, unless the mission's gold
  // pays for no tower (the lock would then hold for good).
  bool canNextAttack() const;
  // The gold pays for a tower of some race that has a price.
  bool canAffordTower() const;
  void startForceAttack();
  // What calling the next wave now pays in timed income (nothing when it
  // cannot be called): the hint of the next-wave button shows it.
  ResourceIncome forcedAttackPays() const;
  void stopForceAttack();
  void onLockCommand(std::int32_t command, bool lock);
  // A tutorial's build site shown or taken away: the mission takes a click
  // anywhere on it for its cell.
  void onBuildSite(double x, double y, bool shown);
  bool processCommand(const std::string& command, const std::string& parameter);
  void autoCollectItems();
  bool activatePowerUp(const std::string& name);
  void onSpellActivated(veltmark::tdengine::spells::Spell* spell, double x, double y);
  void onMissionOver(MissionStats* stats);
  void onAttackStarted(int waveIndex, bool hasBoss);
  bool isGoldValueUpdated() const;
  bool isManaValueUpdated() const;
  bool isSkullValueUpdated() const;
  // Depth order of the "objects" layer: a.y - b.y truncated toward zero.
  virtual int __sort(const veltmark::graphic::VltViewObject& a,
                     const veltmark::graphic::VltViewObject& b) const;
  // What __sort(a, b) < 0 means, of the two views' y.
  static bool sortsBefore(double ay, double by) {
    // A difference that is no number, or not finite, sorts as equal; a
    // finite one truncates below zero from -1 down.
    const double difference = ay - by;
    return std::isfinite(difference) && difference <= -1;
  }

  // ---- Floating messages and effects --------------------------------------------
  void createMessageBlock();
  void processMessageBlock(double dt);
  void disposeMessageBlock();
  void onResGeneratedAt(GameResource resource, std::string text, veltmark::math::Vector2D point);
  ViewPtr createResourceMessage(GameResource resource, const std::string& text);
  TweenPtr createSimpleMessage(const ViewPtr& picture, double x, double y);
  TweenPtr createSimpleMessageAnim(const ViewPtr& picture);
  // The "+N" of the income a forced attack has just paid, each above its
  // counter.
  void showForcedAttackPaid();
  TweenPtr createMoveXTween(const ViewPtr& target, double to, double duration,
                            double (*easing)(double, double, double, double), bool disposeTarget = true);
  TweenPtr createMoveYTween(const ViewPtr& target, double to, double duration,
                            double (*easing)(double, double, double, double), bool disposeTarget = true);
  void addTween(const TweenPtr& tween);
  void onTweenProcessX(veltmark::tween::Tween* tween);
  void onTweenProcessY(veltmark::tween::Tween* tween);
  void onTweenFinish(veltmark::tween::Tween* tween);
  void onDisposeTween(veltmark::core::VltDisposableObject* tween);
  ViewPtr createAnimationEffect(const std::string& id, double x, double y);
  ViewPtr createEffectMessage(const std::string& id, double x, double y);
  ViewPtr addSmokeParticle(double x, double y);

  // ---- View blocks -----------------------------------------------------------------------
  using Actor = veltmark::actor::Actor;
  using Property = veltmark::actor::Property;
  using TopDownActor = veltmark::actor::topdown::TopDownActor;
  using Unit = veltmark::tdengine::Unit;
  using Tower = veltmark::tdengine::Tower;
  using Gun = veltmark::tdengine::Gun;
  using Projectile = veltmark::tdengine::Projectile;
  using Building = veltmark::tdengine::Building;
  using Obstacle = veltmark::tdengine::Obstacle;
  using Item = veltmark::tdengine::Item;
  using GemObject = veltmark::tdengine::map::GemObject;
  using MapObject = veltmark::tdengine::map::MapObject;

  void createUnitBlock();
  void createGemBlock();
  void createTowerBlock();
  void createGunBlock();
  void createProjectileBlock();
  void createBuildingBlock();
  void createWallBlock();
  void createItemBlock();
  void processItemBlock(double dt);
  void processWallBlock(double dt);
  void processGemBlock(double dt);
  void processTowerBlock(double dt);
  void processGunBlock(double dt);
  void processBuildingBlock(double dt);
  void processUnitBlock(double dt);
  void processProjectileBlock(double dt);
  void disposeWallBlock();
  void disposeItemBlock();
  void disposeGunBlock();
  void disposeProjectileBlock();
  void disposeUnitBlock();
  void disposeTowerBlock();
  void disposeBuildingBlock();
  void disposeGemBlock();

  void onActorDisposed(TopDownActor* actor);
  // Units and gems.
  void onEnemyCreated(Unit* unit);
  void onUnitHit(actorview::UnitView* view);
  void onUnitViewDisposed(veltmark::core::VltDisposableObject* view);
  void onGfxCreated(ViewPtr gfx);
  void onEnemyPropertyAdded(Actor* actor, Property* property);
  void onEnemyPropertyTriggered(Actor* actor, Property* property);
  void onEnemyPropertyRemoved(Actor* actor, Property* property);
  void onEnemyTransformed(Actor* actor);
  void onStateStarted(Unit* unit, std::string state);
  void onGemAdded(std::shared_ptr<GemObject> gem);
  void onGemRemoved(std::shared_ptr<GemObject> gem);
  void onMapObjectRemoved(std::shared_ptr<MapObject> mapObject);
  // Towers, guns, projectiles.
  void onTowerCreated(Tower* tower);
  void onTowerPlacedOnMap(Tower* tower);
  void onTowerPropertyAdded(Actor* actor, Property* property);
  void onGunHolderCreated(Actor* holder);
  void onChildAddedToGunHolder(Actor* child);
  void onChildRemovedFromGunHolder(Actor* child);
  void __modyfyGunActorInGunHolder(Actor* actor, bool added);
  void onGunCreated(Gun* gun);
  void onGunStartFire(Gun* gun);
  void onChargeGunProjectileLaunched(Projectile* projectile);
  void onProjectileCreated(Projectile* projectile);
  void onProjectileLaunched(Projectile* projectile);
  void onProjectileHit(Projectile* projectile);
  void removeTowerView(Actor* actor);
  void removeGunView(Actor* actor);
  void removeProjectileView(Actor* actor);
  // Buildings, walls, items.
  void onBuildingCreated(Building* building);
  void onBuildingSiezed(Building* building);
  void onActorAddedOnMap(TopDownActor* actor);
  void onWallCreated(Obstacle* wall);
  void onItemCreated(Item* item);
  void onItemActivated(Item* item);
  void onPickedUpItem(actorview::ItemView* view, ViewPtr effect);
  void onItemSelfDisposed(Actor* item);
  void onItemSelfDestroyed(Actor* item);
  void removeBuildingView(Actor* actor);
  void removeWallView(Actor* actor);
  void removeItemView(Actor* actor);

  // The view of an actor, or null (for tests and the HUD).
  std::shared_ptr<actorview::UnitView> unitViewOf(const Unit* unit) const;
  std::shared_ptr<actorview::IGunView> gunViewOf(const Gun* gun) const;

  // ---- Night light and holy places ---------------------------------------------------
  void createLightBlock(bool isNight);
  void disposeLightBlock();
  void onLightSourceAdded(LightSourcePtr light);
  void onLightSourceRemoved(LightSourcePtr light);
  void onUpdateHolyPlace();
  // Holes in the order their lights were first added; empty by day.
  std::vector<render::HoleData> lightHoles() const;

  // ---- Fields --------------------------------------------------------------------------
  std::shared_ptr<MissionAppDef> def;
  double finalTime = 0;
  std::shared_ptr<tutorial::TutorialManager> ref_tutorial;
  veltmark::signal::VltSignal1<LightSourcePtr> signalLightSourceAdded;
  veltmark::signal::VltSignal1<LightSourcePtr> signalLightSourceRemoved;
  std::shared_ptr<Mission> mission;
  std::shared_ptr<MapView> mapView;
  // The view blocks; the actor-view issues fill them. Keyed by actor
  // identity in the order the views were made.
  // A block's map is live from its create step to its dispose step (the
  // flags below); a handler of a block that is not live does nothing.
  std::vector<std::pair<veltmark::tdengine::Item*, std::shared_ptr<IMissionItemView>>> itemsViews;
  std::vector<std::pair<Gun*, std::shared_ptr<actorview::IGunView>>> m_gunViews;
  std::vector<std::pair<Tower*, std::shared_ptr<actorview::TowerView>>> m_towerViews;
  std::vector<std::pair<Unit*, std::shared_ptr<actorview::UnitView>>> unitsViews;
  std::vector<std::pair<const GemObject*, ViewPtr>> m_gemViews;
  std::vector<std::pair<Projectile*, ViewPtr>> projectilesViews;
  std::vector<std::pair<Projectile*, double>> persistProjWidths;
  std::vector<std::pair<Building*, std::shared_ptr<actorview::BuildingView>>> m_buildingViews;
  std::vector<std::pair<Obstacle*, std::shared_ptr<actorview::ObstacleView>>> wallViews;
  struct LiveBlocks {
    bool units = false, gems = false, towers = false, guns = false, projectiles = false, buildings = false,
         walls = false, items = false;
  } m_liveBlocks;
  veltmark::signal::VltSignal2<veltmark::tdengine::Tower*, std::int32_t> signalCreateTower;
  std::int32_t processCallNum = 1;
  std::int32_t m_processTimeModifer = 1;
  std::int32_t m_gameSpeed = 1;
  bool m_isNextAttackOn = false;
  // The mission's income paid when the running forced attack began.
  ResourceIncome m_incomeBeforeForcedAttack;
  veltmark::signal::VltSignal1<MissionStats*> signalMissionOver;
  veltmark::signal::VltSignal0 signalMenu;
  veltmark::signal::VltSignal0 signalPowerUpMenu;
  veltmark::signal::VltSignal2<std::string, bool> signalGrimoralia;
  std::shared_ptr<IMissionHud> missionControl;
  double m_saveGoldVal = -1;
  double m_saveManaVal = -1;
  double m_saveSkullVal = -1;
  std::shared_ptr<IMissionHints> gameHint;
  std::vector<TweenPtr> m_messages;
  // Night only (empty optional by day): each light and its hole, in the
  // order the lights were first added.
  std::optional<std::vector<std::pair<LightSourcePtr, render::HoleData>>> m_lightSpots;
  bool initNightBuffer = false;
  bool ___lockBattle = false;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  void disposeControlBlock();
  void disposeMissionBlock();
};

}  // namespace mission
