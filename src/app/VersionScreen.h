#pragma once

#include <memory>

#include "app/GameScreen.h"

namespace app {

class IDeviceControl;

// Stands in for the title screen until that screen exists: the version text
// on black, the title music once loaded, and the interface click on a tap.
class VersionScreen : public GameScreen {
 public:
  VersionScreen(std::shared_ptr<render::IVisualManager> visualManager,
                std::shared_ptr<IDeviceControl> device);

  void initAfterLoading() override;
  void processScreen(double dt) override;

 protected:
  void customDispose() override;

 private:
  std::shared_ptr<IDeviceControl> ref_device;
};

}  // namespace app
