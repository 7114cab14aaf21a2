#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"
#include "gui/StatisticElem.h"
#include "veltmark/signal/VltSignal.h"

namespace progress {
class Profile;
}
namespace mission {
class MissionStats;
}
namespace veltmark::core::parameter {
class Parameter;
}
namespace veltmark::graphic {
class IVltAnimation;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic
namespace veltmark::tween {
class Tween;
}

namespace gui {

// The results of a finished mission over the still mission screen: a
// Victory or Defeat header, a paper that slides down, one line every half
// second (kills, champions, gems, rating, skills, total, experience), then
// the rating's marks, after which OK and help appear.
class ScreenStatistic : public app::GameScreen {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;

  static constexpr const char* TABLE = "SCREEN_STATISTIC";
  static constexpr const char* HELP_CODE = "aa12";
  static constexpr double SLIDE_TIME = 0.3;
  // Frames of the rating animations at which sounds play, the buttons show
  // and the three-mark animation repeats from.
  static constexpr int FRAME_BRONZE = 3;
  static constexpr int FRAME_SILVER = 22;
  static constexpr int FRAME_GOLD = 40;
  static constexpr int FRAME_THREE_MARKS = 54;
  static constexpr int FRAME_SUPER_BUTTONS = 30;
  static constexpr int FRAME_SUPER_REPEAT = 71;

  ScreenStatistic(std::shared_ptr<render::IVisualManager> visualManager,
                  std::shared_ptr<progress::Profile> profile, std::shared_ptr<mission::MissionStats> stats);
  ~ScreenStatistic() override;

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void onPressEsc() override;

  void onClickOk(gui::item::TextButton* button, double x, double y, int touchId);
  void onClickHelp(gui::item::TextButton* button, double x, double y, int touchId);
  void onClickSettings(gui::item::TextButton* button, double x, double y, int touchId);
  void onTwinStart(veltmark::tween::Tween* tween);
  void onTwinProcess(veltmark::tween::Tween* tween);
  void onTwinFinish(veltmark::tween::Tween* tween);
  void onFinished(veltmark::graphic::IVltAnimation* animation);

  // "45/50": the value, "/" and the maximum, whole numbers without a point.
  static std::string createParameteCounterText(const veltmark::core::parameter::Parameter& parameter);
  // "+90% " with plus, "90% " without.
  static std::string createPercentText(double value, bool plus = true);
  static std::int32_t getPercent(double value);

  TextButtonPtr m_btnOk;
  TextButtonPtr m_btnHelp;
  veltmark::signal::VltSignal1<app::GameScreen*> signalOk;
  veltmark::signal::VltSignal0 signalScreenSettings;
  veltmark::signal::VltSignal2<std::string, bool> signalGrimoralia;
  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_params;
  ContainerPtr m_spWnd;
  ContainerPtr m_spTween;
  ContainerPtr m_spMove;
  ViewPtr m_anHeaderAnim;
  ContainerPtr m_anHeaderPlace;
  ViewPtr m_anRatingAnimation;
  ViewPtr m_anRatingAnimation2;
  std::int32_t m_ratingStopFrame = 0;
  std::vector<StatisticElem> m_elems;
  double c_wait = 0.5;
  std::shared_ptr<mission::MissionStats> m_ms;
  std::shared_ptr<progress::Profile> ref_profile;
  std::shared_ptr<veltmark::tween::Tween> m_tween;
  double m_wait = 1000000;
  std::int32_t m_elemId = 0;

 protected:
  void customDispose() override;

 private:
  void showButtons();
};

}  // namespace gui
