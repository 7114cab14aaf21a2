#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "hud/ControlLayer.h"
#include "hud/IDeviceHolder.h"
#include "media/SoundId.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic
namespace render {
class KX5VisualManager;
}
namespace platform::display {
class Event;
class Stage;
}  // namespace platform::display
namespace data {
struct RightPanelOpt;
}

namespace hud {

class MissionControl;
namespace item {
class IconAndText;
class IRPIcon;
class RPSIcon;
}  // namespace item

// The strip of buttons at the right edge: the three tower races, the two
// grand spells, the power-up button and the skull counter. A press on a
// button selects it and takes the pointer; a click on the map casts the
// selected spell there, or ends a tower selection and lets the click through.
// The panel also carries the mission's keys, the right-click cancel and the
// hover hints of its buttons and of the HUD's buttons.
class RightPanel : public ControlLayer, public IDeviceHolder {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using IconPtr = std::shared_ptr<item::IRPIcon>;

  static constexpr const char* POWERUP_BUT_ID = "custom";
  static constexpr const char* ST_NO_ACTIVE = "na";
  static constexpr media::SoundId CLICK_SOUND = media::SoundId::ButtonClick;
  static constexpr std::int32_t PRICE_COLOR = 0xFFFFFF;
  static constexpr std::int32_t PRICE_WARNING_COLOR = 0xFA0000;

  RightPanel(std::shared_ptr<mission::MissionApp> missionApp, MissionControl* root);

  IconPtr getIcon(const std::string& name) const;
  static bool isSpell(const std::string& name);
  std::string checkHitButton(double x, double y) const;
  double getSpellReadyFactor(const std::string& name) const;
  bool changeState(const std::string& newState);
  void __resetState();
  bool safeSelectTowerIcon(const std::string& name, const std::string& newState);
  bool safeSelectSpellIcon(const std::string& name, const std::string& newState);
  void updateTowerIcon(const std::string& name, const std::string& raceKey);
  void updatePanelSpellIcon(const std::string& name);
  void onUpdateRestrictions(std::int32_t mission, std::int32_t wave);
  void invalidateResourceData();
  void resize();

  void createTowerButton(const std::string& name, const data::RightPanelOpt& options);
  void createIPadTowerButton(const std::string& name, const data::RightPanelOpt& options);
  void createIPhoneTowerButton(const std::string& name, const data::RightPanelOpt& options);
  std::shared_ptr<item::RPSIcon> createSpellButton(const std::string& name,
                                                   const data::RightPanelOpt& options);
  static void oPlaceIcon(const std::string& name, veltmark::graphic::VltViewObject& view,
                         const data::RightPanelOpt& options);
  void oCreatePanelImage(const data::RightPanelOpt& options);
  static void __initByPoint(veltmark::graphic::VltViewObject& view, double x, double y);

  void processDeviceControll();
  void onPowerUpTouchDown(veltmark::graphic::VltViewObject* source, double x, double y, int flag);
  void onPowerUpTouchUp(veltmark::graphic::VltViewObject* source, double x, double y, int flag);
  void checkActivatePowerUp();
  void _activatePowerUp();

  // Keys, right click and hover hints.
  void OnKeyDown(platform::display::Event& event);
  void OnKeyUp(platform::display::Event& event);
  void UpdateSpacePress();
  void OnTouch(double x, double y, int button);
  void OnMove(double x, double y);

  // The entry the player selected (a grand spell or a tower kind), each time
  // the panel takes a selection other than none.
  veltmark::signal::VltSignal1<std::string> signalChangeState;

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_panel;
  std::map<std::string, IconPtr> m_icons;
  std::int32_t MeteorCost = -1;
  std::string MeteorCostText;
  std::int32_t TerrorCost = -1;
  std::string TerrorCostText;
  std::string state = ST_NO_ACTIVE;
  std::int32_t buildMask = 0;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> cursorPlace;
  std::shared_ptr<item::IconAndText> skull;
  ViewPtr touchMe;
  ViewPtr frameMeteor;
  ViewPtr frameFear;
  std::shared_ptr<item::RPSIcon> but_power_up_;
  std::shared_ptr<render::KX5VisualManager> visual_manager_;
  bool space_pressed = false;
  bool isDownAtField = false;
  bool clickAtSelectButton = false;
  bool outFromStateButton = true;
  bool pwEnable = false;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  // The name each hover window was last filled for, so that moving straight
  // from one button to the next refills it.
  std::string m_spellHintFor;
  std::string m_onePartHintFor;
  // The body the next-wave button's hint shows now; what a called wave pays
  // changes while the pointer rests on the button.
  std::string m_attackHintBody;
  // A called wave closed the hint; it opens again once the pointer has left
  // the button.
  bool m_attackHintClosed = false;
  // The hotkeys, and what calling the next wave now pays.
  std::string attackHintBody() const;
  void showAttackHint(const std::string& body);
  MissionControl* m_root = nullptr;
  platform::display::Stage* m_stage = nullptr;
  int m_keyDownListener = -1;
  int m_keyUpListener = -1;
};

}  // namespace hud
