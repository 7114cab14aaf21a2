#pragma once

#include <memory>
#include <string>

#include "hud/win/BaseHudWindow.h"

namespace veltmark::actor {
class Actor;
}
namespace veltmark::core::parameter {
class Parameter;
}
namespace veltmark::tdengine {
class Building;
}
namespace hud::item {
class HWCompleteIcon;
class HWCompleteSmartIcon;
}  // namespace hud::item

namespace hud::win {

// The window on a building: its range circle, its status, and one two-tap
// button that seizes it for one step's price in the building's resource
// (gold, mana or skulls). The window sends the seize itself and follows the
// building through its transformations.
class BuildingHudWindow : public BaseHudWindow {
 public:
  static constexpr const char* CAPTURE_ICONS_ID = "CaptureIconsClass";
  // Until the first building sets the real price.
  static constexpr double PRICE_PLACEHOLDER = 88;
  // The button's distance from the centre, in tile sides.
  static constexpr double BUTTON_RAD = 3.3;
  static constexpr const char* SELF_DISPOSE_TIME = "selfDisposeTime";

  explicit BuildingHudWindow(std::shared_ptr<mission::MissionApp> missionApp);

  void reInitWindow(veltmark::tdengine::Building* building);
  veltmark::tdengine::Building* get_ref_building() const { return m_refBuilding.get(); }
  veltmark::tdengine::Building* set_ref_building(veltmark::tdengine::Building* building);
  void updateButtonIconView(const std::shared_ptr<item::HWCompleteSmartIcon>& button);
  void onCaptureActivated(item::HWCompleteIcon* button);
  void onBuildingTransformed(veltmark::actor::Actor* actor);

  void showAt(double x, double y) override;
  bool hitTest(double x, double y) override;
  void setSector(int sector) override;
  double createAllTween() override;
  std::string get_subName() const override;
  std::string get_caption() const override;
  double get_range() const override;
  ParameterPtr get_seizeParameter() const override;
  std::optional<veltmark::tdengine::GameResource> get_seizeResource() const override;

  std::shared_ptr<veltmark::tdengine::Building> m_refBuilding;
  std::shared_ptr<item::HWCompleteSmartIcon> butCapture;
  std::shared_ptr<item::HWCompleteSmartIcon> butCaptureByGold;
  std::shared_ptr<item::HWCompleteSmartIcon> butCaptureByMana;
  std::shared_ptr<item::HWCompleteSmartIcon> butCaptureBySkull;
  // The skulls the skull button compares its price with, taken from the
  // mission before each of its steps.
  std::shared_ptr<veltmark::core::parameter::Parameter> m_skullParameter;
  bool buildingChanged = false;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  std::shared_ptr<item::HWCompleteSmartIcon> createCaptureButton(
      const std::shared_ptr<veltmark::core::parameter::Parameter>& param, std::int32_t type);
  bool buttonShown() const;
};

}  // namespace hud::win
