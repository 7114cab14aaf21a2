// A mission in full screen on a 16:9 desktop (1920 x 1080), from the
// campaign map of a player who has won the first levels, headless over the
// built art, mid-wave with a tower of each race: the field ends at its edges
// in a dark border, not in a stripe across it with open ground beyond, and no
// bare black shows where a road leaves the map.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include "app/base/ScreenConst.h"

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/Main.h"
#include "gui/GameCapture.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMission.h"
#include "gui/ScreenTitle.h"
#include "hud/HudCapture.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "progress/LevelData.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/XPConverter.h"
#include "render/RenderFixtures.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/math/MatrixBounds.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace gui {
namespace {

int brightness(std::uint32_t argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF); }

// The mean brightness (0 to 765) of a box of the capture.
double meanBrightness(const platform::display::BitmapData& shot, int left, int top, int right, int bottom) {
  double sum = 0;
  int count = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, shot.height()); ++y)
    for (int x = std::max(left, 0); x < std::min(right, shot.width()); ++x) {
      sum += brightness(shot.getPixel32(x, y));
      ++count;
    }
  return count ? sum / count : 0;
}

class MissionFullScreenCapture : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }
  void SetUp() override {
    GameCapture::SetUp();
    // The encyclopedia windows a level opens over its mission have their
    // own captures.
    options.screens.grimoralia = &noEncyclopedia;
  }
  void TearDown() override {
    GameCapture::TearDown();
    app::Main::config = app::Main::defaultConfig();
  }

  // The mission of the level (1 to 24) by day, from the map of a player who
  // has won every level before it.
  std::shared_ptr<ScreenMission> missionOfLevel(int level) {
    stage = &app::ApplicationEntry::main(options);
    EXPECT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && topAs<ScreenTitle>() &&
             top()->state == app::GameScreen::STATE_READY;
    }));
    auto profile = veltmark::core::create<progress::Profile>(true);
    profile->path = "kx5_profile1";
    for (int index = 0; index + 1 < level; ++index)
      profile->levelsStats->getLevelData(progress::LevelsStat::getKey(index, "day"))->m_result = 3;
    profile->levelsStats->bestLevelIndex = level - 1;
    profile->set_xp(progress::XPConverter::getXpByRank(level));
    profile->stopXPAnimation();
    // A player this far has seen every tutorial.
    for (const std::int32_t step : tutorial::TutorialManager::STEP_ORDER)
      profile->tutorialManager->addShowed(step);
    game().onScreenTitleStart(profile);
    // The map, once the messages it opens with (night levels, skills) are
    // closed.
    EXPECT_TRUE(runUntil([&] { return onStack<ScreenMap>() && settled(); }));
    for (int i = 0; i < 5 && !topAs<ScreenMap>(); ++i) {
      stage->injectKey(false, 27);
      runUntil([&] { return settled(); });
      stage->runFrames(10, FRAME_MS);
    }
    auto map = readyTop<ScreenMap>();
    EXPECT_TRUE(map);
    if (!map || static_cast<int>(map->m_flags.size()) < level) return nullptr;
    // The new level's flag rises before it takes a click.
    EXPECT_TRUE(runUntil([&] { return map->m_flags[level - 1]->flagNew->get_parent() != nullptr; }));
    click(map->m_flags[level - 1]->btnFlag->get_image());
    EXPECT_TRUE(runUntil([&] { return !map->m_tween; }));
    click(map->m_btnStartDay->get_image());
    EXPECT_TRUE(runUntil([&] {
      auto mission = topAs<ScreenMission>();
      return mission && mission->missionApp && settled();
    }));
    return topAs<ScreenMission>();
  }

  // The same, then in full screen on the desktop.
  std::shared_ptr<ScreenMission> fullScreenMissionOfLevel(int level) {
    auto screen = missionOfLevel(level);
    if (!screen) return nullptr;
    app::Main::config["full_screen"] = true;
    app::Main::UpdateResolution();
    stage->runFrames(5, FRAME_MS);
    return screen;
  }

  render::test::TempFolder storage;
};

TEST_F(MissionFullScreenCapture, TheFieldEndsInADarkBorderAtItsSidesAndNoBareBlackWhereARoadLeaves) {
  auto screen = fullScreenMissionOfLevel(5);
  ASSERT_TRUE(screen);
  mission::MissionApp& app = *screen->missionApp;
  mission::Mission& mission = *app.mission;
  // A tower of each race where the map lets it stand, then the first wave.
  mission.processCommand("gold", "100000");
  int built = 0;
  for (const char* kind : {"denTower", "cryptTower", "templeTower"}) {
    bool done = false;
    for (int row = 2; row < app.mapView->rows && !done; ++row)
      for (int col = 4; col < app.mapView->cols && !done; ++col)
        done = mission.checkCanBuildTowerAt(kind, col, row) && mission.buildTower(kind, col, row);
    built += done;
  }
  EXPECT_EQ(built, 3);
  app.startForceAttack();
  stage->runFrames(150, FRAME_MS);
  const auto shot = keep("mission-fullscreen-level5.png");
  ASSERT_EQ(shot->width(), 1920);
  ASSERT_EQ(shot->height(), 1080);

  // The map picture's edges on the capture: the stage shows the layout
  // from the screen window's corner on, scaled to the desktop.
  const mission::MapView& view = *app.mapView;
  const double scale = stage->scale();
  const auto& window = app::ScreenConst::screen_window;
  const auto onShot = [&](double pictureX, double pictureY) {
    const auto at = view.image->localToGlobal({pictureX, pictureY});
    return platform::display::Point{(at.x - window.x) * scale, (at.y - window.y) * scale};
  };
  const double side = mission::MapView::MAP_TILE_SIDE;
  const auto topLeft = onShot(0, 0);
  const auto bottomRight = onShot(view.cols * side, view.rows * side);
  const int top = static_cast<int>(topLeft.y) + 20;
  const int bottom = static_cast<int>(bottomRight.y) - 20;
  const double field =
      meanBrightness(*shot, static_cast<int>(topLeft.x) + 60, top, static_cast<int>(topLeft.x) + 260, bottom);
  // Left of the field, from the screen's edge to two tiles short of the
  // map's, where the mist thickens from the field's edge: a dark border all
  // the way, not open ground behind a stripe.
  const int left = static_cast<int>(topLeft.x);
  const int mist = static_cast<int>(2 * side * scale);
  ASSERT_GT(left, mist + 40) << "the field is centred with room beside it";
  for (int x = 0; x + 20 <= left - mist; x += 20)
    EXPECT_LT(meanBrightness(*shot, x, top, x + 20, bottom), field * 0.6) << "the border at x " << x;
  // Right of it, up to the right panel at the screen's edge (the panel
  // stands 128 px of the layout wide at the window's right).
  const int right = static_cast<int>(bottomRight.x);
  const int panel = static_cast<int>((window.right() - 128 - window.x) * scale);
  ASSERT_GT(panel - right, mist + 40);
  for (int x = right + mist; x + 20 <= panel; x += 20)
    EXPECT_LT(meanBrightness(*shot, x, top, x + 20, bottom), field * 0.6) << "the border at x " << x;
  // No bare black box on the field or its border: every 16 x 16 box holds
  // some colour.
  for (int y = top; y + 16 < bottom; y += 16)
    for (int x = 0; x + 16 < panel; x += 16)
      EXPECT_GT(meanBrightness(*shot, x, y, x + 16, y + 16), 12)
          << "a black box at (" << x << ", " << y << ")";
}

// The first wave called early on the first level, in full screen: what it
// pays rises as a gold "+N" and a mana "+N" over their counters, each seen
// whole on the capture a moment after the wave comes, in its own colour.
TEST_F(MissionFullScreenCapture, AWaveCalledEarlyShowsWhatItPaysOverTheCounters) {
  auto screen = fullScreenMissionOfLevel(1);
  ASSERT_TRUE(screen);
  mission::MissionApp& app = *screen->missionApp;
  // Long enough before the wave that calling it pays both.
  ASSERT_TRUE(runUntil(
      [&] {
        const auto pays = app.forcedAttackPays();
        return pays.gold >= 10 && pays.mana >= 10;
      },
      900));
  app.startForceAttack();
  ASSERT_TRUE(runUntil([&] { return app.mission->get_attackInProgress(); }, 300));
  stage->runFrames(6, FRAME_MS);
  const auto shot = keep("mission-fullscreen-wave-called-early.png");
  ASSERT_EQ(shot->width(), 1920);

  const double scale = stage->scale();
  const auto& window = app::ScreenConst::screen_window;
  const auto onShot = [&](const platform::display::Point& at) {
    return platform::display::Point{(at.x - window.x) * scale, (at.y - window.y) * scale};
  };
  auto* messages =
      dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(app.mapView->getLayer("message").get());
  ASSERT_NE(messages, nullptr);
  std::set<std::uint32_t> seen;
  for (const auto& message : messages->children()) {
    auto* sprite = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(message.get());
    if (!sprite || sprite->get_numChildren() < 2) continue;
    auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(sprite->getChildAt(1));
    if (!field || field->get_text().rfind('+', 0) != 0) continue;
    const auto colour = static_cast<std::uint32_t>(field->get_textFormat()->color) & 0xFFFFFF;
    if (colour != 0xFFFF00 && colour != 0x00CCFF) continue;
    SCOPED_TRACE(field->get_text());
    const auto box = field->getBounds(field.get());
    const auto from = onShot(field->localToGlobal({box.x, box.y}));
    const auto to = onShot(field->localToGlobal({box.right(), box.bottom()}));
    EXPECT_GE(from.x, 0);
    EXPECT_GE(from.y, 0);
    EXPECT_LE(to.x, shot->width());
    EXPECT_LE(to.y, shot->height());
    // Its letters on the capture, not hidden under the bar or a panel.
    int ink = 0;
    for (int y = std::max(0, static_cast<int>(from.y)); y < std::min(shot->height(), static_cast<int>(to.y));
         ++y)
      for (int x = std::max(0, static_cast<int>(from.x)); x < std::min(shot->width(), static_cast<int>(to.x));
           ++x)
        ink += hud::test::capture::nearRgb(shot->getPixel32(x, y), colour, 40);
    EXPECT_GT(ink, 40) << "its letters show at (" << from.x << ", " << from.y << ")";
    seen.insert(colour);
  }
  EXPECT_EQ(seen.size(), 2u) << "a gold and a mana payment";
}

}  // namespace
}  // namespace gui
