// One night frame of the fixture level played through the controller as the
// twenty-second level, drawn headless by the runner's visual manager over
// the generated atlases, kept in the build tree for a look
// (tests/artifacts/mission_night_level22.png) and probed at a few places:
// the darkness away from the lights, the lit disc at the cave, the first
// kill's gold message above its spot and a meteor over the map picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "atlasgen/ArtCatalogue.h"
#include "hud/HudCapture.h"
#include "mission/controller/MissionApp.h"
#include "mission/controller/MissionRunner.h"
#include "mission/mapview/MapView.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace mission::test::capture {
namespace {

namespace fs = std::filesystem;
using platform::display::Point;
using veltmark::signal::VltSlot;

// The art the generated atlases hold for an id, from the catalogue itself:
// the mission's page or the map's kit.
tools::atlasgen::ArtEntry artEntry(const std::string& id) {
  const tools::atlasgen::ArtCatalogue art = hud::test::capture::artCatalogue();
  for (const std::string& name : {missionAtlasOf(21), std::string(MapView::KIT_ATLAS)}) {
    const tools::atlasgen::AtlasSpec* atlas = art.findAtlas(name);
    if (atlas == nullptr) continue;
    for (const auto& entry : atlas->entries) {
      if (entry.id == id) return entry;
    }
  }
  ADD_FAILURE() << "no art for " << id;
  return {};
}

// The colour a pixel had before a black darkness of the given alpha lay over
// it (the inverse of the blend, to within its rounding).
std::uint32_t undarkened(std::uint32_t pixel, std::uint32_t alpha) {
  if (alpha >= 0xFF) return pixel & 0xFFFFFF;
  std::uint32_t result = 0;
  for (int shift : {16, 8, 0}) {
    const double channel = (pixel >> shift) & 0xFF;
    result |= static_cast<std::uint32_t>(std::min(255L, std::lround(channel * 255.0 / (255.0 - alpha))))
              << shift;
  }
  return result;
}

// The colour a pixel had before a glow (0xAARRGGBB) lay over it.
std::uint32_t unglowed(std::uint32_t pixel, std::uint32_t glow) {
  const double alpha = (glow >> 24) / 255.0;
  if (alpha <= 0) return pixel & 0xFFFFFF;
  if (alpha >= 1) return 0;
  std::uint32_t result = 0;
  for (int shift : {16, 8, 0}) {
    const double seen = (pixel >> shift) & 0xFF, light = (glow >> shift) & 0xFF;
    result |=
        static_cast<std::uint32_t>(std::clamp(std::lround((seen - alpha * light) / (1 - alpha)), 0L, 255L))
        << shift;
  }
  return result;
}

TEST(MissionAppCapture, TheNightFrameShowsDarknessLightAMessageAndAMeteor) {
  MissionRunnerOptions options;
  options.levelIndex = 21;
  options.regim = "night";
  options.seed = 3;
  playFixture(options, VELTMARK_ART_DIR);
  MissionRunner runner(options);
  platform::display::StageOptions stageOptions;
  stageOptions.headless = true;
  const auto stage = platform::display::Stage::create(stageOptions);
  stage->root()->addChild(runner.visualManager()->root);

  MissionApp& app = runner.app();
  Mission& mission = runner.mission();
  const MapView& mapView = *app.mapView;
  const auto world = mapView.image;
  // The HUD's camera keeps the darkness over the map picture; its stand-in
  // does not, so the test places it where the picture is.
  const Point origin = world->localToGlobal({0, 0});
  runner.image()->updateSpotLayerView(origin.x, origin.y, world->get_scaleX(), world->get_scaleY());

  // Two towers by the gems, lit by the cave, and the first wave called.
  ASSERT_TRUE(mission.buildTower("orcTower", 15, 3));
  ASSERT_TRUE(mission.buildTower("orcTower", 16, 8));
  std::optional<veltmark::math::Vector2D> killSpot;
  mission.signalGenerateResAtXY.addSlot(
      VltSlot<veltmark::tdengine::GameResource, std::string, veltmark::math::Vector2D>::closure(
          [&killSpot](veltmark::tdengine::GameResource resource, std::string,
                      veltmark::math::Vector2D point) {
            if (resource == veltmark::tdengine::GameResource::GOLD && !killSpot) killSpot = point;
          }));
  ASSERT_TRUE(runner.forceAttackIfAllowed());
  for (std::int64_t tick = 0; !killSpot && tick < 30LL * 90; ++tick) runner.frame();
  ASSERT_TRUE(killSpot) << "no hero fell within a minute and a half";

  // A meteor on tile (3, 4), with mana from the debug command.
  ASSERT_TRUE(app.processCommand("mana", "1000"));
  ASSERT_TRUE(mission.activateSpell("meteorSpell", 3, 4));
  runner.runTicks(3);

  stage->step();
  const auto frame = stage->capture();
  ASSERT_TRUE(frame);
  const fs::path artifact = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / "mission_night_level22.png";
  fs::create_directories(artifact.parent_path());
  EXPECT_TRUE(frame->savePng(artifact.string()));

  const auto mask = runner.image()->spotBitmap;
  ASSERT_TRUE(mask) << "the first light set up the darkness";
  const int spotDX = runner.image()->spotDX;
  // The darkness's alpha over a picture point, and the frame's pixel there.
  auto maskAlpha = [&](double x, double y) {
    return mask->get_bitmapData()->getPixel32(static_cast<int>(x) + spotDX, static_cast<int>(y)) >> 24;
  };
  auto pixel = [&](double x, double y) {
    const Point at = world->localToGlobal({x, y});
    return frame->getPixel32(static_cast<int>(at.x), static_cast<int>(at.y));
  };

  // The pixels of a picture rectangle that show a picture's colours
  // through the darkness above them.
  auto countShowing = [&](const platform::display::Rectangle& area,
                          const hud::test::capture::ArtPalette& art) {
    int shown = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y) {
      for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
        if (hud::test::capture::inPalette(undarkened(pixel(x, y), maskAlpha(x, y)), art)) ++shown;
      }
    }
    return shown;
  };
  // Away from the lights, on the road of the top-left corner.
  EXPECT_EQ(maskAlpha(6, 26), 0xCCu);
  // The ground's own colours show there once the darkness is taken off, and
  // the picture is as dark as that darkness makes it.
  const platform::display::Rectangle road{2, 22, 8, 8};
  const auto ground = hud::test::capture::artPalette(artEntry("MapGround"));
  const int roadPixels = static_cast<int>(road.width * road.height);
  EXPECT_GT(countShowing(road, ground), roadPixels * 3 / 4) << "the road under the darkness";
  int brightest = 0;
  for (int y = 22; y < 30; ++y)
    for (int x = 2; x < 10; ++x)
      for (int shift : {16, 8, 0})
        brightest = std::max(brightest, static_cast<int>((pixel(x, y) >> shift) & 0xFF));
  EXPECT_LE(brightest, 0xFF - 0xCC + 4) << "darkness";
  // The cave's light: its centre (19, 11) is fully lit, its floor shows
  // unshaded under the warm glow the light lays on it.
  EXPECT_EQ(maskAlpha(19 * 32, 11 * 32), 0u);
  const auto glow = runner.image()->glowBitmap;
  ASSERT_TRUE(glow) << "the lights' glow";
  auto glowAt = [&](double x, double y) {
    return glow->get_bitmapData()->getPixel32(static_cast<int>(x) + spotDX, static_cast<int>(y));
  };
  EXPECT_GT(glowAt(19 * 32, 11 * 32) >> 24, 0u) << "the cave's light is warm";
  const auto caveFloor = hud::test::capture::artPalette(artEntry("MapCaveBase"));
  int floorShown = 0;
  for (int y = 11 * 32 - 6; y < 11 * 32 + 2; ++y)
    for (int x = 19 * 32 + 8; x < 19 * 32 + 16; ++x)
      floorShown += hud::test::capture::inPalette(unglowed(pixel(x, y), glowAt(x, y)), caveFloor);
  EXPECT_GT(floorShown, 48) << "cave floor";

  // The gold message's icon, above the spot of the kill.
  const auto messages =
      std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(mapView.getLayer("message"));
  ASSERT_TRUE(messages);
  ASSERT_GE(messages->get_numChildren(), 1);
  const auto message = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(
      messages->getChildAt(messages->get_numChildren() - 1));
  ASSERT_TRUE(message);
  EXPECT_DOUBLE_EQ(message->get_x(), killSpot->get_x());
  EXPECT_LT(message->get_y(), killSpot->get_y()) << "risen above its spot";
  const auto icon = message->getChildAt(0);
  const platform::display::Rectangle iconArea = icon->getBounds(world.get());
  EXPECT_LT(iconArea.y + iconArea.height / 2, killSpot->get_y());
  EXPECT_NEAR(iconArea.x + iconArea.width / 2, killSpot->get_x(), 1) << "centred on the spot";
  // Gold shows there, and nowhere else near the spot.
  // The coin's bright gold tones (its outline and shade are earth-like and
  // would match the road below it).
  hud::test::capture::ArtPalette gold;
  for (const std::uint32_t colour : hud::test::capture::artPalette(artEntry("GoldDropClass"))) {
    const int r = static_cast<int>(colour >> 16), b = static_cast<int>(colour & 0xF);
    if (r >= 0xB && r - b >= 6) gold.insert(colour);
  }
  ASSERT_FALSE(gold.empty());
  EXPECT_GE(countShowing(iconArea, gold), 8) << "the gold icon is drawn there";
  EXPECT_EQ(countShowing({iconArea.x, killSpot->get_y(), iconArea.width, iconArea.height}, gold), 0)
      << "and not below its spot";

  // The meteor at (96, 128), in the dark, drawn over the ground and the
  // holy places there.
  EXPECT_EQ(maskAlpha(96, 128), 0xCCu);
  // Its fiery tones (its rock's dark ones would match the night ground)
  // show in its picture, which hangs from its point: three ticks after the
  // cast the rock still falls toward the point from the upper right, its
  // tail behind it.
  hud::test::capture::ArtPalette fire;
  for (const std::uint32_t colour : hud::test::capture::artPalette(artEntry("GFX_Meteor"))) {
    const int r = static_cast<int>(colour >> 16), g = static_cast<int>((colour >> 8) & 0xF),
              b = static_cast<int>(colour & 0xF);
    if (r >= 0xC && r - b >= 6 && g >= 4) fire.insert(colour);
  }
  ASSERT_FALSE(fire.empty());
  const tools::atlasgen::ArtEntry meteor = artEntry("GFX_Meteor");
  const platform::display::Rectangle picture{96 - meteor.anchorX, std::max(0.0, 128 - meteor.anchorY),
                                             double(meteor.width), double(meteor.height)};
  EXPECT_GE(countShowing(picture, fire), 40) << "the meteor is on top";
}

}  // namespace
}  // namespace mission::test::capture
