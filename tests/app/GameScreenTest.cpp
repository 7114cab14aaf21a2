#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ScreenFixtures.h"
#include "render/RenderLayerNME.h"

namespace app {
namespace {

using test::RecordingScreen;

constexpr double STEP = 1.0 / 30.0;

class GameScreenTest : public ::testing::Test {
 protected:
  test::IdleVisualManager visual;
  std::shared_ptr<render::KX5VisualManager> vm = visual.vm;
};

TEST_F(GameScreenTest, BuildsOnceInTheFirstIdleStepAfterLoadingAndStepsOnlyWhileTheManagerIsIdle) {
  auto screen = veltmark::core::create<RecordingScreen>(vm, "S", nullptr);
  EXPECT_EQ(screen->state, GameScreen::STATE_CREATED);
  screen->process(STEP);
  EXPECT_EQ(screen->steps, 0) << "a screen whose loading never started stays silent";

  screen->startLoading();
  EXPECT_EQ(screen->state, GameScreen::STATE_LOADING);
  vm->state = render::KX5VisualManager::STATE_LOADING;  // another screen's atlases load
  screen->process(STEP);
  EXPECT_EQ(screen->inits, 0);
  EXPECT_EQ(screen->steps, 0);

  vm->state = render::KX5VisualManager::STATE_IDLE;
  screen->process(STEP);
  EXPECT_EQ(screen->inits, 1);
  EXPECT_EQ(screen->steps, 1);
  EXPECT_EQ(screen->state, GameScreen::STATE_READY);

  vm->state = render::KX5VisualManager::STATE_WAIT_MEMORY;
  screen->process(STEP);
  EXPECT_EQ(screen->steps, 1) << "ready screens wait during a load too";
  vm->state = render::KX5VisualManager::STATE_IDLE;
  screen->process(STEP);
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
  auto layer = screen->renderLayer;
  EXPECT_GE(vm->getRenderLayerPosiotion(layer.get()), 0);
  screen->dispose();
  EXPECT_TRUE(layer->get_disposed());
  EXPECT_EQ(vm->getRenderLayerPosiotion(layer.get()), -1);
  EXPECT_EQ(screen->renderLayer, nullptr);
  EXPECT_EQ(screen->visualManger, nullptr);
}

}  // namespace
}  // namespace app
