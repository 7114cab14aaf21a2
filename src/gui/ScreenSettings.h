#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"
#include "veltmark/signal/VltSignal.h"

namespace app {
class IDeviceControl;
}

namespace render {
class KX5VisualManager;
}

namespace veltmark::graphic {
class VltViewObjectContainer;
}

namespace gui {

class SettingsSliders;

// The small modal settings window: a title, the volume block, OK, a close
// button that acts as OK, and QUIT, which ends the program. The volumes are
// saved when the volume block goes with the window.
class ScreenSettings : public app::GameScreen {
 public:
  static constexpr const char* LAYOUT = "SCREEN_SETTINGS";

  ScreenSettings(const std::shared_ptr<render::KX5VisualManager>& visualManager,
                 std::shared_ptr<app::IDeviceControl> device, bool lockAd);
  ~ScreenSettings() override;

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void onPressEsc() override;

  void onClickOk(item::TextButton* button, double x, double y, int touchId);
  void onClickQuit(item::TextButton* button, double x, double y, int touchId);

  // Keeps the volumes of this visit: the user settings take them and are
  // saved. The application calls it before it ends the program.
  void storeSettings();

  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_params;
  TextButtonPtr m_btnOk, m_btnClose, m_btnQuit;
  veltmark::signal::VltSignal1<ScreenSettings*> signalOk;
  veltmark::signal::VltSignal1<ScreenSettings*> signalQuit;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_spWnd;
  std::shared_ptr<app::IDeviceControl> ref_devCtrl;
  std::shared_ptr<SettingsSliders> m_settingsSliders;
  bool lockAd = false;

 protected:
  void customDispose() override;

 private:
  std::shared_ptr<render::KX5VisualManager> m_visual;
};

}  // namespace gui
