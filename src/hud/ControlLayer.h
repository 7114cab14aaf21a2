#pragma once

#include <memory>

#include "hud/IControlData.h"
#include "mission/controller/MissionAppDataAccess.h"

namespace veltmark::graphic {
class VltViewObjectContainer;
}

namespace hud {

// The base of the HUD's input layers. A layer keeps no pointer state: it
// passes every operation of IControlData on to its holder (the HUD root), so
// the root and all layers see one lock and one tile. The six read-only
// properties refuse to be written on a layer.
class ControlLayer : public mission::MissionAppDataAccess, public virtual IControlData {
 public:
  static constexpr const char* LOCKED_SETTER = "Lock setter function '";

  // holder: the root that makes the layer, disposes it and outlives it.
  ControlLayer(std::shared_ptr<mission::MissionApp> missionApp, IControlData* holder);

  bool get_deviceLock() const override;
  bool set_deviceLock(bool value) override;
  bool get_skipDeviceProces() const override;
  bool set_skipDeviceProces(bool value) override;
  platform::display::Point get_devicePoint() const override;
  platform::display::Point set_devicePoint(platform::display::Point value) override;
  std::int32_t get_mapCol() const override;
  std::int32_t set_mapCol(std::int32_t value) override;
  std::int32_t get_mapRow() const override;
  std::int32_t set_mapRow(std::int32_t value) override;
  double get_mapX() const override;
  double set_mapX(double value) override;
  double get_mapY() const override;
  double set_mapY(double value) override;
  bool get_isAtMap() const override;
  bool set_isAtMap(bool value) override;
  bool captureDevice(const Layer& layer, std::int32_t time = -1) override;
  void releaseDevice() override;
  bool checkDeviceHolder(const veltmark::core::VltDisposableObject* layer) const override;
  bool hasDeviceHolder() const override;

  // A press on the full layout, a completed tap on the compact ones.
  bool isClick() const;

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;
  IControlData* m_controlData = nullptr;

 protected:
  void customDispose() override;
};

}  // namespace hud
