/*
 * Checks the map screen: its flags and stars, the experience bar, the level window, its messages
 * and signals, and its fit to a wide window. Tests put level results and experience into the
 * fixture's profile first, then openMap() goes through the title and the fade, and the map shows
 * what the profile holds. After that they step frames, click or call handlers directly, and read
 * the views, the sounds, the signals and the profile saved on disk. Many waits matter, because
 * flags appear, the window opens and the experience counts up over several frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "FrontEndFixture.h"
#include "app/base/GlobalRes.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMessage.h"
#include "gui/ScreenTitle.h"
#include "progress/LevelData.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "progress/XPConverter.h"
#include "render/RenderLayerNME.h"
#include "text/TextRes.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

using veltmark::graphic::IVltAnimation;

// Gives -1 for a view that is no animation, so a wrong view fails the comparison instead of ending
// the test with an exception.
int frameOf(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
  auto* animation = dynamic_cast<IVltAnimation*>(view.get());
  return animation ? animation->get_currentFrame() : -1;
}

// A view that is no animation counts as not playing.
bool playingOf(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
  auto* animation = dynamic_cast<IVltAnimation*>(view.get());
  return animation && animation->get_playing();
}

class Map : public test::FrontEnd {
 protected:
  void SetUp() override {
    FrontEnd::SetUp();
    profile = veltmark::core::create<progress::Profile>(true);
    profile->path = "kx5_profile1";
  }
  void TearDown() override {
    FrontEnd::TearDown();
    if (profile) profile->dispose();
  }

  // Writes the result straight into the profile, without saving it. The index starts at 0 while
  // flag() counts from 1, and a result of n stars shows as frame n + 1: setDay(2, 2) makes flag(3)
  // show its day stars on frame 3.
  void setDay(int index, int result) { level(index, "day")->m_result = result; }
  void setNight(int index, int result) { level(index, "night")->m_result = result; }
  std::shared_ptr<progress::LevelData> level(int index, const char* mode) const {
    return profile->levelsStats->getLevelData(progress::LevelsStat::getKey(index, mode));
  }

  // From the title, through the fade, to the map of the profile; the map has
  // been built and stepped once by the fade.
  void openMap() {
    start();
    ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
    // Cleared before the map is asked for, not after it is up, so that the sounds of the map's
    // first frames are still counted.
    sounds->plays.clear();
    game->onScreenTitleStart(profile);
    // Looks through the whole pool and not just at the top, as the map may already have pushed a
    // message over itself.
    ASSERT_TRUE(stepUntil([&] { return findMap() && !game->transitionOn; }));
    map = findMap();
  }
  std::shared_ptr<ScreenMap> findMap() const {
    for (const auto& screen : game->screenManager->m_screensPool) {
      if (auto found = std::dynamic_pointer_cast<ScreenMap>(screen)) return found;
    }
    return nullptr;
  }
  int count(int id) const {
    const auto ids = sounds->ids();
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
  }
  // levelNumber starts at 1; a 0 would turn into a huge index.
  FlagElem& flag(int levelNumber) const { return *map->m_flags[static_cast<std::size_t>(levelNumber - 1)]; }
  // A view is shown on a flag when the flag's root is its parent; the visible property is not
  // looked at.
  bool on(const std::shared_ptr<veltmark::graphic::VltViewObject>& view, const FlagElem& f) const {
    return view->get_parent() == f.root.get();
  }
  // Reads a separate copy from disk, so it proves what was saved and not what is in memory. The
  // caller disposes it.
  std::shared_ptr<progress::Profile> saved() const {
    return progress::ProfileHelper::loadProfile("kx5_profile1");
  }

  std::shared_ptr<progress::Profile> profile;
  std::shared_ptr<ScreenMap> map;
};

// With a new profile only level 1 is open. Announcing it sets its day result to 0, which stands
// for open but not yet played, and saves the profile.
TEST_F(Map, ANewLevelIsAnnouncedSavedAndAppearsThenStandsWithItsMarker) {
  openMap();
  FlagElem& first = flag(1);
  EXPECT_EQ(level(0, "day")->m_result, 0);
  EXPECT_TRUE(std::filesystem::exists(slotFile(1)));
  EXPECT_EQ(count(media::soundNumber(ScreenMap::SND_FLAG_SHOWN)), 1);
  EXPECT_TRUE(on(first.flagAppear, first));
  EXPECT_FALSE(first.btnFlag->get_image()->get_parent());
  for (int n = 2; n <= 24; ++n) EXPECT_FALSE(flag(n).root->get_parent()) << n;

  // The appear animation plays to its last frame, then the button replaces
  // it, and the marker comes one frame later.
  ASSERT_TRUE(stepUntil([&] { return !on(first.flagAppear, first); }, 100));
  EXPECT_TRUE(on(first.btnFlag->get_image(), first));
  EXPECT_FALSE(first.flagNew->get_parent());
  step();
  EXPECT_TRUE(on(first.flagNew, first));
  // Counted again after the animation, to show that the announcement is not repeated on later
  // frames.
  EXPECT_EQ(count(media::soundNumber(ScreenMap::SND_FLAG_SHOWN)), 1);
}

// Three won days open level 4. Its result is already 0, so the map takes it as announced and plays
// neither the sound nor the appear animation.
TEST_F(Map, FlagsShowTheirLevelsState) {
  setDay(0, 3);
  setDay(1, 3);
  setDay(2, 2);
  setDay(3, 0);  // announced in an earlier visit
  setNight(0, 1);
  openMap();
  EXPECT_EQ(count(media::soundNumber(ScreenMap::SND_FLAG_SHOWN)), 0);
  // Level 4: button and marker at once, without the appear animation.
  EXPECT_TRUE(on(flag(4).btnFlag->get_image(), flag(4)));
  EXPECT_TRUE(on(flag(4).flagNew, flag(4)));
  EXPECT_FALSE(flag(4).flagAppear->get_parent());
  // Level 3: two stars by day (frame 3), night open and unplayed: its stars
  // are shown stopped, no frame set.
  EXPECT_EQ(frameOf(flag(3).flagDayStars), 3);
  EXPECT_TRUE(on(flag(3).flagNightStars, flag(3)));
  EXPECT_FALSE(playingOf(flag(3).flagNightStars));
  EXPECT_FALSE(flag(3).flagNew->get_parent());
  // Level 1: night played with one star.
  EXPECT_EQ(frameOf(flag(1).flagNightStars), 2);
  EXPECT_FALSE(flag(5).root->get_parent());
}

// One won level does not finish the first chapter, so the night stays closed and its stars are not
// attached at all.
TEST_F(Map, ADayWinWithNightClosedShowsOnlyDayStars) {
  setDay(0, 2);
  openMap();
  EXPECT_EQ(frameOf(flag(1).flagDayStars), 3);
  EXPECT_FALSE(flag(1).flagNightStars->get_parent());
  EXPECT_FALSE(flag(1).flagNew->get_parent());
}

TEST_F(Map, TheNightLevelMessageIsAskedForOnceWhenTheFirstChapterIsDone) {
  // One star on each of the three levels is enough to finish the chapter.
  for (int i = 0; i < 3; ++i) setDay(i, 1);
  openMap();
  auto message = topAs<ScreenMessage>();
  ASSERT_TRUE(message) << "pushed over the map";
  EXPECT_EQ(message->m_txtCaption, "NIGHT MODE UNLOCKED!");
  // Sixty more frames give the map time to ask again; the count then covers the whole pool, so a
  // second message under the first would be found too.
  step(60);
  int messages = 0;
  for (const auto& screen : game->screenManager->m_screensPool)
    messages += std::dynamic_pointer_cast<ScreenMessage>(screen) ? 1 : 0;
  EXPECT_EQ(messages, 1);
}

TEST_F(Map, TheExperienceCountsUpEnteringARankWithItsSoundAndIsSavedOnArrival) {
  // prevXP is the value on show, which runs after the real one. 420 is the 300 of rank 1 and 120
  // of rank 2, so the count crosses one rank border.
  profile->set_xp(420);
  profile->prevXP = 0;
  openMap();
  std::vector<int> shown{profile->prevXP};
  // The bound of 200 entries ends the loop if the count stalls, and the check of the last value
  // then fails.
  while (profile->prevXP != profile->get_xp() && shown.size() < 200) {
    step();
    shown.push_back(profile->prevXP);
  }
  // 6 a frame through rank 1 (span 300), 8 through rank 2 (span 400).
  EXPECT_EQ(shown[1] - shown[0], 6);
  // The first value in rank 2. From 0, fifty steps of 6 land on 300, and fifteen steps of 8 then
  // land on 420.
  const auto rank2 = std::find_if(shown.begin(), shown.end(), [](int xp) { return xp >= 300; });
  ASSERT_NE(rank2, shown.end());
  EXPECT_EQ(*(rank2 + 1) - *rank2, 8);
  EXPECT_EQ(shown.back(), 420);
  step(2);
  EXPECT_EQ(count(103), 1) << "one rank-up sound";
  // Both figures are totals since the start: rank 2 ends at 300 + 400 = 700, not at its own span
  // of 400.
  EXPECT_EQ(map->m_txtXP->get_text(), "420 / 700");
  EXPECT_EQ(map->m_txtRank->get_text(), "RANK  2");
  const auto onDisk = saved();
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->prevXP, 420);
  onDisk->dispose();
  // Three skill points for rank 2, shown with their art.
  EXPECT_EQ(map->m_txtFreePoints->get_text(), "3");
  EXPECT_TRUE(map->m_anFreePoints->get_visible());
}

TEST_F(Map, TheStepIntoTheTopRankSoundsOnceAndLeavesTheBarFull) {
  const std::int32_t top = progress::XPConverter::getXpByRank(progress::XPConverter::getMaxRank());
  profile->set_xp(top);
  // Starts 100 short of the top rank, so the step into it happens while the map is shown. There is
  // no next goal then, and the text carries (MAX) in its place.
  profile->prevXP = top - 100;
  openMap();
  step(5);
  EXPECT_EQ(profile->prevXP, top);
  EXPECT_EQ(count(103), 1);
  EXPECT_EQ(map->m_bmpRankProgress->get_scaleX(), 1.0);
  EXPECT_EQ(map->m_txtXP->get_text(), ScreenMap::formatNumber(std::to_string(top)) + " (MAX)");
}

TEST_F(Map, NoFreePointsHideTheMarker) {
  openMap();
  EXPECT_FALSE(map->m_txtFreePoints->get_visible());
  EXPECT_FALSE(map->m_anFreePoints->get_visible());
}

// Needs no front end, as the function works on text alone. Spaces are set from the right, so
// 1234567 becomes 1 234 567, while 123456 gets no space in front and an empty text stays empty.
TEST(MapFormatNumber, GroupsOfThreeFromTheRight) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"0", "0"},
                                                       {"999", "999"},
                                                       {"1000", "1 000"},
                                                       {"12345", "12 345"},
                                                       {"123456", "123 456"},
                                                       {"1234567", "1 234 567"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(ScreenMap::formatNumber(in), out) << in;
}

TEST_F(Map, OpenlevelWinsTheLevelsAndTheNextIsAnnouncedOnTheNextFrame) {
  openMap();
  // Lets the flag of level 1 finish appearing, so the sound cleared next cannot be mixed up with
  // that of level 6.
  step(40);
  sounds->plays.clear();
  EXPECT_FALSE(map->processCommand("openlevel", "x"));
  step();
  EXPECT_EQ(level(0, "day")->m_result, 0) << "a text that is not a number opens nothing";
  // The number is a count of levels: 5 wins the indexes 0 to 4, by day and by night, with three
  // stars each.
  map->processCommand("openlevel", "5");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(level(i, "day")->m_result, 3) << i;
    EXPECT_EQ(level(i, "night")->m_result, 3) << i;
  }
  // Read before the next step, so the command itself must have saved the profile.
  const auto onDisk = saved();
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->levelsStats->getLevelStars(4, "night"), 3);
  onDisk->dispose();
  // Level 6, index 5, is announced only in this frame. Levels 2 to 5 were won without being
  // announced, so they skip the appear animation and show frame 4 for their three stars.
  step();
  EXPECT_EQ(level(5, "day")->m_result, 0);
  EXPECT_TRUE(on(flag(6).flagAppear, flag(6)));
  EXPECT_EQ(count(media::soundNumber(ScreenMap::SND_FLAG_SHOWN)), 1);
  for (int n = 2; n <= 5; ++n) {
    EXPECT_FALSE(flag(n).flagAppear->get_parent()) << n;
    EXPECT_EQ(frameOf(flag(n).flagDayStars), 4) << n;
  }
}

TEST_F(Map, EscapeClosesTheLevelWindowOrAsksForTheSettings) {
  openMap();
  int settings = 0;
  // Counts the requests beside the application's own slot, which still opens the options window.
  map->signalScreenSettings.addSlot(veltmark::signal::VltSlot<>::closure([&] { ++settings; }));
  key(27);
  EXPECT_EQ(settings, 1);
  key(27);  // closes the options window the application opened
  EXPECT_EQ(settings, 1);
  // The flag of level 1 must finish its appear animation first, since its button is attached only
  // then and could not be clicked before.
  step(40);
  click(flag(1).btnFlag->get_image());
  EXPECT_TRUE(map->renderLayer2->get_visible());
  // Waits for the opening to end, so that Escape meets a window at full size and the shrinking
  // below comes from the closing alone.
  ASSERT_TRUE(stepUntil([&] { return !map->m_tween; }));
  sounds->plays.clear();
  key(27);
  EXPECT_EQ(settings, 1);
  EXPECT_TRUE(map->m_hide);
  EXPECT_EQ(sounds->ids(), (std::vector<int>{101, 111}));
  step(2);
  EXPECT_LT(map->m_spTween->get_scaleX(), 1.0);
  // Escape again while closing: the closing starts over from full size.
  key(27);
  step();
  EXPECT_EQ(map->m_spTween->get_scaleX(), 1.0);
  // Once closed, the layer is hidden and the scale is back at 1, ready for the next opening.
  ASSERT_TRUE(stepUntil([&] { return !map->renderLayer2->get_visible(); }, 30));
  EXPECT_EQ(map->m_spTween->get_scaleX(), 1.0);
  EXPECT_FALSE(map->m_hide);
}

TEST_F(Map, TheLevelWindowShowsStarsNameDescriptionAndTheNightLock) {
  setDay(0, 3);
  setDay(1, 2);
  openMap();
  struct Case {
    int level;
    int dayFrame;
    bool nightOpen;
    std::string lock;
  };
  // Levels are counted from 1, and dayFrame is the day's result plus 1: level 2 has two stars, so
  // frame 3. The lock names the last mission of the level's group of three: 3 for level 2, 9 for
  // level 7, and 24 for level 24 itself.
  const Case cases[] = {{2, 3, false, "COMPLETE\nMISSION 3\nTO UNLOCK"},
                        {7, 1, false, "COMPLETE\nMISSION 9\nTO UNLOCK"},
                        {24, 1, false, "COMPLETE\nMISSION 24\nTO UNLOCK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    map->onClickFlag(flag(c.level).btnFlag.get(), 0, 0, 0);
    EXPECT_EQ(frameOf(map->m_anInfoPreview), c.level);
    // Each face of the button holds its own stars, so all of them must follow the level, or the
    // stars would change as the button is hovered or pressed.
    for (const auto& face : {map->m_startDayFaceUp, map->m_startDayFaceDown, map->m_startDayFaceOver,
                             map->m_startDayFaceDisable})
      EXPECT_EQ(frameOf(face), c.dayFrame);
    for (const auto& face : {map->m_startNightFaceUp, map->m_startNightFaceDisable})
      EXPECT_EQ(frameOf(face), 1);
    EXPECT_FALSE(map->m_btnStartNight->get_image()->get_enable());
    EXPECT_EQ(map->m_btnStartNight->get_image()->get_state(), veltmark::gui::VltButton::STATE_DISABLED);
    EXPECT_EQ(map->m_btnStartNight->get_text(), "");
    EXPECT_TRUE(map->m_spStartNightDisabled->get_visible());
    EXPECT_EQ(map->m_txtNightComplete->get_text(), c.lock);
    EXPECT_EQ(map->m_btnStartDay->get_text(), "START");
    EXPECT_EQ(map->m_txtHeader->get_text(),
              std::to_string(c.level) + ". " + text::TextRes::getLevelName(c.level - 1));
    const std::string description = map->m_txtInfo->get_text();
    ASSERT_FALSE(description.empty());
    EXPECT_EQ(description.back(), '\n');
    // The markers {1} and {2} must have been replaced by the time the text is shown.
    EXPECT_EQ(description.find("{1}"), std::string::npos);
    EXPECT_EQ(description.find("{2}"), std::string::npos);
  }
  EXPECT_EQ(map->m_txtHeader->get_text(), "24. " + text::TextRes::getLevelName(23));
}

TEST_F(Map, ANightOpenLevelStartsByNightAndTheStartButtonsTellTheTutorialFirst) {
  // Three won days open the night. Level 1 then has two stars by night, which shows as frame 3.
  for (int i = 0; i < 3; ++i) setDay(i, 3);
  setNight(0, 2);
  openMap();
  // Both signals write into one list, so the order between the tutorial and the map can be
  // checked, and not just that each was sent.
  std::vector<std::string> seen;
  profile->tutorialManager->signalMapPlayLevel.addSlot(
      veltmark::signal::VltSlot<std::int32_t, bool>::closure([&](std::int32_t n, bool day) {
        seen.push_back("tutorial " + std::to_string(n) + (day ? " day" : " night"));
      }));
  map->signalScreenMission.addSlot(veltmark::signal::VltSlot<std::int32_t, std::string>::closure(
      [&](std::int32_t n, std::string mode) { seen.push_back("map " + std::to_string(n) + " " + mode); }));
  map->onClickFlag(flag(1).btnFlag.get(), 0, 0, 0);
  EXPECT_TRUE(map->m_btnStartNight->get_image()->get_enable());
  EXPECT_EQ(map->m_btnStartNight->get_text(), "START");
  EXPECT_FALSE(map->m_spStartNightDisabled->get_visible());
  EXPECT_EQ(frameOf(map->m_startNightFaceUp), 3);
  map->onClickStartNight(nullptr, 0, 0, 0);
  map->onClickStartDay(nullptr, 0, 0, 0);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"tutorial 1 night", "map 1 night", "tutorial 1 day", "map 1 day"}));
}

TEST_F(Map, AWideWindowAnchorsTheButtonsToItsEdgesAndTheFooterSpansIt) {
  openMap();
  app::ScreenConst::screen_window_scale = 1080.0 / 768;
  // The window is centred on the 1024 by 768 stage: x is -(1920 - 1024) / 2 = -448 and y is -(1080
  // - 768) / 2 = -156. The scale is 1080 / 768 = 1.40625.
  app::ScreenConst::screen_window = {-(1920.0 - 1024) / 2, -(1080.0 - 768) / 2, 1920, 1080};
  game->resize();
  const double s = app::ScreenConst::screen_window_scale;
  const auto& window = app::ScreenConst::screen_window;
  const auto& layer = *map->renderLayer;
  // Turns a view's x inside the layer into a stage x; it fits only direct children of the layer.
  const auto global = [&](const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
    return layer.get_x() + view->get_x() * layer.get_scaleX();
  };
  EXPECT_NEAR(global(map->m_btnQuit->get_image()), window.x + 50 * s, 1e-6);
  EXPECT_NEAR(global(map->m_btnSettings->get_image()), window.x + 40 * s, 1e-6);
  // The space left of the layer in unscaled layout units, cut to a whole number. A layer 240 to
  // the right of the window's edge gives 240 / 1.40625 = 170.67, so the right-hand buttons move by
  // 170.
  const double margin = std::trunc((layer.get_x() - window.x) / s);
  EXPECT_EQ(map->m_btnGrimoralia->get_image()->get_x(), 950 + margin);
  EXPECT_EQ(map->m_btnSkills->get_image()->get_x(), 690 + margin);
  EXPECT_EQ(map->m_anFreePoints->get_x(), 712 + margin);
  const auto footer = layer.getChildByName("footer");
  ASSERT_TRUE(footer);
  // The footer is one percent wider than the window and begins half a percent to its left, so it
  // reaches past both edges: 1939.2 wide, from -457.6.
  EXPECT_NEAR(footer->get_width() * footer->get_scaleX(), window.width * 1.01, 1e-6);
  EXPECT_NEAR(footer->get_x(), window.x - window.width * 0.005, 1e-6);
}

TEST_F(Map, NoViewOfTheMapIsThePlaceholder) {
  setDay(0, 3);
  openMap();
  step(30);
  // Opens the level window, so that the second layer is searched with its content in place.
  map->onClickFlag(flag(1).btnFlag.get(), 0, 0, 0);
  EXPECT_FALSE(holdsNamed(*map->renderLayer, "UnknownClicpClass"));
  EXPECT_FALSE(holdsNamed(*map->renderLayer2, "UnknownClicpClass"));
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

TEST_F(Map, QuitFadesBackToTheTitleWithoutItsIntro) {
  openMap();
  step(5);
  click(map->m_btnQuit->get_image());
  ASSERT_TRUE(stepUntil([&] { return topAs<ScreenTitle>() && !game->transitionOn; }));
  EXPECT_TRUE(map->get_disposed());
  // The title goes straight to its menu instead of playing the intro again.
  EXPECT_EQ(topAs<ScreenTitle>()->m_show, ScreenTitle::SHOW_MENU);
  EXPECT_EQ(game->profile, profile) << "the profile stays current";
}

// Layout tables without their keys: every missing number reads 0, and the
// screens still build and step.
TEST_F(Map, TitleAndMapBuildFromEmptyLayoutTables) {
  // Puts the real tables back when the test ends, also when an ASSERT leaves it early; otherwise
  // later tests would build from the empty ones.
  struct Restore {
    ~Restore() { data::registerLayoutTables(); }
  } restore;
  // Replaced before start(), so that the title and the map are both built from the empty tables.
  app::GlobalRes::registerTable("SCREEN_TITLE", [] { return nlohmann::json::object(); });
  app::GlobalRes::registerTable("SCREEN_MAP", [] { return nlohmann::json::object(); });
  start();
  ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
  auto title = topAs<ScreenTitle>();
  ASSERT_TRUE(title);
  title->onClickStart(nullptr, 0, 0, 0);
  step(30);
  // The number of profile buttons does not come from the layout table, so all three are there.
  EXPECT_EQ(title->m_profilesButtons.size(), 3u);
  game->onScreenTitleStart(profile);
  ASSERT_TRUE(stepUntil([&] { return findMap() && !game->transitionOn; }));
  step(30);
  // The level window is built from the empty table as well; here it is enough that opening it and
  // stepping on does not fail.
  findMap()->onClickFlag(findMap()->m_flags[0]->btnFlag.get(), 0, 0, 0);
  step(30);
}

}  // namespace
}  // namespace gui
