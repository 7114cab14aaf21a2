// The level window's preview of each level is a miniature of that level's
// own map: held against the picture the map view draws of every shipped map,
// scaled to the preview's size, each preview is nearer to its own map's
// picture than to any other's.
#include <cmath>
#include <cstdint>
#include <sstream>

#include "content/capture/MapPicture.h"
#include "tools/AtlasReader.h"

namespace {

namespace fs = std::filesystem;

// A picture reduced to a grid of mean colours, the grid having the
// preview's proportions.
struct Grid {
  static constexpr int COLS = 34, ROWS = 28;
  std::vector<double> rgb = std::vector<double>(COLS * ROWS * 3, 0.0);
};

template <class Pixel>
Grid reduce(int width, int height, const Pixel& pixel) {
  Grid grid;
  std::vector<int> counts(Grid::COLS * Grid::ROWS, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int cell = (y * Grid::ROWS / height) * Grid::COLS + x * Grid::COLS / width;
      const std::uint32_t p = pixel(x, y);  // 0xRRGGBB
      for (int c = 0; c < 3; ++c)
        grid.rgb[static_cast<std::size_t>(cell * 3 + c)] += (p >> (16 - 8 * c)) & 0xFF;
      ++counts[static_cast<std::size_t>(cell)];
    }
  for (std::size_t cell = 0; cell < counts.size(); ++cell)
    for (int c = 0; c < 3; ++c) grid.rgb[cell * 3 + c] /= std::max(1, counts[cell]);
  return grid;
}

double distance(const Grid& a, const Grid& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
  return sum / a.rgb.size();
}

class PreviewMatch : public ::testing::Test, protected map_picture::MapPictureScene {
 protected:
  void SetUp() override { ASSERT_TRUE(openScene()); }
  void TearDown() override { closeScene(); }
};

TEST_F(PreviewMatch, EachLevelsPreviewIsNearestToItsOwnMapsPicture) {
  const std::vector<int> levels = map_picture::shippedMaps();
  ASSERT_EQ(levels.size(), 24u);
  const atlas_reader::Atlas scrmap =
      atlas_reader::readAtlas(fs::path(VELTMARK_ART_DIR) / "imgIPadRetina", "scrmap");
  ASSERT_EQ(scrmap.resources.at("LevelPreviewSetClass").frames.size(), levels.size());

  // The map pictures as the map view draws them, the map's own area of the
  // screen (32 pixels to a tile from the top-left corner).
  std::vector<Grid> maps, previews;
  for (int level : levels) {
    std::shared_ptr<platform::display::BitmapData> frame;
    ASSERT_NO_THROW(frame = drawMap(level)) << "level " << level;
    ASSERT_TRUE(frame);
    const veltmark::math::MatrixBounds bounds = mission->get_map()->get_bounds();
    const int w = std::min(frame->width(), bounds.cols * 32), h = std::min(frame->height(), bounds.rows * 32);
    maps.push_back(reduce(w, h, [&](int x, int y) { return frame->getPixel32(x, y) & 0xFFFFFF; }));
    closeMission();

    // The preview: the map's miniature on a plain dark mat, found as the
    // box of what differs from the mat's colour at the corner.
    const atlas_reader::Picture preview =
        atlas_reader::framePicture(scrmap, "LevelPreviewSetClass", level - 1);
    const std::uint32_t mat = preview.pixel(0, 0);
    int left = preview.width, top = preview.height, right = 0, bottom = 0;
    for (int y = 0; y < preview.height; ++y)
      for (int x = 0; x < preview.width; ++x)
        if (preview.pixel(x, y) != mat)
          left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1),
          bottom = std::max(bottom, y + 1);
    ASSERT_GT(right - left, preview.width / 2) << "level " << level;
    ASSERT_GT(bottom - top, preview.height / 2) << "level " << level;
    previews.push_back(reduce(right - left, bottom - top,
                              [&](int x, int y) { return preview.pixel(left + x, top + y) >> 8; }));
  }

  for (std::size_t i = 0; i < levels.size(); ++i) {
    const double own = distance(previews[i], maps[i]);
    std::ostringstream nearer;
    for (std::size_t j = 0; j < levels.size(); ++j) {
      if (j != i && distance(previews[i], maps[j]) <= own)
        nearer << " Map_" << levels[j] << " (" << distance(previews[i], maps[j]) << ")";
    }
    EXPECT_EQ(nearer.str(), "") << "the preview of level " << levels[i] << " is as near to" << nearer.str()
                                << " as to its own map (" << own << ")";
  }
}

}  // namespace
