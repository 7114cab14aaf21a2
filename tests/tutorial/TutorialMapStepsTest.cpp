/*
 * Plays visits to the map screen against the real manager and checks the panels of steps 1 and 2.
 * Scripts send the screen's signals, let ticks pass and compare the standing panels, the completed
 * list and the lock. Two longer tests look at the layer a panel hangs in and at its place after a
 * resize.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "TutorialFixture.h"

namespace tutorial::test {
namespace {

using F = TutorialFixture;

class TutorialMapStepsTest : public TutorialFixture {};

// Shrinking takes twelve ticks: eleven after the level starts leave panel 1 standing and step 1
// open, twelve complete it. The lock stays at -1 throughout, as neither step sends it.
TEST_F(TutorialMapStepsTest, ScriptedMapVisits) {
  const auto skills = [](F& f) { f.manager->signalMapSkillButton.dispatch(); };
  runScripts({
      {"rank 1: the flag's panel at once, no skills panel",
       [](F& f) { f.mapLayer(f.L(0), 1), f.tick(3); },
       {1},
       {}},
      {"level 1 by day completes step 1 once shrunk",
       [](F& f) { f.mapLayer(f.L(0), 1), f.tick(2), f.playLevel(1), f.tick(12); },
       {},
       {1}},
      {"level 1 by night likewise",
       [](F& f) { f.mapLayer(f.L(0), 1), f.tick(2), f.playLevel(1, false), f.tick(12); },
       {},
       {1}},
      {"one tick short of gone",
       [](F& f) { f.mapLayer(f.L(0), 1), f.tick(14), f.playLevel(1), f.tick(11); },
       {1},
       {}},
      {"level 2 leaves the panel", [](F& f) { f.mapLayer(f.L(0), 1), f.playLevel(2), f.tick(14); }, {1}, {}},
      {"rank 2: the skills panel on the next tick",
       [](F& f) { f.mapLayer(f.L(0), 2), f.tick(1); },
       {1, 2},
       {}},
      {"the skills button completes step 2",
       [&](F& f) { f.mapLayer(f.L(0), 2), f.tick(1), skills(f), f.tick(12); },
       {1},
       {2}},
      {"the skills button without a panel changes nothing",
       [&](F& f) { f.mapLayer(f.L(0), 1), skills(f), f.tick(14), f.mapLayer(f.L(1), 2), f.tick(1); },
       {1, 2},
       {}},
      {"the map closing drops both panels",
       [](F& f) { f.mapLayer(f.L(0), 2), f.tick(1), f.mapGone(), f.tick(20); },
       {},
       {}},
      {"leaving while shrinking completes nothing; the next visit shows them again",
       [&](F& f) {
         // Both panels start to shrink but get three ticks of the twelve they need before the map
         // closes; the twenty ticks after it would reveal a late completion.
         f.mapLayer(f.L(0), 2), f.tick(2), skills(f), f.playLevel(1), f.tick(3), f.mapGone(), f.tick(20);
         f.mapLayer(f.L(1), 2), f.tick(1);
       },
       {1, 2},
       {}},
      {"a map layer disposed before its screen said so builds nothing more",
       [](F& f) { f.mapLayer(f.L(0), 2), f.L(0)->dispose(), f.tick(20); },
       {1},
       {}},
      {"completed steps are not made again",
       [](F& f) { f.mapLayer(f.L(0), 2), f.tick(2); },
       {},
       {1, 2},
       -1,
       {1, 2}},
  });
}

TEST_F(TutorialMapStepsTest, TheFlagPanelLiesWithTheFlagsUntilRankTwo) {
  // The manager from SetUp has no live steps; fresh() registers them.
  fresh();
  const auto screen = L(0);
  const auto back = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(vm->createSprite());
  screen->addChild(back);
  mapLayer(back, 1);
  EXPECT_TRUE(shows(1, back));
  tick();
  EXPECT_EQ(panel(2), nullptr);
  // Without this the step would still hold its panel in the first container.
  mapGone();
  mapLayer(screen, 2);
  tick();
  EXPECT_TRUE(shows(1, screen));
  EXPECT_TRUE(shows(2, screen));
}

TEST_F(TutorialMapStepsTest, OnlyTheSkillsPanelFollowsAResize) {
  fresh();
  mapLayer(L(0), 2);
  // The skills panel is built on this tick, and panel(2) is used unchecked below.
  tick();
  // The window is centred on the 1024 x 768 layout: (1024 - 1280) / 2 = -128 and (768 - 800) / 2 =
  // -16. TearDown puts both values back.
  app::ScreenConst::screen_window = {-128, -16, 1280, 800};
  app::ScreenConst::screen_window_scale = 800.0 / 768.0;
  manager->resize();
  EXPECT_EQ(panel(1)->image->get_x(), 0);
  EXPECT_EQ(panel(2)->image->get_x(), 102);
}

}  // namespace
}  // namespace tutorial::test
