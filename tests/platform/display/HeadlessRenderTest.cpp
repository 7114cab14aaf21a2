/*
 * Draws tiles, shapes and bitmaps on a headless Stage and checks single pixels of the captured
 * frame. Each test gets a fresh stage with one empty sprite under its root, fills that sprite,
 * captures, and compares colours at points chosen inside and just outside the expected shape.
 * Where batching matters, the number of draw calls of the last frame is checked as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/display/TileSheet.h"

namespace platform::display {
namespace {

// Colours as getPixel32 returns them, with alpha in the top byte; the fill calls below take plain
// RGB such as 0x00FF00 instead.
constexpr std::uint32_t BLACK = 0xFF000000;
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t GREEN = 0xFF00FF00;
constexpr std::uint32_t BLUE = 0xFF0000FF;

// A 64 x 64 headless stage on black and a 16 x 8 sheet read back from a PNG:
// tile 0 is red with a green top-left quarter (to see orientation), tile 1
// is blue.
class HeadlessRender : public ::testing::Test {
 protected:
  void SetUp() override {
    // The background keeps its default, which the tests expect to read as BLACK.
    StageOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 64;
    stage = Stage::create(options);

    BitmapData picture(16, 8, true, RED);
    picture.fillRect({0, 0, 4, 4}, GREEN);
    picture.fillRect({8, 0, 8, 8}, BLUE);
    // One file per test: CTest runs the tests of this fixture in parallel.
    const std::string file =
        (std::filesystem::path(::testing::TempDir()) /
         (std::string("tiles_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
            .string();
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a null
    // sheet or layer.
    ASSERT_TRUE(picture.savePng(file));
    auto loaded = BitmapData::loadFile(file);
    ASSERT_TRUE(loaded);
    sheet = std::make_shared<TileSheet>(loaded);
    // The order matters: the records name tiles by index, so the first rectangle is id 0 and the
    // second id 1.
    sheet->addTileRect({0, 0, 8, 8});
    sheet->addTileRect({8, 0, 8, 8});
    layer = std::make_shared<Sprite>();
    stage->root()->addChild(layer);
  }

  // Replaces what the layer drew before. With TILE_TRANS_2X2 a record is seven numbers, x, y, id,
  // a, b, c, d, and puts tile point (u, v) at (x + a*u + c*v, y + b*u + d*v). Smoothing is off so
  // that probes near a colour border still read pure colours.
  void drawRecords(const std::vector<double>& records) {
    layer->graphics().clear();
    layer->graphics().drawTiles(sheet, records, false, Graphics::TILE_TRANS_2X2);
  }

  std::unique_ptr<Stage> stage;
  std::shared_ptr<TileSheet> sheet;
  std::shared_ptr<Sprite> layer;
};

// A pixel is judged at its centre, (x + 0.5, y + 0.5). For the quarter turn below, pixel (38, 41)
// has its centre at (38.5, 41.5), which is u = 1.5, v = 1.5, inside the green quarter.
struct Probe {
  int x, y;
  std::uint32_t color;
};

TEST_F(HeadlessRender, TileRecordsLandWhereTheirTransformPutsThem) {
  drawRecords({
      10, 20, 0, 1,  0, 0,  1,  // translation
      30, 2,  1, 2,  0, 0,  2,  // scale 2: 16 x 16 from (30, 2)
      40, 40, 0, 0,  1, -1, 0,  // a quarter turn: (u, v) -> (40 - v, 40 + u)
      2,  40, 1, 1,  0, 1,  1,  // shear: (u, v) -> (2 + u + v, 40 + v)
      60, 50, 0, -1, 0, 0,  1,  // mirrored: (u, v) -> (60 - u, 50 + v)
  });
  const auto frame = stage->capture();
  const Probe probes[] = {
      {11, 21, GREEN}, {16, 26, RED},  {9, 21, BLACK},  {18, 21, BLACK},  // translation
      {31, 3, BLUE},   {45, 17, BLUE}, {47, 10, BLACK}, {40, 19, BLACK},  // scale
      {38, 41, GREEN}, {33, 46, RED},  {41, 44, BLACK}, {36, 49, BLACK},  // rotation
      {3, 40, BLUE},   {16, 47, BLUE}, {5, 47, BLACK},  {11, 41, BLACK},  // shear
      {58, 51, GREEN}, {53, 56, RED},  {61, 51, BLACK},                   // mirrored
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(frame->getPixel32(p.x, p.y), p.color) << "at " << p.x << ", " << p.y;
  }
  // Five differently transformed records still make a single batch.
  EXPECT_EQ(stage->drawCalls(), 1);
}

TEST_F(HeadlessRender, TilesFollowTheirSpritesTransform) {
  layer->set_x(20);
  layer->set_y(20);
  layer->set_rotation(90);
  // The record itself is the identity, so the turn and the move come from the sprite alone.
  drawRecords({0, 0, 0, 1, 0, 0, 1});  // (u, v) -> (20 - v, 20 + u)
  const auto frame = stage->capture();
  EXPECT_EQ(frame->getPixel32(18, 21), GREEN);
  EXPECT_EQ(frame->getPixel32(13, 26), RED);
  EXPECT_EQ(frame->getPixel32(24, 24), BLACK);
}

TEST_F(HeadlessRender, PerTileCopiesLandWhereBatchedTilesDo) {
  stage->setTileDrawMode(TileDrawMode::PER_TILE_COPY);
  drawRecords({
      10, 20, 0,  1, 0, 0, 1,  // translation
      30, 2,  1,  2, 0, 0, 2,  // scale 2: 16 x 16 from (30, 2)
      50, 50, -1, 1, 0, 0, 1,  // no tile
  });
  const auto frame = stage->capture();
  const Probe probes[] = {
      {11, 21, GREEN}, {16, 26, RED},  {9, 21, BLACK},  {18, 21, BLACK},
      {31, 3, BLUE},   {45, 17, BLUE}, {47, 10, BLACK}, {52, 52, BLACK},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(frame->getPixel32(p.x, p.y), p.color) << "at " << p.x << ", " << p.y;
  }
  // One call for each tile copied; the record with id -1 adds none.
  EXPECT_EQ(stage->drawCalls(), 2);
}

TEST_F(HeadlessRender, CirclesFillTheirRadiusWithTheirFillOrGradient) {
  layer->graphics().beginFill(0x00FF00);
  layer->graphics().drawCircle(16, 16, 10);
  // The gradient box is the square around the second circle, centre (50, 18) and radius 10, so
  // ratio 255 falls on the rim. The new fill must not recolour the circle already drawn.
  layer->graphics().beginRadialGradientFill({0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, {40, 8, 20, 20});
  layer->graphics().drawCircle(50, 18, 10);
  const auto frame = stage->capture();
  // Pixel (24, 24) lies in the square around the first circle but about 12 from its centre, so it
  // tells a disc of radius 10 from a filled square.
  const Probe probes[] = {
      {16, 16, GREEN}, {16, 8, GREEN}, {24, 16, GREEN}, {24, 24, BLACK}, {16, 28, BLACK},  // solid
      {62, 18, BLACK},                                                                     // gradient
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(frame->getPixel32(p.x, p.y), p.color) << "at " << p.x << ", " << p.y;
  }
  // The gradient runs from its first colour at the centre to its last near
  // the rim.
  const std::uint32_t centre = frame->getPixel32(50, 18);
  EXPECT_GT((centre >> 16) & 0xFF, 0xC0u);
  EXPECT_LT(centre & 0xFF, 0x40u);
  // This pixel's centre is 7.5 from the middle, about three quarters of the way along the
  // gradient, so blue must outweigh red.
  const std::uint32_t rim = frame->getPixel32(57, 18);
  EXPECT_GT(rim & 0xFF, (rim >> 16) & 0xFF);
  // Drawing the same frame again gives the same pixels.
  EXPECT_EQ(stage->capture()->pixels(), frame->pixels());
}

TEST_F(HeadlessRender, NegativeAndUnknownTileIdsDrawNothing) {
  // The trailing records of a reused batch carry id -1.
  drawRecords({50, 2, -1, 1, 0, 0, 1, 2, 2, 7, 1, 0, 0, 1, 20, 2, 1, 1, 0, 0, 1, -1, -1, -1, -1, -1, -1, -1});
  const auto frame = stage->capture();
  EXPECT_EQ(frame->getPixel32(52, 4), BLACK);
  EXPECT_EQ(frame->getPixel32(4, 4), BLACK);
  // The one valid record follows two skipped ones, so this also shows that skipping a record moves
  // on by all seven numbers.
  EXPECT_EQ(frame->getPixel32(22, 4), BLUE);
}

TEST_F(HeadlessRender, TransparentOrHiddenObjectsDrawNothing) {
  drawRecords({0, 0, 1, 1, 0, 0, 1});
  // The bitmap sits one level down, so the nested sprite's alpha and visibility must reach its
  // child.
  auto nested = std::make_shared<Sprite>();
  auto bitmap = std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, 4, false, RED));
  bitmap->set_x(30);
  nested->addChild(bitmap);
  stage->root()->addChild(nested);
  const struct {
    double layerAlpha, nestedAlpha;
    bool nestedVisible;
    std::uint32_t tile, bitmap;
  } cases[] = {
      {1, 1, true, BLUE, RED},
      {0, 1, true, BLACK, RED},
      {1, 0, true, BLUE, BLACK},
      {1, 1, false, BLUE, BLACK},
  };
  // The objects are reused, so every case sets all three properties; otherwise values from the
  // case before would remain.
  for (const auto& c : cases) {
    layer->set_alpha(c.layerAlpha);
    nested->set_alpha(c.nestedAlpha);
    nested->set_visible(c.nestedVisible);
    const auto frame = stage->capture();
    EXPECT_EQ(frame->getPixel32(3, 3), c.tile);
    EXPECT_EQ(frame->getPixel32(31, 1), c.bitmap);
  }
}

TEST_F(HeadlessRender, HalfAlphaBlendsWithTheBackground) {
  layer->set_alpha(0.5);
  drawRecords({0, 0, 1, 1, 0, 0, 1});
  // Half of 255 over black is 127.5; the tolerance of 2 leaves room for rounding.
  const std::uint32_t blue = stage->capture()->getPixel32(3, 3) & 0xFF;
  EXPECT_NEAR(static_cast<int>(blue), 128, 2);
}

TEST_F(HeadlessRender, EachBatchedDrawIsOneDrawCall) {
  auto second = std::make_shared<Sprite>();
  stage->root()->addChild(second);
  std::vector<double> many;
  for (int i = 0; i < 50; ++i) many.insert(many.end(), {double(i), double(i), double(i % 2), 1, 0, 0, 1});
  drawRecords(many);
  second->graphics().drawTiles(sheet, many, false, Graphics::TILE_TRANS_2X2);
  stage->render();
  // The hundred tiles share one sheet, yet the two sprites' batches are not merged: one call each.
  EXPECT_EQ(stage->drawCalls(), 2);
}

TEST_F(HeadlessRender, ALongSlantedTileIsDrawnWholeAlongItsLengthAndNoWider) {
  // The blue tile stretched into a beam 56 pixels long and 6 thick at a
  // slant, as beams are drawn: the renderer may cut it into pieces, which
  // must meet without a gap.
  const double angle = 0.45;
  // (a, b) has length 7 and (c, d) length 0.75, at right angles, so the 8 x 8 tile becomes 56 by 6
  // pixels.
  const double a = 7 * std::cos(angle), b = 7 * std::sin(angle);
  const double c = -0.75 * std::sin(angle), d = 0.75 * std::cos(angle);
  const double tx = 4, ty = 4;
  drawRecords({tx, ty, 1, a, b, c, d});
  const auto frame = stage->capture();
  // Maps a tile point to the pixel holding it. The cast truncates towards 0, which suits the
  // points used here because they all stay at positive places inside the frame.
  const auto at = [&](double u, double v) {
    return frame->getPixel32(static_cast<int>(tx + a * u + c * v), static_cast<int>(ty + b * u + d * v));
  };
  // A step of 0.05 is 0.35 pixels along the beam, fine enough to meet a one-pixel gap; starting at
  // 0.3 and stopping before 7.7 keeps clear of the ends. The side points, at v = 12 and -4, lie 3
  // pixels beyond the long edges.
  for (double u = 0.3; u < 7.7; u += 0.05) {
    EXPECT_EQ(at(u, 4), BLUE) << "along the beam at " << u;
    EXPECT_EQ(at(u, 4 + 8), BLACK) << "beside the beam at " << u;
    EXPECT_EQ(at(u, 4 - 8), BLACK) << "beside the beam at " << u;
  }
}

TEST_F(HeadlessRender, RecordsWithoutTransformUseXYAndId) {
  // With flags 0 a record is just x, y and id. The tile covers 5 to 13 both ways, so (12, 12) is
  // its last pixel.
  layer->graphics().drawTiles(sheet, {5, 5, 1}, false, 0);
  EXPECT_EQ(stage->capture()->getPixel32(12, 12), BLUE);
  // With flags 1 the same three numbers are refused by drawTiles itself, before anything is
  // rendered.
  EXPECT_THROW(layer->graphics().drawTiles(sheet, {5, 5, 1}, false, 1), std::invalid_argument);
}

TEST_F(HeadlessRender, CapturedPngReadsBackTheFrame) {
  drawRecords({0, 0, 1, 1, 0, 0, 1});
  const std::string file = (std::filesystem::path(::testing::TempDir()) / "headless_capture.png").string();
  // Writes the frame to a file and loads it again, so size and colours are checked after the full
  // round trip.
  ASSERT_TRUE(stage->capturePng(file));
  const auto back = BitmapData::loadFile(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 64);
  EXPECT_EQ(back->getPixel32(3, 3), BLUE);
  EXPECT_EQ(back->getPixel32(40, 40), BLACK);
}

TEST_F(HeadlessRender, ShapesAndBitmapsDrawUnderChildren) {
  layer->graphics().beginFill(0x00FF00);
  layer->graphics().drawRect(0, 0, 20, 20);
  layer->graphics().endFill();
  auto bitmap = std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, 4, false, RED));
  bitmap->set_matrix({2, 0, 0, 2, 4, 4});  // 8 x 8 from (4, 4)
  layer->addChild(bitmap);
  const auto frame = stage->capture();
  EXPECT_EQ(frame->getPixel32(1, 1), GREEN);
  EXPECT_EQ(frame->getPixel32(10, 10), RED);
  // The bitmap ends at 12, so (13, 13) shows the rectangle again, while (10, 10) shows the child
  // covering its parent's shape.
  EXPECT_EQ(frame->getPixel32(13, 13), GREEN);
  EXPECT_EQ(frame->getPixel32(30, 30), BLACK);
}

}  // namespace
}  // namespace platform::display
