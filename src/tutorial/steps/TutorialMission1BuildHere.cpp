/*
 * Guides the player to build the first three towers of level 1 and completes step 8 afterwards.
 * The mission layer brings the markers and their build sites; the next tick adds the panel and
 * locks the early wave call. Each tower built on a marked point removes that marker, and the third
 * one standing starts hiding the panel. The lists of points and markers run in parallel, so an
 * index must mean the same spot in both.
 */
#include "tutorial/steps/TutorialMission1BuildHere.h"

#include <cstddef>

#include "mission/mapview/MapView.h"
#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/steps/TutorialView.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/tdengine/actor/Tower.h"

namespace tutorial {

const std::vector<std::pair<double, double>> TutorialMission1BuildHere::MARKER_POINTS = {
    {9, 9}, {8, 11}, {9, 13}};

TutorialMission1BuildHere::TutorialMission1BuildHere(TutorialManager* manager) : TutorialStep(manager) {
  m_tutorialManager->signalMissionLayer.addSlot(this, &TutorialMission1BuildHere::onMissionLayer);
  m_tutorialManager->signalMapPlayLevel.addSlot(this, &TutorialMission1BuildHere::onPlayLevel);
  m_tutorialManager->signalMissionTowerBuilded.addSlot(this, &TutorialMission1BuildHere::onTowerBuilded);
  m_tutorialManager->signalStatisticLayer.addSlot(this, &TutorialMission1BuildHere::onStatisticLayer);
  m_tutorialManager->signalMissionTileWindow.addSlot(this, &TutorialMission1BuildHere::onTileWindow);
  createTowerMarkersBlock();
}

void TutorialMission1BuildHere::createTowerMarkersBlock() {
  markerPoints = MARKER_POINTS;
  markers.clear();
}

void TutorialMission1BuildHere::onPlayLevel(std::int32_t level, bool /*isDay*/) { m_level = level; }

void TutorialMission1BuildHere::onMissionLayer(ViewPtr container, ViewManagerPtr viewManager,
                                               ViewPtr insideMap) {
  // Runs before the new links are stored, because hide clears m_insideMap when a panel is up.
  hide();
  m_tileWindowOpen = false;
  m_container.set(container);
  m_insideMap.set(insideMap);
  // Needs the level to have been announced before the mission layer. The markers are made before
  // viewManager is moved from on the next line.
  if (m_level == 1) createMarkersView(viewManager, m_insideMap.get());
  m_vm = std::move(viewManager);
}

void TutorialMission1BuildHere::createMarkersView(const ViewManagerPtr& viewManager,
                                                  const LayerLink::ContainerPtr& layer) {
  // Markers of an earlier mission that never got its panel go first, so that
  // marker i always stands for point i.
  disposeTowerMarkersBlock();
  createTowerMarkersBlock();
  // Without a view manager or layer the points are filled but there are no markers, which is why
  // the loops elsewhere check both sizes.
  if (!viewManager || !layer) return;
  const double side = mission::MapView::MAP_TILE_SIDE;
  for (const auto& [x, y] : markerPoints) {
    ViewPtr marker = viewManager->createAnimation(MARKER_ART, false);
    // Tile units become layer coordinates: the point (8, 11) lies at 8 and 11 times the tile side.
    marker->set_x(side * x);
    marker->set_y(side * y);
    layer->addChild(marker);
    markers.push_back(std::move(marker));
    // The marker is only a picture; this signal makes the spot a build site that takes clicks.
    if (m_tutorialManager != nullptr) m_tutorialManager->signalBuildSite.dispatch(x, y, true);
  }
}

void TutorialMission1BuildHere::customProcess(double dt) {
  if (m_container.isSet() && m_level == 1 && !m_tutorialView) {
    if (makePanel(8, text::TextRes::instance().TUTORIAL_BUILD_HERE_TITLE(), std::nullopt, m_vm,
                  m_insideMap.get())) {
      // The lock is sent only once the panel exists, so the wave call is not blocked without the
      // prompt that explains it.
      m_tutorialManager->signalLockCommand.dispatch(0, true);
      // A tile window may have opened before the panel was made; applying the stored state again
      // hides the new panel's image in that case.
      onTileWindow(m_tileWindowOpen);
      m_insideMap.reset();
      m_container.reset();
      m_vm.reset();
    }
  }
  if (processPanel(dt)) complete(8);
  VltBaseObject::customProcess(dt);
}

void TutorialMission1BuildHere::onTowerBuilded(std::shared_ptr<veltmark::tdengine::Tower> tower,
                                               std::int32_t towersStanding) {
  // Hiding only starts here; the step completes from a later processPanel in the tick.
  if (m_tutorialView && towersStanding == 3) hidePanel();
  // Checked with or without a panel, since the markers appear before it.
  if (tower) checkMarker(tower->x, tower->y);
}

void TutorialMission1BuildHere::onTileWindow(bool open) {
  m_tileWindowOpen = open;
  if (m_tutorialView && m_tutorialView->image) m_tutorialView->image->set_visible(!open);
}

void TutorialMission1BuildHere::checkMarker(double x, double y) {
  for (std::size_t i = 0; i < markerPoints.size() && i < markers.size(); ++i) {
    // Exact comparison works for towers centred on the whole-number points: one at (8, 11) matches
    // index 1 only. A marker already taken is null and is skipped, so its site is withdrawn once.
    if (markerPoints[i].first != x || markerPoints[i].second != y || !markers[i]) continue;
    markers[i]->dispose();
    // The entry is emptied, not erased, to keep the later markers aligned with their points.
    markers[i].reset();
    if (m_tutorialManager != nullptr) m_tutorialManager->signalBuildSite.dispatch(x, y, false);
  }
}

void TutorialMission1BuildHere::onStatisticLayer(ViewPtr /*layer*/, ViewManagerPtr /*viewManager*/) {
  if (m_tutorialView) complete(8);
}

void TutorialMission1BuildHere::hide() {
  // Sent even when no panel is up, so each new mission starts with the wave call unlocked.
  if (m_tutorialManager != nullptr) m_tutorialManager->signalLockCommand.dispatch(0, false);
  // Without a panel the markers stay; createMarkersView and customDispose drop them themselves.
  if (!m_tutorialView) return;
  m_insideMap.reset();
  disposeTowerMarkersBlock();
  disposePanel();
}

void TutorialMission1BuildHere::disposeTowerMarkersBlock() {
  for (std::size_t i = 0; i < markers.size(); ++i) {
    if (!markers[i]) continue;
    markers[i]->dispose();
    markers[i].reset();
    // Withdraws the build site along with its marker, or clicks there would still build.
    if (m_tutorialManager != nullptr && i < markerPoints.size())
      m_tutorialManager->signalBuildSite.dispatch(markerPoints[i].first, markerPoints[i].second, false);
  }
  markers.clear();
  markerPoints.clear();
}

void TutorialMission1BuildHere::customDispose() {
  // Done explicitly because hide returns early when there is no panel, and while the manager is
  // still set so that the build sites are withdrawn.
  disposeTowerMarkersBlock();
  if (m_tutorialManager != nullptr) {
    m_tutorialManager->signalMissionLayer.removeSlot(this, &TutorialMission1BuildHere::onMissionLayer);
    m_tutorialManager->signalMapPlayLevel.removeSlot(this, &TutorialMission1BuildHere::onPlayLevel);
    m_tutorialManager->signalMissionTowerBuilded.removeSlot(this, &TutorialMission1BuildHere::onTowerBuilded);
    m_tutorialManager->signalStatisticLayer.removeSlot(this, &TutorialMission1BuildHere::onStatisticLayer);
    m_tutorialManager->signalMissionTileWindow.removeSlot(this, &TutorialMission1BuildHere::onTileWindow);
  }
  // Must come before the manager is cleared, since the unlock is dispatched through it; otherwise
  // the wave call could stay locked after the step is gone.
  hide();
  m_tutorialManager = nullptr;
  m_container.reset();
  m_insideMap.reset();
  m_vm.reset();
  VltBaseObject::customDispose();
}

}  // namespace tutorial
