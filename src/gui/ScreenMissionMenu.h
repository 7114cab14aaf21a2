#pragma once

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"
#include "gui/item/TabButton.h"
#include "veltmark/signal/VltSignal.h"

namespace app {
class IDeviceControl;
}

namespace mission {
class MissionApp;
}

namespace progress {
class Profile;
}

namespace render {
class KX5VisualManager;
class RenderLayerNME;
}  // namespace render

namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace gui {

class SettingsSliders;

// The options window. Inside a running mission it is the pause menu
// (Resume, Restart, Quit); without one it is the options window of the title
// and the map (OK, QUIT GAME). Both show the volume block, the speed-up
// button mode and the window resolution list. It never closes itself: the
// application answers its signals.
class ScreenMissionMenu : public app::GameScreen {
 public:
  static constexpr const char* LAYOUT = "SCREEN_MISSION_MENU";
  // What the hit area of a list entry keeps of the entry's height, so that
  // stacked entries do not overlap when hit-tested.
  static constexpr double RESOLUTION_HIT_SCALE = 0.9210526315789473;

  struct Resolution {
    int width;
    int height;
    bool full_screen;
  };
  static constexpr std::array<Resolution, 8> RESOLUTIONS = {{{-1, -1, true},
                                                             {1920, 1080, false},
                                                             {1680, 1050, false},
                                                             {1600, 900, false},
                                                             {1440, 900, false},
                                                             {1366, 768, false},
                                                             {1280, 800, false},
                                                             {1024, 768, false}}};

  // True exactly while a built menu exists.
  static inline bool active = false;

  ScreenMissionMenu(const std::shared_ptr<render::KX5VisualManager>& visualManager,
                    std::shared_ptr<app::IDeviceControl> device,
                    std::shared_ptr<mission::MissionApp> missionApp,
                    std::shared_ptr<progress::Profile> profile);
  ~ScreenMissionMenu() override;

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void onPressEsc() override;
  bool holdsBackToasts() const override { return true; }

  static std::string GetResolutionString(bool fullScreen, int width, int height);
  // Whether the list offers the entry: full screen, a window the desktop
  // can show, or the size in force, whatever it is.
  static bool IsOffered(const Resolution& resolution);
  void InitResolutions();
  TextButtonPtr CreateResolutionBtn(const nlohmann::json& element, const std::string& text,
                                    const TouchSlot& onTouch);
  void ShowResolutions();
  void CheckHideResolutions();
  void UpdateResolutionsCombo();
  void OnScreenTouchUp(double x, double y);
  void setTabButtonParams(item::TabButton& button, const nlohmann::json& up, const nlohmann::json& down,
                          int x, int y, const std::string& text, const item::TabButton::TouchSlot& onTouch);

  void onClickResume(item::TextButton* button, double x, double y, int touchId);
  void onClickRestart(item::TextButton* button, double x, double y, int touchId);
  void onClickQuit(item::TextButton* button, double x, double y, int touchId);
  void onClickQuitGame(item::TextButton* button, double x, double y, int touchId);
  void onClickResolutions(item::TextButton* button, double x, double y, int touchId);
  void onClickResolution(item::TextButton* button, double x, double y, int touchId);
  void onClickHold(item::TabButton* button, double x, double y);
  void onClickTap(item::TabButton* button, double x, double y);

  // Keeps the volumes and the speed-up mode of this visit: the user
  // settings take them and are saved. The application calls it before it
  // ends the program.
  void storeSettings();

  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_params;
  TextButtonPtr m_btnResume, m_btnRestart, m_btnQuit, m_btnClose, m_btnOk, m_btnQuitGame;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_spWnd;
  std::shared_ptr<SettingsSliders> m_settingsSliders;
  std::shared_ptr<item::TabButton> m_hold, m_tap;
  veltmark::signal::VltSignal1<ScreenMissionMenu*> signalResume;
  veltmark::signal::VltSignal1<ScreenMissionMenu*> signalRestart;
  veltmark::signal::VltSignal1<ScreenMissionMenu*> signalQuit;
  veltmark::signal::VltSignal0 signalQuitGame;
  std::shared_ptr<mission::MissionApp> m_missionApp;
  std::shared_ptr<progress::Profile> ref_profile;
  TextButtonPtr resolution_combo_;
  std::shared_ptr<render::RenderLayerNME> resolutions_rl_;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> resolutions_wnd_;
  std::shared_ptr<veltmark::graphic::VltViewObject> resolutions_wnd_back_;
  std::vector<TextButtonPtr> m_resolutionButtons;
  bool need_hide_ = false;
  item::TabButton* m_currentSpeedButton = nullptr;

 protected:
  void customDispose() override;

 private:
  std::shared_ptr<app::IDeviceControl> m_devCtrl;
  std::shared_ptr<render::KX5VisualManager> visual_manager_;
};

}  // namespace gui
