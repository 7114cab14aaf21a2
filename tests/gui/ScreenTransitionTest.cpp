/*
 * Steps the game through screen changes and checks the system layer's alpha, the disposal of the
 * old screen and the start of the new one at each stage. Time moves only through the fixture's
 * step calls, so the expectations are counted in steps. The stages of a test build on each other:
 * a step added or removed early shifts the numbers checked after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "gui/ScreenTitle.h"
#include "gui/ScreenTransitionBlackAlpha.h"
#include "render/RenderLayerNME.h"

namespace gui {
namespace {

// A screen that needs an atlas not yet loaded and counts its two phases.
class CountingScreen : public app::GameScreen {
 public:
  explicit CountingScreen(std::shared_ptr<render::IVisualManager> vm)
      : GameScreen(std::move(vm), std::vector<std::string>{"scrskills"}) {}
  void initAfterLoading() override {
    ++inits;
    GameScreen::initAfterLoading();
  }
  void processScreen(double dt) override {
    ++steps;
    GameScreen::processScreen(dt);
  }
  int inits = 0;
  int steps = 0;
};

class ScreenTransition : public test::FrontEnd {};

TEST_F(ScreenTransition, FadesToBlackSwapsTheScreensWhileTheGemsTurnAndFadesBack) {
  start();
  ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
  const auto title = top();
  const auto system = vm->get_systemLayer();
  auto next = veltmark::core::create<CountingScreen>(vm);
  game->changeScreen(next);
  const auto fade = topAs<ScreenTransitionBlackAlpha>();
  ASSERT_TRUE(fade);
  EXPECT_TRUE(vm->systemLayerLocked()) << "no input reaches the screens during the fade";

  // The fade is already under way before the first step: s = 1 gives 0.10 and s = 19 gives 1.00.
  // The old screen has to live until that last step, because until then it is not fully covered.
  for (int s = 1; s <= 19; ++s) {
    step();
    EXPECT_NEAR(system->get_alpha(), 0.05 + 0.05 * s, 1e-9) << "step " << s;
    EXPECT_EQ(title->get_disposed(), s == 19) << "step " << s;
  }
  EXPECT_EQ(system->get_alpha(), 1.0);
  EXPECT_EQ(next->inits, 0);

  // Black while the new screen's atlas loads; the ring turns 3 degrees a step.
  int loading = 0;
  double previousAngle = fade->angl;
  // The cap of 300 ends the loop if the atlas never loads; the check of inits below then fails and
  // the test does not hang.
  while (next->inits == 0 && loading < 300) {
    step();
    ++loading;
    EXPECT_EQ(system->get_alpha(), 1.0);
    EXPECT_EQ(fade->angl, previousAngle + 3) << "loading step " << loading;
    previousAngle = fade->angl;
    const auto gem = fade->back->getChildAt(0);
    EXPECT_NEAR(std::hypot(gem->get_x() - 512, gem->get_y() - 384), 70, 1.0);
  }
  EXPECT_GT(loading, 1) << "the atlas took some steps to load";
  EXPECT_EQ(next->inits, 1);
  // One step has come with the initialisation. The count then stands still until the fade is gone.
  EXPECT_EQ(next->steps, 1);
  EXPECT_EQ(system->get_alpha(), 1.0);

  for (int s = 1; s <= 19; ++s) {
    step();
    EXPECT_NEAR(system->get_alpha(), 0.95 - 0.05 * s, 1e-9) << "back " << s;
    EXPECT_EQ(next->steps, 1) << "the stack does not step the new screen under the fade";
  }
  EXPECT_EQ(system->get_alpha(), 0.0);
  EXPECT_FALSE(fade->get_disposed());
  step();
  EXPECT_TRUE(fade->get_disposed());
  EXPECT_EQ(system->get_alpha(), 1.0);
  EXPECT_FALSE(vm->systemLayerLocked());
  EXPECT_EQ(game->screenManager->m_screensPool, (std::vector<std::shared_ptr<app::GameScreen>>{next}));
  step();
  EXPECT_EQ(next->steps, 2);
  EXPECT_EQ(next->inits, 1);
}

TEST_F(ScreenTransition, AChangeAskedDuringAFadeRunsWithItsOwnFadeAfterwards) {
  start();
  ASSERT_TRUE(stepUntil([&] { return top()->state == app::GameScreen::STATE_READY; }));
  auto first = veltmark::core::create<CountingScreen>(vm);
  auto second = veltmark::core::create<CountingScreen>(vm);
  game->changeScreen(first);
  // Five steps bring the alpha to about 0.30, so the second request arrives well before the first
  // swap.
  step(5);
  game->changeScreen(second);
  // A second step is awaited because the first one comes while the screen is still black.
  ASSERT_TRUE(stepUntil([&] { return second->steps > 1 && !game->transitionOn; }));
  EXPECT_TRUE(first->get_disposed());
  EXPECT_EQ(second->inits, 1);
  EXPECT_EQ(game->screenManager->m_screensPool, (std::vector<std::shared_ptr<app::GameScreen>>{second}));
}

}  // namespace
}  // namespace gui
