#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"
#include "veltmark/signal/VltSignal.h"

namespace app {
class IDeviceControl;
}

namespace badges {
class Badge;
class Badges;
}  // namespace badges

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

namespace item {
class ProgressBar;
class ScrollLimiter;
}  // namespace item

class FakeDeviceControl;

// The badges of the profile, as pages of cells (icon, frame, name,
// description, progress bar and figure, experience prize) side by side in
// one container that a scroller pages horizontally. The arrows and the two
// halves of the dot row change the page; the title counts the unlocked
// badges. The screen only reads the profile.
class ScreenBadges : public app::GameScreen {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;

  static constexpr const char* LAYOUT = "SCREEN_BADGES";
  // The screen's frame passes this much time to the scroller (about 45 of
  // its steps), so that a page change ends within the frame.
  static constexpr double SCROLL_TIME = 1.5;

  ScreenBadges(const std::shared_ptr<render::KX5VisualManager>& visualManager,
               std::shared_ptr<app::IDeviceControl> device, std::shared_ptr<progress::Profile> profile);
  ~ScreenBadges() override;

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void addAllLayersAtDisplay() override;
  void onPressEsc() override;

  // The progress of a badge's condition: so far and needed.
  static std::pair<double, double> progressOf(const badges::Badge& badge);

  ContainerPtr createBadge(const badges::Badge& badge, const nlohmann::json& tpl);
  ContainerPtr createBadgesGroup(const nlohmann::json& positions, const badges::Badges& badges, int first);
  ContainerPtr createBadges(const nlohmann::json& positions, const badges::Badges& badges);
  void updateDots();
  void checkDots(double x, double y);
  void updateScrollButtons();
  void updateBadgeIconVisible();

  void onClickOk(item::TextButton* button, double x, double y, int touchId);
  void onClickLeft(item::TextButton* button, double x, double y, int touchId);
  void onClickRight(item::TextButton* button, double x, double y, int touchId);
  void onClickSettings(item::TextButton* button, double x, double y, int touchId);

  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_params;
  TextButtonPtr m_btnOk, m_btnLeft, m_btnRight;
  veltmark::signal::VltSignal1<ScreenBadges*> signalOk;
  veltmark::signal::VltSignal0 signalScreenSettings;
  std::shared_ptr<item::ScrollLimiter> m_scroller;
  std::shared_ptr<app::IDeviceControl> m_devCtrl;
  ContainerPtr m_spDots;
  std::vector<ViewPtr> m_dots;
  std::shared_ptr<render::RenderLayerNME> renderLayer2;
  std::shared_ptr<progress::Profile> ref_profile;
  int m_prevDot = 0;
  ContainerPtr m_container;
  ViewPtr m_title;

 protected:
  void customDispose() override;

 private:
  std::shared_ptr<render::KX5VisualManager> m_visual;
  std::shared_ptr<FakeDeviceControl> m_fakeDevice;
  std::vector<std::shared_ptr<item::ProgressBar>> m_bars;
};

}  // namespace gui
