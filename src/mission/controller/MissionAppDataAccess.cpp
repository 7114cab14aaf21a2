/*
 * Forwards reads from HUD objects to the controller held in ref_missionApp, which must be set
 * before any forwarding call. Getters that return a reference to a controller field, such as
 * get_mission, show later reassignments of that field, so a caller that must keep the object
 * should copy the pointer. The pan test alone works from this object's own state.
 */
#include "mission/controller/MissionAppDataAccess.h"

#include "app/base/IDeviceControl.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "veltmark/tdengine/GameResources.h"

namespace mission {

MissionAppDataAccess::MissionAppDataAccess(std::shared_ptr<MissionApp> missionApp)
    : ref_missionApp(std::move(missionApp)) {}

const std::shared_ptr<veltmark::graphic::IVltViewManager>& MissionAppDataAccess::get_viewManager() const {
  return ref_missionApp->get_viewManager();
}

const std::shared_ptr<Mission>& MissionAppDataAccess::get_mission() const { return ref_missionApp->mission; }

// Returns a new shared pointer, so the mission stays alive while the caller holds it, though only
// through the const interface.
std::shared_ptr<const IMissionInfo> MissionAppDataAccess::get_missionInfo() const {
  return ref_missionApp->mission;
}

const std::shared_ptr<app::IDeviceControl>& MissionAppDataAccess::get_deviceControl() const {
  return ref_missionApp->get_deviceControl();
}

const MissionAppDataAccess::ItemViews& MissionAppDataAccess::get_itemsViews() const {
  return ref_missionApp->itemsViews;
}

// Dereferences the mission, so unlike get_mission it needs the mission block to be built first.
std::shared_ptr<veltmark::core::parameter::Parameter> MissionAppDataAccess::get_goldParameter() const {
  return ref_missionApp->mission->getGameResParamter(veltmark::tdengine::GameResource::GOLD);
}

std::shared_ptr<veltmark::core::parameter::Parameter> MissionAppDataAccess::get_manaParameter() const {
  return ref_missionApp->mission->getGameResParamter(veltmark::tdengine::GameResource::MANA);
}

const std::shared_ptr<IMissionHints>& MissionAppDataAccess::get_gameHint() const {
  return ref_missionApp->gameHint;
}

const std::shared_ptr<MapView>& MissionAppDataAccess::get_mapView() const { return ref_missionApp->mapView; }

// One coordinate differing from -1 is enough: a start of (-1, 300) counts as a pan, (-1, -1) does
// not.
bool MissionAppDataAccess::isCameraActive() const { return _startPanX != -1 || _startPanY != -1; }

// The ended phases count too, so a pan or pinch still reads as active while its end is reported.
bool MissionAppDataAccess::isDeviceActive() const {
  const app::IDeviceControl& device = *get_deviceControl();
  return device.get_isPanBegan() || device.get_isPanChanged() || device.get_isPanEnded() ||
         device.get_isTap() || device.get_isDown() || device.get_isPinchBegan() ||
         device.get_isPinchChanged() || device.get_isPinchEnded();
}

bool MissionAppDataAccess::isGoldValueUpdated() const { return ref_missionApp->isGoldValueUpdated(); }

bool MissionAppDataAccess::isManaValueUpdated() const { return ref_missionApp->isManaValueUpdated(); }

bool MissionAppDataAccess::isSkullValueUpdated() const { return ref_missionApp->isSkullValueUpdated(); }

// Gives up this object's share of the controller; the forwarding getters must not be called
// afterwards.
void MissionAppDataAccess::customDispose() {
  ref_missionApp.reset();
  VltBaseObject::customDispose();
}

}  // namespace mission
