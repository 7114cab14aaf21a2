#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hud/item/IconAndText.h"
#include "hud/win/BaseHudWindow.h"

namespace veltmark::core::parameter {
class Parameter;
}
namespace veltmark::tdengine::map {
class MapObject;
}
namespace hud::item {
class ButtonWithLock;
}

namespace hud::win {

// The window on a forest: one two-tap button that clears it with the spell
// "cutOutSpell", priced in mana, locked for the whole mission when the
// mission does not allow the spell. The window manager casts the spell.
class CutForesHudWindow : public BaseHudWindow {
 public:
  static constexpr const char* CUT_SPELL = "cutOutSpell";

  CutForesHudWindow(std::shared_ptr<mission::MissionApp> missionApp, const ViewPtr& picture,
                    const std::shared_ptr<veltmark::core::parameter::Parameter>& param, double price,
                    std::int32_t type = item::IconAndText::TEXT_TYPE_MANA);

  // Centred on the corner its first 2 x 2 tiles share.
  void reInitWindow(const std::shared_ptr<veltmark::tdengine::map::MapObject>& forest);

  void showAt(double x, double y) override;
  bool hitTest(double x, double y) override;
  void setSector(int sector) override;
  double createAllTween() override;
  std::string get_caption() const override;

  std::shared_ptr<item::ButtonWithLock> butCapture;
  std::shared_ptr<veltmark::tdengine::map::MapObject> ref_forest;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;
};

}  // namespace hud::win
