/*
 * Checks how the stack of screens is ordered, stepped, resized and emptied. The tests build
 * recording screens on one idle visual manager, add them to a manager and compare the shared log
 * or the pool itself with the expected order. The pool runs from bottom to top, while passes over
 * it go from the top down, so a log lists the last added screen first. Screens keep a raw pointer
 * to the fixture's log, which therefore has to outlive their use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ScreenFixtures.h"
#include "app/ScreenManager.h"
#include "platform/Clock.h"
#include "platform/Trace.h"

namespace app {
namespace {

using test::RecordingScreen;
using Log = std::vector<std::string>;

constexpr double MANAGER_STEP = 1.0 / 30.0;

class ScreenManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { stack->dispose(); }

  std::shared_ptr<RecordingScreen> screen(const std::string& name, bool modal) {
    auto s = veltmark::core::create<RecordingScreen>(vm, name, &log, modal);
    s->startLoading();
    return s;
  }

  Log log;
  test::IdleVisualManager visual;
  // Copies the pointer out of visual, so it must stay declared after it.
  std::shared_ptr<render::KX5VisualManager> vm = visual.vm;
  std::shared_ptr<ScreenManager> stack = veltmark::core::create<ScreenManager>();
};

TEST_F(ScreenManagerTest, ProcessesFromTheTopDownToTheFirstModalScreen) {
  struct Case {
    std::vector<bool> modal;  // bottom first
    Log processed;            // top first
  };
  // In the first case screen 2 is not modal and lets the pass go on, screen 1 is modal and ends it
  // after its own step, and screen 0 is not reached.
  const std::vector<Case> cases = {
      {{false, true, false}, {"2", "1"}},
      {{false, false, false}, {"2", "1", "0"}},
      {{false, false, true}, {"2"}},
      {{true, true, true}, {"2"}},
  };
  for (const Case& c : cases) {
    auto fresh = veltmark::core::create<ScreenManager>();
    for (std::size_t i = 0; i < c.modal.size(); ++i) fresh->addScreen(screen(std::to_string(i), c.modal[i]));
    // Drops the previous case's entries, so the comparison sees this pass alone.
    log.clear();
    fresh->process(MANAGER_STEP);
    EXPECT_EQ(log, c.processed);
    fresh->dispose();
  }
}

TEST_F(ScreenManagerTest, ModalModeIsReadAfterTheScreensOwnStep) {
  auto a = screen("A", false);
  auto b = screen("B", false);
  stack->addScreen(a);
  stack->addScreen(b);
  // Becoming modal in its own step stops the pass at once.
  b->onStep = [&] { b->modalMode = true; };
  stack->process(MANAGER_STEP);
  EXPECT_EQ(log, (Log{"B"}));
  // No longer modal: the screens under it run again.
  b->onStep = nullptr;
  b->modalMode = false;
  log.clear();
  stack->process(MANAGER_STEP);
  EXPECT_EQ(log, (Log{"B", "A"}));
}

TEST_F(ScreenManagerTest, AddUnderTopGoesBelowTheTopScreen) {
  auto a = screen("A", true);
  auto b = screen("B", true);
  auto c = screen("C", true);
  stack->addScreen(a);
  stack->addScreen(b);
  stack->addScreen(c, true);
  ASSERT_EQ(stack->m_screensPool.size(), 3u);
  // The pool is now A, C, B: the true argument put C at index 1 and left B on top.
  EXPECT_EQ(stack->m_screensPool[1], c);
  EXPECT_EQ(stack->get_topState(), b);
  // Into an empty stack it is the only screen.
  auto only = veltmark::core::create<ScreenManager>();
  only->addScreen(a, true);
  EXPECT_EQ(only->get_topState(), a);
  // A also sits in stack, and disposing a manager disposes the screens it holds, so A leaves this
  // one first.
  only->removeScreen(a.get());
  only->dispose();
}

TEST_F(ScreenManagerTest, RemoveUnderTimeStatesClosesEveryOlderScreenAndKeepsTheNewest) {
  // A hand-driven clock makes the start times exact: A gets 1000, B 1010, and C and D both 1020.
  platform::ManualTimerScope clock(1000);
  auto a = screen("A", true);
  auto b = screen("B", true);
  auto c = screen("C", true);
  auto d = screen("D", true);
  stack->addScreen(a);
  platform::advanceTimer(10);
  stack->addScreen(b);
  platform::advanceTimer(10);
  stack->addScreen(c);
  stack->addScreen(d);  // the same millisecond as C
  EXPECT_EQ(a->startTime, 1000);
  EXPECT_EQ(c->startTime, 1020);

  platform::TraceCapture trace;
  // The limit is exclusive: C and D started at 1020 itself and stay, while B at 1010 and A at 1000
  // go.
  stack->removeUnderTimeStates(c->startTime);
  EXPECT_TRUE(a->get_disposed());
  EXPECT_TRUE(b->get_disposed());
  EXPECT_FALSE(c->get_disposed());
  EXPECT_FALSE(d->get_disposed());
  EXPECT_EQ(stack->m_screensPool, (std::vector<ScreenManager::ScreenPtr>{c, d}));
  // The removals run from the newest of the old screens to the oldest, and the number after REMOVE
  // SCREEN matches the pool size before each removal, 4 then 3.
  EXPECT_EQ(trace.text(),
            "_time: 1020\n_time 1020 1010\nREMOVE SCREEN: 4\n_time 1020 1000\nREMOVE SCREEN: 3\n");
}

TEST_F(ScreenManagerTest, DisposingAScreenFromAnywhereTakesItOffTheStack) {
  auto a = screen("A", true);
  auto b = screen("B", true);
  stack->addScreen(a);
  stack->addScreen(b);
  b->dispose();
  EXPECT_EQ(stack->get_topState(), a);
  a->dispose();
  EXPECT_EQ(stack->get_topState(), nullptr);
  stack->process(MANAGER_STEP);
  EXPECT_TRUE(log.empty());
}

TEST_F(ScreenManagerTest, AScreenRemovedDuringThePassIsNotTouchedAgainAndNoneRunsTwice) {
  auto a = screen("A", false);
  auto b = screen("B", false);
  auto c = screen("C", false);
  stack->addScreen(a);
  stack->addScreen(b);
  stack->addScreen(c);
  // The top screen closes the one under it: without care the pass would
  // visit C again at B's old position.
  c->onStep = [&] { b->dispose(); };
  stack->process(MANAGER_STEP);
  EXPECT_EQ(log, (Log{"C", "A"}));
  EXPECT_EQ(b->steps, 0);

  // A modal screen that closes itself ends the pass; the others run next step.
  log.clear();
  // Without this reset C would dispose B again in the next passes.
  c->onStep = nullptr;
  auto top = screen("T", true);
  stack->addScreen(top);
  top->onStep = [&] { top->dispose(); };
  stack->process(MANAGER_STEP);
  EXPECT_EQ(log, (Log{"T"}));
  log.clear();
  stack->process(MANAGER_STEP);
  EXPECT_EQ(log, (Log{"C", "A"}));
}

TEST_F(ScreenManagerTest, ResizeRunsFromTheTopDownAndDisposalDisposesEveryScreen) {
  auto a = screen("A", true);
  auto b = screen("B", true);
  auto c = screen("C", true);
  stack->addScreen(a);
  stack->addScreen(b);
  stack->addScreen(c);
  stack->resize();
  EXPECT_EQ(log, (Log{"resize C", "resize B", "resize A"}));
  stack->dispose();
  EXPECT_TRUE(a->get_disposed() && b->get_disposed() && c->get_disposed());
  EXPECT_TRUE(stack->m_screensPool.empty());
}

TEST_F(ScreenManagerTest, AddingAScreenShowsItsLayerAboveTheOthers) {
  auto a = screen("A", true);
  auto b = screen("B", true);
  stack->addScreen(a);
  stack->addScreen(b);
  // B was added last, so its layer must have the greater position.
  EXPECT_LT(vm->getRenderLayerPosiotion(a->renderLayer.get()),
            vm->getRenderLayerPosiotion(b->renderLayer.get()));
}

}  // namespace
}  // namespace app
