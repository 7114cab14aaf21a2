/*
 * Exercises the tab button, progress bar, slider and yes/no window on a layer at the top of the
 * visual manager. Input comes either as mouse events injected into the stage or, in most slider
 * cases, as flags on a scripted pointer that the slider reads when processed. Tabs answer injected
 * events at once, while pointer input to a slider and the answers of the window take effect only
 * in a process step. Slider reports gather in a list and window answers in a string, so their
 * number and order can be checked. Widgets handed to the fixture are disposed before their layer
 * and pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "FrontEndFixture.h"
#include "app/MouseDeviceControl.h"
#include "app/base/GlobalRes.h"
#include "gui/item/ProgressBar.h"
#include "gui/item/SliderBar.h"
#include "gui/item/TabButton.h"
#include "gui/item/WndYesNo.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

using item::SliderBar;
using item::TabButton;

// A pointer device whose flags the test sets for the next step.
class ScriptedDevice : public veltmark::core::VltBaseObject, public virtual app::IDeviceControl {
 public:
  double get_x() const override { return x; }
  double get_y() const override { return y; }
  bool get_isTap() const override { return tap; }
  bool get_isPanBegan() const override { return began; }
  bool get_isPanChanged() const override { return changed; }
  bool get_isPanEnded() const override { return ended; }
  bool get_isDown() const override { return down; }
  bool get_isPinchBegan() const override { return false; }
  bool get_isPinchChanged() const override { return false; }
  bool get_isPinchEnded() const override { return false; }
  double get_pinchScale() const override { return 1; }
  // Does nothing, so flags a test has raised survive a reset by whoever holds the device; clear()
  // is what drops them.
  void reset() override {}
  // Keeps x and y, so a later step of a drag can leave out the position and stay where the pointer
  // last was.
  void clear() { tap = began = changed = ended = down = false; }

  double x = 0, y = 0;
  bool tap = false, began = false, changed = false, ended = false, down = false;
};

// Widgets on a layer of their own at the top of the visual manager.
class Widgets : public test::FrontEnd {
 protected:
  // The layer is made through the base's visual manager, so the base is set up first and, in
  // TearDown, taken down last.
  void SetUp() override {
    FrontEnd::SetUp();
    layer = vm->createRenderLayer({"interface"});
    vm->addRenderLayer(layer);
  }
  // Widgets go before the layer they hang on. One that a test has already disposed, like the
  // window closed by its own listener, is disposed again here, so kept types have to bear a second
  // dispose.
  void TearDown() override {
    for (auto& object : owned) object->dispose();
    layer->dispose();
    pointer->dispose();
    FrontEnd::TearDown();
  }
  template <class T>
  std::shared_ptr<T> keep(std::shared_ptr<T> object) {
    // Shares ownership until the test's end: a widget stays alive and on its layer even after the
    // test's own variable has gone out of scope.
    owned.push_back(object);
    return object;
  }
  std::shared_ptr<TabButton> tab() {
    auto button = keep(TabButton::createFromName("MissionMenuSpeedButton", vm));
    button->get_image()->set_x(300);
    button->get_image()->set_y(300);
    layer->addChild(button->get_image());
    return button;
  }
  // The volume slider as the settings block builds it: track at (100, 200),
  // knob range 10 to 350.
  // The stage y of the middle of a slider's track: the slider stands at y
  // 200 and its track hangs 21 to 45 below it, level with the middles of
  // the volume buttons beside it.
  static constexpr double TRACK_Y = 233;
  // Without a device of its own the slider reads the scripted pointer.
  std::shared_ptr<SliderBar> slider(std::shared_ptr<app::IDeviceControl> device = nullptr) {
    auto bar = keep(veltmark::core::create<SliderBar>(
        device ? std::move(device) : pointer, vm->createBitmap("SettingsProgressFront"),
        vm->createBitmap("SettingsProgress"), vm->createBitmap("SettingsProgressBack"),
        vm->createBitmap("SettingsSlider"), vm->createBitmap("slider_over"), vm));
    bar->image->set_x(100);
    bar->image->set_y(200);
    bar->beginX = 10;
    bar->endX = 350;
    // Comes after the range, because the knob's x is worked out from it: 10 + value * 340, so 0
    // puts the knob at 10 and 1 at 350.
    bar->set_value(0);
    layer->addChild(bar->image);
    // Connected after the starting value is set, so that value is not among the recorded changes.
    bar->signalChanged.addSlot(veltmark::signal::VltSlot<SliderBar*, double, bool>::closure(
        [this](SliderBar*, double value, bool fromTap) { changes.emplace_back(value, fromTap); }));
    return bar;
  }
  // Flags last for one step only. A drag therefore has to raise "changed" again before each move.
  void stepWith(SliderBar& bar) {
    bar.process(test::STEP);
    pointer->clear();
  }

  std::shared_ptr<render::RenderLayerNME> layer;
  std::shared_ptr<ScriptedDevice> pointer = veltmark::core::create<ScriptedDevice>();
  std::vector<std::shared_ptr<veltmark::core::VltBaseObject>> owned;
  // Each report's value, and whether a tap on the track caused it; drags and set_value give false.
  std::vector<std::pair<double, bool>> changes;
};

// --- tabs ---------------------------------------------------------------------

TEST_F(Widgets, APressWithAnyMouseButtonSelectsAndFiresAgainWhenSelected) {
  for (int mouseButton : {0, 1, 2}) {
    SCOPED_TRACE(mouseButton);
    // Tabs of earlier rounds stay on the layer at the same place until TearDown. The new one is
    // added last, lies above them and takes the press.
    auto button = tab();
    int fired = 0;
    // Counts only signals that name this tab as their sender.
    button->signalTouch.addSlot(TabButton::TouchSlot::closure(
        [&](TabButton* from, double, double) { fired += from == button.get(); }));
    EXPECT_EQ(button->get_state(), TabButton::STATE_UP);
    EXPECT_TRUE(button->spFaceUp->get_visible());
    press(button->get_image(), mouseButton);
    release(button->get_image(), mouseButton);
    EXPECT_EQ(button->get_state(), TabButton::STATE_DOWN);
    EXPECT_TRUE(button->spFaceDown->get_visible());
    EXPECT_FALSE(button->spFaceUp->get_visible());
    // The tab is already down: its state stays, yet the signal fires again, which makes two
    // signals for two presses.
    press(button->get_image(), mouseButton);
    release(button->get_image(), mouseButton);
    EXPECT_EQ(button->get_state(), TabButton::STATE_DOWN);
    EXPECT_EQ(fired, 2);
  }
}

// Being disabled blocks the press, the state change and the signal, but not the reaction to the
// pointer passing over.
TEST_F(Widgets, ADisabledTabIgnoresPressesButShowsItsHoverFace) {
  auto button = tab();
  int fired = 0;
  button->signalTouch.addSlot(TabButton::TouchSlot::closure([&](TabButton*, double, double) { ++fired; }));
  button->set_state(TabButton::STATE_DISABLED);
  press(button->get_image());
  release(button->get_image());
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(button->get_state(), TabButton::STATE_DISABLED);
  const auto at = centre(button->get_image());
  stage->injectMouseMove(at.x, at.y);
  EXPECT_TRUE(button->spFaceOver->get_visible());
  stage->injectMouseMove(5, 5);
  EXPECT_FALSE(button->spFaceOver->get_visible());
  // Under a covering layer the hover face stays hidden.
  auto cover = vm->createRenderLayer({});
  vm->addRenderLayer(cover);
  auto cover2 = vm->createRenderLayer({});
  vm->addRenderLayer(cover2);
  // The pointer comes back from (5, 5), so this is a fresh entry onto the tab; without the two
  // layers above, the same move showed the hover face.
  stage->injectMouseMove(at.x, at.y);
  EXPECT_FALSE(button->spFaceOver->get_visible());
  // These layers were not handed to keep(), so the test disposes them itself.
  cover->dispose();
  cover2->dispose();
}

TEST_F(Widgets, SetStateShowsOneFaceOrNoneAndIgnoresTheCurrentValue) {
  auto button = tab();
  // Made visible by other means: the current state does not hide it again.
  button->spFaceDown->set_visible(true);
  // Setting the state already held returns it without touching the faces, so the one made visible
  // by hand stays.
  EXPECT_EQ(button->set_state(TabButton::STATE_UP), TabButton::STATE_UP);
  EXPECT_TRUE(button->spFaceDown->get_visible());
  // None of these values has one of the three faces, yet each is stored just as given.
  for (int state : {0, 4, -1}) {
    SCOPED_TRACE(state);
    // From the second round on this brings the up face back, so the next value has a visible face
    // to hide. In the first round the tab is already up and the call changes nothing.
    button->set_state(TabButton::STATE_UP);
    button->set_state(state);
    EXPECT_EQ(button->get_state(), state);
    EXPECT_FALSE(button->spFaceUp->get_visible());
    EXPECT_FALSE(button->spFaceDown->get_visible());
    EXPECT_FALSE(button->spFaceDisable->get_visible());
  }
}

TEST_F(Widgets, APressOnTheHitZoneSelectsTheTab) {
  auto hit = vm->createBitmap("MissionMenuSpeedButton_up");
  auto button = keep(veltmark::core::create<TabButton>(
      vm, vm->createBitmap("slider_over"), vm->createBitmap("slider_over"), vm->createBitmap("slider_over"),
      vm->createBitmap("slider_over"), hit));
  button->get_image()->set_x(500);
  button->get_image()->set_y(500);
  layer->addChild(button->get_image());
  // The tab makes its hit picture fully transparent, and the picture must still catch the mouse.
  EXPECT_EQ(hit->get_alpha(), 0);
  // Far from the small faces but inside the hit zone's picture.
  const auto corner = hit->localToGlobal({-60, -25});
  stage->injectMouseButton(true, 0, corner.x, corner.y);
  stage->injectMouseButton(false, 0, corner.x, corner.y);
  EXPECT_EQ(button->get_state(), TabButton::STATE_DOWN);
  // The tab is down at this point, but the hidden disabled face has to receive the text too.
  button->set_text("HOLD");
  EXPECT_EQ(button->txtFaceDown->get_text(), "HOLD");
  EXPECT_EQ(button->txtFaceDisable->get_text(), "HOLD");
}

// --- progress bar and slider -------------------------------------------------

TEST_F(Widgets, AProgressBarClampsAndAMissingFillKeepsTheValue) {
  auto fill = vm->createBitmap("BadgeProgress");
  auto bar = keep(
      veltmark::core::create<item::ProgressBar>(nullptr, fill, vm->createBitmap("BadgeProgressBack"), *vm));
  // The fill's horizontal scale is the stored value itself, so 0.25 shrinks it to a quarter of its
  // width. NaN needs its own care: comparisons with it are false, so a plain clamp would let it
  // through to the scale.
  for (auto [given, stored] : {std::pair{1.5, 1.0}, {-2.0, 0.0}, {0.25, 0.25}, {std::nan(""), 0.0}}) {
    EXPECT_EQ(bar->set_value(given), stored);
    EXPECT_EQ(fill->get_scaleX(), stored);
  }
  // With neither fill nor back, the front is the single child and the value is still stored,
  // though there is nothing to scale.
  auto bare = keep(veltmark::core::create<item::ProgressBar>(vm->createBitmap("BadgeProgressFront"), nullptr,
                                                             nullptr, *vm));
  EXPECT_EQ(bare->set_value(0.5), 0.5);
  EXPECT_EQ(bare->get_value(), 0.5);
  EXPECT_EQ(bare->image->get_numChildren(), 1);
}

TEST_F(Widgets, SetValueClampsMovesTheKnobAndReports) {
  auto bar = slider();
  changes.clear();
  // The report carries the clamped 1.0, not the 1.5 passed in, and the knob and its hover picture
  // move together.
  EXPECT_EQ(bar->set_value(1.5), 1.0);
  EXPECT_EQ(bar->get_slider()->get_x(), 350);
  EXPECT_EQ(bar->get_sliderOver()->get_x(), 350);
  EXPECT_EQ(changes, (std::vector<std::pair<double, bool>>{{1.0, false}}));
}

TEST_F(Widgets, TheKnobFollowsThePointerOverItsOwnRange) {
  auto bar = slider();
  const double trackX = bar->image->localToGlobal({0, 0}).x;
  struct Case {
    double localX;
    double value;
  };
  // The pointer at the stage x of local 350 gives 1 (the knob stays under it).
  for (const Case& c : {Case{350, 1.0}, Case{10, 0.0}, Case{180, 0.5}, Case{400, 1.0}, Case{0, 0.0}}) {
    SCOPED_TRACE(c.localX);
    changes.clear();
    pointer->tap = true;
    // Holds the pointer at local 359 or less, so that the case of 400 still taps the track while
    // lying beyond the knob's range.
    pointer->x = trackX + std::min(c.localX, 359.0);
    pointer->y = TRACK_Y;
    stepWith(*bar);
    // For the case of 400 this gives 349 / 340, about 1.03, which the clamp below brings to 1.
    // Within the range, 180 gives (180 - 10) / 340 = 0.5.
    const double expected = c.localX == 400 ? (359.0 - 10) / 340 : c.value;
    EXPECT_NEAR(bar->get_value(), std::clamp(expected, 0.0, 1.0), 1e-9);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].second);
    EXPECT_NEAR(bar->get_slider()->get_x(), 10 + bar->get_value() * 340, 1e-9);
  }
  // A tap outside the track changes nothing.
  changes.clear();
  pointer->tap = true;
  pointer->x = trackX + 100;
  // The x is over the track, but the track reaches only from 221 to 245 on the stage, so the tap
  // lies above it.
  pointer->y = 150;
  stepWith(*bar);
  EXPECT_TRUE(changes.empty());
}

TEST_F(Widgets, ADragFromTheKnobMovesItAndOneFromBesideItDoesNot) {
  auto bar = slider();
  const auto knob = centre(bar->get_slider());
  // From beside the knob: nothing, even when the drag crosses it.
  changes.clear();
  pointer->began = true;
  pointer->x = knob.x + 150;
  pointer->y = knob.y;
  stepWith(*bar);
  // What counts is where the drag began, so reaching the knob now must not hand it over.
  pointer->changed = true;
  pointer->x = knob.x;
  stepWith(*bar);
  pointer->ended = true;
  stepWith(*bar);
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(bar->panning);

  pointer->began = true;
  pointer->x = knob.x;
  pointer->y = knob.y;
  stepWith(*bar);
  EXPECT_TRUE(bar->panning);
  // The knob starts at value 0, and 34 is a tenth of the 340 range, so these moves report 0.1, 0.2
  // and 0.3.
  for (double dx : {34.0, 68.0, 102.0}) {
    pointer->changed = true;
    pointer->x = knob.x + dx;
    pointer->y = knob.y + 300;  // the value follows x only
    stepWith(*bar);
  }
  // The ending step still moves the knob: 170 / 340 = 0.5 is the fourth report. The step that
  // began the drag reported nothing.
  pointer->ended = true;
  pointer->x = knob.x + 170;
  stepWith(*bar);
  EXPECT_FALSE(bar->panning);
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_NEAR(changes[0].first, 0.1, 1e-9);
  EXPECT_NEAR(changes[2].first, 0.3, 1e-9);
  EXPECT_NEAR(changes[3].first, 0.5, 1e-9);
  for (const auto& change : changes) EXPECT_FALSE(change.second);
}

// The player's mouse: the press and the moves reach the slider through the
// stage's own events and the game's pointer device, which reports the pan
// only once the pointer has moved away from the press.
TEST_F(Widgets, AMouseDragBegunOnTheKnobMovesItWhereverThePanIsFirstReported) {
  auto mouse = keep(veltmark::core::create<app::MouseDeviceControl>(stage->root()));
  auto bar = slider(mouse);
  const double knobWidth = bar->get_slider()->get_width();
  ASSERT_GT(knobWidth, 0);
  // The device goes first, so the slider sees the pan flags of this step and not those of the step
  // before.
  const auto step = [&] {
    mouse->process(test::STEP);
    bar->process(test::STEP);
  };
  struct Case {
    const char* name;
    double firstMove;  // how far the pointer is when the pan is first reported
  };
  // A slow drag is reported while still over the knob, a quick one already beside it.
  for (const Case& c : {Case{"slow", 13}, Case{"quick", knobWidth + 20}}) {
    SCOPED_TRACE(c.name);
    // Both drags start from the same value, since the round before has left the knob elsewhere.
    bar->set_value(0.2);
    const auto knob = centre(bar->get_slider());
    stage->injectMouseMove(knob.x, knob.y);
    stage->injectMouseButton(true, 0, knob.x, knob.y);
    step();
    stage->injectMouseMove(knob.x + c.firstMove, knob.y);
    step();
    ASSERT_TRUE(mouse->get_isPanBegan());
    // In the quick case the pointer is already off the knob here, so the slider has to judge by
    // the place of the press, not by the current position.
    EXPECT_TRUE(bar->panning) << "the drag belongs to the knob it was begun on";
    stage->injectMouseMove(knob.x + 68, knob.y + 40);
    step();
    stage->injectMouseButton(false, 0, knob.x + 68, knob.y + 40);
    step();
    EXPECT_FALSE(bar->panning);
    // The stage x of the range's start, from which the expected value is measured.
    const double rangeX = bar->image->localToGlobal({10, 0}).x;
    EXPECT_NEAR(bar->get_value(), (knob.x + 68 - rangeX) / 340, 1e-9) << "the knob followed the pointer's x";
    // A move of 68 is a fifth of the range, so about 0.4 is due; this bound rules out a knob left
    // at 0.2.
    EXPECT_GT(bar->get_value(), 0.3);
  }
  // A drag begun beside the knob still leaves it where it is, even across it.
  bar->set_value(0.2);
  const auto knob = centre(bar->get_slider());
  const double besideX = knob.x + knobWidth + 40;
  stage->injectMouseMove(besideX, knob.y);
  stage->injectMouseButton(true, 0, besideX, knob.y);
  step();
  stage->injectMouseMove(knob.x, knob.y);
  step();
  ASSERT_TRUE(mouse->get_isPanBegan());
  EXPECT_FALSE(bar->panning);
  // Released on the far side of the knob, so the pointer has crossed it completely.
  stage->injectMouseButton(false, 0, knob.x - 50, knob.y);
  step();
  EXPECT_NEAR(bar->get_value(), 0.2, 1e-9);
  // A tap on the track still makes the knob jump there.
  const double trackX = bar->image->localToGlobal({0, 0}).x;
  stage->injectMouseMove(trackX + 180, knob.y);
  // Pressed and released at one point with no move between, so no pan arises and it counts as a
  // tap; (180 - 10) / 340 gives 0.5.
  stage->injectMouseButton(true, 0, trackX + 180, knob.y);
  step();
  stage->injectMouseButton(false, 0, trackX + 180, knob.y);
  step();
  EXPECT_NEAR(bar->get_value(), 0.5, 1e-9);
}

TEST_F(Widgets, ASliderUnderACoveredOrHiddenLayerTakesNoInput) {
  auto bar = slider();
  const double trackX = bar->image->localToGlobal({0, 0}).x;
  auto cover = vm->createRenderLayer({});
  vm->addRenderLayer(cover);
  auto cover2 = vm->createRenderLayer({});
  vm->addRenderLayer(cover2);
  changes.clear();
  // The same spot on the track sets the value to 0.5 when nothing covers the slider.
  pointer->tap = true;
  pointer->x = trackX + 180;
  pointer->y = TRACK_Y;
  stepWith(*bar);
  EXPECT_TRUE(changes.empty());
  // The covers go first, so in the second half only the slider's own hidden picture can stop the
  // tap.
  cover->dispose();
  cover2->dispose();
  bar->image->set_visible(false);
  pointer->tap = true;
  pointer->x = trackX + 180;
  pointer->y = TRACK_Y;
  stepWith(*bar);
  EXPECT_TRUE(changes.empty());
}

TEST_F(Widgets, AnEmptyRangeKeepsTheValue) {
  auto bar = slider();
  // With both ends at 0 the pointer's place would be divided by a length of 0, so the tap must
  // leave the value alone instead of storing an infinite or undefined one.
  bar->beginX = 0;
  bar->endX = 0;
  bar->set_value(0.4);
  changes.clear();
  pointer->tap = true;
  pointer->x = bar->image->localToGlobal({0, 0}).x + 200;
  pointer->y = TRACK_Y;
  stepWith(*bar);
  EXPECT_EQ(bar->get_value(), 0.4);
}

// --- yes/no window --------------------------------------------------------------

class YesNo : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    // Handed to keep(), so the inherited TearDown disposes the window before the layer it was
    // built on.
    window = keep(
        veltmark::core::create<item::WndYesNo>(*layer, *vm, app::GlobalRes::loadDeviceData("YES_NO_WINDOW")));
    window->signalYes.addSlot(veltmark::signal::VltSlot<>::closure([this] { answers += "y"; }));
    window->signalNo.addSlot(veltmark::signal::VltSlot<>::closure([this] { answers += "n"; }));
  }
  std::shared_ptr<item::WndYesNo> window;
  // One letter for each report in order of arrival, so an early, repeated or lost answer shows in
  // the string.
  std::string answers;
};

TEST_F(YesNo, EachAnswerIsReportedOnceOnTheNextStep) {
  for (int i = 0; i < 5; ++i) window->process(test::STEP);
  EXPECT_EQ(answers, "");
  sounds->plays.clear();
  click(window->m_btnYes->get_image());
  // The sound belongs to the click itself, while the answer waits for a process step.
  EXPECT_EQ(sounds->ids(), (std::vector<int>{101}));
  EXPECT_EQ(answers, "");
  // More steps than the answer needs, so one sent again would show as a second "y".
  for (int i = 0; i < 5; ++i) window->process(test::STEP);
  EXPECT_EQ(answers, "y");
  // Yes then no before the next step: only no.
  click(window->m_btnYes->get_image());
  click(window->m_btnNo->get_image());
  for (int i = 0; i < 3; ++i) window->process(test::STEP);
  // The "y" is left from the first part; the second click on yes was replaced by the no after it
  // and must not be reported.
  EXPECT_EQ(answers, "yn");
}

TEST_F(YesNo, DisposedInItsListenerTheWindowLeavesTheParent) {
  // Joins the fixture's own listener, which still has to record the answer although the window is
  // disposed during the signal.
  window->signalYes.addSlot(veltmark::signal::VltSlot<>::closure([this] { window->dispose(); }));
  EXPECT_EQ(layer->get_numChildren(), 1);
  const auto question =
      std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(window->m_spWnd->getChildAt(3));
  ASSERT_TRUE(question);
  EXPECT_EQ(question->get_text(), "Your skills will be reset.\nAre you sure?");
  click(window->m_btnYes->get_image());
  window->process(test::STEP);
  // Stepping on after the listener has disposed the window must neither fail nor report the answer
  // again.
  window->process(test::STEP);
  EXPECT_EQ(answers, "y");
  EXPECT_EQ(layer->get_numChildren(), 0);
}

}  // namespace
}  // namespace gui

namespace gui {
namespace {

// A layout without its keys: everything stacks at the origin, nothing fails.
TEST_F(Widgets, AYesNoWindowWithoutItsLayoutStacksAtTheOrigin) {
  auto window = keep(veltmark::core::create<item::WndYesNo>(*layer, *vm, nlohmann::json::object()));
  EXPECT_EQ(window->m_spWnd->get_x(), 0);
  EXPECT_EQ(window->m_spWnd->get_y(), 0);
  EXPECT_EQ(window->m_btnYes->get_image()->get_x(), 0);
  EXPECT_EQ(window->m_btnNo->get_image()->get_y(), 0);
  // Processing must work without a layout too, not just construction.
  window->process(test::STEP);
}

}  // namespace
}  // namespace gui
