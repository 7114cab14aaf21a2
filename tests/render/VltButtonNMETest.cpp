/*
 * Checks which view a button shows in each state, and how presses, releases and hovering change
 * that state and fire its signals. Most tests call the button directly, with no stage or manager.
 * The last one builds a headless stage, a manager and a layer, so that pointer moves reach the
 * button through the manager. The button takes over the views it is given and disposes them with
 * itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "render/VltButtonNME.h"
#include "veltmark/graphic/VltBitmapNME.h"

namespace veltmark::gui {
namespace {

using graphic::VltBitmapNME;
using graphic::VltViewObject;
using TouchSlot = signal::VltSlot<VltViewObject*, double, double, int>;

// Each call makes a separate 10 x 10 view at the origin, so a point such as 5, 5 lies inside it.
std::shared_ptr<VltBitmapNME> view() {
  return core::create<VltBitmapNME>(std::make_shared<graphic::atlas::VltImageTT>(1, 0, 0, 0, 10, 10, false));
}

struct Views {
  std::shared_ptr<VltBitmapNME> up = view(), down = view(), over = view(), disabled = view();
};

// Gives one digit per child in child order. With four separate views that order is up, down, over,
// disabled, so "0010" means that only the over view is visible.
std::string shown(const VltButton& button) {
  std::string result;
  for (const auto& child : button.children()) result += child->get_visible() ? "1" : "0";
  return result;
}

TEST(VltButton, ShowsTheViewOfItsStateAndOnlyThat) {
  Views v;
  auto button = core::create<VltButtonNME>(v.up, v.down, v.over, v.disabled, nullptr);
  EXPECT_EQ(shown(*button), "1000");
  button->changeState(VltButton::STATE_OVER);
  EXPECT_EQ(shown(*button), "0010");
  button->set_enable(false);
  EXPECT_EQ(shown(*button), "0001");
  // Enabling goes back to the up state, not to the over state the button had before it was
  // disabled.
  button->set_enable(true);
  EXPECT_EQ(shown(*button), "1000");
  button->dispose();
  EXPECT_TRUE(v.over->get_disposed());
}

TEST(VltButton, WithoutAnOverViewHoverShowsTheUpViewNotTheDisabledOne) {
  Views v;
  auto button = core::create<VltButtonNME>(v.up, v.down, nullptr, v.disabled, nullptr);
  button->changeState(VltButton::STATE_OVER);
  EXPECT_TRUE(v.up->get_visible());
  EXPECT_FALSE(v.disabled->get_visible());
  // The touch area hangs under the view that is shown, so it must have moved to the up view as
  // well.
  EXPECT_EQ(button->get_touch()->parent, v.up.get());
  button->changeState(VltButton::STATE_DISABLED);
  EXPECT_TRUE(v.disabled->get_visible());
  EXPECT_FALSE(v.up->get_visible());
  button->dispose();
}

TEST(VltButton, PressAndReleaseWithTouchIdZeroClickAnEnabledButton) {
  Views v;
  auto button = core::create<VltButtonNME>(v.up, v.down, v.over, v.disabled, nullptr);
  std::string log;
  button->signalTouchDown.addSlot(
      TouchSlot::closure([&](VltViewObject*, double, double, int) { log += "D"; }));
  button->signalTouchUp.addSlot(TouchSlot::closure([&](VltViewObject*, double, double, int) { log += "U"; }));
  button->signalTouch.addSlot(TouchSlot::closure([&](VltViewObject*, double, double, int) { log += "C"; }));
  // Zero is a valid touch id and must not be taken for "no touch". The log "DUC" also fixes the
  // order: the click comes after the release.
  EXPECT_TRUE(button->checkTouchDown(5, 5, false, 0));
  EXPECT_EQ(button->get_state(), VltButton::STATE_DOWN);
  EXPECT_TRUE(button->checkTouchUp(5, 5, false, 0));
  EXPECT_EQ(button->get_state(), VltButton::STATE_UP);
  EXPECT_EQ(log, "DUC");
  log.clear();
  // Another touch id passes press and release on but neither switches nor clicks.
  button->checkTouchDown(5, 5, false, 1);
  EXPECT_EQ(button->get_state(), VltButton::STATE_UP);
  button->checkTouchUp(5, 5, false, 1);
  EXPECT_EQ(log, "DU");
  log.clear();
  // A disabled button still passes on press and release, but keeps its disabled state and does not
  // click.
  button->set_enable(false);
  button->checkTouchDown(5, 5, false, 0);
  button->checkTouchUp(5, 5, false, 0);
  EXPECT_EQ(button->get_state(), VltButton::STATE_DISABLED);
  EXPECT_EQ(log, "DU") << "no click while disabled";
  button->dispose();
}

TEST(VltButton, AHitViewIsInvisibleAndTheOnlyViewHitTested) {
  Views v;
  auto hit = view();
  // Stretches the hit view from 10 to 50 wide, so x = 40 lies inside it but outside the four state
  // views.
  hit->set_scaleX(5);
  auto button = core::create<VltButtonNME>(v.up, v.down, v.over, v.disabled, hit);
  EXPECT_FALSE(hit->get_visible());
  // Once a hit view is given, the state views stop taking touches and only serve to be seen, while
  // the touch area moves to the hit view.
  EXPECT_FALSE(v.up->get_touchEnable());
  EXPECT_TRUE(v.up->get_touchTransparent());
  EXPECT_EQ(button->get_touch()->parent, hit.get());
  EXPECT_TRUE(button->checkTouchDown(40, 5, false, 0)) << "inside the wide hit view only";
  button->dispose();
  EXPECT_TRUE(hit->get_disposed());
}

TEST(VltButton, HoverFollowsTheManagersPointerMovesAndAsksForThePointingCursor) {
  render::test::TempFolder folder;
  render::test::writeText(folder.path() / "CompositionRes.json", R"({"CompositionRes":[]})");
  render::test::ScopedAssets assets(folder.path());
  platform::display::StageOptions options;
  // Headless, so the test needs no window.
  options.headless = true;
  auto stage = platform::display::Stage::create(options);
  auto manager = core::create<render::KX5VisualManager>(stage->root(), std::vector<std::string>{},
                                                        std::vector<std::string>{});
  auto layer = manager->createRenderLayer({});
  manager->addRenderLayer(layer);
  Views v;
  auto button = manager->createButton(v.up, v.down, v.over, v.disabled, nullptr);
  // The manager hands out the base button type; the cast proves that it built a VltButtonNME and
  // gives access to its state.
  auto* nme = dynamic_cast<VltButtonNME*>(button.get());
  ASSERT_NE(nme, nullptr);
  layer->addChild(button);
  int rollIns = 0;
  button->signalRollIn.addSlot(signal::VltSlot<VltViewObject*>::closure([&](VltViewObject*) { ++rollIns; }));
  manager->MouseMove(5, 5);
  EXPECT_EQ(nme->get_state(), VltButton::STATE_OVER);
  EXPECT_EQ(manager->custom_cursor_type_, 2);
  // A move that stays inside the button must not count as a second roll-in.
  manager->MouseMove(6, 6);
  EXPECT_EQ(rollIns, 1);
  // The point 50, 50 is outside the 10 x 10 views, so the button has to leave the over state.
  manager->MouseMove(50, 50);
  EXPECT_EQ(nme->get_state(), VltButton::STATE_UP);
  manager->dispose();
}

}  // namespace
}  // namespace veltmark::gui
