// Unit views drawn headless by the game's visual manager over the generated
// atlases, kept in the build tree for a look (tests/artifacts/unitviews.png)
// and probed: the amazon at the middle of each of the twelve sectors, in two
// rows of six (drawn at the atlas's own resolution, so that the picture each shows is
// read off against the atlas), an amazon turned into a chicken, and
// a wounded knight with its shield up carrying two gems, its bars and gem row
// on a layer above the pictures as the mission puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "UnitViewFixture.h"
#include "actorview/UnitView.h"
#include "actorview/UnitViewBuilder.h"
#include "actorview/ViewCapture.h"
#include "platform/display/BitmapData.h"
#include "render/HeadlessLayerScene.h"
#include "render/RenderFixtures.h"

namespace actorview::unit_capture_tests {
namespace {

class UnitViewCapture : public testing::UnitViewTest, protected render::test::HeadlessLayerScene {
 protected:
  // Tiles: the two rows of headings, far enough apart that no amazon drawn
  // at twice its size reaches into another's picture.
  static constexpr double ROW_Y = 5, ROW_GAP = 5.5, COLUMN_GAP = 5;
  static constexpr double CHICKEN_X = 4.5;  // tiles, on the lower row
  static constexpr double KNIGHT_X = 10.5;
  static constexpr double LOWER_Y = 15;

  static double sectorX(int sector) { return 2.5 + (sector % 6) * COLUMN_GAP; }
  static double sectorY(int sector) { return ROW_Y + (sector / 6) * ROW_GAP; }

  void SetUp() override {
    UnitViewTest::SetUp();
    // The dwarves lie in the last levels' atlas only.
    ASSERT_TRUE(buildScene(std::vector<std::string>{"object", "object_d", "mapkit"}));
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
    auto unit = makeUnit("amazon", sectorX(sector), sectorY(sector));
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
        *frame, walking, static_cast<int>(sectorX(sector) * 32), static_cast<int>(sectorY(sector) * 32));
    EXPECT_EQ(look.resource, std::string("UNIT_Amazon_Walking") + headings[sector].picture) << look;
    EXPECT_EQ(look.mirrored, headings[sector].mirrored) << look;
    EXPECT_LT(look.unlikeness, 8) << look;
  }

  // The chicken: its own pale picture, and none of the amazon's, whose
  // rendered colours hold nearly any other: told by the hen's colours at
  // its place and by a figure far smaller than the amazon's.
  const int chickenX = static_cast<int>(CHICKEN_X * 32), lowerY = static_cast<int>(LOWER_Y * 32);
  const view_capture::ArtPalette hen = view_capture::paletteOverBlack("UNIT_Chicken_WalkingSE");
  EXPECT_GT(view_capture::artShare(*frame, chickenX - 6, lowerY - 14, chickenX + 6, lowerY - 4, hen), 0.5);
  int shown = 0;
  for (int y = lowerY - 72; y < lowerY + 8; ++y)
    for (int x = chickenX - 40; x < chickenX + 40; ++x) shown += frame->getPixel32(x, y) & 0xFFFFFF ? 1 : 0;
  int amazonPixels = 0;  // opaque at least half, at the atlas's size
  for (const std::uint32_t pixel :
       atlas_reader::framePicture(view_capture::objectAtlas(), "UNIT_Amazon_WalkingSE", 0).pixels)
    amazonPixels += (pixel & 0xFF) >= 0x80 ? 1 : 0;
  // Drawn at half the atlas's size, the amazon would cover a quarter as many.
  EXPECT_LT(shown, amazonPixels / 4 / 3) << "the chicken shows " << shown << " pixels";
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
  // The bars are small marks over the knight, about 10 pixels long: half
  // full, the fill lies left of its middle and the back right of it.
  EXPECT_GT(stripeShare(knightX - 4, knightX - 1, top - 6, health), 0.9);
  EXPECT_GT(stripeShare(knightX + 1, knightX + 4, top - 6, back), 0.9);
  EXPECT_GT(stripeShare(knightX - 4, knightX - 1, top - 9, shield), 0.9);
  EXPECT_GT(stripeShare(knightX + 1, knightX + 4, top - 9, back), 0.9);
  // Not over the picture: no row of it is a stripe (the knight's own blues
  // and greens may match a few of the stripes' shades).
  for (int y = top + 2; y < lowerY; ++y) {
    for (const view_capture::ArtPalette* stripe : {&health, &shield})
      EXPECT_LT(stripeShare(knightX - 4, knightX - 1, y, *stripe), 0.5)
          << "a stripe over the picture at " << y;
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

// Heroes of several builds and ranks on grass at play size, wounded and
// facing south-east (their narrowest picture): each health bar is a small
// mark over the hero, at most 65 % of the figure's width (its pixels at
// least half opaque in the atlas, drawn at half its size; the bar follows
// the width of all its pictures, and a miner's swung pick leaves one frame
// narrower than the next) and 3 pixels
// tall; each hero stands on a soft shadow cast to the lower right of its
// feet and about as broad as the figure. Each part is found by what
// showing it alone over the grass changes.
constexpr double BAR_MOST_SHARE = 0.65;
constexpr int BAR_MOST_HEIGHT = 3;
constexpr double SHADOW_LEAST_SHARE = 0.7;
TEST_F(UnitViewCapture, BarsAreSmallMarksAndShadowsFallToTheLowerRightOfTheHeroes) {
  const ViewManagerPtr views = HeadlessLayerScene::manager;
  const SpritePtr ground = createSpriteOf(*views);
  layer->addChildAt(ground, 0);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 32; ++x) {
      const ViewPtr grass = views->createBitmap("MapGrass_33");
      grass->set_x(x * 32);
      grass->set_y(y * 32);
      ground->addChild(grass);
    }
  const char* const kinds[] = {"amazon", "knight",  "dwarfMiner",      "wizard",
                               "tree",   "berserk", "dwarfDrillMaster"};
  constexpr double ROW = 6, SPACING = 3;
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    auto unit = makeUnit(kinds[i], 1.5 + i * SPACING, ROW);
    unit->set_angle(0);
    unit->getParameter("hp")->set_value(unit->getParameter("hp")->get_value() / 2);
    if (auto shield = unit->getParameter("shieldHP")) shield->set_value(0);
    show(unit);
  }
  auto frameWith = [&](bool withShadows, bool withObjects, bool withMessages) {
    shadows->set_visible(withShadows);
    objects->set_visible(withObjects);
    messages->set_visible(withMessages);
    layer->process(0);
    layer->processRender(*HeadlessLayerScene::manager);
    stage->step();
    return stage->capture();
  };
  const auto bare = frameWith(false, false, false), shadowed = frameWith(true, false, false);
  const auto figures = frameWith(false, true, false), bars = frameWith(false, false, true);
  const auto whole = frameWith(true, true, true);
  ASSERT_TRUE(bare && shadowed && figures && bars && whole);
  EXPECT_TRUE(view_capture::keepPng(*whole, "unitviews-bars-shadows.png"));
  auto luma = [](std::uint32_t p) {
    return 0.2126 * ((p >> 16) & 0xFF) + 0.7152 * ((p >> 8) & 0xFF) + 0.0722 * (p & 0xFF);
  };
  // A change of the three channels' sum: a figure's pixel at least about
  // half opaque over the grass, any pixel of a bar but its faintest fringe.
  constexpr int FIGURE_CHANGE = 90, BAR_CHANGE = 60;
  auto differs = [](std::uint32_t a, std::uint32_t b, int least) {
    int d = 0;
    for (int shift : {16, 8, 0}) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return d > least;
  };
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(kinds[i]);
    const int ux = static_cast<int>((1.5 + i * SPACING) * 32), uy = static_cast<int>(ROW * 32);
    // The figure: what the object layer alone changes, past the faint
    // fringe of its edges.
    int x0 = 1 << 20, x1 = -(1 << 20);
    for (int y = uy - 100; y < uy + 4; ++y)
      for (int x = ux - 48; x < ux + 48; ++x)
        if (differs(figures->getPixel32(x, y), bare->getPixel32(x, y), FIGURE_CHANGE)) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
        }
    ASSERT_LE(x0, x1) << "no figure shows";
    const double figureWidth = x1 - x0 + 1;
    // The bar: what the message layer alone changes.
    int bx0 = 1 << 20, bx1 = -(1 << 20), by0 = 1 << 20, by1 = -(1 << 20);
    for (int y = uy - 110; y < uy; ++y)
      for (int x = ux - 48; x < ux + 48; ++x)
        if (differs(bars->getPixel32(x, y), bare->getPixel32(x, y), BAR_CHANGE)) {
          bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y), by1 = std::max(by1, y);
        }
    ASSERT_LE(bx0, bx1) << "no bar shows";
    const int barWidth = bx1 - bx0 + 1, barHeight = by1 - by0 + 1;
    std::printf("%-18s figure %3.0f px wide, bar %2d x %d px, ", kinds[i], figureWidth, barWidth, barHeight);
    EXPECT_LE(barWidth, BAR_MOST_SHARE * figureWidth + 0.5) << "the bar is " << barWidth << " px wide";
    EXPECT_LE(barHeight, BAR_MOST_HEIGHT);
    EXPECT_NEAR((bx0 + bx1) / 2.0, ux, 1.5) << "the bar is centred over the hero";
    // The shadow: how much the shadow layer alone darkens the grass.
    double weight = 0, cx = 0, cy = 0, deepest = 0;
    int sx0 = 1 << 20, sx1 = -(1 << 20);
    for (int y = uy - 30; y < uy + 30; ++y)
      for (int x = ux - 48; x < ux + 48; ++x) {
        const double before = luma(bare->getPixel32(x, y)), after = luma(shadowed->getPixel32(x, y));
        const double darkening = before > 0 ? (before - after) / before : 0;
        if (darkening < 0.04) continue;
        weight += darkening, cx += darkening * x, cy += darkening * y;
        deepest = std::max(deepest, darkening);
        sx0 = std::min(sx0, x), sx1 = std::max(sx1, x);
      }
    ASSERT_GT(weight, 0) << "no shadow";
    std::printf("shadow %d px wide, centre %+.1f, %+.1f, deepest %.0f %%\n", sx1 - sx0 + 1, cx / weight - ux,
                cy / weight - uy, deepest * 100);
    EXPECT_GE(sx1 - sx0 + 1, SHADOW_LEAST_SHARE * figureWidth);
    EXPECT_GT(cx / weight, ux + 0.5) << "the shadow falls right of the feet";
    EXPECT_GT(cy / weight, uy + 0.5) << "the shadow falls below the feet";
    EXPECT_LT(deepest, 0.6) << "the shadow is a veil, not a blot";
  }
}

// A fall kept on the sheet at a lower density shows at its full size: the
// first frame of a rendered hero's fall (he has not begun to sag) covers
// the screen as his walking picture does, on the same place.
TEST_F(UnitViewCapture, AFallKeptAtALowerDensityShowsAtItsFullSize) {
  const UnitViewBuilder builder;
  const auto views = HeadlessLayerScene::manager;
  auto walking = builder.createWalkingView(views, "peasant");
  auto falling = builder.createWalkingDeathView(views, "peasant");
  ASSERT_TRUE(walking && falling);
  constexpr double WALK_X = 100, FALL_X = 300, Y = 200;
  for (const auto& [view, x] : {std::pair{walking, WALK_X}, std::pair{falling, FALL_X}}) {
    // Heading a little east of south: the walking set shows its south
    // picture, and the fall (two-sided) is not mirrored.
    view->set_rotation(std::numbers::pi / 2 - 0.1);
    view->get_image()->set_x(x);
    view->get_image()->set_y(Y);
    objects->addChild(view->get_image());
  }
  auto* fall = dynamic_cast<veltmark::graphic::IVltAnimation*>(falling->get_curPhaseImage().get());
  ASSERT_NE(fall, nullptr);
  fall->gotoFrame(1);
  fall->stop();
  layer->processRender(*views);
  stage->step();
  const auto frame = stage->capture();
  ASSERT_TRUE(frame);
  // The opaque box of what differs from the black stage about a place.
  struct Box {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  };
  auto boxAbout = [&](double cx) {
    Box box;
    for (int y = static_cast<int>(Y) - 120; y < Y + 20; ++y)
      for (int x = static_cast<int>(cx) - 60; x < cx + 60; ++x)
        if ((frame->getPixel32(x, y) & 0xFFFFFF) != 0) {
          box.x0 = std::min(box.x0, x - static_cast<int>(cx));
          box.x1 = std::max(box.x1, x - static_cast<int>(cx));
          box.y0 = std::min(box.y0, y);
          box.y1 = std::max(box.y1, y);
        }
    return box;
  };
  const Box walk = boxAbout(WALK_X), down = boxAbout(FALL_X);
  ASSERT_GE(walk.x1, walk.x0);
  ASSERT_GE(down.x1, down.x0) << "the fall shows nothing";
  EXPECT_GE(walk.y1 - walk.y0, 30) << "a peasant stands at least 30 pixels tall";
  // Within a stored pixel (two of the screen's at this size) at each edge.
  EXPECT_NEAR(down.y1 - down.y0, walk.y1 - walk.y0, 4);
  EXPECT_NEAR(down.x1 - down.x0, walk.x1 - walk.x0, 4);
  EXPECT_NEAR(down.y1, walk.y1, 3) << "the feet stand on the same place";
  EXPECT_NEAR((down.x0 + down.x1) / 2.0, (walk.x0 + walk.x1) / 2.0, 3);
  EXPECT_TRUE(view_capture::keepPng(*frame, "unitviews-fall-density.png"));
  walking->dispose();
  falling->dispose();
}

}  // namespace
}  // namespace actorview::unit_capture_tests
