// A large picture that an atlas page stores a quarter turn, drawn far into a
// large page: the software renderer must show it as the same picture stored
// upright shows, wherever it lies and however large it is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TileSheet.h"

namespace platform::display {
namespace {

// The picture as it shows: 1408 x 1440 texels (a 704 x 720 back drawn at half
// size), in blocks of BLOCK texels of their own colours.
constexpr int WIDE = 1408;
constexpr int TALL = 1440;
constexpr int BLOCK = 32;
// Where the page holds the turned copy: far enough in that its texels'
// coordinates are large, as on a full atlas page.
constexpr int TURNED_X = 2050;
constexpr std::uint32_t BACKGROUND = 0xFF000000;

std::uint32_t blockColour(int x, int y) {
  const auto bx = static_cast<std::uint32_t>(x / BLOCK), by = static_cast<std::uint32_t>(y / BLOCK);
  return 0xFF000000u | ((bx * 37 + 20) & 0xFF) << 16 | ((by * 53 + 40) & 0xFF) << 8 |
         ((bx * by * 11 + 90) & 0xFF);
}

class TurnedPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tile 0: the picture upright at the page's corner; tile 1: the same
    // turned a quarter clockwise, TALL wide and WIDE high, so that its
    // texel (x, y) is the picture's (y, TALL - 1 - x).
    auto page = std::make_shared<BitmapData>(TURNED_X + TALL, TALL, true, 0);
    for (int y = 0; y < TALL; ++y) {
      for (int x = 0; x < WIDE; ++x) page->setPixel32(x, y, blockColour(x, y));
    }
    for (int y = 0; y < WIDE; ++y) {
      for (int x = 0; x < TALL; ++x) page->setPixel32(TURNED_X + x, y, blockColour(y, TALL - 1 - x));
    }
    sheet = std::make_shared<TileSheet>(page);
    sheet->addTileRect({0, 0, WIDE, TALL});
    sheet->addTileRect({TURNED_X, 0, TALL, WIDE});
    StageOptions options;
    options.headless = true;
    options.width = 1024;
    options.height = 768;
    options.background = BACKGROUND & 0xFFFFFF;
    stage = Stage::create(options);
    layer = std::make_shared<Sprite>();
    stage->root()->addChild(layer);
  }

  // The frame with one tile record drawn; kept in the test artifacts under
  // `keep` when one is given.
  std::shared_ptr<BitmapData> draw(const std::vector<double>& record, const char* keep = nullptr) {
    layer->graphics().clear();
    layer->graphics().drawTiles(sheet, record, false, Graphics::TILE_TRANS_2X2);
    auto frame = stage->capture();
    if (keep != nullptr) {
      const std::filesystem::path artifact = std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / keep;
      std::filesystem::create_directories(artifact.parent_path());
      EXPECT_TRUE(frame->savePng(artifact.string()));
    }
    return frame;
  }

  // Every pixel of the frame whose centre comes from well inside one of the
  // picture's blocks shows that block, every pixel well outside the picture
  // the background: the picture lies where (ox, oy) and `scale` put it,
  // whole, with no seam between the pieces it may be drawn in. Pixels near
  // block edges are left out (a texel's rounding there is the renderer's).
  void expectPicture(const BitmapData& frame, double ox, double oy, double scale, const std::string& what) {
    const double margin = 2 + 1 / scale;
    int wrong = 0;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        const double px = (x + 0.5 - ox) / scale, py = (y + 0.5 - oy) / scale;
        const bool outside = px < -margin || py < -margin || px > WIDE + margin || py > TALL + margin;
        const double inX = std::fmod(px, BLOCK), inY = std::fmod(py, BLOCK);
        const bool inside = px >= 0 && py >= 0 && px < WIDE && py < TALL && inX > margin &&
                            inX < BLOCK - margin && inY > margin && inY < BLOCK - margin;
        if (!outside && !inside) continue;
        const std::uint32_t want =
            inside ? blockColour(static_cast<int>(px), static_cast<int>(py)) : BACKGROUND;
        if (frame.getPixel32(x, y) != want && ++wrong <= 3) {
          ADD_FAILURE() << what << ": (" << x << ", " << y << ") is " << std::hex << frame.getPixel32(x, y)
                        << ", the picture's " << want;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << what;
  }

  std::shared_ptr<TileSheet> sheet;
  std::unique_ptr<Stage> stage;
  std::shared_ptr<Sprite> layer;
};

TEST_F(TurnedPicture, ShowsAsTheUprightPictureAtAnyPlaceAndScale) {
  struct Case {
    double x, y, scale;
    const char* what;
    const char* keep;
  };
  const Case cases[] = {
      {0, 0, 0.5, "at the corner", "turned_picture_corner.png"},
      {-20, 0, 0.5, "a little left of the corner", nullptr},
      {-37.5, -61.25, 0.5, "up and left by fractions", nullptr},
      {300, 200, 0.5, "over the right and bottom edges", "turned_picture_edges.png"},
      {-500, -300, 1, "larger than the screen", nullptr},
      {-2100, -1900, 3, "three times over, its middle on screen", "turned_picture_3x.png"},
      {600, 500, 0.125, "small", nullptr},
  };
  for (const Case& c : cases) {
    // The turned tile's texel (u, v) is the picture's (v, TALL - u).
    const auto turned = draw({c.x, c.y + c.scale * TALL, 1, 0, -c.scale, c.scale, 0}, c.keep);
    expectPicture(*turned, c.x, c.y, c.scale, std::string("turned, ") + c.what);
    const auto upright = draw({c.x, c.y, 0, c.scale, 0, 0, c.scale});
    expectPicture(*upright, c.x, c.y, c.scale, std::string("upright, ") + c.what);
  }
}

TEST_F(TurnedPicture, ALargeSlantedPictureFromFarIntoItsPageLiesWhereItsMatrixPutsIt) {
  // The turned tile at a slant (turned back and a little more): every third
  // pixel is checked against the picture through the inverse matrix.
  const double angle = 0.4, scale = 0.45;
  const double a = -std::sin(angle) * scale, b = -std::cos(angle) * scale;
  const double c = std::cos(angle) * scale, d = -std::sin(angle) * scale;
  const double tx = 180, ty = 700;
  const auto frame = draw({tx, ty, 1, a, b, c, d}, "turned_picture_slanted.png");
  // Picture (px, py) = turned texel (TALL - py, px): screen = M (TALL - py, px).
  const double margin = 2 + 1 / scale;
  int wrong = 0, probed = 0;
  for (int y = 0; y < frame->height(); y += 3) {
    for (int x = 0; x < frame->width(); x += 3) {
      // Invert (u, v) -> (tx + a u + c v, ty + b u + d v).
      const double det = a * d - b * c, dx = x + 0.5 - tx, dy = y + 0.5 - ty;
      const double u = (d * dx - c * dy) / det, v = (a * dy - b * dx) / det;
      const double px = v, py = TALL - u;
      const double inX = std::fmod(px, BLOCK), inY = std::fmod(py, BLOCK);
      if (!(px >= 0 && py >= 0 && px < WIDE && py < TALL && inX > margin && inX < BLOCK - margin &&
            inY > margin && inY < BLOCK - margin))
        continue;
      ++probed;
      const std::uint32_t want = blockColour(static_cast<int>(px), static_cast<int>(py));
      if (frame->getPixel32(x, y) != want && ++wrong <= 3) {
        ADD_FAILURE() << "(" << x << ", " << y << ") is " << std::hex << frame->getPixel32(x, y)
                      << ", the picture's " << want;
      }
    }
  }
  EXPECT_GT(probed, 10000);
  EXPECT_EQ(wrong, 0);
}

TEST_F(TurnedPicture, PictureFarOffScreenDrawsNothing) {
  for (const double x : {-5000.0, 3000.0}) {
    const auto frame = draw({x, 100 + 2 * TALL, 1, 0, -2, 2, 0});
    for (const auto& [px, py] : {std::pair{0, 0}, {512, 384}, {1023, 767}})
      EXPECT_EQ(frame->getPixel32(px, py), BACKGROUND) << x;
  }
}

}  // namespace
}  // namespace platform::display
