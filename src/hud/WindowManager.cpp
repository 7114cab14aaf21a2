/*
 * Each frame customProcess runs the window blocks in a fixed order over one shared pointer state;
 * a block that takes the click sets the device lock, and the later ones then leave that click
 * alone. A block opens a window by storing it in curWindow, after which followOpenWindow hides the
 * others, processes the open one and makes it the source of the status shown. The buttons' signals
 * end in handlers that pass the order to the mission, hide the window and lock the pointer. Slots
 * added to the buttons when a window is created are removed again before that window is disposed.
 */
#include "hud/WindowManager.h"

#include <cmath>
#include <limits>

#include "actorview/BuildingView.h"
#include "actorview/TowerView.h"
#include "actorview/UnitView.h"
#include "app/base/IDeviceControl.h"
#include "hud/GameHints.h"
#include "hud/item/ButtonWithLock.h"
#include "hud/item/HWCompleteIcon.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/item/UpgradeButton.h"
#include "hud/win/BuildHudWindow.h"
#include "hud/win/BuildingHudWindow.h"
#include "hud/win/CutForesHudWindow.h"
#include "hud/win/TowerHudWindow.h"
#include "ids/ACTOR_TYPE_ID.h"
#include "ids/RACE_ID.h"
#include "media/SoundConst.h"
#include "media/SoundId.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObject.h"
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

// These pointers borrow the buffers of the id strings, so they hold only as long as those strings
// live unchanged.
const char* const BUILDING_TYPE = ids::ACTOR_TYPE_ID::Building.c_str();
const char* const TOWER_TYPE = ids::ACTOR_TYPE_ID::Tower.c_str();
constexpr const char* FOREST_PLOT = "forestPlot";
constexpr const char* CUT_SPELL = "cutOutSpell";
constexpr const char* CUT_ICON_BACK = "HWIconBackClass";
constexpr const char* CUT_ICON = "IconCutClass";
constexpr const char* HP = "hp";
constexpr const char* SPEED = "speed";
constexpr media::SoundId SELL_SOUND = media::SoundId::Sell_Tower;

// The tile of a position in tiles, outside the map or not.
int tileOf(double v) { return static_cast<int>(std::floor(v)); }

}  // namespace

WindowManager::WindowManager(std::shared_ptr<mission::MissionApp> missionApp, IControlData* holder)
    : ControlLayer(std::move(missionApp), holder) {
  // In the same unit as the dt of customProcess, since m_itemCollectedTime starts from it and is
  // counted down by dt.
  COLLECTED_TIMEOUT = 0.5;
  m_itemCollectedTime = 0;
  curWindow.reset();
  createCaptureWindowBlock();
  createBuildingWindowBlock();
  createTowerWindowBlock();
  createBuildWindowBlock();
  createUnitBlock();
  __p = {0, 0};
  isUpdated = true;
}

// The colours stand for tower kinds: green builds a den, blue a crypt and red a temple. The tile
// mask in processBuildWindowBlock uses the same pairing, so a change here must be made there too.
void WindowManager::createBuildWindowBlock() {
  winBuild = veltmark::core::create<win::BuildHudWindow>(ref_missionApp);
  image->addChild(winBuild->image);
  winBuild->hide();
  winBuild->butGreen->signalActivate.addSlot(this, &WindowManager::onActivateBuildDen);
  winBuild->butBlue->signalActivate.addSlot(this, &WindowManager::onActivateBuildCrypt);
  winBuild->butRed->signalActivate.addSlot(this, &WindowManager::onActivateBuildTemple);
  buildMask = 0;
}

// The slots come off while the buttons still exist, before dispose. The reset at the end makes a
// second call return at the first line.
void WindowManager::disposeBuildWindowBlock() {
  if (!winBuild) return;
  if (winBuild->butGreen)
    winBuild->butGreen->signalActivate.removeSlot(this, &WindowManager::onActivateBuildDen);
  if (winBuild->butBlue)
    winBuild->butBlue->signalActivate.removeSlot(this, &WindowManager::onActivateBuildCrypt);
  if (winBuild->butRed)
    winBuild->butRed->signalActivate.removeSlot(this, &WindowManager::onActivateBuildTemple);
  winBuild->dispose();
  winBuild.reset();
}

// Builds the button's icon first, because the window takes it in its constructor: a background
// with the picture laid over it.
void WindowManager::createCaptureWindowBlock() {
  veltmark::graphic::IVltViewManager& viewManager = *get_viewManager();
  auto icon =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager.createSprite());
  const auto back = viewManager.createAnimation(CUT_ICON_BACK);
  // The background is held on frame 1 so that it does not play. A view that is not an animation
  // skips this and is added as it is.
  if (auto* animation = dynamic_cast<veltmark::graphic::IVltAnimation*>(back.get())) {
    animation->gotoFrame(1);
    animation->stop();
  }
  icon->addChild(back);
  icon->addChild(viewManager.createBitmap(CUT_ICON));
  // The spell's cost is read once, here, and handed over as a plain number, while the mana is
  // handed over as a parameter object.
  winCutFores = veltmark::core::create<win::CutForesHudWindow>(
      ref_missionApp, icon, get_manaParameter(), static_cast<double>(get_mission()->getSpellCost(CUT_SPELL)));
  winCutFores->butCapture->signalActivate.addSlot(this, &WindowManager::onActivateCutSpellFromWindow);
  image->addChild(winCutFores->image);
  winCutFores->hide();
}

void WindowManager::disposeCaptureWindowBlock() {
  if (!winCutFores) return;
  if (winCutFores->butCapture)
    winCutFores->butCapture->signalActivate.removeSlot(this, &WindowManager::onActivateCutSpellFromWindow);
  winCutFores->dispose();
  winCutFores.reset();
}

void WindowManager::createBuildingWindowBlock() {
  winBuilding = veltmark::core::create<win::BuildingHudWindow>(ref_missionApp);
  image->addChild(winBuilding->image);
  winBuilding->hide();
}

void WindowManager::disposeBuildingWindowBlock() {
  if (winBuilding) winBuilding->dispose();
  winBuilding.reset();
}

void WindowManager::createTowerWindowBlock() {
  winTower = veltmark::core::create<win::TowerHudWindow>(ref_missionApp);
  winTower->butSell->signalActivate.addSlot(this, &WindowManager::__onActivateSellTower);
  winTower->butUpgrade1->signalActivate.addSlot(this, &WindowManager::__onActivateUpgrade1);
  winTower->butUpgrade2->signalActivate.addSlot(this, &WindowManager::__onActivateUpgrade2);
  winTower->hide();
  image->addChild(winTower->image);
}

void WindowManager::disposeTowerWindowBlock() {
  if (!winTower) return;
  if (winTower->butSell)
    winTower->butSell->signalActivate.removeSlot(this, &WindowManager::__onActivateSellTower);
  if (winTower->butUpgrade1)
    winTower->butUpgrade1->signalActivate.removeSlot(this, &WindowManager::__onActivateUpgrade1);
  if (winTower->butUpgrade2)
    winTower->butUpgrade2->signalActivate.removeSlot(this, &WindowManager::__onActivateUpgrade2);
  winTower->dispose();
  winTower.reset();
}

void WindowManager::createUnitBlock() {
  ref_selUnit.reset();
  isUpdated = true;
}

void WindowManager::disposeUnitBlock() { createUnitBlock(); }

// Hides only curWindow, which is enough because followOpenWindow leaves no other window shown at
// the end of a frame. curInfo is not touched here; the next customProcess sets it anew.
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

// The command handlers call this last, after hiding their window: the tile under the vanished
// button could otherwise take the same tap and open something else.
void WindowManager::lockForTwoFrames() {
  set_skipDeviceProces(true);
  set_deviceLock(true);
}

void WindowManager::customProcess(double dt) {
  const app::IDeviceControl& device = *get_deviceControl();
  // 1. A pointer taken elsewhere closes the open window. A lock that only
  // carries over from an earlier frame, with no gesture in this one, took
  // nothing: the encyclopedia window that opens in the middle of a build
  // leaves such a lock behind, and the build window under it must still
  // take the player's next tap.
  if (get_deviceLock() && curWindow && isDeviceActive()) {
    // The mask belongs to the build window, but clearing it is right for the other windows too, as
    // it is 0 unless the build window is open.
    buildMask = 0;
    curWindow->hide();
    curWindow.reset();
    hideAllHints();
  }
  // 2. Any gesture on the open window is its own.
  if (curWindow && isDeviceActive() && curWindow->isShowed() &&
      curWindow->hitTest(device.get_x(), device.get_y()))
    set_deviceLock(true);
  // The order is the priority of a click. Buildings, towers and forest plots come before items,
  // and items before free sites, so a click on an item lying on a free site picks it up and opens
  // no build window.
  processBuildingWindowBlock(dt);
  processTowerWindowBlock(dt);
  processCaptureWindowBlock(dt);
  processItemBlock(dt);
  processBuildWindowBlock(dt);
  // Must follow all the blocks, since it acts on their final choice of curWindow. It also empties
  // curWindow when a block has just closed the window, so an unlocked click that closed one can
  // still select a unit below.
  followOpenWindow(dt);
  if (!curWindow) {
    processUnitBlock(dt);
    curInfo = ref_selUnit ? static_cast<IStatusInfo*>(this) : nullptr;
  }
  ControlLayer::customProcess(dt);
}

std::array<std::shared_ptr<win::BaseHudWindow>, 4> WindowManager::allWindows() const {
  return {winCutFores, winBuilding, winTower, winBuild};
}

// Settles the frame: drops a window that is no longer shown, or hides its rivals and processes it.
// The status source and the map's position are then updated if the window is new or has moved.
void WindowManager::followOpenWindow(double dt) {
  if (curWindow && !curWindow->isShowed()) {
    hideAllHints();
    curWindow.reset();
  } else if (curWindow) {
    // From the end of a frame on at most one window is shown: the one that
    // took the last click.
    for (const std::shared_ptr<win::BaseHudWindow>& window : allWindows()) {
      // The entries are empty once their blocks are disposed, so each is checked before use.
      if (!window || window == curWindow || !window->isShowed()) continue;
      window->hide();
      if (window == winBuild) buildMask = 0;
    }
    curWindow->process(dt);
  }
  if (!curWindow) return;
  const double x = curWindow->image->get_x();
  const double y = curWindow->image->get_y();
  // Runs once for an opening or a move, not in every frame, or the map would be brought back to
  // the window again and again. A window reopened at the same place in a later frame still counts
  // as new, because customProcess gave curInfo another value while no window was open.
  if (curInfo != curWindow.get() || x != _lastWinX || y != _lastWinY) {
    _lastWinX = x;
    _lastWinY = y;
    curInfo = curWindow.get();
    get_mapView()->showTarget(x, y, MapView::MAP_TILE_SIDE * SHOW_TARGET_MARGIN);
    unSelectUnit();
  }
}

// Works as a toggle. With the window open on tower A, a click on B moves it to B, a click on A
// closes it, and a click on neither closes it as well. With the window hidden, any target opens
// it.
template <class Window, class Target>
void WindowManager::processTargetWindow(const std::shared_ptr<Window>& window, const Target& target,
                                        const Target& current) {
  bool open = target != nullptr;
  if (window->isShowed()) {
    // Compared before the hide, because hiding can make the window drop its target, and current
    // may refer to that very field.
    open = open && target != current;
    window->hide();
  }
  // A click that only closes the window sets no lock, so the later blocks may still use it.
  // curWindow keeps the hidden window until followOpenWindow clears it together with the hints.
  if (!open) return;
  // This has to leave the window shown, since followOpenWindow drops a curWindow that is not.
  window->reInitWindow(target);
  curWindow = window;
  set_deviceLock(true);
}

void WindowManager::processBuildingWindowBlock(double) {
  if (get_deviceLock() || !isDeviceActive() || !isClick()) return;
  const app::IDeviceControl& device = *get_deviceControl();
  const PictureHit hit = pictureUnderPointer(device.get_x(), device.get_y());
  // A picture hit settles the matter: if a tower's picture is in front, hit.building is null and
  // the tile is not asked, so the building window closes or stays shut. The tower block mirrors
  // this.
  Building* target = hit ? hit.building : __checkTileIsBuilding(get_mapCol(), get_mapRow());
  processTargetWindow(winBuilding, target, winBuilding->get_ref_building());
}

void WindowManager::processTowerWindowBlock(double) {
  if (get_deviceLock() || !isDeviceActive() || !isClick()) return;
  const app::IDeviceControl& device = *get_deviceControl();
  const PictureHit hit = pictureUnderPointer(device.get_x(), device.get_y());
  Tower* target = hit ? hit.tower : __checkTileIsTower(get_mapCol(), get_mapRow());
  processTargetWindow(winTower, target, winTower->get_ref_tower());
}

void WindowManager::processCaptureWindowBlock(double) {
  if (get_deviceLock() || !isDeviceActive() || !isClick()) return;
  processTargetWindow(winCutFores, getTileIfIsForest(get_mapCol(), get_mapRow()), winCutFores->ref_forest);
}

// The lock and the skip keep the pointer taken, and the timer holds back the build block, so
// collecting an item does not open a build window on the tile below it.
void WindowManager::processItemBlock(double) {
  if (get_deviceLock() || !isClick()) return;
  const app::IDeviceControl& device = *get_deviceControl();
  if (checkCollectItem(device.get_x(), device.get_y())) {
    set_deviceLock(true);
    set_skipDeviceProces(true);
    m_itemCollectedTime = COLLECTED_TIMEOUT;
  }
}

bool WindowManager::checkCollectItem(double x, double y) {
  // Picking an item up may take its view off the list: walk a snapshot.
  const auto views = get_itemsViews();
  for (const auto& [item, view] : views) {
    if (view && view->hitTest(x, y)) {
      view->pickUp();
      return true;
    }
  }
  return false;
}

void WindowManager::processUnitBlock(double) {
  if (get_deviceLock()) return;
  if (isClick()) {
    // A click outside the map keeps the selection, while one on the map clears it first, so a
    // click on empty ground deselects.
    if (!get_isAtMap()) return;
    unSelectUnit();
    const app::IDeviceControl& device = *get_deviceControl();
    // A selection may change the list: walk a snapshot. The last unit hit
    // stays selected.
    const auto units = ref_missionApp->unitsViews;
    for (const auto& [unit, view] : units) {
      if (unit == nullptr || unit->get_disposed() || !view) continue;
      const auto picture = view->get_image();
      if (picture && picture->hitTest(device.get_x(), device.get_y())) selectUnit(unit);
    }
  } else if (ref_selUnit) {
    // Between clicks the health is compared with the value stored by selectUnit, and a difference
    // asks for a refresh of the status.
    const auto hp = ref_selUnit->getParameter(HP);
    if (hp && hp->get_value() != savedUnitHP) isUpdated = true;
  }
}

// The old unit is released first, so the highlight and the disposal slot are on one unit at a
// time. A unit without the hp parameter is stored with health 0.
void WindowManager::selectUnit(veltmark::tdengine::Unit* unit) {
  isUpdated = true;
  unSelectUnit();
  ref_selUnit = veltmark::core::sharedAs<veltmark::tdengine::Unit>(unit);
  if (!ref_selUnit || ref_selUnit->get_disposed()) return;
  const auto hp = ref_selUnit->getParameter(HP);
  savedUnitHP = hp ? hp->get_value() : 0;
  // Without this slot the selection would outlive the unit, as ref_selUnit keeps the object itself
  // alive.
  ref_selUnit->signalDisposed.addSlot(this, &WindowManager::onUnitDie);
  if (const auto view = ref_missionApp->unitViewOf(ref_selUnit.get())) view->set_highLight(true);
}

// The view lookup and the slot removal both need ref_selUnit, so it is reset after them. The view
// may already be gone, as when the unit dies, and is then passed over.
void WindowManager::unSelectUnit() {
  if (!ref_selUnit) return;
  if (const auto view = ref_missionApp->unitViewOf(ref_selUnit.get())) view->set_highLight(false);
  ref_selUnit->signalDisposed.removeSlot(this, &WindowManager::onUnitDie);
  ref_selUnit.reset();
  isUpdated = true;
}

void WindowManager::onUnitDie(veltmark::core::VltDisposableObject*) { unSelectUnit(); }

std::string WindowManager::get_subName() const {
  return ref_selUnit && ref_selUnit->get_def() ? ref_selUnit->get_def()->originalSubName : std::string();
}

WindowManager::ParameterPtr WindowManager::get_health() const {
  return ref_selUnit ? ref_selUnit->getParameter(HP) : nullptr;
}

// The value -1 means that there is no speed to show, as in the other numeric answers of this
// class.
double WindowManager::get_speed() const {
  if (!ref_selUnit) return -1;
  const auto speed = ref_selUnit->getParameter(SPEED);
  return speed ? speed->get_value() : -1;
}

void WindowManager::processBuildWindowBlock(double dt) {
  const app::IDeviceControl& device = *get_deviceControl();
  // The loop runs once and serves as a block to break out of: each break skips the rest of the
  // decision but still reaches the spot tracking below, which a return would not.
  do {
    // Tested before the subtraction, so the block sits out the frame of the pick-up too. With a
    // timeout of 0.5 and a dt of 0.2 the timer goes to 0.3, 0.1 and -0.1, and the fourth frame is
    // the first to get past this.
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
    // Read before anything below can hide the window, because a gesture that is neither click nor
    // tap keeps the window as it was.
    const bool wasShown = winBuild->isShowed();
    if (isClick() && winBuild->isShowed() && winBuild->hitTest(device.get_x(), device.get_y())) {
      set_deviceLock(true);
      break;
    }
    // A click on a tower's or building's picture belongs to that object, even
    // where the picture stands over a free site: it opened or closed the
    // object's window above.
    if ((isClick() || device.get_isTap()) && pictureUnderPointer(device.get_x(), device.get_y())) {
      winBuild->hide();
      buildMask = 0;
      break;
    }
    // One bit for each tower colour the tile can take; 0 means that nothing can be built there.
    const int mask = winBuild->getTileMaskForBuild(get_mapCol(), get_mapRow());
    bool buildable = false;
    const mission::Mission& mission = *get_mission();
    for (const auto& [bit, kind] : {std::pair{win::BuildHudWindow::MSK_TILE_RED, TEMPLE_TOWER},
                                    std::pair{win::BuildHudWindow::MSK_TILE_BLUE, CRYPT_TOWER},
                                    std::pair{win::BuildHudWindow::MSK_TILE_GREEN, DEN_TOWER}}) {
      // One permitted kind is enough. With the red and green bits set, the temple is asked first
      // and the den only if the temple is refused; the crypt is not asked, as its bit is missing.
      if ((mask & bit) != 0 && mission.checkNearCellForBuildTower(get_mapX(), get_mapY(), kind)) {
        buildable = true;
        break;
      }
    }
    // A click or tap opens the window only on a tile with some bit set, and one on a tile with
    // mask 0 closes it. When the mask is set but every kind is refused near the cell, neither
    // branch below runs and the window stays as it is, with no lock.
    const bool toBeOpen = (isClick() || device.get_isTap()) ? mask != 0 : wasShown;
    if (!toBeOpen) {
      winBuild->hide();
      buildMask = 0;
    } else if (buildable) {
      set_deviceLock(true);
      const MapView& mapView = *get_mapView();
      // The pointer is in stage coordinates and the window lives on the map, hence the conversion.
      // The tile position and the mask are passed beside it.
      buildMask = winBuild->updateWindow(mapView.getMapX(device.get_x()), mapView.getMapY(device.get_y()),
                                         get_mapX(), get_mapY(), mask);
      curWindow = winBuild;
      // The window's own origin in stage coordinates, as checkCollectItem expects. An item lying
      // at that point is picked up instead, and the window just opened is hidden; followOpenWindow
      // then clears curWindow.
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
  // A pan in progress is tested before the lock, because the branch that opens the window sets the
  // lock itself and the spot must still follow the finger.
  if (device.get_isPanBegan() || (device.get_isPanChanged() && !device.get_isPanEnded())) {
    const MapView& mapView = *get_mapView();
    winBuild->updateSpotPosition(mapView.getMapX(device.get_x()), mapView.getMapY(device.get_y()));
  } else if (device.get_isPanEnded() || device.get_isTap() || get_deviceLock()) {
    winBuild->hideSpot();
  }
}

// The site comes from the column and row held by the window, not from the pointer, which is on a
// button by now. They are read before the window is hidden.
void WindowManager::buildTower(const std::string& kind) {
  get_mission()->buildTower(kind, winBuild->col, winBuild->row);
  winBuild->hide();
  buildMask = 0;
  lockForTwoFrames();
}

void WindowManager::onActivateBuildDen(item::HWCompleteIcon*) { buildTower(DEN_TOWER); }
void WindowManager::onActivateBuildCrypt(item::HWCompleteIcon*) { buildTower(CRYPT_TOWER); }
void WindowManager::onActivateBuildTemple(item::HWCompleteIcon*) { buildTower(TEMPLE_TOWER); }

void WindowManager::__onActivateUpgrade1(item::HWCompleteIcon*) { __clickOnTowerUpgrade(0); }
void WindowManager::__onActivateUpgrade2(item::HWCompleteIcon*) { __clickOnTowerUpgrade(1); }

void WindowManager::__clickOnTowerUpgrade(int branch) {
  // The window drops its tower when it hides: keep it for the sound.
  const std::shared_ptr<Tower> tower = winTower->__refTower;
  // The build sound is played only if the mission accepts the upgrade. The race is read
  // afterwards, and the local pointer keeps the tower alive for that even if the mission lets it
  // go.
  if (tower && get_mission()->upgradeTower(tower.get(), branch))
    media::SoundConst::playBuildSound(tower->get_race());
  winTower->hide();
  lockForTwoFrames();
}

void WindowManager::__onActivateSellTower(item::HWCompleteIcon*) {
  media::SoundConst::playSoundID(SELL_SOUND);
  // Held locally so that the tower outlives the sale whatever the mission releases. The sound
  // above does not depend on there being a tower.
  const std::shared_ptr<Tower> tower = winTower->__refTower;
  if (tower) get_mission()->sellTower(tower.get());
  winTower->hide();
  lockForTwoFrames();
}

void WindowManager::onActivateCutSpellFromWindow(item::HWCompleteIcon*) {
  // Kept as a double so that the division keeps its fraction. If the side were 40, a window at x
  // 100 would give 2.5 tiles, the middle of column 2.
  const double side = MapView::MAP_TILE_SIDE;
  get_mission()->activateSpell(CUT_SPELL, winCutFores->image->get_x() / side,
                               winCutFores->image->get_y() / side);
  winCutFores->hide();
  lockForTwoFrames();
}

// Goes from the tile's map objects to their actors and returns the first that has both the type
// name and the wanted class. The bounds are checked before the tile is read, and an object that
// fails either test is passed over, so several objects may share a tile.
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

// The position is floored, not cut: -0.3 gives column -1, which the bounds check can refuse, where
// a plain cast would give column 0.
Building* WindowManager::__checkTileIsBuilding(double x, double y) const {
  return seekActor<Building>(tileOf(x), tileOf(y), BUILDING_TYPE);
}

Tower* WindowManager::__seekTowerAtTileI(int col, int row) const {
  return seekActor<Tower>(col, row, TOWER_TYPE);
}

// For a click on column 4, row 6, a tower at row 7 wins if that tile is high ground; otherwise the
// tower at row 6 is returned, if there is one. On the last row there is no tile below, so only the
// clicked tile is searched.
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

WindowManager::PictureHit WindowManager::pictureUnderPointer(double x, double y) const {
  PictureHit hit;
  // Starts below every possible position, so the first picture hit is accepted wherever it stands.
  double frontY = -std::numeric_limits<double>::infinity();
  // The views are drawn in map order: the picture lowest on the map is in
  // front, whatever order the lists keep.
  const auto consider = [&](const veltmark::graphic::VltViewObject* root,
                            veltmark::graphic::VltViewObject* picture) {
    // The hit is tested on the picture, but the depth is taken from the root's y. With a tower at
    // y 120 and a building at y 160 both under the pointer, the building wins.
    if (root == nullptr || picture == nullptr || !picture->get_visible() || !picture->hitTest(x, y))
      return false;
    // On equal y the earlier candidate stays, and since towers are walked first, a tower wins a
    // tie with a building.
    if (root->get_y() <= frontY) return false;
    frontY = root->get_y();
    return true;
  };
  // A kind whose flag is off is not walked, so the callers can find it only through the tile.
  if (ref_missionApp->m_liveBlocks.towers) {
    for (const auto& [tower, view] : ref_missionApp->m_towerViews) {
      if (tower == nullptr || tower->get_disposed() || !view) continue;
      if (consider(view->get_image().get(), view->get_baseView().get())) hit = {tower, nullptr};
    }
  }
  if (ref_missionApp->m_liveBlocks.buildings) {
    for (const auto& [building, view] : ref_missionApp->m_buildingViews) {
      if (building == nullptr || building->get_disposed() || !view) continue;
      if (consider(view->get_image().get(), view->get_imageBuilding().get())) hit = {nullptr, building};
    }
  }
  return hit;
}

// Returns the first object on the tile whose definition is a forest plot. Objects without a
// definition are skipped.
std::shared_ptr<MapObject> WindowManager::getTileIfIsForest(int col, int row) const {
  const auto& map = get_mission()->get_map();
  if (!map || map->get_bounds().isOutOfBounds(col, row)) return nullptr;
  for (const std::shared_ptr<MapObject>& object : map->getObjectsInTile(col, row)) {
    if (object->def && object->def->id == FOREST_PLOT) return object;
  }
  return nullptr;
}

// curInfo is a plain pointer to one of the windows or to this layer, so it is cleared along with
// them. The base class is disposed last, after the windows built on this layer are gone.
void WindowManager::customDispose() {
  disposeUnitBlock();
  disposeBuildWindowBlock();
  disposeTowerWindowBlock();
  disposeBuildingWindowBlock();
  disposeCaptureWindowBlock();
  curWindow.reset();
  curInfo = nullptr;
  ControlLayer::customDispose();
}

}  // namespace hud
