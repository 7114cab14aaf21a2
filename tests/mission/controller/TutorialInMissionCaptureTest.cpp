// The first mission's build and attack lessons on the shipped first level,
// played through the controller by the headless runner, with the tutorial's
// signals dispatched where the mission screen dispatches them. Kept in the
// build tree (tests/artifacts/tutorial-mission-*.png) and probed: the blue
// markers on their spots, the panels at their records' points, the refused
// next wave, and nothing where a marker or panel has gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/LayoutTables.h"
#include "hud/HudCapture.h"
#include "mission/controller/MissionApp.h"
#include "mission/controller/MissionRunner.h"
#include "mission/mapview/MapView.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderLayerNME.h"
#include "support/JoinPath.h"
#include "tutorial/PanelProbe.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/steps/TutorialMission1BuildHere.h"
#include "tutorial/steps/TutorialStep.h"
#include "tutorial/steps/TutorialSteps.h"
#include "tutorial/steps/TutorialView.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/TowerDefenseWorld.h"
#include "veltmark/tdengine/actor/Tower.h"

namespace mission::test::tutorial_capture {
namespace {

namespace fs = std::filesystem;
using platform::display::Point;

// The game's own definition files, level 1 and its waves.
class ShippedDataManager : public FixtureDataManager {
 public:
  static std::shared_ptr<veltmark::xml::XmlDocument> shipped(const std::string& file) {
    std::string error;
    auto document =
        veltmark::xml::XmlDocument::load(test_support::joinPath(VELTMARK_DEFS_DIR, "/", file), &error);
    if (!document) throw std::runtime_error(file + ": " + error);
    return document;
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createMapDefinition() override {
    return shipped("MapDefinition.xml");
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createActorsMapObjects() override {
    return shipped("ActorsMapObjects.xml");
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createSpawnerDefs() override {
    return shipped("SpawnerDefs.xml");
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createActorsDb() override { return shipped("Actors.xml"); }
  std::shared_ptr<veltmark::xml::XmlDocument> createSpellsDb() override { return shipped("Spells.xml"); }
  std::shared_ptr<veltmark::xml::XmlDocument> createMissionSettings() override {
    return shipped("MissionSettings.xml");
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createMapViewSettings() override {
    return shipped("MapViewSettings.xml");
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createMap(int level) override {
    return level == 1 ? shipped("maps/Map_1.xml") : nullptr;
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createUnitSpawner(int level) override {
    return level == 1 ? shipped("maps/Enemies_1.xml") : nullptr;
  }
};

namespace probe = ::tutorial::test::panel;

// A marker is a see-through wash in corner brackets, which show its
// colours over any ground: the largest share of a small square at one of
// the corners of the tile about a stage point that shows them.
double markerShare(const platform::display::BitmapData& frame, Point at) {
  static const auto marker = hud::test::capture::artPaletteOf("object", "TileMarkerBlueClass");
  const double reach = MapView::MAP_TILE_SIDE / 2 - 3;
  double best = 0;
  for (const double dx : {-reach, reach})
    for (const double dy : {-reach, reach})
      best = std::max(best, hud::test::capture::shareOfArt(
                                frame, hud::test::capture::boxAround({at.x + dx, at.y + dy}, 3), marker));
  return best;
}

Point same(const Point& point) { return point; }

// A point of a panel's art that no text covers (its lower left corner).
Point backSpot(const ::tutorial::TutorialView& view) {
  const auto art = view.imageTutorView->getChildAt(0);
  const auto bounds = art->getBounds(view.imageTutorView.get());
  return view.imageTutorView->localToGlobal({bounds.x + 10, bounds.y + bounds.height - 8});
}

TEST(TutorialInMission, BuildHereMarkersLockAndStartBattle) {
  data::registerLayoutTables();
  ::tutorial::installTutorialSteps();
  auto tutorial = veltmark::core::create<::tutorial::TutorialManager>(nullptr);
  // The map's and skills' steps done; the letter and spell steps wait.
  tutorial->deserializeMap(nlohmann::json{{"showed", {1, 2, 3, 4, 5, 7}}});
  tutorial->registerTutorials();
  const auto panel = [&](std::int32_t id) {
    const auto step = std::dynamic_pointer_cast<::tutorial::TutorialStep>(tutorial->getTutorial(id));
    return step ? step->get_tutorialView() : nullptr;
  };

  MissionRunnerOptions options;
  options.levelIndex = 0;
  options.dataManager = std::make_shared<ShippedDataManager>();
  options.assets = std::make_shared<render::test::FolderAssetLibrary>(VELTMARK_ART_DIR);
  options.tutorial = tutorial;
  // The campaign map's start of level 1, before the mission is made.
  tutorial->signalMapPlayLevel.dispatch(1, true);
  {
    MissionRunner runner(options);
    platform::display::StageOptions stageOptions;
    stageOptions.headless = true;
    const auto stage = platform::display::Stage::create(stageOptions);
    stage->root()->addChild(runner.visualManager()->root);
    MissionApp& app = runner.app();
    Mission& mission = runner.mission();
    const auto world = app.mapView->image;

    // What the mission screen forwards: the towers built with the number
    // standing (the controller's tower signal, here the mission's own with
    // a count, as nothing is sold) and the world's attacks.
    std::int32_t standing = 0;
    mission.signalTowerPlacedOnMap.addSlot(
        veltmark::signal::VltSlot<veltmark::tdengine::Tower*>::closure([&](veltmark::tdengine::Tower* tower) {
          tutorial->signalMissionTowerBuilded.dispatch(
              veltmark::core::sharedAs<veltmark::tdengine::Tower>(tower), ++standing);
        }));
    mission.signalAttackStarted.addSlot(veltmark::signal::VltSlot<int, bool>::closure(
        [&](int wave, bool) { tutorial->signalMissionAttack.dispatch(wave); }));
    tutorial->signalMissionLayer.dispatch(runner.imageHud(), runner.visualManager(),
                                          app.mapView->getLayer("message"));
    // The game steps the manager after the screens in every frame.
    runner.beforeFrame = [&](MissionRunner&) { tutorial->process(MissionRunner::TICK); };

    runner.runTicks(15);
    ASSERT_TRUE(panel(8));
    EXPECT_FALSE(app.canNextAttack()) << "the battle is locked";
    EXPECT_FALSE(runner.forceAttackIfAllowed());
    stage->step();
    const auto build = stage->capture();
    ASSERT_TRUE(build);
    fs::create_directories(VELTMARK_TEST_ARTIFACT_DIR);
    EXPECT_TRUE(
        build->savePng((fs::path(VELTMARK_TEST_ARTIFACT_DIR) / "tutorial-mission-build-here.png").string()));
    const double side = MapView::MAP_TILE_SIDE;
    for (const auto& [x, y] : ::tutorial::TutorialMission1BuildHere::MARKER_POINTS)
      EXPECT_GT(markerShare(*build, world->localToGlobal({x * side, y * side})), 0.2) << x << ", " << y;
    const auto buildSight = probe::sight(*build, *panel(8), same);
    EXPECT_GT(buildSight.share, 0.5) << "the build panel's picture";

    // Three towers on the marked spots: the markers go, "START BATTLE!" comes.
    for (const auto& [x, y] : ::tutorial::TutorialMission1BuildHere::MARKER_POINTS)
      ASSERT_TRUE(mission.buildTower("denTower", static_cast<int>(x) - 1, static_cast<int>(y) - 1))
          << x << ", " << y;
    runner.runTicks(16);
    EXPECT_TRUE(tutorial->checkShowed(8));
    ASSERT_TRUE(panel(9));
    EXPECT_TRUE(app.canNextAttack()) << "unlocked with step 8";
    stage->step();
    const auto battle = stage->capture();
    ASSERT_TRUE(battle);
    EXPECT_TRUE(battle->savePng(
        (fs::path(VELTMARK_TEST_ARTIFACT_DIR) / "tutorial-mission-start-battle.png").string()));
    const Point battleSpot = backSpot(*panel(9));
    EXPECT_GT(battleSpot.x, 512) << "near the lower right";
    EXPECT_GT(battleSpot.y, 384);
    const auto battleSight = probe::sight(*battle, *panel(9), same);
    EXPECT_GT(battleSight.share, 0.5) << "the battle panel's picture";
    EXPECT_FALSE(probe::stillShows(*battle, buildSight)) << "the build panel has gone";
    for (const auto& [x, y] : ::tutorial::TutorialMission1BuildHere::MARKER_POINTS)
      EXPECT_LT(markerShare(*battle, world->localToGlobal({x * side, y * side})), 0.05)
          << "the marker has gone";

    // The attack: the panel shrinks away and step 9 completes.
    int attacks = 0;
    mission.signalAttackStarted.addSlot(
        veltmark::signal::VltSlot<int, bool>::closure([&](int, bool) { ++attacks; }));
    ASSERT_TRUE(runner.forceAttackIfAllowed());
    // The tip goes with the call; the wave comes a few frames later.
    for (int tick = 0; tick < 90 && (!tutorial->checkShowed(9) || attacks == 0); ++tick) runner.frame();
    EXPECT_GE(attacks, 1);
    EXPECT_TRUE(tutorial->checkShowed(9));
    stage->step();
    const auto attack = stage->capture();
    ASSERT_TRUE(attack);
    EXPECT_TRUE(
        attack->savePng((fs::path(VELTMARK_TEST_ARTIFACT_DIR) / "tutorial-mission-attack.png").string()));
    EXPECT_FALSE(probe::stillShows(*attack, battleSight)) << "the battle panel has gone";
    runner.beforeFrame = nullptr;
  }
  tutorial->dispose();
}

TEST(TutorialInMission, FirstLetterAndNewSpellPanels) {
  data::registerLayoutTables();
  ::tutorial::installTutorialSteps();
  auto tutorial = veltmark::core::create<::tutorial::TutorialManager>(nullptr);
  // The building lesson done: the letter and spell steps alone.
  tutorial->deserializeMap(nlohmann::json{{"showed", {1, 2, 3, 4, 5, 7, 8, 9}}});
  tutorial->registerTutorials();
  const auto panel = [&](std::int32_t id) {
    const auto step = std::dynamic_pointer_cast<::tutorial::TutorialStep>(tutorial->getTutorial(id));
    return step ? step->get_tutorialView() : nullptr;
  };
  MissionRunnerOptions options;
  options.levelIndex = 0;
  options.regim = "night";
  options.dataManager = std::make_shared<ShippedDataManager>();
  options.assets = std::make_shared<render::test::FolderAssetLibrary>(VELTMARK_ART_DIR);
  options.tutorial = tutorial;
  // Level 1 by night counts as by day.
  tutorial->signalMapPlayLevel.dispatch(1, false);
  {
    MissionRunner runner(options);
    platform::display::StageOptions stageOptions;
    stageOptions.headless = true;
    const auto stage = platform::display::Stage::create(stageOptions);
    stage->root()->addChild(runner.visualManager()->root);
    MissionApp& app = runner.app();
    tutorial->signalMissionLayer.dispatch(runner.imageHud(), runner.visualManager(),
                                          app.mapView->getLayer("message"));
    runner.beforeFrame = [&](MissionRunner&) { tutorial->process(MissionRunner::TICK); };
    const auto keep = [&](const std::string& name) {
      stage->step();
      auto frame = stage->capture();
      fs::create_directories(VELTMARK_TEST_ARTIFACT_DIR);
      EXPECT_TRUE(frame && frame->savePng((fs::path(VELTMARK_TEST_ARTIFACT_DIR) / name).string())) << name;
      return frame;
    };

    // The mission's first letter: "CLICK HERE" near the top left.
    tutorial->signalMissionLetter.dispatch("aa11", true);
    runner.runTicks(14);
    ASSERT_TRUE(panel(10));
    // The meteor becomes available: five seconds later "NEW SPELL".
    tutorial->signalMissionNewSpell.dispatch(std::string("meteorSpell"));
    runner.runTicks(140);
    EXPECT_EQ(panel(11), nullptr);
    runner.runTicks(25);
    ASSERT_TRUE(panel(11));
    const auto both = keep("tutorial-mission-letter-and-spell.png");
    ASSERT_TRUE(both);
    const Point letterSpot = backSpot(*panel(10));
    const Point spellSpot = backSpot(*panel(11));
    EXPECT_LT(letterSpot.x, 300);
    EXPECT_LT(letterSpot.y, 200);
    EXPECT_GT(spellSpot.x, 400) << "right of the centre";
    const auto letterSight = probe::sight(*both, *panel(10), same);
    const auto spellSight = probe::sight(*both, *panel(11), same);
    EXPECT_GT(letterSight.share, 0.5) << "the letter panel's picture";
    EXPECT_GT(spellSight.share, 0.5) << "the spell panel's picture";

    // The letter opened and the meteor picked: both shrink away and complete.
    tutorial->signalMissionLetter.dispatch("aa11", false);
    tutorial->signalMissionSpellUse.dispatch(std::string("meteorSpell"));
    runner.runTicks(14);
    EXPECT_TRUE(tutorial->checkShowed(10));
    EXPECT_TRUE(tutorial->checkShowed(11));
    const auto gone = keep("tutorial-mission-letter-and-spell-gone.png");
    ASSERT_TRUE(gone);
    EXPECT_FALSE(probe::stillShows(*gone, letterSight)) << "the letter panel has gone";
    EXPECT_FALSE(probe::stillShows(*gone, spellSight)) << "the spell panel has gone";
    runner.beforeFrame = nullptr;
  }
  tutorial->dispose();
}

}  // namespace
}  // namespace mission::test::tutorial_capture
