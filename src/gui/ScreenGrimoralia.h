#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/GameScreen.h"
#include "gui/ButtonElem.h"
#include "gui/item/TabButton.h"
#include "platform/display/Geometry.h"
#include "veltmark/signal/VltSignal.h"

class AbilityInfo;

namespace app {
class IDeviceControl;
}

namespace metagame {
class MissionRestrictions;
}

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
class VltTextFieldNME;
}  // namespace veltmark::graphic

namespace veltmark::gui {
class VltButton;
}

namespace veltmark::tween {
class Tween;
}

namespace gui {

namespace item {
class ScrollBar;
class ScrollLimiter;
}  // namespace item

// The encyclopedia. In full mode five tabs (tips, towers, enemies,
// buildings, spells and items) sit over the sheet of one entry on the left
// and the shelves of the open tab's entries on the right, each side
// scrolled by drags and the wheel. In in-mission mode one entry's sheet
// stands in a window over the running game, which grows in and shrinks away
// around its OK button. Entries the player's campaign has not reached yet
// stay locked. The screen never closes itself: it dispatches signalOk.
class ScreenGrimoralia : public app::GameScreen {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;
  using Container = veltmark::graphic::VltViewObjectContainer;
  using ButtonPtr = std::shared_ptr<veltmark::gui::VltButton>;
  using TabPtr = std::shared_ptr<item::TabButton>;
  using Json = nlohmann::json;
  using ShelfSlot = veltmark::signal::VltSlot<veltmark::graphic::VltViewObject*, double, double, int>;

  static constexpr const char* LAYOUT = "SCREEN_GRIMORALIA";
  // From a scroll bar's x to the left edge of its strip, and the strip's width.
  static constexpr double kScrollBarAreaXOffset = -2;
  static constexpr double kScrollBarAreaWidth = 14;
  // Seconds after a press on a shelf button within which a release is a
  // click even while the shelves move.
  static constexpr double FAST_CLICK_TIME = 0.3;
  static constexpr double WHEEL_STEP = 40;
  static constexpr double SHOW_TIME = 0.5;
  static constexpr double HIDE_TIME = 0.2;
  static constexpr double BACK_ALPHA = 0.7;
  static constexpr double IN_GAME_BACK_ALPHA = 0.6;

  // code: in full mode a subtype name to open on (none: the first tip), in
  // in-mission mode (full false) an entry code.
  ScreenGrimoralia(const std::shared_ptr<render::KX5VisualManager>& visualManager,
                   std::shared_ptr<app::IDeviceControl> devCtrl, std::shared_ptr<progress::Profile> profile,
                   std::optional<std::string> code = std::nullopt, bool full = true);
  ~ScreenGrimoralia() override;

  const std::optional<std::string>& getCode() const { return m_code; }

  void initAfterLoading() override;
  void addAllLayersAtDisplay() override;
  void processScreen(double dt) override;
  void onPressEsc() override;
  // A page is read whole: a badge unlocked under it (a champion killed as a
  // card opens) would cover its OK.
  bool holdsBackToasts() const override { return true; }
  void onClickOk(item::TextButton* button, double x, double y, int touchId);

  // ---- frame and tabs ------------------------------------------------------
  void setActiveTabOnSubname(const std::string& name);
  void createSheet(const std::string& name);
  void fillSheet(Container& sheet, const std::string& name, bool small = false);
  bool switchTab(item::TabButton* tab);
  void onClickTab1(item::TabButton* tab, double x, double y);
  void onClickTab2(item::TabButton* tab, double x, double y);
  void onClickTab3(item::TabButton* tab, double x, double y);
  void onClickTab4(item::TabButton* tab, double x, double y);
  void onClickTab5(item::TabButton* tab, double x, double y);
  void setTabButtonParams(item::TabButton& tab, const Json& up, const Json& down, int x, int y,
                          const std::string& text, const item::TabButton::TouchSlot& handler);
  void OnWheel(int delta);
  void onSkullClick(veltmark::graphic::VltViewObject* view, double x, double y, int touchId);
  void onDownButton(veltmark::graphic::VltViewObject* view, double x, double y, int touchId);
  bool checkPanningVsFastClick() const;
  // Moves two header views right on the phone layouts; nothing here.
  void __manualMoveHeader(const ViewPtr& a, const ViewPtr& b);
  static void disposeChildren(Container& container);

  // ---- shelves ---------------------------------------------------------------
  ButtonPtr createEvButton(const std::string& back, const std::string& icon, const std::string& lock);
  ContainerPtr createTips(const Json& list, const std::optional<std::string>& header);
  ContainerPtr createBuildings(const Json& list, const std::optional<std::string>& header);
  ContainerPtr createEnemies(const Json& list, const std::optional<std::string>& header);
  ContainerPtr createDrops(const Json& list, const std::optional<std::string>& header);
  ContainerPtr createTowers(const Json& list, const std::string& back, const Json& race,
                            const std::string& header);
  ContainerPtr placeTips();
  ContainerPtr placeBuildings();
  ContainerPtr placeTowers();
  ContainerPtr placeEnemies();
  ContainerPtr placeDrops();
  void resetRight();
  void IncreaseRightPanelHeight();
  void clearButtons();
  ButtonElem* getButtonElem(const veltmark::gui::VltButton* button);

  void createTipSheet(const std::string& name);
  void createTowerSheet(const std::string& name);
  void createEnemySheet(const std::string& name);
  void createBuildingSheet(const std::string& name);
  void createDropSheet(const std::string& name);
  void changeTipSheet(const std::string& name);
  void changeTowerSheet(const std::string& name);
  void changeEnemySheet(const std::string& name);
  void changeBuildingSheet(const std::string& name);
  void changeDropSheet(const std::string& name);
  void onClickTip(veltmark::graphic::VltViewObject* button, double x, double y, int touchId);
  void onClickTower(veltmark::graphic::VltViewObject* button, double x, double y, int touchId);
  void onClickEnemy(veltmark::graphic::VltViewObject* button, double x, double y, int touchId);
  void onClickBuilding(veltmark::graphic::VltViewObject* button, double x, double y, int touchId);
  void onClickDrop(veltmark::graphic::VltViewObject* button, double x, double y, int touchId);

  // ---- sheets ----------------------------------------------------------------
  void resetLeft();
  void fillTowerSheet(Container& sheet, const std::string& name, bool small = false);
  void fillEnemySheet(Container& sheet, const std::string& name, bool small = false);
  void fillBuildingSheet(Container& sheet, const std::string& name, bool small = false);
  void fillDropSheet(Container& sheet, const std::string& name, bool small = false);
  void fillTipSheet(Container& sheet, const std::string& name, bool small = false);
  void fillTipSheetThree(Container& sheet, const std::string& name, const std::vector<std::string>& names,
                         const std::string& templateName);
  // The tip page record of the name, else the first one (null without tips).
  const Json* getTip(const std::string& name) const;
  static const Json* _getTowerInfo(const std::string& name, const Json& list);
  // A tower's record, searched in the orcs', undead and demons' lists in turn;
  // part of the sheets' lookups, though no sheet asks for it yet.
  const Json* getTowerInfo(const std::string& name) const;
  ContainerPtr createStats(const Json& rows);
  ContainerPtr createStat(const Json& layout, const Json& stat, const std::string& value,
                          const std::string& title);
  ContainerPtr createAbilities(const Json& list, const Json& layout, const Json* costs);
  ContainerPtr createAbility(const Json& layout, const std::string& icon, const AbilityInfo& info);

  // ---- in-mission window -----------------------------------------------------
  // For a page the game opens by itself, which must never take a press
  // aimed elsewhere: a press that lands while the window is still opening
  // (loading or growing in, before the player can have read it) makes it
  // step aside at once, hidden and no longer modal, so that the press
  // reaches what lies under it; signalStepAside then reports it unread.
  void stepAsideForEarlyPresses();
  bool get_steppedAside() const { return m_steppedAside; }
  // Loading, or growing in and not closing.
  bool isOpening() const;
  void initInGame(const std::string& code);
  void onClickInGameOk(item::TextButton* button, double x, double y, int touchId);
  // The header text and header back art of an entry code's window; both
  // empty for a code of no known category.
  static std::pair<std::string, std::string> inGameHeader(const std::string& code);

  TextButtonPtr m_btnOk;
  veltmark::signal::VltSignal1<ScreenGrimoralia*> signalOk;
  // Dispatched with the screen once it stepped aside for an early press.
  veltmark::signal::VltSignal1<ScreenGrimoralia*> signalStepAside;
  // The tables, never null: behind pointers so that includers need only
  // json_fwd.hpp.
  std::unique_ptr<Json> m_params, m_grimoralia;
  std::unique_ptr<Json> m_towersStats, m_unitStats, m_buildingStats, m_abilities;
  ContainerPtr m_spTabs;
  TabPtr m_tab1, m_tab2, m_tab3, m_tab4, m_tab5;
  item::TabButton* m_currTab = nullptr;
  ContainerPtr m_spSheet;
  platform::display::Point m_sheetPoint{0, 0};
  // The window the sheet is cut to, in its parent's space; a page of
  // sheets side by side widens it for as long as it is shown.
  std::optional<platform::display::Rectangle> m_sheetClip;
  ContainerPtr m_spScroll;
  platform::display::Point m_scrollPoint{0, 0};
  std::shared_ptr<item::ScrollLimiter> m_scrollerLeft, m_scrollerRight;
  std::shared_ptr<app::IDeviceControl> m_devCtrl;
  // Null before the first tab opens.
  std::optional<std::vector<ButtonElem>> m_buttons;
  // The name of the shelf entry under the pointer, over the shelves under
  // its button: the buttons show pictures only.
  std::shared_ptr<veltmark::graphic::VltTextFieldNME> m_txtShelfName;
  void updateShelfName();
  // The title of a shelf entry (a tower, unit, building, drop or tip).
  static std::string entryTitle(const std::string& name);
  std::shared_ptr<item::ScrollBar> left_scroll_bar_, right_scroll_bar_;
  std::shared_ptr<metagame::MissionRestrictions> m_missionRestrictions;
  std::shared_ptr<render::RenderLayerNME> renderLayer2;
  std::optional<std::string> m_code;
  bool m_full = true;
  std::shared_ptr<progress::Profile> ref_profile;
  std::shared_ptr<render::KX5VisualManager> visual_manager_;
  ContainerPtr m_spInGameRoot1, m_spInGameRoot2;
  bool m_bExit = false;
  ViewPtr m_anSkull;
  double m_downTime = 0;
  std::shared_ptr<veltmark::tween::Tween> m_tween;

 protected:
  void customDispose() override;
  void customProcess(double dt) override;

 private:
  // The sheet header (title, separator, picture, description) of a tower,
  // enemy, building, spell or item; the picture is answered.
  ViewPtr addSheetHeader(Container& sheet, const Json& header, const std::string& name,
                         const std::string& title, const std::string& description, bool smooth);
  // A block added below what the container holds: at offset x, and at its
  // height plus offset y.
  void addBelow(Container& container, const ViewPtr& block, const Json& offset);
  // A shelf group of the three-in-line layout; tipShift moves the shelf
  // pieces and buttons up (tips and buildings).
  ContainerPtr createThreeInLine(const Json& list, const std::optional<std::string>& header, bool tipShift,
                                 bool dropPositions, bool tips, const ShelfSlot& onClick);
  // Opens a tab: the sheet first, then the shelves and the right scroller.
  void openTab(const std::string& name, void (ScreenGrimoralia::*change)(const std::string&),
               ContainerPtr (ScreenGrimoralia::*place)(), const Json& layout);
  void attachLeft();
  void applyTween();
  // Any press on the stage, before the layers are offered it.
  void onAnyPress(double x, double y);
  bool m_stepsAsideForEarlyPresses = false;
  bool m_steppedAside = false;
};

}  // namespace gui
