// The building, item and wall views drawn headless by the game's visual
// manager over the generated atlases, kept in the build tree for a look
// (tests/artifacts/buildingviews.png) and probed: an academy with its three
// capture icons under it and the gold highlighter, a gold coin in mid-drop
// beside an egg with its pointing hand, a wall at its seventh damage frame,
// and an elevator with its door open, both read off against the atlas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BuildingWorld.h"
#include "actorview/BuildingView.h"
#include "actorview/ElevatorView.h"
#include "actorview/ItemView.h"
#include "actorview/ObstacleView.h"
#include "actorview/ViewCapture.h"
#include "actorview/ViewConstruction.h"
#include "platform/display/BitmapData.h"
#include "render/HeadlessLayerScene.h"
#include "render/RenderFixtures.h"
#include "veltmark/core/parameter/Parameter.h"

namespace actorview {
namespace {

class BuildingViewCapture : public testing::BuildingWorldTest, protected render::test::HeadlessLayerScene {
 protected:
  // The atlas of the dwarves' levels, where the elevator stands.
  void SetUp() override { ASSERT_TRUE(buildScene("object_d")); }
  void TearDown() override {
    for (const auto& view : disposables) view->dispose();
    disposeScene();
  }

  // The share of pixels of the box brighter than the black ground.
  static double lit(const platform::display::BitmapData& frame, int x0, int y0, int x1, int y1) {
    int hits = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t pixel = frame.getPixel32(x, y);
        hits += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) > 90;
      }
    }
    return double(hits) / double((x1 - x0) * (y1 - y0));
  }
  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  std::vector<std::shared_ptr<veltmark::core::IVltDisposable>> disposables;
};

TEST_F(BuildingViewCapture, BuildingsItemsAWallAndAnOpenElevatorLookAsTheirStateSays) {
  const ViewManagerPtr views = HeadlessLayerScene::manager;
  auto objects = createSpriteOf(*views);
  auto topIcons = createSpriteOf(*views);
  layer->addChild(objects);
  layer->addChild(topIcons);
  disposables.push_back(objects);
  disposables.push_back(topIcons);

  // An academy on tile (4, 8) that the player can seize for gold now.
  auto academy = createView<BuildingView>(views, makeBuilding("academy", 4, 8));
  academy->addToViewContainer(*objects, *topIcons);
  academy->synchronizePosition();
  academy->updateHP(true, veltmark::tdengine::GameResource::GOLD);
  disposables.push_back(academy);

  // A gold coin on (9, 7), three ticks into its fall, and an egg on (11, 7).
  auto coin = createView<ItemView>(views, makeItem("goldCoin", 9, 7));
  coin->createDrop(coin->getItem());
  for (int tick = 0; tick < 3; ++tick) coin->process(STEP);
  auto egg = createView<ItemView>(views, makeItem("archDruidEgg2", 11, 7));
  egg->process(STEP);
  for (const auto& item : {coin, egg}) {
    objects->addChild(item->get_image());
    disposables.push_back(item);
  }

  // A wall on (14, 7) at 40 of 100, at the atlas's own resolution so that its
  // picture lands pixel for pixel.
  auto wallActor = make<veltmark::tdengine::Obstacle>("obstacle", "wall", 14, 7);
  wallActor->getParameter("durability")->set_value(40);
  auto wall = createView<ObstacleView>(views, wallActor);
  wall->get_image()->set_scaleX(2);
  wall->get_image()->set_scaleY(2);
  objects->addChild(wall->get_image());
  wall->process(STEP);
  disposables.push_back(wall);

  // An elevator on (18, 8) whose door has opened; its picture doubled too.
  auto elevatorActor = makeBuilding("elevator", 18, 8);
  auto elevator = createView<ElevatorView>(views, elevatorActor);
  elevator->addToViewContainer(*objects, *topIcons);
  elevator->synchronizePosition();
  // Nothing to seize at the elevator now.
  elevator->updateHP(false, veltmark::tdengine::GameResource::MANA);
  elevator->get_imageBuilding()->set_scaleX(2);
  elevator->get_imageBuilding()->set_scaleY(2);
  elevatorActor->signalStartSpawn.dispatch(elevatorActor.get());
  auto* door = asAnimation(elevator->get_imageBuilding().get());
  for (int tick = 0; tick < 200 && elevator->state != ElevatorState::openWait; ++tick) {
    door->process(STEP);
    elevator->process(STEP);
  }
  ASSERT_EQ(elevator->state, ElevatorState::openWait);
  disposables.push_back(elevator);

  layer->process(STEP);
  layer->processRender(*HeadlessLayerScene::manager);
  stage->step();
  const auto frame = stage->capture();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(view_capture::keepPng(*frame, "buildingviews.png"));

  // The academy: its picture stands on its point; the icons, gold, mana,
  // gold, lie in a row under it, 20 pixels down, 12 apart.
  const int ax = 4 * 32, ay = 8 * 32;
  const view_capture::ArtPalette gold = view_capture::paletteOverBlack("StructureIconGoldClass");
  const view_capture::ArtPalette mana = view_capture::paletteOverBlack("StructureIconManaClass");
  EXPECT_GT(view_capture::artShare(*frame, ax - 20, ay - 20, ax + 20, ay - 4,
                                   view_capture::objectPalette("BUILDING_Academy")),
            0.3)
      << "the picture above the point";
  const int iconY = ay + 20;
  // The share of an icon's box, 9 pixels square about its point, that shows
  // the palette.
  auto icon = [&](int x, const view_capture::ArtPalette& palette) {
    return view_capture::artShare(*frame, x - 5, iconY - 5, x + 4, iconY + 4, palette);
  };
  EXPECT_GT(icon(ax - 12, gold), 0.2);
  EXPECT_GT(icon(ax, mana), 0.2);
  EXPECT_GT(icon(ax + 12, gold), 0.2);
  const view_capture::ArtPalette goldOnly = view_capture::onlyIn(gold, {mana});
  const view_capture::ArtPalette manaOnly = view_capture::onlyIn(mana, {gold});
  ASSERT_FALSE(goldOnly.empty() || manaOnly.empty());
  EXPECT_EQ(icon(ax - 12, manaOnly) + icon(ax, goldOnly) + icon(ax + 12, manaOnly), 0);
  // The gold highlighter a tile to the right and a third of a tile up; no
  // mana highlighter anywhere near.
  const view_capture::ArtPalette goldBlink = view_capture::paletteOverBlack("StructureIconGoldBlinkClass");
  EXPECT_GT(view_capture::artShare(*frame, ax + 32 - 4, ay - 11 - 4, ax + 32 + 4, ay - 11 + 4, goldBlink),
            0.5);
  // Colours of the mana highlighter that neither the academy nor the gold
  // highlighter has.
  const view_capture::ArtPalette manaBlink =
      view_capture::onlyIn(view_capture::paletteOverBlack("StructureIconManaBlinkClass"),
                           {goldBlink, view_capture::paletteOverBlack("BUILDING_Academy")});
  ASSERT_FALSE(manaBlink.empty());
  EXPECT_EQ(view_capture::artShare(*frame, ax, ay - 40, ax + 64, ay + 10, manaBlink), 0);

  // The coin is still well above its place (y 224); the egg lies on its
  // place with the hand over it.
  const int coinX = 9 * 32, eggX = 11 * 32, placeY = 7 * 32;
  const int coinY = static_cast<int>(coin->get_image()->get_y());
  EXPECT_LT(coinY, placeY - 20) << "mid-drop";
  EXPECT_GT(lit(*frame, coinX - 6, coinY - 6, coinX + 6, coinY + 6), 0.6);
  EXPECT_EQ(lit(*frame, coinX - 6, placeY - 6, coinX + 6, placeY + 6), 0);
  EXPECT_GT(lit(*frame, eggX - 6, placeY - 6, eggX + 6, placeY + 6), 0.6);
  const std::uint32_t hand = view_capture::ruleColour("ITEM_PromptHand");
  EXPECT_GT(view_capture::share(*frame, eggX - 4, placeY - 22, eggX + 4, placeY - 14, hand, 30), 0.2)
      << "the hand above the egg";
  EXPECT_EQ(view_capture::share(*frame, coinX - 4, coinY - 26, coinX + 4, coinY - 13, hand, 30), 0)
      << "no hand over a coin";

  // The wall shows, pixel for pixel, frame 7 of its 11 (each breaks it more).
  const int wallX = 14 * 32;
  const view_capture::Look wallLook = view_capture::closestLook(*frame, {"WallObstacleClass"}, wallX, placeY);
  EXPECT_EQ(wallLook.frame, 6) << wallLook;
  EXPECT_FALSE(wallLook.mirrored) << wallLook;
  EXPECT_LT(wallLook.unlikeness, 4) << wallLook;

  // The elevator shows, pixel for pixel, frame 90 of its 96, its door open:
  // unlike the closed door of its first frame.
  const int ex = 18 * 32, ey = 8 * 32;
  const atlas_reader::Atlas& dwarves = view_capture::missionAtlas("object_d");
  const view_capture::Look elevatorLook =
      view_capture::closestLook(*frame, {"BuildingElevator"}, ex, ey, 1, dwarves);
  EXPECT_LT(elevatorLook.unlikeness, 4) << elevatorLook;
  EXPECT_FALSE(elevatorLook.mirrored) << elevatorLook;
  const atlas_reader::Picture open = atlas_reader::framePicture(dwarves, "BuildingElevator", 89);
  const atlas_reader::Picture closed = atlas_reader::framePicture(dwarves, "BuildingElevator", 0);
  EXPECT_LT(view_capture::unlikeness(*frame, open, ex, ey, false), elevatorLook.unlikeness + 1)
      << elevatorLook;
  EXPECT_GT(view_capture::unlikeness(*frame, closed, ex, ey, false), 20) << "the door open";
}

}  // namespace
}  // namespace actorview
