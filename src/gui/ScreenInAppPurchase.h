#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::graphic {
class ITextField;
}
namespace progress {
class Profile;
}
namespace purchases {
class PremiumCurrency;
}
namespace mission {
class MissionApp;
}
namespace hud::item {
class HWCompleteIcon;
}
namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace gui {

// The power-up dealer over a paused mission: four power-ups priced in
// skulls, the dealer's cloud naming the chosen one, the player's skulls and
// a quit button. A confirmed power-up acts on the mission, costs its skulls,
// is saved and closes the dealer with its name.
class ScreenInAppPurchase : public app::GameScreen {
 public:
  using IconPtr = std::shared_ptr<hud::item::HWCompleteIcon>;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;
  using TextPtr = std::shared_ptr<veltmark::graphic::ITextField>;

  static constexpr const char* TABLE = "SCREEN_IN_APP_PURCHASE";
  // The price of a power-up the player cannot pay.
  static constexpr int COLOR_UNAFFORDABLE = 0xFFFF4040;

  ScreenInAppPurchase(std::shared_ptr<render::IVisualManager> visualManager,
                      std::shared_ptr<mission::MissionApp> missionApp,
                      std::shared_ptr<progress::Profile> profile);
  ~ScreenInAppPurchase() override;

  void initAfterLoading() override;
  void processScreen(double dt) override;
  void onPressEsc() override;

  void update();
  void showCloud(bool flag, const std::string& caption = "", const std::string& info = "...");
  void resetBuyButtonsSelect(hud::item::HWCompleteIcon* button);
  void createMainWindowBlock();
  void createBuyButtonsBlock();
  IconPtr createBuyButton(double x, double y, const std::string& iconId, int cost);
  void disposeMainWindowBlock();
  void disposeBuyButtonsBlock();
  void processBuyButtonsBlock(double dt);
  void processMainWindowBlock(double /*dt*/) {}
  void updateBuyButtonsBlock() {}
  // The dealer's window shown or hidden; nothing hides it yet.
  void showMainWindow(bool visible);

  void onByButtonSwitchSelected(hud::item::HWCompleteIcon* button, bool selected);
  void onActivateSpell(hud::item::HWCompleteIcon* button);
  void onMainWindowTouchDown(veltmark::graphic::VltViewObject* view, double x, double y, int touchId);
  void onClickQuit(gui::item::TextButton* button, double x, double y, int touchId);

  // Never null: behind a pointer so that includers need only json_fwd.hpp.
  std::unique_ptr<nlohmann::json> m_params;
  veltmark::signal::VltSignal2<app::GameScreen*, std::optional<std::string>> signalQuit;
  std::shared_ptr<purchases::PremiumCurrency> m_premiumCurrency;
  std::shared_ptr<mission::MissionApp> m_missionApp;
  std::shared_ptr<progress::Profile> ref_profile;
  ContainerPtr m_spWnd;
  ContainerPtr skullInfo;
  double skullInfoPosX = 0;
  TextPtr m_txtSkulls;
  TextButtonPtr m_btnQuit;
  IconPtr m_btnBuyGold;
  IconPtr m_btnBuyMana;
  IconPtr m_btnBuyFreeze;
  IconPtr m_btnBuyKill;
  ContainerPtr m_cloud;
  TextPtr m_cloudTextCaption;
  TextPtr m_cloudTextInfo;

 protected:
  void customDispose() override;
};

}  // namespace gui
