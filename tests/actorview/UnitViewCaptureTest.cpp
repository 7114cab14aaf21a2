// Unit views drawn headless by the game's visual manager over the generated
// atlases, kept in the build tree for a look (tests/artifacts/unitviews.png)
// and probed: the amazon at the middle of each of the twelve sectors in a row
// (drawn at the atlas's own resolution, so that the picture each shows is
// read off against the atlas), an amazon turned into a chicken, and
// a wounded knight with its shield up carrying two gems, its bars and gem row
// on a layer above the pictures as the mission puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "UnitViewFixture.h"
#include "actorview/UnitView.h"
#include "actorview/ViewCapture.h"
#include "platform/display/BitmapData.h"
#include "render/HeadlessLayerScene.h"
#include "render/RenderFixtures.h"

namespace actorview::unit_capture_tests {
namespace {

class UnitViewCapture : public testing::UnitViewTest, protected render::test::HeadlessLayerScene {
 protected:
  static constexpr double ROW_Y = 3;        // tiles: the row of headings
  static constexpr double CHICKEN_X = 4.5;  // tiles, on the lower row
  static constexpr double KNIGHT_X = 10.5;
  static constexpr double LOWER_Y = 9.5;

  void SetUp() override {
    UnitViewTest::SetUp();
    ASSERT_TRUE(buildScene("object"));
    const ViewManagerPtr views = HeadlessLayerScene::manager;
    shadows = createSpriteOf(*views);
    objects = createSpriteOf(*views);
    messages = createSpriteOf(*views);
    for (const auto& sprite : {shadows, objects, messages}) layer->addChild(sprite);
  }
  void TearDown() override {
    for (const auto& view : views) view->dispose();
    for (const auto& sprite : {shadows, objects, messages}) sprite->dispose();
    disposeScene();
    UnitViewTest::TearDown();
  }

  // A unit's view on the layers, as the mission's unit block puts it.
  std::shared_ptr<UnitView> show(const std::shared_ptr<veltmark::tdengine::Unit>& unit) {
    auto view = createView<UnitView>(HeadlessLayerScene::manager, unit);
    objects->addChild(view->get_image());
    shadows->addChild(view->get_shadow());
    messages->addChild(view->get_hpBar()->get_image());
    messages->addChild(view->get_shieldBar()->get_image());
    messages->addChild(view->get_gemHolder());
    view->synchronizePosition();
    views.push_back(view);
    return view;
  }

  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  SpritePtr shadows, objects, messages;
  std::vector<std::shared_ptr<UnitView>> views;
};

TEST_F(UnitViewCapture, HeadingsChickenBarsAndGemsLookAsTheUnitsStateSays) {
  // The twelve sectors, one amazon each, turned to the sector's middle.
  for (int sector = 0; sector < 12; ++sector) {
    auto unit = makeUnit("amazon", 1 + sector * 2.5, ROW_Y);
    unit->set_angle((sector + 0.5) * std::numbers::pi / 6);
    auto view = show(unit);
    view->get_image()->set_scaleX(2);
    view->get_image()->set_scaleY(2);
  }
  // A chicken.
  auto chicken = makeUnit("amazon", CHICKEN_X, LOWER_Y);
  auto chickenView = show(chicken);
  transform(*chicken, "chicken");
  // A knight, wounded, shield up, carrying two gems.
  auto knight = makeUnit("knight", KNIGHT_X, LOWER_Y);
  knight->getParameter("hp")->set_value(25);
  knight->getParameter("shieldHP")->set_value(10);
  auto knightView = show(knight);
  auto first = makeGem(1);
  auto second = makeGem(2);
  knight->pickGem(first.get());
  knight->pickGem(second.get());
  for (const auto& view : views) view->synchronizePosition();

  layer->process(1.0 / 30);
  layer->processRender(*HeadlessLayerScene::manager);
  stage->step();
  const auto frame = stage->capture();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(view_capture::keepPng(*frame, "unitviews.png"));

  // The headings: each sector shows, pixel for pixel, the walking picture
  // of its direction, the side views mirrored to face left: right and
  // down-right the south-east picture, down the south one, left the
  // south-east one mirrored, up-left the north-west one, up the north one,
  // up-right the north-west one mirrored.
  struct Heading {
    const char* picture;
    bool mirrored;
  };
  const Heading headings[12] = {{"SE", false}, {"SE", false}, {"S", false}, {"S", false},
                                {"SE", true},  {"SE", true},  {"SE", true}, {"NW", false},
                                {"N", false},  {"N", false},  {"NW", true}, {"SE", false}};
  const std::vector<std::string> walking = {"UNIT_Amazon_WalkingSE", "UNIT_Amazon_WalkingNW",
                                            "UNIT_Amazon_WalkingS", "UNIT_Amazon_WalkingN"};
  for (int sector = 0; sector < 12; ++sector) {
    SCOPED_TRACE(sector);
    const view_capture::Look look = view_capture::closestLook(
        *frame, walking, static_cast<int>((1 + sector * 2.5) * 32), static_cast<int>(ROW_Y * 32));
    EXPECT_EQ(look.resource, std::string("UNIT_Amazon_Walking") + headings[sector].picture) << look;
    EXPECT_EQ(look.mirrored, headings[sector].mirrored) << look;
    EXPECT_LT(look.unlikeness, 8) << look;
  }

  // The chicken: its own pale picture, none of the amazon's; each told by
  // the colours the other lacks.
  const int chickenX = static_cast<int>(CHICKEN_X * 32), lowerY = static_cast<int>(LOWER_Y * 32);
  const view_capture::ArtPalette hen = view_capture::paletteOverBlack("UNIT_Chicken_WalkingSE");
  const view_capture::ArtPalette amazon = view_capture::paletteOverBlack("UNIT_Amazon_WalkingSE");
  auto chickenShare = [&](const view_capture::ArtPalette& palette) {
    return view_capture::artShare(*frame, chickenX - 6, lowerY - 14, chickenX + 6, lowerY - 4, palette);
  };
  // Drawn at half the atlas's size, a few edge pixels blend into anything.
  EXPECT_GT(chickenShare(view_capture::onlyIn(hen, {amazon})), 0.15);
  EXPECT_LT(chickenShare(view_capture::onlyIn(amazon, {hen})), 0.05);
  EXPECT_EQ(chickenView->get_curPhase()->get_numPhases(), 12) << "the chicken's walking set";

  // The knight: health half full, drawn below the shield stripe (half
  // full too), both above the top of its pictures; the two gem indicators
  // 10 pixels apart above the bars.
  const int knightX = static_cast<int>(KNIGHT_X * 32);
  const auto knightRect = knightView->get_curPhase()->getMaxRectForPhaseImages();
  ASSERT_TRUE(knightRect);
  const int top = lowerY + static_cast<int>(std::floor(knightRect->y));
  ASSERT_LT(top, lowerY - 16) << "the knight's pictures reach up from its point";
  // Each stripe told by the colours its art has and the other's lacks.
  const view_capture::ArtPalette healthArt = view_capture::objectPalette("healthBarStripeClass");
  const view_capture::ArtPalette shieldArt = view_capture::objectPalette("shieldBarStripeClass");
  const view_capture::ArtPalette backArt = view_capture::objectPalette("healthBarBackClass");
  const view_capture::ArtPalette health = view_capture::onlyIn(healthArt, {shieldArt, backArt});
  const view_capture::ArtPalette shield = view_capture::onlyIn(shieldArt, {healthArt, backArt});
  const view_capture::ArtPalette back = view_capture::onlyIn(backArt, {healthArt, shieldArt});
  auto stripeShare = [&](int x0, int x1, int row, const view_capture::ArtPalette& palette) {
    return view_capture::artShare(*frame, x0, row, x1, row + 1, palette);
  };
  // The middle rows of the stripes: the health stripe 7 to 4 pixels above
  // the picture's top, the shield stripe 3 pixels higher, neither hiding
  // the other.
  EXPECT_GT(stripeShare(knightX - 14, knightX - 2, top - 6, health), 0.9);
  EXPECT_GT(stripeShare(knightX + 2, knightX + 14, top - 6, back), 0.9);
  EXPECT_GT(stripeShare(knightX - 14, knightX - 2, top - 9, shield), 0.9);
  EXPECT_GT(stripeShare(knightX + 2, knightX + 14, top - 9, back), 0.9);
  // Not over the picture: no row of it is a stripe (the knight's own blues
  // and greens may match a few of the stripes' shades).
  for (int y = top + 2; y < lowerY; ++y) {
    for (const view_capture::ArtPalette* stripe : {&health, &shield})
      EXPECT_LT(stripeShare(knightX - 14, knightX - 2, y, *stripe), 0.5) << "a stripe over the picture at " << y;
  }
  // Drawn small, the indicators' shades spread: any colour of their pictures
  // counts, the first gem's left, the second's right.
  const view_capture::ArtPalette gems[2] = {view_capture::objectPalette("Gem_Indicator_1"),
                                            view_capture::objectPalette("Gem_Indicator_2")};
  auto gemShare = [&](int x0, int x1, const view_capture::ArtPalette& gem) {
    return view_capture::artShare(*frame, x0, top - 16, x1, top - 10, gem);
  };
  EXPECT_GT(gemShare(knightX - 8, knightX - 2, gems[0]), 0.1);
  EXPECT_GT(gemShare(knightX + 2, knightX + 8, gems[1]), 0.1);
  for (const auto& gem : gems) {
    EXPECT_EQ(gemShare(knightX - 1, knightX + 1, gem), 0) << "a gap between them";
    EXPECT_EQ(gemShare(knightX - 20, knightX - 10, gem) + gemShare(knightX + 10, knightX + 20, gem), 0)
        << "two only";
  }
}

}  // namespace
}  // namespace actorview::unit_capture_tests
