// The actor views drawn headless by the game's visual manager over the
// generated atlases, kept in the build tree for a look
// (tests/artifacts/actorviews.png) and probed: three catapult dens of rank 3
// with their guns at three headings, the "on" marker on the roof and the
// rank badge; the temple of Ifrit's gun at its six headings, read off
// against the atlas; health bars at 1, 0.5 and 0. A temple's beam stretched
// from its tower to its target, as the mission stretches it, ends at the
// target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "ViewFixture.h"
#include "actorview/PhaseGunView.h"
#include "actorview/TowerView.h"
#include "actorview/TypicalGunView.h"
#include "actorview/UnitHpBar.h"
#include "actorview/ViewCapture.h"
#include "actorview/ViewConstruction.h"
#include "ids/IMG_ID.h"
#include "platform/display/BitmapData.h"
#include "render/HeadlessLayerScene.h"
#include "render/RenderFixtures.h"

namespace actorview {
namespace {

class ActorViewCapture : public testing::ViewTest, protected render::test::HeadlessLayerScene {
 protected:
  static constexpr double BAR_Y = 448;
  static constexpr double PHASE_Y = 320;

  void SetUp() override { ASSERT_TRUE(buildScene("object")); }
  void TearDown() override {
    for (const auto& view : disposables) view->dispose();
    disposeScene();
  }

  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  std::vector<std::shared_ptr<veltmark::core::IVltDisposable>> disposables;
  std::vector<std::shared_ptr<TowerView>> towerViews;
};

TEST_F(ActorViewCapture, TowersPhasesAndBarsLookAsTheirStateSays) {
  const ViewManagerPtr views = HeadlessLayerScene::manager;
  auto objects = createSpriteOf(*views);
  auto icons = createSpriteOf(*views);
  layer->addChild(objects);
  layer->addChild(icons);
  disposables.push_back(objects);
  disposables.push_back(icons);

  // Catapult dens reached by two upgrades, on tiles (3, 5), (7, 5), (11, 5).
  const int towerCols[] = {3, 7, 11};
  for (int i = 0; i < 3; ++i) {
    auto tower = makeTower("denTower", towerCols[i], 5);
    tower->getParameter("xp")->set_value(1000);
    auto view = createView<TowerView>(views, tower);
    ASSERT_TRUE(tower->upgrade(0) && tower->upgrade(0));
    ASSERT_EQ(tower->get_def()->subName, "catapultDenTower");
    // The gun's picture lies in the tower's picture: it stands at the
    // tower's point, lifted.
    auto gun = makeGun();
    gun->setPosition(0, 0, 0.9);
    gun->set_angle(i * 2 * std::numbers::pi / 3);
    auto gunView = createView<TypicalGunView>(views, gun, ids::IMG_ID::GunBallistaDen);
    gunView->synchronizeView(gun.get());
    view->addGunView(gun.get(), gunView.get());
    view->addToViewContainer(*objects, *icons);
    view->processLevelUpBlock(true, true);
    towerViews.push_back(view);
    disposables.push_back(view);
    disposables.push_back(gunView);
  }

  // The gun of six phases, turned to the middle of each sector.
  for (int phase = 0; phase < 6; ++phase) {
    auto gun = makeGun("templeOfIfritGun");
    gun->setPosition(3 + phase * 3, PHASE_Y / 32, 0);
    gun->set_angle((phase + 0.5) * std::numbers::pi / 3);
    auto view = createView<PhaseGunView>(views, gun);
    view->synchronizeView(gun.get());
    // At the atlas's own resolution, so that a picture and its mirror image
    // are both copied pixel for pixel.
    view->get_image()->set_scaleX(2);
    view->get_image()->set_scaleY(2);
    ASSERT_EQ(view->get_curView()->get_curPhase(), phase);
    layer->addChild(view->get_image());
    disposables.push_back(view);
  }

  // Bars 40 pixels long, at 1, 0.5 and 0.
  const double factors[] = {1, 0.5, 0};
  for (int i = 0; i < 3; ++i) {
    auto bar = veltmark::core::create<UnitHpBar>(views);
    bar->setWidth(40);
    bar->setStripeFactor(factors[i]);
    bar->synhronizePosition(128 + i * 128, BAR_Y);
    layer->addChild(bar->get_image());
    disposables.push_back(bar);
  }

  layer->process(1.0 / 30);
  layer->processRender(*HeadlessLayerScene::manager);
  stage->step();
  const auto frame = stage->capture();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(view_capture::keepPng(*frame, "actorviews.png"));

  // The bars: along their middle row, the front stripe covers exactly the
  // left half at 0.5, all of a full bar and nothing of an empty one; each
  // stripe told by the colours its art has and the other's lacks.
  const view_capture::ArtPalette frontArt = view_capture::objectPalette("healthBarStripeClass");
  const view_capture::ArtPalette backArt = view_capture::objectPalette("healthBarBackClass");
  const view_capture::ArtPalette front = view_capture::onlyIn(frontArt, {backArt});
  const view_capture::ArtPalette back = view_capture::onlyIn(backArt, {frontArt});
  const int row = static_cast<int>(BAR_Y) + 1;
  struct Bar {
    int centre;
    const view_capture::ArtPalette *left, *right;
  };
  for (const Bar bar : {Bar{128, &front, &front}, Bar{256, &front, &back}, Bar{384, &back, &back}}) {
    SCOPED_TRACE(bar.centre);
    EXPECT_GT(view_capture::artShare(*frame, bar.centre - 17, row, bar.centre - 2, row + 1, *bar.left), 0.9);
    EXPECT_GT(view_capture::artShare(*frame, bar.centre + 2, row, bar.centre + 17, row + 1, *bar.right), 0.9);
  }
  EXPECT_EQ(view_capture::artShare(*frame, 256 - 3, row, 256 - 2, row + 1, front), 1);
  EXPECT_EQ(view_capture::artShare(*frame, 256 + 2, row, 256 + 3, row + 1, back), 1);

  // The phases: each shows, pixel for pixel, the idle picture of its
  // direction, the south-east and north-west pictures mirrored for the
  // south-west and north-east.
  struct Phase {
    const char* picture;
    bool mirrored;
  };
  const Phase phases[6] = {{"SE", false}, {"S", false}, {"SE", true},
                           {"NW", false}, {"N", false}, {"NW", true}};
  const std::vector<std::string> idle = {"GUN_TempleOfIfrit_IdleSE", "GUN_TempleOfIfrit_IdleNW",
                                         "GUN_TempleOfIfrit_IdleS", "GUN_TempleOfIfrit_IdleN"};
  for (int phase = 0; phase < 6; ++phase) {
    SCOPED_TRACE(phase);
    const view_capture::Look look =
        view_capture::closestLook(*frame, idle, 96 + phase * 96, static_cast<int>(PHASE_Y));
    EXPECT_EQ(look.resource, std::string("GUN_TempleOfIfrit_Idle") + phases[phase].picture) << look;
    EXPECT_EQ(look.mirrored, phases[phase].mirrored) << look;
    EXPECT_LT(look.unlikeness, 8) << look;
  }

  // The towers: the "on" marker on the tower's picture (its roof, above the
  // badge), in its own colours and none of the "off" marker's grey where it
  // changes the tower's picture; the badge of rank 3 over the body, drawn
  // over the tower: hidden, those pixels change to the tower's own.
  const view_capture::ArtPalette on = view_capture::objectPalette("LevelUpOnClass");
  const view_capture::ArtPalette offOnly =
      view_capture::onlyIn(view_capture::objectPalette("LevelUpOffClass"), {on});
  ASSERT_FALSE(offOnly.empty());
  const view_capture::ArtPalette badge = view_capture::objectPalette(*TowerView::rankBadgeArt()[1]);
  for (const auto& view : towerViews) view->get_levelUpOn()->set_visible(false);
  layer->processRender(*HeadlessLayerScene::manager);
  stage->step();
  const auto withoutMarkers = stage->capture();
  ASSERT_TRUE(withoutMarkers);
  for (const auto& view : towerViews) view->get_levelUpOn()->set_visible(true);
  for (const auto& view : towerViews) view->get_rankIcon()->set_visible(false);
  layer->processRender(*HeadlessLayerScene::manager);
  stage->step();
  const auto withoutBadges = stage->capture();
  ASSERT_TRUE(withoutBadges);
  // Pixels of a box that the marker changes and that show a palette's colours.
  const auto markerPixels = [&](int x0, int y0, int x1, int y1, const view_capture::ArtPalette& palette) {
    int count = 0;
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px) {
        const std::uint32_t pixel = frame->getPixel32(px, py);
        count += pixel != withoutMarkers->getPixel32(px, py) && hud::test::capture::inPalette(pixel, palette);
      }
    return count;
  };
  for (const int col : towerCols) {
    SCOPED_TRACE(col);
    const int x = col * 32, y = 5 * 32;
    EXPECT_GT(view_capture::artShare(*frame, x - 8, y - 30, x + 8, y - 12, on), 0.2);
    const int onPixels = markerPixels(x - 8, y - 30, x + 8, y - 12, on);
    EXPECT_GT(onPixels, 30) << "of 288 pixels";
    // Over the tower the outline's blend may fall on a grey of the "off"
    // marker at a pixel or two; the "off" marker itself would show dozens.
    EXPECT_LT(markerPixels(x - 8, y - 30, x + 8, y - 12, offOnly) * 10, onPixels);
    EXPECT_EQ(markerPixels(x - 8, y - 90, x + 8, y - 30, on), 0) << "nothing floats above";
    int badgeShown = 0;
    for (int by = y - 13; by < y - 3; ++by) {
      for (int bx = x - 5; bx < x + 5; ++bx) {
        const std::uint32_t pixel = frame->getPixel32(bx, by);
        badgeShown +=
            pixel != withoutBadges->getPixel32(bx, by) && hud::test::capture::inPalette(pixel, badge);
      }
    }
    EXPECT_GT(badgeShown, 25) << "of 100 pixels";
  }
}

// The mission hangs a beam's picture at the beam's head and stretches it
// along its length by the width it had when made: the beam then runs from
// the tower to the target and no further, brightest where it strikes. Its
// core is white from end to end, so the brightness is summed across the
// beam, where the flare at its head outshines its muzzle's end.
TEST_F(ActorViewCapture, ABeamStretchedFromItsTowerEndsAtItsTarget) {
  const ViewManagerPtr views = HeadlessLayerScene::manager;
  constexpr int FROM_X = 400, HEAD_X = 560, Y = 300;
  auto beam = views->createAnimation(ids::IMG_ID::ProjTempleBeam, false);
  ASSERT_TRUE(beam);
  const double width = beam->get_width();
  ASSERT_GT(width, 0);
  beam->set_x(HEAD_X);
  beam->set_y(Y);
  beam->set_scaleX((HEAD_X - FROM_X) / width);
  layer->addChild(beam);
  layer->process(1.0 / 30);
  layer->processRender(*HeadlessLayerScene::manager);
  stage->step();
  const auto frame = stage->capture();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(view_capture::keepPng(*frame, "actorviews-beam.png"));
  auto lit = [&](int x0, int x1) {
    int count = 0;
    for (int x = x0; x < x1; ++x) count += view_capture::near(frame->getPixel32(x, Y), 0x000000, 24) ? 0 : 1;
    return count;
  };
  auto brightness = [&](int x0, int x1) {
    double sum = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = Y - 8; y <= Y + 8; ++y) {
        const std::uint32_t p = frame->getPixel32(x, y);
        sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
      }
    return sum / (x1 - x0);
  };
  EXPECT_EQ(lit(FROM_X + 4, HEAD_X - 2), HEAD_X - 2 - FROM_X - 4) << "the beam is broken";
  EXPECT_EQ(lit(HEAD_X + 3, HEAD_X + 60), 0) << "the beam runs past its target";
  EXPECT_EQ(lit(FROM_X - 60, FROM_X - 3), 0) << "the beam runs behind its tower";
  EXPECT_GT(brightness(HEAD_X - 20, HEAD_X - 2), brightness(FROM_X + 2, FROM_X + 20))
      << "brightest where it strikes";
  beam->dispose();
}

}  // namespace
}  // namespace actorview
