/*
 * Checks the tile image record, the bitmap view that shows it, and the touch handling of that
 * view. Drawing is tested without a stage: a view writes its tile values into a render data
 * object, and renderOne returns the numbers of the first layer. Bounds and hit tests use the same
 * image sizes, scaled by the render scale. The touch test logs the signals as letters with the
 * touch id, so both their order and their ids are compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "GraphicTestViews.h"
#include "veltmark/graphic/VltRenderData.h"
#include "veltmark/graphic/VltSpriteNME.h"

namespace veltmark::graphic {
namespace {

using atlas::VltImageTT;
using platform::display::Rectangle;
using test::bitmap;
using TouchSlot = signal::VltSlot<VltViewObject*, double, double, int>;

// Gives an empty list when nothing is drawn, whether the layer is missing or its count is 0. The
// count is in numbers rather than tiles, seven for one tile, and the resize cuts off whatever lies
// beyond it.
std::vector<double> renderOne(VltViewObject& view) {
  VltRenderData data(nullptr, nullptr);
  view.render(data, VltMatrix());
  if (data.renderData.empty()) return {};
  data.renderData[0].resize(static_cast<std::size_t>(data.getTilesCountAtLayer(0)));
  return data.renderData[0];
}

// An anchor moves the bounds so that the anchor point is the origin: left is -10 and right is 30 -
// 10 = 20. With both anchor values 0 and no rotation there is no anchor matrix. A rotated tile
// swaps its sides before that shift, so right is 50 - 4 = 46 and bottom is 30 - 6 = 24.
TEST(VltImageTT, AnchorAndBoundsOfPlainAnchoredAndRotatedTiles) {
  const VltImageTT plain(1, 2, 0, 0, 30, 50, false);
  EXPECT_FALSE(plain.anchor.has_value());
  EXPECT_EQ(plain.BRx, 30);
  EXPECT_EQ(plain.BRy, 50);
  const VltImageTT anchored(1, 2, 10, 20, 30, 50, false);
  ASSERT_TRUE(anchored.anchor.has_value());
  EXPECT_EQ(anchored.anchor->tx, 10);
  EXPECT_EQ(anchored.anchor->ty, 20);
  EXPECT_EQ(anchored.TLx, -10);
  EXPECT_EQ(anchored.TLy, -20);
  EXPECT_EQ(anchored.BRx, 20);
  // A sheet rectangle 30 wide and 50 high stored rotated shows 50 x 30.
  const VltImageTT rotated(1, 2, 4, 6, 30, 50, true);
  ASSERT_TRUE(rotated.anchor.has_value());
  EXPECT_NEAR(rotated.anchor->a, 0, 1e-12);
  EXPECT_NEAR(rotated.anchor->b, -1, 1e-12);
  EXPECT_NEAR(rotated.anchor->c, 1, 1e-12);
  EXPECT_NEAR(rotated.anchor->d, 0, 1e-12);
  EXPECT_NEAR(rotated.anchor->tx, 4, 1e-12);
  EXPECT_NEAR(rotated.anchor->ty, 6 - 30, 1e-12);
  EXPECT_EQ(rotated.TLx, -4);
  EXPECT_EQ(rotated.TLy, -6);
  EXPECT_EQ(rotated.BRx, 50 - 4);
  EXPECT_EQ(rotated.BRy, 30 - 6);
}

// The values are x, y, tile number and the four linear terms of the matrix; the horizontal scale 2
// is the first of these.
TEST(VltBitmapNME, RendersOneTileAtItsPositionWithItsLinearPart) {
  auto view = bitmap(3, 7);
  view->set_x(40);
  view->set_y(50);
  view->set_scaleX(2);
  EXPECT_EQ(renderOne(*view), (std::vector<double>{40, 50, 7, 2, 0, 0, 1}));
  view->dispose();
}

// The view's x of 100 less 10 * 0.5 gives 95, and 0 less 20 * 0.5 gives -10. The second picture
// has no anchor, so replacing it brings the tile back to the view's own position.
TEST(VltBitmapNME, AnchorActsBeforeTheViewMatrix) {
  auto view = core::create<VltBitmapNME>(std::make_shared<VltImageTT>(1, 0, 10, 20, 30, 50, false), 0.5);
  view->set_x(100);
  // Picture point (10, 20) on the origin: the tile's corner at -anchor * renderScale.
  EXPECT_EQ(renderOne(*view), (std::vector<double>{95, -10, 0, 0.5, 0, 0, 0.5}));
  view->setImagePointer(std::make_shared<VltImageTT>(1, 1, 0, 0, 30, 50, false));
  EXPECT_EQ(renderOne(*view), (std::vector<double>{100, 0, 1, 0.5, 0, 0, 0.5}));
  view->dispose();
}

// An alpha of 0.01 still sends the tile; there is no lower limit other than 0 itself.
TEST(VltBitmapNME, OnlyInvisibilityOrAlphaZeroHidesTheTile) {
  auto view = bitmap(1);
  const struct {
    bool visible;
    double alpha;
    bool drawn;
  } cases[] = {{true, 1, true}, {true, 0.01, true}, {true, 0, false}, {false, 1, false}};
  for (const auto& c : cases) {
    view->set_visible(c.visible);
    view->set_alpha(c.alpha);
    EXPECT_EQ(renderOne(*view).empty(), !c.drawn) << c.visible << " " << c.alpha;
  }
  view->dispose();
}

TEST(VltBitmapNME, WithoutAPictureItDrawsNothingAndHasEmptyBounds) {
  auto view = core::create<VltBitmapNME>(nullptr);
  EXPECT_TRUE(renderOne(*view).empty());
  EXPECT_EQ(view->getBounds(nullptr), Rectangle{});
  EXPECT_FALSE(view->hitTest(0, 0));
  view->dispose();
}

// 100 * 0.5 = 50 and 40 * 0.5 = 20, whatever the view's own scale and rotation. getBoundNME
// returns a reference to the same rectangle for both calls, so a caller that keeps a result has to
// copy it.
TEST(VltBitmapNME, WidthFollowsOnlyTheRenderScale) {
  auto view = core::create<VltBitmapNME>(std::make_shared<VltImageTT>(1, 0, 0, 0, 100, 40, false), 0.5);
  view->set_scaleX(3);
  view->set_rotation(1);
  EXPECT_DOUBLE_EQ(view->get_width(), 50);
  EXPECT_DOUBLE_EQ(view->get_height(), 20);
  EXPECT_EQ(&view->getBoundNME(nullptr, false), &view->getBoundNME(nullptr, true)) << "one scratch rectangle";
  view->dispose();
}

// A quarter turn sends the corner (20, 0) to (5, 20) and (0, 10) to (-5, 0), so the box runs from
// -5 to 5 across and from 0 to 20 down.
TEST(VltBitmapNME, BoundsInAnotherSpaceCoverTheTransformedCorners) {
  auto root = core::create<VltSpriteNME>();
  auto view = core::create<VltBitmapNME>(std::make_shared<VltImageTT>(1, 0, 0, 0, 20, 10, false));
  view->set_x(5);
  view->set_rotation(std::numbers::pi / 2);
  root->addChild(view);
  const Rectangle bounds = view->getBounds(root.get());
  EXPECT_NEAR(bounds.x, -5, 1e-9);
  EXPECT_NEAR(bounds.y, 0, 1e-9);
  EXPECT_NEAR(bounds.width, 10, 1e-9);
  EXPECT_NEAR(bounds.height, 20, 1e-9);
  root->dispose();
}

// At scale 0.5 and x 10 the picture covers 10 to 60 across and 0 to 20 down. The point 59.9 maps
// to pixel 99.8 and hits; 60 maps to 100, one past the last pixel, and misses.
TEST(VltBitmapNME, HitTestIsInPicturePixelsWithExclusiveRightAndBottomEdges) {
  auto view = core::create<VltBitmapNME>(std::make_shared<VltImageTT>(1, 0, 0, 0, 100, 40, false), 0.5);
  view->set_x(10);
  const struct {
    double x, y;
    bool hit;
  } cases[] = {{10, 0, true}, {59.9, 19.9, true}, {60, 10, false}, {30, 20, false}, {9.9, 5, false}};
  for (const auto& c : cases) EXPECT_EQ(view->hitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
  view->dispose();
}

TEST(VltTouchObject, DragOffAndReleaseOutsideGivesTwoTouchUpsAndNoClick) {
  auto view = bitmap(1);
  view->set_touchEnable(true);
  std::string log;
  view->signalTouchDown.addSlot(
      TouchSlot::closure([&](VltViewObject*, double, double, int id) { log += "D" + std::to_string(id); }));
  view->signalTouchUp.addSlot(
      TouchSlot::closure([&](VltViewObject*, double, double, int id) { log += "U" + std::to_string(id); }));
  view->signalTouch.addSlot(
      TouchSlot::closure([&](VltViewObject*, double, double, int id) { log += "C" + std::to_string(id); }));
  EXPECT_TRUE(view->checkTouchDown(5, 5, false, 1));
  EXPECT_TRUE(view->updateMove(50, 50, false));
  EXPECT_TRUE(view->updateMove(5, 5, false));
  EXPECT_TRUE(view->updateMove(50, 50, false));
  EXPECT_FALSE(view->checkTouchUp(50, 50, false, 1));
  // Leaving the view counts as a release and coming back as a press, both with id 0 because
  // updateMove gets no id. The release outside then adds its own U1, and no click follows.
  EXPECT_EQ(log, "D1U0D0U0U1");
  log.clear();
  // A press outside and a release on it: no signal, but the release hits.
  EXPECT_FALSE(view->checkTouchDown(50, 50, false, 0));
  EXPECT_TRUE(view->checkTouchUp(5, 5, false, 0));
  EXPECT_EQ(log, "");
  EXPECT_TRUE(view->checkTouchDown(5, 5, false, 0));
  EXPECT_TRUE(view->checkTouchUp(6, 6, false, 0));
  // On a release over the view, the touch up comes before the click.
  EXPECT_EQ(log, "D0U0C0");
  view->set_touchEnable(false);
  EXPECT_FALSE(view->checkTouchDown(5, 5, false, 0));
  EXPECT_TRUE(view->checkTouchDown(5, 5, true, 0)) << "forced";
  view->dispose();
}

}  // namespace
}  // namespace veltmark::graphic
