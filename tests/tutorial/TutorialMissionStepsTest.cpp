/*
 * Plays missions against the real manager and checks the steps for building (8), attacking (9),
 * letters (10) and the meteor spell (11). Each test first loads two of these as completed, so that
 * the other pair acts alone. A mission starts with the level's signal and then its layers; towers,
 * waves, letters, spells or a quit follow, and ticks let panels come, shrink and complete. Scripts
 * compare the end state, while the longer tests check markers, visibility and places along the
 * way.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "ids/SPELL_ID.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/steps/TutorialMission1BuildHere.h"
#include "tutorial/steps/TutorialMission1NewSpellMeteor.h"
#include "tutorial/steps/TutorialView.h"

namespace tutorial::test {
namespace {

using F = TutorialFixture;
using ids::SPELL_ID;

class TutorialMissionStepsTest : public TutorialFixture {
 protected:
  // Null once step 8 is completed, because the manager no longer holds it.
  std::shared_ptr<TutorialMission1BuildHere> buildHere() const {
    return std::dynamic_pointer_cast<TutorialMission1BuildHere>(manager->getTutorial(8));
  }
  // Which of the three markers stand.
  std::vector<bool> markersStanding() const {
    // Stays empty when step 8 is not live, which differs from three false entries for markers that
    // are gone.
    std::vector<bool> standing;
    if (const auto step = buildHere())
      for (const auto& marker : step->get_markers()) standing.push_back(marker && !marker->get_disposed());
    return standing;
  }
};

// A mission of the level started from the map: screen layer n, its map's
// message layer n + 100.
void mission(F& f, std::int32_t level, int n = 0, bool day = true) {
  // The level goes first because the layer signal does not carry it. The level is remembered: a
  // later missionLayer alone starts the same level again.
  f.playLevel(level, day);
  f.missionLayer(f.L(n), f.L(n + 100));
}

// Steps 10 and 11 completed: the build and attack steps alone.
const std::vector<std::int32_t> BUILD_ONLY = {10, 11};
// Steps 8 and 9 completed: the letter and spell steps alone.
const std::vector<std::int32_t> LETTER_ONLY = {8, 9};

// The completed lists begin with 10 and 11 from BUILD_ONLY, and steps finished in the run are
// added behind them. The lock reads 1 while panel 8 stands or shrinks and 0 once the step
// completes or is taken down. Level 2 gives 0 rather than -1, since a release is sent there
// although nothing was locked.
TEST_F(TutorialMissionStepsTest, ScriptedBuildAndAttack) {
  // The towers stand on the three marked spots, and the last argument is the count standing after
  // each. Step 8 hides on a count of exactly three; step 9 also comes on four.
  const auto three = [](F& f) { f.built(9, 9, 1), f.built(8, 11, 2), f.built(9, 13, 3); };
  // Waits of 14 ticks before an action let a panel come and settle; waits of 12 after it are just
  // enough for the panel to shrink and its step to complete.
  runScripts({
      {"level 1: the build panel on the next tick, the battle locked",
       [](F& f) { mission(f, 1), f.tick(); },
       {8},
       {10, 11},
       1,
       BUILD_ONLY},
      {"level 1 by night likewise",
       [](F& f) { mission(f, 1, 0, false), f.tick(); },
       {8},
       {10, 11},
       1,
       BUILD_ONLY},
      {"another level: no panel, the lock only released",
       [&](F& f) { mission(f, 2), f.tick(5), three(f), f.tick(); },
       {},
       {10, 11},
       0,
       BUILD_ONLY},
      {"the third tower: step 9 shows while step 8 shrinks under the lock",
       [&](F& f) { mission(f, 1), f.tick(14), three(f), f.tick(); },
       {8, 9},
       {10, 11},
       1,
       BUILD_ONLY},
      {"then step 8 completes and unlocks",
       [&](F& f) { mission(f, 1), f.tick(14), three(f), f.tick(12); },
       {9},
       {10, 11, 8},
       0,
       BUILD_ONLY},
      {"two standing after a sale does not hide it",
       [](F& f) {
         // Three towers are built, but the last reports two standing, as after a sale, so the
         // count of three is never reached. Twenty ticks would be ample for the panel to shrink if
         // it had been hidden.
         mission(f, 1), f.tick(), f.built(9, 9, 1), f.built(8, 11, 2), f.built(5, 5, 2), f.tick(20);
       },
       {8},
       {10, 11},
       1,
       BUILD_ONLY},
      {"four standing neither, but step 9 comes",
       [](F& f) { mission(f, 1), f.tick(), f.built(5, 5, 4), f.tick(20); },
       {8, 9},
       {10, 11},
       1,
       BUILD_ONLY},
      {"the results screen completes step 8 at once and unlocks",
       [](F& f) { mission(f, 1), f.tick(3), f.statistic(f.L(9)); },
       {},
       {10, 11, 8},
       0,
       BUILD_ONLY},
      {"the pause menu's quit keeps panel and lock until the next start",
       [](F& f) { mission(f, 1), f.tick(3), f.quit(), f.tick(3); },
       {8},
       {10, 11},
       1,
       BUILD_ONLY},
      {"the next start disposes, unlocks and re-arms in level 1",
       [](F& f) { mission(f, 1), f.tick(3), f.quit(), f.missionLayer(f.L(1), f.L(101)), f.tick(); },
       {8},
       {10, 11},
       1,
       BUILD_ONLY},
      {"the attack takes step 9 away and completes it",
       [&](F& f) { mission(f, 1), f.tick(14), three(f), f.tick(14), f.attack(1), f.tick(12); },
       {},
       {10, 11, 8, 9},
       0,
       BUILD_ONLY},
      {"calling the wave takes step 9 away at once, before the wave comes",
       [&](F& f) { mission(f, 1), f.tick(14), three(f), f.tick(14), f.waveCalled(), f.tick(12); },
       {},
       {10, 11, 8, 9},
       0,
       BUILD_ONLY},
      {"a battle called before the third tower brings no START BATTLE! in that mission",
       [&](F& f) { mission(f, 1), f.tick(), f.waveCalled(), three(f), f.tick(14); },
       {},
       {10, 11, 8},
       0,
       BUILD_ONLY},
      {"nor one whose wave came first; the next mission shows it",
       [&](F& f) { mission(f, 1), f.tick(), f.attack(0), three(f), f.tick(14), mission(f, 1, 1), f.tick(); },
       {9},
       {10, 11, 8},
       0,
       BUILD_ONLY},
      {"towers before the build panel leave it; a new start brings both panels back at once",
       [&](F& f) { mission(f, 1), three(f), f.tick(14), mission(f, 1, 1), f.tick(); },
       {8, 9},
       {10, 11},
       1,
       BUILD_ONLY},
      {"three towers in another level still arm step 9 for level 1",
       [&](F& f) { mission(f, 3), three(f), f.tick(3), mission(f, 1, 1), f.tick(); },
       {8, 9},
       {10, 11},
       1,
       BUILD_ONLY},
      {"a mission screen gone before the first tick builds no panel and keeps no lock",
       [](F& f) { mission(f, 1), f.L(0)->dispose(), f.L(100)->dispose(), f.tick(5); },
       {},
       {10, 11},
       0,
       BUILD_ONLY},
      {"a null tower only counts",
       [](F& f) {
         // The count of three alone hides panel 8 and brings step 9; without a tower there is no
         // position to compare with the markers, and the step must not read one.
         mission(f, 1), f.tick(), f.manager->signalMissionTowerBuilded.dispatch(nullptr, 3), f.tick(14);
       },
       {9},
       {10, 11, 8},
       0,
       BUILD_ONLY},
  });
}

// Markers go one by one as a tower lands exactly on their spot, whereas the panel goes by the
// number standing. The test therefore keeps the count below three until its last part.
TEST_F(TutorialMissionStepsTest, MarkersStandOnTheirSpotsUntilTheirTowersCome) {
  fresh(BUILD_ONLY);
  mission(*this, 1);
  // The markers stand as soon as the layers arrive, before any tick; the panel needs one.
  ASSERT_EQ(markersStanding(), (std::vector<bool>{true, true, true}));
  const auto& markers = buildHere()->get_markers();
  // Tiles are 32 pixels wide, so the middle marker at tile (8, 11) stands at (256, 352).
  EXPECT_EQ(markers[1]->get_x(), 8 * 32);
  EXPECT_EQ(markers[1]->get_y(), 11 * 32);
  // Layer 100 is the message layer of the map inside the mission, not the screen layer 0.
  EXPECT_EQ(markers[0]->get_parent(), L(100).get());
  tick();
  EXPECT_TRUE(shows(8, L(100)));
  built(8.5, 11, 1);  // next to a marker
  EXPECT_EQ(markersStanding(), (std::vector<bool>{true, true, true}));
  // Only the middle marker goes: the towers may come in any order, and the match is by position,
  // not by the count of two.
  built(8, 11, 2);
  EXPECT_EQ(markersStanding(), (std::vector<bool>{true, false, true}));
  // A new start brings all three back.
  mission(*this, 1, 1);
  tick();
  EXPECT_EQ(markersStanding(), (std::vector<bool>{true, true, true}));
  // Nothing of the first mission may be left behind in its screen layer.
  EXPECT_EQ(L(0)->get_numChildren(), 0);
  // Completion takes the rest away.
  built(9, 9, 1), built(8, 11, 2), built(9, 13, 3);
  // The third tower starts the shrinking; the twelfth tick completes the step.
  tick(12);
  EXPECT_TRUE(manager->checkShowed(8));
  EXPECT_EQ(L(101)->get_numChildren(), 1);  // the empty holder of the panel
}

// Opening a tile window makes the panel invisible but does not hide it in the sense of completing:
// the step stays live, and closing the window shows the same panel again.
TEST_F(TutorialMissionStepsTest, TheBuildPanelStepsAsideWhileATileWindowIsOpen) {
  fresh(BUILD_ONLY);
  const auto window = [&](bool open) { manager->signalMissionTileWindow.dispatch(open); };
  const auto panelVisible = [&] {
    // Step 8 must be live here, since its pointer is used unchecked. The single tower built in
    // this test cannot complete it.
    const auto& view = buildHere()->get_tutorialView();
    return view && view->image && view->image->get_visible();
  };
  mission(*this, 1);
  // A window opened before the panel comes keeps it aside from its first tick.
  window(true);
  tick();
  // shows() asks whether the panel hangs in the layer, not whether it is visible, so it holds
  // while panelVisible() is false.
  ASSERT_TRUE(shows(8, L(100)));
  EXPECT_FALSE(panelVisible());
  window(false);
  EXPECT_TRUE(panelVisible());
  // The first tower built: the panel stays for the other two spots, but
  // not over the ring of the tower's window.
  built(9, 9, 1);
  window(true);
  EXPECT_FALSE(panelVisible());
  // The step's own ticks must not make the panel visible again while the window is open.
  tick(3);
  EXPECT_FALSE(panelVisible());
  window(false);
  EXPECT_TRUE(panelVisible());
  // A new mission starts with no window open.
  window(true);
  // The window of the first mission is never reported closed, so the start itself has to forget
  // it.
  mission(*this, 1, 1);
  tick();
  EXPECT_TRUE(panelVisible());
}

// With steps 8 and 9 completed nothing sends the lock, hence -1 in every script. Step 10 waits for
// a letter, and a quit or the results screen completes it while its panel stands. Step 11 counts
// down from the meteor's arrival, and using the spell completes it even before its panel has come.
TEST_F(TutorialMissionStepsTest, ScriptedLetterAndSpell) {
  const auto meteor = [](F& f) { f.newSpell(SPELL_ID::Meteor); };
  // Five seconds are 150 ticks of 1/30 s. The scripts check 149 and 151, one tick to either side,
  // so rounding in the summed time cannot decide the result.
  runScripts({
      {"the first letter of level 1: the panel on the next frame",
       [](F& f) { mission(f, 1), f.letter(true), f.tick(); },
       {10},
       {8, 9},
       -1,
       LETTER_ONLY},
      {"opening a letter completes step 10 once shrunk",
       [](F& f) { mission(f, 1), f.letter(true), f.tick(14), f.letter(false), f.tick(12); },
       {},
       {8, 9, 10},
       -1,
       LETTER_ONLY},
      {"a quit after the attack began records step 10 once",
       [](F& f) { mission(f, 1), f.letter(true), f.tick(3), f.attack(0), f.quit(); },
       {},
       {8, 9, 10},
       -1,
       LETTER_ONLY},
      {"a quit before the attack completes it too",
       [](F& f) { mission(f, 1), f.letter(true), f.tick(3), f.quit(); },
       {},
       {8, 9, 10},
       -1,
       LETTER_ONLY},
      {"a letter elsewhere without a quit: the panel at the next level-1 start",
       [](F& f) { mission(f, 2), f.letter(true), f.tick(3), mission(f, 1, 1), f.tick(); },
       {10},
       {8, 9},
       -1,
       LETTER_ONLY},
      {"a quit without panel forgets the letter",
       [](F& f) { mission(f, 2), f.letter(true), f.quit(), mission(f, 1, 1), f.tick(3); },
       {},
       {8, 9},
       -1,
       LETTER_ONLY},
      {"the results screen and a new start complete it at once",
       [](F& f) { mission(f, 1), f.letter(true), f.tick(), f.statistic(f.L(9)); },
       {},
       {8, 9, 10},
       -1,
       LETTER_ONLY},
      {"the meteor's panel five seconds after it came",
       [&](F& f) { mission(f, 1), meteor(f), f.tick(149); },
       {},
       {8, 9},
       -1,
       LETTER_ONLY},
      {"... and on the next tick",
       [&](F& f) { mission(f, 1), meteor(f), f.tick(151); },
       {11},
       {8, 9},
       -1,
       LETTER_ONLY},
      {"picking it then completes step 11 once shrunk",
       [&](F& f) { mission(f, 1), meteor(f), f.tick(160), f.useSpell(SPELL_ID::Meteor), f.tick(12); },
       {},
       {8, 9, 11},
       -1,
       LETTER_ONLY},
      {"picking it during the countdown completes step 11",
       [&](F& f) { mission(f, 1), meteor(f), f.tick(60), f.useSpell(SPELL_ID::Meteor), f.tick(200); },
       {},
       {8, 9, 11},
       -1,
       LETTER_ONLY},
      {"the terror spell changes nothing",
       [](F& f) { mission(f, 1), f.newSpell(SPELL_ID::Terror), f.useSpell(SPELL_ID::Terror), f.tick(200); },
       {},
       {8, 9},
       -1,
       LETTER_ONLY},
      {"elsewhere the countdown waits for level 1",
       [&](F& f) { mission(f, 4), meteor(f), f.tick(200), mission(f, 1, 1), f.tick(151); },
       {11},
       {8, 9},
       -1,
       LETTER_ONLY},
      {"the countdown waits while its screen is gone",
       [&](F& f) {
         // The 300 ticks without a screen do not count: 60 before and 89 after make 149, one short
         // of the 150 needed.
         mission(f, 1), meteor(f), f.tick(60), f.L(0)->dispose(), f.tick(300), mission(f, 1, 1), f.tick(89);
       },
       {},
       {8, 9},
       -1,
       LETTER_ONLY},
      {"... and resumes in the next mission's layers",
       [&](F& f) {
         // Here 60 + 92 = 152 ticks count, so the panel stands in the second mission's layers.
         mission(f, 1), meteor(f), f.tick(60), f.L(0)->dispose(), f.tick(300), mission(f, 1, 1), f.tick(92);
       },
       {11},
       {8, 9},
       -1,
       LETTER_ONLY},
      {"a new start removes the panel without completing",
       [&](F& f) { mission(f, 1), meteor(f), f.tick(160), mission(f, 1, 1), f.tick(200); },
       {},
       {8, 9},
       -1,
       LETTER_ONLY},
      {"the results screen completes it at once",
       [&](F& f) { mission(f, 1), meteor(f), f.tick(160), f.statistic(f.L(9)); },
       {},
       {8, 9, 11},
       -1,
       LETTER_ONLY},
  });
}

TEST_F(TutorialMissionStepsTest, TheLetterAndSpellPanelsFollowAResize) {
  fresh(LETTER_ONLY);
  mission(*this, 1);
  letter(true);
  newSpell(SPELL_ID::Meteor);
  // The letter's panel needs one tick, the meteor's just over 150; both must stand before the
  // resize, as panel() is used unchecked below.
  tick(151);
  app::ScreenConst::screen_window = {-128, -16, 1280, 800};
  app::ScreenConst::screen_window_scale = 800.0 / 768.0;
  manager->resize();
  // The letter's panel keeps to the window's left side, which is now at -128.
  EXPECT_EQ(panel(10)->image->get_x(), -128);
  EXPECT_EQ(panel(11)->image->get_x(), 128);
  EXPECT_EQ(panel(11)->image->get_y(), -8);
}

}  // namespace
}  // namespace tutorial::test
