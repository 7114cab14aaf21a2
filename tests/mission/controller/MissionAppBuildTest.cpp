// The controller's build and disposal over the mission fixture level.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ids/Flag.h"
#include "mission/controller/MissionAppFixture.h"
#include "mission/controller/MissionStandIns.h"
#include "veltmark/graphic/IVltTextField.h"

namespace mission::test {
namespace {

using BuildTest = MissionAppTest;

// Compares the whole request list, so a file asked for twice, left out or read out of turn fails
// the test.
TEST_F(BuildTest, ReadsTheNineFilesInOrderAndHangsTheMapPictureOnTheMapLayer) {
  MissionApp& app = build();
  const std::vector<std::string> expected = {
      "MapDefinition.xml",   "SpawnerDefs.xml", "Actors.xml",         "ActorsMapObjects.xml", "Spells.xml",
      "MissionSettings.xml", "maps/Map_1.xml",  "maps/Enemies_1.xml", "MapViewSettings.xml"};
  EXPECT_EQ(data->asked, expected);
  // Stops the test on a null view, since the next line reads through it.
  ASSERT_TRUE(app.mapView);
  EXPECT_EQ(app.mapView->image->get_parent(),
            dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(image.get()));
  // The HUD and then the hints, on the HUD's layer.
  ASSERT_EQ(imageHud->get_numChildren(), 2);
  EXPECT_EQ(imageHud->getChildAt(0), hud->get_picture());
  EXPECT_EQ(imageHud->getChildAt(1), hints->get_picture());
  EXPECT_TRUE(imageHud->get_visible());
  EXPECT_EQ(app.finalTime, 0);
  EXPECT_EQ(app.processCallNum, 1);
  EXPECT_EQ(app.m_gameSpeed, 1);
  EXPECT_FALSE(app.m_isNextAttackOn);
}

// Indices 21 to 23 are checked for how many decorations they get and where the first and last lie.
// Index 20, just below that range, and index 0 must get none.
TEST_F(BuildTest, TheLastThreeLevelsGetTheirDecorationsOnTheBackground) {
  const struct {
    std::int32_t levelIndex;
    std::size_t count;
    double firstX, firstY, lastX, lastY;
  } cases[] = {{21, 19, 416, 46, 647, 690},
               {22, 23, 226, 97, 571, 674},
               {23, 13, 189, 68, 636, 689},
               {0, 0, 0, 0, 0, 0},
               {20, 0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levelIndex);
    // Empties the record of bitmap ids so that the count covers this level alone: with the 19 of
    // index 21 still in it, index 22 would count 42 instead of 23.
    manager->bitmaps.clear();
    build(c.levelIndex);
    std::vector<std::string> decorations;
    for (const std::string& id : manager->bitmaps) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (id.rfind("gorund_8_Object", 0) == 0) decorations.push_back(id);
    }
    // The fatal check also guards front() and back() below, which need a list that isn't empty.
    ASSERT_EQ(decorations.size(), c.count);
    if (c.count != 0) {
      // Second objects first, then third ones; laid last on the background.
      EXPECT_EQ(decorations.front(), "gorund_8_Object2Class");
      EXPECT_EQ(decorations.back(), "gorund_8_Object3Class");
      auto& background = layer("background");
      const int n = background.get_numChildren();
      // Keeps the index n - count from going negative.
      ASSERT_GE(n, static_cast<int>(c.count));
      // The decorations are the last children of the layer, so with 19 of them the first sits at n
      // - 19 and the last at n - 1.
      const auto& first = background.getChildAt(n - static_cast<int>(c.count));
      const auto& last = background.getChildAt(n - 1);
      EXPECT_EQ(first->get_x(), c.firstX);
      EXPECT_EQ(first->get_y(), c.firstY);
      EXPECT_EQ(last->get_x(), c.lastX);
      EXPECT_EQ(last->get_y(), c.lastY);
    }
    controller->dispose();
  }
}

TEST_F(BuildTest, ThePrintScreenSwitchHidesTheHudLayerButBuildsAndStepsTheHud) {
  // The flag is static and outlives the test, so it is raised for the build alone. The layer
  // staying hidden after the reset shows that the build is what applied it.
  ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN = true;
  build();
  ids::Flag::DISABLE_LAYERS_FOR_PRINTSCREEN = false;
  EXPECT_FALSE(imageHud->get_visible());
  EXPECT_EQ(imageHud->get_numChildren(), 2);
  tick();
  EXPECT_EQ(hud->steps, 1);
}

TEST_F(BuildTest, OnlyANightMissionHasLightSpots) {
  MissionApp& day = build(0, "day");
  EXPECT_FALSE(day.m_lightSpots.has_value());
  EXPECT_FALSE(day.isNightMode());
  day.resize();
  // No "holes" entry stands between the two, because a day mission has no light spots to resize.
  EXPECT_EQ(log, (std::vector<std::string>{"hud", "hints"}));

  controller->dispose();
  log.clear();
  // Only "night" exactly is a night mission.
  MissionApp& nightCased = build(0, "Night");
  EXPECT_FALSE(nightCased.m_lightSpots.has_value());
  controller->dispose();
  MissionApp& night = build(0, "night");
  EXPECT_TRUE(night.m_lightSpots.has_value());
  EXPECT_TRUE(night.isNightMode());
}

TEST_F(BuildTest, ResizeGoesToTheHudThenTheHolesThenTheHints) {
  MissionApp& app = build(0, "night");
  // Drops what was logged so far, so that the comparison below sees the resize alone.
  log.clear();
  app.resize();
  EXPECT_EQ(log, (std::vector<std::string>{"hud", "holes", "hints"}));
}

TEST_F(BuildTest, TheHintsAreBuiltWithTheViewportAndTheMissionsThreeFactors) {
  // The bonuses are set before the build because the hints take their factors when they are built.
  // The 20 gives the 0.8 below, as 1 - 20/100. The three values differ, so a factor taken from the
  // wrong bonus shows.
  bonuses->setBonus(30, 20);
  bonuses->setBonus(31, 10);
  bonuses->setBonus(32, 40);
  MissionApp& app = build();
  ASSERT_TRUE(hints);
  ASSERT_NE(app.mapView->viewport, nullptr);
  EXPECT_EQ(hints->factors[0], app.mapView->viewport->width);
  EXPECT_EQ(hints->factors[1], app.mapView->viewport->height);
  // A recharge skill of 20 shortens the recharge the hints show, as it does the towers'.
  EXPECT_DOUBLE_EQ(hints->factors[2], 0.8);
  EXPECT_DOUBLE_EQ(hints->factors[2], app.mission->getFireRateFactor());
  EXPECT_DOUBLE_EQ(hints->factors[3], app.mission->getDamageBonus(false));
  EXPECT_DOUBLE_EQ(hints->factors[4], app.mission->getSearchRadiusFactor(false));
}

TEST_F(BuildTest, DisposalRunsInOrderOnceAndLeavesBothLayersEmptyButAlive) {
  MissionApp& app = build(0, "night");
  // This second owner keeps the mission alive after the controller lets go of it, so that its
  // disposed state can still be asked below.
  std::shared_ptr<Mission> mission = app.mission;
  // Proves that the slot was connected, without which finding none after disposal would mean
  // nothing.
  ASSERT_EQ(tutorial->signalLockCommand.numSlots(), 1u);
  log.clear();

  app.dispose();
  // The second call must change nothing: the log keeps its two entries and the HUD counts one
  // disposal.
  app.dispose();

  EXPECT_EQ(log, (std::vector<std::string>{"hud disposed", "hints disposed"}));
  EXPECT_EQ(hud->disposals, 1);
  EXPECT_TRUE(hud->signalsGoneAtDisposal);
  EXPECT_TRUE(hud->missionAliveAtDisposal);
  EXPECT_TRUE(mission->get_disposed());
  EXPECT_EQ(tutorial->signalLockCommand.numSlots(), 0u);
  EXPECT_FALSE(app.ref_tutorial);
  EXPECT_FALSE(app.mission);
  EXPECT_FALSE(app.mapView);
  EXPECT_FALSE(app.missionControl);
  EXPECT_FALSE(app.gameHint);
  EXPECT_FALSE(app.m_lightSpots.has_value());
  EXPECT_TRUE(app.signalLightSourceAdded.isDisposed());
  EXPECT_FALSE(app.def);
  EXPECT_EQ(image->get_numChildren(), 0);
  EXPECT_EQ(imageHud->get_numChildren(), 0);
  EXPECT_FALSE(image->get_disposed());
  EXPECT_FALSE(imageHud->get_disposed());
}

TEST_F(BuildTest, AFileTheDataManagerCannotSupplyFailsNamingIt) {
  const char* files[] = {"MapDefinition.xml",    "SpawnerDefs.xml",    "Actors.xml",
                         "ActorsMapObjects.xml", "Spells.xml",         "MissionSettings.xml",
                         "maps/Map_1.xml",       "maps/Enemies_1.xml", "MapViewSettings.xml"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    // A fresh data manager each round leaves exactly one file missing, not those of the earlier
    // rounds too.
    data = std::make_shared<RecordingDataManager>();
    data->missing.insert(file);
    try {
      build();
      // Reached only if the build did not throw.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      // The quotes are part of the search, so the message must hold the name whole and not as the
      // tail of a longer path.
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + file + "\""), std::string::npos)
          << error.what();
    }
    // A half-built controller still disposes cleanly.
    controller->dispose();
  }
}

// Takes the indices just outside 0 to 23. File numbers are one above the index, so 24 names Map_25
// and -1 names Map_0.
TEST_F(BuildTest, ALevelIndexOutsideTheCampaignFailsNamingItsMapFile) {
  const struct {
    std::int32_t levelIndex;
    const char* file;
  } cases[] = {{24, "maps/Map_25.xml"}, {-1, "maps/Map_0.xml"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levelIndex);
    data = std::make_shared<RecordingDataManager>();
    try {
      build(c.levelIndex);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << error.what();
    }
    // The data manager is not asked for a level that does not exist.
    for (const std::string& asked : data->asked) EXPECT_EQ(asked.find("maps/"), std::string::npos) << asked;
    controller->dispose();
  }
}

TEST_F(BuildTest, TheStandInsKeepTheSpeedUpModeAndTakeEveryCommand) {
  MissionApp::hudFactory = nullptr;
  MissionApp::hintsFactory = nullptr;
  MissionApp& app = build();
  ASSERT_TRUE(app.missionControl);
  ASSERT_TRUE(app.gameHint);
  EXPECT_EQ(imageHud->get_numChildren(), 2);
  app.set_speedUpType(1);
  EXPECT_EQ(app.get_speedUpType(), 1);
  app.set_speedUpType(0);
  EXPECT_EQ(app.get_speedUpType(), 0);
  // Even a command nobody knows is reported as handled.
  EXPECT_TRUE(app.processCommand("noSuchCommand", ""));
  tick(3);
  app.resize();
}

TEST_F(BuildTest, TheStandInMessageTextHasTheMessageLookInTheResourcesColour) {
  const struct {
    veltmark::tdengine::GameResource resource;
    int color;
  } cases[] = {{veltmark::tdengine::GameResource::MANA, 0x00CCFF},
               {veltmark::tdengine::GameResource::GOLD, 0xFFFF00},
               {veltmark::tdengine::GameResource::PREMIUM, 0xFFFFFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    const MissionApp::ViewPtr view = makeMessageText(*manager, c.resource);
    // The cast yields null if the view is no text field, which the next line catches.
    auto* field = dynamic_cast<veltmark::graphic::IVltTextField*>(view.get());
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->get_textFormat());
    EXPECT_EQ(field->get_textFormat()->font, "PT Sans");
    EXPECT_EQ(field->get_textFormat()->size, 21);
    EXPECT_EQ(field->get_textFormat()->color, c.color);
    EXPECT_EQ(view->get_width(), 120);
    EXPECT_EQ(field->get_filters().size(), 1u);
    view->dispose();
  }
  // A hook replaces the stand-in.
  MissionApp::ViewPtr made = manager->createSprite();
  // The hook captures a local by reference, so it must not outlive this test.
  MissionApp::messageTextFactory = [&](veltmark::graphic::IVltViewManager&,
                                       veltmark::tdengine::GameResource) { return made; };
  // The same pointer must come back, which shows that the hook's view is passed on as it is.
  EXPECT_EQ(makeMessageText(*manager, veltmark::tdengine::GameResource::GOLD), made);
  // The factory is static: left set, it would reach for the dead local when a later test makes a
  // message.
  MissionApp::messageTextFactory = nullptr;
}

}  // namespace
}  // namespace mission::test
