/*
 * Declares static factories for ready-made window icons, grouped in a class that keeps no state. A
 * caller passes the shared view manager and whatever varies: a picture, a parameter, a price, an
 * art id or a frame. The icon types are merely forward-declared here, so code that uses a returned
 * icon's members must include that icon's own header.
 */
#pragma once

#include <memory>
#include <string>

#include "hud/item/IconAndText.h"

namespace veltmark::core::parameter {
class Parameter;
}
namespace veltmark::graphic {
class IVltViewManager;
class VltViewObject;
}  // namespace veltmark::graphic

namespace hud::item {

class HWCompleteIcon;
class HWCompleteSmartIcon;
class HWIcon;
class HWSmartIcon;

// The window icons that several windows and screens put together alike.
// Each function answers a new icon that the caller owns and disposes.
class HudHelper {
 public:
  using ViewManager = std::shared_ptr<veltmark::graphic::IVltViewManager>;
  using ParameterPtr = std::shared_ptr<veltmark::core::parameter::Parameter>;

  static constexpr const char* TOWER_ICONS_ID = "TowerIconsClass";
  static constexpr const char* ICON_BACK_ID = "HWIconBackClass";
  static constexpr const char* ICON_SHADOW_ID = "HWIconShadowClass";
  static constexpr const char* ICON_LOCK_ID = "HWIconLockClass";

  static std::shared_ptr<HWSmartIcon> createTowerIcon(const ViewManager& viewManager,
                                                      const ParameterPtr& param);
  // The default for type is why IconAndText.h is included in full: a forward declaration would not
  // give access to TEXT_TYPE_MANA. That header also brings in std::int32_t.
  static std::shared_ptr<HWCompleteSmartIcon> createHWCompleteSmartIcon(
      const ViewManager& viewManager, const std::shared_ptr<veltmark::graphic::VltViewObject>& picture,
      const ParameterPtr& param, double price, std::int32_t type = IconAndText::TEXT_TYPE_MANA);
  static std::shared_ptr<HWCompleteIcon> createHWSellCompleteIcon(const ViewManager& viewManager,
                                                                  double price);
  static std::shared_ptr<HWIcon> createLockHWIcon(const ViewManager& viewManager, int frame = 1);
  static std::shared_ptr<HWCompleteIcon> createInAppIcon(const ViewManager& viewManager,
                                                         const std::string& artId, double price,
                                                         bool disabled = false);
};

}  // namespace hud::item
