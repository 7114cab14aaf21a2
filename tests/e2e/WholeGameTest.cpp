// The whole game, headless, as a player drives it: from the title through a
// profile slot, the map and level 1 (played to its end by the auto-player)
// to the results and back to the map; a second process starts again on the
// same user folder and finds the progress kept. The two cases share the
// folder named by VELTMARK_E2E_FOLDER, the first making it afresh.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/Main.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "autoplay/Players.h"
#include "data/LayoutTables.h"
#include "gui/FlagElem.h"
#include "gui/GameCapture.h"
#include "gui/ProfileButton.h"
#include "gui/ScreenFlow.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMission.h"
#include "gui/ScreenStatistic.h"
#include "gui/ScreenTitle.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/steam/Steam.h"
#include "progress/LevelData.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace gui {
namespace {

namespace fs = std::filesystem;

constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;

fs::path userFolder() {
  const char* folder = std::getenv("VELTMARK_E2E_FOLDER");
  return folder != nullptr ? fs::path(folder) : fs::temp_directory_path() / "veltmark-e2e";
}

bool isDark(std::uint32_t argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF) < 60; }

class WholeGame : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return gui::userFolder(); }

  bool settled() const { return !game().transitionOn; }

  bool runUntil(const std::function<bool()>& done, int limit = 900) {
    return GameCapture::runUntil(done, limit);
  }

  // The title with its menu, the intro skipped by Space twice.
  std::shared_ptr<ScreenTitle> openTitle() {
    stage = &app::ApplicationEntry::main(options);
    EXPECT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && topAs<ScreenTitle>() &&
             top()->state == app::GameScreen::STATE_READY;
    }));
    auto title = topAs<ScreenTitle>();
    if (!title) return nullptr;
    stage->runFrames(2, FRAME_MS);
    stage->injectKey(false, KEY_SPACE);
    stage->runFrames(1, FRAME_MS);
    stage->injectKey(false, KEY_SPACE);
    EXPECT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
    stage->runFrames(3, FRAME_MS);
    return title;
  }

  static fs::path slotFile(int slot) {
    return platform::steam::Steam::remoteFolder() / ("kx5_profile" + std::to_string(slot));
  }

  static std::string textOf(const std::shared_ptr<veltmark::graphic::VltTextFieldNME>& field) {
    return field ? field->get_text() : std::string();
  }
};

TEST_F(WholeGame, PlayLevelOneAndSave) {
  fs::remove_all(userFolder());
  fs::create_directories(userFolder());
  auto title = openTitle();
  ASSERT_TRUE(title);
  const auto titleShot = keep("e2e-01-title.png");
  EXPECT_FALSE(isDark(titleShot->getPixel32(512, 637))) << "START";

  click(title->m_btnStart->get_image());
  ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
  keep("e2e-02-slots.png");
  ASSERT_EQ(title->m_profilesButtons.size(), 3u);
  click(title->m_profilesButtons[0]->btnWnd);
  ASSERT_TRUE(runUntil([&] { return topAs<ScreenMap>() && settled(); }));
  EXPECT_TRUE(fs::exists(slotFile(1))) << "the new game is saved at once";
  auto map = topAs<ScreenMap>();
  ASSERT_TRUE(runUntil([&] { return map->m_flags[0]->flagNew->get_parent() != nullptr; }));
  stage->runFrames(2, FRAME_MS);
  keep("e2e-03-map.png");
  EXPECT_EQ(textOf(map->m_txtXP), "0 / 300");

  click(map->m_flags[0]->btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  keep("e2e-04-level.png");
  click(map->m_btnStartDay->get_image());
  // The mission, maybe already under the encyclopedia windows it opens.
  const auto missionScreen = [&] {
    for (const auto& screen : game().screenManager->m_screensPool)
      if (auto found = std::dynamic_pointer_cast<ScreenMission>(screen)) return found;
    return std::shared_ptr<ScreenMission>();
  };
  ASSERT_TRUE(runUntil([&] {
    auto mission = missionScreen();
    return mission && mission->missionApp && settled();
  }));
  auto mission = missionScreen();
  auto controller = mission->missionApp;

  // Level 1 played by the auto-player at the HUD's fast speed; whatever
  // opens over the mission is closed with Escape.
  autoplay::SimplePlayer player;
  int shotAt = -1;
  const int frameLimit = 40000;
  int frames = 0;
  for (; frames < frameLimit && !topAs<ScreenStatistic>(); ++frames) {
    if (top() == mission) {
      player.play(*controller);
      if (!controller->isGameFastSpeedOn() && player.firstWaveStarted) controller->enableFastSpeed(true);
    } else if (top()->state == app::GameScreen::STATE_READY) {
      stage->injectKey(false, KEY_ESCAPE);
    }
    stage->runFrames(1, FRAME_MS);
    // The first towers, a little after they were built.
    if (shotAt < 0 && player.towersBuilt >= 2) shotAt = frames + 20;
    if (frames == shotAt) keep("e2e-05-mission.png");
  }
  ASSERT_TRUE(topAs<ScreenStatistic>()) << "level 1 did not end in " << frameLimit << " frames";
  auto results = topAs<ScreenStatistic>();
  const int waves = controller->mission->get_spawner()->get_wavesLimit();
  EXPECT_EQ(results->m_ms->levelWave, waves) << "the last wave";
  ASSERT_TRUE(runUntil([&] { return results->m_btnOk && results->m_btnOk->get_image()->get_visible(); }));
  stage->runFrames(10, FRAME_MS);
  keep("e2e-07-results.png");
  EXPECT_EQ(results->m_elems.back().textLeft ? 1 : 0, 1);

  {
    const auto saved = progress::ProfileHelper::loadProfile("kx5_profile1");
    ASSERT_TRUE(saved);
    const auto day = saved->levelsStats->getLevelData(progress::LevelsStat::getKey(0, "day"));
    EXPECT_GE(day->m_result, 1);
    EXPECT_LE(day->m_result, 3);
    saved->dispose();
  }

  click(results->m_btnOk->get_image());
  ASSERT_TRUE(runUntil([&] { return topAs<ScreenMap>() && settled(); }));
  map = topAs<ScreenMap>();
  ASSERT_TRUE(runUntil([&] { return game().profile->prevXP == game().profile->get_xp(); }, 600));
  stage->runFrames(30, FRAME_MS);
  keep("e2e-08-map-after.png");
  EXPECT_NE(textOf(map->m_txtXP), "0 / 300");
}

TEST_F(WholeGame, RestartKeepsTheProgress) {
  ASSERT_TRUE(fs::exists(slotFile(1))) << "the first case saves slot 1";
  auto title = openTitle();
  ASSERT_TRUE(title);
  click(title->m_btnStart->get_image());
  ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
  keep("e2e-13-restart-slots.png");
  ASSERT_EQ(title->m_profilesButtons.size(), 3u);
  click(title->m_profilesButtons[0]->btnWnd);
  ASSERT_TRUE(runUntil([&] { return topAs<ScreenMap>() && settled(); }));
  auto map = topAs<ScreenMap>();
  const auto& profile = *game().profile;
  EXPECT_GT(profile.get_xp(), 0);
  EXPECT_EQ(profile.prevXP, profile.get_xp()) << "no count-up after a restart";
  stage->runFrames(30, FRAME_MS);
  keep("e2e-14-restart-map.png");
  EXPECT_EQ(map->m_flags[1]->root->get_parent() != nullptr, true) << "level 2 is open";
}

}  // namespace
}  // namespace gui
