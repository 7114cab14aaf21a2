/*
 * Feeds mouse input to a MouseDeviceControl and checks the gesture flags it reports step by step.
 * The fixture's tests pass events straight to the control's handlers, while the OnStage tests
 * inject buttons, wheel and focus into a headless stage and so cover the listening too. In a
 * gesture step the events go in first, process runs once, and the flags are read after it. The
 * control carries state from step to step, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MouseDeviceControl.h"
#include "platform/display/Event.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace app {
namespace {

using platform::display::EventType;
using platform::display::MouseEvent;

constexpr double MOUSE_STEP = 1.0 / 30.0;

// One step of input: the events that arrive before the step, then the flags
// the step must give.
struct Step {
  // DOWN_UP delivers both events before a single process call, so one step has to report the press
  // and the tap together. NONE sends nothing but still lets a step pass.
  enum Kind { NONE, DOWN, MOVE, UP, DOWN_UP };
  Kind kind;
  double x;
  double y;
  // Expected flags: D isDown, T isTap, B isPanBegan, C isPanChanged, E isPanEnded.
  std::string flags;
};

// The steps build on each other: a press in one step is what a later move or release is judged
// against.
struct Case {
  const char* name;
  std::vector<Step> steps;
};

class MouseDeviceControlTest : public ::testing::Test {
 protected:
  void TearDown() override { control->dispose(); }

  // The last argument is true for a press only, so moves during a drag carry false. The pans
  // expected below therefore have to come from the press seen earlier, not from that argument.
  void send(EventType type, double x, double y) {
    MouseEvent event(type, x, y, type == EventType::MOUSE_DOWN);
    if (type == EventType::MOUSE_DOWN) control->onMouseDown(event);
    if (type == EventType::MOUSE_UP) control->onMouseUp(event);
    if (type == EventType::MOUSE_MOVE) control->onMouseMove(event);
  }

  // Letters are added in the fixed order D, T, B, C, E and compared as text, so expected strings
  // must keep it: "DT" matches, "TD" would not. An empty string means that no flag is set.
  std::string flags() const {
    std::string out;
    if (control->get_isDown()) out += 'D';
    if (control->get_isTap()) out += 'T';
    if (control->get_isPanBegan()) out += 'B';
    if (control->get_isPanChanged()) out += 'C';
    if (control->get_isPanEnded()) out += 'E';
    return out;
  }

  void run(const Step& step) {
    switch (step.kind) {
      case Step::DOWN:
        send(EventType::MOUSE_DOWN, step.x, step.y);
        break;
      case Step::MOVE:
        send(EventType::MOUSE_MOVE, step.x, step.y);
        break;
      case Step::UP:
        send(EventType::MOUSE_UP, step.x, step.y);
        break;
      case Step::DOWN_UP:
        send(EventType::MOUSE_DOWN, step.x, step.y);
        send(EventType::MOUSE_UP, step.x, step.y);
        break;
      case Step::NONE:
        break;
    }
    // Runs for NONE as well; that is how a test sees a flag last one step only, as when "D" is
    // followed by "".
    control->process(MOUSE_STEP);
  }

  // Members are initialised in the order they are declared, and control is built from root, so
  // root has to stay first.
  std::shared_ptr<platform::display::Sprite> root = std::make_shared<platform::display::Sprite>();
  std::shared_ptr<MouseDeviceControl> control = veltmark::core::create<MouseDeviceControl>(root);
};

// The pan limit is tested per axis, not by distance: moving 11 on both axes is about 15.6 along
// the diagonal and still taps, while 12 on one axis pans. The move from 100 to 88 shows that the
// sign does not matter.
TEST_F(MouseDeviceControlTest, EventsOfEachStepBecomeThatStepsFlags) {
  const std::vector<Case> cases = {
      {"press, rest, release: down, nothing, tap",
       {{Step::DOWN, 100, 100, "D"},
        {Step::NONE, 0, 0, ""},
        {Step::UP, 100, 100, "T"},
        {Step::NONE, 0, 0, ""}}},
      {"press and release in one step", {{Step::DOWN_UP, 50, 50, "DT"}}},
      {"a move of 11 on both axes is no pan",
       {{Step::DOWN, 100, 100, "D"}, {Step::MOVE, 111, 111, ""}, {Step::UP, 111, 111, "T"}}},
      {"a move of 12 in x starts a pan; release ends it without a tap",
       {{Step::DOWN, 100, 100, "D"},
        {Step::MOVE, 112, 100, "BC"},
        {Step::NONE, 0, 0, ""},
        {Step::MOVE, 130, 100, "C"},
        {Step::UP, 130, 100, "E"}}},
      {"a move of 12 in y starts a pan",
       {{Step::DOWN, 100, 100, "D"}, {Step::MOVE, 100, 88, "BC"}, {Step::UP, 100, 88, "E"}}},
      {"a press starts at most one pan",
       {{Step::DOWN, 0, 0, "D"},
        {Step::MOVE, 20, 0, "BC"},
        {Step::MOVE, 40, 0, "C"},
        {Step::MOVE, 60, 0, "C"}}},
      {"a press after an ended pan is fresh: it taps, then pans again",
       {{Step::DOWN, 0, 0, "D"},
        {Step::MOVE, 20, 0, "BC"},
        {Step::UP, 20, 0, "E"},
        {Step::DOWN, 20, 0, "D"},
        {Step::UP, 20, 0, "T"},
        {Step::DOWN, 20, 0, "D"},
        {Step::MOVE, 40, 0, "BC"}}},
      {"moves without a press give nothing", {{Step::MOVE, 10, 10, ""}, {Step::MOVE, 50, 50, ""}}},
  };
  for (const Case& c : cases) {
    // Some cases end with the button still down or a pan running; without the reset the next case
    // would inherit that press.
    control->reset();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      run(c.steps[i]);
      EXPECT_EQ(flags(), c.steps[i].flags) << c.name << ", step " << i;
      // A mouse makes no pinch, so these answers must hold in each step, whatever the gesture.
      EXPECT_FALSE(control->get_isPinchBegan() || control->get_isPinchChanged() ||
                   control->get_isPinchEnded());
      EXPECT_EQ(control->get_pinchScale(), 1.0);
    }
  }
}

TEST(MouseDeviceControlOnStage, OnlyTheLeftButtonCountsAndDisposalLeavesTheStage) {
  platform::display::StageOptions options;
  options.headless = true;
  auto stage = platform::display::Stage::create(options);
  auto control = veltmark::core::create<MouseDeviceControl>(stage->root());

  // Button 0 is the left one. The wheel and buttons 1 and 2 all arrive before one process call, so
  // a flag raised by any of them would show up here.
  stage->injectWheel(10, 10, 3);
  stage->injectMouseButton(true, 1, 10, 10);
  stage->injectMouseButton(false, 1, 10, 10);
  stage->injectMouseButton(true, 2, 10, 10);
  control->process(MOUSE_STEP);
  EXPECT_FALSE(control->get_isDown() || control->get_isTap() || control->get_isPanBegan());

  stage->injectMouseButton(true, 0, 10, 10);
  control->process(MOUSE_STEP);
  EXPECT_TRUE(control->get_isDown());

  control->dispose();
  stage->injectMouseButton(false, 0, 10, 10);
  // Read from the release record directly, without another process call: the record would be
  // marked if the control still listened to the stage.
  EXPECT_FALSE(control->m_up.invalidate);
}

// What the game opens by itself waits for the button: held from the press,
// through a drag and a reset of the gesture, to the release or to the
// window's loss of the focus (which sends no release).
TEST(MouseDeviceControlOnStage, TheButtonIsHeldFromPressToReleaseWhateverTheResets) {
  platform::display::StageOptions options;
  options.headless = true;
  auto stage = platform::display::Stage::create(options);
  auto control = veltmark::core::create<MouseDeviceControl>(stage->root());
  const struct {
    const char* what;
    std::function<void()> act;
    bool held;
  } steps[] = {
      {"a right press", [&] { stage->injectMouseButton(true, 1, 10, 10); }, false},
      {"the left press", [&] { stage->injectMouseButton(true, 0, 10, 10); }, true},
      {"a drag", [&] { stage->injectMouseMove(60, 10); }, true},
      {"a reset of the gesture", [&] { control->reset(); }, true},
      {"the release", [&] { stage->injectMouseButton(false, 0, 60, 10); }, false},
      {"a new press", [&] { stage->injectMouseButton(true, 0, 60, 10); }, true},
      {"the focus lost", [&] { stage->injectFocus(false); }, false},
      {"a move after it", [&] { stage->injectMouseMove(70, 10); }, false},
  };
  // The rows are one continuous sequence, not separate cases. The last move checks that movement
  // alone does not bring the held state back after the focus is lost.
  for (const auto& s : steps) {
    s.act();
    control->process(MOUSE_STEP);
    EXPECT_EQ(control->get_isButtonHeld(), s.held) << s.what;
  }
  control->dispose();
}

TEST_F(MouseDeviceControlTest, ResetForgetsThePressAndTheRecordsPoints) {
  run({Step::DOWN, 100, 100, "D"});
  run({Step::MOVE, 130, 100, "BC"});
  control->reset();
  EXPECT_EQ(flags(), "");
  EXPECT_EQ(control->m_x, -100.0);
  EXPECT_EQ(control->m_startPanTime, -2.0);
  EXPECT_EQ(control->m_down.time, -1.0);
  // The points of the records stay.
  EXPECT_EQ(control->m_down.x, 100.0);
  // The old point (100, 100) is still in the press record, yet a step without events must not turn
  // it into a press or a pan.
  control->process(MOUSE_STEP);
  EXPECT_EQ(flags(), "");
}

// A screen that closes on the release of a press resets the control before
// the release reaches it; the screen below must not see that release as a tap.
TEST_F(MouseDeviceControlTest, AReleaseWithoutAPressSinceTheResetIsNoTap) {
  run({Step::DOWN, 100, 100, "D"});
  control->reset();
  run({Step::UP, 100, 100, ""});
  run({Step::NONE, 0, 0, ""});
  // The next real press taps as usual.
  run({Step::DOWN_UP, 100, 100, "DT"});
}

// The root's offset is taken off first, then the scale applied: 250 - 100 gives 150, and X(110)
// with scaleX 2 gives (110 - 100) * 2 = 20. get_x goes from 150 to 300 with no new event, so the
// scale counts at the time of reading.
TEST_F(MouseDeviceControlTest, PositionIsInTheRootsCoordinatesTimesTheScale) {
  root->set_x(100);
  root->set_y(20);
  send(EventType::MOUSE_MOVE, 250, 70);
  EXPECT_EQ(control->get_x(), 150.0);
  EXPECT_EQ(control->get_y(), 50.0);
  control->scaleX = 2.0;
  EXPECT_EQ(control->get_x(), 300.0);
  EXPECT_EQ(control->X(110), 20.0);
  EXPECT_EQ(control->Y(30), 10.0);
}

}  // namespace
}  // namespace app
