// The tile windows' commands, the unit selection, the drop pick-up and the
// HUD buttons driven by the stage's own mouse events, as the player's mouse
// would: each command reaches the mission through its window or button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actorview/TowerView.h"
#include "actorview/UnitView.h"
#include "app/MouseDeviceControl.h"
#include "grimoralia/UnitInfo.h"
#include "hud/MapWindowsFixture.h"
#include "hud/item/ButtonWithLock.h"
#include "hud/item/HWCompleteIcon.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWSmartIcon.h"
#include "hud/item/IconAndText.h"
#include "hud/item/StatusIconAndText.h"
#include "hud/item/UpgradeButton.h"
#include "hud/win/BuildHudWindow.h"
#include "hud/win/BuildingHudWindow.h"
#include "hud/win/CutForesHudWindow.h"
#include "hud/win/TowerHudWindow.h"
#include "metagame/MissionRestrictions.h"
#include "text/TextRes.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace hud::test {
namespace {

using platform::display::Point;
using veltmark::core::create;
using veltmark::tdengine::Tower;
using veltmark::tdengine::Unit;
using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

// A gold drop that counts its pick-ups, placed straight into the app's list of item views so that
// a click on the map can find it.
class DropView : public mission::IMissionItemView {
 public:
  explicit DropView(Point at) : m_at(at) {}
  bool isGold() const override { return true; }
  bool isSkull() const override { return false; }
  void pickUp() override { ++pickUps; }
  void process(double) override {}
  // Hits strictly within 12 px of the centre on both axes: 11 px away is a hit, 12 px is not.
  // After the first pick-up it no longer answers, so a later frame or click cannot find it again.
  bool hitTest(double x, double y) override {
    return pickUps == 0 && std::abs(x - m_at.x) < 12 && std::abs(y - m_at.y) < 12;
  }
  int pickUps = 0;

 private:
  Point m_at;
};

// Fixture for commands given by mouse. Tests inject events at stage points, the mouse control
// handles them just before the next mission frame, and the checks then read the windows, the
// mission and the recorded sounds.
class MapCommandsByInput : public ::testing::Test {
 protected:
  // The mouse control is put in place and hooked up before the first frame runs. Gold and mana are
  // filled so that prices do not block the commands, and the closing frame lets the mission take
  // these values in.
  void SetUp() override {
    hud.runner().def().deviceControl = mouse;
    // Runs the mouse control ahead of every frame, so events injected between two frames take
    // effect in the next one. Without this hook the injected clicks would not be processed by it.
    hud.runner().beforeFrame = [this](MissionRunner&) { mouse->process(HudMission::TICK); };
    hud.manager().get_goldParameter()->set_value(5000);
    hud.manager().get_manaParameter()->set_value(hud.mission().get_manaMax());
    hud.runner().frame();
  }
  void TearDown() override {
    // Takes out the drops that a test added itself.
    hud.app().itemsViews.clear();
    // One test disposes its unit as part of the check; asking first avoids a second disposal,
    // while a test that stopped early still gets its unit cleaned up.
    if (unit && !unit->get_disposed()) unit->dispose();
  }

  // One frame of the mission, after which at most one tile window is shown.
  void frame() {
    // Going through this helper adds the one-window check to the frame. Loops that merely wait for
    // the mission call the runner directly and skip that check.
    hud.runner().frame();
    EXPECT_LE(shownWindows(), 1) << "tile windows left shown together after a frame";
  }
  int shownWindows() {
    WindowManager& manager = hud.manager();
    int shown = 0;
    const win::BaseHudWindow* windows[] = {manager.winCutFores.get(), manager.winBuilding.get(),
                                           manager.winTower.get(), manager.winBuild.get()};
    for (const win::BaseHudWindow* window : windows) shown += window->isShowed() ? 1 : 0;
    return shown;
  }
  // The press and the release each get a frame of their own, so a click takes two frames and code
  // that reacts to either event has run when it returns. The move comes first so that the pointer
  // is already in place.
  void click(double x, double y) {
    hud.stage().injectMouseMove(x, y);
    hud.stage().injectMouseButton(true, 0, x, y);
    frame();
    hud.stage().injectMouseButton(false, 0, x, y);
    frame();
  }
  void click(const Point& p) { click(p.x, p.y); }
  // A quick click: the press and the release reach the stage between the
  // same two frames.
  void quickClick(const Point& p) {
    hud.stage().injectMouseMove(p.x, p.y);
    hud.stage().injectMouseButton(true, 0, p.x, p.y);
    hud.stage().injectMouseButton(false, 0, p.x, p.y);
    frame();
  }
  // The pop-ups run their course before the icons take taps.
  void settle() {
    for (int i = 0; i < 25; ++i) frame();
  }
  // Whether a click at the stage point would open the build window there.
  bool buildableAt(const Point& p) {
    // Turns the stage point into map pixels and then into tiles. The mask takes whole tiles, so
    // 2.5 becomes column 2, while the mission's check gets the fraction. The cast cuts towards
    // zero, which names the right tile only for points that are not left of or above the map.
    const mission::MapView& view = hud.mapView();
    const double side = mission::MapView::MAP_TILE_SIDE;
    const double x = view.getMapX(p.x) / side;
    const double y = view.getMapY(p.y) / side;
    const int mask = hud.manager().winBuild->getTileMaskForBuild(static_cast<int>(x), static_cast<int>(y));
    return mask != 0 && hud.mission().checkNearCellForBuildTower(x, y, "denTower");
  }
  // The stage position of the view's own origin. That is a spot to click only where the picture
  // covers its origin; the speed button's face does not, so its test adds an offset.
  static Point centreOf(const ViewPtr& view) { return view->localToGlobal({0, 0}); }
  Point tile(double col, double row) { return hud.tileCentre(col, row); }
  // The tower's middle: the corner its 2 x 2 tiles share.
  Point towerPoint(const Tower& tower) {
    // The tower's position is in tiles, so it is scaled to map pixels before the conversion to the
    // screen.
    const double side = mission::MapView::MAP_TILE_SIDE;
    return {hud.mapView().getScreenX(tower.x * side), hud.mapView().getScreenY(tower.y * side)};
  }
  // A den built through the build window, as in the build window's own test.
  Tower* buildDen() { return buildDenAt(TOWER_COL, TOWER_ROW); }
  // The first click opens the window, the second selects the den and the third confirms it. The
  // tower is sought at the window's own column and row, not at the arguments. The result is null
  // when nothing was built, so callers assert it.
  Tower* buildDenAt(int col, int row) {
    click(tile(col, row));
    auto& window = *hud.manager().winBuild;
    EXPECT_TRUE(window.isShowed());
    settle();
    click(centreOf(window.butGreen->image));
    click(centreOf(window.butGreen->image));
    return hud.manager().__seekTowerAtTileI(window.col, window.row);
  }

  // Declared before the mission, so it is in place while the mission is built and is still there
  // while the mission is destroyed.
  SoundsInstalled sounds;
  // Played as the second level: clearing forests is open from there on.
  static MissionRunnerOptions secondLevel() {
    MissionRunnerOptions options = soundOptions();
    // The index counts from zero, so 1 is the second level.
    options.levelIndex = 1;
    return options;
  }

  // Has to come before the mouse control, whose initialiser reads the root from this mission's
  // visual manager.
  HudMission hud{secondLevel()};
  std::shared_ptr<app::MouseDeviceControl> mouse =
      create<app::MouseDeviceControl>(hud.runner().visualManager()->root);
  std::shared_ptr<Unit> unit;
  std::shared_ptr<actorview::UnitView> unitView;
};

// The snipers' den stands over the row above its own tiles: a click on its
// picture there means the tower, not the free tile under it.
TEST_F(MapCommandsByInput, AClickOnATowersPictureAboveItsTilesPicksTheTower) {
  Tower* tower = buildDen();
  ASSERT_TRUE(tower);
  auto& window = *hud.manager().winTower;
  for (int rank = 2; rank <= 3; ++rank) {
    // The table starts at rank 2, hence the shift by two: rank 2 reads entry 0 and rank 3 reads
    // entry 1. With the experience set, the two taps below can buy the upgrade.
    tower->getParameter("xp")->set_value(Tower::RANKS_XP[static_cast<std::size_t>(rank - 2)]);
    click(towerPoint(*tower));
    ASSERT_TRUE(window.isShowed());
    settle();
    click(centreOf(window.butUpgrade1->image));
    click(centreOf(window.butUpgrade1->image));
    ASSERT_EQ(tower->get_rank(), rank);
    settle();
  }

  std::shared_ptr<actorview::TowerView> view;
  for (const auto& [shown, towerView] : hud.app().m_towerViews)
    if (shown == tower) view = towerView;
  ASSERT_TRUE(view && view->get_baseView());
  // The picture's top, up the column through the tower's middle, 3 px in.
  const Point middle = towerPoint(*tower);
  // Climbs pixel by pixel from the tower's middle until the next pixel up misses the picture. If y
  // 250 hits and 249 misses, topY ends at 250 and the click goes to 253, inside the picture. A gap
  // in the column would end the climb early.
  double topY = middle.y;
  while (view->get_baseView()->hitTest(middle.x, topY - 1)) --topY;
  const Point top{middle.x, topY + 3};
  const double side = mission::MapView::MAP_TILE_SIDE;
  const int row = static_cast<int>(std::floor(hud.mapView().getMapY(top.y) / side));
  // The tower's y is the edge its two rows share, so with y = 8 it stands on rows 7 and 8. The row
  // under the click must be smaller than 7, which means outside the tower's own tiles.
  ASSERT_LT(row, static_cast<int>(std::floor(tower->y)) - 1)
      << "the picture reaches above the tower's own tiles";
  // Without a free site there, the build window would stay closed anyway and its check below would
  // prove nothing.
  ASSERT_TRUE(buildableAt(top)) << "the tile under the picture's top is a free site";

  click(top);
  EXPECT_TRUE(window.isShowed()) << "the tower's window opens";
  EXPECT_FALSE(hud.manager().winBuild->isShowed()) << "not the build window of the free site under it";
  settle();
  click(top);
  EXPECT_FALSE(window.isShowed()) << "a second click on the picture closes the tower's window";
  EXPECT_FALSE(hud.manager().winBuild->isShowed()) << "and opens nothing else";
}

TEST_F(MapCommandsByInput, TheTowerWindowUpgradesAndSellsByTwoTaps) {
  mission::Mission& mission = hud.mission();
  Tower* tower = buildDen();
  ASSERT_TRUE(tower);
  tower->getParameter("xp")->set_value(Tower::RANKS_XP[0]);
  auto& window = *hud.manager().winTower;

  click(towerPoint(*tower));
  ASSERT_TRUE(window.isShowed());
  EXPECT_EQ(hud.manager().curWindow.get(), &window);
  settle();
  // The next kind and its cost are read before the taps, because the upgrade changes both the rank
  // and the definition they come from.
  const std::string next = tower->getUpgrade(0)->subName;
  const int cost = mission.getTowerUpgradeCost(tower->get_rank() + 1, *tower);
  const double gold = mission.get_gold();
  click(centreOf(window.butUpgrade1->image));
  EXPECT_TRUE(window.butUpgrade1->get_selected());
  click(centreOf(window.butUpgrade1->image));
  EXPECT_EQ(tower->get_def()->subName, next) << "upgraded along branch 0";
  EXPECT_EQ(tower->get_rank(), 2);
  EXPECT_EQ(sounds.count(501), 2) << "the orcs' build sound, once for the build and once for the upgrade";
  EXPECT_EQ(mission.get_gold(), gold - cost);
  EXPECT_FALSE(window.isShowed());

  click(towerPoint(*tower));
  ASSERT_TRUE(window.isShowed());
  EXPECT_EQ(textOf(window.txtRank), "2");
  EXPECT_EQ(window.get_subName(), next);
  settle();
  const int price = mission.getTowerSellPrice(*tower);
  EXPECT_EQ(priceOf(*window.butSell->icon), std::to_string(price));
  const double before = mission.get_gold();
  const auto sellPoint = centreOf(window.butSell->image);
  click(sellPoint);
  // The number of sounds so far is the index of the next one: with 7 recorded, plays[7] is the
  // first sound of the confirming tap. The assertion below makes sure that entry exists before it
  // is read.
  const int gameSounds = static_cast<int>(sounds.game->plays.size());
  click(sellPoint);
  ASSERT_GT(static_cast<int>(sounds.game->plays.size()), gameSounds);
  EXPECT_EQ(sounds.game->plays[static_cast<std::size_t>(gameSounds)].first, 504)
      << "the sale's sound comes first";
  EXPECT_EQ(mission.get_gold(), before + price);
  EXPECT_EQ(hud.manager().__seekTowerAtTileI(TOWER_COL, TOWER_ROW), nullptr) << "the tower is gone";
  EXPECT_FALSE(window.isShowed());
}

// Each command icon takes the confirming click for itself: the command is
// carried out, the windows close, and the map under the icon, a free spot,
// opens nothing in the same frame or the next ones, whether the press and the
// release come in two frames or in one.
TEST_F(MapCommandsByInput, AConfirmingClickOnAWindowIconDoesNotReachTheMap) {
  mission::Mission& mission = hud.mission();
  WindowManager& manager = hud.manager();
  struct Case {
    const char* name;
    bool quick;
  };
  // Both rounds use the same site. The sale at the end of a round clears it, so the second round
  // starts on free ground again.
  for (const Case& c : {Case{"press and release in two frames", false}, Case{"quick click", true}}) {
    SCOPED_TRACE(c.name);
    // The first tap selects and is a slow click in both cases; the second one varies. The three
    // extra frames give a window that opens late the time to appear before the checks.
    const auto confirm = [&](const Point& at) {
      click(at);
      if (c.quick)
        quickClick(at);
      else
        click(at);
      for (int i = 0; i < 3; ++i) frame();
    };
    // Build: the den's confirm mark stands over free ground.
    click(tile(TOWER_COL, TOWER_ROW));
    auto& build = *manager.winBuild;
    ASSERT_TRUE(build.isShowed());
    settle();
    const Point den = centreOf(build.butGreen->image);
    confirm(den);
    // The window has closed by now but still holds the column and row it was opened for.
    Tower* tower = manager.__seekTowerAtTileI(build.col, build.row);
    ASSERT_TRUE(tower) << "the den is built";
    EXPECT_EQ(shownWindows(), 0) << "no window opens under the icon";
    EXPECT_EQ(manager.curWindow, nullptr);
    EXPECT_EQ(manager.buildMask, 0);

    // Upgrade, then sell, through the tower window.
    tower->getParameter("xp")->set_value(Tower::RANKS_XP[0]);
    const auto& towerWindow = *manager.winTower;
    // Functions rather than points, so an icon's place is read after the window has opened for the
    // tower's present state. The sale has to come second, since it removes the tower the upgrade
    // needs.
    const std::function<ViewPtr()> icons[] = {[&] { return ViewPtr(towerWindow.butUpgrade1->image); },
                                              [&] { return ViewPtr(towerWindow.butSell->image); }};
    for (const auto& icon : icons) {
      click(towerPoint(*tower));
      ASSERT_TRUE(towerWindow.isShowed());
      settle();
      const Point at = centreOf(icon());
      const double gold = mission.get_gold();
      confirm(at);
      // Unequal rather than less or more, because the upgrade takes gold and the sale returns
      // some.
      EXPECT_NE(mission.get_gold(), gold) << "the command was carried out";
      EXPECT_EQ(shownWindows(), 0) << "no window opens under the icon";
      EXPECT_EQ(manager.curWindow, nullptr);
    }
    EXPECT_EQ(manager.__seekTowerAtTileI(TOWER_COL, TOWER_ROW), nullptr) << "the tower is sold";
  }
}

// Opening a tile window closes the one that was open, whichever kinds they
// are; the closed one takes no command afterwards.
TEST_F(MapCommandsByInput, OpeningATileWindowHidesTheOtherOne) {
  Tower* tower = buildDen();
  ASSERT_TRUE(tower);
  WindowManager& manager = hud.manager();
  // A free spot of the field away from the tower, the town and the forest.
  std::optional<Point> free;
  // Takes the first match row by row; once a spot is found, the condition on "free" ends both
  // loops.
  const auto& bounds = hud.mission().get_map()->get_bounds();
  for (int row = 0; row < bounds.rows && !free; ++row) {
    for (int col = 0; col < bounds.cols && !free; ++col) {
      // Compares columns alone: a spot four columns away from the tower, the town and the forest
      // passes in any row.
      const bool away =
          std::abs(col - TOWER_COL) > 3 && std::abs(col - TOWN_COL) > 3 && std::abs(col - FOREST_COL) > 3;
      if (away && buildableAt(tile(col, row))) free = tile(col, row);
    }
  }
  ASSERT_TRUE(free) << "a free spot for the build window";
  const Point spot = *free;
  const Point towerAt = towerPoint(*tower);
  // One way to open a window: the stage points that lead to it and the window expected. The window
  // pointer is borrowed from the manager, which outlives these values.
  struct Opener {
    const char* name;
    std::vector<Point> at;  // places that open it, the first one first
    win::BaseHudWindow* window;
  };
  // The position is the corner shared by the 2 x 2 tiles, so with x = 8 the tower covers columns 7
  // and 8, that is tx - 1 and tx. The rows work the same way.
  const double tx = std::floor(tower->x), ty = std::floor(tower->y);
  const Opener build{"build", {spot}, manager.winBuild.get()};
  const Opener towerWin{"tower",
                        {towerAt, tile(tx - 1, ty - 1), tile(tx, ty - 1), tile(tx - 1, ty), tile(tx, ty)},
                        manager.winTower.get()};
  const Opener building{
      "building", {tile(TOWN_COL, TOWN_ROW), tile(TOWN_COL + 1, TOWN_ROW + 1)}, manager.winBuilding.get()};
  const Opener forest{"forest",
                      {tile(FOREST_COL, FOREST_ROW), tile(FOREST_COL + 1, FOREST_ROW + 1)},
                      manager.winCutFores.get()};
  const std::pair<Opener, Opener> switches[] = {{build, building},    {build, towerWin},  {build, forest},
                                                {towerWin, building}, {forest, towerWin}, {forest, building},
                                                {building, towerWin}};
  for (const auto& [from, to] : switches) {
    SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
    // Starts every switch with no window open, so the result does not depend on the pair before
    // it.
    manager.hideAllWindow();
    frame();
    click(from.at.front());
    ASSERT_TRUE(from.window->isShowed());
    settle();
    // A place of the target beside the open window's icons.
    const auto beside = std::find_if(to.at.begin(), to.at.end(), [&, &from = from](const Point& p) {
      return !from.window->hitTest(p.x, p.y);
    });
    ASSERT_NE(beside, to.at.end()) << "the open window's icons cover the whole target";
    click(*beside);
    EXPECT_TRUE(to.window->isShowed());
    EXPECT_FALSE(from.window->isShowed()) << "the window that was open is closed";
    EXPECT_EQ(manager.curWindow.get(), to.window);
    EXPECT_EQ(shownWindows(), 1);
    // The build mask has to be set exactly while the build window is the current one.
    EXPECT_EQ(manager.buildMask != 0, to.window == manager.winBuild.get());
  }

  // Two taps where the tower window's sell icon was, while the building
  // window is current, sell nothing.
  manager.hideAllWindow();
  frame();
  click(towerAt);
  settle();
  // Noted while the tower window is open and settled; the town's window replaces it on the next
  // click.
  const Point sell = centreOf(manager.winTower->butSell->image);
  click(tile(TOWN_COL, TOWN_ROW));
  ASSERT_TRUE(manager.winBuilding->isShowed());
  // If the spot lay on a building icon, the two taps below would be a command to that window and
  // say nothing about the closed one.
  ASSERT_FALSE(manager.winBuilding->hitTest(sell.x, sell.y));
  click(sell);
  click(sell);
  EXPECT_EQ(manager.__seekTowerAtTileI(TOWER_COL, TOWER_ROW), tower) << "the tower stands";
}

TEST_F(MapCommandsByInput, TheBuildingWindowSeizesOneStepInItsResource) {
  mission::Mission& mission = hud.mission();
  auto* town = townOf(hud);
  ASSERT_TRUE(town);
  auto& window = *hud.manager().winBuilding;
  click(tile(TOWN_COL, TOWN_ROW));
  ASSERT_TRUE(window.isShowed());
  settle();
  // Settles that this town is paid for in mana, which is why the cost is checked against the mana
  // below.
  ASSERT_EQ(window.butCapture, window.butCaptureByMana);
  const int cost = town->get_seizeCost();
  const double mana = mission.get_mana();
  const int steps = town->get_seizeStep();
  const std::string before = town->get_def()->subName;
  click(centreOf(window.butCapture->image));
  ASSERT_TRUE(window.butCapture->get_selected());
  click(centreOf(window.butCapture->image));
  EXPECT_EQ(mission.get_mana(), mana - cost);
  // The seizure may take a few frames to change the building's definition. The wait ends as soon
  // as the name differs, or after five frames, when the step check reports the failure.
  for (int i = 0; i < 5 && town->get_def()->subName == before; ++i) hud.runner().frame();
  EXPECT_EQ(town->get_seizeStep(), steps + 1);
  EXPECT_TRUE(window.isShowed());
  EXPECT_EQ(priceOf(*window.butCapture->smartIcon), std::to_string(town->get_seizeCost()))
      << "the next price";
}

TEST_F(MapCommandsByInput, TheForestWindowClearsTheForestWithTheSpellAtItsCentre) {
  mission::Mission& mission = hud.mission();
  ASSERT_TRUE(hud.manager().getTileIfIsForest(FOREST_COL, FOREST_ROW));
  auto& window = *hud.manager().winCutFores;
  // The clearing spell must be allowed on this level, which is why the fixture plays the second
  // one.
  ASSERT_TRUE(mission.get_missionRestrictions()->checkIDAvailable("cutOutSpell"));
  click(tile(FOREST_COL, FOREST_ROW));
  ASSERT_TRUE(window.isShowed());
  settle();
  // The window stands on the border between the clicked column and the next: for column 3 that is
  // 4 tile sides from the map's left edge.
  EXPECT_EQ(window.image->get_x(), (FOREST_COL + 1) * mission::MapView::MAP_TILE_SIDE);
  const double mana = mission.get_mana();
  const int cost = mission.getSpellCost("cutOutSpell");
  // With a free spell the mana check below would pass even if nothing had been paid.
  ASSERT_GT(cost, 0);
  click(centreOf(window.butCapture->image));
  click(centreOf(window.butCapture->image));
  EXPECT_EQ(mission.get_mana(), mana - cost);
  EXPECT_FALSE(window.isShowed());
  // The spell needs time to work, so up to 60 frames pass, fewer if the forest goes sooner.
  for (int i = 0; i < 60 && hud.manager().getTileIfIsForest(FOREST_COL, FOREST_ROW); ++i)
    hud.runner().frame();
  EXPECT_EQ(hud.manager().getTileIfIsForest(FOREST_COL, FOREST_ROW), nullptr) << "the forest is gone";
}

TEST_F(MapCommandsByInput, AWalkingUnitIsSelectedAndShownUntilItDiesAndADropIsCollected) {
  // Kept in the fixture's member rather than a local, so TearDown disposes it if an assertion ends
  // the test early.
  unit = std::dynamic_pointer_cast<Unit>(hud.mission().createActor("unit", "peasant"));
  ASSERT_TRUE(unit);
  unit->setPosition(14.5, 9.5, 0);
  // The controller's unit block gives the unit its view.
  unitView = hud.app().unitViewOf(unit.get());
  ASSERT_TRUE(unitView);
  // Brings the view to the position just set, since the click point is taken from the picture's
  // place on the stage.
  unitView->synchronizePosition();
  const ViewPtr picture = unitView->get_image();
  hud.runner().frame();

  // The picture stands on the unit's feet: a click a little above them.
  click(picture->localToGlobal({0, -10}));
  ASSERT_EQ(hud.manager().ref_selUnit.get(), unit.get());
  EXPECT_TRUE(unitView->get_highLight());
  MissionControl& root = hud.root();
  EXPECT_EQ(textOf(root.m_statusCaption), text::TextRes::getUnitName("peasant"));
  const auto hp = unit->getParameter("hp");
  EXPECT_EQ(root.m_ictHealth->get_text(), item::StatusIconAndText::toFixed(hp->get_alignedValue()) + "/" +
                                              item::StatusIconAndText::toFixed(hp->def->maxValue));
  EXPECT_EQ(root.m_ictSpeed->get_text(),
            grimoralia::UnitInfo::getSpeedText(unit->getParameter("speed")->get_value()));
  EXPECT_EQ(root.m_statusIcon->get_numChildren(), 1);

  // The shared pointers keep the unit and its view in memory after the disposal, so the view's
  // highlight can still be read below.
  unit->dispose();
  hud.runner().frame();
  EXPECT_EQ(hud.manager().ref_selUnit, nullptr);
  EXPECT_FALSE(unitView->get_highLight());
  EXPECT_EQ(textOf(root.m_statusCaption), "");
  EXPECT_FALSE(root.m_ictHealth->image->get_visible());

  const Point dropAt = tile(20, 10);
  auto drop = std::make_shared<DropView>(dropAt);
  // The entry has no item, just the view, which is what the click is meant to find.
  hud.app().itemsViews.emplace_back(nullptr, drop);
  click(dropAt);
  // The click spans two frames, and the drop is still collected once.
  EXPECT_EQ(drop->pickUps, 1);
}

TEST_F(MapCommandsByInput, TheHudButtonsCallTheWaveSpeedUpAndMenu) {
  MissionControl& root = hud.root();
  mission::MissionApp& app = hud.app();
  // The waves run: the speed button is enabled.
  hud.mission().spawnTimerOn = true;
  root.set_speedUpType(0);
  hud.runner().frame();
  // The face hangs left of and below the button's origin.
  const Point origin = centreOf(root.m_speedButton);
  // The point lies 40 px left of and 20 px below the origin, and the hit test on the next line
  // confirms it is on the button before the press is sent.
  const Point speed{origin.x - 40, origin.y + 20};
  ASSERT_TRUE(root.m_speedButton->hitTest(speed.x, speed.y));
  hud.stage().injectMouseMove(speed.x, speed.y);
  // The press is injected directly instead of through click(), which would release it a frame
  // later; the fast speed has to be seen while the button is held.
  hud.stage().injectMouseButton(true, 0, speed.x, speed.y);
  hud.runner().frame();
  EXPECT_TRUE(app.isGameFastSpeedOn());
  EXPECT_EQ(app.processCallNum, 4) << "four mission steps per frame while held";
  hud.runner().frame();
  // Still 4 and not 8: the number belongs to one frame and does not add up over the frames the
  // button is held.
  EXPECT_EQ(app.processCallNum, 4);
  hud.stage().injectMouseButton(false, 0, speed.x, speed.y);
  hud.runner().frame();
  EXPECT_FALSE(app.isGameFastSpeedOn());

  int menus = 0;
  app.signalMenu.addSlot(veltmark::signal::VltSlot<>::closure([&] { ++menus; }));
  // Sounds pile up over the test, so the check compares with the count taken just before the
  // click.
  const int clicks = sounds.count(101);
  click(centreOf(root.m_menuButton));
  EXPECT_EQ(sounds.count(101), clicks + 1);
  EXPECT_EQ(menus, 1);

  // The timer was switched on by hand for the speed button. It has to be off again for the next
  // wave to be callable, and the attack button is then what turns it on.
  hud.mission().spawnTimerOn = false;
  ASSERT_TRUE(app.canNextAttack());
  click(centreOf(root.m_attackButton));
  EXPECT_TRUE(hud.mission().spawnTimerOn) << "the next wave is called";
  EXPECT_FALSE(app.canNextAttack());
}

}  // namespace
}  // namespace hud::test
