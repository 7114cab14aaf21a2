/*
 * Exercises the process-wide services a game loop leans on: a queue between threads, the exit
 * hook, polled timers, the command line and the memory probe. Timers run only inside pollTimers,
 * so the timer tests set a manual clock, advance it and then poll. Listeners and the command line
 * outlive a single call, so tests that set them also clear them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/ExitHook.h"
#include "platform/Memory.h"
#include "platform/ThreadSafeQueue.h"
#include "platform/Timer.h"

namespace platform {
namespace {

TEST(ThreadSafeQueue, BlockingTakeWaitsAndOrderIsKept) {
  ThreadSafeQueue<int> queue;
  EXPECT_FALSE(queue.tryTake().has_value());
  std::vector<int> taken;
  std::thread reader([&] {
    for (int i = 0; i < 1000; ++i) taken.push_back(queue.take());
  });
  for (int i = 0; i < 1000; ++i) queue.push(i);
  // The reader alone writes `taken` until this join, so the checks below read it without a lock.
  reader.join();
  ASSERT_EQ(taken.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(taken[static_cast<std::size_t>(i)], i);
  queue.push(7);
  EXPECT_EQ(queue.tryTake(), 7);
  EXPECT_EQ(queue.size(), 0u);
}

// The inner block ends the capture first, because the last check needs the default hook back;
// EXPECT_EXIT runs that exit in a child process.
TEST(ExitHook, ACapturedExitIsRecordedAndTheProcessGoesOn) {
  {
    ExitCapture capture;
    exitProcess(0);
    EXPECT_TRUE(capture.requested());
    EXPECT_EQ(capture.lastCode(), 0);
    exitProcess(3);
    EXPECT_EQ(capture.count(), 2);
    EXPECT_EQ(capture.lastCode(), 3);
  }
  EXPECT_EXIT(exitProcess(5), ::testing::ExitedWithCode(5), "") << "the default hook ends the process";
}

TEST(Timer, FiresOncePerPeriodOnTheDrivenClockAndNotWhenStopped) {
  ManualTimerScope clock(1000);
  int ticks = 0;
  int polls = 0;
  Timer timer(2000, [&] { ++ticks; });
  const int listener = addPollListener([&] { ++polls; });
  timer.start();
  pollTimers();
  // The clock started at 1000, so this brings it to 2999, one short of the first firing at 3000.
  advanceTimer(1999);
  pollTimers();
  EXPECT_EQ(ticks, 0);
  advanceTimer(1);
  pollTimers();
  EXPECT_EQ(ticks, 1);
  advanceTimer(10000);  // a late poll fires once
  pollTimers();
  EXPECT_EQ(ticks, 2);
  timer.stop();
  advanceTimer(5000);
  pollTimers();
  EXPECT_EQ(ticks, 2);
  // Five polls so far, two of which fired the timer: listeners run on each poll, whether or not a
  // timer is due.
  EXPECT_EQ(polls, 5);
  removePollListener(listener);
  pollTimers();
  EXPECT_EQ(polls, 5);
}

TEST(Timer, ADestroyedTimerIsNotPolled) {
  ManualTimerScope clock(0);
  auto timer = std::make_unique<Timer>(10, [] {});
  timer->start();
  timer.reset();
  advanceTimer(20);
  pollTimers();  // must not touch the destroyed timer (the sanitizer watches)
}

// A callback that stops, destroys or starts timers (its own included)
// skips no other timer, never reaches a stopped or destroyed one, and what
// it starts waits for the next poll; the same holds for poll listeners.
TEST(Timer, CallbacksMayStartStopAndDestroyTimersAndListeners) {
  ManualTimerScope clock(0);
  std::vector<std::string> calls;
  auto doomed = std::make_unique<Timer>(10, [&] { calls.push_back("doomed"); });
  std::unique_ptr<Timer> late;
  Timer last(10, [&] { calls.push_back("last"); });
  Timer stopped(10, [&] { calls.push_back("stopped"); });
  // Declared last because its callback captures the timers above, but started first so that it
  // runs before them in the poll.
  Timer first(10, [&] {
    calls.push_back("first");
    first.stop();
    stopped.stop();
    doomed.reset();
    // A period of 0 is due at once, so only the rule about waiting for the next poll keeps "late"
    // out of the first list.
    late = std::make_unique<Timer>(0, [&] { calls.push_back("late"); });
    late->start();
  });
  first.start();
  stopped.start();
  doomed->start();
  last.start();
  advanceTimer(10);
  pollTimers();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
  calls.clear();
  pollTimers();
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
  // Left running, it would add "late" to the listener lists below.
  late->stop();

  calls.clear();
  int self = 0;
  int added = 0;
  const int other = addPollListener([&] { calls.push_back("other"); });
  self = addPollListener([&] {
    calls.push_back("self");
    // `self` is captured by reference, since the id is assigned only after addPollListener
    // returns.
    removePollListener(self);
    added = addPollListener([&] { calls.push_back("added"); });
  });
  const int after = addPollListener([&] { calls.push_back("after"); });
  pollTimers();
  EXPECT_EQ(calls, (std::vector<std::string>{"other", "self", "after"}));
  calls.clear();
  pollTimers();
  EXPECT_EQ(calls, (std::vector<std::string>{"other", "after", "added"}));
  // These callbacks refer to locals of this test, so they must not stay registered after it.
  for (const int id : {other, after, added}) removePollListener(id);
}

TEST(CommandLine, SwitchesAreFoundByName) {
  const char* argv[] = {"game", "-livereload", "--frames", "3"};
  setCommandLine(4, argv);
  EXPECT_TRUE(hasCommandLineSwitch("-livereload"));
  EXPECT_FALSE(hasCommandLineSwitch("game"));
  // Four arguments leave three: the program's name is not kept.
  EXPECT_EQ(commandLine().size(), 3u);
  setCommandLine({});
  EXPECT_FALSE(hasCommandLineSwitch("-livereload"));
}

TEST(Memory, ProbeAnswersAndCollectionReturns) {
  EXPECT_GE(memoryInUse(), 0);
  fullCollection();
  EXPECT_GE(memoryInUse(), 0);
}

}  // namespace
}  // namespace platform
