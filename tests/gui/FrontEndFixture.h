#pragma once

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/EmptyExternalAPI.h"
#include "app/GameApp.h"
#include "app/GlobalAPI.h"
#include "app/ScreenManager.h"
#include "app/base/IDeviceControl.h"
#include "app/base/ScreenConst.h"
#include "app/global/Global.h"
#include "data/LayoutTables.h"
#include "gui/ScreenFlow.h"
#include "media/MusicConst.h"
#include "media/RecordingSoundManager.h"
#include "media/SoundConst.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "platform/audio/Audio.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/display/Stage.h"
#include "platform/steam/Steam.h"
#include "progress/ProfileHelper.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui::test {

constexpr double STEP = 1.0 / 30.0;

// The input device of the tests: it only counts its resets.
class StillDevice : public veltmark::core::VltBaseObject, public virtual app::IDeviceControl {
 public:
  // The pointer rests off the stage.
  double get_x() const override { return -10000; }
  double get_y() const override { return -10000; }
  bool get_isTap() const override { return false; }
  bool get_isPanBegan() const override { return false; }
  bool get_isPanChanged() const override { return false; }
  bool get_isPanEnded() const override { return false; }
  bool get_isDown() const override { return false; }
  bool get_isPinchBegan() const override { return false; }
  bool get_isPinchChanged() const override { return false; }
  bool get_isPinchEnded() const override { return false; }
  double get_pinchScale() const override { return 1; }
  void reset() override {}
};

// Music tracks are all there; plays are recorded.
class TrackRecorder : public media::testing::RecordingSoundManager {
 public:
  bool hasSound(int) const override { return true; }
};

// The game application with the front end's screens over the built art, on
// a headless stage, with sounds and music recorded and the profile slots in
// a fresh folder (Steam off: the slot files lie in that folder). The
// application is made by start(), after a test has prepared the slots.
class FrontEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::Audio::setBackend(std::make_shared<platform::FakeAudioBackend>());
    data::registerLayoutTables();
  }

  void SetUp() override {
    platform::display::StageOptions options = stageOptions;
    options.headless = true;
    stage = platform::display::Stage::create(options);
    app::Global::init(1024, 768);
    app::ScreenConst::screen_window = {0, 0, 1024, 768};
    app::ScreenConst::screen_window_scale = 1;
    media::SoundConst::destroy();
    media::SoundConst::create(std::make_shared<media::SoundRouter>(sounds, sounds));
    media::MusicConst::destroy();
    media::MusicConst::create(music);
    app::GlobalAPI::init(std::make_shared<app::EmptyExternalAPI>(std::any()));
    platform::setUserStorageFolder(folder.path());
    platform::steam::Steam::setActive(false);
    std::filesystem::create_directories(platform::steam::Steam::remoteFolder());
    ScreenFlow::install();
    vm = veltmark::core::create<render::KX5VisualManager>(
        stage->root(), std::vector<std::string>{"unkimage", "interface", "interface_2"},
        std::vector<std::string>{});
    for (int i = 0; i < 100000 && !vm->isActive(); ++i) vm->process(STEP);
  }

  void TearDown() override {
    if (game) game->dispose();
    game.reset();
    if (vm) vm->dispose();
    vm.reset();
    device->dispose();
    ScreenFlow::uninstall();
    media::SoundConst::destroy();
    media::MusicConst::destroy();
    app::GlobalAPI::init(nullptr);
    platform::steam::Steam::setActive(true);
    // What failed saves kept belongs to this test's folder.
    progress::ProfileHelper::setStore(nullptr);
    platform::setUserStorageFolder({});
    stage.reset();
  }

  // control: the game's pointer device (the still one when none is given).
  void start(std::shared_ptr<app::IDeviceControl> control = nullptr) {
    auto def = std::make_shared<app::GameAppDef>();
    def->vManager = vm;
    def->devCtrl = control ? std::move(control) : device;
    game = veltmark::core::create<app::GameApp>(def, screens);
  }

  // One frame as the start screen runs it: the application, then the visual
  // manager (atlas loading, layers, drawing).
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      game->process(STEP);
      vm->process(STEP);
    }
  }

  bool stepUntil(const std::function<bool()>& done, int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) step();
    return done();
  }

  std::shared_ptr<app::GameScreen> top() const { return game->screenManager->get_topState(); }

  template <class Screen>
  std::shared_ptr<Screen> topAs() const {
    return std::dynamic_pointer_cast<Screen>(top());
  }

  // The point of the stage at the middle of the view's bounds.
  static platform::display::Point centre(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
    const auto bounds = view->getBounds(view.get());
    return view->localToGlobal({bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
  }

  void press(const std::shared_ptr<veltmark::graphic::VltViewObject>& view, int button = 0) {
    const auto at = centre(view);
    stage->injectMouseButton(true, button, at.x, at.y);
  }
  void release(const std::shared_ptr<veltmark::graphic::VltViewObject>& view, int button = 0) {
    const auto at = centre(view);
    stage->injectMouseButton(false, button, at.x, at.y);
  }
  void click(const std::shared_ptr<veltmark::graphic::VltViewObject>& view, int button = 0) {
    press(view, button);
    release(view, button);
  }
  void clickAt(double x, double y) {
    stage->injectMouseButton(true, 0, x, y);
    stage->injectMouseButton(false, 0, x, y);
  }
  void key(int code) { stage->injectKey(false, code); }

  static std::filesystem::path slotFile(int slot) {
    return platform::steam::Steam::remoteFolder() / ("kx5_profile" + std::to_string(slot));
  }

  // Whether a view named name lies in the tree below view.
  static bool holdsNamed(veltmark::graphic::VltViewObject& view, const std::string& name) {
    if (view.get_name() == name) return true;
    auto* container = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(&view);
    if (container == nullptr) return false;
    for (int i = 0; i < container->get_numChildren(); ++i) {
      if (auto child = container->getChildAt(i); child && holdsNamed(*child, name)) return true;
    }
    return false;
  }

  platform::ManualTimerScope clock{5000};
  render::test::TempFolder folder;
  render::test::ScopedAssets assets{VELTMARK_ASSET_DIR};
  // What a fixture of its own sets before SetUp (a smaller desktop).
  platform::display::StageOptions stageOptions;
  std::unique_ptr<platform::display::Stage> stage;
  std::shared_ptr<media::testing::RecordingSoundManager> sounds =
      veltmark::core::create<media::testing::RecordingSoundManager>();
  std::shared_ptr<TrackRecorder> music = veltmark::core::create<TrackRecorder>();
  std::shared_ptr<render::KX5VisualManager> vm;
  std::shared_ptr<StillDevice> device = veltmark::core::create<StillDevice>();
  std::shared_ptr<app::GameApp> game;
  // The screens start gives the application.
  app::GameApp::ScreenFactories screens = ScreenFlow::screens();
};

}  // namespace gui::test
