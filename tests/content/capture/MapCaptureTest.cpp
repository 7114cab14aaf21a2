// The picture of every shipped map (each "maps/Map_<n>.xml" of the
// definition folder) built by the map view over the game's visual manager
// and its generated atlases, from the map a real mission loads, and kept as
// Map_<n>.png in the build folder. Every art id the picture asks for must be
// in an atlas: the game would draw a stand-in for it.
#include "content/capture/MapPicture.h"

#include "veltmark/tdengine/map/MapTile.h"
#include "veltmark/tdengine/map/MapTileType.h"
#include "veltmark/tdengine/map/TDMap.h"

namespace {

namespace fs = std::filesystem;
using map_picture::shippedMaps;

class MapCapture : public ::testing::TestWithParam<int>, protected map_picture::MapPictureScene {
 protected:
  void SetUp() override { ASSERT_TRUE(openScene(GetParam())); }
  void TearDown() override { closeScene(); }
};

TEST_P(MapCapture, ThePictureIsDrawnFromArtTheAtlasesHold) {
  const int level = GetParam();
  std::shared_ptr<platform::display::BitmapData> frame;
  ASSERT_NO_THROW(frame = drawMap(level));
  ASSERT_TRUE(frame);
  const fs::path picture = fs::path(VELTMARK_CAPTURE_DIR) / ("Map_" + std::to_string(level) + ".png");
  fs::create_directories(picture.parent_path());
  EXPECT_TRUE(frame->savePng(picture.string())) << picture;

  EXPECT_FALSE(recorder->ids.empty());
  std::string missing;
  for (const std::string& id : std::set<std::string>(recorder->ids.begin(), recorder->ids.end())) {
    if (!manager->getResourceDescriptor(id)) missing += " " + id;
  }
  EXPECT_EQ(missing, "") << "art ids no atlas holds";
}

// A full-screen 16:9 desktop: the map area in the middle, scaled to the
// screen's height, the fog strips beside it widened to the screen's edges.
// The field ends at the map's edges: beyond them lies the dark of the
// border wood, with no ground to be seen, up to the screen's edges; where a
// road leaves the map the mist at the edge shows its ground, not a black
// hole. Kept as Map_<n>_1920x1080.png.
class WideMapCapture : public ::testing::Test, protected map_picture::MapPictureScene {
 protected:
  void TearDown() override {
    closeScene();
    app::ScreenConst::screen_window = savedScreen;
    app::ScreenConst::level_window = savedLevel;
  }
  const platform::display::Rectangle savedScreen = app::ScreenConst::screen_window;
  const platform::display::Rectangle savedLevel = app::ScreenConst::level_window;
};

TEST_F(WideMapCapture, TheFieldEndsAtTheMapsEdgesOnAWideScreen) {
  // The first map where a road leaves at the right edge.
  int level = 0;
  std::vector<int> roadRows;
  for (const int candidate : shippedMaps()) {
    startMission(candidate);
    const auto& map = *mission->get_map();
    const int last = map.get_bounds().cols - 1;
    roadRows.clear();
    for (int row = 0; row < map.get_bounds().rows; ++row) {
      const auto tile = map.getTile(last, row);
      if (tile && tile->basisType && tile->basisType->id == "road") roadRows.push_back(row);
    }
    closeMission();
    if (!roadRows.empty()) {
      level = candidate;
      break;
    }
  }
  ASSERT_GT(level, 0) << "no map where a road leaves at the right edge";
  constexpr int WIDTH = 1920, HEIGHT = 1080;
  const auto frame = drawMapOnScreen(level, WIDTH, HEIGHT);
  ASSERT_TRUE(frame);
  const fs::path picture =
      fs::path(VELTMARK_CAPTURE_DIR) / ("Map_" + std::to_string(level) + "_1920x1080.png");
  fs::create_directories(picture.parent_path());
  EXPECT_TRUE(frame->savePng(picture.string())) << picture;

  const auto brightness = [&](int x, int y) {
    const std::uint32_t p = frame->getPixel32(x, y);
    return (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
  };
  const double scale = mapView->get_scale()->get_value();
  const double left = (WIDTH - 1024) / 2.0 + mapView->getScreenX(0);
  const double right = (WIDTH - 1024) / 2.0 + mapView->getScreenX(896);
  const double top = (HEIGHT - 768) / 2.0 + mapView->getScreenY(0);
  ASSERT_GT(left, 100) << "the screen leaves room left of the map";
  // Beyond the map, from two tiles out to the screen's edges (the right panel's
  // place included), every pixel is darker than the darkest open ground (the
  // grass's shade, about 75): the wood, its mist and the dark behind them,
  // no ground.
  int lit = 0, probes = 0;
  for (int y = static_cast<int>(top) + 4; y < static_cast<int>(top + 700 * scale); y += 7) {
    for (int x = 0; x < static_cast<int>(left - 64 * scale); x += 5, ++probes) lit += brightness(x, y) > 72;
    for (int x = static_cast<int>(right + 64 * scale); x < WIDTH; x += 5, ++probes)
      lit += brightness(x, y) > 72;
  }
  EXPECT_GT(probes, 1000);
  EXPECT_LE(lit, probes / 100) << lit << " of " << probes << " probes beyond the map show ground";
  // Where a road leaves the map, its ground goes on into the mist: the first
  // few pixels past the edge are no darker than the mist over the ground.
  for (const int row : roadRows) {
    const int y = static_cast<int>(top + (row + 0.5) * 32 * scale);
    SCOPED_TRACE(row);
    EXPECT_GT(brightness(static_cast<int>(right + 3 * scale), y), 50) << "a black hole where the road leaves";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MapCapture, ::testing::ValuesIn(shippedMaps()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Map_" + std::to_string(info.param);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MapCapture);

}  // namespace
