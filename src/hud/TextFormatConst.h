#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/GlowFilter.h"

namespace veltmark::graphic {
class IVltViewManager;
class VltViewObject;
}  // namespace veltmark::graphic

namespace hud {

// The look of every HUD text field: one factory per kind of text, each
// building a format, a text field from the view manager and its box. The
// three glows are made on first use and then shared by every field of their
// kind for the rest of the process.
class TextFormatConst {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ViewManager = veltmark::graphic::IVltViewManager;

  static const std::string FONT_NAME;
  static const std::string FONT_NAME_2;

  static std::optional<platform::display::GlowFilter> glowFilter;
  static std::optional<platform::display::GlowFilter> glowFiltercBigIcon;
  static std::optional<platform::display::GlowFilter> _statusGlowFilter;

  static ViewPtr createManaMessage(ViewManager& viewManager);
  static ViewPtr createGoldMessage(ViewManager& viewManager);
  static ViewPtr createSkullMessage(ViewManager& viewManager);
  static ViewPtr createResMessageText(ViewManager& viewManager, std::int32_t color);
  static ViewPtr createPanelText(ViewManager& viewManager, std::int32_t color, double size = 23.0);
  // No colour is white; a given 0 is black.
  static ViewPtr createIconVsText(ViewManager& viewManager, std::optional<std::int32_t> color = std::nullopt);
  static ViewPtr createBigIconVsText(ViewManager& viewManager,
                                     std::optional<std::int32_t> color = std::nullopt);
  static ViewPtr createRankText(ViewManager& viewManager, double width);
  static const platform::display::GlowFilter& getStatusGlowFilter(ViewManager& viewManager);
  // The dark outline of the resource amounts and messages, created on the first call.
  static const platform::display::GlowFilter& getOutlineGlowFilter(ViewManager& viewManager);
  static ViewPtr createStatusText(ViewManager& viewManager, const std::string& font, double size,
                                  double width);
  static ViewPtr createStatusNumber(ViewManager& viewManager, const std::string& font, double size,
                                    double width);
};

}  // namespace hud
