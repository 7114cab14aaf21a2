// The build markers of the HUD root: the tiles that suit the tower kind being
// placed, and the 2 x 2 cursor that follows the pointer over the map.
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "hud/MissionControl.h"
#include "hud/RightPanel.h"
#include "hud/WindowManager.h"
#include "hud/win/BaseHudWindow.h"
#include "ids/ACTOR_SUBTYPE_ID.h"
#include "ids/ACTOR_TYPE_ID.h"
#include "mission/Mission.h"
#include "mission/mapview/MapView.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/math/MatrixBounds.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/spells/Spell.h"

namespace hud {

using mission::MapView;
using veltmark::graphic::VltViewObjectContainer;

namespace {

constexpr const char* LAYER = "buildMarkers";
constexpr const char* LAYER_UP = "buildMarkersUp";
constexpr const char* GREEN = "TileMarkerGreenClass";
constexpr const char* RED = "TileMarkerRedClass";

VltViewObjectContainer* markerLayer(const MissionControl::ViewPtr& view) {
  return dynamic_cast<VltViewObjectContainer*>(view.get());
}

// The kind a mask marks: den, then crypt, then temple; none for all three.
const char* kindOf(std::int32_t mask) {
  if (mask == 7) return nullptr;
  if ((mask & 4) != 0) return ids::ACTOR_SUBTYPE_ID::Den.c_str();
  if ((mask & 2) != 0) return ids::ACTOR_SUBTYPE_ID::Crypt.c_str();
  if ((mask & 1) != 0) return ids::ACTOR_SUBTYPE_ID::Temple.c_str();
  return nullptr;
}

}  // namespace

MissionControl::ViewPtr MissionControl::get_buildMarkersLayer() const {
  const auto& mapView = get_mapView();
  return mapView ? mapView->getLayer(LAYER) : nullptr;
}

MissionControl::ViewPtr MissionControl::get_buildMarkersLayerUp() const {
  const auto& mapView = get_mapView();
  return mapView ? mapView->getLayer(LAYER_UP) : nullptr;
}

void MissionControl::createBuildMarkesBlock() {
  prevMask = -1;
  prevBuildMask = 0;
  mission::Mission& mission = *get_mission();
  mission.signalTowerPlacedOnMap.addSlot(this, &MissionControl::onTowerBuild);
  mission.signalSpellActivated.addSlot(this, &MissionControl::onActivateSpell);
  mission.signalSellTower.addSlot(this, &MissionControl::onSellTower);
}

void MissionControl::processBuildMarkesBlock() {
  std::int32_t mask = rightPanel ? rightPanel->buildMask : 0;
  if (mask == 0 && m_winManager) mask = m_winManager->buildMask;
  if (mask == prevBuildMask) return;
  prevBuildMask = mask;
  if (mask == 0)
    showBuildMarkers(false);
  else
    updateBuildLayerView(mask);
}

void MissionControl::showBuildMarkers(bool show) {
  if (show) return;
  for (const ViewPtr& layer : {get_buildMarkersLayer(), get_buildMarkersLayerUp()})
    if (VltViewObjectContainer* container = markerLayer(layer)) container->removeChildren();
  // The same kind selected again after a clear draws its markers anew.
  prevMask = -1;
}

void MissionControl::updateBuildLayerView(std::int32_t mask) {
  if (mask == prevMask) return;
  prevMask = mask;
  VltViewObjectContainer* flat = markerLayer(get_buildMarkersLayer());
  VltViewObjectContainer* up = markerLayer(get_buildMarkersLayerUp());
  for (VltViewObjectContainer* container : {flat, up})
    if (container != nullptr) container->removeChildren();
  const char* kind = kindOf(mask);
  mission::Mission& mission = *get_mission();
  const auto& map = mission.get_map();
  if (kind == nullptr || !map || flat == nullptr || up == nullptr) return;
  const auto tower = mission.getActorMapObject(ids::ACTOR_TYPE_ID::Tower, kind);
  if (!tower) return;
  veltmark::graphic::IVltViewManager& viewManager = *get_viewManager();
  const veltmark::math::MatrixBounds& bounds = map->get_bounds();
  const double side = MapView::MAP_TILE_SIDE;
  for (int col = 0; col < bounds.cols; ++col) {
    for (int row = 0; row < bounds.rows; ++row) {
      if (!map->checkEligibleTileTypes(*tower, col, row)) continue;
      const ViewPtr marker =
          viewManager.createAnimation(mission.checkNearCellForBuildTower(col, row, kind) ? GREEN : RED);
      // A high-ground plot's picture covers its own tiles, so its marks lie
      // on them too, over the picture; only a tower built there stands
      // higher.
      marker->set_x(col * side);
      marker->set_y(row * side);
      (mission.tileIsHighGround(col, row) ? up : flat)->addChild(marker);
    }
  }
}

std::optional<std::pair<int, int>> MissionControl::GetBuildPos(double x, double y) const {
  const mission::Mission& mission = *get_mission();
  std::pair<int, int> spot;
  for (const char* kind : {ids::ACTOR_SUBTYPE_ID::Temple.c_str(), ids::ACTOR_SUBTYPE_ID::Crypt.c_str(),
                           ids::ACTOR_SUBTYPE_ID::Den.c_str()})
    if (mission.checkNearCellForBuildTower(x, y, kind, &spot)) return spot;
  return std::nullopt;
}

void MissionControl::OnMouseMove(double x, double y) {
  if (get_disposed()) return;
  const double side = MapView::MAP_TILE_SIDE;
  if (!mouse_marker_) {
    veltmark::graphic::IVltViewManager& viewManager = *get_viewManager();
    mouse_marker_ = std::dynamic_pointer_cast<VltViewObjectContainer>(viewManager.createSprite());
    const std::pair<double, double> corners[] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
    for (const auto& [x, y] : corners) {
      const ViewPtr marker = viewManager.createAnimation(GREEN);
      marker->set_x(x);
      marker->set_y(y);
      mouse_marker_->addChild(marker);
    }
  }
  if (mouse_marker_->get_parent() == nullptr) {
    VltViewObjectContainer* up = markerLayer(get_buildMarkersLayerUp());
    if (up == nullptr) return;
    up->addChild(mouse_marker_);
  }
  // Tiles outside the map offer no spot.
  const auto& map = get_mission()->get_map();
  const bool inside = map && !map->get_bounds().isOutOfBounds(m_mapCol, m_mapRow);
  const std::optional<std::pair<int, int>> spot =
      inside ? GetBuildPos(m_mapCol, m_mapRow) : std::optional<std::pair<int, int>>();
  // An open tile window's buttons stand over the field: a click there is the
  // button's, so no spot shows through them.
  const std::shared_ptr<win::BaseHudWindow> open = m_winManager ? m_winManager->curWindow : nullptr;
  const bool overWindow = open && open->isShowed() && open->hitTest(x, y);
  if (!spot || overWindow) {
    mouse_marker_->set_visible(false);
    return;
  }
  // On the spot's tiles, on high ground as elsewhere: the plot's picture
  // lies there.
  const auto [col, row] = *spot;
  mouse_marker_->set_x(col * side);
  mouse_marker_->set_y(row * side);
  mouse_marker_->set_visible(true);
}

void MissionControl::onTowerBuild(veltmark::tdengine::Tower*) { prevMask = -1; }

void MissionControl::onSellTower(veltmark::tdengine::Tower*) { prevMask = -1; }

void MissionControl::onActivateSpell(veltmark::tdengine::spells::Spell* spell, double, double) {
  // A cleared forest changes where towers can stand.
  if (spell != nullptr && spell->get_name() == "cutOutSpell") prevMask = -1;
}

}  // namespace hud
