// The picture of every shipped map (each "maps/Map_<n>.xml" of the
// definition folder) built by the map view over the game's visual manager
// and its generated atlases, from the map a real mission loads, and kept as
// Map_<n>.png in the build folder. Every art id the picture asks for must be
// in an atlas: the game would draw a stand-in for it.
#include "content/capture/MapPicture.h"

namespace {

namespace fs = std::filesystem;
using map_picture::shippedMaps;

class MapCapture : public ::testing::TestWithParam<int>, protected map_picture::MapPictureScene {
 protected:
  void SetUp() override { ASSERT_TRUE(openScene()); }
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

INSTANTIATE_TEST_SUITE_P(Shipped, MapCapture, ::testing::ValuesIn(shippedMaps()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Map_" + std::to_string(info.param);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MapCapture);

}  // namespace
