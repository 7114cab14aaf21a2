/*
 * Checks a tween's life step by step: waiting for its delay, playing a Transition, repeating,
 * finishing and disposing. create<Tween> takes the transition, the delay in seconds, whether to
 * dispose at the finish, and the repeat count. Recorder hooks the three signals and notes the step
 * and the current value at each dispatch, so the tests can tell in which process call something
 * happened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "veltmark/tween/Transition.h"
#include "veltmark/tween/Tween.h"

namespace veltmark::tween {
namespace {

using core::create;

constexpr double STEP = 1.0 / 30.0;

// Records what a tween announces, step by step.
struct Recorder {
  struct Event {
    int step;
    std::string kind;
    double value;
  };
  int step = 0;
  std::vector<Event> events;

  void attach(Tween& tween) {
    tween.signalTweenStart.addSlot(closure("start"));
    tween.signalTweenProcess.addSlot(closure("process"));
    tween.signalTweenFinish.addSlot(closure("finish"));
  }
  void run(Tween& tween, int steps, double dt = STEP) {
    for (int i = 0; i < steps; ++i) {
      ++step;
      tween.process(dt);
    }
  }
  std::vector<Event> of(const std::string& kind) const {
    std::vector<Event> result;
    for (const Event& e : events) {
      if (e.kind == kind) result.push_back(e);
    }
    return result;
  }

 private:
  signal::VltSlot<Tween*> closure(std::string kind) {
    // The slot holds a raw pointer to this recorder, so the recorder must stay in place while the
    // tween is being processed. The value is read at dispatch time, since the tween changes it
    // later.
    return signal::VltSlot<Tween*>::closure([this, kind](Tween* t) {
      events.push_back({step, kind, t->currentValue});
    });
  }
};

std::shared_ptr<Transition> linear(double from, double to, double seconds) {
  return std::make_shared<Transition>(&Transition::linear, from, to, seconds);
}

TEST(Tween, LinearOverOneSecondInThirtiethSteps) {
  auto tween = create<Tween>(linear(0, 100, 1));
  EXPECT_TRUE(tween->isPlaying);
  Recorder r;
  r.attach(*tween);
  r.run(*tween, 31);
  const auto process = r.of("process");
  ASSERT_EQ(process.size(), 30u);
  for (int k = 1; k <= 30; ++k) {
    EXPECT_EQ(process[k - 1].step, k);
    // A dispatch shows the curve as it stood before this step's time: step 1 gives 0, step 30
    // gives 96.67, and only step 31 brings the end value, with finish instead of process.
    EXPECT_NEAR(process[k - 1].value, 100.0 * (k - 1) / 30, 1e-9) << k;
  }
  const auto finish = r.of("finish");
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(finish[0].step, 31);
  EXPECT_EQ(finish[0].value, 100);
  EXPECT_TRUE(r.of("start").empty());
  EXPECT_TRUE(tween->isFinished);
  EXPECT_FALSE(tween->isPlaying);
  EXPECT_TRUE(tween->get_disposed());
  r.run(*tween, 5);
  EXPECT_EQ(r.events.size(), 31u);
}

TEST(Tween, SecondRepetitionStartsOneStepIn) {
  auto tween = create<Tween>(linear(0, 100, 0.5), 0, true, 2);
  Recorder r;
  r.attach(*tween);
  r.run(*tween, 40);
  const auto process = r.of("process");
  // The step that ends the first repetition is the first step without a
  // dispatch; the next one dispatches the value one step into the curve.
  int silent = 0;
  // As long as no step is silent, entry i was made at step i + 1. If step 16 is the silent one,
  // entry 15 carries step 17, and its value is 100 / 15 because half a second takes 15 steps.
  for (std::size_t i = 0; i < process.size(); ++i) {
    if (process[i].step != static_cast<int>(i) + 1) {
      silent = static_cast<int>(i) + 1;
      EXPECT_EQ(process[i].step, silent + 1);
      EXPECT_NEAR(process[i].value, 100.0 / 15, 1e-9);
      break;
    }
  }
  EXPECT_GT(silent, 15);
  ASSERT_EQ(r.of("finish").size(), 1u);
  EXPECT_EQ(tween->repeatCounter, 0);
}

TEST(Tween, DelayOfAQuarterSecond) {
  auto tween = create<Tween>(linear(0, 100, 1), 0.25);
  Recorder r;
  r.attach(*tween);
  // Seven steps make 0.233 s, still under the delay; the eighth passes it and sends start and the
  // first process together.
  r.run(*tween, 7);
  EXPECT_TRUE(r.events.empty());
  EXPECT_EQ(tween->getCurMscTime(), 0);
  r.run(*tween, 1);
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0].kind, "start");
  EXPECT_EQ(r.events[1].kind, "process");
  EXPECT_EQ(r.events[1].value, 0);
}

TEST(Tween, DelayDoesNotLengthenTheCurve) {
  // Exact binary steps: 1 s on the curve is four process steps, whatever
  // the delay before it.
  struct Case {
    double delay;
    int finishStep;
  };
  // A delay of 0.5 s ends in step 2, which already plays, so the curve takes steps 2 to 5 and
  // finish comes in step 6. For 2 s it is steps 8 to 11, with finish in 12.
  for (const Case& c : {Case{0.0, 5}, Case{0.5, 6}, Case{2.0, 12}}) {
    auto tween = create<Tween>(linear(0, 100, 1), c.delay);
    tween->processPeriod = 0.25;
    Recorder r;
    r.attach(*tween);
    r.run(*tween, 30, 0.25);
    const auto process = r.of("process");
    ASSERT_EQ(process.size(), 4u) << c.delay;
    EXPECT_EQ(process.back().value, 75);
    ASSERT_EQ(r.of("finish").size(), 1u);
    EXPECT_EQ(r.of("finish")[0].step, c.finishStep) << c.delay;
  }
}

TEST(Tween, IdleUntilInitTween) {
  auto tween = create<Tween>();
  Recorder r;
  r.attach(*tween);
  r.run(*tween, 5);
  EXPECT_FALSE(tween->isPlaying);
  EXPECT_TRUE(r.events.empty());

  tween->initTween(nullptr);  // the default curve: 0 to 0 over 0 s
  EXPECT_TRUE(tween->isPlaying);
  EXPECT_EQ(tween->currentValue, 0);
  r.run(*tween, 1);
  ASSERT_EQ(r.of("finish").size(), 1u);
}

TEST(Tween, RestartAfterFinishPlaysAgainWithItsDelay) {
  auto tween = create<Tween>(linear(10, 20, 0.1), 0.1, false);
  Recorder r;
  r.attach(*tween);
  r.run(*tween, 20);
  ASSERT_EQ(r.of("finish").size(), 1u);
  EXPECT_FALSE(tween->get_disposed());
  EXPECT_EQ(tween->currentValue, 20);

  tween->restart(1);
  EXPECT_TRUE(tween->isPlaying);
  EXPECT_EQ(tween->currentValue, 10);
  r.events.clear();
  // Two steps are 0.067 s, less than the delay of 0.1 s.
  r.run(*tween, 2);
  EXPECT_TRUE(r.events.empty());  // waiting for the delay again
  r.run(*tween, 20);
  EXPECT_EQ(r.of("start").size(), 1u);
  EXPECT_EQ(r.of("finish").size(), 1u);
  tween->dispose();
}

TEST(Tween, FinishTweenIsOverwrittenWhileRunning) {
  auto tween = create<Tween>(linear(0, 100, 1), 0, false);
  tween->process(STEP);
  // Sets the value to the end but leaves the time and isPlaying alone, so the next step computes
  // the value from the time again, about 3.33 at 1/30 s. processTween then evaluates the curve at
  // the time reached by then, 2/30 s.
  tween->finishTween();
  EXPECT_EQ(tween->currentValue, 100);
  EXPECT_TRUE(tween->isPlaying);
  tween->process(STEP);
  EXPECT_LT(tween->currentValue, 10);
  tween->processTween();
  EXPECT_NEAR(tween->currentValue, 100.0 * 2 / 30, 1e-9);
  tween->dispose();
}

TEST(Tween, ZeroOrNegativeRepeatCountsRunWithoutEnd) {
  // A duration of 0 makes repetitions end as fast as possible. The smallest int32 cannot be
  // counted down without overflow, so the check on repeatCounter makes sure that it has not turned
  // positive.
  for (std::int32_t repeat : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    auto tween = create<Tween>(linear(0, 1, 0), 0, true, repeat);
    Recorder r;
    r.attach(*tween);
    r.run(*tween, 50);
    EXPECT_TRUE(tween->isPlaying) << repeat;
    EXPECT_TRUE(r.of("finish").empty());
    EXPECT_LE(tween->repeatCounter, 0);
    tween->dispose();
  }
}

TEST(Tween, DurationZeroAnswersTheEndValue) {
  auto tween = create<Tween>(linear(5, 9, 0));
  EXPECT_EQ(tween->currentValue, 9);
  double finished = 0;
  tween->signalTweenFinish.addSlot(
      signal::VltSlot<Tween*>::closure([&](Tween* t) { finished = t->currentValue; }));
  tween->process(STEP);
  EXPECT_EQ(finished, 9);
}

TEST(Tween, FinishListenerMayDropTheLastOwner) {
  auto tween = create<Tween>(linear(0, 1, 0.1));
  std::weak_ptr<Tween> watch = tween;
  std::shared_ptr<Tween>* owner = &tween;
  // The closure holds the address of the owner, not a copy of it; a copied shared_ptr would keep
  // the tween alive, and reset() would not free it.
  tween->signalTweenFinish.addSlot(signal::VltSlot<Tween*>::closure([owner](Tween*) { owner->reset(); }));
  // The tween's only owner is dropped inside its own step.
  for (int i = 0; i < 10 && tween; ++i) tween->process(STEP);
  EXPECT_EQ(tween, nullptr);
  EXPECT_TRUE(watch.expired());
}

TEST(Tween, PausedTweenIsFrozenAndDisposeDropsUserData) {
  auto tween = create<Tween>(linear(0, 100, 1), 0, false);
  tween->userData = std::string("badge");
  tween->process(STEP);
  tween->process(STEP);
  tween->set_paused(true);
  // After two steps the time has left 0, so an equal reading later means a stopped clock and not
  // one that had yet to start.
  const double before = tween->getCurMscTime();
  tween->process(STEP);
  EXPECT_EQ(tween->getCurMscTime(), before);
  tween->dispose();
  EXPECT_FALSE(tween->userData.has_value());
  EXPECT_TRUE(tween->signalTweenProcess.isDisposed());
}

}  // namespace
}  // namespace veltmark::tween
