#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/GameScreen.h"
#include "app/Main.h"
#include "app/MouseDeviceControl.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "app/base/ScreenConst.h"
#include "data/LayoutTables.h"
#include "platform/Clock.h"
#include "platform/ExitHook.h"
#include "platform/Storage.h"
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "support/EmptyScreens.h"

namespace app {
namespace {

constexpr std::int64_t FRAME_MS = 33;

bool isBlack(std::uint32_t argb) { return (argb & 0x00FFFFFF) == 0; }

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setUserStorageFolder(storage.path());
    Main::config = Main::defaultConfig();
    Main::first_launch = false;
    data::registerLayoutTables();
    options.headless = true;
    options.folder = VELTMARK_ASSET_DIR;
    options.screens = test_support::emptyScreens();
  }
  void TearDown() override {
    ApplicationEntry::shutdown();
    std::filesystem::current_path(startFolder);
    platform::setUserStorageFolder({});
  }

  std::filesystem::path startFolder = std::filesystem::current_path();
  render::test::TempFolder storage;
  platform::ManualTimerScope clock{1000};
  ApplicationEntry::Options options;
};

TEST_F(GameTest, StartsShowsTheLaunchPictureRunsAndEndsWithExitCodeZero) {
  platform::ExitCapture exit;
  options.frames = 300;
  platform::display::Stage& stage = ApplicationEntry::main(options);
  auto document = ApplicationEntry::document();
  ASSERT_TRUE(document);

  // A first start: the defaults are written at once, the window is 1024 x 768.
  EXPECT_TRUE(Main::first_launch);
  EXPECT_TRUE(std::filesystem::exists(storage.path() / "kx5-config.sav"));
  EXPECT_FALSE(stage.isFullScreen());
  EXPECT_EQ(stage.get_stageWidth(), 1024);
  EXPECT_EQ(stage.get_stageHeight(), 768);

  // The start screen comes on the 16th frame, with the launch picture on top.
  stage.runFrames(15, FRAME_MS);
  EXPECT_EQ(document->startScreen, nullptr);
  stage.runFrames(1, FRAME_MS);
  ASSERT_NE(document->startScreen, nullptr);
  StartScreen& start = *document->startScreen;
  ASSERT_TRUE(start.systemScreen);
  EXPECT_TRUE(document->contains(start.systemScreen.get()));

  // The launch picture (640 x 240) is centred in the 1024 x 768 area, on
  // black, into which its edges fade: no rectangle shows. Under it the
  // loading bar starts empty.
  const auto picture = stage.capture();
  ASSERT_TRUE(picture);
  EXPECT_FALSE(isBlack(picture->getPixel32(512, 384)));
  EXPECT_FALSE(isBlack(picture->getPixel32(512, 264 + 40)));
  for (const auto& [x, y] : {std::pair{5, 5}, {187, 384}, {512, 259}, {836, 384}, {512, 509}, {1018, 762}}) {
    EXPECT_TRUE(isBlack(picture->getPixel32(x, y))) << x << "," << y;
  }
  const auto nearBlack = [](std::uint32_t argb) {
    return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF) < 12;
  };
  for (const auto& [x, y] :
       {std::pair{192 + 4, 264 + 4}, {192 + 635, 264 + 235}, {192 + 2, 384}, {192 + 637, 384}}) {
    EXPECT_TRUE(nearBlack(picture->getPixel32(x, y))) << "the picture's edge at " << x << "," << y;
  }
  const auto isEmber = [](std::uint32_t argb) {
    return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) > 100;
  };
  EXPECT_TRUE(isEmber(picture->getPixel32(392 + 3, 536))) << "the bar's lit start";
  EXPECT_FALSE(isEmber(picture->getPixel32(392 + 100, 536))) << "the bar still empty";

  // The visual manager loads the nine atlases of the system and mouse layers
  // behind it; then the game application starts and the picture goes.
  int frames = 16;
  while (!StartScreen::m_gameApp && frames < 200) {
    stage.runFrames(1, FRAME_MS);
    ++frames;
  }
  ASSERT_TRUE(StartScreen::m_gameApp);
  // The system's atlases loaded: the bar is half full.
  const auto loaded = stage.capture();
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(isEmber(loaded->getPixel32(392 + 100, 536))) << "the bar's first half lit";
  EXPECT_FALSE(isEmber(loaded->getPixel32(392 + 200, 536))) << "the first screen's half to come";
  for (const std::string& name : StartScreen::SYSTEM_ATLASES) {
    const auto atlas = start.m_visualManger->getAtlasData(name);
    ASSERT_TRUE(atlas) << name;
    EXPECT_TRUE(atlas->isLoaded()) << name;
  }
  stage.runFrames(5, FRAME_MS);
  frames += 5;
  EXPECT_FALSE(document->contains(start.systemScreen.get()));
  const auto app = StartScreen::m_gameApp;
  ASSERT_EQ(app->screenManager->m_screensPool.size(), 1u);
  EXPECT_EQ(app->screenManager->get_topState()->state, GameScreen::STATE_READY);

  // A scripted click reaches the device control as a tap.
  auto device = std::dynamic_pointer_cast<MouseDeviceControl>(app->m_def->devCtrl);
  ASSERT_TRUE(device);
  stage.injectMouseButton(true, 0, 600, 400);
  stage.runFrames(1, FRAME_MS);
  stage.injectMouseButton(false, 0, 600, 400);
  stage.runFrames(1, FRAME_MS);
  frames += 2;
  EXPECT_TRUE(device->get_isTap());
  EXPECT_EQ(device->get_x(), 600.0);

  EXPECT_FALSE(exit.requested());
  stage.runFrames(300 - frames, FRAME_MS);
  EXPECT_EQ(exit.count(), 1);
  EXPECT_EQ(exit.lastCode(), 0);
}

TEST_F(GameTest, TheFrameLoopCapsTheStepAndTheDesignAreaFollowsTheWindow) {
  platform::display::Stage& stage = ApplicationEntry::main(options);
  stage.runFrames(16, FRAME_MS);
  auto document = ApplicationEntry::document();
  ASSERT_NE(document->startScreen, nullptr);
  StartScreen& start = *document->startScreen;

  start.previousTime = static_cast<double>(platform::getTimer());
  platform::advanceTimer(250);
  EXPECT_DOUBLE_EQ(start.calcDeltaTime(), 0.1);
  platform::advanceTimer(20);
  EXPECT_DOUBLE_EQ(start.calcDeltaTime(), 0.02);

  // Smaller windows hand the design size on; larger ones are centred.
  stage.resizeWindow(800, 600);
  EXPECT_EQ(document->get_x(), 0.0);
  EXPECT_EQ(document->get_y(), 0.0);
  EXPECT_EQ(ScreenConst::screen_window.width, 1024.0);
  EXPECT_EQ(ScreenConst::screen_window_scale, 1.0);
  EXPECT_EQ(ScreenConst::level_window.width, 896.0);
  EXPECT_EQ(ScreenConst::level_window.height, 736.0);
  // The layout of a 1280 x 800 stage.
  start.updateScreenSize(1280, 800);
  EXPECT_EQ(document->get_x(), 128.0);
  EXPECT_EQ(document->get_y(), 16.0);
  EXPECT_EQ(ScreenConst::screen_window.x, -128.0);
  EXPECT_EQ(ScreenConst::screen_window.y, -16.0);
  EXPECT_EQ(ScreenConst::screen_window.width, 1280.0);
  EXPECT_EQ(ScreenConst::screen_window.height, 800.0);
  // A 1280 x 800 window shows the design area 800 / 768 times larger: the
  // stage, and so the layout, is 1229 x 768.
  stage.resizeWindow(1280, 800);
  EXPECT_EQ(stage.get_stageWidth(), 1229);
  EXPECT_EQ(stage.get_stageHeight(), 768);
  EXPECT_EQ(document->get_x(), 102.5);
  EXPECT_EQ(document->get_y(), 0.0);
  EXPECT_EQ(ScreenConst::screen_window.x, -102.5);
  EXPECT_EQ(ScreenConst::screen_window.y, 0.0);
  EXPECT_EQ(ScreenConst::screen_window.width, 1229.0);
  EXPECT_EQ(ScreenConst::level_scale, 1.0);
}

// Windows larger than the design area show it scaled to the window's height,
// and the strips beside it show dark wood planks, not bare black: probed in
// the middle of each strip, down its whole height, on the title screen.
TEST_F(GameTest, LargerWindowsScaleTheDesignAreaAndShowArtBesideIt) {
  platform::display::Stage& stage = ApplicationEntry::main(options);
  for (int i = 0; i < 400 && !(StartScreen::m_gameApp && stage.root()->numChildren() > 0 &&
                               !ApplicationEntry::document()->contains(
                                   ApplicationEntry::document()->startScreen->systemScreen.get()));
       ++i)
    stage.runFrames(1, FRAME_MS);
  ASSERT_NE(StartScreen::m_gameApp, nullptr);
  struct Case {
    int width, height, stageWidth;
  };
  for (const Case c : {Case{1280, 800, 1229}, Case{1920, 1080, 1366}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    stage.resizeWindow(c.width, c.height);
    stage.runFrames(3, FRAME_MS);
    EXPECT_EQ(stage.get_stageWidth(), c.stageWidth);
    EXPECT_EQ(stage.get_stageHeight(), 768);
    const auto frame = stage.capture();
    ASSERT_EQ(frame->width(), c.width);
    ASSERT_EQ(frame->height(), c.height);
    const double s = stage.scale();
    EXPECT_DOUBLE_EQ(s, c.height / 768.0);
    // The strips' width in window pixels; the design area between them.
    const int strip = static_cast<int>((c.stageWidth - 1024) / 2.0 * s);
    for (const int from : {0, c.width - strip}) {
      int black = 0, probes = 0, warm = 0;
      std::set<std::uint32_t> colours;
      for (int y = 4; y < c.height - 4; y += 24)
        for (int x = from + 2; x < from + strip - 2; x += 7) {
          const std::uint32_t argb = frame->getPixel32(x, y);
          ++probes;
          if (isBlack(argb)) ++black;
          colours.insert(argb);
          const int r = (argb >> 16) & 0xFF, b = argb & 0xFF;
          if (r > b && r >= 24) ++warm;
        }
      EXPECT_EQ(black, 0) << "from x " << from << ": bare black beside the design area";
      EXPECT_GT(warm, probes * 3 / 4) << "from x " << from << ": the planks' brown wood";
      EXPECT_GE(colours.size(), 20U) << "from x " << from << ": the wood's grain, not a flat fill";
    }
  }
  stage.resizeWindow(1024, 768);
  stage.runFrames(2, FRAME_MS);
  EXPECT_DOUBLE_EQ(stage.scale(), 1.0);
  EXPECT_EQ(stage.get_stageWidth(), 1024);
}

// A window smaller than the design area shows all of it, scaled down: the
// stage, and so the layout, stays 1024 x 768.
TEST_F(GameTest, AWindowSmallerThanTheDesignAreaShowsItScaledDown) {
  platform::display::Stage& stage = ApplicationEntry::main(options);
  stage.resizeWindow(800, 600);
  EXPECT_EQ(stage.windowWidth(), 800);
  EXPECT_DOUBLE_EQ(stage.scale(), 600.0 / 768.0);
  EXPECT_EQ(stage.get_stageWidth(), 1024);
  EXPECT_EQ(stage.get_stageHeight(), 768);
  stage.runFrames(16, FRAME_MS);
  ASSERT_NE(ApplicationEntry::document()->startScreen, nullptr);
  EXPECT_EQ(ApplicationEntry::document()->get_x(), 0.0);
  EXPECT_EQ(ApplicationEntry::document()->get_y(), 0.0);
  EXPECT_EQ(ScreenConst::screen_window.width, 1024.0);
  EXPECT_EQ(ScreenConst::screen_window.height, 768.0);
  EXPECT_EQ(ScreenConst::level_scale, 1.0);
}

// On a screen smaller than the design area the window of the configured
// 1024 x 768 is made to fit it, proportions kept, and shows the whole design
// area (the title's buttons at its edges included); below half the design
// size it stops shrinking and says so in one line.
TEST_F(GameTest, ASmallScreenGetsAWindowThatFitsItUpToALeastScale) {
  struct Case {
    int desktopWidth, desktopHeight;
    int windowWidth, windowHeight;
    double scale;
    int told;
  };
  const Case cases[] = {
      {800, 600, 800, 600, 600.0 / 768.0, 0}, {1280, 600, 800, 600, 600.0 / 768.0, 0},
      {640, 720, 640, 480, 0.625, 0},         {1024, 768, 1024, 768, 1.0, 0},
      {400, 300, 512, 384, 0.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.desktopWidth) + " x " + std::to_string(c.desktopHeight));
    Main::config = Main::defaultConfig();
    options.desktopWidth = c.desktopWidth;
    options.desktopHeight = c.desktopHeight;
    platform::TraceCapture trace;
    platform::display::Stage& stage = ApplicationEntry::main(options);
    stage.runFrames(16, FRAME_MS);
    EXPECT_EQ(stage.windowWidth(), c.windowWidth);
    EXPECT_EQ(stage.windowHeight(), c.windowHeight);
    EXPECT_DOUBLE_EQ(stage.scale(), c.scale);
    EXPECT_EQ(stage.get_stageWidth(), 1024);
    EXPECT_EQ(stage.get_stageHeight(), 768);
    ASSERT_NE(ApplicationEntry::document()->startScreen, nullptr);
    EXPECT_EQ(ScreenConst::screen_window.width, 1024.0);
    EXPECT_EQ(ScreenConst::screen_window.height, 768.0);
    int told = 0;
    for (std::size_t at = trace.text().find("to show all of itself"); at != std::string::npos;
         at = trace.text().find("to show all of itself", at + 1))
      ++told;
    EXPECT_EQ(told, c.told) << trace.text();
    // The configuration keeps the size asked for, for a larger screen later.
    EXPECT_EQ(Main::config["width"], 1024);
    // Full screen and back: the window fits again.
    stage.setFullScreen(true);
    EXPECT_EQ(stage.windowWidth(), c.desktopWidth);
    stage.setFullScreen(false);
    EXPECT_EQ(stage.windowWidth(), c.windowWidth);
    EXPECT_EQ(stage.windowHeight(), c.windowHeight);
    ApplicationEntry::shutdown();
  }
}

// A size no display can take used to ask SDL for a picture of terabytes at
// every start: the game starts at the design size and rewrites the file.
TEST_F(GameTest, AStartWithAWindowSizeTheDisplayCannotTakeUsesTheDesignSize) {
  std::ofstream(storage.path() / "kx5-config.sav")
      << R"({"width":1000000,"height":1000000,"full_screen":false})";
  platform::display::Stage& stage = ApplicationEntry::main(options);
  EXPECT_EQ(stage.get_stageWidth(), 1024);
  EXPECT_EQ(stage.get_stageHeight(), 768);
  stage.runFrames(16, FRAME_MS);
  ASSERT_NE(ApplicationEntry::document()->startScreen, nullptr);
  std::ifstream saved(storage.path() / "kx5-config.sav");
  const auto config = nlohmann::json::parse(saved);
  EXPECT_EQ(config["width"], 1024);
  EXPECT_EQ(config["height"], 768);
}

TEST_F(GameTest, AStartAfterTheFirstIsNoFirstLaunch) {
  ApplicationEntry::main(options);
  EXPECT_TRUE(Main::first_launch);
  ApplicationEntry::shutdown();
  Main::first_launch = false;
  ApplicationEntry::main(options);
  EXPECT_FALSE(Main::first_launch);
}

TEST_F(GameTest, TheSystemMessageWindowHoldsTheGameWhileItIsUp) {
  platform::display::Stage& stage = ApplicationEntry::main(options);
  int frames = 0;
  while (frames < 200 &&
         !(StartScreen::m_gameApp && !ApplicationEntry::document()->contains(
                                         ApplicationEntry::document()->startScreen->systemScreen.get()))) {
    stage.runFrames(1, FRAME_MS);
    ++frames;
  }
  ASSERT_TRUE(StartScreen::m_gameApp);
  auto app = StartScreen::m_gameApp;
  stage.runFrames(1, FRAME_MS);
  const double before = app->get_lifetime();
  app->showSystemMessage("wait", 0.05);
  // The frame that first finds it up still runs the game.
  stage.runFrames(1, FRAME_MS);
  const double afterFirst = app->get_lifetime();
  EXPECT_GT(afterFirst, before);
  // Then the game is held: the window was up after the previous frame.
  stage.runFrames(1, FRAME_MS);
  EXPECT_EQ(app->get_lifetime(), afterFirst);
  // The first frame after it went away is still held, the next one runs.
  stage.runFrames(1, FRAME_MS);
  EXPECT_EQ(app->get_lifetime(), afterFirst);
  stage.runFrames(1, FRAME_MS);
  EXPECT_GT(app->get_lifetime(), afterFirst);
}

}  // namespace
}  // namespace app
