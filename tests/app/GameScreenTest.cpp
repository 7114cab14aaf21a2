/*
 * Follows a screen from created through loading to ready, and back to loading when it is asked
 * again. The tests set the visual manager's state by hand to stand for a load in progress, then
 * step the screen and read its counters. Other cases use the plain base screen to check its render
 * layer, its disposal and the atlas request it makes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ScreenFixtures.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/VltSpriteNME.h"

namespace app {
namespace {

using test::RecordingScreen;

constexpr double SCREEN_STEP = 1.0 / 30.0;

class GameScreenTest : public ::testing::Test {
 protected:
  // Must stay declared above vm, which is initialised from it.
  test::IdleVisualManager visual;
  std::shared_ptr<render::KX5VisualManager> vm = visual.vm;
};

TEST_F(GameScreenTest, BuildsOnceInTheFirstIdleStepAfterLoadingAndStepsOnlyWhileTheManagerIsIdle) {
  auto screen = veltmark::core::create<RecordingScreen>(vm, "S", nullptr);
  EXPECT_EQ(screen->state, GameScreen::STATE_CREATED);
  screen->process(SCREEN_STEP);
  EXPECT_EQ(screen->steps, 0) << "a screen whose loading never started stays silent";

  screen->startLoading();
  EXPECT_EQ(screen->state, GameScreen::STATE_LOADING);
  // The manager's state, not the screen's: while the manager is busy, the screen neither builds
  // nor steps.
  vm->state = render::KX5VisualManager::STATE_LOADING;  // another screen's atlases load
  screen->process(SCREEN_STEP);
  EXPECT_EQ(screen->inits, 0);
  EXPECT_EQ(screen->steps, 0);

  vm->state = render::KX5VisualManager::STATE_IDLE;
  screen->process(SCREEN_STEP);
  EXPECT_EQ(screen->inits, 1);
  // The step that builds the content also runs as a normal step, so both counters reach 1
  // together.
  EXPECT_EQ(screen->steps, 1);
  EXPECT_EQ(screen->state, GameScreen::STATE_READY);

  vm->state = render::KX5VisualManager::STATE_WAIT_MEMORY;
  screen->process(SCREEN_STEP);
  EXPECT_EQ(screen->steps, 1) << "ready screens wait during a load too";
  vm->state = render::KX5VisualManager::STATE_IDLE;
  screen->process(SCREEN_STEP);
  EXPECT_EQ(screen->inits, 1);
  EXPECT_EQ(screen->steps, 2);
  screen->dispose();
}

TEST_F(GameScreenTest, BaseHooksAndDisposal) {
  auto screen = veltmark::core::create<GameScreen>(vm, std::vector<std::string>{"a", "b"});
  EXPECT_FALSE(screen->processCommand("anything", "x"));
  EXPECT_EQ(screen->get_viewManager(), screen->visualManger);
  EXPECT_TRUE(screen->modalMode);
  EXPECT_EQ(screen->m_downOffsetY, 6.0);
  EXPECT_EQ(screen->renderLayer->get_atlasNames(), (std::vector<std::string>{"a", "b"}));
  screen->addAllLayersAtDisplay();
  // Keeps the layer alive for the checks below, since the screen drops its own pointer when
  // disposed.
  auto layer = screen->renderLayer;
  // A position of 0 or more means the manager holds the layer; after disposal the answer is -1.
  EXPECT_GE(vm->getRenderLayerPosiotion(layer.get()), 0);
  screen->dispose();
  EXPECT_TRUE(layer->get_disposed());
  EXPECT_EQ(vm->getRenderLayerPosiotion(layer.get()), -1);
  EXPECT_EQ(screen->renderLayer, nullptr);
  EXPECT_EQ(screen->visualManger, nullptr);
}

// Loading asks the visual manager for the layer's atlases; the manager is then
// busy until they are there, and the screen waits for it.
TEST_F(GameScreenTest, StartLoadingRequestsTheLayersAtlases) {
  auto screen = veltmark::core::create<GameScreen>(vm, std::vector<std::string>{"screen_test_atlas"});
  ASSERT_TRUE(vm->isActive());
  screen->startLoading();
  const auto requested = vm->atlasNameList.find("screen_test_atlas");
  // Has to stop the test here, because the entry is read through the iterator next.
  ASSERT_NE(requested, vm->atlasNameList.end());
  EXPECT_TRUE(requested->second);
  EXPECT_FALSE(vm->isActive());
  screen->dispose();
}

// A ready screen loaded again builds its content once more after the new
// load, and only once.
TEST_F(GameScreenTest, LoadingAReadyScreenAgainBuildsItOnceMore) {
  auto screen = veltmark::core::create<RecordingScreen>(vm, "S", nullptr);
  screen->startLoading();
  screen->process(SCREEN_STEP);
  ASSERT_EQ(screen->inits, 1);
  screen->startLoading();
  EXPECT_EQ(screen->state, GameScreen::STATE_LOADING);
  screen->process(SCREEN_STEP);
  screen->process(SCREEN_STEP);
  EXPECT_EQ(screen->inits, 2);
  // One step before the second load and two after it; only the first of those two builds again.
  EXPECT_EQ(screen->steps, 3);
  EXPECT_EQ(screen->state, GameScreen::STATE_READY);
  screen->dispose();
}

// The bottom decoration sits at the foot of the 768-pixel layout, the top one
// at its head.
TEST_F(GameScreenTest, ScreenDecorPutsTheBottomPieceAtTheFootOfTheLayout) {
  auto screen = veltmark::core::create<GameScreen>(vm, std::vector<std::string>{});
  auto container = veltmark::core::create<veltmark::graphic::VltSpriteNME>();
  screen->createScreenDecor(*container);
  ASSERT_EQ(container->get_numChildren(), 2);
  // Child 0 is the top piece and child 1 the bottom one.
  EXPECT_EQ(container->getChildAt(0)->get_y(), 0);
  EXPECT_EQ(container->getChildAt(1)->get_y(), 768);
  // The test made the container, so it disposes it apart from the screen.
  container->dispose();
  screen->dispose();
}

}  // namespace
}  // namespace app
