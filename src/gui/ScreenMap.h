#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"
#include "gui/FlagElem.h"
#include "media/SoundId.h"
#include "veltmark/signal/VltSignal.h"

namespace app {
class IDeviceControl;
}

namespace progress {
class Profile;
}

namespace render {
class KX5VisualManager;
class RenderLayerNME;
}  // namespace render

namespace veltmark::graphic {
class VltTextFieldNME;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace veltmark::tween {
class Tween;
}

namespace gui {

// The campaign map: a flag for every level open by day with its state, the
// footer with the rank bar, the experience, the free skill points and the
// skills, badges, encyclopedia and quit buttons, and the level window over
// a dimmed map (its own render layer). It counts the last mission's
// experience up, announces newly opened levels, saves what it changes and
// reports the player's choices through its signals.
class ScreenMap : public app::GameScreen {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;
  using TextPtr = std::shared_ptr<veltmark::graphic::VltTextFieldNME>;

  static constexpr media::SoundId SND_FLAG_SHOWN = media::SoundId::NewMapBanner;
  static constexpr int LEVEL_COUNT = 24;
  // Placed before each badge id in the achievement reports.
  static constexpr const char* ACHIEVEMENT_PREFIX = "com.veltmark.ashentd2.";
  static const std::array<std::string, LEVEL_COUNT> m_flagNames;
  static const std::array<std::string, LEVEL_COUNT> m_flagAppearNames;

  ScreenMap(const std::shared_ptr<render::KX5VisualManager>& visualManager,
            std::shared_ptr<app::IDeviceControl> device, std::shared_ptr<progress::Profile> profile);
  ~ScreenMap() override;

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void addAllLayersAtDisplay() override;
  bool processCommand(const std::string& command, const std::string& param) override;
  void onPressEsc() override;
  void resize() override;

  void onClickQuit(item::TextButton* button, double x, double y, int touchId);
  void onClickSkills(item::TextButton* button, double x, double y, int touchId);
  void onClickBadges(item::TextButton* button, double x, double y, int touchId);
  void onClickGrimoralia(item::TextButton* button, double x, double y, int touchId);
  void onClickSettings(item::TextButton* button, double x, double y, int touchId);
  void onClickStartDay(item::TextButton* button, double x, double y, int touchId);
  void onClickStartNight(item::TextButton* button, double x, double y, int touchId);
  // The level window.
  void onClickFlag(item::TextButton* button, double x, double y, int touchId);
  void onClickCloseInfo(item::TextButton* button, double x, double y, int touchId);
  void onTwinStart(veltmark::tween::Tween* tween);
  void onTwinProcess(veltmark::tween::Tween* tween);
  void onTwinFinish(veltmark::tween::Tween* tween);

  void placeFlags();
  std::shared_ptr<item::TextButton> createFlagButton(const std::string& name);
  std::shared_ptr<FlagElem> getFlageByButton(const item::TextButton* button) const;
  void updateFlags();
  void updateRank();
  void updateRankText();
  // "1234567" -> "1 234 567".
  static std::string formatNumber(const std::string& digits);
  void InitGameSavedTween();
  // The saved indicator's step, which hides it once it stops playing; not
  // called yet.
  void UpdateGameSavedTween(double dt);
  void HideGameSavedTween();
  void initTweenFreePointsUp();
  void initTweenFreePointsDown();
  void onTwinFreePointsStart(veltmark::tween::Tween* tween);
  void onTwinFreePointsProcess(veltmark::tween::Tween* tween);
  void onTwinFreePointsFinish(veltmark::tween::Tween* tween);

  TextButtonPtr m_btnQuit, m_btnSkills, m_btnBadges, m_btnGrimoralia, m_btnSettings;
  TextButtonPtr m_btnStartDay;
  ViewPtr m_startDayFaceUp, m_startDayFaceDown, m_startDayFaceOver, m_startDayFaceDisable;
  TextButtonPtr m_btnStartNight;
  ContainerPtr m_spStartNightDisabled;
  TextPtr m_txtNightComplete;
  ViewPtr m_startNightFaceUp, m_startNightFaceDown, m_startNightFaceOver, m_startNightFaceDisable;
  TextButtonPtr m_btnCloseInfo;
  veltmark::signal::VltSignal0 signalQuit;
  veltmark::signal::VltSignal0 signalScreenSkills;
  veltmark::signal::VltSignal0 signalScreenBadges;
  veltmark::signal::VltSignal0 signalScreenGrimoralia;
  veltmark::signal::VltSignal2<std::int32_t, std::string> signalScreenMission;
  veltmark::signal::VltSignal0 signalScreenSettings;
  veltmark::signal::VltSignal0 signalShowNightLevelMessage;
  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_params;
  ContainerPtr m_spInfo, m_spWndInfo, m_spTween;
  ContainerPtr m_spFlags;
  TextPtr m_txtInfo, m_txtHeader;
  ViewPtr m_anInfoPreview;
  ViewPtr m_bmpRankProgress;
  TextPtr m_txtXP;
  TextPtr m_txtRank;
  ContainerPtr m_spFreePoints;
  TextPtr m_txtFreePoints;
  ViewPtr m_anFreePoints;
  std::shared_ptr<render::RenderLayerNME> renderLayer2;
  std::shared_ptr<app::IDeviceControl> m_devCtrl;
  std::shared_ptr<progress::Profile> ref_profile;
  ContainerPtr m_back;
  std::vector<std::shared_ptr<FlagElem>> m_flags;
  std::shared_ptr<FlagElem> m_chosedFlag;
  std::shared_ptr<veltmark::tween::Tween> m_tween;
  bool m_hide = false;
  std::shared_ptr<veltmark::tween::Tween> m_tweenFreePoints;
  int m_tweenFreePointsStage = 0;
  double c_tweenFreePointsY = 0;
  double c_tweenFreePointsOffsetY = 10.0;
  double c_tweenFreePointsTime = 0.5;
  ViewPtr game_saved_anim_;
  bool show_game_saved_ = true;

 protected:
  void customDispose() override;

 private:
  void createLevelWindow();
  void startWindowTween(double from, double to, double seconds, bool elastic);
  std::shared_ptr<render::KX5VisualManager> m_visual;
  // The rank the bar showed last, for the step into the top rank, where the
  // bar stays full instead of starting again.
  std::int32_t m_barRank = 0;
};

}  // namespace gui
