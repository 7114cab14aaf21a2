// The HUD root's one pointer state, as the root keeps it and its layers pass
// it on, and the root's frame: the camera block's frames, the skip flag and
// the focus loss.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/base/ScreenConst.h"
#include "app/base/ScreenConstKX5.h"
#include "hud/ControlLayer.h"
#include "hud/HudFixture.h"
#include "mission/mapview/MapView.h"
#include "platform/display/Geometry.h"

namespace hud::test {
namespace {

using veltmark::core::create;

// The members initialise in the order written, so hud must stay first: root is a reference into it
// and other is created on both. Each test gets a fresh fixture, but the static settings in app and
// MissionControl outlive it, so a test that changes one must put it back.
class PointerState : public ::testing::Test {
 protected:
  HudMission hud;
  MissionControl& root = hud.root();
  std::shared_ptr<ControlLayer> other = create<ControlLayer>(hud.runner().appPtr(), &hud.root());

  // Runs before the members are destroyed, so the layer is disposed while the root it was created
  // on still exists.
  void TearDown() override { other->dispose(); }
};

// Captures made between two frames; holders after each of the next frames
// ('m' the manager, 'o' the other layer, '-' none).
TEST_F(PointerState, ACaptureLastsItsFrameStartsAndALaterCaptureReplacesIt) {
  struct Case {
    const char* name;
    // Who captures and for how long, in order; nullopt stands for the overload that takes no time.
    std::vector<std::pair<char, std::optional<int>>> captures;
    std::string afterFrames;
  };
  // The frame of the capture counts as the first, so time n leaves the holder in place after n - 1
  // frame starts: 1 gives "---", 2 gives "m--", 3 gives "oo-". Zero and below are not counted
  // down.
  const Case cases[] = {
      {"time 1: the rest of the frame only", {{'m', 1}}, "---"},
      {"time 2: one more frame", {{'m', 2}}, "m--"},
      {"no time: until released", {{'m', std::nullopt}}, "mmm"},
      {"time 0: never runs out", {{'m', 0}}, "mmm"},
      {"time -1: never runs out", {{'m', -1}}, "mmm"},
      {"a second layer replaces the owner and its time", {{'m', 5}, {'o', 1}}, "---"},
      {"and the first time is forgotten", {{'m', 1}, {'o', 3}}, "oo-"},
  };
  for (const Case& c : cases) {
    // The cases share one root, and the untimed ones end with the manager still holding the
    // pointer.
    root.releaseDevice();
    for (const auto& [who, time] : c.captures) {
      const IControlData::Layer layer =
          who == 'm' ? IControlData::Layer(root.m_winManager) : IControlData::Layer(other);
      if (time) {
        root.captureDevice(layer, *time);
      } else {
        root.captureDevice(layer);
      }
      // Ownership changes at once, within the call, and does not wait for a frame.
      EXPECT_TRUE(root.checkDeviceHolder(layer.get())) << c.name;
    }
    std::string seen;
    for (int frame = 0; frame < 3; ++frame) {
      hud.frame();
      seen += root.checkDeviceHolder(root.m_winManager.get()) ? 'm'
              : root.checkDeviceHolder(other.get())           ? 'o'
                                                              : '-';
      // While a layer owns the pointer, the manager sees it locked.
      if (seen.back() != '-') {
        EXPECT_TRUE(root.get_deviceLock()) << c.name;
      }
    }
    EXPECT_EQ(seen, c.afterFrames) << c.name;
  }
}

// Asking about null amounts to asking whether the pointer is free, so the answer flips to false as
// soon as a layer captures it and no separate check is needed.
TEST_F(PointerState, NullIsTheHolderWhileNobodyOwnsThePointer) {
  EXPECT_TRUE(root.checkDeviceHolder(nullptr));
  EXPECT_FALSE(root.checkDeviceHolder(other.get()));
  EXPECT_FALSE(root.hasDeviceHolder());
  other->captureDevice(other);
  EXPECT_EQ(root.m_holderTimeCounter, -1) << "a layer's capture without time reaches the root as -1";
  EXPECT_FALSE(root.checkDeviceHolder(nullptr));
  EXPECT_TRUE(hud.manager().checkDeviceHolder(other.get())) << "asked through another layer";
  other->releaseDevice();
  EXPECT_FALSE(root.hasDeviceHolder());
}

// The flag is a one-shot request: the frame start turns it into a lock and clears it, so the frame
// after that finds no request and unlocks again.
TEST_F(PointerState, TheSkipFlagLocksExactlyTheNextFrameStart) {
  hud.frame();
  EXPECT_FALSE(root.get_deviceLock());
  other->set_skipDeviceProces(true);
  EXPECT_TRUE(root.get_skipDeviceProces()) << "written through a layer";
  hud.frame();
  EXPECT_TRUE(root.get_deviceLock());
  EXPECT_FALSE(root.get_skipDeviceProces());
  hud.frame();
  EXPECT_FALSE(root.get_deviceLock());
}

TEST_F(PointerState, ThePointerIsOnTheMapFromTheViewportsTopLeftEdgesToBeforeItsOtherEdges) {
  const platform::display::Rectangle viewport = *hud.mapView().viewport;
  const struct {
    double x, y;
    bool atMap;
  } cases[] = {
      {viewport.x, viewport.y, true},
      {viewport.right() - 0.01, viewport.bottom() - 0.01, true},
      {viewport.right(), viewport.y + 10, false},
      {viewport.x + 10, viewport.bottom(), false},
      {viewport.x - 0.01, viewport.y + 10, false},
  };
  for (const auto& c : cases) {
    // The device is written directly and sampled by hand, so no frame runs and nothing but the
    // sampling can move the values.
    hud.device->x = c.x;
    hud.device->y = c.y;
    root.updateControlData();
    EXPECT_EQ(root.get_isAtMap(), c.atMap) << c.x << "," << c.y;
    // The point is sampled off the map as well; leaving the viewport changes the flag, not the
    // coordinates.
    EXPECT_EQ(root.get_devicePoint().x, c.x);
    EXPECT_EQ(root.get_devicePoint().y, c.y);
  }
}

TEST_F(PointerState, HalfATileLeftOfTheMapIsStillColumnZero) {
  const double side = mission::MapView::MAP_TILE_SIDE;
  // getScreenX takes map units while mapX counts tiles, hence the factor. The column drops the
  // fraction towards zero: -0.5 gives 0, where rounding down would give -1, and 3.25 gives row 3.
  hud.device->x = hud.mapView().getScreenX(-0.5 * side);
  hud.device->y = hud.mapView().getScreenY(3.25 * side);
  root.updateControlData();
  EXPECT_DOUBLE_EQ(root.get_mapX(), -0.5);
  EXPECT_EQ(root.get_mapCol(), 0);
  EXPECT_DOUBLE_EQ(root.get_mapY(), 3.25);
  EXPECT_EQ(root.get_mapRow(), 3);
}

TEST_F(PointerState, LayersShareTheRootsStateAndRefuseToWriteItsSamples) {
  // Locked first, so that the unlocking done by creating a layer can be seen.
  root.set_deviceLock(true);
  const auto made = create<ControlLayer>(hud.runner().appPtr(), &root);
  EXPECT_FALSE(root.get_deviceLock()) << "a new layer frees the pointer";
  made->set_deviceLock(true);
  EXPECT_TRUE(root.get_deviceLock());
  EXPECT_TRUE(hud.manager().get_deviceLock());

  // These differ from what the refused setters below pass (1 and false), so a write that slipped
  // through before the throw would show in the getters afterwards.
  root.set_mapCol(4);
  root.set_mapRow(5);
  root.set_mapX(4.5);
  root.set_mapY(5.5);
  root.set_isAtMap(true);
  const platform::display::Point point = root.get_devicePoint();
  const struct {
    const char* setter;
    void (*write)(ControlLayer&);
  } setters[] = {
      {"set_mapCol", [](ControlLayer& l) { l.set_mapCol(1); }},
      {"set_mapRow", [](ControlLayer& l) { l.set_mapRow(1); }},
      {"set_mapX", [](ControlLayer& l) { l.set_mapX(1); }},
      {"set_mapY", [](ControlLayer& l) { l.set_mapY(1); }},
      {"set_devicePoint", [](ControlLayer& l) { l.set_devicePoint({}); }},
      {"set_isAtMap", [](ControlLayer& l) { l.set_isAtMap(false); }},
  };
  for (const auto& s : setters) {
    try {
      s.write(*made);
      ADD_FAILURE() << s.setter << " wrote";
    } catch (const std::logic_error& error) {
      // The message carries the setter's own name, so each override must throw with its exact
      // spelling.
      EXPECT_EQ(std::string(error.what()), std::string("Lock setter function '") + s.setter + "'");
    }
  }
  EXPECT_EQ(made->get_mapCol(), 4);
  EXPECT_EQ(made->get_mapRow(), 5);
  EXPECT_EQ(made->get_mapX(), 4.5);
  EXPECT_EQ(made->get_mapY(), 5.5);
  EXPECT_TRUE(made->get_isAtMap());
  EXPECT_EQ(made->get_devicePoint(), point);

  made->dispose();
  EXPECT_EQ(made->m_controlData, nullptr);
  EXPECT_EQ(made->image, nullptr);
}

TEST_F(PointerState, AClickIsAPressOnTheFullLayoutAndATapOnTheCompactOnes) {
  // The device type is a static shared by the whole test program. The checks in the loop do not
  // return early, so the line that restores it is reached even when one fails.
  const int saved = app::ScreenConstKX5::m_devType;
  // Just one of down and tap is set in each row, which shows the one isClick reads: type 2 follows
  // down, type 3 follows tap.
  const struct {
    int deviceType;
    bool down, tap, click;
  } cases[] = {
      {2, true, false, true},
      {2, false, true, false},
      {3, true, false, false},
      {3, false, true, true},
  };
  for (const auto& c : cases) {
    app::ScreenConstKX5::m_devType = c.deviceType;
    hud.device->down = c.down;
    hud.device->tap = c.tap;
    EXPECT_EQ(other->isClick(), c.click) << "device " << c.deviceType << " down " << c.down;
  }
  app::ScreenConstKX5::m_devType = saved;
  hud.device->clear();
}

TEST_F(PointerState, TheCameraBlockRunsInTheFirstFrameAndAfterAResizeOnly) {
  // isCameraOn works as a request: set from the start and by resize(), cleared by the frame that
  // serves it.
  EXPECT_TRUE(root.isCameraOn);
  hud.frame();
  EXPECT_FALSE(root.isCameraOn);
  EXPECT_EQ(hud.mapView().get_scale()->get_value(), app::ScreenConst::level_scale);
  // The tile-window layer follows the map picture.
  EXPECT_EQ(hud.manager().image->get_x(), hud.mapView().image->get_x());
  EXPECT_EQ(hud.manager().image->get_y(), hud.mapView().image->get_y());
  hud.frame();
  EXPECT_FALSE(root.isCameraOn);
  root.resize();
  EXPECT_TRUE(root.isCameraOn);
  hud.frame();
  EXPECT_FALSE(root.isCameraOn);
}

TEST_F(PointerState, EveryResizeStretchesTheStatusPanelToTheScreenAnew) {
  const auto centre = root.m_downPanel->getChildByName("center");
  ASSERT_TRUE(centre);
  const platform::display::Rectangle saved = app::ScreenConst::screen_window;
  // The widths go back and forth so that a scale computed from the already stretched picture would
  // add up and miss: the second 1024 must come out like the first.
  for (double width : {1024.0, 1280.0, 1024.0, 1280.0, 1920.0}) {
    app::ScreenConst::screen_window.width = width;
    root.resize();
    // As shown: its own width (the atlas's render scale applied) stretched.
    EXPECT_NEAR(centre->get_width() * centre->get_scaleX(), width, 1e-6)
        << "the screen's width, not a stretch of the last one";
  }
  // The window is static too; the root is laid out again to match it.
  app::ScreenConst::screen_window = saved;
  root.resize();
}

TEST_F(PointerState, ACommandLocksTheNextFrame) {
  hud.frame();
  // The command locks at once and also sets the skip flag. The lock alone would be lifted by the
  // next frame start; the flag carries it through that one, and the second frees the pointer.
  hud.manager().buildTower("denTower");
  EXPECT_TRUE(root.get_deviceLock());
  EXPECT_TRUE(root.get_skipDeviceProces());
  hud.frame();
  EXPECT_TRUE(root.get_deviceLock());
  hud.frame();
  EXPECT_FALSE(root.get_deviceLock());
}

TEST_F(PointerState, LosingTheFocusCallsTheMenuUnlessItIsOpen) {
  MissionControl::isPauseMenuOpen = [] { return true; };
  hud.stage().injectFocus(false);
  EXPECT_EQ(hud.runner().menuCount, 0);
  // With no hook installed the menu counts as closed. Clearing it also keeps the lambda from
  // reaching later tests.
  MissionControl::isPauseMenuOpen = nullptr;
  hud.stage().injectFocus(false);
  EXPECT_EQ(hud.runner().menuCount, 1);
  EXPECT_TRUE(root.processCommand("anything", "at all"));
}

}  // namespace
}  // namespace hud::test
