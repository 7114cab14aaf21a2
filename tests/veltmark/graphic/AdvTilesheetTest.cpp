/*
 * Checks a tile sheet that holds each tile as a pixel rectangle and as coordinates relative to its
 * picture. Tiles are added against one picture, then reloadBitmap swaps in another; the pixel
 * rectangles, ids and centre points must survive while the coordinates are worked out again. The
 * first three tests read the sheet and its native side directly, and the last one draws through a
 * headless stage and reads pixels back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "veltmark/graphic/AdvTilesheet.h"

namespace veltmark::graphic {
namespace {

using platform::display::BitmapData;
using platform::display::Rectangle;

// The last two values are the right and bottom edges, not a width and height: 64 / 256 = 0.25 and
// 32 / 128 = 0.25, then (64 + 16) / 256 = 0.3125 and (32 + 16) / 128 = 0.375.
TEST(AdvTilesheet, TextureCoordinatesHoldTheTileEdges) {
  AdvTilesheet sheet(std::make_shared<BitmapData>(256, 128));
  sheet.addTileRect({64, 32, 16, 16});
  EXPECT_EQ(sheet.tileUVs()[0], (Rectangle{0.25, 0.25, 0.3125, 0.375}));
}

TEST(AdvTilesheet, ReloadKeepsPixelRectanglesAndRescalesCoordinates) {
  AdvTilesheet sheet(std::make_shared<BitmapData>(256, 128));
  const Rectangle tiles[] = {{0, 0, 32, 32}, {64, 32, 16, 16}, {200, 100, 56, 28}};
  for (const auto& tile : tiles) sheet.addTileRect(tile);
  // A plain auto makes a copy, so the old coordinates are still there to compare with after the
  // reload replaces them.
  const auto before = sheet.tileUVs();
  sheet.reloadBitmap(std::make_shared<BitmapData>(512, 256));
  ASSERT_EQ(sheet.tileCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const auto& uv = sheet.tileUVs()[static_cast<std::size_t>(i)];
    const auto& old = before[static_cast<std::size_t>(i)];
    EXPECT_EQ(sheet.tileRects()[static_cast<std::size_t>(i)], tiles[i]);
    // Both sides of the picture double, so the four edges halve. The third tile ends at the old
    // picture's corner, and its edges go from 1 to 0.5. Sizes that are powers of two keep the
    // fractions exact, which lets the test compare without a tolerance.
    EXPECT_EQ(uv, (Rectangle{old.x / 2, old.y / 2, old.width / 2, old.height / 2}));
  }
  EXPECT_EQ(sheet.bitmapData()->width(), 512);
  EXPECT_EQ(sheet.native()->bitmap, sheet.bitmapData());
  EXPECT_EQ(sheet.native()->rects.size(), 3u);
  EXPECT_EQ(sheet.native()->uvs, sheet.tileUVs()) << "the renderer reads the coordinates the sheet holds";
}

TEST(AdvTilesheet, ReloadKeepsTheTilesCentrePoints) {
  AdvTilesheet sheet(std::make_shared<BitmapData>(64, 64));
  sheet.addTileRect({0, 0, 32, 32}, platform::display::Point{16, 8});
  // Added without a centre point, so its centre reads 0 after the reload.
  sheet.addTileRect({32, 0, 32, 32});
  sheet.reloadBitmap(std::make_shared<BitmapData>(128, 128));
  ASSERT_EQ(sheet.native()->centers.size(), 2u);
  EXPECT_EQ(sheet.native()->centers[0].x, 16);
  EXPECT_EQ(sheet.native()->centers[0].y, 8);
  EXPECT_EQ(sheet.native()->centers[1].x, 0);
}

// After the picture is exchanged, each tile id draws the same pixel
// rectangle of the new picture.
TEST(AdvTilesheet, TileIdsDrawFromTheNewPictureAfterReload) {
  platform::display::StageOptions options;
  options.headless = true;
  options.width = 32;
  options.height = 16;
  auto stage = platform::display::Stage::create(options);

  auto first = std::make_shared<BitmapData>(16, 8, true, 0xFFFF0000);
  first->fillRect({8, 0, 8, 8}, 0xFF00FF00);
  auto sheet = std::make_shared<AdvTilesheet>(first);
  sheet->addTileRect({0, 0, 8, 8});
  sheet->addTileRect({8, 0, 8, 8});
  auto layer = std::make_shared<platform::display::Sprite>();
  stage->root()->addChild(layer);
  // Each group of three is x, y and tile id: tile 1 at (0, 0) and tile 0 at (16, 0). The swapped
  // order shows that the id, not the position in the list, picks the pixels.
  layer->graphics().drawTiles(sheet, {0, 0, 1, 16, 0, 0}, false, 0);
  EXPECT_EQ(stage->capture()->getPixel32(4, 4), 0xFF00FF00u);
  EXPECT_EQ(stage->capture()->getPixel32(20, 4), 0xFFFF0000u);

  // A picture twice the size: tile 1 still means pixels (8, 0)-(16, 8).
  auto second = std::make_shared<BitmapData>(32, 16, true, 0xFFFFFFFF);
  // The rest of the picture stays white to expose stale coordinates: tile 1 used to start at 0.5
  // of the width, which would now be pixel 16, in the white part.
  second->fillRect({8, 0, 8, 8}, 0xFF0000FF);
  second->fillRect({0, 0, 8, 8}, 0xFF000080);
  sheet->reloadBitmap(second);
  const auto frame = stage->capture();
  EXPECT_EQ(frame->getPixel32(4, 4), 0xFF0000FFu);
  EXPECT_EQ(frame->getPixel32(20, 4), 0xFF000080u);
  EXPECT_EQ(frame->getPixel32(4, 12), 0xFF000000u);  // nothing beyond the 8 x 8 tile

  // Freeing the picture (a stand-in of 1 x 1) and a null picture draw nothing wrong.
  sheet->reloadBitmap(nullptr);
  EXPECT_EQ(stage->capture()->getPixel32(4, 4), 0xFF000000u);
}

}  // namespace
}  // namespace veltmark::graphic
