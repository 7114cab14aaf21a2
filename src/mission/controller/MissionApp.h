#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/base/GameResources.h"
#include "light/LightSource.h"
#include "mission/MissionAppDef.h"
#include "mission/MissionStats.h"
#include "render/HoleData.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/math/Vector2D.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::graphic {
class IVltViewManager;
class IVltViewObjectContainer;
class VltViewObject;
}  // namespace veltmark::graphic
namespace veltmark::tween {
class Tween;
class Transition;
}  // namespace veltmark::tween
namespace veltmark::tdengine {
class Item;
class Tower;
class Unit;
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

namespace mission {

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

// What the HUD asks of a unit's view: the picture a click is tested on and
// the selection aura.
class IMissionUnitView {
 public:
  virtual ~IMissionUnitView() = default;
  virtual std::shared_ptr<veltmark::graphic::VltViewObject> get_image() const = 0;
  virtual void set_highLight(bool on) = 0;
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
  using GameResource = app::GameResource;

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
  const std::shared_ptr<veltmark::graphic::IVltViewObjectContainer>& get_imageHud() const;
  const std::shared_ptr<app::IDeviceControl>& get_deviceControl() const;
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
  void stopForceAttack();
  void onLockCommand(std::int32_t command, bool lock);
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
  virtual int __sort(const veltmark::graphic::VltViewObject& a, const veltmark::graphic::VltViewObject& b) const;

  // ---- Floating messages and effects --------------------------------------------
  void createMessageBlock();
  void processMessageBlock(double dt);
  void disposeMessageBlock();
  void onResGeneratedAt(GameResource resource, std::string text, veltmark::math::Vector2D point);
  ViewPtr createResourceMessage(GameResource resource, const std::string& text);
  TweenPtr createSimpleMessage(const ViewPtr& picture, double x, double y);
  TweenPtr createSimpleMessageAnim(const ViewPtr& picture);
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
  std::unique_ptr<veltmark::signal::VltSignal1<LightSourcePtr>> signalLightSourceAdded;
  std::unique_ptr<veltmark::signal::VltSignal1<LightSourcePtr>> signalLightSourceRemoved;
  std::shared_ptr<Mission> mission;
  std::shared_ptr<MapView> mapView;
  // The view blocks; the actor-view issues fill them. Keyed by actor
  // identity in the order the views were made.
  std::vector<std::pair<veltmark::tdengine::Item*, std::shared_ptr<IMissionItemView>>> itemsViews;
  std::vector<std::pair<const void*, ViewPtr>> m_gunViews;
  std::vector<std::pair<const void*, ViewPtr>> m_towerViews;
  std::vector<std::pair<veltmark::tdengine::Unit*, std::shared_ptr<IMissionUnitView>>> unitsViews;
  std::vector<std::pair<const void*, ViewPtr>> m_gemViews;
  std::vector<std::pair<const void*, ViewPtr>> projectilesViews;
  std::vector<std::pair<const void*, double>> persistProjWidths;
  std::vector<std::pair<const void*, ViewPtr>> m_buildingViews;
  std::vector<std::pair<const void*, ViewPtr>> wallViews;
  std::unique_ptr<veltmark::signal::VltSignal2<veltmark::tdengine::Tower*, std::int32_t>> signalCreateTower;
  std::int32_t processCallNum = 1;
  std::int32_t m_processTimeModifer = 1;
  std::int32_t m_gameSpeed = 1;
  bool m_isNextAttackOn = false;
  std::unique_ptr<veltmark::signal::VltSignal1<MissionStats*>> signalMissionOver;
  std::unique_ptr<veltmark::signal::VltSignal0> signalMenu;
  std::unique_ptr<veltmark::signal::VltSignal0> signalPowerUpMenu;
  std::unique_ptr<veltmark::signal::VltSignal2<std::string, bool>> signalGrimoralia;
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
