// The headless stage copies the map's unturned pieces into its frame itself;
// the whole 28 x 23 fixture map must come out as SDL's renderer draws it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/base/ScreenConstKX5.h"
#include "mission/mapview/MapView.h"
#include "mission/mapview/MapViewFixture.h"
#include "platform/Random.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"

namespace mission {
namespace {

using veltmark::core::create;

// Draws one scene three times, twice with the stage's own copying on and once with it off, and
// takes the last picture as the reference for both others.
TEST(MapPictureDirectCopy, TheFixtureMapLooksAsSdlDrawsIt) {
  app::ScreenConstKX5::create(1024, 768);
  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  auto manager =
      create<render::KX5VisualManager>(std::make_shared<platform::display::Sprite>(),
                                       std::vector<std::string>{"object"}, std::vector<std::string>{});
  // The step limit turns a manager that never becomes active into a failed assertion below instead
  // of an endless loop.
  for (int steps = 0; !manager->isActive() && steps < 100000; ++steps) manager->processAtlasManagerBlock();
  ASSERT_TRUE(manager->isActive());
  platform::display::StageOptions options;
  options.headless = true;
  auto stage = platform::display::Stage::create(options);
  auto layer = manager->createRenderLayer({"object"});
  stage->root()->addChild(layer->image);

  auto map = testing::loadMapViewMap();
  // Must come before the build, which draws forest variants and animation start frames from this
  // random source.
  platform::seedRandom(26);
  MapView mapView(manager);
  mapView.buildMapView(*testing::loadMapViewSettings(), *map, mapView.image);
  layer->addChild(mapView.image);
  mapView.resize();
  layer->process(1.0 / 30);
  layer->processRender(*manager);

  // Nothing advances the layer between the captures, so a differing pixel comes from the way of
  // drawing and not from a moved animation.
  const auto direct = stage->capture();
  const auto again = stage->capture();
  stage->setDirectCopies(false);
  const auto sdl = stage->capture();
  ASSERT_TRUE(direct && again && sdl);
  int differ = 0;
  for (int y = 0; y < sdl->height(); ++y) {
    for (int x = 0; x < sdl->width(); ++x) {
      const std::uint32_t want = sdl->getPixel32(x, y);
      // The && counts a pixel only when either direct capture is off, and only the first three are
      // printed: 500 bad pixels give three messages and leave differ at 500.
      if ((direct->getPixel32(x, y) != want || again->getPixel32(x, y) != want) && ++differ <= 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << direct->getPixel32(x, y)
                      << ", SDL drew " << want;
      }
    }
  }
  EXPECT_EQ(differ, 0);

  // The view goes first, before the map it shows and the manager it was built with.
  mapView.dispose();
  map->dispose();
  layer->dispose();
  manager->dispose();
}

}  // namespace
}  // namespace mission
