/*
 * Checks a state machine in which several states can be current at once, arranged as parents and
 * children. An event fires the first added transition whose source state is current: its action
 * runs, the source ends together with its children, and the result state starts and is announced
 * through signalStateStarted. process() steps the current states and counts down their timers, and
 * a timer that has run out posts an event of its own. Events are handled at once, even when posted
 * from an action or a listener. The fixture records announcements in started and actions in log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "veltmark/fsm/FSMState.h"
#include "veltmark/fsm/FSMTransition.h"
#include "veltmark/fsm/FiniteStateMachine.h"

namespace veltmark::fsm {
namespace {

using Names = std::vector<std::string>;

// A machine that records every announced state and every action.
class FsmFixture : public testing::Test {
 protected:
  FsmFixture() {
    m_listener =
        signal::VltSlot<std::string>::closure([this](const std::string& name) { started.push_back(name); });
    // Connected before any state is added, because the first addState() already starts and
    // announces its state.
    fsm.signalStateStarted.addSlot(m_listener);
  }

  // An empty parent makes a top-level state, and an infinite timer never runs out.
  std::shared_ptr<FSMState> state(const std::string& name, const std::string& parent = "",
                                  double timer = std::numeric_limits<double>::infinity(),
                                  FSMState::ProcessMethod step = nullptr) {
    auto s = std::make_shared<FSMState>(name, std::move(step), parent, timer);
    fsm.addState(s);
    return s;
  }

  // The order of calls matters: transitions for the same event are tried in the order they were
  // added.
  void transition(const std::string& event, const std::string& from, const std::string& to,
                  FSMTransition::ActionMethod action = nullptr) {
    fsm.addTransition(std::make_shared<FSMTransition>(event, from, to, std::move(action)));
  }

  // The result follows the order of the candidates, so the expected lists need not know how the
  // machine orders its states.
  Names current(const Names& candidates) const {
    Names result;
    for (const std::string& name : candidates) {
      if (fsm.stateIsCurrent(name)) result.push_back(name);
    }
    return result;
  }

  FiniteStateMachine fsm;
  Names started;
  Names log;

 private:
  signal::VltSlot<std::string> m_listener;
};

TEST_F(FsmFixture, FirstStateBecomesCurrentAtOnce) {
  state("walking");
  state("flying");
  EXPECT_EQ(started, Names{"walking"});
  EXPECT_EQ(current({"walking", "flying"}), Names{"walking"});

  Names late;
  fsm.signalStateStarted.addSlot(
      signal::VltSlot<std::string>::closure([&](const std::string& name) { late.push_back(name); }));
  // A late listener gets no replay of states that have already started.
  EXPECT_TRUE(late.empty());
  EXPECT_EQ(fsm.getStateByName("flying")->m_fsm, &fsm);
  EXPECT_EQ(fsm.getStateByName("swimming"), nullptr);
}

TEST_F(FsmFixture, EventsThatMatchNothingChangeNothing) {
  state("walking");
  state("flying");
  state("dead");
  transition("landed", "flying", "walking", [&] { log.push_back("landed"); });
  fsm.postEvent("landed");  // flying is not current
  fsm.postEvent("unknown");
  EXPECT_EQ(current({"walking", "flying", "dead"}), Names{"walking"});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(started, Names{"walking"});
}

TEST_F(FsmFixture, OnlyTheFirstMatchingTransitionFires) {
  state("walking");
  state("carrying");
  state("dead");
  // Sharing the event name is not enough: this one comes first but is passed over, and the next
  // one, from walking, fires. The third also matches but is not reached. The action still sees
  // walking as current, since it runs before the source state ends.
  transition("killed", "flying", "dead");  // from a state that is not current: skipped
  transition("killed", "walking", "dead", [&] {
    log.push_back(std::string("action walking=") + (fsm.stateIsCurrent("walking") ? "current" : "gone"));
  });
  transition("killed", "walking", "carrying", [&] { log.push_back("second"); });
  fsm.processEvent("killed");
  EXPECT_EQ(log, Names{"action walking=current"});
  EXPECT_EQ(current({"walking", "carrying", "dead"}), Names{"dead"});
  EXPECT_EQ(started, (Names{"walking", "dead"}));
}

TEST_F(FsmFixture, ChildStatesStartAndEndWithTheirParent) {
  state("alive");
  state("walking", "alive");
  state("animating", "walking");
  state("dead");
  state("corpse", "dead");
  // alive started when it was added, before it had children, so walking has to be started by hand.
  // That leaves alive current and brings animating along.
  fsm.setCurrentState("walking");
  EXPECT_EQ(current({"alive", "walking", "animating"}), (Names{"alive", "walking", "animating"}));
  EXPECT_EQ(started, (Names{"alive", "walking", "animating"}));

  transition("killed", "alive", "dead");
  // Ending alive must reach its grandchild animating as well, and starting dead also starts its
  // child corpse.
  fsm.postEvent("killed");
  EXPECT_EQ(current({"alive", "walking", "animating", "dead", "corpse"}), (Names{"dead", "corpse"}));
}

TEST_F(FsmFixture, ResultStateTakesTheParentOfTheStateItReplaces) {
  state("unit");
  state("walking", "unit");
  state("flying");  // top-level by itself
  state("other");
  // Starts unit again now that walking is registered under it, so walking starts too.
  fsm.setCurrentState("unit");
  transition("flyedUp", "walking", "flying");
  transition("leave", "unit", "other");
  fsm.postEvent("flyedUp");
  EXPECT_EQ(current({"unit", "walking", "flying"}), (Names{"unit", "flying"}));
  fsm.postEvent("leave");  // flying took walking's place under unit: it ends with it
  EXPECT_EQ(current({"unit", "walking", "flying", "other"}), Names{"other"});
}

TEST_F(FsmFixture, StateTimerPostsTimeOutFromTheFifthStep) {
  state("waiting", "", 2.0);
  state("done");
  transition(FiniteStateMachine::STATE_TIME_OUT, "waiting", "waiting", [&] { log.push_back("timeout"); });
  // The steps of 0.5 are exact in binary, so 2.0 - 4 * 0.5 is exactly 0. The timer posts only
  // below 0, which the fifth step reaches with -0.5.
  for (int i = 1; i <= 4; ++i) fsm.process(0.5);
  EXPECT_TRUE(log.empty());  // the count is exactly 0: not yet
  fsm.process(0.5);
  EXPECT_EQ(log, Names{"timeout"});

  // A timer of 0 posts from the first step with time in it, and a run-out
  // timer posts on every step while its state stays current.
  FiniteStateMachine plain;
  int timeOuts = 0;
  auto zero = std::make_shared<FSMState>("zero", nullptr, "", 0.0);
  plain.addState(zero);
  plain.addState(std::make_shared<FSMState>("sink"));
  // The transition leaves sink although the timer belongs to zero: a time-out is an ordinary event
  // for the whole machine and does not say whose timer ran out. The literal also pins the text of
  // the event name.
  plain.addTransition(std::make_shared<FSMTransition>("stateTimeOut", "sink", "sink", [&] { ++timeOuts; }));
  plain.setCurrentState("sink");
  plain.process(0.0);
  EXPECT_EQ(timeOuts, 0);  // 0 - 0 is not below 0
  plain.process(0.01);
  plain.process(0.01);
  plain.process(0.01);
  EXPECT_EQ(timeOuts, 3);  // zero's timer posts on every step; sink's never runs out
}

TEST_F(FsmFixture, SetCurrentStateRestartsTheTimerAndAnnouncesAgain) {
  state("idle", "", 1.0);
  state("bored");
  transition(FiniteStateMachine::STATE_TIME_OUT, "idle", "bored");
  fsm.process(0.75);
  // The restart puts the timer back to 1.0, so another 0.75 leaves 0.25; without it the count
  // would be -0.5 and idle would have ended. The later step of 0.5 takes it to -0.25.
  fsm.setCurrentState("idle");  // already current: restarts
  fsm.process(0.75);
  EXPECT_EQ(current({"idle", "bored"}), Names{"idle"});
  EXPECT_EQ(started, (Names{"idle", "idle"}));
  fsm.process(0.5);
  EXPECT_EQ(current({"idle", "bored"}), Names{"bored"});
  fsm.setCurrentState("nowhere");  // unregistered: nothing
  EXPECT_EQ(started, (Names{"idle", "idle", "bored"}));
}

// process() must walk over a copy of the current states, because a step can post events that
// change the set while it runs.
TEST_F(FsmFixture, ProcessStepsTheStatesCurrentAtTheStart) {
  // "a" runs first (names are ordered) and switches b off and c on; b is
  // still stepped in this call, c only in the next one.
  state("a", "", std::numeric_limits<double>::infinity(), [&](double) {
    log.push_back("a");
    fsm.postEvent("swap");
  });
  state("b", "", std::numeric_limits<double>::infinity(), [&](double) { log.push_back("b"); });
  state("c", "", std::numeric_limits<double>::infinity(), [&](double) { log.push_back("c"); });
  fsm.setCurrentState("b");
  transition("swap", "b", "c");
  fsm.process(0.1);
  EXPECT_EQ(log, (Names{"a", "b"}));
  log.clear();
  fsm.process(0.1);
  EXPECT_EQ(log, (Names{"a", "c"}));
}

TEST_F(FsmFixture, EventsPostedFromActionsAndListenersAreHandledAtOnce) {
  state("walking");
  state("carrying");
  state("flying");
  state("dead");
  // The action's nested event moves walking away first; the outer
  // transition then finds nothing left to remove and still enters its result.
  transition("gemPickedUp", "walking", "carrying", [&] {
    log.push_back("pick");
    fsm.postEvent("flyedUp");
    log.push_back(std::string("after nested walking=") + (fsm.stateIsCurrent("walking") ? "yes" : "no"));
  });
  transition("flyedUp", "walking", "flying", [&] { log.push_back("fly"); });
  // A listener of the start signal posts again.
  fsm.signalStateStarted.addSlot(signal::VltSlot<std::string>::closure([&](const std::string& name) {
    if (name == "carrying") fsm.postEvent("killed");
  }));
  transition("killed", "carrying", "dead");
  fsm.postEvent("gemPickedUp");
  EXPECT_EQ(log, (Names{"pick", "fly", "after nested walking=no"}));
  EXPECT_EQ(started, (Names{"walking", "flying", "carrying", "dead"}));
  // killed replaces only carrying, so flying, entered through the nested event, stays current next
  // to dead.
  EXPECT_EQ(current({"walking", "carrying", "flying", "dead"}), (Names{"flying", "dead"}));
}

TEST_F(FsmFixture, UnregisteredResultStateFailsNamingItAndChangesNothing) {
  state("walking");
  transition("killed", "walking", "ghost", [&] { log.push_back("action"); });
  try {
    fsm.postEvent("killed");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("'ghost'"), std::string::npos) << e.what();
  }
  // The result state is looked up before the action runs and before the source ends, so a failed
  // transition leaves no half-done change behind.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(current({"walking", "ghost"}), Names{"walking"});
  EXPECT_THROW(fsm.addCurrentState("ghost", ""), std::runtime_error);
  EXPECT_FALSE(fsm.stateIsCurrent("ghost"));
}

// Clearing announces nothing and starts no replacement. The machine may then have no current state
// at all, and process() simply has nothing to step.
TEST_F(FsmFixture, ClearCurrentStatesIsSilent) {
  state("walking", "", 0.0);
  fsm.clearCurrentStates();
  fsm.process(1.0);
  EXPECT_FALSE(fsm.stateIsCurrent("walking"));
  EXPECT_EQ(started, Names{"walking"});
}

TEST(FiniteStateMachine, StateOutlivingItsMachineDoesNotPostToIt) {
  auto kept = std::make_shared<FSMState>("kept", nullptr, "", 0.0);
  {
    // The inner block ends the machine's life while kept lives on. Its destructor has to clear the
    // state's back pointer, or the run-out timer below would post to a destroyed machine.
    FiniteStateMachine fsm;
    fsm.addState(kept);
    EXPECT_EQ(kept->m_fsm, &fsm);
  }
  EXPECT_EQ(kept->m_fsm, nullptr);
  kept->start();
  kept->process(1.0);  // would post "stateTimeOut"
}

}  // namespace
}  // namespace veltmark::fsm
