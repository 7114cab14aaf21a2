#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Geometry.h"

namespace veltmark::core {
class VltDisposableObject;
}

namespace hud {

// The one pointer state of the mission HUD, as the root keeps it and every
// input layer passes it on: the frame's lock, the request to keep the lock
// through the next frame, the pointer in screen pixels, in map tiles and on
// the map, and the layer that owns the pointer.
class IControlData {
 public:
  using Layer = std::shared_ptr<veltmark::core::VltDisposableObject>;

  virtual ~IControlData() = default;

  virtual bool get_deviceLock() const = 0;
  virtual bool set_deviceLock(bool value) = 0;
  virtual bool get_skipDeviceProces() const = 0;
  virtual bool set_skipDeviceProces(bool value) = 0;
  virtual platform::display::Point get_devicePoint() const = 0;
  virtual platform::display::Point set_devicePoint(platform::display::Point value) = 0;
  virtual std::int32_t get_mapCol() const = 0;
  virtual std::int32_t set_mapCol(std::int32_t value) = 0;
  virtual std::int32_t get_mapRow() const = 0;
  virtual std::int32_t set_mapRow(std::int32_t value) = 0;
  virtual double get_mapX() const = 0;
  virtual double set_mapX(double value) = 0;
  virtual double get_mapY() const = 0;
  virtual double set_mapY(double value) = 0;
  virtual bool get_isAtMap() const = 0;
  virtual bool set_isAtMap(bool value) = 0;
  // Makes the layer the pointer's owner for `time` frame starts (never
  // running out when the time is 0 or negative); always succeeds.
  virtual bool captureDevice(const Layer& layer, std::int32_t time = -1) = 0;
  virtual void releaseDevice() = 0;
  // Null asks whether nobody owns the pointer.
  virtual bool checkDeviceHolder(const veltmark::core::VltDisposableObject* layer) const = 0;
  virtual bool hasDeviceHolder() const = 0;
};

}  // namespace hud
