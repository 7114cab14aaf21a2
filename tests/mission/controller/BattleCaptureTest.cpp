// Battles as a player sees them, on the shipped levels with the generated
// art: level 6 by day with a tower of each race firing into a wave, a
// champion among the heroes, a meteor falling and the castle seized; level
// 22 at night with its waves in the dark. Each frame is kept among the
// build's test pictures and probed where its pictures stand: a picture is
// there when hiding it changes those pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "actorview/BuildingView.h"
#include "actorview/TowerView.h"
#include "actorview/UnitView.h"
#include "mission/Mission.h"
#include "mission/controller/FieldMission.h"
#include "mission/controller/MissionApp.h"
#include "mission/controller/MissionRunner.h"
#include "mission/mapview/MapView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "veltmark/actor/topdown/TopDownActor.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"

namespace mission::test::capture {
namespace {

namespace fs = std::filesystem;
using platform::display::Point;
using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;

// A shipped level played as itself, drawn on a headless stage.
class Battle {
 public:
  Battle(int level, const char* regim) {
    autoplay::MissionRunnerOptions options = fieldOptions(level - 1);
    options.regim = regim;
    options.seed = 5;
    options.dataManager = std::make_shared<LevelDataManager>(level);
    runner = std::make_unique<autoplay::MissionRunner>(options);
    platform::display::StageOptions stageOptions;
    stageOptions.headless = true;
    stage = platform::display::Stage::create(stageOptions);
    stage->root()->addChild(runner->visualManager()->root);
  }

  MissionApp& app() { return runner->app(); }
  Mission& mission() { return runner->mission(); }

  std::shared_ptr<platform::display::BitmapData> capture() {
    stage->step();
    return stage->capture();
  }
  void keep(const platform::display::BitmapData& frame, const std::string& name) {
    const fs::path artifact = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / name;
    fs::create_directories(artifact.parent_path());
    EXPECT_TRUE(frame.savePng(artifact.string()));
  }

  // The pixels of the picture's box on the stage that change when it is
  // hidden: what it draws there, over and under the rest.
  int drawnBy(const ViewPtr& picture) {
    if (!picture) return 0;
    const auto local = picture->getBounds(nullptr);
    const Point a = picture->localToGlobal({local.x, local.y});
    const Point b = picture->localToGlobal({local.x + local.width, local.y + local.height});
    // The frame again, time standing still: the visual manager renders the
    // layers anew.
    auto redraw = [&] {
      runner->visualManager()->process(autoplay::MissionRunner::TICK);
      return capture();
    };
    const bool shown = picture->get_visible();
    const auto with = redraw();
    picture->set_visible(false);
    const auto without = redraw();
    picture->set_visible(shown);
    int drawn = 0;
    for (int y = std::max(0, static_cast<int>(std::min(a.y, b.y)));
         y < std::min(with->height(), static_cast<int>(std::max(a.y, b.y))); ++y)
      for (int x = std::max(0, static_cast<int>(std::min(a.x, b.x)));
           x < std::min(with->width(), static_cast<int>(std::max(a.x, b.x))); ++x)
        drawn += with->getPixel32(x, y) != without->getPixel32(x, y);
    return drawn;
  }

  std::unique_ptr<autoplay::MissionRunner> runner;
  std::shared_ptr<platform::display::Stage> stage;
};

std::string subNameOf(const veltmark::actor::Actor& actor) { return actor.get_def() ? actor.get_def()->subName : ""; }

TEST(BattleCapture, LevelSixByDayEveryRaceFiresAtAWaveWithAChampionUnderAMeteorBesideTheSeizedCastle) {
  Battle battle(6, "day");
  Mission& mission = battle.mission();
  MissionApp& app = battle.app();
  ASSERT_TRUE(app.processCommand("gold", "100000"));
  ASSERT_TRUE(app.processCommand("mana", "100000"));
  // A tower of each race on the rock either side of the western road.
  const std::shared_ptr<veltmark::tdengine::Tower> towers[] = {mission.buildTower("denTower", 5, 8),
                                                             mission.buildTower("cryptTower", 10, 9),
                                                             mission.buildTower("templeTower", 5, 12)};
  for (const auto& tower : towers) ASSERT_TRUE(tower);
  // The castle by the western road, seized.
  ASSERT_FALSE(app.m_buildingViews.empty());
  veltmark::tdengine::Building* castle = app.m_buildingViews.front().first;
  ASSERT_TRUE(mission.seizeBuilding(castle));

  // The first wave walks in; a champion of the level's own walks among it.
  ASSERT_TRUE(battle.runner->forceAttackIfAllowed());
  std::shared_ptr<veltmark::actor::topdown::TopDownActor> champion;
  bool fired[3] = {false, false, false};
  for (int frame = 0; frame < 30 * 240; ++frame) {
    battle.runner->forceAttackIfAllowed();
    battle.runner->frame();
    if (!champion && app.unitsViews.size() >= 2) {
      champion = std::dynamic_pointer_cast<veltmark::actor::topdown::TopDownActor>(
          mission.createActor("unit", "masterThief"));
      ASSERT_TRUE(champion);
      champion->setPosition(8.5, 10.5, 0);
      champion->set_paused(true);
    }
    for (const auto& [projectile, view] : app.projectilesViews) {
      const std::string kind = subNameOf(*projectile);
      fired[0] = fired[0] || kind.starts_with("den");
      fired[1] = fired[1] || kind.starts_with("crypt");
      fired[2] = fired[2] || kind.starts_with("temple");
    }
    if (champion && fired[0] && fired[1] && fired[2] && !app.projectilesViews.empty() && app.unitsViews.size() >= 4)
      break;
  }
  ASSERT_TRUE(champion) << "no wave came: " << app.unitsViews.size() << " heroes, spawner "
                        << (mission.get_spawner() ? mission.get_spawner()->get_wavesLimit() : -1) << " can " << app.canNextAttack()
                        << " towers " << app.m_towerViews.size() << " shots " << app.projectilesViews.size() << " ticks "
                        << battle.runner->ticks();
  EXPECT_TRUE(fired[0] && fired[1] && fired[2]) << "den " << fired[0] << ", crypt " << fired[1] << ", temple "
                                                 << fired[2];
  // The meteor on the road before the cave, a few frames into its fall.
  ASSERT_TRUE(mission.activateSpell("meteorSpell", 12, 19));
  battle.runner->runTicks(4);

  const auto frame = battle.capture();
  ASSERT_TRUE(frame);
  battle.keep(*frame, "battle_level6_day.png");

  // Every tower, the seized castle, the champion, the heroes walking and
  // the flying shots each draw where they stand.
  for (const auto& [tower, view] : app.m_towerViews) EXPECT_GT(battle.drawnBy(view->get_image()), 150) << "a tower";
  const auto& castleView = app.m_buildingViews.front().second;
  EXPECT_GT(castle->get_seizeStep(), 0);
  EXPECT_GT(battle.drawnBy(castleView->get_imageBuilding()), 600) << "the seized castle";
  const auto championView = app.unitViewOf(dynamic_cast<veltmark::tdengine::Unit*>(champion.get()));
  ASSERT_TRUE(championView);
  EXPECT_GT(battle.drawnBy(championView->get_image()), 60) << "the champion";
  int heroesDrawn = 0;
  for (const auto& [unit, view] : app.unitsViews)
    if (unit != champion.get() && battle.drawnBy(view->get_image()) > 40) ++heroesDrawn;
  EXPECT_GE(heroesDrawn, 2) << "heroes of the wave";
  int shotsDrawn = 0;
  for (const auto& [projectile, view] : app.projectilesViews) shotsDrawn += battle.drawnBy(view) > 4;
  EXPECT_GE(shotsDrawn, 1) << "a shot in flight";
  // The meteor: the newest picture of the blasts layer.
  const auto blasts = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(
      app.mapView->getLayer("blasts"));
  ASSERT_TRUE(blasts && blasts->get_numChildren() > 0);
  EXPECT_GT(battle.drawnBy(blasts->getChildAt(blasts->get_numChildren() - 1)), 100) << "the meteor";
}

TEST(BattleCapture, LevelTwentyTwoAtNightShowsItsWaveInTheDark) {
  Battle battle(22, "night");
  Mission& mission = battle.mission();
  MissionApp& app = battle.app();
  ASSERT_TRUE(app.processCommand("gold", "100000"));
  ASSERT_TRUE(battle.runner->forceAttackIfAllowed());
  for (int frame = 0; frame < 30 * 240 && app.unitsViews.size() < 4; ++frame) {
    battle.runner->forceAttackIfAllowed();
    battle.runner->frame();
  }
  ASSERT_GE(app.unitsViews.size(), 2u) << "the wave is on the map";
  for (int frame = 0; frame < 30 * 3; ++frame) battle.runner->frame();
  (void)mission;

  const auto frame = battle.capture();
  ASSERT_TRUE(frame);
  battle.keep(*frame, "battle_level22_night.png");
  // The night lies over the map: most of the frame is dark...
  int dark = 0;
  for (int y = 0; y < frame->height(); y += 4)
    for (int x = 0; x < frame->width(); x += 4) {
      const std::uint32_t p = frame->getPixel32(x, y);
      dark += std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) < 0x60;
    }
  EXPECT_GT(dark, (frame->width() / 4) * (frame->height() / 4) / 2) << "the night";
  // ...and yet the heroes show in it.
  int heroesDrawn = 0;
  for (const auto& [unit, view] : app.unitsViews) heroesDrawn += battle.drawnBy(view->get_image()) > 20;
  EXPECT_GE(heroesDrawn, 2) << "heroes in the dark";
}

}  // namespace
}  // namespace mission::test::capture
