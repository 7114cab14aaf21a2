#pragma once

#include <memory>

namespace render {
class KX5VisualManager;
}

namespace app {

class IDeviceControl;

// The start record handed from the start screen to the game application:
// the two objects the application cannot make itself.
class GameAppDef {
 public:
  GameAppDef() = default;

  // Drops both links; neither object is disposed (their owners keep them).
  void dispose() {
    vManager = nullptr;
    devCtrl = nullptr;
  }

  std::shared_ptr<render::KX5VisualManager> vManager;
  std::shared_ptr<IDeviceControl> devCtrl;
};

}  // namespace app
