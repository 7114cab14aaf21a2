// One frame of the field in the middle of a wave, drawn headless by the
// runner's visual manager over the generated atlases with every view block
// live: built towers of the three races (one upgraded to the ballista den
// with its rank badge), walking units with their bars, projectiles, the
// town with its capture icons, the wall, a dropped coin and the floating
// messages of kills. Kept in the build tree for a look
// (tests/artifacts/mission_view_blocks.png) and probed: the ballista's gun
// where the gun stands (and not a second holder offset away), the coin at
// its tile, the bars and projectiles on layers above the objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "actorview/IGunView.h"
#include "actorview/TowerView.h"
#include "actorview/UnitHpBar.h"
#include "actorview/UnitView.h"
#include "atlasgen/ArtCatalogue.h"
#include "ids/IMG_ID.h"
#include "mission/Mission.h"
#include "mission/controller/FieldMission.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Tower.h"

namespace mission::test::capture {
namespace {

namespace fs = std::filesystem;
using platform::display::Point;

// The colour the generated art gives an id in the last levels' atlas.
std::uint32_t artColour(const std::string& id) {
  std::ifstream in(VELTMARK_ART_CATALOGUE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  tools::atlasgen::IdTables tables;
  for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);
  const tools::atlasgen::ArtCatalogue art = tools::atlasgen::parseArtCatalogue(text.str(), tables);
  if (const tools::atlasgen::AtlasSpec* atlas = art.findAtlas(autoplay::missionAtlasOf(23))) {
    for (const auto& entry : atlas->entries) {
      if (entry.id == id) return entry.colour;
    }
  }
  ADD_FAILURE() << "no art for " << id;
  return 0;
}

bool near(std::uint32_t pixel, std::uint32_t rgb, int tolerance) {
  for (int shift : {16, 8, 0}) {
    const int got = static_cast<int>((pixel >> shift) & 0xFF);
    const int want = static_cast<int>((rgb >> shift) & 0xFF);
    if (std::abs(got - want) > tolerance) return false;
  }
  return true;
}

TEST(MissionViewBlocksCapture, AWaveOnTheFieldShowsEveryKindOfViewInItsPlace) {
  MissionRunner runner(fieldOptions(23));
  platform::display::StageOptions stageOptions;
  stageOptions.headless = true;
  const auto stage = platform::display::Stage::create(stageOptions);
  stage->root()->addChild(runner.visualManager()->root);

  MissionApp& app = runner.app();
  Mission& mission = runner.mission();
  // The wave first, then the towers by the road while it walks in.
  ASSERT_TRUE(runner.forceAttackIfAllowed());
  for (int frame = 0; frame < 30 * 90 && app.unitsViews.size() < 3; ++frame) runner.frame();
  ASSERT_GE(app.unitsViews.size(), 1u) << "the wave is on the map";
  ASSERT_TRUE(app.processCommand("gold", "100000"));
  ASSERT_TRUE(mission.buildTower("denTower", 2, 6));
  ASSERT_TRUE(mission.buildTower("cryptTower", 4, 12));
  ASSERT_TRUE(mission.buildTower("templeTower", 9, 12));
  const std::shared_ptr<veltmark::tdengine::Tower> ballista = mission.buildTower("denTower", 14, 6);
  ASSERT_TRUE(ballista);
  for (int branch : {0, 1}) {
    ballista->getParameter("xp")->set_value(1e9);
    ASSERT_TRUE(mission.upgradeTower(ballista.get(), branch));
  }
  const auto coin =
      std::dynamic_pointer_cast<veltmark::tdengine::Item>(mission.createActor("item", "goldCoin"));
  ASSERT_TRUE(coin);
  coin->setPosition(16.5, 4.5, 0);
  for (int frame = 0; frame < 30 * 5; ++frame) {
    runner.frame();
    if (!app.projectilesViews.empty() && frame > 30) break;
  }

  stage->step();
  const auto frame = stage->capture();
  ASSERT_TRUE(frame);
  const fs::path artifact = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / "mission_view_blocks.png";
  fs::create_directories(artifact.parent_path());
  EXPECT_TRUE(frame->savePng(artifact.string()));

  const auto world = app.mapView->image;
  const double side = MapView::MAP_TILE_SIDE;
  // Pixels of a square of the map picture, centred on a point, that show rgb.
  auto countShowing = [&](double cx, double cy, int half, std::uint32_t rgb) {
    int shown = 0;
    for (int dy = -half; dy <= half; ++dy) {
      for (int dx = -half; dx <= half; ++dx) {
        const Point at = world->localToGlobal({cx + dx, cy + dy});
        if (near(frame->getPixel32(static_cast<int>(at.x), static_cast<int>(at.y)), rgb, 10)) ++shown;
      }
    }
    return shown;
  };

  // The ballista's gun: at its own point, not a holder's offset away from it.
  std::shared_ptr<actorview::IGunView> gunView;
  veltmark::tdengine::Gun* gun = nullptr;
  for (const auto& [held, view] : app.m_gunViews) {
    if (held->get_parent().get() == ballista.get() && view && view->get_image()) {
      gun = held;
      gunView = view;
    }
  }
  ASSERT_TRUE(gun);
  const std::uint32_t gunColour = artColour(ids::IMG_ID::GunBallistaDen);
  const double gunX = side * gun->xGlobal;
  const double gunY = side * (gun->yGlobal - gun->zGlobal);
  EXPECT_GE(countShowing(gunX, gunY, 6, gunColour), 20) << "the gun is drawn at its point";
  EXPECT_EQ(countShowing(2 * gunX, 2 * gunY, 6, gunColour), 0) << "and not once more a holder away";

  // The coin lies at its tile.
  EXPECT_GE(countShowing(16.5 * side, 4.5 * side, 5, artColour(ids::IMG_ID::ItemGoldCoin)), 8);

  // Bars and gem rows on "message", projectiles on "projectiles": both
  // stand above "objects" in the map picture.
  auto indexOf = [&](const char* name) {
    const auto container = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(world);
    return container ? container->getChildIndex(app.mapView->getLayer(name).get()) : -1;
  };
  EXPECT_GT(indexOf("message"), indexOf("objects"));
  EXPECT_GT(indexOf("projectiles"), indexOf("objects"));
  for (const auto& [unit, view] : app.unitsViews) {
    EXPECT_EQ(view->get_hpBar()->get_image()->get_parent(), app.mapView->getLayer("message").get());
  }
}

}  // namespace
}  // namespace mission::test::capture
