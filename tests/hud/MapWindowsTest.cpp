// The tower, building and forest windows and the upgrade button: layouts by
// sector, the pair of upgrade icons near the map's edges, the experience
// bar, locks, prices, hints, sounds and the building's transformations.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "actorview/BuildingViewBuilder.h"
#include "hud/GameHints.h"
#include "hud/MapWindowsFixture.h"
#include "hud/item/HWCompleteIcon.h"
#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWIcon.h"
#include "hud/item/HWSmartIcon.h"
#include "hud/item/IconAndText.h"
#include "hud/item/UpgradeButton.h"
#include "hud/win/BuildingHudWindow.h"
#include "hud/win/CutForesHudWindow.h"
#include "hud/win/TowerHudWindow.h"
#include "metagame/MissionRestrictions.h"
#include "text/FormatStr.h"
#include "text/TextRes.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace hud::test {
namespace {

using platform::display::Point;
using veltmark::core::create;
using veltmark::tdengine::Building;
using veltmark::tdengine::Tower;
using win::BaseHudWindow;

// The -1 for a null view or one that is not an animation matches none of the frames expected
// below, which start at 1, so a wrong view fails the comparison instead of crashing the test.
int frameOf(const BaseHudWindow::ViewPtr& view) {
  const auto* animation = dynamic_cast<const veltmark::graphic::IVltAnimation*>(view.get());
  return animation != nullptr ? animation->get_currentFrame() : -1;
}

// Declares the sound managers, then the mission, then references to three of its windows. Tests
// drive a window either directly through reInitWindow and setSector, or through open(), which goes
// by way of a press on the map.
class MapWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Plenty of gold and full mana, so that a price never blocks an icon unless a test lowers the
    // amount itself. The frame at the end runs after both values are set.
    hud.manager().get_goldParameter()->set_value(1e5);
    hud.manager().get_manaParameter()->set_value(hud.mission().get_manaMax());
    hud.frame();
  }

  double side() const { return mission::MapView::MAP_TILE_SIDE; }
  // Offset of an icon from the window's centre, with the angle in degrees. Screen y grows
  // downwards, so 90 is below and -90 above. Adding 0.5 and flooring rounds halves upwards for
  // negative values too: -2.5 becomes -2, where std::round would give -3.
  static std::pair<double, double> ring(double angle, double radius) {
    const double radians = angle * std::numbers::pi / 180;
    return {std::floor(std::cos(radians) * radius + 0.5), std::floor(std::sin(radians) * radius + 0.5)};
  }
  static std::pair<double, double> at(const BaseHudWindow::ViewPtr& view) {
    return {view->get_x(), view->get_y()};
  }
  // Returns a plain pointer that does not own the tower. When the mission refuses the spot, a
  // non-fatal failure is recorded with the kind and tile, and the result is null.
  Tower* build(const std::string& kind, int col, int row) {
    const auto tower = hud.mission().buildTower(kind, col, row);
    if (!tower) ADD_FAILURE() << "no " << kind << " at " << col << "," << row;
    return tower.get();
  }
  // A tower upgraded along its first branch until it names two branches.
  Tower* twoBranchTower(int col, int row) {
    // Upgrades are called on the tower itself, with the experience already at its maximum. The
    // loop also ends when upgrade(0) refuses, so it cannot spin for ever, and the expectation then
    // tells whether the second branch was really reached.
    Tower* tower = build("denTower", col, row);
    tower->getParameter("xp")->set_value(Tower::MAX_RANK_XP);
    while (tower->getUpgradeDirCount() == 1 && tower->upgrade(0)) {
    }
    EXPECT_EQ(tower->getUpgradeDirCount(), 2);
    return tower;
  }
  // The pop-ups run their course: an icon is visible again after its own.
  static void settle(BaseHudWindow& window) { window.process(1.0); }
  void open(int col, int row) {
    // The half tile aims at the middle: column 6 becomes 6.5. A second press on the tile of the
    // tower already shown closes the window, so a test should call this once per tower unless it
    // wants that.
    const Point p = hud.tileCentre(col + 0.5, row + 0.5);
    hud.press(p.x, p.y);
  }

  // Members are built in the order they are declared and destroyed in reverse. The sound constants
  // are therefore installed before the mission is created and removed only after it is gone.
  SoundsInstalled sounds;
  HudMission hud{soundOptions()};
  // These references are bound to windows reached through hud, so they must stay below it. They
  // keep pointing at the same three objects for the whole test.
  win::TowerHudWindow& tower = *hud.manager().winTower;
  win::BuildingHudWindow& building = *hud.manager().winBuilding;
  win::CutForesHudWindow& forest = *hud.manager().winCutFores;
};

// The top sectors put the icons and the rank below the tower, the bottom ones above it, and the
// default sector equals right-bottom. Tile 14,15 lies far enough from the map's edges for the
// upgrade pair to keep its plain places.
TEST_F(MapWindows, TowerIconsBarAndRankFollowTheSector) {
  Tower* target = twoBranchTower(14, 15);
  tower.reInitWindow(target);
  settle(tower);
  const double radius = side() * BaseHudWindow::WINDOW_BUT_RAD;
  // Half the text's height turns a centre line into a top edge: a y of 63 - hh puts the middle of
  // the rank text 63 pixels below the tower, and -63 - hh puts it 63 above.
  const double hh = tower.txtRank->get_height() * 0.5;
  const struct {
    int sector;
    double sell;
    double sign;
    double scaleX, scaleY;
    double rankY;
  } rows[] = {
      {BaseHudWindow::PLACE_LEFT_TOP, 10, 1, -1, -1, 63 - hh},
      {BaseHudWindow::PLACE_RIGHT_TOP, 170, 1, 1, -1, 63 - hh},
      {BaseHudWindow::PLACE_LEFT_BOTTOM, -10, -1, -1, 1, -63 - hh},
      {BaseHudWindow::PLACE_RIGHT_BOTTOM, -170, -1, 1, 1, -63 - hh},
      {BaseHudWindow::PLACE_DEFAULT, -170, -1, 1, 1, -63 - hh},
  };
  for (const auto& row : rows) {
    tower.setSector(row.sector);
    EXPECT_EQ(at(tower.butSell->image), ring(row.sell, radius)) << row.sector;
    // The sign only mirrors the pair vertically. The cosine of 108 and of -108 is negative, so the
    // first icon stays on the left in each sector and the second, at 72 or -72, on the right.
    EXPECT_EQ(at(tower.butUpgrade1->image), ring(row.sign * 108, radius)) << row.sector;
    EXPECT_EQ(at(tower.butUpgrade2->image), ring(row.sign * 72, radius)) << row.sector;
    EXPECT_EQ(tower.xpIndicator->get_scaleX(), row.scaleX) << row.sector;
    EXPECT_EQ(tower.xpIndicator->get_scaleY(), row.scaleY) << row.sector;
    EXPECT_DOUBLE_EQ(tower.txtRank->get_y(), row.rankY) << row.sector;
    EXPECT_EQ(tower.txtRank->get_x(), -15);
  }
}

TEST_F(MapWindows, AOneBranchTowerStandsItsIconStraightAboveWithTheHiddenOneOnIt) {
  Tower* target = build("denTower", 14, 15);
  ASSERT_EQ(target->getUpgradeDirCount(), 1);
  tower.reInitWindow(target);
  settle(tower);
  tower.setSector(BaseHudWindow::PLACE_DEFAULT);
  EXPECT_TRUE(tower.hasUpgrade1());
  EXPECT_FALSE(tower.hasUpgrade2());
  // The rounding in ring() matters here: the cosine of -90 degrees is a tiny number rather than
  // zero, and flooring it after adding 0.5 gives an x of exactly 0.
  EXPECT_EQ(at(tower.butUpgrade1->image), ring(-90, side() * BaseHudWindow::WINDOW_BUT_RAD));
  // The second icon is not offered but still has a position, and it must be that of the first
  // rather than its place in a pair.
  EXPECT_EQ(at(tower.butUpgrade2->image), at(tower.butUpgrade1->image));
}

// Near the left edge the pair moves right and near the right edge it moves left, by the same
// amounts. Both icons get the same shift, so the distance between them is kept.
TEST_F(MapWindows, ThePairOfUpgradeIconsIsNudgedOntoTheMapNearItsEdges) {
  tower.reInitWindow(twoBranchTower(14, 15));
  settle(tower);
  const double radius = side() * BaseHudWindow::WINDOW_BUT_RAD;
  // Half the horizontal gap between the two icons, the unit of the expected shifts. Shifted by one
  // half, the left icon stands about straight above the tower; by one and a half, both icons are
  // right of it.
  const double half = (ring(-72, radius).first - ring(-108, radius).first) * 0.5;
  const double cols = hud.mapView().cols;
  // Columns are window centres in tiles. At 3.5 the shift is one half and at exactly 4 it is
  // already zero, so the limit of 4 columns is itself outside the nudged strip; the same holds for
  // cols - 4 on the other side.
  const struct {
    double column;
    double shift;
  } rows[] = {{1.5, 1.5 * half}, {3.5, half},         {4, 0},
              {cols - 4, 0},     {cols - 3.5, -half}, {cols - 1.5, -1.5 * half}};
  for (const auto& row : rows) {
    // The window is moved by hand, without a tower in that column. The new x takes effect on the
    // icons only once setSector places them again.
    tower.image->set_x(row.column * side());
    tower.setSector(BaseHudWindow::PLACE_DEFAULT);
    EXPECT_DOUBLE_EQ(tower.butUpgrade1->image->get_x(), ring(-108, radius).first + row.shift) << row.column;
    EXPECT_DOUBLE_EQ(tower.butUpgrade2->image->get_x(), ring(-72, radius).first + row.shift) << row.column;
  }
}

TEST_F(MapWindows, ARankFiveTowerPopsTheSellIconOnly) {
  Tower* target = build("denTower", 14, 15);
  target->getParameter("xp")->set_value(Tower::MAX_RANK_XP);
  // The condition tests the rank first, so no upgrade is tried at the top. A refused upgrade ends
  // the loop as well, and the assertion below then stops the test.
  while (!target->isMaxRank() && target->upgrade(0)) {
  }
  ASSERT_TRUE(target->isMaxRank());
  tower.reInitWindow(target);
  settle(tower);
  EXPECT_TRUE(tower.butSell->image->get_visible());
  EXPECT_FALSE(tower.hasUpgrade1());
  EXPECT_FALSE(tower.hasUpgrade2());
  // With the sell icon as the only one to pop up, the returned value is a single step. An icon
  // that was not offered but still counted would make it longer.
  EXPECT_DOUBLE_EQ(tower.createAllTween(), BaseHudWindow::APPEAR_STEP);
}

TEST_F(MapWindows, TheExperienceBarShowsTheFactorAndBadFactorsShowTheFirstFrame) {
  // The frames fit 1 + floor(20 * factor) with the factor held between 0 and 1. So 0.5 gives 11,
  // and 0.999 gives 1 + 19 = 20, which keeps frame 21 for a full bar. Infinity counts as full,
  // while not-a-number shows the empty bar.
  const struct {
    double factor;
    int frame;
  } rows[] = {{0, 1},
              {0.5, 11},
              {1.7, 21},
              {1, 21},
              {-0.3, 1},
              {0.999, 20},
              {std::numeric_limits<double>::quiet_NaN(), 1},
              {std::numeric_limits<double>::infinity(), 21}};
  for (const auto& row : rows) {
    tower.updateXPIndicator(row.factor);
    EXPECT_EQ(frameOf(tower.xpIndicator), row.frame) << row.factor;
  }
}

TEST_F(MapWindows, ABranchTheMissionLocksShowsTheLockInTheRaceColour) {
  Tower* target = build("cryptTower", 14, 15);
  const auto upgrade = target->getUpgrade(0);
  ASSERT_TRUE(upgrade);
  const auto& restrictions = hud.mission().get_missionRestrictions();
  ASSERT_TRUE(restrictions);
  // The lock goes in before the window is set up on the tower. The assertion after it proves that
  // the mission itself refuses the branch, so a missing padlock can only come from the window.
  restrictions->createLock(upgrade->subName, 1000, 0);
  ASSERT_FALSE(hud.mission().checkUnlockTowerUpgrade(*target, 0));
  tower.reInitWindow(target);
  const item::UpgradeButton& button = *tower.butUpgrade1;
  EXPECT_TRUE(button.m_iconLock->image->get_visible());
  EXPECT_FALSE(button.smartIcon->image->get_visible());
  EXPECT_FALSE(button.m_iconConfirm->image->get_visible());
  EXPECT_EQ(tower.colorFrame, 2);
  // The padlock's backing uses the same frame number as the window's race colour, so the two must
  // change together.
  EXPECT_EQ(frameOf(button.ref_iconLockBack), 2) << "the undead colour";
}

TEST_F(MapWindows, TheUpgradeIconsAreEnabledByTheGoldInEveryFrame) {
  Tower* target = build("denTower", TOWER_COL, TOWER_ROW);
  // Enough experience for the next rank: the gold decides.
  target->getParameter("xp")->set_value(Tower::RANKS_XP[0]);
  open(TOWER_COL, TOWER_ROW);
  ASSERT_TRUE(tower.isShowed());
  // The price belongs to the rank the tower would reach, hence the current rank plus one.
  const double cost = hud.mission().getTowerUpgradeCost(target->get_rank() + 1, *target);
  ASSERT_GT(cost, 0);
  // Casting to int drops the decimals: std::to_string of a double would give "100.000000" for 100,
  // which the label does not show.
  EXPECT_EQ(priceOf(*tower.butUpgrade1->smartIcon), std::to_string(static_cast<int>(cost)));
  EXPECT_EQ(priceOf(*tower.butSell->icon), std::to_string(hud.mission().getTowerSellPrice(*target)));
  // One gold short must disable the icon, and exactly the price must enable it, so the comparison
  // includes equality. The frame after each change is needed because the icon follows the gold
  // when the window is processed.
  hud.manager().get_goldParameter()->set_value(cost - 1);
  hud.frame();
  EXPECT_FALSE(tower.butUpgrade1->isEnable());
  hud.manager().get_goldParameter()->set_value(cost);
  hud.frame();
  EXPECT_TRUE(tower.butUpgrade1->isEnable());
}

TEST_F(MapWindows, ASelectedUpgradeShowsItsHintAndTheRadiusItWouldHave) {
  Tower* target = build("denTower", TOWER_COL, TOWER_ROW);
  open(TOWER_COL, TOWER_ROW);
  tower.butUpgrade1->set_selected(true);
  hud.frame();
  EXPECT_TRUE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_L));
  // The expected radius is worked out for the upgrade's kind on the tower's own tile, because the
  // ground there can change the range. The casts turn the tower's coordinates into whole ones.
  EXPECT_DOUBLE_EQ(tower.get_radiusNext(),
                   tower.getTowerRadius(target->getUpgrade(0)->subName, static_cast<int>(target->x),
                                        static_cast<int>(target->y)));
  tower.butUpgrade1->set_selected(false);
  hud.frame();
  // A radius of -1 stands for no preview; it has to come back once the selection is gone, together
  // with the hint's removal.
  EXPECT_EQ(tower.get_radiusNext(), -1);
  EXPECT_FALSE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_L));
}

// A tower on high ground sees farther: its upgrade's hint reads the range
// that the built tower's range cell shows (a temple's 4 tiles are 6 there),
// not the range of the same tower on flat ground.
TEST_F(MapWindows, AnUpgradeHintOnHighGroundReadsTheRangeOfTheTowerCell) {
  // Both assertions fix what the test relies on: that this tile really is high ground, and that
  // the first upgrade is the one whose range equals the built tower's.
  ASSERT_TRUE(hud.mission().tileIsHighGround(20, 2));
  Tower* target = build("templeTower", 20, 2);
  ASSERT_EQ(target->getUpgrade(0)->subName, "templeTower2");
  open(20, 2);
  tower.butUpgrade1->set_selected(true);
  hud.frame();
  ASSERT_TRUE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_L));
  const auto window = hud.hints().getHintWindow(GameHints::HUD_HINT_TOWER_L);
  auto* values =
      dynamic_cast<veltmark::graphic::IVltTextField*>(childOf(hintChild(window, "param"), "tex1").get());
  ASSERT_NE(values, nullptr);
  const std::string range = text::playerFigureText(target->get_range());
  // Pinning the figure to 6 keeps the test meaningful: if the built tower read 4 as on flat
  // ground, the hint could agree with it and still be wrong.
  EXPECT_EQ(range, "6");
  // The leading line break ties the search to the start of the figure, so a range such as 16 would
  // not pass for 6.
  EXPECT_NE(values->get_htmlText().find("<br>" + range + " <font color='#cccccc'>tiles"), std::string::npos)
      << values->get_htmlText();
}

TEST_F(MapWindows, SelectingATowerIconClicksOnceAndUnselectsTheOthers) {
  twoBranchTower(TOWER_COL, TOWER_ROW);
  open(TOWER_COL, TOWER_ROW);
  settle(tower);
  ASSERT_TRUE(tower.hasUpgrade2());
  // The frame after each selection lets the window react. The count rising from 1 to 2 also shows
  // that unselecting the other icon makes no click of its own.
  tower.butUpgrade2->set_selected(true);
  hud.frame();
  EXPECT_EQ(sounds.count(101), 1);
  tower.butUpgrade1->set_selected(true);
  hud.frame();
  EXPECT_EQ(sounds.count(101), 2) << "one click per selection";
  EXPECT_FALSE(tower.butUpgrade2->get_selected());
  EXPECT_TRUE(tower.butUpgrade1->get_selected());
}

TEST_F(MapWindows, ABranchOneHintLeavesWhenTheWindowMovesToAOneBranchTower) {
  twoBranchTower(TOWER_COL, TOWER_ROW);
  build("denTower", TOWER_COL + 8, TOWER_ROW);
  open(TOWER_COL, TOWER_ROW);
  settle(tower);
  tower.butUpgrade2->set_selected(true);
  hud.frame();
  ASSERT_TRUE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_R));
  // The selected second icon is not unselected by the test. Moving to a tower that lacks this
  // branch must be enough to take its hint away.
  open(TOWER_COL + 8, TOWER_ROW);
  ASSERT_TRUE(tower.isShowed());
  settle(tower);
  ASSERT_FALSE(tower.hasUpgrade2());
  hud.frame();
  EXPECT_FALSE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_R));
}

TEST_F(MapWindows, ANewTowerPlaysItsRacesOpeningSoundAndTheSameTowerAgainClosesTheWindow) {
  build("denTower", TOWER_COL, TOWER_ROW);
  build("cryptTower", TOWER_COL + 8, TOWER_ROW);
  open(TOWER_COL, TOWER_ROW);
  // The two towers belong to different races and have separate sound ids, so each count stays at 1
  // even though the window opened twice.
  EXPECT_EQ(sounds.count(401), 1);
  open(TOWER_COL + 8, TOWER_ROW);
  EXPECT_EQ(sounds.count(402), 1);
  EXPECT_TRUE(tower.isShowed());
  open(TOWER_COL + 8, TOWER_ROW);
  EXPECT_FALSE(tower.isShowed());
}

// Every text of a tower hint, as given to its fields.
void collectHtml(veltmark::graphic::VltViewObject& view, std::string& out) {
  // Adds the view's own text, then goes through its children depth first in their order. The line
  // break after each text keeps a phrase from matching across the end of one field and the start
  // of the next.
  if (auto* field = dynamic_cast<veltmark::graphic::IVltTextField*>(&view))
    out += field->get_htmlText() + "\n";
  if (auto* container = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(&view))
    for (int i = 0; i < container->get_numChildren(); ++i) collectHtml(*container->getChildAt(i), out);
}
// Gives an empty string when the hint has no window or no image, so a check for an expected phrase
// then fails with a message instead of reading through null.
std::string hintBody(GameHints& hints, std::int32_t id) {
  const auto window = hints.getHintWindow(id);
  std::string out;
  if (window && window->get_image()) collectHtml(*window->get_image(), out);
  return out;
}

bool says(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(MapWindows, AnUpgradeThatIsNotReadySaysWhyInItsHint) {
  Tower* target = build("denTower", TOWER_COL, TOWER_ROW);
  open(TOWER_COL, TOWER_ROW);
  // The gold from SetUp covers the price, so the missing experience is the only reason the icon is
  // off.
  tower.butUpgrade1->set_selected(true);  // the first tap; the grey check shows
  hud.frame();
  ASSERT_TRUE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_L));
  EXPECT_FALSE(tower.butUpgrade1->isEnable());
  EXPECT_TRUE(says(hintBody(hud.hints(), GameHints::HUD_HINT_TOWER_L), "Needs more experience first."))
      << hintBody(hud.hints(), GameHints::HUD_HINT_TOWER_L);

  // Ready by experience, short of gold: the hint follows within the frame.
  target->getParameter("xp")->set_value(Tower::RANKS_XP[0]);
  const double cost = hud.mission().getTowerUpgradeCost(target->get_rank() + 1, *target);
  // Seven short of the price, which the message must repeat as "7 more". The hint stays open
  // throughout; only its text changes.
  hud.manager().get_goldParameter()->set_value(cost - 7);
  hud.frame();
  EXPECT_TRUE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_L));
  EXPECT_TRUE(says(hintBody(hud.hints(), GameHints::HUD_HINT_TOWER_L), "Not enough gold: 7 more."))
      << hintBody(hud.hints(), GameHints::HUD_HINT_TOWER_L);

  // Ready: no reason is left.
  hud.manager().get_goldParameter()->set_value(cost);
  hud.frame();
  EXPECT_TRUE(tower.butUpgrade1->isEnable());
  // The text is read once and printed on failure, since both checks look for something absent.
  const std::string ready = hintBody(hud.hints(), GameHints::HUD_HINT_TOWER_L);
  EXPECT_FALSE(says(ready, "Not enough gold")) << ready;
  EXPECT_FALSE(says(ready, "Needs more experience")) << ready;
}

TEST_F(MapWindows, ATapOnAPadlockShowsTheBranchsHintWithTheLevelThatOpensIt) {
  Tower* target = twoBranchTower(TOWER_COL, TOWER_ROW);
  // Level 1 in its first wave keeps the third tier shut.
  hud.mission().get_missionRestrictions()->updateRestrictions(0, 0);
  open(TOWER_COL, TOWER_ROW);
  settle(tower);
  ASSERT_TRUE(tower.hasUpgrade2());
  // The position in this table is also the branch number given to getUpgrade: 0 is the first icon
  // with the left hint, 1 the second with the right one.
  const std::pair<const item::UpgradeButton*, std::int32_t> branches[] = {
      {tower.butUpgrade1.get(), GameHints::HUD_HINT_TOWER_L},
      {tower.butUpgrade2.get(), GameHints::HUD_HINT_TOWER_R}};
  for (int branch = 0; branch < 2; ++branch) {
    const auto& [button, hintId] = branches[branch];
    ASSERT_TRUE(button->m_iconLock->image->get_visible()) << branch;
    EXPECT_FALSE(hud.hints().IsVisible(hintId)) << "nothing before the tap";
    // Fires the padlock's own activation signal instead of pressing at its coordinates, so the
    // test does not depend on where the icon stands. The hint appears in the next frame.
    button->m_iconLock->signalActivate.dispatch(button->m_iconLock.get());
    hud.frame();
    EXPECT_TRUE(hud.hints().IsVisible(hintId)) << branch;
    // The snipers open in level 2; level 2 keeps the ballista for level 3.
    const std::string opensIn = target->getUpgrade(branch)->subName == "ballistaDenTower"
                                    ? "Locked until level 3."
                                    : "Locked until level 2.";
    EXPECT_TRUE(says(hintBody(hud.hints(), hintId), opensIn)) << hintBody(hud.hints(), hintId);
  }
  // Another icon's selection takes the lock's hint away.
  tower.butSell->set_selected(true);
  hud.frame();
  EXPECT_FALSE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_R));
  EXPECT_FALSE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_L));
}

// The upgrade button on its own.
TEST_F(MapWindows, TheUpgradeButtonsLockCoversBothIconsAndKeepsTheSelection) {
  // Made outside any window and sharing only the gold parameter, so its state changes solely by
  // the calls below. For the same reason the test disposes of it at the end.
  auto button = create<item::UpgradeButton>(hud.app().get_viewManager(), hud.manager().get_goldParameter());
  button->set_selected(true);
  // The second argument is the frame of the padlock's backing. It is applied both when locking,
  // with 2, and when unlocking, with 3.
  button->enableUpgradeButton(false, 2);
  EXPECT_TRUE(button->m_iconLock->image->get_visible());
  EXPECT_FALSE(button->smartIcon->image->get_visible());
  EXPECT_FALSE(button->m_iconConfirm->image->get_visible());
  EXPECT_EQ(frameOf(button->ref_iconLockBack), 2);
  button->enableUpgradeButton(true, 3);
  EXPECT_FALSE(button->m_iconLock->image->get_visible());
  EXPECT_TRUE(button->m_iconConfirm->image->get_visible()) << "still selected: the confirm mark";
  EXPECT_FALSE(button->smartIcon->image->get_visible());
  EXPECT_EQ(frameOf(button->ref_iconLockBack), 3);
  // The price must reach both icons, because either may be the one shown, depending on the
  // selection.
  button->setCost(150);
  EXPECT_EQ(button->smartIcon->m_cost, 150);
  EXPECT_EQ(button->m_iconConfirm->m_cost, 150);
  button->dispose();
}

// The building window.
TEST_F(MapWindows, TheSeizeButtonIsPricedInTheBuildingsResource) {
  Building* town = townOf(hud);
  ASSERT_TRUE(town);
  // Each row pairs a resource code with a pointer to the window's member button, so one loop can
  // check all three: code 0 is mana, 1 gold and 2 skulls.
  const struct {
    int code;
    std::shared_ptr<item::HWCompleteSmartIcon> win::BuildingHudWindow::*button;
  } rows[] = {{0, &win::BuildingHudWindow::butCaptureByMana},
              {1, &win::BuildingHudWindow::butCaptureByGold},
              {2, &win::BuildingHudWindow::butCaptureBySkull}};
  for (const auto& row : rows) {
    // The code is changed before the window is set up, which is when the button is chosen. Hiding
    // the window at the end of each round makes the next one open afresh on the same town.
    town->getParameter("siezeResourceId")->set_value(row.code);
    building.reInitWindow(town);
    settle(building);
    // Compares the pointers, not the looks: butCapture must be the very button of this resource,
    // and the other two must be hidden.
    const auto& expected = building.*row.button;
    EXPECT_EQ(building.butCapture, expected) << row.code;
    for (const auto& button :
         {building.butCaptureByGold, building.butCaptureByMana, building.butCaptureBySkull})
      EXPECT_EQ(button->image->get_visible(), button == expected) << row.code;
    EXPECT_EQ(priceOf(*expected->smartIcon), std::to_string(town->get_seizeCost())) << row.code;
    // The button shows the kind's own picture among the capture icons.
    const auto* picture = dynamic_cast<veltmark::graphic::IVltAnimation*>(expected->smartIcon->icon.get());
    ASSERT_TRUE(picture) << row.code;
    EXPECT_EQ(picture->get_currentFrame(),
              actorview::BuildingViewBuilder::getCaptureIconNum(town->get_def()->subName))
        << row.code;
    building.hide();
  }
  // Skulls pay for the skull button, whatever the gold and mana.
  building.reInitWindow(town);
  hud.frame();
  building.butCapture->process(STEP);
  EXPECT_EQ(building.m_skullParameter->get_value(), hud.mission().get_skull());
  EXPECT_EQ(building.butCapture->isEnable(), hud.mission().get_skull() >= town->get_seizeCost());
}

TEST_F(MapWindows, ABuildingWithNoStructureLeftOffersNoButtonAndNoHint) {
  Building* town = townOf(hud);
  // Emptied before the window opens, so the button is never offered for this visit.
  town->getSeizeParameter()->set_value(0);
  open(TOWN_COL, TOWN_ROW);
  ASSERT_TRUE(building.isShowed());
  EXPECT_FALSE(building.butCapture->image->get_visible());
  // Selecting the hidden button from code skips the tap a player would need, and even then no hint
  // may appear.
  building.butCapture->set_selected(true);
  hud.frame();
  EXPECT_FALSE(hud.hints().IsVisible(GameHints::HUD_HINT_BUILDING));
  // The button's own origin is converted to global coordinates, so the point tested is exactly
  // where the button would stand. A hidden button must not catch a press there.
  EXPECT_FALSE(building.hitTest(building.butCapture->image->localToGlobal({0, 0}).x,
                                building.butCapture->image->localToGlobal({0, 0}).y));
}

TEST_F(MapWindows, InSectorOneTheSeizeButtonStandsBelowLeft) {
  building.reInitWindow(townOf(hud));
  building.setSector(BaseHudWindow::PLACE_RIGHT_TOP);
  // The distances below hold for 32-pixel tiles only: 105.6 is 3.3 tiles.
  ASSERT_EQ(side(), 32);
  // At 135 degrees both offsets are about 74.67 long, which rounds to -75 and 75: left of the
  // building and below it.
  EXPECT_EQ(at(building.butCapture->image), ring(135, 105.6));
  // Rounding each coordinate moves the icon slightly off the circle: from -75 and 75 the distance
  // is about 106.07, so one pixel of tolerance is allowed.
  EXPECT_NEAR(std::hypot(building.butCapture->image->get_x(), building.butCapture->image->get_y()), 105.6, 1);
}

TEST_F(MapWindows, TheBuildingWindowSoundsWhenShownAnewOrMovedOnly) {
  Building* town = townOf(hud);
  Building* mine = hud.manager().__checkTileIsBuilding(18.5, 6.5);
  ASSERT_TRUE(mine);
  // Sounds already played are taken as the base, so only those caused by the calls below count.
  const int before = sounds.total();
  // The window's step between two calls, as between two frames.
  building.reInitWindow(town);
  building.process(STEP);
  EXPECT_EQ(sounds.total(), before + 1) << "shown anew";
  building.reInitWindow(town);
  building.process(STEP);
  EXPECT_EQ(sounds.total(), before + 1) << "a refresh";
  building.reInitWindow(mine);
  building.process(STEP);
  EXPECT_EQ(sounds.total(), before + 2) << "moved";
  // Hiding ends the visit: the same building then counts as shown anew, although the window was
  // last on it.
  building.hide();
  building.reInitWindow(mine);
  EXPECT_EQ(sounds.total(), before + 3) << "shown again";
}

TEST_F(MapWindows, ASeizeRefreshesTheShownWindowAndASelfDisposingFormClosesIt) {
  Building* town = townOf(hud);
  open(TOWN_COL, TOWN_ROW);
  ASSERT_TRUE(building.isShowed());
  // A copy of the name, because the town object stays the same while its definition is replaced.
  const std::string before = town->get_def()->subName;
  ASSERT_TRUE(hud.mission().seizeBuilding(town));
  // The transformation may need some frames after the seizure. The loop stops at the first change
  // and gives up after five, and the assertion then reports it.
  for (int i = 0; i < 5 && town->get_def()->subName == before; ++i) hud.frame();
  ASSERT_NE(town->get_def()->subName, before) << "the building transformed";
  EXPECT_TRUE(building.isShowed());
  EXPECT_EQ(building.get_ref_building(), town);
  // The price is read again from the transformed town, so a label left from the earlier form would
  // fail.
  EXPECT_EQ(priceOf(*building.butCapture->smartIcon), std::to_string(town->get_seizeCost()));

  // A form that removes itself after a while: the window forgets it.
  town->addParameter(
      std::make_shared<veltmark::core::parameter::ParameterDef>("selfDisposeTime", 0, 100, 10));
  // The handler is called directly, so the closing is shown to follow from the new parameter
  // alone, without a second seizure.
  building.onBuildingTransformed(town);
  EXPECT_FALSE(building.isShowed());
  EXPECT_EQ(building.get_ref_building(), nullptr);
}

TEST_F(MapWindows, AHiddenBuildingWindowStaysHiddenWhenItsBuildingTransforms) {
  Building* town = townOf(hud);
  open(TOWN_COL, TOWN_ROW);
  ASSERT_TRUE(building.isShowed());
  // Hiding does not clear the window's building, so the transformation still concerns it; that
  // must not bring the window back.
  hud.manager().hideAllWindow();
  ASSERT_FALSE(building.isShowed());
  const std::string before = town->get_def()->subName;
  ASSERT_TRUE(hud.mission().seizeBuilding(town));
  for (int i = 0; i < 5 && town->get_def()->subName == before; ++i) hud.frame();
  ASSERT_NE(town->get_def()->subName, before);
  EXPECT_FALSE(building.isShowed());
  EXPECT_EQ(building.get_ref_building(), town) << "it keeps its building";
}

// The forest window.
TEST_F(MapWindows, TheForestWindowCentresOnTheCornerOfItsFirstTilesAndPlacesItsButton) {
  const std::shared_ptr<veltmark::tdengine::map::MapObject> plot =
      hud.manager().getTileIfIsForest(FOREST_COL, FOREST_ROW);
  ASSERT_TRUE(plot);
  // Takes only the definition of the real plot and gets its tile by hand, so the expected centre
  // does not depend on where the field's forest lies.
  const auto other = std::make_shared<veltmark::tdengine::map::MapObject>(plot->def);
  other->col = 4;
  other->row = 7;
  ASSERT_EQ(side(), 32);
  forest.reInitWindow(other);
  // The centre is the lower right corner of tile 4,7: (4 + 1) * 32 = 160 and (7 + 1) * 32 = 256.
  EXPECT_EQ(at(forest.image), std::make_pair(160.0, 256.0));
  EXPECT_EQ(forest.image->get_x() / side(), 5);
  EXPECT_EQ(forest.image->get_y() / side(), 8);
  forest.setSector(BaseHudWindow::PLACE_LEFT_TOP);
  // 89.6 is 2.8 tiles of 32 pixels. At 45 degrees each offset is about 63.36 and rounds to 63, so
  // the button stands to the lower right, away from the top left corner of the map.
  EXPECT_EQ(at(forest.butCapture->image), ring(45, 89.6));
  EXPECT_EQ(forest.get_caption(), text::TextRes::instance().ABIL_FOREST());
  forest.hide();
}

TEST_F(MapWindows, ALockedClearingShowsOnlyTheLockAndNeverTheHint) {
  const auto& restrictions = hud.mission().get_missionRestrictions();
  ASSERT_TRUE(restrictions);
  restrictions->createLock("cutOutSpell", 1000, 0);
  // The fixture's forest window existed before the lock, so the test builds its own once the lock
  // is in place. It then attaches the image to the HUD and disposes of the window itself.
  auto locked =
      create<win::CutForesHudWindow>(hud.runner().appPtr(), hud.app().get_viewManager()->createSprite(),
                                     hud.manager().get_manaParameter(), 20.0);
  hud.manager().image->addChild(locked->image);
  locked->reInitWindow(hud.manager().getTileIfIsForest(FOREST_COL, FOREST_ROW));
  EXPECT_TRUE(locked->butCapture->m_iconLock->image->get_visible());
  EXPECT_FALSE(locked->butCapture->smartIcon->image->get_visible());
  EXPECT_FALSE(locked->butCapture->m_iconConfirm->image->get_visible());
  // Several steps rather than one, so a hint raised with a delay of a step or two would show up as
  // well.
  for (int i = 0; i < 3; ++i) locked->process(STEP);
  EXPECT_FALSE(hud.hints().IsVisible(GameHints::HUD_HINT_WITH_CAPTION));
  locked->dispose();
}

}  // namespace
}  // namespace hud::test
