/*
 * Plays short scripts against the tutorial fixture and checks which tutorial panels stand and
 * which steps are complete at the end. A script opens the skills screen through the helper, then
 * mixes taps, ticks and spent points; the comma operator runs these strictly left to right. Panels
 * 3, 4 and 5 come first, and panel 7 follows a tap on skill 0 when there is experience. Steps
 * complete only after their panels have shrunk away, so scripts must tick long enough after a
 * hide.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "TutorialFixture.h"

namespace tutorial::test {
namespace {

using F = TutorialFixture;

class TutorialSkillsStepsTest : public TutorialFixture {};

// The skills screen at rank r with the player's experience: the map
// announced the rank before, then the screen its layer.
void screen(F& f, std::int32_t r, std::int32_t experience = 300, int layer = 0) {
  // Set before the layer opens, so that it is in place for the taps that follow. Zero keeps panel
  // 7 away, which isolates the race panels.
  f.xp = experience;
  f.rank(r);
  f.skillsLayer(f.L(layer));
}

// A panel at full size needs 12 ticks to vanish, hence the closing tick(12) after a hide; a
// shorter wait would end the script with the step still incomplete.
TEST_F(TutorialSkillsStepsTest, ScriptedSkillsScreens) {
  runScripts({
      {"rank 1: no panel whatever is tapped",
       [](F& f) { screen(f, 1), f.tap(0), f.tick(), f.tap(0), f.tick(14); },
       {},
       {}},
      {"rank 2: the three race panels on the first tick",
       [](F& f) { screen(f, 2), f.tick(); },
       {3, 4, 5},
       {}},
      {"skill 1 leaves them", [](F& f) { screen(f, 2), f.tick(), f.tap(1), f.tick(14); }, {3, 4, 5}, {}},
      {"skill 0 of any tree hides all three; they complete together",
       [](F& f) { screen(f, 2, 0), f.tick(), f.tap(0), f.tick(12); },
       {},
       {3, 4, 5}},
      {"a new screen disposes the old panels and shows new ones",
       [](F& f) { screen(f, 2), f.tick(3), f.tap(0), f.tick(2), screen(f, 2, 300, 1), f.tick(12); },
       {3, 4, 5},
       {}},
      {"a race panel shrinking after its screen closed still completes",
       [](F& f) { screen(f, 2, 0), f.tick(), f.tap(0), f.L(0)->dispose(), f.tick(12); },
       {},
       {3, 4, 5}},
      {"skill 0 with experience brings the improve panel on the next tick",
       [](F& f) { screen(f, 2), f.tick(), f.tap(0), f.tick(); },
       {7},
       {3, 4, 5},
       -1,
       {3, 4, 5}},
      {"without experience it does not",
       [](F& f) { screen(f, 2, 0), f.tap(0), f.tick(3); },
       {},
       {3, 4, 5},
       -1,
       {3, 4, 5}},
      {"three points spent: step 7 completes once its panel is gone",
       [](F& f) {
         // The argument of added is the running total, not an increment: 1, 2, then 3 means three
         // points spent.
         screen(f, 2), f.tap(0), f.tick(), f.added(1), f.added(2), f.tick(5), f.added(3), f.tick(12);
       },
       {},
       {3, 4, 5, 7},
       -1,
       {3, 4, 5}},
      {"another skill hides it without completing",
       [](F& f) { screen(f, 2), f.tap(0), f.tick(), f.tap(2), f.tick(12); },
       {},
       {3, 4, 5},
       -1,
       {3, 4, 5}},
      {"skill 0 again brings a new one",
       [](F& f) { screen(f, 2), f.tap(0), f.tick(), f.tap(2), f.tick(12), f.tap(0), f.tick(); },
       {7},
       {3, 4, 5},
       -1,
       {3, 4, 5}},
      {"skill 0 while shrinking does not stop the shrink; the panel is then freed",
       [](F& f) { screen(f, 2), f.tap(0), f.tick(14), f.deselect(), f.tick(3), f.tap(0), f.tick(12); },
       {},
       {3, 4, 5},
       -1,
       {3, 4, 5}},
      {"a deselection hides it; with three points spent before, that completes it",
       [](F& f) { screen(f, 2), f.added(3), f.tap(0), f.tick(), f.deselect(), f.tick(12); },
       {},
       {3, 4, 5, 7},
       -1,
       {3, 4, 5}},
      {"a total other than 3 changes nothing",
       [](F& f) { screen(f, 2), f.tap(0), f.tick(), f.added(4), f.tick(14); },
       {7},
       {3, 4, 5},
       -1,
       {3, 4, 5}},
      {"a new screen brings step 7 back to idle",
       [](F& f) { screen(f, 2), f.tap(0), f.tick(), screen(f, 2, 300, 1), f.tick(3); },
       {},
       {3, 4, 5},
       -1,
       {3, 4, 5}},
  });
}

TEST_F(TutorialSkillsStepsTest, PanelsStandInTheScreensLayerAndIgnoreResizes) {
  fresh();
  screen(*this, 2);
  // Panels appear on a tick, not when the screen opens, so without this there would be nothing to
  // resize.
  tick();
  // The window overhangs a 1024 x 768 layout evenly: 1280 - 2 * 128 = 1024 and 800 - 2 * 16 = 768.
  app::ScreenConst::screen_window = {-128, -16, 1280, 800};
  app::ScreenConst::screen_window_scale = 800.0 / 768.0;
  manager->resize();
  for (const std::int32_t id : {3, 4, 5}) {
    EXPECT_TRUE(shows(id, L(0))) << id;
    // An offset taken from the new window, such as its left edge at -128, would show up here.
    EXPECT_EQ(panel(id)->image->get_x(), 0) << id;
  }
}

}  // namespace
}  // namespace tutorial::test
