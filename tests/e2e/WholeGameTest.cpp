// The whole game, headless, as a player drives it: from the title through a
// profile slot, the map and level 1 (played to its end by the auto-player,
// paused midway and resumed) to the results and back to the map, then the
// skills and badges screens and the options window, to full screen and back;
// a second process starts again on the same user folder and finds the
// progress kept. The two cases share the folder named by
// VELTMARK_E2E_FOLDER, the first making it afresh.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApp.h"
#include "app/GlobalSettings.h"
#include "app/Main.h"
#include "autoplay/Players.h"
#include "e2e/WholeGame.h"
#include "gui/FlagElem.h"
#include "gui/ProfileButton.h"
#include "gui/ScreenBadges.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMission.h"
#include "gui/ScreenMissionMenu.h"
#include "gui/ScreenSkills.h"
#include "gui/ScreenStatistic.h"
#include "gui/ScreenTitle.h"
#include "gui/item/ScrollLimiter.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "progress/LevelData.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace gui::e2e {
namespace {

// The map's rank bar filled in part: its fill's colour inside its end and
// the empty bar's just beyond.
::testing::AssertionResult showsRankBar(const BitmapData& frame, const ScreenMap& map) {
  // Both samples lie at the fill's mid height, the first 4 inside its right end and the second 12
  // further right, so 8 past the end. With a fill 100 wide drawn at stage scale, they fall at 96
  // and 108.
  const auto& fill = map.m_bmpRankProgress;
  const auto bounds = fill->getBounds(fill.get());
  const Point inside =
      WholeGame::onStage(fill->localToGlobal({bounds.x + bounds.width - 4, bounds.y + bounds.height / 2}));
  const Point beyond = shifted(inside, 12, 0);
  const std::uint32_t filled = frame.getPixel32(static_cast<int>(inside.x), static_cast<int>(inside.y));
  const std::uint32_t empty = frame.getPixel32(static_cast<int>(beyond.x), static_cast<int>(beyond.y));
  // Brightness is the sum of three channels, 0 to 765, so a gap of 60 is about 20 a channel. A
  // fill of 8 or less fails outright: the sample 4 inside its end would no longer lie in the right
  // half of the fill.
  if (bounds.width > 8 && brightness(filled) > brightness(empty) + 60) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hex << filled << " at the fill's end, " << empty << " beyond";
}

// The case is one long session in which each step starts from the screen the last one left. ASSERT
// guards what later steps use, a pointer or a screen reached, and ends the case there; EXPECT
// records a wrong picture or value and lets the session go on.
TEST_F(WholeGame, PlayLevelOneAndSave) {
  // The folder is emptied before openTitle starts the game. The three NEW GAME slots and the "0 /
  // 300" experience checked below depend on there being no earlier progress.
  fs::remove_all(userFolder());
  fs::create_directories(userFolder());
  auto title = openTitle();
  ASSERT_TRUE(title);
  const auto titleShot = keep("e2e-01-title.png");
  // Half a side of 20 takes in a square of about 40 by 40 round the centre, where the caption
  // covers part of the art, hence the low share of 0.3.
  EXPECT_GT(artShare(*titleShot, centreOnStage(title->m_btnStart->get_image()), "ScrTitleStartButton_up", 20),
            0.3)
      << "START";
  EXPECT_TRUE(showsButton(*titleShot, title->m_btnQuit, "ButtonQuit"));
  EXPECT_TRUE(showsButton(*titleShot, title->m_btnSettings, "ButtonSettings"));
  const auto version = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(
      title->m_spButtons->getChildByName("txtVersion"));
  ASSERT_TRUE(version);
  EXPECT_EQ(version->get_htmlText().substr(0, 1), "v");
  EXPECT_TRUE(showsText(*titleShot, version)) << "the version";

  click(title->m_btnStart);
  // The show state alone is not enough: while the tween is set, the window may still be moving,
  // and centres worked out from it would not match a later picture or click.
  ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
  // The click left the pointer where START was, and a slot under it could be drawn in another look
  // than its resting one.
  moveAway();
  const auto slotsShot = keep("e2e-02-slots.png");
  ASSERT_EQ(title->m_profilesButtons.size(), 3u);
  // The probe sits 250 left of each slot's centre. The restart case looks at the same place for
  // "SlotGame", so this spot is what tells a blank slot from a used one.
  for (const auto& slot : title->m_profilesButtons)
    EXPECT_GT(artShare(*slotsShot, shifted(centreOnStage(slot->btnWnd), -250, 0), "SlotNewGame", 10), 0.5)
        << "NEW GAME at " << centreOnStage(slot->btnWnd).x << ", " << centreOnStage(slot->btnWnd).y;
  EXPECT_TRUE(legible(*slotsShot, title->m_spWndProfiles)) << "the slots";
  click(title->m_profilesButtons[0]->btnWnd);
  ASSERT_TRUE(runUntil([&] { return topAs<ScreenMap>() && settled(); }));
  // Slot files count from 1 and the buttons from 0, so button 0 writes the file of slot 1.
  EXPECT_TRUE(fs::exists(slotFile(1))) << "the new game is saved at once";
  auto map = topAs<ScreenMap>();
  // A view without a parent is not on display, so the parent tells when the marker has been put on
  // the map. The frames after it let the marker be drawn before the picture is taken.
  ASSERT_TRUE(runUntil([&] { return map->m_flags[0]->flagNew->get_parent() != nullptr; }));
  stage->runFrames(2, FRAME_MS);
  const auto mapShot = keep("e2e-03-map.png");
  EXPECT_EQ(textOf(map->m_txtXP), "0 / 300");
  EXPECT_EQ(textOf(map->m_txtRank), "RANK  1");
  EXPECT_TRUE(showsText(*mapShot, map->m_txtRank));
  EXPECT_GT(artShare(*mapShot, centreOnStage(map->m_flags[0]->flagNew), "FlagNew", 4), 0.2) << "the marker";
  // The flag's object exists for a level that is not open too; only its root's place on the
  // display differs. The same check is turned round once level 1 is won.
  EXPECT_FALSE(map->m_flags[1]->root->get_parent()) << "level 2 not yet";

  click(map->m_flags[0]->btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  const auto levelShot = keep("e2e-04-level.png");
  EXPECT_TRUE(showsButton(*levelShot, map->m_btnStartDay, "ButtDay"));
  // showsButton appends "_up" to the art's name, so it cannot look for a disabled button; the
  // share of the disabled picture is measured directly.
  EXPECT_GT(artShare(*levelShot, centreOnStage(map->m_btnStartNight->get_image()), "ButtNight_disabled", 20),
            0.3)
      << "night locked";
  EXPECT_TRUE(legible(*levelShot, map->m_spWndInfo)) << "the level window";
  click(map->m_btnStartDay->get_image());
  // The mission is looked for anywhere on the stack, not just on top, because another screen may
  // open over it. The wait also covers missionApp, which is dereferenced right after.
  ASSERT_TRUE(runUntil([&] {
    auto mission = onStack<ScreenMission>();
    return mission && mission->missionApp && settled();
  }));
  auto mission = onStack<ScreenMission>();
  auto controller = mission->missionApp;
  const auto spawner = controller->mission->get_spawner();
  const int waves = spawner->get_wavesLimit();
  // Taken before the auto-player's first move, this is the map without its towers; the tower check
  // in the loop compares against it.
  const auto before = stage->capture();

  // Level 1 played by the auto-player at the HUD's fast speed; whatever
  // opens over the mission is closed with Escape. Midway Escape opens the
  // pause menu and Escape resumes.
  autoplay::SimplePlayer player;
  int shotAt = -1;
  bool shot = false;
  bool paused = false;
  const int frameLimit = 40000;
  // Each pass acts on the top screen and then runs one frame. The limit keeps a mission that never
  // ends from hanging the case, and the check for the results screen after the loop tells the two
  // endings apart.
  for (int frames = 0; frames < frameLimit && !topAs<ScreenStatistic>(); ++frames) {
    // The auto-player acts only while the mission is on top. A screen above it gets Escape once it
    // is ready; until then the passes just run frames so that it can finish opening.
    if (top() == mission) {
      player.play(*controller);
      // Fast speed waits for the first wave, and as it is tested on each such pass, it is switched
      // on again if something turns it off.
      if (!controller->isGameFastSpeedOn() && player.firstWaveStarted) controller->enableFastSpeed(true);
    } else if (top()->state == app::GameScreen::STATE_READY) {
      stage->injectKey(false, KEY_ESCAPE);
    }
    stage->runFrames(1, FRAME_MS);
    // The first towers, a little after they were built.
    if (shotAt < 0 && player.towersBuilt >= 2) shotAt = frames + 20;
    // If the second tower is counted in pass 500, shotAt becomes 520 and the picture is taken in
    // that pass, or in the first later one with the mission on top. The flag keeps it to one
    // picture.
    if (!shot && shotAt >= 0 && frames >= shotAt && top() == mission) {
      shot = true;
      const auto missionShot = keep("e2e-05-mission.png");
      const auto& tower = *player.towers().front();
      // The tower's position counts map tiles, so the tile side turns it into a point of the map
      // view, which is then carried to the stage.
      const Point towerAt = onStage(controller->mapView->image->localToGlobal(
          {tower.x * mission::MapView::MAP_TILE_SIDE, tower.y * mission::MapView::MAP_TILE_SIDE}));
      // The square holds 16 by 16 pixels, so at least 77 of the 256 must differ from the first
      // picture.
      EXPECT_GT(changedShare(*before, *missionShot, towerAt, 8), 0.3) << "a tower stands on its spot";
      EXPECT_GT(artShare(*missionShot, {1024 - 20, 400}, "RightPanelClass", 6), 0.5)
          << "the HUD's right panel";
    }
    // The division drops the remainder: of 15 waves, the pause comes once the index reaches 7. The
    // flag is set first, so the block runs once.
    if (!paused && top() == mission && spawner->get_curWaveIndex() >= waves / 2) {
      paused = true;
      stage->injectKey(false, KEY_ESCAPE);
      auto menu = readyTop<ScreenMissionMenu>();
      ASSERT_TRUE(menu) << "Escape opens the pause menu";
      const auto pauseShot = keep("e2e-06-pause.png");
      EXPECT_TRUE(showsButton(*pauseShot, menu->m_btnResume, "StandardLargeButton"));
      EXPECT_TRUE(showsButton(*pauseShot, menu->m_btnRestart, "MissionMenuButtonRestart"));
      EXPECT_TRUE(showsButton(*pauseShot, menu->m_btnQuit, "MissionMenuButtonQuit"));
      // The same menu class serves as the map's options window, where it is the other way round:
      // OK shows and Resume is hidden.
      EXPECT_FALSE(menu->m_btnOk->get_image()->get_visible());
      EXPECT_TRUE(legible(*pauseShot, menu->m_spWnd)) << "the pause window";
      EXPECT_EQ(menu->m_btnResume->get_text(), "Resume");
      EXPECT_EQ(menu->m_btnRestart->get_text(), "Restart");
      EXPECT_EQ(menu->m_btnQuit->get_text(), "QUIT");
      // The three captions are set in one case: capitals reach the top band
      // of a caption's ink all along the word, where lower-case letters would
      // leave all but the first short of it.
      for (const auto& button : {menu->m_btnResume, menu->m_btnRestart, menu->m_btnQuit}) {
        // The strings just checked differ in case, "Resume" beside "QUIT", so only the drawn
        // pixels can show that the captions look alike. The ink is found by the field's own text
        // colour, within a tolerance of 24.
        const auto field = button->txtFaceUp;
        const auto box = field->getBounds(field.get());
        const Point from = textOnStage(field->localToGlobal({box.x, box.y}));
        const Point to = textOnStage(field->localToGlobal({box.x + box.width, box.y + box.height}));
        const std::uint32_t ink = static_cast<std::uint32_t>(field->get_textFormat()->color) & 0xFFFFFF;
        const auto inked = [&](int x, int y) {
          return hud::test::capture::nearRgb(pauseShot->getPixel32(x, y), ink, 24);
        };
        // The two limits start crossed, top at the field's lower edge and bottom at its upper one.
        // The first inked pixel sets both, and a field without ink leaves them crossed for the
        // ASSERT to catch.
        int top = static_cast<int>(to.y), bottom = static_cast<int>(from.y);
        for (int y = static_cast<int>(from.y); y < to.y; ++y)
          for (int x = static_cast<int>(from.x); x < to.x; ++x)
            if (inked(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
        ASSERT_LT(top, bottom) << button->get_text() << ": no ink";
        int columns = 0, tall = 0;
        // Only columns with ink count, so gaps between letters do not matter. A column is tall if
        // its ink enters the top quarter: for ink from row 100 to 120, that is rows 100 to 104.
        for (int x = static_cast<int>(from.x); x < to.x; ++x) {
          bool any = false, high = false;
          for (int y = top; y <= bottom; ++y)
            if (inked(x, y)) any = true, high = high || y < top + (bottom - top) / 4;
          columns += any, tall += high;
        }
        EXPECT_GT(tall, columns / 2) << button->get_text() << ": " << tall << " of " << columns
                                     << " columns of ink reach the capitals' height";
      }
      stage->injectKey(false, KEY_ESCAPE);
      ASSERT_TRUE(runUntil([&] { return top() == mission; }, 60)) << "Escape resumes";
      // The pointer still holds the menu after it has left the stack, so its disposal can be
      // asked.
      EXPECT_TRUE(menu->get_disposed());
    }
  }
  // Without this, a run that never reached the pause would skip all the menu's checks and still
  // pass.
  EXPECT_TRUE(paused);
  ASSERT_TRUE(topAs<ScreenStatistic>()) << "level 1 did not end in " << frameLimit << " frames";
  auto results = topAs<ScreenStatistic>();
  EXPECT_EQ(results->m_ms->levelWave, waves) << "the last wave";
  ASSERT_TRUE(runUntil([&] { return results->m_btnOk && results->m_btnOk->get_image()->get_visible(); }));
  stage->runFrames(10, FRAME_MS);
  const auto resultsShot = keep("e2e-07-results.png");
  EXPECT_EQ(results->m_elems.back().textLeft ? 1 : 0, 1);
  EXPECT_TRUE(showsButton(*resultsShot, results->m_btnOk, "ScrTitleStartButton")) << "OK";
  EXPECT_TRUE(showsButton(*resultsShot, results->m_btnHelp, "buttonRoundHelpClass")) << "help";
  EXPECT_GT(artShare(*resultsShot, {512 - 120, 60}, "HeaderAnimVictory", 10), 0.5) << "Victory";
  EXPECT_LT(artShare(*resultsShot, {512, 80}, "HeaderAnimDefeat", 20), 0.3) << "not the defeat's header";
  EXPECT_TRUE(legible(*resultsShot, results->m_spWnd)) << "the results";

  {
    // The profile is read back from its file, not taken from the running game, so this proves the
    // result was saved. Levels count from 0 in the key, so level 1 is 0.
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
  // The map counts the shown experience up from prevXP; the text and the bar are final only when
  // the two values meet.
  ASSERT_TRUE(runUntil([&] { return game().profile->prevXP == game().profile->get_xp(); }, 600));
  stage->runFrames(30, FRAME_MS);
  const auto afterShot = keep("e2e-08-map-after.png");
  EXPECT_NE(textOf(map->m_txtXP), "0 / 300");
  EXPECT_TRUE(map->m_flags[1]->root->get_parent()) << "level 2's flag";
  EXPECT_TRUE(showsRankBar(*afterShot, *map)) << "the new experience";

  // SKILLS: the three trees and the free points; Escape leaves.
  click(map->m_btnSkills->get_image());
  auto skills = readyTop<ScreenSkills>();
  ASSERT_TRUE(skills);
  const auto skillsShot = keep("e2e-09-skills.png");
  EXPECT_EQ(textOf(skills->m_txtFreePoints), std::to_string(game().profile->getFreeSkillPoints()));
  EXPECT_NE(textOf(skills->m_txtFreePoints), "0");
  for (const auto* tree : {&skills->m_iconsOrc, &skills->m_iconsUndead, &skills->m_iconsDemon}) {
    ASSERT_FALSE(tree->empty());
    const Point icon = onStage(tree->front()->root->localToGlobal({40, 40}));
    EXPECT_NE(skillsShot->getPixel32(static_cast<int>(icon.x), static_cast<int>(icon.y)) & 0xFFFFFF,
              0x2A2A38u)
        << "an icon, not the back";
  }
  stage->injectKey(false, KEY_ESCAPE);
  // The top must be the very map object held here, since the steps below go on using its buttons.
  ASSERT_TRUE(runUntil([&] { return top() == map && settled(); }, 120));

  // BADGES, the right arrow: the second page with both arrows; Escape leaves.
  click(map->m_btnBadges->get_image());
  auto badges = readyTop<ScreenBadges>();
  ASSERT_TRUE(badges);
  click(badges->m_btnRight);
  stage->runFrames(3, FRAME_MS);
  const auto badgesShot = keep("e2e-10-badges.png");
  // Pages count from 0, so the second is 1, and the container stands one layout width, 1024, to
  // the left.
  EXPECT_EQ(badges->m_scroller->get_pageX(), 1);
  EXPECT_EQ(badges->m_container->get_x(), -1024);
  EXPECT_TRUE(showsButton(*badgesShot, badges->m_btnLeft, "BadgesScrollButtonLeft"));
  EXPECT_TRUE(showsButton(*badgesShot, badges->m_btnRight, "BadgesScrollButtonRight"));
  stage->injectKey(false, KEY_ESCAPE);
  ASSERT_TRUE(runUntil([&] { return top() == map && settled(); }, 120));

  // The options window of the map: FULLSCREEN, OK; then 1024x768, OK.
  const fs::path config = userFolder() / "kx5-config.sav";
  // With the old file gone, the check near the end can pass only if the options window wrote it
  // anew.
  fs::remove(config);
  click(map->m_btnSettings->get_image());
  auto menu = readyTop<ScreenMissionMenu>();
  ASSERT_TRUE(menu);
  const auto optionsShot = keep("e2e-11-options.png");
  EXPECT_EQ(menu->resolution_combo_->get_text(), "1024x768 (WINDOWED)");
  EXPECT_TRUE(showsButton(*optionsShot, menu->m_btnOk, "StandardLargeButton"));
  EXPECT_TRUE(showsButton(*optionsShot, menu->m_btnQuitGame, "MissionMenuButtonQuitGame"));
  EXPECT_EQ(menu->m_btnQuitGame->get_text(), "QUIT GAME");
  EXPECT_FALSE(menu->m_btnResume->get_image()->get_visible());
  EXPECT_TRUE(legible(*optionsShot, menu->m_spWnd)) << "the options";
  click(menu->resolution_combo_);
  stage->runFrames(2, FRAME_MS);
  ASSERT_EQ(menu->m_resolutionButtons.front()->get_text(), "FULLSCREEN");
  click(menu->m_resolutionButtons.front());
  stage->runFrames(2, FRAME_MS);
  // The mode changes as soon as the entry is picked, before OK is clicked.
  EXPECT_TRUE(stage->isFullScreen());
  click(menu->m_btnOk);
  ASSERT_TRUE(runUntil([&] { return top() == map; }, 60));
  stage->runFrames(5, FRAME_MS);
  const auto fullShot = keep("e2e-12-fullscreen.png");
  EXPECT_EQ(fullShot->width(), 1920);
  EXPECT_EQ(fullShot->height(), 1080);
  // The map scaled to the height and centred between sides of dark wood
  // planks (not bare black), its buttons at the window's edges: the stage
  // is 1366 x 768, shown 1080 / 768 times larger.
  for (const int x : {100, 1820}) {
    EXPECT_GT(brightness(fullShot->getPixel32(x, 500)), 30) << x;
    EXPECT_LT(brightness(fullShot->getPixel32(x, 500)), 140) << x;
  }
  EXPECT_FALSE(isDark(fullShot->getPixel32(960, 500)));
  const double scale = stage->scale();
  EXPECT_DOUBLE_EQ(scale, 1080.0 / 768.0);
  // In full screen the picture is in window pixels while views still give stage points, so probes
  // are multiplied by 1.40625: stage point 640, 384 is pixel 900, 540. Clicks stay in stage units.
  const auto inPixels = [scale](const Point& p) { return Point{p.x * scale, p.y * scale}; };
  const Point quit = inPixels(centreOnStage(map->m_btnQuit->get_image()));
  const Point grimoralia = inPixels(centreOnStage(map->m_btnGrimoralia->get_image()));
  EXPECT_LT(quit.x, 100);
  EXPECT_GT(grimoralia.x, 1800);
  EXPECT_GT(artShare(*fullShot, quit, "ButtonQuit_up"), 0.3);
  EXPECT_GT(artShare(*fullShot, grimoralia, "GrimoraliaButton_up"), 0.3);

  click(map->m_btnSettings->get_image());
  menu = readyTop<ScreenMissionMenu>();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->resolution_combo_->get_text(), "FULLSCREEN");
  click(menu->resolution_combo_);
  stage->runFrames(2, FRAME_MS);
  ASSERT_EQ(menu->m_resolutionButtons.back()->get_text(), "1024x768 (WINDOWED)");
  click(menu->m_resolutionButtons.back());
  stage->runFrames(2, FRAME_MS);
  EXPECT_FALSE(stage->isFullScreen());
  click(menu->m_btnOk);
  ASSERT_TRUE(runUntil([&] { return top() == map; }, 60));
  stage->runFrames(2, FRAME_MS);
  EXPECT_EQ(stage->capture()->width(), 1024);

  // What the options wrote: the window's configuration and the settings.
  ASSERT_TRUE(fs::exists(config));
  // Each default is a value the check rejects, so a key absent from the configuration fails
  // instead of passing unnoticed.
  EXPECT_EQ(app::Main::config.value("width", 0), 1024);
  EXPECT_FALSE(app::Main::config.value("full_screen", true));
  bool settings = false;
  // The search goes through subfolders and accepts any name containing the text, so it does not
  // depend on where the file lies or on its ending.
  for (const auto& entry : fs::recursive_directory_iterator(userFolder()))
    settings = settings || entry.path().filename().string().find("kx5_settings") != std::string::npos;
  EXPECT_TRUE(settings) << "the settings file";
}

TEST_F(WholeGame, RestartKeepsTheProgress) {
  // Checked before the game starts, so the file can only come from an earlier run. This case does
  // not empty the folder and stops here when run alone on a fresh one.
  ASSERT_TRUE(fs::exists(slotFile(1))) << "the first case saves slot 1";
  auto title = openTitle();
  ASSERT_TRUE(title);
  click(title->m_btnStart);
  ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
  moveAway();
  const auto slotsShot = keep("e2e-13-restart-slots.png");
  ASSERT_EQ(title->m_profilesButtons.size(), 3u);
  const auto& slot = *title->m_profilesButtons[0];
  EXPECT_GT(artShare(*slotsShot, shifted(centreOnStage(slot.btnWnd), -250, 0), "SlotGame", 10), 0.5)
      << "slot 1 holds a game";
  EXPECT_GT(artShare(*slotsShot, shifted(centreOnStage(title->m_profilesButtons[1]->btnWnd), -250, 0),
                     "SlotNewGame", 10),
            0.5);
  EXPECT_TRUE(legible(*slotsShot, title->m_spWndProfiles)) << "the slots with a game";
  click(slot.btnWnd);
  ASSERT_TRUE(runUntil([&] { return topAs<ScreenMap>() && settled(); }));
  auto map = topAs<ScreenMap>();
  const auto& profile = *game().profile;
  EXPECT_GT(profile.get_xp(), 0);
  // Compared without the wait the first case needs: the loaded profile must already have both
  // values equal.
  EXPECT_EQ(profile.prevXP, profile.get_xp()) << "no count-up after a restart";
  stage->runFrames(30, FRAME_MS);
  const auto mapShot = keep("e2e-14-restart-map.png");
  EXPECT_EQ(map->m_flags[1]->root->get_parent() != nullptr, true) << "level 2 is open";
  EXPECT_NE(textOf(map->m_txtXP), "0 / 300");
  EXPECT_TRUE(showsRankBar(*mapShot, *map));
}

}  // namespace
}  // namespace gui::e2e
