#pragma once
// The running game from start-up, headless over the built assets, as the
// capture tests drive it: the game's entry with its screens installed, frames
// until a condition holds, clicks at a view's centre and pictures kept in the
// build's test artifacts. A test names the user folder the game starts on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/GameScreen.h"
#include "app/Main.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "data/LayoutTables.h"
#include "gui/ScreenFlow.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenTitle.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "progress/ProfileHelper.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/gui/VltButton.h"

namespace gui::test {

class GameCapture : public ::testing::Test {
 protected:
  static constexpr std::int64_t FRAME_MS = 33;

  // The folder the game keeps the player's files in.
  virtual std::filesystem::path userFolder() const = 0;

  void SetUp() override {
    platform::setUserStorageFolder(userFolder());
    app::Main::config = app::Main::defaultConfig();
    app::Main::first_launch = false;
    data::registerLayoutTables();
    ScreenFlow::install();
    options.screens = ScreenFlow::screens();
    options.headless = true;
    options.folder = VELTMARK_ASSET_DIR;
  }
  void TearDown() override {
    app::ApplicationEntry::shutdown();
    // What failed saves kept belongs to this test's folder.
    progress::ProfileHelper::setStore(nullptr);
    ScreenFlow::uninstall();
    std::filesystem::current_path(startFolder);
    platform::setUserStorageFolder({});
  }

  app::GameApp& game() const { return *app::StartScreen::m_gameApp; }
  std::shared_ptr<app::GameScreen> top() const { return game().screenManager->get_topState(); }
  template <class Screen>
  std::shared_ptr<Screen> topAs() const {
    return std::dynamic_pointer_cast<Screen>(top());
  }
  // The first screen of that kind anywhere on the stack, e.g. the mission
  // while the encyclopedia windows it opens lie over it.
  template <class Screen>
  std::shared_ptr<Screen> onStack() const {
    for (const auto& screen : game().screenManager->m_screensPool)
      if (auto found = std::dynamic_pointer_cast<Screen>(screen)) return found;
    return nullptr;
  }

  // Frames until the condition holds (at most limit); answers whether it did.
  bool runUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) stage->runFrames(1, FRAME_MS);
    return done();
  }

  // Whether no screen transition runs.
  bool settled() const { return !game().transitionOn; }

  // The top screen once it is of the kind, ready and no fade runs, a few
  // frames later; null if it never comes.
  template <class Screen>
  std::shared_ptr<Screen> readyTop(int limit = 900) {
    std::shared_ptr<Screen> screen;
    const bool ready = runUntil(
        [&] {
          screen = topAs<Screen>();
          return screen && screen->state == app::GameScreen::STATE_READY && settled();
        },
        limit);
    if (!ready) return nullptr;
    stage->runFrames(3, FRAME_MS);
    return screen;
  }

  // The stage point at the middle of the view's bounds.
  static platform::display::Point centre(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
    const auto bounds = view->getBounds(view.get());
    return view->localToGlobal({bounds.x + bounds.width / 2, bounds.y + bounds.height / 2});
  }

  // A press and a release at the point, a frame after each.
  void clickAt(const platform::display::Point& at) {
    stage->injectMouseButton(true, 0, at.x, at.y);
    stage->runFrames(1, FRAME_MS);
    stage->injectMouseButton(false, 0, at.x, at.y);
    stage->runFrames(1, FRAME_MS);
  }
  void click(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) { clickAt(centre(view)); }

  // A new game in the first slot, up to the campaign map.
  std::shared_ptr<ScreenMap> mapOfANewGame() {
    stage = &app::ApplicationEntry::main(options);
    EXPECT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && std::dynamic_pointer_cast<ScreenTitle>(top()) &&
             top()->state == app::GameScreen::STATE_READY;
    }));
    auto title = std::dynamic_pointer_cast<ScreenTitle>(top());
    if (!title) return nullptr;
    stage->injectKey(false, 32);
    stage->injectKey(false, 32);
    EXPECT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
    click(title->m_btnStart->get_image());
    EXPECT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
    click(title->m_profilesButtons[0]->btnWnd);
    EXPECT_TRUE(runUntil([&] {
      auto map = std::dynamic_pointer_cast<ScreenMap>(top());
      return map && !app::StartScreen::m_gameApp->transitionOn;
    }));
    return std::dynamic_pointer_cast<ScreenMap>(top());
  }

  // The stage's picture, kept in the test artifacts as fileName.
  std::shared_ptr<platform::display::BitmapData> keep(const std::string& fileName) {
    auto frame = stage->capture();
    const std::filesystem::path artifact = std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / fileName;
    std::filesystem::create_directories(artifact.parent_path());
    EXPECT_TRUE(frame && frame->savePng(artifact.string())) << fileName;
    return frame;
  }

  std::filesystem::path startFolder = std::filesystem::current_path();
  platform::ManualTimerScope clock{1000};
  app::ApplicationEntry::Options options;
  // An encyclopedia factory that opens nothing: for captures whose levels
  // would open their encyclopedia windows over the mission.
  static app::GameApp::ScreenPtr noEncyclopedia(app::GameApp&, std::optional<std::string>, bool) {
    return nullptr;
  }
  platform::display::Stage* stage = nullptr;
};

}  // namespace gui::test
