#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grimoralia/TowerInfo.h"
#include "metagame/TowerFactors.h"
#include "mission/controller/MissionApp.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/gui/hint/HintLayer.h"
#include "veltmark/gui/hint/HintWindow.h"
#include "veltmark/gui/hint/UiSideType.h"

namespace grimoralia {
class TowerInfo;
}
namespace veltmark::graphic {
class IVltTextField;
class IVltViewManager;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic
namespace veltmark::tdengine {
class Building;
}

namespace hud {

// The mission HUD's hint pop-ups: eight windows built once (plain text, text
// with a caption, the tower statistics on either side, a building's seize
// steps, a spell's key, a title with text, a single text), registered under
// fixed ids and refilled by one update operation per kind before they are
// shown.
class GameHints : public veltmark::gui::hint::HintLayer, public mission::IMissionHints {
 public:
  using ViewManager = veltmark::graphic::IVltViewManager;
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using TextFormatPtr = std::shared_ptr<veltmark::graphic::VltTextFormat>;
  using UiSideType = veltmark::gui::hint::UiSideType;

  static constexpr const char* BACK_ID = "HintBackClass";
  static constexpr const char* BORDER_LINE_ID = "HintBorderLineClass";
  static constexpr std::int32_t WHITE = 0xFFFFFF;
  static constexpr std::int32_t PALE_YELLOW = 0xFFFF99;
  static constexpr std::int32_t GREY = 0xCCCCCC;
  static constexpr std::int32_t YELLOW = 0xFFFF00;
  static constexpr double CONNECTOR_MARGIN = 5;

  // Assigned by every construction from the windows' places in the list.
  static inline std::int32_t HID_DEFAULT = 0;
  static inline std::int32_t HUD_HINT_WITH_CAPTION = 1;
  static inline std::int32_t HUD_HINT_TOWER_R = 2;
  static inline std::int32_t HUD_HINT_TOWER_L = 3;
  static inline std::int32_t HUD_HINT_BUILDING = 4;
  static inline std::int32_t SPELL_HINT = 5;
  static inline std::int32_t TWO_PARTS_HINT = 6;
  static inline std::int32_t ONE_PART_HINT = 7;

  GameHints(std::shared_ptr<ViewManager> viewManager, double width, double height, double fireRateFactor = 1,
            double damageFactor = 1, double rangeFactor = 1);

  // The controller's view of the layer.
  void resize() override;
  ViewPtr get_picture() const override;
  void dispose() override { HintLayer::dispose(); }

  // The third argument (the button's state) changes nothing. A reason, when
  // given, says below the statistics why the tower cannot be had now. The
  // factors of the place the tower stands on (high ground sees farther),
  // when given, take the place of the layer's own.
  void updateTowerHint(std::int32_t id, const std::string& towerSubName, bool enabled,
                       const std::string& compareSubName = "", const std::string& reason = "",
                       const std::optional<metagame::TowerFactors>& factors = std::nullopt);
  void updateBuildingHint(std::int32_t id, const veltmark::tdengine::Building& building);
  static double textHeight(const WindowPtr& window);
  static double lowerBlockY(const WindowPtr& window, double top);
  void setCaptionText(const WindowPtr& window, const std::string& htmlText);
  void UpdateSpellHint(const std::string& name);
  void UpdateTwoPartsHint(const std::string& title, const std::string& text);
  std::string GetTwoPartsTitle() const;
  void UpdateOnePartHint(const std::string& text, UiSideType side);

  // The three figures as the tower's status cells show them on the built
  // tower: the bonuses applied, then rounded to one decimal.
  double getDamage(const grimoralia::TowerInfo& info) const;
  double getFireRate(const grimoralia::TowerInfo& info) const;
  double getRange(const grimoralia::TowerInfo& info) const;
  metagame::TowerFactors factors() const { return {m_fireRateFactor, m_damageFactor, m_rangeFactor}; }
  // floor(value * 10^digits + 0.5), truncated, over 10^digits.
  static double round(double value, int digits = 0);
  // The value's text, green when it is better than the reference, orange
  // when worse, plain when equal.
  static std::string compareAndColored(double value, double reference, bool greaterIsBetter = true);
  static std::string numberText(double value);

  TextFormatPtr createBaseTextFormat(std::int32_t color) const;
  WindowPtr createHintWindow(const TextFormatPtr& textFormat, double areaWidth, double areaHeight,
                             bool autosize = true, double hMargin = 3, double topMargin = 3,
                             double bottomMargin = veltmark::gui::hint::HintWindow::NO_BOTTOM_MARGIN);
  ViewPtr createTopBorderLine(const std::string& name, double x = 0, double y = 0) const;
  void addCaption(const WindowPtr& window, const TextFormatPtr& captionFormat);
  std::int32_t createTowerHint(UiSideType side);
  void addTowerParameters(const WindowPtr& window);
  double createTowerAbilities(veltmark::graphic::IVltTextField& textField, const grimoralia::TowerInfo& info);
  std::int32_t createBuildingHint();
  void addBuildingParameters(const WindowPtr& window);
  std::int32_t CreateSpellHint(UiSideType side);
  void AddSpellParameters(const WindowPtr& window);
  std::int32_t CreateTwoPartsHint(UiSideType side);
  void AddTwoPartsParameters(const WindowPtr&) {}
  std::int32_t CreateOnePartHint(UiSideType side);
  void AddOnePartParameters(const WindowPtr&) {}

  double WIDTH;
  double HEIGHT;
  std::shared_ptr<ViewManager> ref_viewManager;
  double m_fireRateFactor = 1;
  double m_damageFactor = 1;
  double m_rangeFactor = 1;
  double __SCL_FACOTR = 0.96;

 protected:
  void customDispose() override;

 private:
  static std::shared_ptr<veltmark::graphic::VltViewObjectContainer> makeContainer(ViewManager& viewManager);
  // The area of the windows bound to the screen rather than the map.
  static platform::display::Rectangle screenArea();
  void scaleSeparators(const WindowPtr& window);
  ViewPtr createField(const TextFormatPtr& format, bool autoSizeLeft) const;
};

// The window's child of that name, and a child's child.
GameHints::ViewPtr hintChild(const veltmark::gui::hint::HintLayer::WindowPtr& window,
                             const std::string& name);
GameHints::ViewPtr childOf(const GameHints::ViewPtr& container, const std::string& name);

}  // namespace hud
