// Unit selection and item pick-up on the map, the status the manager serves
// for a selected unit, the status panel's cells and texts, and the four HUD
// buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actorview/UnitView.h"
#include "grimoralia/UnitInfo.h"
#include "hud/IStatusInfo.h"
#include "hud/MapWindowsFixture.h"
#include "hud/item/StatusIconAndText.h"
#include "hud/win/BuildHudWindow.h"
#include "hud/win/BuildingHudWindow.h"
#include "text/TextRes.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace hud::test {
namespace {

using platform::display::Point;
using veltmark::core::create;
using veltmark::core::parameter::Parameter;
using veltmark::core::parameter::ParameterDef;
using veltmark::tdengine::Unit;
using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
using ParameterPtr = std::shared_ptr<Parameter>;

// An item's view that a click hits until it is picked up.
class StandInItemView : public mission::IMissionItemView {
 public:
  bool isGold() const override { return true; }
  bool isSkull() const override { return false; }
  void pickUp() override { ++pickUps; }
  void process(double) override {}
  // The coordinates are ignored, so a press anywhere hits the item. Raising pickUps, through
  // pickUp or straight from a test, is what puts it out of reach.
  bool hitTest(double, double) override { return pickUps == 0; }
  int pickUps = 0;
};

// A road tile: no window opens there, so a click reaches the units.
constexpr int ROAD_COL = 14;
// The tests also step off this tile by a few columns or a row, so moving it means checking those
// neighbours too.
constexpr int ROAD_ROW = 9;

// Shared ground for the map and panel tests: a running mission, units placed on chosen tiles and
// presses sent through the pointer device. Tests work with raw Unit pointers, while the fixture
// keeps the owning references until the end of the test.
class SelectionAndStatus : public ::testing::Test {
 protected:
  void SetUp() override { hud.frame(); }
  // Runs while hud is still alive. Some tests dispose a unit themselves, hence the check before
  // disposing what is left.
  void TearDown() override {
    hud.app().itemsViews.clear();
    for (const auto& unit : units) {
      if (!unit->get_disposed()) unit->dispose();
    }
  }

  // A unit whose picture (standing on its feet) covers the middle of a map
  // tile; the controller's unit block gives it its view.
  std::pair<Unit*, std::shared_ptr<actorview::UnitView>> addUnit(int col, int row,
                                                                 const std::string& kind = "peasant") {
    auto unit = std::dynamic_pointer_cast<Unit>(hud.mission().createActor("unit", kind));
    EXPECT_TRUE(unit);
    // For tile (14, 9) the feet go to (14.5, 9.9): centred across the tile and close to its far
    // edge in y, so that the picture rises over the middle, where pressTile aims.
    unit->setPosition(col + 0.5, row + 0.9, 0);
    units.push_back(unit);
    auto view = hud.app().unitViewOf(unit.get());
    EXPECT_TRUE(view);
    // The unit was moved after its creation, so the view is brought to the new place at once; a
    // test can then press the tile without running a frame first.
    if (view) view->synchronizePosition();
    return {unit.get(), view};
  }
  // Takes the whole way of a real click, hit tests included. Tests that only need a selection call
  // the manager's selectUnit instead.
  void pressTile(int col, int row) {
    const Point p = hud.tileCentre(col, row);
    hud.press(p.x, p.y);
  }
  WindowManager& manager() { return hud.manager(); }
  MissionControl& root() { return hud.root(); }

  // Declared before hud, so it is constructed first and destroyed last: the sounds are in place
  // for the mission's whole life.
  SoundsInstalled sounds;
  HudMission hud{soundOptions()};
  // Shared ownership keeps the raw pointers handed out by addUnit valid, even after a test has
  // disposed the unit.
  std::vector<std::shared_ptr<Unit>> units;
};

// Both units stand on the same spot, so one press hits both; the one added later ends up selected.
TEST_F(SelectionAndStatus, OverlappingUnitsLeaveTheLastOneHitSelected) {
  auto [first, firstView] = addUnit(ROAD_COL, ROAD_ROW);
  auto [second, secondView] = addUnit(ROAD_COL, ROAD_ROW);
  pressTile(ROAD_COL, ROAD_ROW);
  EXPECT_EQ(manager().ref_selUnit.get(), second);
  EXPECT_FALSE(firstView->get_highLight()) << "lit and put out in the same frame";
  EXPECT_TRUE(secondView->get_highLight());
  // The manager is itself a status source and speaks for the selected unit. An open window can
  // take that role instead, as winBuilding does in the shield test.
  EXPECT_EQ(manager().curInfo, &manager());
}

TEST_F(SelectionAndStatus, EmptyGroundUnselectsAndAClickOffTheMapKeepsTheSelection) {
  auto [unit, view] = addUnit(ROAD_COL, ROAD_ROW);
  pressTile(ROAD_COL, ROAD_ROW);
  ASSERT_EQ(manager().ref_selUnit.get(), unit);
  const platform::display::Rectangle& viewport = *hud.mapView().viewport;
  // Makes sure that the point pressed next is still on the 1024 pixel wide screen, so that the
  // press tests the map's edge and not the screen's.
  ASSERT_LT(viewport.right() + 2, 1024);
  hud.press(viewport.right() + 2, viewport.y + 100);  // off the map's viewport
  EXPECT_EQ(manager().ref_selUnit.get(), unit);
  // Tile (20, 10) holds no unit, and it is inside the viewport, unlike the press before it.
  pressTile(ROAD_COL + 6, ROAD_ROW + 1);
  EXPECT_EQ(manager().ref_selUnit, nullptr);
  EXPECT_FALSE(view->get_highLight());
  // The selection and the highlight are checked right after the press, but curInfo only after one
  // more frame.
  hud.frame();
  EXPECT_EQ(manager().curInfo, nullptr);
}

TEST_F(SelectionAndStatus, TheManagersStatusIsTheSelectedUnitsOrNeutral) {
  EXPECT_EQ(manager().get_subName(), "");
  EXPECT_EQ(manager().get_caption(), "");
  // For a number, -1 stands for a missing quantity; texts are empty, and parameters and the
  // resource are null or unset. The panel hides a cell on such values.
  for (double value :
       {manager().get_damage(), manager().get_range(), manager().get_fireRate(), manager().get_speed()})
    EXPECT_EQ(value, -1);
  EXPECT_EQ(manager().get_seizeParameter(), nullptr);
  EXPECT_FALSE(manager().get_seizeResource());
  EXPECT_EQ(manager().get_health(), nullptr);

  auto [unit, view] = addUnit(ROAD_COL, ROAD_ROW);
  // Selected directly, without a click or a frame: the status is read from the unit at the moment
  // of asking.
  manager().selectUnit(unit);
  EXPECT_EQ(manager().get_subName(), "peasant");
  EXPECT_EQ(manager().get_caption(), "peasant");
  // Compares pointers: the manager hands out the unit's own parameter, so later changes of hp are
  // seen through it.
  EXPECT_EQ(manager().get_health(), unit->getParameter("hp"));
  EXPECT_EQ(manager().get_speed(), unit->getParameter("speed")->get_value());
  // A peasant still reports the neutral value here, so having a selected unit does not mean that
  // every quantity is present.
  EXPECT_EQ(manager().get_damage(), -1);
}

// The panel clears the flag once it has shown the unit: a panel that shows
// the unit again in a frame is one that found the flag set.
TEST_F(SelectionAndStatus, AfterAnHpChangeEveryFrameWithoutAClickRefreshesThePanel) {
  auto [unit, view] = addUnit(ROAD_COL, ROAD_ROW);
  pressTile(ROAD_COL, ROAD_ROW);
  ASSERT_EQ(manager().ref_selUnit.get(), unit);
  // Lets the panel show the new selection and use up the flag. Without this frame the first marker
  // below would be overwritten by the selection itself.
  hud.frame();
  item::StatusIconAndText& health = *root().m_ictHealth;
  // A marker that the panel would not write: if it survives a frame, the panel did not refresh the
  // cell.
  health.set_text("stale");
  hud.frame();
  EXPECT_EQ(health.get_text(), "stale") << "nothing changed";
  const auto hp = unit->getParameter("hp");
  hp->set_value(hp->get_value() - 1);
  // Built from the aligned value and the panel's own number format, so the expectation follows
  // their rounding.
  const std::string shown = item::StatusIconAndText::toFixed(hp->get_alignedValue()) + "/" +
                            item::StatusIconAndText::toFixed(hp->def->maxValue);
  // hp changes once, yet the marker must vanish in each of the three frames: the first refresh
  // does not end the updates.
  for (int i = 0; i < 3; ++i) {
    health.set_text("stale");
    hud.frame();
    EXPECT_EQ(health.get_text(), shown) << "frame " << i;
  }
}

TEST_F(SelectionAndStatus, ADisposedUnitLeavesNoSelectionAndTheOpeningOfAWindowUnselects) {
  auto [unit, view] = addUnit(ROAD_COL, ROAD_ROW);
  manager().selectUnit(unit);
  // No frame runs between this and the checks: disposal itself must drop the selection and the
  // highlight.
  unit->dispose();
  EXPECT_EQ(manager().ref_selUnit, nullptr);
  EXPECT_FALSE(view->get_highLight());

  auto [other, otherView] = addUnit(ROAD_COL + 2, ROAD_ROW);
  pressTile(ROAD_COL + 2, ROAD_ROW);
  ASSERT_EQ(manager().ref_selUnit.get(), other);
  // The press lands on a building and not on empty ground, so it is the opening window that takes
  // the selection away.
  pressTile(TOWN_COL, TOWN_ROW);
  EXPECT_TRUE(manager().winBuilding->isShowed());
  EXPECT_EQ(manager().ref_selUnit, nullptr);
  EXPECT_FALSE(otherView->get_highLight());
}

TEST_F(SelectionAndStatus, AClickOnADropCollectsOneAndKeepsTheBuildWindowShutForHalfASecond) {
  auto first = std::make_shared<StandInItemView>();
  auto second = std::make_shared<StandInItemView>();
  // The first part of each entry is null, so picking up has to work from the view alone.
  hud.app().itemsViews.emplace_back(nullptr, first);
  hud.app().itemsViews.emplace_back(nullptr, second);
  // With nothing lying there, this tile would open the build window, as the last press of the test
  // shows. Both items are hit, and only the first in the list is collected.
  pressTile(TOWER_COL, TOWER_ROW);
  EXPECT_EQ(first->pickUps, 1);
  EXPECT_EQ(second->pickUps, 0) << "one item per click";
  EXPECT_FALSE(manager().winBuild->isShowed());
  EXPECT_TRUE(root().get_deviceLock());
  hud.frame();
  EXPECT_TRUE(root().get_deviceLock()) << "locked through the next frame";
  // Set by hand so that hitTest fails without a pick-up. The next press then finds no item, and
  // only the pause after the first pick-up can keep the window shut.
  second->pickUps = 1;  // nothing left under the pointer
  pressTile(TOWER_COL, TOWER_ROW);
  EXPECT_FALSE(manager().winBuild->isShowed()) << "within half a second";
  // Enough frames to outlast the pause, after which the same press opens the window.
  for (int i = 0; i < 15; ++i) hud.frame();
  pressTile(TOWER_COL, TOWER_ROW);
  EXPECT_TRUE(manager().winBuild->isShowed());
}

// The status panel.
TEST_F(SelectionAndStatus, TheGoldTextIsRewrittenOnlyWhenTheGoldChanges) {
  const auto gold = manager().get_goldParameter();
  gold->set_value(100);
  hud.frame();
  EXPECT_EQ(textOf(root().m_txtGold), "100");
  // The member is held as a plain view object, so its text is reached through the text field
  // interface.
  auto* field = dynamic_cast<veltmark::graphic::IVltTextField*>(root().m_txtGold.get());
  // Written past the panel: the gold is still 100, so a panel that compares amounts leaves this
  // text alone.
  field->set_text("kept");
  hud.frame();
  EXPECT_EQ(textOf(root().m_txtGold), "kept") << "not rewritten while the gold stays";
  gold->set_value(95);
  hud.frame();
  EXPECT_EQ(textOf(root().m_txtGold), "95");
  // Second marker: it survives only if the remembered amount moved from 100 to 95 with the last
  // rewrite. Were it still 100, the field would be rewritten in every frame.
  field->set_text("kept");
  hud.frame();
  EXPECT_EQ(textOf(root().m_txtGold), "kept");
}

// The markup is compared to the letter: 30 has one colour, the slash and 50 another. Gold is bare
// digits, with no separator in 1250.
TEST_F(SelectionAndStatus, TheManaTextColoursTheAmountAndTheMaximum) {
  EXPECT_EQ(MissionControl::manaText(30, 50), "<font color='#65ccff'>30<font color='#6598ff'>/50</font>");
  EXPECT_EQ(MissionControl::goldText(1250), "1250");
}

TEST_F(SelectionAndStatus, TheShieldCellsFollowTheSeizeResource) {
  veltmark::tdengine::Building* town = townOf(hud);
  ASSERT_TRUE(town);
  // Code 0 lights the same cell as MANA does in MissingQuantitiesHideTheirCells, code 1 the same
  // as GOLD, and code 2, like PREMIUM, neither.
  const struct {
    int code;
    bool shield;
    bool shield2;
  } rows[] = {{0, false, true}, {1, true, false}, {2, false, false}};
  for (const auto& row : rows) {
    // The key must be spelled exactly like this to reach the parameter.
    town->getParameter("siezeResourceId")->set_value(row.code);
    // The window from the previous row is closed and a frame run, so that the press opens it
    // afresh with the new code.
    manager().hideAllWindow();
    hud.frame();
    pressTile(TOWN_COL, TOWN_ROW);
    hud.frame();
    ASSERT_EQ(root().ref_info, manager().winBuilding.get()) << row.code;
    EXPECT_EQ(root().m_ictShield->image->get_visible(), row.shield) << row.code;
    EXPECT_EQ(root().m_ictShield2->image->get_visible(), row.shield2) << row.code;
    const auto structure = town->getSeizeParameter();
    // The text gives what is still to be paid, not what has been: a value of 3 out of 4 reads
    // "1/4".
    const std::string left =
        std::to_string(static_cast<int>(structure->def->maxValue - structure->get_value())) + "/" +
        std::to_string(static_cast<int>(structure->def->maxValue));
    // Checked for every row, also those in which this cell is hidden: its text does not depend on
    // its visibility.
    EXPECT_EQ(root().m_ictShield2->get_text(), left);
  }
}

TEST_F(SelectionAndStatus, DeselectingOverThePanelClearsTheRestOnceThePointerLeavesIt) {
  auto [unit, view] = addUnit(ROAD_COL, ROAD_ROW);
  pressTile(ROAD_COL, ROAD_ROW);
  hud.frame();
  ASSERT_EQ(root().ref_info, &manager());
  EXPECT_FALSE(textOf(root().m_statusCaption).empty());
  EXPECT_TRUE(root().m_ictHealth->image->get_visible());
  // The pointer rests on the bottom panel's left end.
  const Point onPanel = root().m_downPanel->localToGlobal({60, -20});
  // Guards the premise of the test: if the layout moves the panel away from this point, it stops
  // here and not at a misleading later check.
  ASSERT_TRUE(root().m_downPanel->hitTest(onPanel.x, onPanel.y));
  // The pointer is only moved, not pressed, so nothing but its resting place influences the panel.
  hud.device->x = onPanel.x;
  hud.device->y = onPanel.y;
  unit->dispose();
  hud.frame();
  EXPECT_EQ(root().m_statusIcon->get_numChildren(), 0) << "the icon goes at once";
  EXPECT_FALSE(textOf(root().m_statusCaption).empty()) << "the rest stays while the pointer rests there";
  // A point away from the panel; the next frame finishes the clearing that was held back.
  hud.device->x = 500;
  hud.device->y = 300;
  hud.frame();
  EXPECT_EQ(textOf(root().m_statusCaption), "");
  EXPECT_FALSE(root().m_ictHealth->image->get_visible());
  EXPECT_FALSE(root().m_ictSpeed->image->get_visible());
}

TEST_F(SelectionAndStatus, TheSpeedButtonHoldsOrTogglesByTheMode) {
  // Without the running spawn timer the button is disabled, as the next test shows.
  hud.mission().spawnTimerOn = true;
  hud.frame();
  const ViewPtr& button = root().m_speedButton;
  // In mode 0 touch-down starts the fast speed, touch-up ends it and the touch between them is
  // ignored. In mode 1 the touch alone flips it.
  root().set_speedUpType(0);
  EXPECT_EQ(textOf(root().m_speedButFaceUp->getChildByName("hint")), "HOLD");
  button->signalTouchDown.dispatch(button.get(), 0, 0, 0);
  EXPECT_TRUE(hud.app().isGameFastSpeedOn());
  button->signalTouch.dispatch(button.get(), 0, 0, 0);
  EXPECT_TRUE(hud.app().isGameFastSpeedOn()) << "a click does not toggle while holding counts";
  button->signalTouchUp.dispatch(button.get(), 0, 0, 0);
  EXPECT_FALSE(hud.app().isGameFastSpeedOn());

  root().set_speedUpType(1);
  EXPECT_EQ(textOf(root().m_speedButFaceDown->getChildByName("hint")), "CLICK");
  button->signalTouchDown.dispatch(button.get(), 0, 0, 0);
  EXPECT_FALSE(hud.app().isGameFastSpeedOn()) << "a press alone does nothing";
  button->signalTouch.dispatch(button.get(), 0, 0, 0);
  EXPECT_TRUE(hud.app().isGameFastSpeedOn());
  // The faces are compared after a frame, while the speed itself has changed as soon as the signal
  // was dispatched.
  hud.frame();
  EXPECT_TRUE(root().m_speedButFaceDown->get_visible());
  EXPECT_FALSE(root().m_speedButFaceUp->get_visible());
  button->signalTouch.dispatch(button.get(), 0, 0, 0);
  EXPECT_FALSE(hud.app().isGameFastSpeedOn());
}

TEST_F(SelectionAndStatus, BeforeTheWavesTheSpeedButtonShowsItsLockFace) {
  ASSERT_FALSE(hud.mission().spawnTimerOn);
  hud.frame();
  const auto* button = dynamic_cast<veltmark::gui::VltButton*>(root().m_speedButton.get());
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->get_enable());
  EXPECT_EQ(button->get_state(), veltmark::gui::VltButton::STATE_DISABLED);
  // Only the flag is set; the button picks it up in the next frame.
  hud.mission().spawnTimerOn = true;
  hud.frame();
  EXPECT_TRUE(button->get_enable());
}

TEST_F(SelectionAndStatus, TheGrimButtonWithNothingShownSendsAnEmptySubName) {
  std::vector<std::pair<std::string, bool>> opened;
  hud.app().signalGrimoralia.addSlot(veltmark::signal::VltSlot<std::string, bool>::closure(
      [&](std::string subName, bool flag) { opened.emplace_back(subName, flag); }));
  const ViewPtr& grim = root().m_grimButton;
  grim->signalTouch.dispatch(grim.get(), 0, 0, 0);
  // Stops the test before opened[0] is read if the slot was never called.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::make_pair(std::string(), true));
  EXPECT_EQ(sounds.count(101), 1);
  EXPECT_TRUE(root().get_skipDeviceProces());
}

// An object with some quantities missing.
class StandInStatus : public IStatusInfo {
 public:
  std::string get_subName() const override { return subName; }
  // One field feeds both the sub name and the caption, so the caption check below can tell the
  // object's own text from a looked-up one.
  std::string get_caption() const override { return subName; }
  double get_damage() const override { return damage; }
  double get_range() const override { return range; }
  double get_fireRate() const override { return fireRate; }
  ParameterPtr get_seizeParameter() const override { return seize; }
  std::optional<veltmark::tdengine::GameResource> get_seizeResource() const override { return resource; }
  ParameterPtr get_health() const override { return health; }
  double get_speed() const override { return speed; }
  // Names no icon, which brings up the placeholder in the panel.
  std::string subName = "noSuchThing";
  // Everything is missing by default; a test fills in only the quantities it wants to see.
  double damage = -1, range = -1, fireRate = -1, speed = -1;
  ParameterPtr seize, health;
  std::optional<veltmark::tdengine::GameResource> resource;
};

TEST_F(SelectionAndStatus, MissingQuantitiesHideTheirCells) {
  // The third argument is the maximum and the fourth the starting value: 3 of 4 here, and 35 of 50
  // for hp.
  const auto structure = std::make_shared<Parameter>(std::make_shared<ParameterDef>("structure", 0, 4, 3));
  const auto hp = std::make_shared<Parameter>(std::make_shared<ParameterDef>("hp", 0, 50, 35));
  // The five flags at the end of a row are the expected visibility of the cells. A resource alone
  // lights no shield without a structure, and a range of 0 is shown while -1 and NaN are hidden.
  const struct {
    const char* what;
    ParameterPtr seize;
    std::optional<veltmark::tdengine::GameResource> resource;
    ParameterPtr health;
    double speed;
    double range;
    bool shield, shield2, healthShown, speedShown, rangeShown;
  } rows[] = {
      {"no structure, gold", nullptr, veltmark::tdengine::GameResource::GOLD, nullptr, -1, 3, false, false,
       false, false, true},
      {"gold", structure, veltmark::tdengine::GameResource::GOLD, nullptr, -1, 0, true, false, false, false,
       true},
      {"mana", structure, veltmark::tdengine::GameResource::MANA, nullptr, -1, -1, false, true, false, false,
       false},
      {"skulls", structure, veltmark::tdengine::GameResource::PREMIUM, nullptr, -1, -1, false, false, false,
       false, false},
      {"a unit without hp", nullptr, std::nullopt, nullptr, 1.5, -1, false, false, false, true, false},
      {"a unit without speed", nullptr, std::nullopt, hp, -1, -1, false, false, true, false, false},
      {"a range of NaN", nullptr, std::nullopt, nullptr, -1, std::numeric_limits<double>::quiet_NaN(), false,
       false, false, false, false},
  };
  for (const auto& row : rows) {
    StandInStatus info;
    info.seize = row.seize;
    info.resource = row.resource;
    info.health = row.health;
    info.speed = row.speed;
    info.range = row.range;
    // Called directly and without a frame, so the mission's own status source cannot replace this
    // one before the checks.
    root().updatePanelInfo(&info);
    EXPECT_EQ(root().m_ictShield->image->get_visible(), row.shield) << row.what;
    EXPECT_EQ(root().m_ictShield2->image->get_visible(), row.shield2) << row.what;
    EXPECT_EQ(root().m_ictHealth->image->get_visible(), row.healthShown) << row.what;
    EXPECT_EQ(root().m_ictSpeed->image->get_visible(), row.speedShown) << row.what;
    EXPECT_EQ(root().m_ictRange->image->get_visible(), row.rangeShown) << row.what;
    EXPECT_EQ(textOf(root().m_statusCaption), "noSuchThing") << "its own caption";
    EXPECT_EQ(root().m_statusIcon->get_numChildren(), 1) << "the placeholder when the icon is missing";
    // info dies at the end of this pass. Taking it off first keeps the panel from holding a
    // pointer to a dead local object.
    root().updatePanelInfo(nullptr);
  }
  StandInStatus shown;
  shown.seize = structure;
  shown.resource = veltmark::tdengine::GameResource::MANA;
  shown.health = hp;
  root().updatePanelInfo(&shown);
  // The structure is at 3 of 4, so 4 - 3 = 1 is left; health beside it shows its current value,
  // 35, and not the remainder.
  EXPECT_EQ(root().m_ictShield2->get_text(), "1/4") << "what is left to pay";
  EXPECT_EQ(root().m_ictHealth->get_text(), "35/50");
  // Showing an object clears its flag; this is what lets an unchanged unit go without a refresh in
  // later frames.
  EXPECT_FALSE(shown.isUpdated);
  EXPECT_EQ(root().lastInfoSubName, "noSuchThing");
  root().updatePanelInfo(nullptr);
}

// One lookup serves buildings, towers and units alike, and a key that none of them knows comes
// back unchanged.
TEST_F(SelectionAndStatus, ASubNameNoTextNamesIsItsOwnCaption) {
  EXPECT_EQ(MissionControl::getCaption("noSuchThing"), "noSuchThing");
  EXPECT_EQ(MissionControl::getCaption("town"), text::TextRes::getBuildingName("town"));
  EXPECT_EQ(MissionControl::getCaption("denTower"), text::TextRes::getTowerName("denTower"));
  EXPECT_EQ(MissionControl::getCaption("peasant"), text::TextRes::getUnitName("peasant"));
}

// The status cell.
class StatusCell : public SelectionAndStatus {
 protected:
  // A cell apart from the panel's own. The base class is constructed first, so hud and its view
  // manager already exist here.
  std::shared_ptr<item::StatusIconAndText> cell = create<item::StatusIconAndText>(
      *hud.app().get_viewManager(), "PIconRangeClass", "PT Sans", 18, 18, 1, 40);
  // The cell goes while the HUD is still up. This override replaces the base's clean-up, so that
  // has to be called by name.
  void TearDown() override {
    cell->dispose();
    SelectionAndStatus::TearDown();
  }
};

TEST_F(StatusCell, NumbersAreRoundedHalfUpInTheirShortestForm) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // At one digit 7.25 becomes 72.5 tenths, rounds to 73 and reads "7.3"; at half up, -0.5 goes to
  // "0" without a sign. Values that are not finite give an empty text, and so does the finite but
  // huge 1e300.
  const struct {
    double value;
    double digits;
    const char* text;
  } rows[] = {{12.345, 1, "12.3"}, {12.345, 0, "12"}, {-1.6, 0, "-2"}, {7.25, 1, "7.3"}, {7.25, 2, "7.25"},
              {-0.5, 0, "0"},      {nan, 0, ""},      {inf, 1, ""},    {-inf, 0, ""},    {1e300, 0, ""}};
  for (const auto& row : rows)
    EXPECT_EQ(item::StatusIconAndText::toFixed(row.value, row.digits), row.text)
        << row.value << " " << row.digits;
}

TEST_F(StatusCell, ShowInfoHidesNegativesAndNonNumbersAndWritesTheSpeedWord) {
  cell->showInfo(0);
  EXPECT_TRUE(cell->image->get_visible());
  EXPECT_EQ(cell->get_text(), "0");
  cell->showInfo(-0.5);
  EXPECT_FALSE(cell->image->get_visible());
  EXPECT_EQ(cell->get_text(), "0");
  // The text turns from "0" to empty although the picture stays hidden: showInfo writes the text
  // even when it shows nothing.
  cell->showInfo(std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(cell->image->get_visible());
  EXPECT_EQ(cell->get_text(), "");
  // This precision selects a word for the speed in place of a figure, the same word that UnitInfo
  // gives.
  cell->showInfo(1.5, item::StatusIconAndText::SPEED_PRECISION);
  EXPECT_TRUE(cell->image->get_visible());
  EXPECT_EQ(cell->get_text(), grimoralia::UnitInfo::getSpeedText(1.5));
}

TEST_F(StatusCell, AParameterShowsItsValueOrWhatIsLeftAgainstItsMaximum) {
  auto parameter = std::make_shared<Parameter>(std::make_shared<ParameterDef>("hp", 0, 100, 20));
  cell->showParameter(parameter);
  EXPECT_EQ(cell->get_text(), "20/100");
  // The flag asks for the remainder: 100 - 20 = 80.
  cell->showParameter(parameter, true);
  EXPECT_EQ(cell->get_text(), "80/100");
  // Null only hides the picture; unlike NaN in showInfo, it leaves the text untouched.
  cell->showParameter(nullptr);
  EXPECT_FALSE(cell->image->get_visible());
  EXPECT_EQ(cell->get_text(), "80/100") << "the last text stays";
  cell->set_text("12");
  EXPECT_EQ(cell->get_text(), "12");

  // A boss's health after a third of a hit, against a maximum that a factor
  // left a hair under a whole number: one decimal at most, as every figure.
  auto boss =
      std::make_shared<Parameter>(std::make_shared<ParameterDef>("hp", 0, 1725.0 - 1e-10, 1725.0 - 1e-10));
  boss->set_value(1487.0 + 1.0 / 3);
  cell->showParameter(boss);
  // 1487.333 is cut to one decimal, and the maximum just under 1725 rounds to 1725.0, whose zero
  // is dropped.
  EXPECT_EQ(cell->get_text(), "1487.3/1725");
}

}  // namespace
}  // namespace hud::test
