#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "tutorial/steps/TutorialStep.h"

namespace veltmark::tdengine {
class Tower;
}

namespace tutorial {

// In level 1: three blue markers on the build spots, "BUILD HERE!" beside
// them and the battle locked until three towers stand; then the panel
// shrinks away, the step completes, the markers go and the battle unlocks.
class TutorialMission1BuildHere : public TutorialStep {
 public:
  static constexpr std::int32_t ID = 8;
  static constexpr const char* MARKER_ART = "TileMarkerBlueClass";
  // The marked tower centres in tile units, in marker order.
  static const std::vector<std::pair<double, double>> MARKER_POINTS;

  explicit TutorialMission1BuildHere(TutorialManager* manager);

  void createTowerMarkersBlock();
  void createMarkersView(const ViewManagerPtr& viewManager, const LayerLink::ContainerPtr& layer);
  void disposeTowerMarkersBlock();
  // Removes the marker of every point equal to (x, y).
  void checkMarker(double x, double y);
  // Unlocks the battle; drops the panel and the markers.
  void hide();

  void onMissionLayer(ViewPtr container, ViewManagerPtr viewManager, ViewPtr insideMap);
  void onPlayLevel(std::int32_t level, bool isDay);
  void onTowerBuilded(std::shared_ptr<veltmark::tdengine::Tower> tower, std::int32_t towersStanding);
  void onStatisticLayer(ViewPtr layer, ViewManagerPtr viewManager);
  // The panel steps aside while a tile window is open: the window's ring and
  // price plates reach over the spot beside the markers where it stands.
  void onTileWindow(bool open);

  // The marker views, null where a tower took the spot; empty once dropped.
  const std::vector<ViewPtr>& get_markers() const { return markers; }

 protected:
  void customDispose() override;
  void customProcess(double dt) override;

 private:
  LayerLink m_container;
  ViewManagerPtr m_vm;
  LayerLink m_insideMap;
  std::int32_t m_level = -1;
  bool m_tileWindowOpen = false;
  std::vector<std::pair<double, double>> markerPoints;
  std::vector<ViewPtr> markers;
};

}  // namespace tutorial
