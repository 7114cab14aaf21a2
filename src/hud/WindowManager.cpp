#include "hud/WindowManager.h"

#include <cmath>

#include "app/IDeviceControl.h"
#include "hud/GameHints.h"
#include "hud/item/HWCompleteIcon.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/win/BuildHudWindow.h"
#include "mission/Mission.h"
#include "mission/mapview/MapView.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace hud {

namespace {

using mission::MapView;
using veltmark::tdengine::Building;
using veltmark::tdengine::Tower;
using veltmark::tdengine::map::MapObject;

constexpr const char* BUILDING_TYPE = "building";
constexpr const char* TOWER_TYPE = "tower";
constexpr const char* FOREST_PLOT = "forestPlot";

// The tile of a position in tiles, outside the map or not.
int tileOf(double v) { return static_cast<int>(std::floor(v)); }

}  // namespace

WindowManager::WindowManager(std::shared_ptr<mission::MissionApp> missionApp, IControlData* holder)
    : ControlLayer(std::move(missionApp), holder) {
  COLLECTED_TIMEOUT = 0.5;
  m_itemCollectedTime = 0;
  curWindow.reset();
  // The forest, building and tower windows are created here, in this order,
  // once they exist.
  createBuildWindowBlock();
  createUnitBlock();
  __p = {0, 0};
  isUpdated = true;
}

void WindowManager::createBuildWindowBlock() {
  winBuild = veltmark::core::create<win::BuildHudWindow>(ref_missionApp);
  image->addChild(winBuild->image);
  winBuild->hide();
  winBuild->butGreen->signalActivate.addSlot(this, &WindowManager::onActivateBuildDen);
  winBuild->butBlue->signalActivate.addSlot(this, &WindowManager::onActivateBuildCrypt);
  winBuild->butRed->signalActivate.addSlot(this, &WindowManager::onActivateBuildTemple);
  buildMask = 0;
}

void WindowManager::disposeBuildWindowBlock() {
  if (!winBuild) return;
  if (winBuild->butGreen) winBuild->butGreen->signalActivate.removeSlot(this, &WindowManager::onActivateBuildDen);
  if (winBuild->butBlue) winBuild->butBlue->signalActivate.removeSlot(this, &WindowManager::onActivateBuildCrypt);
  if (winBuild->butRed) winBuild->butRed->signalActivate.removeSlot(this, &WindowManager::onActivateBuildTemple);
  winBuild->dispose();
  winBuild.reset();
}

void WindowManager::createUnitBlock() {
  ref_selUnit.reset();
  isUpdated = true;
}

void WindowManager::disposeUnitBlock() { createUnitBlock(); }

void WindowManager::hideAllWindow() {
  if (curWindow) {
    curWindow->hide();
    curWindow.reset();
  }
  buildMask = 0;
}

void WindowManager::hideAllHints() {
  if (const auto hints = std::dynamic_pointer_cast<GameHints>(get_gameHint())) hints->hideHint();
}

void WindowManager::lockForTwoFrames() {
  set_skipDeviceProces(true);
  set_deviceLock(true);
}

void WindowManager::customProcess(double dt) {
  const app::IDeviceControl& device = *get_deviceControl();
  // 1. A pointer taken elsewhere closes the open window.
  if (get_deviceLock() && curWindow) {
    buildMask = 0;
    curWindow->hide();
    curWindow.reset();
    hideAllHints();
  }
  // 2. Any gesture on the open window is its own.
  if (curWindow && isDeviceActive() && curWindow->isShowed() && curWindow->hitTest(device.get_x(), device.get_y()))
    set_deviceLock(true);
  processBuildingWindowBlock(dt);
  processTowerWindowBlock(dt);
  processCaptureWindowBlock(dt);
  processItemBlock(dt);
  processBuildWindowBlock(dt);
  followOpenWindow(dt);
  if (!curWindow) {
    processUnitBlock(dt);
    curInfo = ref_selUnit ? static_cast<IStatusInfo*>(this) : nullptr;
  }
  ControlLayer::customProcess(dt);
}

void WindowManager::followOpenWindow(double dt) {
  if (curWindow && !curWindow->isShowed()) {
    hideAllHints();
    curWindow.reset();
  } else if (curWindow) {
    if (winBuild && winBuild != curWindow && winBuild->isShowed()) {
      winBuild->hide();
      buildMask = 0;
    }
    curWindow->process(dt);
  }
  if (!curWindow) return;
  const double x = curWindow->image->get_x();
  const double y = curWindow->image->get_y();
  if (curInfo != curWindow.get() || x != _lastWinX || y != _lastWinY) {
    _lastWinX = x;
    _lastWinY = y;
    curInfo = curWindow.get();
    get_mapView()->showTarget(x, y, MapView::MAP_TILE_SIDE * SHOW_TARGET_MARGIN);
    // Unit selection joins with the unit block; nothing is selected until then.
  }
}

// The building, tower and forest windows open here once they exist; until
// then a click on those tiles finds no window to open.
void WindowManager::processBuildingWindowBlock(double) {}
void WindowManager::processTowerWindowBlock(double) {}
void WindowManager::processCaptureWindowBlock(double) {}

void WindowManager::processItemBlock(double) {
  if (get_deviceLock() || !isClick()) return;
  const app::IDeviceControl& device = *get_deviceControl();
  if (checkCollectItem(device.get_x(), device.get_y())) {
    set_deviceLock(true);
    set_skipDeviceProces(true);
    m_itemCollectedTime = COLLECTED_TIMEOUT;
  }
}

// The item views' hit tests come with the item block.
bool WindowManager::checkCollectItem(double, double) { return false; }

// Unit selection comes with the unit block.
void WindowManager::processUnitBlock(double) {}

void WindowManager::processBuildWindowBlock(double dt) {
  const app::IDeviceControl& device = *get_deviceControl();
  do {
    if (m_itemCollectedTime > 0) {
      m_itemCollectedTime -= dt;
      break;
    }
    if (get_deviceLock() || !isDeviceActive()) break;
    if (!get_isAtMap()) {
      winBuild->hide();
      buildMask = 0;
      break;
    }
    const bool wasShown = winBuild->isShowed();
    if (isClick() && winBuild->isShowed() && winBuild->hitTest(device.get_x(), device.get_y())) {
      set_deviceLock(true);
      break;
    }
    const int mask = winBuild->getTileMaskForBuild(get_mapCol(), get_mapRow());
    bool buildable = false;
    const mission::Mission& mission = *get_mission();
    for (const auto& [bit, kind] : {std::pair{win::BuildHudWindow::MSK_TILE_RED, TEMPLE_TOWER},
                                    std::pair{win::BuildHudWindow::MSK_TILE_BLUE, CRYPT_TOWER},
                                    std::pair{win::BuildHudWindow::MSK_TILE_GREEN, DEN_TOWER}}) {
      if ((mask & bit) != 0 && mission.checkNearCellForBuildTower(get_mapX(), get_mapY(), kind)) {
        buildable = true;
        break;
      }
    }
    const bool toBeOpen = (isClick() || device.get_isTap()) ? mask != 0 : wasShown;
    if (!toBeOpen) {
      winBuild->hide();
      buildMask = 0;
    } else if (buildable) {
      set_deviceLock(true);
      const MapView& mapView = *get_mapView();
      buildMask = winBuild->updateWindow(mapView.getMapX(device.get_x()), mapView.getMapY(device.get_y()),
                                         get_mapX(), get_mapY(), mask);
      curWindow = winBuild;
      __p = winBuild->image->localToGlobal({0, 0});
      if (checkCollectItem(__p.x, __p.y)) {
        set_skipDeviceProces(true);
        m_itemCollectedTime = COLLECTED_TIMEOUT;
        winBuild->hide();
        buildMask = 0;
      }
    }
  } while (false);

  // Spot tracking while the window is shown.
  if (!winBuild->isShowed()) return;
  if (device.get_isPanBegan() || (device.get_isPanChanged() && !device.get_isPanEnded())) {
    const MapView& mapView = *get_mapView();
    winBuild->updateSpotPosition(mapView.getMapX(device.get_x()), mapView.getMapY(device.get_y()));
  } else if (device.get_isPanEnded() || device.get_isTap() || get_deviceLock()) {
    winBuild->hideSpot();
  }
}

void WindowManager::buildTower(const std::string& kind) {
  get_mission()->buildTower(kind, winBuild->col, winBuild->row);
  winBuild->hide();
  buildMask = 0;
  lockForTwoFrames();
}

void WindowManager::onActivateBuildDen(item::HWCompleteIcon*) { buildTower(DEN_TOWER); }
void WindowManager::onActivateBuildCrypt(item::HWCompleteIcon*) { buildTower(CRYPT_TOWER); }
void WindowManager::onActivateBuildTemple(item::HWCompleteIcon*) { buildTower(TEMPLE_TOWER); }

template <class Wanted>
Wanted* WindowManager::seekActor(int col, int row, const char* typeName) const {
  const mission::Mission& mission = *get_mission();
  const auto& map = mission.get_map();
  if (!map || map->get_bounds().isOutOfBounds(col, row)) return nullptr;
  for (const std::shared_ptr<MapObject>& object : map->getObjectsInTile(col, row)) {
    const auto actor = mission.getActorByMapObject(object.get());
    if (!actor || !actor->get_def() || actor->get_def()->name != typeName) continue;
    if (auto* wanted = dynamic_cast<Wanted*>(actor.get())) return wanted;
  }
  return nullptr;
}

Building* WindowManager::__checkTileIsBuilding(double x, double y) const {
  return seekActor<Building>(tileOf(x), tileOf(y), BUILDING_TYPE);
}

Tower* WindowManager::__seekTowerAtTileI(int col, int row) const { return seekActor<Tower>(col, row, TOWER_TYPE); }

Tower* WindowManager::__checkTileIsTower(double x, double y) const {
  const int col = tileOf(x);
  const int row = tileOf(y);
  const auto& map = get_mission()->get_map();
  if (!map || map->get_bounds().isOutOfBounds(col, row)) return nullptr;
  // A tower on high ground one row below stands over the clicked tile.
  if (!map->get_bounds().isOutOfBounds(col, row + 1) && get_mission()->tileIsHighGround(col, row + 1)) {
    if (Tower* tower = __seekTowerAtTileI(col, row + 1)) return tower;
  }
  return __seekTowerAtTileI(col, row);
}

MapObject* WindowManager::getTileIfIsForest(int col, int row) const {
  const auto& map = get_mission()->get_map();
  if (!map || map->get_bounds().isOutOfBounds(col, row)) return nullptr;
  for (const std::shared_ptr<MapObject>& object : map->getObjectsInTile(col, row)) {
    if (object->def && object->def->id == FOREST_PLOT) return object.get();
  }
  return nullptr;
}

void WindowManager::customDispose() {
  disposeUnitBlock();
  disposeBuildWindowBlock();
  curWindow.reset();
  curInfo = nullptr;
  ControlLayer::customDispose();
}

}  // namespace hud
