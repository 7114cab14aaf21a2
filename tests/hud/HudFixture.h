#pragma once

// A mission of the shipped definition files on the data tests' 30 x 20 field
// (free upland at the top left, high ground at (20, 2), a town at (6, 6), the
// road across rows 8 to 11), played by the headless runner with the real HUD
// root and hint layer, the runner's visual manager on a headless stage, and a
// pointer the test sets itself.
#include <memory>
#include <stdexcept>
#include <string>

#include "app/DataManager.h"
#include "app/IDataManager.h"
#include "app/base/IDeviceControl.h"
#include "autoplay/MissionRunner.h"
#include "data/LayoutTables.h"
#include "hud/GameHints.h"
#include "hud/MissionControl.h"
#include "hud/MissionHud.h"
#include "hud/WindowManager.h"
#include "mission/Mission.h"
#include "mission/controller/FieldMission.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/display/Font.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "support/JoinPath.h"
#include "veltmark/xml/XmlDocument.h"

namespace hud::test {

using autoplay::MissionRunner;
using autoplay::MissionRunnerOptions;

// One fixed step of the HUD's objects.
inline constexpr double STEP = 1.0 / 30;

// The shipped files, the field as every level, and its spawner definition
// among the shipped ones.
using mission::test::FieldDataManager;

using mission::test::LevelDataManager;

// A pointer whose position and flags the test writes.
class TestDevice : public app::IDeviceControl {
 public:
  double get_x() const override { return x; }
  double get_y() const override { return y; }
  bool get_isTap() const override { return tap; }
  bool get_isPanBegan() const override { return panBegan; }
  bool get_isPanChanged() const override { return panChanged; }
  bool get_isPanEnded() const override { return panEnded; }
  bool get_isDown() const override { return down; }
  bool get_isPinchBegan() const override { return false; }
  bool get_isPinchChanged() const override { return false; }
  bool get_isPinchEnded() const override { return false; }
  double get_pinchScale() const override { return 1; }
  void reset() override { clear(); }
  bool get_paused() const override { return false; }
  void set_paused(bool) override {}
  void process(double) override {}

  void clear() { tap = panBegan = panChanged = panEnded = down = false; }

  double x = 0;
  double y = 0;
  bool tap = false;
  bool panBegan = false;
  bool panChanged = false;
  bool panEnded = false;
  bool down = false;
};

// The stage first, so that the visual manager hears its mouse; then the
// runner with the real HUD.
class HudMission {
 public:
  static constexpr double TICK = MissionRunner::TICK;

  HudMission() : HudMission(fieldOptions()) {}
  explicit HudMission(MissionRunnerOptions options) : m_stage(makeStage()) {
    data::registerLayoutTables();
    registerFonts();
    installMissionHud();
    m_runner = std::make_unique<MissionRunner>(std::move(options));
    m_stage->root()->addChild(m_runner->visualManager()->root);
    m_runner->def().deviceControl = device;
  }
  ~HudMission() {
    m_runner.reset();
    uninstallMissionHud();
  }
  HudMission(const HudMission&) = delete;
  HudMission& operator=(const HudMission&) = delete;

  // The controller's build reads the art's tables: the art comes too.
  static MissionRunnerOptions fieldOptions() {
    MissionRunnerOptions options;
    options.dataManager = std::make_shared<FieldDataManager>();
    options.assets = std::make_shared<render::test::FolderAssetLibrary>(VELTMARK_ART_DIR);
    return options;
  }
  // A campaign level of the shipped files, played as itself.
  static MissionRunnerOptions levelOptions(int level) {
    MissionRunnerOptions options = fieldOptions();
    options.levelIndex = level;
    options.dataManager = std::make_shared<LevelDataManager>(level);
    return options;
  }

  MissionRunner& runner() { return *m_runner; }
  mission::MissionApp& app() { return m_runner->app(); }
  mission::Mission& mission() { return m_runner->mission(); }
  mission::MapView& mapView() { return *app().mapView; }
  platform::display::Stage& stage() { return *m_stage; }
  MissionControl& root() { return *std::dynamic_pointer_cast<MissionControl>(app().missionControl); }
  WindowManager& manager() { return *root().m_winManager; }
  GameHints& hints() { return *std::dynamic_pointer_cast<GameHints>(app().gameHint); }

  // A frame with the pointer flags as set, then the flags cleared.
  void frame() {
    m_runner->frame(TICK);
    device->clear();
  }
  // The pointer at a stage point, pressed there for one frame.
  void press(double x, double y) {
    device->x = x;
    device->y = y;
    device->down = true;
    frame();
  }
  // The stage point of the centre of a tile.
  platform::display::Point tileCentre(double col, double row) {
    const double side = mission::MapView::MAP_TILE_SIDE;
    return {mapView().getScreenX((col + 0.5) * side), mapView().getScreenY((row + 0.5) * side)};
  }

  // The HUD's two families, from the copies beside the built programs.
  // GCC 12 takes the move of the path into the font for a copy out of bounds
  // at some lengths of the checkout's path; the strings are whole.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
  static void registerFonts() {
    using platform::display::Font;
    Font::registerFont(Font("PT Sans", test_support::joinPath(VELTMARK_ART_DIR, "/fonts/PTS55F.ttf")));
    Font::registerFont(
        Font("Ashen Display", test_support::joinPath(VELTMARK_ART_DIR, "/fonts/AshenDisplay.ttf")));
  }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

  std::shared_ptr<TestDevice> device = std::make_shared<TestDevice>();

 private:
  static std::unique_ptr<platform::display::Stage> makeStage() {
    platform::display::StageOptions options;
    options.headless = true;
    return platform::display::Stage::create(options);
  }

  std::unique_ptr<platform::display::Stage> m_stage;
  std::unique_ptr<MissionRunner> m_runner;
};

}  // namespace hud::test
