/*
 * Forwards a HUD layer's reads and commands to a holder object through one raw pointer, so the
 * layer itself stores no lock, tile or map position. Setters for the pointer position and map
 * place throw instead, which leaves the holder in charge of those values. The layer owns a
 * touchable sprite container, made in the constructor and released in customDispose. Forwarding
 * calls work between those two points, while the holder pointer is set.
 */
#include "hud/ControlLayer.h"

#include <stdexcept>
#include <string>

#include "app/base/IDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud {

namespace {

// Builds messages such as "Lock setter function 'set_mapX'". Being noreturn, it lets the refusing
// setters end without a return value.
[[noreturn]] void refuse(const char* setter) {
  throw std::logic_error(std::string(ControlLayer::LOCKED_SETTER) + setter + "'");
}

}  // namespace

ControlLayer::ControlLayer(std::shared_ptr<mission::MissionApp> missionApp, IControlData* holder)
    : MissionAppDataAccess(std::move(missionApp)) {
  image =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(get_viewManager()->createSprite());
  image->set_touchTransparent(false);
  image->set_touchEnable(true);
  m_controlData = holder;
  // Must follow the assignment of m_controlData, because it goes through that pointer. It clears
  // the lock on the holder itself, so making a layer unlocks the device for everyone who shares
  // that holder.
  set_deviceLock(false);
}

bool ControlLayer::get_deviceLock() const { return m_controlData->get_deviceLock(); }
bool ControlLayer::set_deviceLock(bool value) { return m_controlData->set_deviceLock(value); }
bool ControlLayer::get_skipDeviceProces() const { return m_controlData->get_skipDeviceProces(); }
bool ControlLayer::set_skipDeviceProces(bool value) { return m_controlData->set_skipDeviceProces(value); }
platform::display::Point ControlLayer::get_devicePoint() const { return m_controlData->get_devicePoint(); }
platform::display::Point ControlLayer::set_devicePoint(platform::display::Point) {
  refuse("set_devicePoint");
}
std::int32_t ControlLayer::get_mapCol() const { return m_controlData->get_mapCol(); }
std::int32_t ControlLayer::set_mapCol(std::int32_t) { refuse("set_mapCol"); }
std::int32_t ControlLayer::get_mapRow() const { return m_controlData->get_mapRow(); }
std::int32_t ControlLayer::set_mapRow(std::int32_t) { refuse("set_mapRow"); }
double ControlLayer::get_mapX() const { return m_controlData->get_mapX(); }
double ControlLayer::set_mapX(double) { refuse("set_mapX"); }
double ControlLayer::get_mapY() const { return m_controlData->get_mapY(); }
double ControlLayer::set_mapY(double) { refuse("set_mapY"); }
bool ControlLayer::get_isAtMap() const { return m_controlData->get_isAtMap(); }
bool ControlLayer::set_isAtMap(bool) { refuse("set_isAtMap"); }

bool ControlLayer::captureDevice(const Layer& layer, std::int32_t time) {
  return m_controlData->captureDevice(layer, time);
}
void ControlLayer::releaseDevice() { m_controlData->releaseDevice(); }
bool ControlLayer::checkDeviceHolder(const veltmark::core::VltDisposableObject* layer) const {
  return m_controlData->checkDeviceHolder(layer);
}
bool ControlLayer::hasDeviceHolder() const { return m_controlData->hasDeviceHolder(); }

// Reads the device control directly, not the holder, so this method itself does not look at the
// lock or at who has captured the device.
bool ControlLayer::isClick() const {
  const app::IDeviceControl& device = *get_deviceControl();
  return app::ScreenConst::isIPad() ? device.get_isDown() : device.get_isTap();
}

// Once the pointer is cleared, the forwarding methods must not be called. The layer's own image
// goes before the base class takes down the rest.
void ControlLayer::customDispose() {
  m_controlData = nullptr;
  if (image) {
    image->dispose();
    image.reset();
  }
  MissionAppDataAccess::customDispose();
}

}  // namespace hud
