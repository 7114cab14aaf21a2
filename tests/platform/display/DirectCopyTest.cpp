// The headless stage copies unturned tiles and pictures, and quarter-turned
// ones on whole pixels, into its frame itself (keeping scaled and turned
// pieces between frames); SDL's renderer, which it bypasses, must have drawn
// exactly the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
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

// A picture with every channel changing across it and a soft alpha edge, so
// that any difference in sampling or blending shows in the frame.
std::shared_ptr<BitmapData> pattern(int width, int height, int seed) {
  auto picture = std::make_shared<BitmapData>(width, height, true, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto channel = [&](int k) {
        return static_cast<std::uint32_t>((x * k + y * (k + seed) + seed) & 0xFF);
      };
      const std::uint32_t alpha = x < 3 || y < 3 ? static_cast<std::uint32_t>(60 * (x + y)) & 0xFF : 0xFF;
      picture->setPixel32(x, y, (alpha << 24) | (channel(7) << 16) | (channel(13) << 8) | channel(29));
    }
  }
  return picture;
}

class DirectCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    StageOptions options;
    options.headless = true;
    options.width = 160;
    options.height = 120;
    options.background = 0x204060;
    stage = Stage::create(options);
    // Read back from a file, as atlas pages are: their pixels go once they
    // are on the renderer.
    const std::string file =
        (std::filesystem::path(::testing::TempDir()) /
         (std::string("direct_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
            .string();
    ASSERT_TRUE(pattern(64, 48, 3)->savePng(file));
    auto page = BitmapData::loadFile(file);
    ASSERT_TRUE(page);
    sheet = std::make_shared<TileSheet>(page);
    sheet->addTileRect({0, 0, 32, 32});
    sheet->addTileRect({32, 0, 32, 24});
    sheet->addTileRect({5, 33, 17, 15});
    // Texel places that float arithmetic does not hit exactly.
    sheet->addTileRect({7, 5, 20, 26});
    layer = std::make_shared<Sprite>();
    stage->root()->addChild(layer);
  }

  // The frame drawn by the stage's own copies, then by SDL alone; the
  // direct copies are drawn twice so that kept pieces are used too.
  void expectSameFrames(const char* what) {
    stage->setDirectCopies(true);
    const auto first = stage->capture();
    const auto direct = stage->capture();
    stage->setDirectCopies(false);
    const auto sdl = stage->capture();
    stage->setDirectCopies(true);
    int differ = 0;
    for (int y = 0; y < sdl->height(); ++y) {
      for (int x = 0; x < sdl->width(); ++x) {
        const std::uint32_t want = sdl->getPixel32(x, y);
        if (direct->getPixel32(x, y) != want || first->getPixel32(x, y) != want) {
          if (++differ <= 3) {
            ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex
                          << direct->getPixel32(x, y) << ", SDL drew " << want;
          }
        }
      }
    }
    EXPECT_EQ(differ, 0) << what;
  }

  std::unique_ptr<Stage> stage;
  std::shared_ptr<TileSheet> sheet;
  std::shared_ptr<Sprite> layer;
};

TEST_F(DirectCopy, ScaledBlendedMirroredAndTurnedTilesMatchSdl) {
  // x, y, id, a, b, c, d: unscaled, scaled up and down by fractions, at
  // fractional places, across every edge of the frame, mirrored, turned a
  // quarter and a little; the ids -1 and 7 draw nothing.
  const std::vector<double> records = {
      3,     4,     0,  1,    0,    0,     1,     //
      40.6,  2.3,   1,  1.07, 0,    0,     1.07,  //
      80.2,  10.7,  2,  2.31, 0,    0,     1.6,   //
      120.5, 5.5,   0,  0.5,  0,    0,     0.75,  //
      -9.4,  50.2,  1,  1.07, 0,    0,     1.07,  //
      150.3, 60.1,  0,  1.3,  0,    0,     1.3,   //
      70.7,  -11.6, 2,  1.9,  0,    0,     1.9,   //
      90,    100.4, 1,  0.93, 0,    0,     1.4,   //
      40,    60,    0,  -1.2, 0,    0,     1.2,   //
      60,    60,    1,  1,    0,    0,     -1,    //
      100,   50,    0,  0,    1.1,  -1.1,  0,     //
      20,    80,    2,  0.98, 0.17, -0.17, 0.98,  //
      10,    10,    -1, 1,    0,    0,     1,     //
      10,    10,    7,  1,    0,    0,     1,     //
      44.5,  30.25, 0,  1.07, 0,    0,     1.07,  //
  };
  for (const bool smooth : {true, false}) {
    for (const double alpha : {1.0, 0.6}) {
      layer->graphics().clear();
      layer->graphics().drawTiles(sheet, records, smooth, Graphics::TILE_TRANS_2X2);
      layer->set_alpha(alpha);
      expectSameFrames(smooth ? (alpha < 1 ? "smooth, alpha 0.6" : "smooth")
                              : (alpha < 1 ? "sharp, alpha 0.6" : "sharp"));
    }
  }
  // One draw call per batch, as SDL's geometry made it.
  EXPECT_EQ(stage->drawCalls(), 1);
  // A new size makes a new frame surface and renderer: copies go to the new one.
  stage->resizeWindow(100, 70);
  expectSameFrames("resized");
  EXPECT_EQ(stage->capture()->width(), 100);
}

// A map scaled to a window puts its tiles on fractional pixels: a run of
// tiles that share edges covers the ground beneath without a seam, by the
// stage's own copies and by SDL's.
TEST_F(DirectCopy, ScaledTilesSharingEdgesLeaveNoSeam) {
  std::vector<double> records;
  constexpr double SCALE = 1.0667;  // a 768 px map shown 819 px high
  // The opaque 17 x 15 tile, 7 x 6 times.
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 7; ++col)
      records.insert(records.end(), {0.9 + col * 17 * SCALE, 0.45 + row * 15 * SCALE, 2, SCALE, 0, 0, SCALE});
  layer->graphics().drawTiles(sheet, records, false, Graphics::TILE_TRANS_2X2);
  expectSameFrames("scaled run");
  const auto frame = stage->capture();
  int seams = 0;
  for (int y = 1; y < 96; ++y)
    for (int x = 1; x < 126; ++x)
      if ((frame->getPixel32(x, y) & 0xFFFFFF) == 0x204060) ++seams;
  EXPECT_EQ(seams, 0) << "pixels of the ground between the tiles";
}

TEST_F(DirectCopy, QuarterTurnedTilesOnWholePixelsMatchSdl) {
  // x, y, id, a, b, c, d: a quarter turn either way, and turned and mirrored
  // both ways, at whole pixels inside and across every edge of the frame,
  // from texel places that truncate unevenly, and scaled onto whole pixels;
  // the odd-sized tile (its centre off whole pixels) and a fractional place
  // among them.
  const std::vector<double> records = {
      40,   4,   0, 0, 1,    -1,    0,  //
      90,   4,   1, 0, -1,   1,     0,  //
      100,  40,  0, 0, 1,    1,     0,  //
      40,   40,  1, 0, -1,   -1,    0,  //
      -7,   70,  1, 0, 1,    -1,    0,  //
      150,  60,  0, 0, -1,   1,     0,  //
      70,   -9,  1, 0, 1,    -1,    0,  //
      120,  110, 0, 0, 1,    -1,    0,  //
      20,   90,  2, 0, 1,    -1,    0,  //
      60,   80,  2, 0, -1,   1,     0,  //
      80,   95,  0, 0, 1,    -1,    0,  //
      130,  20,  3, 0, -1,   1,     0,  //
      10,   30,  3, 0, 1,    1,     0,  //
      30.5, 60,  1, 0, 1,    -1,    0,  //
      5,    100, 0, 0, 1.25, -1.25, 0,  //
  };
  for (const bool smooth : {true, false}) {
    for (const double alpha : {1.0, 0.6}) {
      layer->graphics().clear();
      layer->graphics().drawTiles(sheet, records, smooth, Graphics::TILE_TRANS_2X2);
      layer->set_alpha(alpha);
      expectSameFrames(smooth ? (alpha < 1 ? "smooth, alpha 0.6" : "smooth")
                              : (alpha < 1 ? "sharp, alpha 0.6" : "sharp"));
    }
  }
  // A whole picture turned by its own matrix, over the tiles.
  auto picture = std::make_shared<Bitmap>(pattern(30, 20, 9));
  picture->set_rotation(90);
  picture->set_x(60);
  picture->set_y(30);
  layer->addChild(picture);
  expectSameFrames("turned picture");
  picture->set_rotation(-90);
  expectSameFrames("picture turned back");
}

// Pages hold pictures at twice their size, so a picture stored turned lands
// on half pixels as often as not. SDL takes each corner of its triangles to
// a whole pixel; the stage puts such quads on those pixels and copies them,
// and what it copies must be what SDL's triangles fill from the quad as
// placed.
TEST_F(DirectCopy, QuarterTurnedTilesOnFractionalPlacesAreCopiedAsSdlFillsThem) {
  struct Case {
    double x, y;
    int tile;
    double b, c;  // a and d are 0: a quarter turn, at scale |b| x |c|
    bool onFrame;
  };
  const Case cases[] = {
      {40.5, 4.5, 0, 0.5, -0.5, true},     // half pixels at the pages' scale
      {90.25, 10.75, 1, -0.5, 0.5, true},  // quarters, turned the other way
      {100.5, 40, 3, 0.5, 0.5, true},      // mirrored as well
      {60, 60.5, 2, -0.5, -0.5, true},     // odd-sized: its centre off whole pixels too
      {30.5, 60, 1, 1, -1, true},          // unscaled on a half pixel
      {70.6, 80.3, 3, 1.25, -1.25, true},  // scaled by a fraction
      {-7.5, 70.5, 1, -0.5, 0.5, true},    // across the left edge (truncated towards 0)
      {150.75, 60.5, 0, -0.5, 0.5, true},  // across the right edge
      {70.5, -9.25, 1, 0.5, -0.5, true},   // across the top edge
      {120.5, 110.5, 0, 0.5, -0.5, true},  // across the bottom edge
      {-0.5, -0.5, 3, 0.5, 0.5, true},     // on the top-left corner from just outside
      {-40.5, 50.5, 0, 0.5, -0.5, false},  // wholly left of the frame
      {50.5, 130.5, 1, 0.5, -0.5, false},  // wholly below it
  };
  std::vector<double> records;
  int onFrame = 0;
  for (const Case& c : cases) {
    records.insert(records.end(), {c.x, c.y, static_cast<double>(c.tile), 0, c.b, c.c, 0});
    onFrame += c.onFrame;
  }
  for (const bool smooth : {true, false}) {
    for (const double alpha : {1.0, 0.6}) {
      layer->graphics().clear();
      layer->graphics().drawTiles(sheet, records, smooth, Graphics::TILE_TRANS_2X2);
      layer->set_alpha(alpha);
      expectSameFrames(smooth ? (alpha < 1 ? "smooth, alpha 0.6" : "smooth")
                              : (alpha < 1 ? "sharp, alpha 0.6" : "sharp"));
      stage->capture();
      EXPECT_EQ(stage->turnedCopies(), onFrame) << "every quad on the frame copied, none filled by SDL";
    }
  }
  // Drawn by SDL alone, nothing is copied.
  stage->setDirectCopies(false);
  stage->capture();
  EXPECT_EQ(stage->turnedCopies(), 0);
  stage->setDirectCopies(true);
}

TEST_F(DirectCopy, ChangedPicturesAreNotDrawnFromKeptPieces) {
  auto picture = pattern(30, 20, 5);
  auto bitmap = std::make_shared<Bitmap>(picture);
  bitmap->set_smoothing(true);
  bitmap->set_x(10.5);
  bitmap->set_y(20.25);
  bitmap->set_scaleX(2.5);
  bitmap->set_scaleY(1.5);
  layer->addChild(bitmap);
  expectSameFrames("picture");
  picture->fillRect({4, 4, 10, 10}, 0xFFFFFF00);
  const auto frame = stage->capture();
  // (10.5 + 2.5 * 9, 20.25 + 1.5 * 9): inside the yellow square.
  EXPECT_EQ(frame->getPixel32(33, 34), 0xFFFFFF00u);
  expectSameFrames("picture changed");
}

// A fully opaque picture scaled sharply inside the frame (a screen's
// background drawn from a page twice its size) is copied from a kept piece:
// SDL's blend of opaque pixels must have left the same.
TEST_F(DirectCopy, OpaquePicturesScaledSharplyMatchSdl) {
  auto picture = pattern(97, 61, 7);
  for (int y = 0; y < picture->height(); ++y) {
    for (int x = 0; x < picture->width(); ++x)
      picture->setPixel32(x, y, picture->getPixel32(x, y) | 0xFF000000u);
  }
  auto bitmap = std::make_shared<Bitmap>(picture);
  bitmap->set_smoothing(false);
  layer->addChild(bitmap);
  struct Place {
    double x, y, scaleX, scaleY;
  };
  const Place places[] = {
      {0, 0, 0.5, 0.5}, {10.5, 3.25, 1.5, 1.75}, {1, 2, 0.93, 1.07}, {30, 20, 0.31, 0.8}, {0, 0, 1.64, 1.96}};
  for (const Place& place : places) {
    bitmap->set_x(place.x);
    bitmap->set_y(place.y);
    bitmap->set_scaleX(place.scaleX);
    bitmap->set_scaleY(place.scaleY);
    expectSameFrames(
        ("scaled " + std::to_string(place.scaleX) + " x " + std::to_string(place.scaleY)).c_str());
  }
  // One translucent pixel, then translucent pixels strewn all over (too many
  // to blend one by one: blended whole).
  picture->setPixel32(40, 30, 0x80FF0000u);
  expectSameFrames("one translucent pixel");
  for (int i = 0; i < picture->width() * picture->height(); i += 7) {
    const int x = i % picture->width(), y = i / picture->width();
    picture->setPixel32(x, y, (picture->getPixel32(x, y) & 0xFFFFFFu) | 0x60000000u);
  }
  expectSameFrames("strewn translucent pixels");
}

// Translucent rectangles on whole pixels are blended into the frame by the
// stage itself; every channel value under them must come out as SDL makes it.
TEST_F(DirectCopy, TranslucentRectanglesMatchSdl) {
  // Under the rectangles: every red, green and blue value, in changing
  // combinations, and a few translucent pixels.
  auto under = std::make_shared<Bitmap>(pattern(160, 120, 11));
  layer->addChild(under);
  auto shapes = std::make_shared<Sprite>();
  layer->addChild(shapes);
  struct Fill {
    std::uint32_t rgb;
    double alpha;
    double x, y, width, height;
  };
  const Fill fills[] = {
      {0x000000, 0.7, 0, 0, 160, 120},       // a window's backdrop over the whole frame
      {0xFF8040, 0.35, 20, 10, 50, 40},      // inside
      {0x10E0A0, 1.0, 100, 60, 30, 20},      // opaque
      {0x3060FF, 0.01, -10, -5, 40, 30},     // past the top-left corner
      {0xC0C0C0, 0.5, 140, 100, 50, 50},     // past the bottom-right corner
      {0x804020, 0.6, 30.5, 70.25, 40, 20},  // off whole pixels: SDL's own edges
      {0xFFFFFF, 0.0, 0, 0, 160, 120},       // nothing
  };
  for (const double layerAlpha : {1.0, 0.45}) {
    shapes->graphics().clear();
    for (const Fill& fill : fills) {
      shapes->graphics().beginFill(fill.rgb, fill.alpha);
      shapes->graphics().drawRect(fill.x, fill.y, fill.width, fill.height);
      shapes->graphics().endFill();
    }
    shapes->set_alpha(layerAlpha);
    expectSameFrames(layerAlpha < 1 ? "rectangles at alpha 0.45" : "rectangles");
  }
  // Scaled and moved by its parent, the backdrop still lands on whole pixels.
  shapes->graphics().clear();
  shapes->graphics().beginFill(0x000000, 0.7);
  shapes->graphics().drawRect(0, 0, 80, 60);
  shapes->set_scaleX(2);
  shapes->set_scaleY(2);
  shapes->set_x(-3);
  expectSameFrames("scaled backdrop");
  EXPECT_EQ(stage->drawCalls(), 2) << "the picture and the rectangle";
}

}  // namespace
}  // namespace platform::display
