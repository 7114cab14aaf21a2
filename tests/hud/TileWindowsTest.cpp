// The tile windows: the base window's sector, icon ring, icon rectangle,
// pop-ups and tower radius; the build window's masks, cell, marker, prices,
// hint and range; and the manager's tile queries.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hud/HudFixture.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/item/HWConfirmIcon.h"
#include "hud/win/BuildHudWindow.h"
#include "hud/win/RadiusViewBitmap.h"
#include "mission/Mission.h"
#include "platform/Trace.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tween/Tween.h"

namespace hud::test {
namespace {

using platform::display::Point;
using veltmark::core::create;
using win::BaseHudWindow;
using win::BuildHudWindow;

// A base window that keeps the sectors it is given.
class SectorSpy : public BaseHudWindow {
 public:
  using BaseHudWindow::BaseHudWindow;
  // Passes the sector on to the base first, so the window is laid out as usual, then stores it.
  // After updateViewByPlace, sectors.back() is the sector chosen last.
  void setSector(int sector) override {
    BaseHudWindow::setSector(sector);
    sectors.push_back(sector);
  }
  using BaseHudWindow::customProcess;
  std::vector<int> sectors;
};

class TileWindows : public ::testing::Test {
 protected:
  // TearDown runs before the fixture's members are destroyed, so hud is still alive while the spy
  // is disposed. Tests that never call makeSpy leave the pointer null and skip this.
  void TearDown() override {
    if (spy) spy->dispose();
  }
  // Hangs the spy's image under the manager's, so its position is read in the same coordinates as
  // the real windows'. Call it once per test: a second call would replace the pointer, and
  // TearDown would dispose just the newer spy.
  SectorSpy& makeSpy() {
    spy = create<SectorSpy>(hud.runner().appPtr());
    hud.manager().image->addChild(spy->image);
    return *spy;
  }
  double side() const { return mission::MapView::MAP_TILE_SIDE; }
  // Opens the build window for the middle of a tile with its own mask, or
  // the given one.
  int open(double col, double row, int mask = -1) {
    // A negative mask asks the window for the tile's own one. Zero counts as a given mask and is
    // passed on as it is.
    const int tileMask =
        mask >= 0 ? mask : window.getTileMaskForBuild(static_cast<int>(col), static_cast<int>(row));
    // The window takes the same point twice, in map pixels and in tiles: open(8, 15) passes 8.5 *
    // side, 15.5 * side, 8.5 and 15.5.
    return window.updateWindow((col + 0.5) * side(), (row + 0.5) * side(), col + 0.5, row + 0.5, tileMask);
  }
  Point offsetOf(const std::shared_ptr<item::HWCompleteSmartIcon>& button) const {
    return {button->image->get_x(), button->image->get_y()};
  }
  // The expected place of an icon at an angle in degrees. Adding 0.5 before floor rounds to whole
  // pixels, so tests can compare exactly. As y grows downwards, -90 gives (0, -r), straight above
  // the centre.
  Point ring(double angle) const {
    const double r = side() * BaseHudWindow::WINDOW_BUT_RAD;
    const double radians = angle * std::acos(-1.0) / 180;
    return {std::floor(std::cos(radians) * r + 0.5), std::floor(std::sin(radians) * r + 0.5)};
  }
  double radiusOf(const std::string& kind, int col = -1, int row = -1) {
    return window.getTowerRadius(kind, col, row);
  }
  // Changes the gun's definition in this mission's database, so radius queries made afterwards see
  // it without any tower being built. Each test has its own HudMission, so the change is not meant
  // to outlive the test.
  void setGunRadius(const std::string& gun, double radius) {
    hud.mission()
        .get_dataBase()
        ->getActorTypeDef("gun", gun)
        ->getParameterDef("targetSearchRadius")
        ->defaultValue = radius;
  }

  // Must stay declared before window: members are initialised in order, and the reference below is
  // taken from hud's manager.
  HudMission hud;
  BuildHudWindow& window = *hud.manager().winBuild;
  std::shared_ptr<SectorSpy> spy;
};

TEST_F(TileWindows, TheSectorFollowsTheEdgesTheWindowsSquareCrosses) {
  SectorSpy& w = makeSpy();
  const platform::display::Rectangle vp = *hud.mapView().viewport;
  // The distance from the window's centre to the side of its square at the default border. At vp.x
  // + d that side lies right on the viewport's edge, and the table expects touching to count as
  // crossing.
  const double d = side() * BaseHudWindow::DEFAULT_WINDOW_BORDER_RAD;
  const struct {
    const char* where;
    double x, y, border;
    int sector;
  } cases[] = {
      {"top and left", vp.x + 100, vp.y + 100, 6, BaseHudWindow::PLACE_LEFT_TOP},
      {"top and right", vp.right() - 100, vp.y + 100, 6, BaseHudWindow::PLACE_RIGHT_TOP},
      {"left", vp.x + 100, vp.y + 400, 6, BaseHudWindow::PLACE_LEFT_BOTTOM},
      {"touching the left edge", vp.x + d, vp.y + 400, 6, BaseHudWindow::PLACE_LEFT_BOTTOM},
      {"left and right", vp.x + vp.width / 2, vp.y + 700, 20, BaseHudWindow::PLACE_LEFT_BOTTOM},
      {"right", vp.right() - 100, vp.y + 400, 6, BaseHudWindow::PLACE_RIGHT_BOTTOM},
      {"bottom", vp.x + vp.width / 2, vp.bottom() - 10, 6, BaseHudWindow::PLACE_DEFAULT},
  };
  // The table also fixes which edge wins: left beats right when a border of 20 crosses both, top
  // picks the TOP variant of a side, and the bottom edge alone leaves the default sector.
  for (const auto& c : cases) {
    // The table holds screen positions, while the image is placed in map coordinates, hence the
    // conversion.
    w.image->set_x(hud.mapView().getMapX(c.x));
    w.image->set_y(hud.mapView().getMapY(c.y));
    w.updateViewByPlace(c.border);
    ASSERT_FALSE(w.sectors.empty());
    EXPECT_EQ(w.sectors.back(), c.sector) << c.where;
  }
}

TEST_F(TileWindows, IconsSitOnTheRingAtWholePixelsAndTheirRectangleIsMeasuredAtScaleOne) {
  SectorSpy& w = makeSpy();
  const auto view = hud.runner().visualManager()->createBitmap("HWIconOKBackClass");
  w.image->addChild(view);
  const struct {
    double angle, x, y;
  } cases[] = {{-50, 93, -110}, {-10, 142, -25}, {90, 0, 144}, {170, -142, 25}};
  // At -50 degrees and radius 144, x is 92.56 and y is -110.31, which round to 93 and -110.
  // Negative angles lie above the centre.
  for (const auto& c : cases) {
    w.setPosByAngle(view, c.angle, 144);
    EXPECT_EQ(view->get_x(), c.x) << c.angle;
    EXPECT_EQ(view->get_y(), c.y) << c.angle;
  }
  view->set_x(10);
  view->set_y(20);
  // An icon is still small while it pops up. Measured at this scale, the 56-pixel picture would
  // give a rectangle of about 17 pixels, so the window has to measure at scale 1 and then put 0.3
  // back.
  view->set_scaleX(0.3);
  view->set_scaleY(0.3);
  w.setSector(4);
  EXPECT_FALSE(w.buttonsBorder);
  platform::TraceCapture trace;
  w.increaseButtonRectangle(view);
  ASSERT_TRUE(w.buttonsBorder);
  // The picture is 56 by 56 around its own origin, so an icon at (10, 20) spans from (-14, -4) to
  // (42, 52) once moved by 4.
  const platform::display::Rectangle expected{10 - 28 + 4, 20 - 28 + 4, 56, 56};
  EXPECT_EQ(*w.buttonsBorder, expected) << "the bounds at scale 1, moved by 4";
  EXPECT_EQ(view->get_scaleX(), 0.3);
  EXPECT_EQ(trace.lines(), 0);
  view->set_x(110);
  w.increaseButtonRectangle(view);
  // The second rectangle runs from 110 - 28 + 4 = 86 to 142. Joined with the first, which starts
  // at -14, the width is 142 + 14 = 156.
  EXPECT_EQ(w.buttonsBorder->width, 156);
  EXPECT_EQ(trace.lines(), 1) << trace.text();

  // A hint beside a window that laid nothing out has no place.
  w.setSector(4);
  w.showButtonHint(GameHints::HUD_HINT_TOWER_L);
  EXPECT_FALSE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_L));
}

TEST_F(TileWindows, PopUpsStartSixHundredthsApartAndReuseTheirTweens) {
  ASSERT_EQ(open(8, 15), BuildHudWindow::MSK_ALL_TILE);
  // Taken right after the first opening, to be compared with the size after the window is hidden
  // and opened elsewhere.
  const std::size_t pool = window.m_tweenSet.size();
  EXPECT_EQ(pool, 4u) << "the circle and three icons";
  const auto visible = [&] {
    std::string seen;
    for (const auto& button : {window.butGreen, window.butBlue, window.butRed})
      seen += button->image->get_visible() ? 'v' : '-';
    return seen;
  };
  EXPECT_EQ(visible(), "---");
  const std::string expected[] = {"v--", "vv-", "vv-", "vvv"};
  // The icons appear in the order green, blue, red. The third step shows no new one because a
  // frame is shorter than the gap between two starts.
  for (const std::string& step : expected) {
    window.process(STEP);
    EXPECT_EQ(visible(), step);
  }
  // Enough further frames to bring the last icon, which started latest, to the end of its pop.
  for (int i = 0; i < 20; ++i) window.process(STEP);
  EXPECT_NEAR(window.butRed->image->get_scaleX(), 1.0, 0.02) << "each pop lasts 0.6 s";

  window.hide();
  open(12, 16);
  EXPECT_EQ(window.m_tweenSet.size(), pool) << "reopening makes no tween";

  // A scale on the curve shows to two decimals.
  const auto tween = create<veltmark::tween::Tween>();
  const auto view = hud.runner().visualManager()->createSprite();
  view->set_visible(false);
  tween->userData = view;
  tween->currentValue = 0.456;
  // Calls the handler directly with a hand-made tween. The view travels in userData, and the
  // handler must both show it and write the rounded value to its two scales.
  window.onProcessTween(tween.get());
  EXPECT_TRUE(view->get_visible());
  EXPECT_DOUBLE_EQ(view->get_scaleX(), 0.46);
  EXPECT_DOUBLE_EQ(view->get_scaleY(), 0.46);
  // The tween and its view were made here and not by the window, so the test disposes of them
  // itself.
  tween->dispose();
  view->dispose();
}

TEST_F(TileWindows, TheTowerRadiusIsTheLastGunsOnItsGroundAndZeroWithoutADefinition) {
  mission::Mission& mission = hud.mission();
  const double flat = mission.getSearchRadiusFactor(false);
  const double high = mission.getSearchRadiusFactor(true);
  // With equal factors the expectations for flat and high ground below would be the same and could
  // not tell the two apart.
  ASSERT_NE(flat, high);
  ASSERT_TRUE(mission.tileIsHighGround(20, 2));
  EXPECT_DOUBLE_EQ(radiusOf("denTower"), 5 * flat);
  EXPECT_DOUBLE_EQ(radiusOf("denTower", 20, 2), 5 * high);
  EXPECT_DOUBLE_EQ(radiusOf("denTower", 0, 0), 5 * flat) << "tile (0, 0) is tested, and flat";
  EXPECT_DOUBLE_EQ(radiusOf("denTower", -1, 2), 5 * flat) << "no column, no high ground";
  EXPECT_EQ(radiusOf("noSuchTower"), 0);

  // Of two guns the second answers.
  setGunRadius("chillingCryptGun", 3);
  setGunRadius("chillingCryptOrbGun", 9);
  EXPECT_DOUBLE_EQ(radiusOf("chillingCryptTower"), 9 * flat);
  // A gun the database does not hold is passed over.
  mission.get_dataBase()
      ->getActorTypeDef("tower", "denTower")
      ->getActorsRefs("childActors")
      ->push_back(std::make_shared<veltmark::actor::database::ActorReference>("gun", "noSuchGun"));
  // The den's list now ends with a gun that has no definition. The answer must stay with the
  // earlier gun's 5 and not fall to 0.
  EXPECT_DOUBLE_EQ(radiusOf("denTower"), 5 * flat);
}

TEST_F(TileWindows, TheOfferedKindsTakeTheirSectorsAngles) {
  const struct {
    const char* where;
    double col, row;
    int mask;
    std::vector<std::pair<std::shared_ptr<item::HWCompleteSmartIcon> BuildHudWindow::*, double>> placed;
  } cases[] = {
      {"left, all three",
       1,
       15,
       7,
       {{&BuildHudWindow::butGreen, -90}, {&BuildHudWindow::butBlue, -50}, {&BuildHudWindow::butRed, -10}}},
      {"left, den and temple", 1, 15, 5, {{&BuildHudWindow::butGreen, -90}, {&BuildHudWindow::butRed, -50}}},
      {"top, temple alone", 9, 1, 1, {{&BuildHudWindow::butRed, 90}}},
  };
  // The mask's bits are 4 for the den, 2 for the crypt and 1 for the temple. Angles belong to
  // slots, not kinds: with mask 5 the temple moves up into the second slot at -50, while with mask
  // 7 it stands at -10.
  for (const auto& c : cases) {
    window.hide();
    ASSERT_EQ(open(c.col, c.row, c.mask), c.mask) << c.where;
    for (const auto& [button, angle] : c.placed) {
      const auto& icon = window.*button;
      EXPECT_EQ(icon->image->get_x(), ring(angle).x) << c.where << " " << angle;
      EXPECT_EQ(icon->image->get_y(), ring(angle).y) << c.where << " " << angle;
    }
    EXPECT_EQ(window.buttonsBorder.has_value(), !c.placed.empty());
  }
}

TEST_F(TileWindows, TheWindowStandsOnTheCellItFoundAndOnAHighGroundPlotWhole) {
  // Only the cell up and to the left of (5, 7) is free: the town and the road.
  ASSERT_NE(open(5, 7), 0);
  EXPECT_TRUE(window.buildAvailable);
  // The 2 x 2 cell at (4, 6) covers columns 4 and 5 and rows 6 and 7. Its middle is the corner (5,
  // 7), which is where the image is expected below.
  EXPECT_EQ(window.col, 4);
  EXPECT_EQ(window.row, 6);
  EXPECT_EQ(window.image->get_x(), 5 * side()) << "the tapped tile's top-left corner";
  EXPECT_EQ(window.image->get_y(), 7 * side());
  EXPECT_EQ(window.buildPlace->get_y(), 0);
  EXPECT_FALSE(window.image->getChildByName("cross")->get_visible());

  // The plot on (20, 2) from any of its tiles: its own cell, the window and
  // its build place on the plot's middle, where its picture lies (a tile of
  // its right or lower half would otherwise put the tower a tile off it).
  for (const auto& [col, row] : {std::pair{20, 2}, {21, 2}, {20, 3}, {21, 3}}) {
    window.hide();
    ASSERT_NE(open(col, row), 0) << col << ", " << row;
    EXPECT_EQ(window.col, 20) << col << ", " << row;
    EXPECT_EQ(window.row, 2) << col << ", " << row;
    EXPECT_EQ(window.image->get_x(), 21 * side());
    EXPECT_EQ(window.image->get_y(), 3 * side());
    EXPECT_EQ(window.buildPlace->get_y(), 0) << "on the plot's picture";
    EXPECT_DOUBLE_EQ(window.get_radius(), radiusOf("denTower", 20, 2)) << "the range of high ground";
  }

  // No cell on the road: the tile's corner, the cross, every button disabled.
  hud.manager().get_goldParameter()->set_value(1e5);
  // The mask is given by hand because the road tile's own mask is 0.
  open(10, 9, BuildHudWindow::MSK_ALL_TILE);
  EXPECT_FALSE(window.buildAvailable);
  EXPECT_EQ(window.image->get_x(), 11 * side());
  EXPECT_EQ(window.image->get_y(), 10 * side());
  EXPECT_TRUE(window.image->getChildByName("cross")->get_visible());
  // Checked before and after a frame, because processing re-enables buttons by gold and must not
  // do so here.
  for (int i = 0; i < 2; ++i) {
    for (const auto& button : {window.butGreen, window.butBlue, window.butRed})
      EXPECT_FALSE(button->isEnable()) << "step " << i;
    window.process(STEP);
  }
}

TEST_F(TileWindows, ButtonsEnableByGoldAndFollowItWhileTheWindowIsOpen) {
  mission::Mission& mission = hud.mission();
  const int den = mission.getTowerCost("Orcs");
  const int crypt = mission.getTowerCost("Undead");
  const int temple = mission.getTowerCost("Demons");
  // The gold set next equals the crypt's price, so the temple has to cost more for its button to
  // start disabled.
  ASSERT_LT(crypt, temple);
  hud.manager().get_goldParameter()->set_value(crypt);
  open(8, 15);
  EXPECT_EQ(window.butGreen->isEnable(), den <= crypt);
  EXPECT_TRUE(window.butBlue->isEnable());
  EXPECT_FALSE(window.butRed->isEnable());
  hud.manager().get_goldParameter()->set_value(temple);
  EXPECT_FALSE(window.butRed->isEnable());
  window.process(STEP);
  EXPECT_TRUE(window.butRed->isEnable()) << "the temple enables itself at the next frame";
}

TEST_F(TileWindows, ASelectionShowsItsKindsHintAndRangeUnlessAHintIsShown) {
  // Gives the temple a range unlike the den's, so the radius shows which kind is displayed.
  setGunRadius("templeGun", 3);
  open(8, 15);
  // The window's own cell is passed, because the ground under it enters the radius.
  const double den = radiusOf("denTower", window.col, window.row);
  const double temple = radiusOf("templeTower", window.col, window.row);
  ASSERT_NE(den, temple);
  EXPECT_DOUBLE_EQ(window.get_radius(), den);
  // The icons pop up first: only a shown icon counts.
  for (int i = 0; i < 25; ++i) window.process(STEP);
  window.butRed->set_selected(true);
  window.process(STEP);
  EXPECT_TRUE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_L));
  EXPECT_DOUBLE_EQ(window.get_radius(), temple);

  window.butGreen->set_selected(true);
  window.process(STEP);
  EXPECT_FALSE(window.butRed->get_selected()) << "one selection at a time";
  EXPECT_DOUBLE_EQ(window.get_radius(), temple) << "the hint on screen stays as it is";
  // While a hint is on screen, a new selection does not change the range. Once it is hidden, the
  // next frame picks up the green icon.
  hud.hints().hideHint();
  window.process(STEP);
  EXPECT_DOUBLE_EQ(window.get_radius(), den);

  window.butGreen->set_selected(false);
  window.process(STEP);
  EXPECT_FALSE(hud.hints().IsVisible(GameHints::HUD_HINT_TOWER_L)) << "no selection, no hint";
}

TEST_F(TileWindows, AMaskOfTempleAndCryptShowsTheCryptsRange) {
  setGunRadius("cryptGun", 7);
  open(8, 15, BuildHudWindow::MSK_TILE_RED | BuildHudWindow::MSK_TILE_BLUE);
  EXPECT_DOUBLE_EQ(window.get_radius(), radiusOf("cryptTower", window.col, window.row));
  EXPECT_EQ(BuildHudWindow::rangeKindOf(1), "templeTower");
  EXPECT_EQ(BuildHudWindow::rangeKindOf(2), "cryptTower");
  EXPECT_EQ(BuildHudWindow::rangeKindOf(3), "cryptTower");
  for (int mask : {4, 5, 6, 7}) EXPECT_EQ(BuildHudWindow::rangeKindOf(mask), "denTower") << mask;

  // Mask 0 keeps the open window's last mask, here red 1 plus blue 2. After hide there is none to
  // keep, and the result is 0.
  EXPECT_EQ(window.updateWindow(0, 0, 0, 0, 0), 3) << "no mask: the last one";
  window.hide();
  EXPECT_EQ(window.updateWindow(0, 0, 0, 0, 0), 0);
}

TEST_F(TileWindows, TheRangeCircleScalesItsPictureToTheDiameter) {
  auto circle = create<win::RadiusViewBitmap>(*hud.runner().visualManager());
  ASSERT_EQ(circle->radiusWidth, 256);
  // The default radius is 2.8 tiles. With 32-pixel tiles the diameter is 2.8 * 2 * 32 = 179.2
  // pixels, over a 256-pixel picture.
  EXPECT_DOUBLE_EQ(circle->get_image()->get_scaleX(), 2.8 * 2 * side() / 256) << "0.7 with 32-pixel tiles";
  circle->set_radius(4);
  EXPECT_DOUBLE_EQ(circle->get_image()->get_scaleX(), 8 * side() / 256);
  // The same radius again leaves a running pop-up alone.
  circle->get_image()->set_scaleX(0.25);
  circle->set_radius(4);
  EXPECT_EQ(circle->get_image()->get_scaleX(), 0.25);
  // Brings back the scale that belongs to the current radius, 4, after the 0.25 written by hand.
  circle->resetScale();
  EXPECT_DOUBLE_EQ(circle->get_image()->get_scaleY(), 8 * side() / 256);
  circle->set_radiusNext(6);
  circle->set_radiusNext(-1);
  EXPECT_DOUBLE_EQ(circle->get_image()->get_scaleX(), 8 * side() / 256) << "the next radius is not drawn";
  circle->dispose();

  // A picture without width keeps its size and says so once.
  platform::TraceCapture trace;
  // An empty sprite has width 0, by which the scale cannot be computed. The trace is opened before
  // it is created, so the single line counted covers both creation and set_radius.
  auto flat = create<win::RadiusView>(hud.runner().visualManager()->createSprite());
  flat->set_radius(5);
  EXPECT_EQ(flat->get_image()->get_scaleX(), 1);
  EXPECT_EQ(trace.lines(), 1);
  flat->dispose();
}

TEST_F(TileWindows, TileQueriesOffTheMapFindNothing) {
  WindowManager& manager = hud.manager();
  const struct { double x, y; } outside[] = {{-1, 3}, {3, -0.5}, {30, 3}, {3, 20}, {1e9, 1e9}, {-1e9, 5}};
  for (const auto& p : outside) {
    EXPECT_EQ(manager.__checkTileIsBuilding(p.x, p.y), nullptr) << p.x << "," << p.y;
    EXPECT_EQ(manager.__checkTileIsTower(p.x, p.y), nullptr) << p.x << "," << p.y;
    // floor is needed before the cast: a plain cast turns -0.5 into 0, a row on the map, whereas
    // floor gives -1.
    EXPECT_EQ(manager.getTileIfIsForest(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))),
              nullptr);
    EXPECT_EQ(
        window.getTileMaskForBuild(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))), 0);
  }
  EXPECT_EQ(manager.__checkTileIsTower(3.5, 19.5), nullptr) << "the last row looks no further";
  // From here on come tiles that do hold something, so the null results above cannot come from
  // queries that find nothing anywhere.
  EXPECT_NE(manager.getTileIfIsForest(2, 2), nullptr);
  EXPECT_EQ(manager.getTileIfIsForest(5, 2), nullptr);
  EXPECT_NE(manager.__checkTileIsBuilding(7.5, 7.5), nullptr) << "the town";
}

TEST_F(TileWindows, ATowerOnHighGroundAnswersForTheTileAboveIt) {
  WindowManager& manager = hud.manager();
  manager.get_goldParameter()->set_value(1e5);
  const auto onHigh = hud.mission().buildTower("denTower", 20, 2);
  ASSERT_TRUE(onHigh);
  const auto flat = hud.mission().buildTower("denTower", 20, 0);
  ASSERT_TRUE(flat);
  // Row 1 belongs to the flat tower, which covers rows 0 and 1, yet the high-ground tower starting
  // at row 2 answers for it. One row further up, the tile below holds the flat tower itself, so
  // that one answers.
  EXPECT_EQ(manager.__checkTileIsTower(20.5, 1.5), onHigh.get()) << "over the tower on the clicked tile";
  EXPECT_EQ(manager.__checkTileIsTower(20.5, 0.5), flat.get());

  manager.hideAllWindow();
  EXPECT_EQ(manager.buildMask, 0);
  EXPECT_EQ(manager.curWindow, nullptr);
}

TEST_F(TileWindows, AClickOffAnyBuildableSpotClosesTheBuildWindow) {
  hud.frame();
  const Point spot = hud.tileCentre(8, 15);
  hud.press(spot.x, spot.y);
  ASSERT_TRUE(window.isShowed());
  EXPECT_EQ(hud.manager().buildMask, BuildHudWindow::MSK_ALL_TILE);
  hud.frame();
  const Point road = hud.tileCentre(10, 9);
  // Makes sure the second click meets a tile with no mask at all, the case that closes the window.
  ASSERT_EQ(window.getTileMaskForBuild(10, 9), 0);
  hud.press(road.x, road.y);
  EXPECT_FALSE(window.isShowed());
  EXPECT_EQ(hud.manager().buildMask, 0);
  hud.frame();
  EXPECT_EQ(hud.manager().curWindow, nullptr);
  EXPECT_EQ(hud.manager().curInfo, nullptr);
}

TEST_F(TileWindows, AClickOnATileOfTheRightKindWithoutAFreeCellChangesNothing) {
  hud.manager().get_goldParameter()->set_value(1e5);
  // One free column between two towers: no 2 x 2 cell fits there.
  for (const auto& [col, row] : {std::pair{8, 14}, std::pair{11, 14}})
    ASSERT_TRUE(hud.mission().buildTower("denTower", col, row)) << col << "," << row;
  hud.frame();
  // A spot away from the towers, to have the window open and its position known before the blocked
  // click.
  const Point open = hud.tileCentre(16, 15);
  hud.press(open.x, open.y);
  ASSERT_TRUE(window.isShowed());
  const double x = window.image->get_x();
  const double y = window.image->get_y();
  hud.frame();

  // Between the towers: the tile takes any kind, but no cell is free.
  ASSERT_NE(window.getTileMaskForBuild(10, 14), 0);
  // The towers cover columns 8 to 9 and 11 to 12, leaving column 10 alone. These checks make the
  // click a case of its own: a valid mask, no free cell and no tower under the pointer.
  ASSERT_FALSE(hud.mission().checkNearCellForBuildTower(10.5, 14.5, "denTower"));
  ASSERT_EQ(hud.manager().__checkTileIsTower(10.5, 14.5), nullptr);
  const Point blocked = hud.tileCentre(10, 14);
  hud.press(blocked.x, blocked.y);
  // Unlike a click on the road, where the mask is 0, this one leaves the window open at its old
  // place.
  EXPECT_TRUE(window.isShowed());
  EXPECT_EQ(window.image->get_x(), x);
  EXPECT_EQ(window.image->get_y(), y);
  EXPECT_EQ(hud.manager().curWindow.get(), &window);
}

}  // namespace
}  // namespace hud::test
