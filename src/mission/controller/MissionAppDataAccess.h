#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "veltmark/core/VltBaseObject.h"

namespace veltmark::core::parameter {
class Parameter;
}
namespace veltmark::graphic {
class IVltViewManager;
}
namespace veltmark::tdengine {
class Item;
}
namespace app {
class IDeviceControl;
}

namespace mission {

class IMissionHints;
class IMissionInfo;
class IMissionItemView;
class MapView;
class Mission;
class MissionApp;

// The base of every HUD object: typed access to the running controller and
// to what it owns. The getters ask the controller each time and keep
// nothing, so they always answer its current objects.
class MissionAppDataAccess : public veltmark::core::VltBaseObject {
 public:
  using ItemViews = std::vector<std::pair<veltmark::tdengine::Item*, std::shared_ptr<IMissionItemView>>>;

  explicit MissionAppDataAccess(std::shared_ptr<MissionApp> missionApp);

  const std::shared_ptr<veltmark::graphic::IVltViewManager>& get_viewManager() const;
  // The mission itself, for the layers that act on it (build, sell, cast).
  const std::shared_ptr<Mission>& get_mission() const;
  // What the windows and panels that only show the mission read of it.
  std::shared_ptr<const IMissionInfo> get_missionInfo() const;
  const std::shared_ptr<app::IDeviceControl>& get_deviceControl() const;
  // The controller's own list: an item dropped this frame is already in it.
  const ItemViews& get_itemsViews() const;
  std::shared_ptr<veltmark::core::parameter::Parameter> get_goldParameter() const;
  std::shared_ptr<veltmark::core::parameter::Parameter> get_manaParameter() const;
  const std::shared_ptr<IMissionHints>& get_gameHint() const;
  const std::shared_ptr<MapView>& get_mapView() const;

  // A camera pan is in progress (either start coordinate is set).
  bool isCameraActive() const;
  // The input device reports some gesture in progress.
  bool isDeviceActive() const;
  // The value differs from the one saved after the HUD's last step.
  bool isGoldValueUpdated() const;
  bool isManaValueUpdated() const;
  bool isSkullValueUpdated() const;

  // Held directly; emptied at disposal.
  std::shared_ptr<MissionApp> ref_missionApp;
  // Screen pixels where the current pan started; -1 while there is none.
  // Written by the HUD root only.
  double _startPanX = -1;
  double _startPanY = -1;
  bool isCameraOn = false;

 protected:
  void customDispose() override;
};

}  // namespace mission
