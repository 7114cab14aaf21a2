#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "mission/MapTileSide.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "render/IRenderLayer.h"

// The night: a darkness over the map picture on the map's render layer with
// one lit hole per light source the mission announces, and the redraw of
// the holy places when the mission lays them out again.
namespace mission {

namespace night_light {
namespace {

using Spots = std::vector<std::pair<MissionApp::LightSourcePtr, render::HoleData>>;

Spots::iterator findSpot(Spots& spots, const light::LightSource* light) {
  return std::find_if(spots.begin(), spots.end(),
                      [light](const auto& spot) { return spot.first.get() == light; });
}

}  // namespace
}  // namespace night_light

void MissionApp::createLightBlock(bool isNight) {
  if (isNight) m_lightSpots.emplace();
}

void MissionApp::disposeLightBlock() { m_lightSpots.reset(); }

void MissionApp::onLightSourceAdded(LightSourcePtr light) {
  // By day there is no darkness to cut into.
  if (!light || !m_lightSpots || !def || !def->image) return;
  const double side = MAP_TILE_SIDE;
  if (!initNightBuffer) {
    initNightBuffer = true;
    // The darkness covers the map picture at its unscaled size.
    double width = 0;
    double height = 0;
    if (mapView && mapView->mapViewRect) {
      width = mapView->mapViewRect->width;
      height = mapView->mapViewRect->height;
    } else if (mapView) {
      width = mapView->cols * side;
      height = mapView->rows * side;
    }
    def->image->initSpotLayer(static_cast<int>(width), static_cast<int>(height), NIGHT_COLOR);
  }
  const render::HoleData hole =
      def->image->ctreateHole(light->xLight * side, light->yLight * side, light->radiusLight * side);
  // A light announced again (it grew) keeps its place; its smaller hole stays
  // cut until the next refill.
  const auto found = night_light::findSpot(*m_lightSpots, light.get());
  if (found != m_lightSpots->end()) {
    found->second = hole;
  } else {
    m_lightSpots->emplace_back(std::move(light), hole);
  }
}

void MissionApp::onLightSourceRemoved(LightSourcePtr light) {
  if (!light || !m_lightSpots) return;
  const auto found = night_light::findSpot(*m_lightSpots, light.get());
  if (found == m_lightSpots->end()) return;
  m_lightSpots->erase(found);
  if (def && def->image) def->image->updateHoles(lightHoles());
}

void MissionApp::onUpdateHolyPlace() {
  if (!mapView || !mission || !mission->get_map()) return;
  mapView->updateHolyPlaceView(*mission->get_map(), mapView->image);
}

std::vector<render::HoleData> MissionApp::lightHoles() const {
  std::vector<render::HoleData> holes;
  if (!m_lightSpots) return holes;
  holes.reserve(m_lightSpots->size());
  for (const auto& spot : *m_lightSpots) holes.push_back(spot.second);
  return holes;
}

}  // namespace mission
