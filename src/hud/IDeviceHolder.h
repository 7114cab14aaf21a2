#pragma once

namespace hud {

// Marks an input layer that can hold the HUD's pointer over several frames.
class IDeviceHolder {
 public:
  virtual ~IDeviceHolder() = default;
};

}  // namespace hud
