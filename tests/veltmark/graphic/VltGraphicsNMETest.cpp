/*
 * Checks the vector graphic view, which records drawing commands on a platform sprite and can turn
 * them into a bitmap. Conversion drops the commands and leaves a picture centred on the origin.
 * Other tests draw the sprite on a headless stage, where pathRasters tells how many paths the
 * latest frame had to draw afresh, or render the view through a parent and follow its sprite in
 * and out of the draw layer. Colours are read back as pixels.
 */
#include <gtest/gtest.h>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "veltmark/graphic/VltGraphicsNME.h"
#include "veltmark/graphic/VltRenderData.h"
#include "veltmark/graphic/VltSpriteNME.h"

namespace veltmark::graphic {
namespace {

using core::create;

std::shared_ptr<VltGraphicsNME> graphics() {
  return create<VltGraphicsNME>(std::make_shared<platform::display::Sprite>());
}

// The rectangle is drawn at (10, 10), yet the bitmap sits at half its size, (-10, -5): where the
// shape was drawn does not carry over. A second conversion keeps the bitmap object but disposes
// its old pixels, so a holder of the earlier data is left with a disposed picture.
TEST(VltGraphicsNME, ARasterIsCentredOnTheOriginAndReusedByTheNextConversion) {
  auto shape = graphics();
  shape->beginFill(0x00FF00);
  shape->drawRect(10, 10, 20, 10);
  shape->endFill();
  shape->convertToBitmap();
  const auto bitmap = shape->get_bitmap();
  ASSERT_TRUE(bitmap);
  const auto first = bitmap->get_bitmapData();
  EXPECT_EQ(first->width(), 20);
  EXPECT_EQ(first->height(), 10);
  EXPECT_EQ(bitmap->get_x(), -10);
  EXPECT_EQ(bitmap->get_y(), -5);
  EXPECT_EQ(first->getPixel32(10, 5), 0xFF00FF00u);
  EXPECT_EQ(shape->g->size(), 0u) << "the commands are dropped";
  EXPECT_EQ(shape->get_width(), 20);

  shape->lineStyle(2.0, 0xFF0000);
  shape->drawCircle(0, 0, 8);
  shape->convertToBitmap();
  EXPECT_EQ(shape->get_bitmap(), bitmap);
  EXPECT_TRUE(first->disposed());
  // The circle is 16 across, and the 2-wide line adds 1 on each side.
  EXPECT_EQ(bitmap->get_bitmapData()->width(), 18);
  shape->clearBitmap();
  EXPECT_TRUE(bitmap->get_bitmapData()->disposed());
  shape->dispose();

  auto empty = graphics();
  // Clearing before a conversion is allowed and leaves the bitmap null.
  empty->clearBitmap();
  EXPECT_EQ(empty->get_bitmap(), nullptr);
  empty->dispose();
}

// A path is drawn into a picture once and that picture shown in later
// frames, also after a move by whole pixels; a change of its commands, or a
// new scale, draws it again.
TEST(VltGraphicsNME, AShapeIsRasterisedAgainOnlyAfterItsCommandsChange) {
  platform::display::StageOptions options;
  options.headless = true;
  options.width = 64;
  options.height = 32;
  auto stage = platform::display::Stage::create(options);
  auto shape = graphics();
  stage->root()->addChild(shape->sprite);
  shape->beginFill(0x0000FF);
  shape->moveTo(2, 2);
  shape->lineTo(12, 2);
  shape->lineTo(12, 12);
  shape->lineTo(2, 12);
  shape->endFill();
  EXPECT_EQ(stage->capture()->getPixel32(6, 6), 0xFF0000FFu);
  EXPECT_EQ(stage->pathRasters(), 1);
  // The count covers one frame only, so a second frame of an unchanged shape brings it back to 0.
  stage->render();
  EXPECT_EQ(stage->pathRasters(), 0) << "unchanged: the picture is kept";
  shape->sprite->set_x(20);
  auto frame = stage->capture();
  EXPECT_EQ(stage->pathRasters(), 0) << "moved by whole pixels";
  // Local pixel (6, 6) plus the move of 20.
  EXPECT_EQ(frame->getPixel32(26, 6), 0xFF0000FFu);
  EXPECT_EQ(frame->getPixel32(6, 6), 0xFF000000u);

  // Added without clear, so the square's commands stay as they were and its picture can be kept.
  // The point tested later, (31, 17), is (11, 17) in the shape, inside the new triangle.
  shape->beginFill(0xFF0000);
  shape->moveTo(2, 14);
  shape->lineTo(12, 14);
  shape->lineTo(12, 24);
  shape->endFill();
  frame = stage->capture();
  EXPECT_EQ(stage->pathRasters(), 1) << "only the new path";
  EXPECT_EQ(frame->getPixel32(31, 17), 0xFFFF0000u);

  // The same square in another colour still counts as changed commands, and the triangle's place
  // goes back to black.
  shape->clear();
  shape->beginFill(0x00FF00);
  shape->moveTo(2, 2);
  shape->lineTo(12, 2);
  shape->lineTo(12, 12);
  shape->lineTo(2, 12);
  shape->endFill();
  frame = stage->capture();
  EXPECT_EQ(stage->pathRasters(), 1) << "redrawn commands";
  EXPECT_EQ(frame->getPixel32(26, 6), 0xFF00FF00u);
  EXPECT_EQ(frame->getPixel32(31, 17), 0xFF000000u);

  shape->sprite->set_scaleX(2);
  stage->render();
  EXPECT_EQ(stage->pathRasters(), 1) << "a new scale";
  shape->dispose();
}

// The two shapes together span x from 0 to 50, so picture pixels match drawing coordinates here.
// The first outline is left open and endFill closes it. For the gradient only the alpha byte is
// compared, since its colour varies across the shape; x 25 lies in the gap between the shapes.
TEST(VltGraphicsNME, PathsCurvesAndRoundedShapesFillInSoftware) {
  auto shape = graphics();
  shape->beginFill(0x0000FF);
  shape->moveTo(0, 0);
  shape->lineTo(20, 0);
  shape->curveTo(20, 20, 0, 20);
  shape->endFill();
  shape->beginGradientFill("linear", {0xFF0000, 0x0000FF}, {1, 1}, {0, 255});
  shape->drawRoundRect(30, 0, 20, 20, 8);
  shape->endFill();
  shape->convertToBitmap();
  const auto& data = *shape->get_bitmap()->get_bitmapData();
  EXPECT_EQ(data.width(), 50);
  EXPECT_EQ(data.getPixel32(2, 2), 0xFF0000FFu);
  EXPECT_EQ(data.getPixel32(40, 10) >> 24, 0xFFu);
  EXPECT_EQ(data.getPixel32(30, 0) >> 24, 0u) << "the rounded corner is cut";
  EXPECT_EQ(data.getPixel32(25, 10) >> 24, 0u);
  shape->dispose();
}

// The shape refuses touches even when they are forced. Rendering the parent puts the shape's
// sprite into the draw place with the view's matrix; removing the shape takes the sprite out at
// once, without another render. Adding it again has no effect on the draw place until the next
// render, which needs the shape to be visible to show it.
TEST(VltGraphicsNME, TakesNoTouchesAndLeavesTheLayerWhenDetached) {
  VltRenderData data(std::make_shared<platform::display::Sprite>(),
                     std::make_shared<platform::display::Sprite>());
  auto parent = create<VltSpriteNME>();
  auto shape = graphics();
  parent->addChild(shape);
  EXPECT_FALSE(shape->checkTouchDown(0, 0, true, 0));
  EXPECT_FALSE(shape->checkTouchUp(0, 0, true, 0));
  EXPECT_FALSE(shape->updateMove(0, 0, true));
  shape->set_x(5);
  parent->render(data, VltMatrix());
  ASSERT_EQ(data.drawPlace->numChildren(), 1);
  EXPECT_EQ(shape->sprite->get_matrix().tx, 5);
  shape->set_visible(false);
  shape->sprite->set_visible(false);  // what the layer does at the start of a frame
  parent->render(data, VltMatrix());
  EXPECT_FALSE(shape->sprite->get_visible()) << "a hidden graphic stays hidden";
  parent->removeChild(shape.get());
  EXPECT_EQ(data.drawPlace->numChildren(), 0);
  parent->addChild(shape);
  shape->set_visible(true);
  parent->render(data, VltMatrix());
  EXPECT_EQ(data.drawPlace->numChildren(), 1);
  parent->dispose();
  data.dispose();
}

}  // namespace
}  // namespace veltmark::graphic
