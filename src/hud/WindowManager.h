#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "hud/ControlLayer.h"
#include "hud/IStatusInfo.h"
#include "ids/ACTOR_SUBTYPE_ID.h"

namespace veltmark::tdengine {
class Building;
class Tower;
class Unit;
namespace map {
class MapObject;
}
}  // namespace veltmark::tdengine
namespace hud::item {
class HWCompleteIcon;
}
namespace veltmark::core {
class VltDisposableObject;
}
namespace hud::win {
class BaseHudWindow;
class BuildHudWindow;
class BuildingHudWindow;
class CutForesHudWindow;
class TowerHudWindow;
}  // namespace hud::win

namespace hud {

// The input layer that owns the map: it decides what a click on the map
// does, opens the tile windows there, sends their commands to the mission,
// keeps at most one window open and names the object whose status the HUD
// shows.
//
// It also picks up a dropped item under a click, selects the enemy unit a
// click hits when no window takes it, and answers the status panel for the
// selected unit.
class WindowManager : public ControlLayer, public virtual IStatusInfo {
 public:
  static inline const char* const TEMPLE_TOWER = ids::ACTOR_SUBTYPE_ID::Temple.c_str();
  static inline const char* const CRYPT_TOWER = ids::ACTOR_SUBTYPE_ID::Crypt.c_str();
  static inline const char* const DEN_TOWER = ids::ACTOR_SUBTYPE_ID::Den.c_str();
  // Tile sides kept round a window that the map brings into view.
  static constexpr double SHOW_TARGET_MARGIN = 1.5;

  WindowManager(std::shared_ptr<mission::MissionApp> missionApp, IControlData* holder);

  void hideAllWindow();
  void resetBuildMask() { buildMask = 0; }

  void createBuildWindowBlock();
  void processBuildWindowBlock(double dt);
  void disposeBuildWindowBlock();
  void createTowerWindowBlock();
  void processTowerWindowBlock(double dt);
  void disposeTowerWindowBlock();
  void createCaptureWindowBlock();
  void processCaptureWindowBlock(double dt);
  void disposeCaptureWindowBlock();
  void createBuildingWindowBlock();
  void processBuildingWindowBlock(double dt);
  void disposeBuildingWindowBlock();
  void createUnitBlock();
  void processUnitBlock(double dt);
  void disposeUnitBlock();
  void processItemBlock(double dt);
  // Stage coordinates; picks up at most one item.
  bool checkCollectItem(double x, double y);
  void selectUnit(veltmark::tdengine::Unit* unit);
  void unSelectUnit();
  // The selected unit's disposal; the object is not read.
  void onUnitDie(veltmark::core::VltDisposableObject* object = nullptr);

  void buildTower(const std::string& kind);
  void onActivateBuildDen(item::HWCompleteIcon* button);
  void onActivateBuildCrypt(item::HWCompleteIcon* button);
  void onActivateBuildTemple(item::HWCompleteIcon* button);
  void __onActivateSellTower(item::HWCompleteIcon* button);
  void __onActivateUpgrade1(item::HWCompleteIcon* button);
  void __onActivateUpgrade2(item::HWCompleteIcon* button);
  void __clickOnTowerUpgrade(int branch);
  void onActivateCutSpellFromWindow(item::HWCompleteIcon* button);

  // Outside the map they answer null and read nothing.
  veltmark::tdengine::Building* __checkTileIsBuilding(double x, double y) const;
  veltmark::tdengine::Tower* __checkTileIsTower(double x, double y) const;
  veltmark::tdengine::Tower* __seekTowerAtTileI(int col, int row) const;
  std::shared_ptr<veltmark::tdengine::map::MapObject> getTileIfIsForest(int col, int row) const;
  // The tower or building whose drawn picture lies under the pointer (stage
  // coordinates): tall pictures stand over the tiles above their own, and a
  // click there means the object the player sees. Where pictures overlap the
  // front one (lowest on the map) wins; at most one of the two is set.
  struct PictureHit {
    veltmark::tdengine::Tower* tower = nullptr;
    veltmark::tdengine::Building* building = nullptr;
    explicit operator bool() const { return tower != nullptr || building != nullptr; }
  };
  PictureHit pictureUnderPointer(double x, double y) const;

  // The selected unit's answers; the neutral ones without a unit.
  std::string get_subName() const override;
  std::string get_caption() const override { return get_subName(); }
  double get_damage() const override { return -1; }
  double get_range() const override { return -1; }
  double get_fireRate() const override { return -1; }
  ParameterPtr get_seizeParameter() const override { return nullptr; }
  std::optional<veltmark::tdengine::GameResource> get_seizeResource() const override { return std::nullopt; }
  ParameterPtr get_health() const override;
  double get_speed() const override;

  std::shared_ptr<win::BaseHudWindow> curWindow;
  IStatusInfo* curInfo = nullptr;
  double _lastWinX = 0;
  double _lastWinY = 0;
  platform::display::Point __p;
  std::shared_ptr<win::CutForesHudWindow> winCutFores;
  std::shared_ptr<win::BuildingHudWindow> winBuilding;
  std::shared_ptr<win::BuildHudWindow> winBuild;
  int buildMask = 0;
  std::shared_ptr<win::TowerHudWindow> winTower;
  double m_itemCollectedTime = 0;
  double COLLECTED_TIMEOUT = 0.5;
  std::shared_ptr<veltmark::tdengine::Unit> ref_selUnit;
  double savedUnitHP = 0;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  // The pointer stays taken through the next frame as well.
  void lockForTwoFrames();
  void followOpenWindow(double dt);
  // The four tile windows, in the order the follow-up hides them.
  std::array<std::shared_ptr<win::BaseHudWindow>, 4> allWindows() const;
  void hideAllHints();
  // The open-close rule of the tower, building and forest blocks.
  template <class Window, class Target>
  void processTargetWindow(const std::shared_ptr<Window>& window, const Target& target,
                           const Target& current);
  // The tile's map objects and their actors, null outside the map.
  template <class Wanted>
  Wanted* seekActor(int col, int row, const char* typeName) const;
};

}  // namespace hud
