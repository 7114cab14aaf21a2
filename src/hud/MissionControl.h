#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "hud/IControlData.h"
#include "mission/controller/MissionApp.h"
#include "mission/controller/MissionAppDataAccess.h"
#include "platform/display/Geometry.h"
#include "platform/display/GlowFilter.h"

namespace veltmark::graphic {
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic
namespace veltmark::tdengine {
class Tower;
}
namespace veltmark::tdengine::spells {
class Spell;
}
namespace render {
class KX5VisualManager;
}
namespace data {
struct MissionOpt;
}
namespace hud::item {
class StatusIconAndText;
}
namespace platform::display {
class Event;
class Stage;
}  // namespace platform::display

namespace hud {

class AttackLine;
class IStatusInfo;
class RightPanel;
class WindowManager;

// The root of the mission HUD: its display container, the one pointer state
// that every input layer shares, the camera block, the tile-window manager,
// the right panel, the attack line, the status line with the four HUD
// buttons and the build markers, processed in a fixed order once per frame
// before the frame's mission steps.
class MissionControl : public mission::MissionAppDataAccess,
                       public mission::IMissionHud,
                       public virtual IControlData {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

  // Whether the pause menu is open; the focus loss does nothing then. The
  // screens, which lie above the HUD, answer it.
  static inline std::function<bool()> isPauseMenuOpen;

  explicit MissionControl(std::shared_ptr<mission::MissionApp> missionApp);
  ~MissionControl() override;

  // The controller's view of the root.
  void process(double dt) override { MissionAppDataAccess::process(dt); }
  void dispose() override { MissionAppDataAccess::dispose(); }
  std::int32_t get_speedUpType() const override { return m_speedUpType; }
  // The speed button's faces say "CLICK" in the toggle mode, "HOLD" else.
  void set_speedUpType(std::int32_t type) override;
  // Takes every command.
  bool processCommand(const std::string& command, const std::string& parameter) override;
  void resize() override;
  std::shared_ptr<veltmark::graphic::VltViewObject> get_picture() const override;
  std::optional<veltmark::math::Vector2D> get_counterPoint(
      veltmark::tdengine::GameResource resource) const override;

  bool get_deviceLock() const override { return m_deviceLock; }
  bool set_deviceLock(bool value) override { return m_deviceLock = value; }
  bool get_skipDeviceProces() const override { return m_skipDeviceProces; }
  bool set_skipDeviceProces(bool value) override { return m_skipDeviceProces = value; }
  platform::display::Point get_devicePoint() const override { return m_devicePoint; }
  platform::display::Point set_devicePoint(platform::display::Point value) override {
    return m_devicePoint = value;
  }
  std::int32_t get_mapCol() const override { return m_mapCol; }
  std::int32_t set_mapCol(std::int32_t value) override { return m_mapCol = value; }
  std::int32_t get_mapRow() const override { return m_mapRow; }
  std::int32_t set_mapRow(std::int32_t value) override { return m_mapRow = value; }
  double get_mapX() const override { return m_mapX; }
  double set_mapX(double value) override { return m_mapX = value; }
  double get_mapY() const override { return m_mapY; }
  double set_mapY(double value) override { return m_mapY = value; }
  bool get_isAtMap() const override { return m_isAtMap; }
  bool set_isAtMap(bool value) override { return m_isAtMap = value; }
  bool captureDevice(const Layer& layer, std::int32_t time = -1) override;
  void releaseDevice() override { ref_holder.reset(); }
  bool checkDeviceHolder(const veltmark::core::VltDisposableObject* layer) const override {
    return layer == ref_holder.get();
  }
  bool hasDeviceHolder() const override { return ref_holder != nullptr; }
  // Samples the pointer into the map position, the tile and isAtMap.
  void updateControlData();

  // The build markers: green where a tower of the selected kind can stand
  // now, red where the ground suits it but the spot is taken; high ground
  // draws into its own layer, 0.65 tile higher.
  ViewPtr get_buildMarkersLayer() const;
  ViewPtr get_buildMarkersLayerUp() const;
  // false empties both layers; the next mask is then drawn anew.
  void showBuildMarkers(bool show);
  void updateBuildLayerView(std::int32_t mask);
  // The top-left tile of the 2 x 2 spot a tower of any kind would take for
  // the tile (x, y), or nothing.
  std::optional<std::pair<int, int>> GetBuildPos(double x, double y) const;
  void OnMouseMove(double x, double y);
  void onTowerBuild(veltmark::tdengine::Tower* tower);
  void onSellTower(veltmark::tdengine::Tower* tower);
  void onActivateSpell(veltmark::tdengine::spells::Spell* spell, double x, double y);

  void resetHud();
  void callMenu();
  // A tile window (build, tower, building or forest) stands open on the map.
  bool hasOpenTileWindow() const;
  // The stage box of the open tile window's icons (its range circle left
  // out), or nothing while no window is open.
  std::optional<platform::display::Rectangle> openTileWindowIcons() const;
  void UnselectUnit();
  void updateSelectedUnit() {}
  void syncView(bool smooth);
  void synhronizeImageWithMap(veltmark::graphic::VltViewObject& view);
  void resetCamera();
  // The camera block's own step, kept beside the others; no caller: the
  // frame step runs runCameraBlock.
  void processCameraBlock(double dt);
  // The window lost the focus: the game pauses in its menu.
  void onDeactivate(platform::display::Event& event);
  // In the toggle mode always; in the hold mode while the game is not fast.
  bool checkHoldFastSpeedButton() const;

  // The status line.
  void oCreateStatusPanel();
  void oCreateStatusInfo();
  void oCreateMenuButton();
  void oCreateGrimButton();
  void oCreateSpeedButton();
  void oCreateAttackButton();
  ViewPtr __createButton(const std::string& art, const std::string& name, const std::string& caption = "",
                         std::int32_t color = 0xFFFFFF, double textX = 0, double textY = 0);
  ViewPtr createButtonFace(const std::string& art, const std::string& caption, bool white, std::int32_t color,
                           double textX = 0, double textY = 0);
  ViewPtr createHintTextForSpeedButton(std::int32_t color);
  std::shared_ptr<item::StatusIconAndText> createStatusIconAndText(const std::string& iconId, double x,
                                                                   double y, double width = 40);
  const platform::display::GlowFilter& __getButCaptionGlowFilter();
  void UpdateStatusPanelScale();
  void updatePanelInfo(IStatusInfo* info);
  void processPanelInfo();
  void invalidateResourceData(bool gold, bool mana);
  // A building's, then a tower's, then a unit's name; the id itself when
  // no text names it.
  static std::string getCaption(const std::string& id);
  void updateSpeedButView();
  void onButtonTouch(veltmark::graphic::VltViewObject* button, double x, double y, int phase);
  void onSpeedDown(veltmark::graphic::VltViewObject* button, double x, double y, int phase);
  void onSpeedUp(veltmark::graphic::VltViewObject* button, double x, double y, int phase);
  void onSpeedTouch(veltmark::graphic::VltViewObject* button, double x, double y, int phase);
  void disableSpeedButton() {}
  static std::string goldText(double gold);
  static std::string manaText(double mana, double manaMax);

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;
  std::shared_ptr<render::KX5VisualManager> visual_manager_;
  bool isPanelDown = false;
  bool m_deviceLock = false;
  bool m_skipDeviceProces = false;
  bool __manualLockDevice = false;
  Layer ref_holder;
  std::int32_t m_holderTimeCounter = -1;
  platform::display::Point m_devicePoint;
  std::int32_t m_mapCol = 0;
  std::int32_t m_mapRow = 0;
  double m_mapX = 0;
  double m_mapY = 0;
  bool m_isAtMap = false;
  double _startMapX = 0;
  double _startMapY = 0;
  std::int32_t m_speedUpType = 0;
  std::shared_ptr<WindowManager> m_winManager;
  ViewPtr m_menuButton;
  ViewPtr m_grimButton;
  ViewPtr m_attackButton;
  ViewPtr m_speedButton;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_downPanel;
  ViewPtr m_txtGold;
  ViewPtr m_txtMana;
  IStatusInfo* ref_info = nullptr;
  std::string lastInfoSubName;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_statusIcon;
  ViewPtr m_statusCaption;
  std::shared_ptr<item::StatusIconAndText> m_ictRange;
  std::shared_ptr<item::StatusIconAndText> m_ictFireRate;
  std::shared_ptr<item::StatusIconAndText> m_ictDamage;
  std::shared_ptr<item::StatusIconAndText> m_ictShield;
  std::shared_ptr<item::StatusIconAndText> m_ictShield2;
  std::shared_ptr<item::StatusIconAndText> m_ictHealth;
  std::shared_ptr<item::StatusIconAndText> m_ictSpeed;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_speedButFaceUp;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_speedButFaceDown;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> m_speedButFaceOver;
  std::optional<platform::display::GlowFilter> __butCaptionGlowFilter;
  // A deselection while the pointer rested on the bottom panel still has to
  // clear the caption and the cells.
  bool m_panelClearPending = false;
  std::shared_ptr<RightPanel> rightPanel;
  std::shared_ptr<AttackLine> m_attackLine;
  // The mask whose markers the layers show; -1: draw the next mask anew.
  std::int32_t prevMask = -1;
  std::int32_t prevBuildMask = 0;
  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> mouse_marker_;
  std::shared_ptr<data::MissionOpt> opt;
  // 0 on the full layout, 1 on the compact ones.
  std::int32_t mode = 0;
  bool subModeWide = false;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

  void createOptionsBlock();
  void disposeOptionsBlock() {}
  void createIControlDataBlock();
  void disposeIControlDataBlock();
  void processIControlDataBlock();
  void createCameraBlock();
  void disposeCameraBlock() {}
  // The pinch step of runCameraBlock; a mouse never pinches, so it only runs
  // under a touch device.
  void updateZoomCamera();
  void updateScrollCamera();
  void createWindowManagerBlock();
  void disposeWindowManagerBlock();
  void processWindowManagerBlock(double dt);
  void createRightPanelBlock();
  void disposeRightPanelBlock();
  void processRightPanelBlock(double dt);
  void createStatusLineBlock();
  void disposeStatusLineBlock();
  void processStatusLineBlock();
  void createBuildMarkesBlock();
  void disposeBuildMarkesBlock() {}
  void processBuildMarkesBlock();
  void processResourceTexts();

 private:
  // The pointer lies in the map view's viewport (right and bottom edges out).
  bool inViewport(double x, double y) const;
  // The frame's camera step, run while the camera block is on.
  void runCameraBlock(bool inView);

  platform::display::Stage* m_stage = nullptr;
  int m_deactivateListener = -1;
};

}  // namespace hud
