/*
 * Builds the HUD's blocks and, once per frame, turns the device's sample into one pointer state
 * that they share. customProcess first ages the lock and the holder, then samples the pointer,
 * then runs the camera, the right panel, the windows and the status line in that order;
 * m_deviceLock carries the outcome forward, telling later steps that the pointer is taken. Camera
 * changes go to the map view, and syncView passes the picture's position and scale on to the
 * window and spot layers. The blocks hold the root they were created with, so disposal takes them
 * down before the root's own image.
 */
#include "hud/MissionControl.h"

#include <algorithm>
#include <cmath>

#include "app/base/IDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "data/HudOptions.h"
#include "hud/AttackLine.h"
#include "hud/GameHints.h"
#include "hud/RightPanel.h"
#include "hud/WindowManager.h"
#include "hud/win/BaseHudWindow.h"
#include "hud/win/RadiusView.h"
#include "mission/Mission.h"
#include "mission/mapview/MapView.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "render/IRenderLayer.h"
#include "render/KX5VisualManager.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud {

using app::ScreenConst;
using mission::MapView;

// The mission must already be reachable, because the marker block connects to its signals without
// a null check. image has to exist before the window manager and panel blocks, which add their
// pictures to it; the windows go in first and so lie under the right panel's parts.
MissionControl::MissionControl(std::shared_ptr<mission::MissionApp> missionApp)
    : MissionAppDataAccess(std::move(missionApp)) {
  visual_manager_ = std::dynamic_pointer_cast<render::KX5VisualManager>(get_viewManager());
  if (visual_manager_) visual_manager_->signalMove.addSlot(this, &MissionControl::OnMouseMove);
  image =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(get_viewManager()->createSprite());
  image->set_touchEnable(true);
  createOptionsBlock();
  createIControlDataBlock();
  createCameraBlock();
  createWindowManagerBlock();
  createRightPanelBlock();
  createStatusLineBlock();
  createBuildMarkesBlock();
  m_stage = platform::display::Stage::current();
  if (m_stage != nullptr) {
    m_deactivateListener =
        m_stage->addEventListener(platform::display::EventType::DEACTIVATE,
                                  [this](platform::display::Event& event) { onDeactivate(event); });
  }
}

// The listener captures this, so it must not outlive the root. After a normal dispose m_stage is
// null and nothing happens here; the comparison with the current stage avoids calling through a
// pointer to a stage that has since been replaced.
MissionControl::~MissionControl() {
  // A root dropped without dispose still leaves the stage.
  if (m_stage != nullptr && m_deactivateListener >= 0 && platform::display::Stage::current() == m_stage)
    m_stage->removeEventListener(platform::display::EventType::DEACTIVATE, m_deactivateListener);
}

void MissionControl::createOptionsBlock() {
  opt = std::make_shared<data::MissionOpt>();
  mode = ScreenConst::isIPad() ? 0 : 1;
  subModeWide = ScreenConst::isIPhoneWide();
}

void MissionControl::createIControlDataBlock() {
  m_deviceLock = false;
  m_skipDeviceProces = false;
  ref_holder.reset();
  m_devicePoint = {};
  // The device is processed once before the sample, so the pointer state is filled before the
  // first frame.
  get_deviceControl()->process(0);
  updateControlData();
}

void MissionControl::disposeIControlDataBlock() {
  ref_holder.reset();
  m_devicePoint = {};
}

void MissionControl::createCameraBlock() {
  resetCamera();
  // Starting with the camera on makes the first customProcess run the camera step, apply
  // level_scale without smoothing and then switch the flag off. Later frames skip the camera until
  // something sets it again, as resize does.
  isCameraOn = true;
}

void MissionControl::createWindowManagerBlock() {
  m_winManager = veltmark::core::create<WindowManager>(ref_missionApp, this);
  image->addChild(m_winManager->image);
}

void MissionControl::disposeWindowManagerBlock() {
  if (m_winManager) m_winManager->dispose();
  m_winManager.reset();
}

void MissionControl::createRightPanelBlock() {
  rightPanel = veltmark::core::create<RightPanel>(ref_missionApp, this);
  m_attackLine = veltmark::core::create<AttackLine>(ref_missionApp, this);
  // The overlays under the panel, the cursors between them and the panel.
  image->addChild(rightPanel->frameFear);
  image->addChild(rightPanel->frameMeteor);
  image->addChild(m_attackLine->image);
  image->addChild(rightPanel->cursorPlace);
  image->addChild(rightPanel->image);
}

void MissionControl::disposeRightPanelBlock() {
  if (rightPanel) rightPanel->dispose();
  rightPanel.reset();
  if (m_attackLine) m_attackLine->dispose();
  m_attackLine.reset();
}

void MissionControl::processRightPanelBlock(double dt) {
  if (m_attackLine) m_attackLine->process(dt);
  if (rightPanel) rightPanel->process(dt);
}

void MissionControl::processWindowManagerBlock(double dt) {
  if (m_winManager && !isCameraActive()) m_winManager->process(dt);
}

// A new capture replaces the former holder and its countdown without asking. The root shares
// ownership, so the layer stays alive until it is released, its time runs out or the root is
// disposed.
bool MissionControl::captureDevice(const Layer& layer, std::int32_t time) {
  m_holderTimeCounter = time;
  ref_holder = layer;
  return true;
}

bool MissionControl::inViewport(double x, double y) const {
  const MapView* mapView = get_mapView().get();
  if (mapView == nullptr || mapView->viewport == nullptr) return false;
  return veltmark::graphic::VltViewObject::containsPoint(*mapView->viewport, {x, y});
}

void MissionControl::updateControlData() {
  const app::IDeviceControl& device = *get_deviceControl();
  const double x = device.get_x();
  const double y = device.get_y();
  const MapView* mapView = get_mapView().get();
  const bool sampled = mapView != nullptr && mapView->mapViewRect && mapView->get_scale();
  m_mapX = sampled ? mapView->getMapX(x) / MapView::MAP_TILE_SIDE : 0;
  m_mapY = sampled ? mapView->getMapY(y) / MapView::MAP_TILE_SIDE : 0;
  m_devicePoint = {x, y};
  // Toward zero, so a pointer just left of the map is still in column 0.
  m_mapCol = static_cast<std::int32_t>(std::trunc(m_mapX));
  m_mapRow = static_cast<std::int32_t>(std::trunc(m_mapY));
  m_isAtMap = inViewport(x, y);
}

void MissionControl::processIControlDataBlock() {
  // A request made during one frame locks the next and is used up here, so a layer that needs a
  // longer lock must ask again each frame.
  if (m_skipDeviceProces) {
    lastInfoSubName.clear();
    m_deviceLock = true;
    m_skipDeviceProces = false;
  } else {
    m_deviceLock = false;
  }
  // Comes after both branches, because the second one would otherwise clear the manual lock.
  if (__manualLockDevice) m_deviceLock = true;
  if (ref_holder) {
    // A time of 3 counts 2, 1, 0 and frees the pointer at the third frame start. A time of 0 or -1
    // steps straight to a negative count and misses the test for zero.
    m_holderTimeCounter -= 1;
    if (m_holderTimeCounter == 0) ref_holder.reset();
  }
}

// Besides dropping the pan's start, this takes the picture's present position as the base of the
// next pan. With an old base the map would jump when the next drag begins.
void MissionControl::resetCamera() {
  _startPanX = -1;
  _startPanY = -1;
  const MapView* mapView = get_mapView().get();
  if (mapView != nullptr && mapView->image) {
    _startMapX = mapView->image->get_x();
    _startMapY = mapView->image->get_y();
  }
}

bool MissionControl::checkHoldFastSpeedButton() const {
  return m_speedUpType == 1 || !ref_missionApp->isGameFastSpeedOn();
}

// The pinch factor multiplies the present scale: 1.5 with a factor of 1.2 asks for 1.8. The map
// view must have its scale parameter by now.
void MissionControl::updateZoomCamera() {
  const app::IDeviceControl& device = *get_deviceControl();
  if (device.get_isPinchChanged() && checkHoldFastSpeedButton())
    get_mapView()->updateScale(get_mapView()->get_scale()->get_value() * device.get_pinchScale(),
                               device.get_x());
}

// The position is worked out from the start of the drag, not added up per frame, so no error
// builds up: a map at -200, grabbed at 300 and dragged to 340, goes to -160. The ending frame
// counts too, or the last movement would be lost.
void MissionControl::updateScrollCamera() {
  const app::IDeviceControl& device = *get_deviceControl();
  if (device.get_isPanChanged() || device.get_isPanEnded()) {
    get_mapView()->updateViewPosition(_startMapX + device.get_x() - _startPanX,
                                      _startMapY + device.get_y() - _startPanY);
  }
}

void MissionControl::processCameraBlock(double) {
  if (!isCameraOn || m_deviceLock) return;
  const app::IDeviceControl& device = *get_deviceControl();
  if (!isDeviceActive()) return;
  updateZoomCamera();
  if (isCameraActive()) updateScrollCamera();
  if (device.get_isPinchEnded() || device.get_isPanEnded()) resetCamera();
}

void MissionControl::runCameraBlock(bool inView) {
  const app::IDeviceControl& device = *get_deviceControl();
  // A press on the panel's field is remembered until the pan ends or a tap arrives, and meanwhile
  // the camera runs even if a layer holds the pointer.
  if (rightPanel && rightPanel->isDownAtField) isPanelDown = true;
  if (!hasDeviceHolder() || isPanelDown) {
    if (!inView || m_deviceLock) {
      resetCamera();
    } else {
      // Covers a drag whose beginning was not taken, for example because it started outside the
      // view: it is measured from the first point seen here.
      if (device.get_isPanChanged() && !isCameraActive()) {
        _startPanX = device.get_x();
        _startPanY = device.get_y();
      }
      if (isDeviceActive()) {
        updateZoomCamera();
        if (isCameraActive()) {
          updateScrollCamera();
          if (device.get_isPinchEnded() || device.get_isPanEnded()) resetCamera();
        }
      }
      if (device.get_isPanBegan()) {
        const MapView& mapView = *get_mapView();
        get_mapView()->updateViewPosition(mapView.image->get_x(), mapView.image->get_y());
        // Must precede the two lines below, since it sets the pan's start back to -1.
        resetCamera();
        _startPanX = device.get_x();
        _startPanY = device.get_y();
      }
      m_deviceLock = isCameraActive();
    }
    syncView(true);
    if (isPanelDown) m_deviceLock = true;
  }
  if (isPanelDown && (device.get_isPanEnded() || device.get_isTap())) {
    isPanelDown = false;
    // The end of a drag keeps the lock, so it does not pass for a click; a tap lifts it and
    // reaches the steps that follow.
    m_deviceLock = device.get_isPanEnded();
  }
  // A dragged map hides the spell cursor.
  if (device.get_isPanChanged() && rightPanel) rightPanel->cursorPlace->set_visible(false);
}

void MissionControl::customProcess(double dt) {
  // Has to run before processIControlDataBlock, which clears the request. The same test near the
  // end catches a request made during this frame.
  if (m_skipDeviceProces) resetCamera();
  processIControlDataBlock();
  updateControlData();
  const app::IDeviceControl& device = *get_deviceControl();
  // Tests one pixel up and left of the pointer, unlike m_isAtMap. In a viewport from 0 to 640, x
  // 640 counts as inside here and x 0 as outside.
  const bool inView = inViewport(device.get_x() - 1, device.get_y() - 1);
  if (isCameraOn) runCameraBlock(inView);
  processRightPanelBlock(dt);
  // Done after the right panel, which therefore still sees the pointer free and can capture it,
  // but before the windows, which then find it locked.
  if (!m_deviceLock) {
    if (isDeviceActive() && !inView) m_deviceLock = true;
    if (!m_deviceLock && hasDeviceHolder()) m_deviceLock = true;
  }
  processWindowManagerBlock(dt);
  processStatusLineBlock();
  processBuildMarkesBlock();
  processResourceTexts();
  if (isCameraOn) {
    get_mapView()->updateScale2(ScreenConst::level_scale, 0, 0);
    syncView(false);
    isCameraOn = false;
  }
  if (m_skipDeviceProces) resetCamera();
  MissionAppDataAccess::customProcess(dt);
}

// The window layer follows when the map view reports a change, while the spot layer is updated on
// each call that finds a picture.
void MissionControl::syncView(bool smooth) {
  MapView& mapView = *get_mapView();
  if (!mapView.image) return;
  if (mapView.syncView(smooth) && m_winManager) synhronizeImageWithMap(*m_winManager->image);
  const veltmark::graphic::VltViewObject& picture = *mapView.image;
  if (const auto& layer = ref_missionApp->get_image())
    layer->updateSpotLayerView(picture.get_x(), picture.get_y(), picture.get_scaleX(), picture.get_scaleY());
}

void MissionControl::synhronizeImageWithMap(veltmark::graphic::VltViewObject& view) {
  const veltmark::graphic::VltViewObject& picture = *get_mapView()->image;
  view.set_x(picture.get_x());
  view.set_y(picture.get_y());
  view.set_scaleX(picture.get_scaleX());
  view.set_scaleY(picture.get_scaleX());
}

void MissionControl::resize() {
  MapView& mapView = *get_mapView();
  mapView.resize();
  const platform::display::Rectangle& screen = ScreenConst::screen_window;
  if (m_attackButton) m_attackButton->set_x(screen.right() - 80), m_attackButton->set_y(screen.bottom() - 87);
  if (m_speedButton) m_speedButton->set_x(screen.right() - 10), m_speedButton->set_y(screen.bottom() - 57);
  if (m_downPanel) {
    m_downPanel->set_x(screen.x);
    m_downPanel->set_y(screen.bottom());
    // A child's x counts from the panel, which already stands at screen.x, so the width and not
    // the right edge is used here.
    if (const auto right = m_downPanel->getChildByName("right")) right->set_x(screen.width);
  }
  if (m_txtGold) m_txtGold->set_x(screen.width - 359);
  if (m_txtMana) m_txtMana->set_x(screen.width - 259);
  if (m_menuButton) m_menuButton->set_x(screen.right() - 87), m_menuButton->set_y(screen.y + 32);
  if (m_grimButton) m_grimButton->set_x(screen.x), m_grimButton->set_y(screen.bottom() - 45);
  if (rightPanel) rightPanel->resize();
  if (m_attackLine) m_attackLine->resize();
  mapView.updateScale2(ScreenConst::level_scale, 0, 0);
  syncView(false);
  isCameraOn = false;
  UpdateStatusPanelScale();
  // Switched on again so that the next frame runs the camera step once and applies level_scale
  // anew.
  isCameraOn = true;
}

std::shared_ptr<veltmark::graphic::VltViewObject> MissionControl::get_picture() const { return image; }

bool MissionControl::processCommand(const std::string&, const std::string&) { return true; }

// Clears the HUD as callMenu does, but sends no menu signal. prevBuildMask stays, so
// processBuildMarkesBlock draws markers again only once the selected mask differs from it.
void MissionControl::resetHud() {
  if (const auto hints = std::dynamic_pointer_cast<GameHints>(get_gameHint())) hints->hideHint();
  if (m_winManager) m_winManager->hideAllWindow();
  showBuildMarkers(false);
}

bool MissionControl::hasOpenTileWindow() const {
  return m_winManager && m_winManager->curWindow && m_winManager->curWindow->isShowed();
}

std::optional<platform::display::Rectangle> MissionControl::openTileWindowIcons() const {
  if (!hasOpenTileWindow()) return std::nullopt;
  const win::BaseHudWindow& window = *m_winManager->curWindow;
  if (!window.image) return std::nullopt;
  const ViewPtr circle = window.radiusView ? window.radiusView->get_image() : nullptr;
  std::optional<platform::display::Rectangle> icons;
  for (const ViewPtr& icon : window.image->children()) {
    // The range circle would swell the box far beyond the buttons. Icons without an area are
    // dropped below, as they would still stretch it to their position.
    if (!icon || icon == circle || !icon->get_visible()) continue;
    const platform::display::Rectangle local = icon->getBounds(icon.get());
    if (local.width <= 0 || local.height <= 0) continue;
    const platform::display::Point from = icon->localToGlobal({local.x, local.y});
    const platform::display::Point to = icon->localToGlobal({local.right(), local.bottom()});
    // Minimum and absolute difference keep the box valid when an icon is mirrored and its corners
    // change sides.
    const platform::display::Rectangle box{std::min(from.x, to.x), std::min(from.y, to.y),
                                           std::abs(to.x - from.x), std::abs(to.y - from.y)};
    if (!icons) {
      icons = box;
      continue;
    }
    // Boxes spanning x 100 to 140 and 130 to 190 join into x 100 with width 90.
    const double x0 = std::min(icons->x, box.x), y0 = std::min(icons->y, box.y);
    icons = platform::display::Rectangle{x0, y0, std::max(icons->right(), box.right()) - x0,
                                         std::max(icons->bottom(), box.bottom()) - y0};
  }
  return icons;
}

void MissionControl::callMenu() {
  if (const auto hints = std::dynamic_pointer_cast<GameHints>(get_gameHint())) hints->hideHint();
  if (m_winManager) m_winManager->hideAllWindow();
  showBuildMarkers(false);
  // Sent last, so listeners find the hint, windows and markers already cleared.
  ref_missionApp->signalMenu.dispatch();
}

void MissionControl::UnselectUnit() {
  if (m_winManager) m_winManager->onUnitDie();
}

void MissionControl::onDeactivate(platform::display::Event&) {
  // The function may be unset, and calling an empty std::function throws; unset counts as no menu
  // open.
  if (isPauseMenuOpen && isPauseMenuOpen()) return;
  callMenu();
}

// Signals are disconnected first, so none can call into a half-disposed root. The mission may
// already be gone, hence the test.
void MissionControl::customDispose() {
  if (visual_manager_) visual_manager_->signalMove.removeSlot(this, &MissionControl::OnMouseMove);
  if (const auto mission = get_mission()) {
    mission->signalTowerPlacedOnMap.removeSlot(this, &MissionControl::onTowerBuild);
    mission->signalSpellActivated.removeSlot(this, &MissionControl::onActivateSpell);
    mission->signalSellTower.removeSlot(this, &MissionControl::onSellTower);
  }
  if (m_stage != nullptr && m_deactivateListener >= 0 && platform::display::Stage::current() == m_stage)
    m_stage->removeEventListener(platform::display::EventType::DEACTIVATE, m_deactivateListener);
  // Keeps the destructor from removing the listener a second time.
  m_deactivateListener = -1;
  m_stage = nullptr;
  disposeStatusLineBlock();
  disposeRightPanelBlock();
  disposeWindowManagerBlock();
  disposeIControlDataBlock();
  if (image) image->dispose();
  image.reset();
  // OnMouseMove hangs this marker in the map view's layer and not under image, so disposing image
  // does not cover it.
  if (mouse_marker_) mouse_marker_->dispose();
  mouse_marker_.reset();
  visual_manager_.reset();
  disposeOptionsBlock();
  opt.reset();
  MissionAppDataAccess::customDispose();
}

}  // namespace hud
