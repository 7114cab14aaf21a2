/*
 * Drives a headless Stage by injected input, resizes and frames, and checks which events come out,
 * in what order and with which values. The fixture makes a 320 x 240 stage for each of its tests
 * and owns it, because a second one cannot be created while the first lives. Its record helper
 * turns events into short strings in a shared log, so a whole sequence can be compared at once;
 * other tests collect values in listeners of their own. The key code table is tested without a
 * stage.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/display/KeyCodes.h"
#include "platform/display/Stage.h"

namespace platform::display {
namespace {

class StageEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    StageOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 240;
    stage = Stage::create(options);
  }

  // Records "<label>:<detail>" for every event of the given types.
  void record(const std::vector<EventType>& types, const std::string& label) {
    for (EventType type : types) {
      // The label is captured by value because the listener outlives the call to record; the log
      // is reached through the fixture.
      stage->addEventListener(type, [this, label](Event& event) {
        std::string line = label + ":" + std::to_string(static_cast<int>(event.type()));
        // Only mouse events get a position and button state: a press at (10, 20) ends in
        // "@10,20+", while a focus event is just label and type number.
        if (auto* mouse = dynamic_cast<MouseEvent*>(&event)) {
          line += "@" + std::to_string(int(mouse->stageX)) + "," + std::to_string(int(mouse->stageY)) +
                  (mouse->buttonDown ? "+" : "-");
        }
        log.push_back(line);
      });
    }
  }

  // The type's number as text, matching what record writes, so expected lines do not depend on the
  // values in the enum.
  std::string name(EventType type) { return std::to_string(static_cast<int>(type)); }

  // gtest builds a new fixture for each test; the stage dies with it, which makes room for the
  // next test's stage.
  std::unique_ptr<Stage> stage;
  std::vector<std::string> log;
};

TEST_F(StageEvents, OneStageAtATime) {
  EXPECT_EQ(Stage::current(), stage.get());
  // The fixture's stage is still alive, so create must throw. Once that one is destroyed,
  // current() is null again.
  EXPECT_THROW(Stage::create(StageOptions{}), std::logic_error);
  stage.reset();
  EXPECT_EQ(Stage::current(), nullptr);
}

TEST_F(StageEvents, ListenersRunInRegistrationOrderAndRemovedOnesAreSkipped) {
  std::vector<int> calls;
  // Captured by reference, since the first listener is registered before the second one's id is
  // known.
  int second = 0;
  stage->addEventListener(EventType::ENTER_FRAME, [&](Event&) {
    calls.push_back(1);
    // Runs before the second listener's turn in the same dispatch, so that one is never called. In
    // the second frame the id is already gone, and removing it again must do no harm.
    stage->removeEventListener(EventType::ENTER_FRAME, second);
  });
  second = stage->addEventListener(EventType::ENTER_FRAME, [&](Event&) { calls.push_back(2); });
  stage->addEventListener(EventType::ENTER_FRAME, [&](Event&) { calls.push_back(3); });
  stage->runFrames(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 3, 1, 3}));
}

TEST_F(StageEvents, ListenersAddedDuringADispatchWaitForTheNextOne) {
  std::vector<std::string> calls;
  // The listener needs its own id to remove itself, but the id exists only once addEventListener
  // has returned, hence the capture by reference.
  int self = 0;
  self = stage->addEventListener(EventType::ENTER_FRAME, [&, tag = std::string("first")](Event&) {
    // Enough new listeners to move the list's storage, then removing itself:
    // the running listener and what it captured must stay valid.
    for (int i = 0; i < 64; ++i) {
      stage->addEventListener(EventType::ENTER_FRAME, [&calls, i](Event&) {
        if (i == 0) calls.push_back("added");
      });
    }
    stage->removeEventListener(EventType::ENTER_FRAME, self);
    // Reads the captured string after the listener was removed, which would fail if removal
    // destroyed the running function at once.
    calls.push_back(tag);
  });
  stage->addEventListener(EventType::ENTER_FRAME, [&](Event&) { calls.push_back("second"); });
  stage->runFrames(2);
  // Frame one runs "first" and "second". In frame two "first" is gone, "second" runs, then the 64
  // new ones, of which only number 0 writes "added".
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second", "added"}));
}

// The same stopping listener is put before a counter for both event types; the count stays 0 after
// the key and reaches 1 after the mouse move, where the stop has no effect.
TEST_F(StageEvents, ImmediateStopActsOnCancelableKeyEventsOnly) {
  int later = 0;
  stage->addEventListener(EventType::KEY_DOWN, [](Event& e) { e.stopImmediatePropagation(); });
  stage->addEventListener(EventType::KEY_DOWN, [&](Event&) { ++later; });
  stage->addEventListener(EventType::MOUSE_MOVE, [](Event& e) { e.stopImmediatePropagation(); });
  stage->addEventListener(EventType::MOUSE_MOVE, [&](Event&) { ++later; });
  stage->injectKey(true, Keyboard::ESCAPE);
  EXPECT_EQ(later, 0);
  stage->injectMouseMove(1, 1);
  EXPECT_EQ(later, 1);
}

TEST_F(StageEvents, KeyEventsCarryFrameworkCodesAndAlt) {
  std::vector<std::pair<int, bool>> seen;
  stage->addEventListener(EventType::KEY_DOWN, [&](Event& e) {
    // The static cast relies on KEY_DOWN always being sent as a KeyboardEvent.
    const auto& key = static_cast<KeyboardEvent&>(e);
    seen.emplace_back(key.keyCode, key.altKey);
  });
  stage->injectKey(true, Keyboard::ENTER, true);
  stage->injectKey(false, Keyboard::ENTER, true);  // key up: not recorded
  stage->injectKey(true, Keyboard::SPACE);
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{13, true}, {32, false}}));
}

TEST(KeyCodes, SdlKeysMapToTheFrameworkTable) {
  // SDL key codes of printable keys are their ASCII values; function and
  // arrow keys are scancodes with bit 30 set.
  constexpr int SCANCODE_MASK = 1 << 30;
  // SDL gives letters in lower case and the framework expects the upper case code, so 'a' (97)
  // becomes 65. Both Enter keys give 13, and a key that is not in the table gives 0.
  const struct {
    int sdl, framework;
  } cases[] = {
      {27, 27},
      {32, 32},
      {13, 13},
      {'0', 48},
      {'9', 57},
      {'a', 65},
      {'t', 84},
      {'z', 90},
      {8, 8},
      {9, 9},
      {127, 46},
      {SCANCODE_MASK | 58, 112},  // F1
      {SCANCODE_MASK | 69, 123},  // F12
      {SCANCODE_MASK | 80, 37},   // left
      {SCANCODE_MASK | 82, 38},   // up
      {SCANCODE_MASK | 88, 13},   // keypad enter
      {SCANCODE_MASK | 226, 18},  // left Alt
      {'[', 0},                   // not in the table
  };
  for (const auto& c : cases) EXPECT_EQ(keyCodeFromSdl(c.sdl), c.framework) << c.sdl;
}

TEST_F(StageEvents, AClickFollowsADownAndAnUpOfTheSameButton) {
  record({EventType::MOUSE_DOWN, EventType::MOUSE_UP, EventType::CLICK, EventType::RIGHT_MOUSE_DOWN,
          EventType::RIGHT_MOUSE_UP, EventType::RIGHT_CLICK, EventType::MIDDLE_MOUSE_DOWN,
          EventType::MIDDLE_MOUSE_UP, EventType::MIDDLE_CLICK},
         "m");
  // Button 0 is left, 1 is right and 2 is middle, as the expected list shows.
  stage->injectMouseButton(true, 0, 10, 20);
  stage->injectMouseButton(false, 0, 12, 22);
  stage->injectMouseButton(false, 0, 12, 22);  // a release without a press makes no click
  stage->injectMouseButton(true, 1, 1, 1);
  stage->injectMouseButton(false, 2, 1, 1);  // another button's release
  stage->injectMouseButton(false, 1, 1, 1);
  stage->injectMouseButton(true, 2, 3, 3);
  stage->injectMouseButton(false, 2, 3, 3);
  // A click comes right after its release, at the release position (12, 22) and not at the press
  // (10, 20), and reports the button as down although it has just gone up. The middle release
  // between the right press and release makes no click of its own and does not cancel the right
  // one.
  const std::vector<std::string> expected = {
      "m:" + name(EventType::MOUSE_DOWN) + "@10,20+",      "m:" + name(EventType::MOUSE_UP) + "@12,22-",
      "m:" + name(EventType::CLICK) + "@12,22+",           "m:" + name(EventType::MOUSE_UP) + "@12,22-",
      "m:" + name(EventType::RIGHT_MOUSE_DOWN) + "@1,1+",  "m:" + name(EventType::MIDDLE_MOUSE_UP) + "@1,1-",
      "m:" + name(EventType::RIGHT_MOUSE_UP) + "@1,1-",    "m:" + name(EventType::RIGHT_CLICK) + "@1,1+",
      "m:" + name(EventType::MIDDLE_MOUSE_DOWN) + "@3,3+", "m:" + name(EventType::MIDDLE_MOUSE_UP) + "@3,3-",
      "m:" + name(EventType::MIDDLE_CLICK) + "@3,3+",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(stage->get_mouseX(), 3);
}

TEST_F(StageEvents, FocusLossIsTheDeactivateEventAndCancelsAPendingClick) {
  record({EventType::DEACTIVATE, EventType::CLICK}, "e");
  stage->injectMouseButton(true, 0, 5, 5);
  // Losing focus forgets the press, so the release that follows finds no pending click.
  stage->injectFocus(false);
  stage->injectMouseButton(false, 0, 5, 5);
  EXPECT_EQ(log, (std::vector<std::string>{"e:" + name(EventType::DEACTIVATE)}));
}

TEST_F(StageEvents, AClickThatFocusesTheWindowIsDeliveredToo) {
  // A window manager that focuses on click, or takes a running window over,
  // would otherwise cost the player every first click.
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
}

TEST_F(StageEvents, WheelCarriesItsDeltaAndMovesThePointer) {
  int delta = 0;
  stage->addEventListener(EventType::MOUSE_WHEEL,
                          [&](Event& e) { delta = static_cast<MouseEvent&>(e).delta; });
  stage->injectWheel(7, 8, -3);
  EXPECT_EQ(delta, -3);
  // No mouse move was injected; the wheel event's own position (7, 8) became the pointer position.
  EXPECT_EQ(stage->get_mouseY(), 8);
}

TEST_F(StageEvents, ResizeAndFullScreenChangeTheStageSize) {
  std::vector<std::pair<int, int>> sizes;
  stage->addEventListener(EventType::RESIZE, [&](Event&) {
    sizes.emplace_back(stage->get_stageWidth(), stage->get_stageHeight());
  });
  stage->resizeWindow(800, 600);
  stage->resizeWindow(800, 600);  // no change, no event
  stage->setFullScreen(true);
  // Sends no event now, because the stage keeps the full screen size; 640 x 480 shows up only when
  // full screen ends.
  stage->resizeWindow(640, 480);  // remembered for when full screen ends
  stage->setFullScreen(false);
  // Sizes below 1 are raised to 1, so 0 x -5 becomes 1 x 1.
  stage->resizeWindow(0, -5);
  // Six calls give four events: the repeated size and the resize during full screen add none.
  EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{800, 600}, {1920, 1080}, {640, 480}, {1, 1}}));
  EXPECT_FALSE(stage->isFullScreen());
  EXPECT_EQ(stage->capture()->width(), 1);
}

// Headless, the desktop of the options is the usable one, and a window that
// changes size stands centred on it.
TEST_F(StageEvents, AResizedWindowIsCentredOnTheUsableDesktop) {
  EXPECT_EQ(stage->usableBounds(), (Rectangle{0, 0, 1920, 1080}));
  EXPECT_EQ(stage->windowPosition().x, (1920 - 320) / 2);
  stage->resizeWindow(1280, 800);
  // (1920 - 1280) / 2 = 320 across and (1080 - 800) / 2 = 140 down.
  EXPECT_EQ(stage->windowPosition().x, 320);
  EXPECT_EQ(stage->windowPosition().y, 140);
  stage->setFullScreen(true);
  EXPECT_EQ(stage->windowPosition().x, 0);
  stage->resizeWindow(1024, 768);
  stage->setFullScreen(false);
  // The size set during full screen is centred once full screen ends: (1920 - 1024) / 2 = 448 and
  // (1080 - 768) / 2 = 156.
  EXPECT_EQ(stage->windowPosition().x, 448);
  EXPECT_EQ(stage->windowPosition().y, 156);
}

// SDL turns SIGINT and SIGTERM into its quit event: a headless loop sees the
// request as a windowed one sees a closed window.
TEST_F(StageEvents, SigintAndSigtermAreQuitRequests) {
  for (const int number : {SIGTERM, SIGINT}) {
    // The old stage has to go first: create would run before the assignment replaced it, and
    // throws while another stage exists.
    stage.reset();
    StageOptions options;
    options.headless = true;
    stage = Stage::create(options);
    // Shows that no quit request is left over from the round before, so the one seen below comes
    // from this signal.
    stage->step();
    EXPECT_FALSE(stage->quitRequested());
    // Without SDL's handler in place the default action of either signal would end the test
    // process here. The request is seen at the next step.
    std::raise(number);
    stage->step();
    EXPECT_TRUE(stage->quitRequested()) << number;
  }
}

TEST_F(StageEvents, PointerCanBeHiddenAndShown) {
  EXPECT_TRUE(stage->pointerVisible());
  stage->showPointer(false);
  EXPECT_FALSE(stage->pointerVisible());
  stage->showPointer(true);
  EXPECT_TRUE(stage->pointerVisible());
}

TEST_F(StageEvents, FramesPollTimersOnTheDrivenClockBeforeEnterFrame) {
  // Has to be in place before the timer starts, so that its due times count from 0 on the driven
  // clock and not from real time.
  ManualTimerScope clock(0);
  std::vector<std::string> order;
  Timer timer(100, [&] { order.push_back("tick@" + std::to_string(getTimer())); });
  timer.start();
  stage->addEventListener(EventType::ENTER_FRAME, [&](Event&) { order.push_back("frame"); });
  // The clock moves 50 ms before each frame, so the frames run at 50, 100, 150 and 200. The timer
  // is due at 100 and 200, and each tick comes just before that frame's own event.
  stage->runFrames(4, 50);
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "tick@100", "frame", "frame", "tick@200", "frame"}));
}

}  // namespace
}  // namespace platform::display
