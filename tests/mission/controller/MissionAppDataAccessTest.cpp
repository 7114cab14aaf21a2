/*
 * Checks what a HUD object learns about its controller through the access base, using a controller
 * wired by hand in ControllerParts. The fixture creates one HudObject over parts.app; the tests
 * then change the controller, its mission, its device or the object's own pan fields and ask the
 * object again. Resource values count as updated until processControlBlock has run, so the first
 * test alternates changes with that call. TearDown disposes the object while the parts, and with
 * them the controller, still exist.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "MissionAppTestParts.h"
#include "app/base/IDeviceControl.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "mission/controller/MissionAppDataAccess.h"
#include "mission/controller/MissionStandIns.h"
#include "veltmark/tdengine/GameResources.h"

namespace mission::test::parts::access {
namespace {

using veltmark::tdengine::GameResource;

constexpr double TICK = 1.0 / 30;

// The smallest HUD object: the access base as it is.
class HudObject : public MissionAppDataAccess {
 public:
  using MissionAppDataAccess::MissionAppDataAccess;
};

// A device whose eight gesture states are set by hand.
class GestureDevice : public app::IDeviceControl {
 public:
  // COUNT stays last: it sizes the array of states and bounds the loop over them, so a new state
  // goes before it.
  enum State { PAN_BEGAN, PAN_CHANGED, PAN_ENDED, TAP, DOWN, PINCH_BEGAN, PINCH_CHANGED, PINCH_ENDED, COUNT };

  bool get_paused() const override { return false; }
  void set_paused(bool) override {}
  void process(double) override {}
  double get_x() const override { return 0; }
  double get_y() const override { return 0; }
  bool get_isPanBegan() const override { return states[PAN_BEGAN]; }
  bool get_isPanChanged() const override { return states[PAN_CHANGED]; }
  bool get_isPanEnded() const override { return states[PAN_ENDED]; }
  bool get_isTap() const override { return states[TAP]; }
  bool get_isDown() const override { return states[DOWN]; }
  bool get_isPinchBegan() const override { return states[PINCH_BEGAN]; }
  bool get_isPinchChanged() const override { return states[PINCH_CHANGED]; }
  bool get_isPinchEnded() const override { return states[PINCH_ENDED]; }
  double get_pinchScale() const override { return 1; }
  void reset() override { states.fill(false); }

  std::array<bool, COUNT> states{};
};

class MissionAppDataAccessTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The disposal test has already disposed the object by now; the guard avoids a second call.
    if (!hud->get_disposed()) hud->dispose();
  }

  MissionApp& app() { return *parts.app; }

  ControllerParts parts;
  // Declared after parts because its initializer reads parts.app, and members are initialized in
  // order of declaration.
  std::shared_ptr<HudObject> hud = veltmark::core::create<HudObject>(parts.app);
};

TEST_F(MissionAppDataAccessTest, ValuesCountAsUpdatedUntilTheHudHasSeenThem) {
  EXPECT_TRUE(hud->isGoldValueUpdated());
  EXPECT_TRUE(hud->isManaValueUpdated());
  EXPECT_TRUE(hud->isSkullValueUpdated());

  app().processControlBlock(TICK);
  EXPECT_FALSE(hud->isGoldValueUpdated());
  EXPECT_FALSE(hud->isManaValueUpdated());
  EXPECT_FALSE(hud->isSkullValueUpdated());

  // A kill reward: gold alone changed, until the next HUD step.
  parts.fixture.mission->addGameResource(GameResource::GOLD, 5);
  EXPECT_TRUE(hud->isGoldValueUpdated());
  EXPECT_FALSE(hud->isManaValueUpdated());
  // Asked a second time on purpose: reading the answer must not mark the gold as seen.
  EXPECT_TRUE(hud->isGoldValueUpdated());
  app().processControlBlock(TICK);
  EXPECT_FALSE(hud->isGoldValueUpdated());
}

TEST_F(MissionAppDataAccessTest, ACameraPanIsActiveWhileEitherStartIsSet) {
  struct Case {
    double x, y;
    bool active;
  };
  // An axis at -1 has no pan start, while 0 is a valid one: {-1, 0} is already active, which a
  // check for values above 0 would miss.
  const Case cases[] = {{-1, -1, false}, {120, -1, true}, {-1, 0, true}, {0, 0, true}};
  EXPECT_FALSE(hud->isCameraActive());
  for (const Case& c : cases) {
    hud->_startPanX = c.x;
    hud->_startPanY = c.y;
    EXPECT_EQ(hud->isCameraActive(), c.active) << c.x << ", " << c.y;
  }
}

TEST_F(MissionAppDataAccessTest, TheDeviceIsActiveWithAnyOfItsEightStates) {
  auto device = std::make_shared<GestureDevice>();
  parts.def->deviceControl = device;
  EXPECT_EQ(hud->get_deviceControl(), device);
  EXPECT_FALSE(hud->isDeviceActive());
  for (int state = 0; state < GestureDevice::COUNT; ++state) {
    // Clears the state of the previous round, so that each answer rests on a single flag.
    device->reset();
    device->states[static_cast<std::size_t>(state)] = true;
    EXPECT_TRUE(hud->isDeviceActive()) << "state " << state;
  }
  device->states.fill(true);
  EXPECT_TRUE(hud->isDeviceActive());
}

TEST_F(MissionAppDataAccessTest, GettersAnswerTheControllersCurrentObjects) {
  // Compares addresses, since a copy of the list would hold equal items but miss later additions.
  EXPECT_EQ(&hud->get_itemsViews(), &app().itemsViews);
  app().itemsViews.emplace_back(nullptr, nullptr);
  EXPECT_EQ(hud->get_itemsViews().size(), 1u);

  EXPECT_EQ(hud->get_viewManager(), parts.def->visualManager);
  EXPECT_EQ(hud->get_mission(), parts.fixture.mission);
  EXPECT_EQ(hud->get_mapView(), app().mapView);
  EXPECT_EQ(hud->get_goldParameter(), parts.fixture.mission->getGameResParamter(GameResource::GOLD));
  EXPECT_EQ(hud->get_manaParameter(), parts.fixture.mission->getGameResParamter(GameResource::MANA));
  EXPECT_NE(hud->get_goldParameter(), hud->get_manaParameter());

  EXPECT_EQ(hud->get_gameHint(), nullptr);
  // The hints and the new map view are set after the HUD object was created, so its getters have
  // to read through the controller at each call.
  app().gameHint = makeMissionHints(app(), 896, 736, 1, 1, 1);
  EXPECT_EQ(hud->get_gameHint(), app().gameHint);
  app().mapView = std::make_shared<MapView>(parts.viewManager);
  EXPECT_EQ(hud->get_mapView(), app().mapView);
  app().gameHint->dispose();
}

TEST_F(MissionAppDataAccessTest, DisposalDropsTheControllerLink) {
  // The link does not own the controller: dropping it leaves the controller undisposed.
  hud->dispose();
  EXPECT_EQ(hud->ref_missionApp, nullptr);
  EXPECT_FALSE(app().get_disposed());
}

}  // namespace
}  // namespace mission::test::parts::access
