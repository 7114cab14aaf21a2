// The picture of the 28 x 23 fixture map drawn headless by the game's visual
// manager over the generated atlases, kept in the build tree for a look
// (tests/artifacts/mapview_28x23.png, the ground kit laid out as a map) and
// probed at a few known places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mission/mapview/MapView.h"
#include "mission/mapview/MapViewFixture.h"
#include "platform/Random.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "render/HeadlessLayerScene.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/VltRenderData.h"

namespace mission {
namespace {

namespace fs = std::filesystem;

// What a player tells a place by: its colour's kind, from the pixel's
// channels (the art is textured, so probes test kinds, not exact colours).
struct Channels {
  int r, g, b;
  int brightness() const { return (r + g + b) / 3; }
};
Channels channels(std::uint32_t pixel) {
  return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
          static_cast<int>(pixel & 0xFF)};
}

::testing::AssertionResult looks(bool kind, std::uint32_t pixel, const char* what) {
  if (kind) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": pixel " << std::hex << (pixel & 0xFFFFFF);
}
// Packed earth: warm, red over green over blue.
bool isEarth(Channels c) { return c.r > c.g && c.g > c.b && c.r - c.b > 20 && c.brightness() > 70; }
bool isGrass(Channels c) { return c.g > c.r + 15 && c.g > c.b + 25; }
bool isWater(Channels c) { return c.b > c.r + 15 && c.brightness() < 110; }
bool isDark(Channels c) { return c.brightness() < 80; }

// The 28 x 23 fixture map built by the game's visual manager into one render
// layer of a headless stage.
class MapPictureCapture : public ::testing::Test, protected render::test::HeadlessLayerScene {
 protected:
  void SetUp() override {
    ASSERT_TRUE(buildScene(std::vector<std::string>{"object", MapView::KIT_ATLAS}));
    map = testing::loadMapViewMap();
    platform::seedRandom(26);
    mapView = std::make_unique<MapView>(manager);
    mapView->buildMapView(*testing::loadMapViewSettings(), *map, mapView->image);
    layer->addChild(mapView->image);
    mapView->resize();
  }

  void TearDown() override {
    if (mapView) mapView->dispose();
    if (map) map->dispose();
    disposeScene();
  }

  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  std::shared_ptr<veltmark::tdengine::map::TDMap> map;
  std::unique_ptr<MapView> mapView;
};

TEST_F(MapPictureCapture, TheFixtureMapDrawsItsPiecesInFewBatches) {
  layer->process(1.0 / 30);
  layer->processRender(*manager);
  stage->step();
  const auto frame = stage->capture();
  ASSERT_TRUE(frame);
  const fs::path artifact = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / "mapview_28x23.png";
  fs::create_directories(artifact.parent_path());
  EXPECT_TRUE(frame->savePng(artifact.string()));
  auto pixel = [&](int x, int y) { return frame->getPixel32(x, y); };

  // The road: the packed earth of the ground, at the centre of road tile (13, 10).
  const auto at = [&](int x, int y) { return channels(pixel(x, y)); };
  EXPECT_TRUE(looks(isEarth(at(13 * 32 + 16, 10 * 32 + 16)), pixel(13 * 32 + 16, 10 * 32 + 16), "road"));
  // Grass tiles (7, 1) and (8, 1), whatever their Wang variants, are grass
  // where they meet: no seam of another colour.
  for (int x : {7 * 32 + 6, 8 * 32 - 1, 8 * 32, 8 * 32 + 6})
    EXPECT_TRUE(looks(isGrass(at(x, 32 + 28)), pixel(x, 32 + 28), "grass"));
  // Water in the hole (4, 8).
  EXPECT_TRUE(looks(isWater(at(4 * 32 + 16, 8 * 32 + 16)), pixel(4 * 32 + 16, 8 * 32 + 16), "hole"));
  // The south wall under the grass of row 5, about the corner (96, 192): the
  // grass ends at its brink, which wanders in from the grid line; below it a
  // face at least ten pixels tall drops onto the road, darkening to its
  // foot, and its shadow darkens the road under it.
  int brink = 176;
  while (brink < 200 && isGrass(at(104, brink))) ++brink;
  EXPECT_LE(brink, 192) << "the grass reaches over the grid line";
  EXPECT_GE(brink, 178) << "the brink wanders too far into the upland";
  int darkest = 255, foot = brink;
  for (int y = brink; y < brink + 24; ++y) {
    if (at(104, y).brightness() < darkest) darkest = at(104, y).brightness(), foot = y;
  }
  EXPECT_TRUE(looks(isDark(at(104, foot)), pixel(104, foot), "wall foot"));
  EXPECT_GE(foot - brink, 10) << "the face's height";
  for (int y = brink; y < brink + 10; ++y) EXPECT_FALSE(isGrass(at(104, y))) << "grass on the face, y " << y;
  EXPECT_LT(at(104, foot + 4).brightness() + 12, at(104, brink + 40).brightness())
      << "the shadow under the face";
  // The floor of the cave on (9, 13), inside its walls: dark earth.
  EXPECT_TRUE(looks(at(9 * 32 + 60, 13 * 32 + 60).brightness() < 110, pixel(9 * 32 + 60, 13 * 32 + 60),
                    "cave floor"));
  // The forest on the rock tile (18, 1): the tree in its middle, green over the grey rock.
  const Channels forest = at(18 * 32 + 16, 32 + 16);
  EXPECT_TRUE(looks(forest.g > forest.b + 12, pixel(18 * 32 + 16, 32 + 16), "forest"));
  // The fog strip right of the map: mist that thickens into the dark away
  // from the map's edge.
  EXPECT_TRUE(looks(at(896 + 120, 92).brightness() < 70, pixel(896 + 120, 92), "the fog's far side"));
  EXPECT_TRUE(looks(at(896 + 120, 92).brightness() + 40 < at(896 + 2, 92).brightness(), pixel(896 + 2, 92),
                    "the fog's near side"));

  // One draw per run of same-atlas tiles, far fewer than the tiles.
  int runs = 0;
  int tiles = 0;
  const auto& data = *layer->renderData;
  for (std::size_t i = 0; i < data.renderData.size(); ++i) {
    const int values = data.getTilesCountAtLayer(static_cast<int>(i));
    if (values <= 0) continue;
    ++runs;
    tiles += values / veltmark::graphic::VltRenderData::VALUES_PER_TILE;
  }
  EXPECT_GT(tiles, 1000);
  EXPECT_GT(stage->drawCalls(), 0);
  EXPECT_LE(stage->drawCalls(), runs);
  EXPECT_LT(runs * 20, tiles) << runs << " runs of " << tiles << " tiles";
}

// A field of one upland kind drawn over the whole map: its texture must not
// beat with the tile's period. The luminance's autocorrelation over a field
// of sixteen by twelve tiles at a shift of one tile is near 1 for a texture
// that repeats each tile; tiles that share the textures of their edges (a
// stripe at every edge of one colour) came to 0.42 for the rock, 0.2 for
// the snow and 0.17 for the grass. Kept as upland_<kind>.png for a look.
// A map drawn in text (MapViewFixture's letters), 28 x 23 tiles, built by
// the game's visual manager into one render layer of a headless stage.
class DrawnMapCapture : protected render::test::HeadlessLayerScene {
 protected:
  bool open() { return buildScene(std::vector<std::string>{"object", MapView::KIT_ATLAS}); }
  void close() {
    if (mapView) mapView->dispose();
    if (map) map->dispose();
    disposeScene();
  }

  // The frame, also kept as `name` among the test artifacts.
  std::shared_ptr<platform::display::BitmapData> draw(const std::vector<std::string>& rows,
                                                      const std::string& name) {
    map = testing::buildMapViewTestMap(std::vector<std::string_view>(rows.begin(), rows.end()));
    platform::seedRandom(26);
    mapView = std::make_unique<MapView>(manager);
    mapView->buildMapView(*testing::loadMapViewSettings(), *map, mapView->image);
    layer->addChild(mapView->image);
    mapView->resize();
    layer->process(1.0 / 30);
    layer->processRender(*manager);
    stage->step();
    auto frame = stage->capture();
    const fs::path artifact = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / name;
    fs::create_directories(artifact.parent_path());
    if (frame) {
      EXPECT_TRUE(frame->savePng(artifact.string()));
    }
    return frame;
  }

  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  std::shared_ptr<veltmark::tdengine::map::TDMap> map;
  std::unique_ptr<MapView> mapView;
};

class UplandFieldCapture : public ::testing::TestWithParam<char>, protected DrawnMapCapture {
 protected:
  void SetUp() override { ASSERT_TRUE(open()); }
  void TearDown() override { close(); }
};

TEST_P(UplandFieldCapture, TheFieldShowsNoRepeatOfTheTile) {
  constexpr double MOST_LIKENESS = 0.15;
  const auto frame = draw(std::vector<std::string>(23, std::string(28, GetParam())),
                          std::string("upland_") + GetParam() + ".png");
  ASSERT_TRUE(frame);

  // Away from the map's edges, whose walls and fog differ.
  constexpr int LEFT = 96, TOP = 96, WIDTH = 16 * 32, HEIGHT = 12 * 32, TILE = 32;
  const auto luminance = [&](int x, int y) {
    const Channels c = channels(frame->getPixel32(x, y));
    return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  };
  double mean = 0;
  for (int y = TOP; y < TOP + HEIGHT + TILE; ++y) {
    for (int x = LEFT; x < LEFT + WIDTH + TILE; ++x) mean += luminance(x, y);
  }
  mean /= double(WIDTH + TILE) * (HEIGHT + TILE);
  const auto correlation = [&](int dx, int dy) {
    double product = 0, square = 0;
    for (int y = TOP; y < TOP + HEIGHT; ++y) {
      for (int x = LEFT; x < LEFT + WIDTH; ++x) {
        const double a = luminance(x, y) - mean, b = luminance(x + dx, y + dy) - mean;
        product += a * b;
        square += a * a;
      }
    }
    return product / square;
  };
  const double across = correlation(TILE, 0), down = correlation(0, TILE);
  RecordProperty("across", std::to_string(across));
  RecordProperty("down", std::to_string(down));
  EXPECT_LT(across, MOST_LIKENESS) << "the field repeats a tile's shift across";
  EXPECT_LT(down, MOST_LIKENESS) << "the field repeats a tile's shift down";
}

INSTANTIATE_TEST_SUITE_P(Kinds, UplandFieldCapture, ::testing::Values('R', 'S', 'G'),
                         [](const ::testing::TestParamInfo<char>& info) {
                           return info.param == 'R' ? "rock" : info.param == 'S' ? "snow" : "grass";
                         });

// The headless stage copies the map's unturned pieces into its frame itself;
// the whole map must come out as SDL's renderer draws it.
TEST_F(MapPictureCapture, DirectCopiesLookAsSdlDrawsThem) {
  layer->process(1.0 / 30);
  layer->processRender(*manager);
  const auto direct = stage->capture();
  const auto again = stage->capture();
  stage->setDirectCopies(false);
  const auto sdl = stage->capture();
  ASSERT_TRUE(direct && again && sdl);
  int differ = 0;
  for (int y = 0; y < sdl->height(); ++y) {
    for (int x = 0; x < sdl->width(); ++x) {
      const std::uint32_t want = sdl->getPixel32(x, y);
      if ((direct->getPixel32(x, y) != want || again->getPixel32(x, y) != want) && ++differ <= 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << direct->getPixel32(x, y)
                      << ", SDL drew " << want;
      }
    }
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace mission
