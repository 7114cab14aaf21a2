// The controller's view blocks on the fixture level: every unit gets its
// view with its pictures on their layers and is counted once, gems show
// still or animated, a cleared forest plays its cut-out, items drop, count
// their badge metrics and activate, stand-alone guns lie on their layers,
// projectiles turn and beams stretch, and disposal leaves no view behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "actorview/BuildingView.h"
#include "actorview/IGunView.h"
#include "actorview/ItemView.h"
#include "actorview/ObstacleView.h"
#include "actorview/TowerView.h"
#include "actorview/UnitHpBar.h"
#include "actorview/UnitView.h"
#include "badges/Badges.h"
#include "mission/controller/MissionAppFixture.h"
#include "mission/controller/MissionRunner.h"
#include "mission/stats/MissionStats.h"
#include "veltmark/metrics/Metric.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Obstacle.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/GemObject.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace mission::test {
namespace {

using veltmark::graphic::VltViewObject;
using veltmark::signal::VltSlot;
using veltmark::tdengine::Unit;

// Turns the raw pointers kept in the controller's view lists into owning ones. A test that
// disposes an actor, or the whole controller, takes one first, so the object can still be asked
// for its state afterwards.
template <class T>
std::shared_ptr<T> sharedAs(T* object) {
  return veltmark::core::sharedAs<T>(object);
}

// The fixture level played by the runner, the first wave called at once.
class UnitRun {
 public:
  // The options are filled in before the runner is made, because the runner is constructed from
  // them.
  UnitRun() {
    MissionRunnerOptions options;
    options.levelIndex = 23;
    playFixture(options, VELTMARK_ART_DIR);
    runner = std::make_unique<MissionRunner>(options);
  }
  // Ticks until n units stand on the map; answers them.
  std::vector<Unit*> unitsOnMap(std::size_t n) {
    runner->forceAttackIfAllowed();
    // The limit is 30 * 90 = 2700 frames, so a wave that never arrives ends the loop instead of
    // hanging the test. The answer can then hold fewer than n units, or more when several enter in
    // one frame, so a caller that needs n checks the size itself.
    for (int i = 0; i < 30 * 90 && app().unitsViews.size() < n; ++i) runner->frame();
    std::vector<Unit*> units;
    for (const auto& [unit, view] : app().unitsViews) units.push_back(unit);
    return units;
  }
  MissionApp& app() { return runner->app(); }
  veltmark::graphic::VltViewObjectContainer* layer(const char* name) {
    return dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(app().mapView->getLayer(name).get());
  }
  // Compares the direct parent, so a picture nested in another container of that layer does not
  // count as lying on it.
  bool onLayer(const VltViewObject* picture, const char* name) {
    return picture != nullptr && picture->get_parent() == layer(name);
  }
  // Held by pointer because the constructor has to prepare the options first. References and raw
  // pointers taken through app() depend on this runner, so the UnitRun must outlive their use.
  std::unique_ptr<MissionRunner> runner;
};

// Drives a controller from the shared fixture instead of a full runner. Tests can send a signal or
// call a single block's process method by hand, then compare the pictures, the names the manager
// recorded and the badge metrics with exact numbers.
class ViewBlocksTest : public MissionAppTest {
 public:
  // Calls the first wave and ticks until n units stand on the map.
  std::vector<Unit*> unitsOnMap(std::size_t n) {
    controller->startForceAttack();
    for (int i = 0; i < 30 * 60 && controller->unitsViews.size() < n; ++i) tick();

    std::vector<Unit*> units;
    for (const auto& [unit, view] : controller->unitsViews) units.push_back(unit);
    return units;
  }

  // The last level: the campaign has introduced every drop by then.
  MissionApp& buildLate() { return build(LATE_LEVEL); }
  // Level indices start at zero while the metric names count from one: index 18 goes with
  // METRIC_LEVEL_19_CHEST_COUNT, so 23 is the twenty-fourth level.
  static constexpr std::int32_t LATE_LEVEL = 23;

  bool onLayer(const VltViewObject* picture, const std::string& name) {
    return picture != nullptr && picture->get_parent() == &layer(name);
  }

  // Answers the present total, which need not start at zero. Tests read it before the action and
  // compare the difference.
  double metric(const char* name) { return badges->getMetric(name)->get_value(); }
};

TEST(ViewBlocksRun, EveryUnitHasOneViewWithItsPicturesOnTheirLayersAndIsCountedOnce) {
  UnitRun run;
  MissionApp* controller = &run.app();
  int created = 0;
  // Connected before the first wave is called, so that no unit of the wave is missed by the count.
  controller->mission->signalEnemyCreated.addSlot(VltSlot<Unit*>::closure([&created](Unit*) { ++created; }));
  const std::vector<Unit*> units = run.unitsOnMap(2);
  ASSERT_GE(units.size(), 2u);

  for (Unit* unit : units) {
    const auto view = controller->unitViewOf(unit);
    ASSERT_TRUE(view);
    EXPECT_TRUE(run.onLayer(view->get_image().get(), "objects"));
    EXPECT_TRUE(run.onLayer(view->get_hpBar()->get_image().get(), "message"));
    EXPECT_TRUE(run.onLayer(view->get_shieldBar()->get_image().get(), "message"));
    EXPECT_TRUE(run.onLayer(view->get_gemHolder().get(), "message"));
    // A unit may have no shadow, so its layer is checked only when there is one.
    if (view->get_shadow()) {
      EXPECT_TRUE(run.onLayer(view->get_shadow().get(), "shadows"));
    }
    // Synchronised after its step: at the unit's map point.
    EXPECT_DOUBLE_EQ(view->get_image()->get_x(), MapView::MAP_TILE_SIDE * unit->xGlobal);
  }
  const MissionStats& stats = *controller->mission->get_missionStats();
  // The number of enemies met is read from the maximum of each parameter, not from its current
  // value. A unit falls under one of the three kinds, so the three maxima together must equal the
  // creations counted by the slot; a unit counted twice would make the sum larger.
  const double counted =
      stats.enemies->def->maxValue + stats.champions->def->maxValue + stats.bosses->def->maxValue;
  EXPECT_EQ(counted, created);
}

TEST(ViewBlocksRun, AWalkedOutUnitsViewGoesAtOnceAndTheUnitsLaterDisposalChangesNothing) {
  UnitRun run;
  MissionApp* controller = &run.app();
  const std::vector<Unit*> units = run.unitsOnMap(2);
  ASSERT_GE(units.size(), 2u);
  // The unit and its view are both held here, since the controller drops its entry on the walk-out
  // and the test still has to examine and dispose them.
  const auto leaving = sharedAs(units[0]);
  const auto view = controller->unitViewOf(leaving.get());
  ASSERT_TRUE(view);
  const std::size_t before = controller->unitsViews.size();

  // The signal is sent by hand, so the removal is tested without walking the unit along the road.
  // The unit itself is not yet disposed at this point.
  leaving->signalWalkedOut.dispatch(leaving.get());
  EXPECT_TRUE(view->get_disposed());
  EXPECT_FALSE(controller->unitViewOf(leaving.get()));
  EXPECT_EQ(controller->unitsViews.size(), before - 1);
  EXPECT_EQ(view->get_image()->get_parent(), nullptr);

  // The view is already gone, so this second removal must find nothing to take out. The count
  // stays at before - 1 and does not fall again.
  leaving->dispose();
  EXPECT_EQ(controller->unitsViews.size(), before - 1);
  // One more frame has to run through with the unit disposed and its view gone.
  run.runner->frame();
}

TEST_F(ViewBlocksTest, AGemShowsAnimatedAtHomeAndStillWhereAHeroDroppedIt) {
  buildLate();
  const auto& map = *controller->mission->get_map();
  std::shared_ptr<veltmark::tdengine::map::GemObject> gem2;
  for (const auto& gem : map.get_gems()) {
    if (gem->number == 2) gem2 = gem;
  }
  ASSERT_TRUE(gem2);
  // The manager records the names of the clips it was asked for, so finding this one proves the
  // gem at home was given the animated picture.
  EXPECT_NE(std::find(manager->animations.begin(), manager->animations.end(), "Clip_Gem_2"),
            manager->animations.end());
  EXPECT_EQ(controller->m_gemViews.size(), map.get_gems().size());

  // Carried off and dropped on the road.
  controller->mission->get_map()->signalGemRemoved.dispatch(gem2);
  EXPECT_EQ(controller->m_gemViews.size(), map.get_gems().size() - 1);
  // Both the flag and the position are set before the gem is announced again, because the still
  // picture checked below is chosen while the added signal is handled.
  gem2->touched = true;
  gem2->setPosition(8.5, 6.25);
  controller->mission->get_map()->signalGemAdded.dispatch(gem2);
  EXPECT_EQ(std::count(manager->bitmaps.begin(), manager->bitmaps.end(), "Clip_Gem_Dropped_2"), 1);
  // The block is run once by hand to bring the picture to the gem's position: 8.5 * 32 = 272
  // across and 6.25 * 32 = 200 down. The gem added last is at the back of the list.
  controller->processGemBlock(TICK);
  const VltViewObject& picture = *controller->m_gemViews.back().second;
  EXPECT_TRUE(onLayer(&picture, "gems"));
  EXPECT_DOUBLE_EQ(picture.get_x(), 8.5 * 32);
  EXPECT_DOUBLE_EQ(picture.get_y(), 6.25 * 32);
}

TEST_F(ViewBlocksTest, ACutForestPlaysItsCutOutAtTheTileCornerAndOtherObjectsNothing) {
  buildLate();
  std::shared_ptr<const veltmark::tdengine::map::MapObjectDefinition> forest;
  std::shared_ptr<const veltmark::tdengine::map::MapObjectDefinition> other;
  // Just the definitions are borrowed from the level's objects. The test then makes objects of its
  // own from them, so the map itself is left as it was.
  for (const auto& object : controller->mission->get_map()->objects) {
    if (object->def->id == "forestPlot") {
      forest = object->def;
    } else {
      other = object->def;
    }
  }
  ASSERT_TRUE(forest && other);
  const int blastsBefore = layer("blasts").get_numChildren();

  auto plot = std::make_shared<veltmark::tdengine::map::MapObject>(forest);
  plot->col = 4;
  plot->row = 6;
  controller->onMapObjectRemoved(plot);
  ASSERT_EQ(layer("blasts").get_numChildren(), blastsBefore + 1);
  EXPECT_EQ(std::count(manager->animations.begin(), manager->animations.end(), "GFX_CutOut_Tree"), 1);
  // Children are appended, so the old child count is the index of the new effect. For column 4 and
  // row 6 it stands at (4 + 1) * 32 = 160 and (6 + 1) * 32 = 224, the tile's far corner and not
  // its origin.
  const auto effect = layer("blasts").getChildAt(blastsBefore);
  EXPECT_DOUBLE_EQ(effect->get_x(), 160);
  EXPECT_DOUBLE_EQ(effect->get_y(), 224);

  auto stone = std::make_shared<veltmark::tdengine::map::MapObject>(other);
  controller->onMapObjectRemoved(stone);
  EXPECT_EQ(layer("blasts").get_numChildren(), blastsBefore + 1);
}

TEST_F(ViewBlocksTest, APickedUpCoinCountsItsGoldAndItselfBeforeItIsActivated) {
  buildLate();
  const double gold = metric("METRIC_GOLD_PICKED_UP");
  const double coins = metric("METRIC_GOLD_COIN_PICKED_UP");
  const auto coin = std::dynamic_pointer_cast<veltmark::tdengine::Item>(
      controller->mission->createActor("item", "goldCoin"));
  ASSERT_TRUE(coin);
  // The level starts with no items lying about, so the coin's entry is the single one and index 0
  // is certain to be it.
  ASSERT_EQ(controller->itemsViews.size(), 1u);
  const auto entry = std::dynamic_pointer_cast<MissionItemView>(controller->itemsViews[0].second);
  ASSERT_TRUE(entry && entry->get_view());
  EXPECT_TRUE(onLayer(entry->get_view()->get_image().get(), "objects"));
  EXPECT_TRUE(entry->isGold());

  // What the metrics held when the coin was activated.
  std::vector<double> seen;
  // The metrics are read inside the activation signal, because a reading after pickUp() could not
  // tell which came first. Had activation come before the counting, the old totals would be seen
  // here.
  coin->signalActivated.addSlot(VltSlot<veltmark::tdengine::Item*>::closure([&](veltmark::tdengine::Item*) {
    seen = {metric("METRIC_GOLD_PICKED_UP"), metric("METRIC_GOLD_COIN_PICKED_UP")};
  }));
  entry->pickUp();
  // This coin is worth 5 gold and counts as one coin. If the signal never fired, seen would still
  // be empty and the comparison would fail as well.
  EXPECT_EQ(seen, (std::vector<double>{gold + 5, coins + 1}));
  EXPECT_TRUE(coin->get_activated());
}

TEST_F(ViewBlocksTest, AChestCountsOnlyOnLevelsNineteenToTwentyOneAndIsActivatedEverywhere) {
  struct Case {
    int levelIndex;
    const char* metric;  // null: no chest metric moves
  };
  // The three counting levels are joined by their neighbours on both sides, indices 17 and 21, so
  // that a range one level too wide is caught.
  const Case cases[] = {{18, "METRIC_LEVEL_19_CHEST_COUNT"},
                        {19, "METRIC_LEVEL_20_CHEST_COUNT"},
                        {20, "METRIC_LEVEL_21_CHEST_COUNT"},
                        {17, nullptr},
                        {21, nullptr}};
  const char* chestMetrics[] = {"METRIC_LEVEL_19_CHEST_COUNT", "METRIC_LEVEL_20_CHEST_COUNT",
                                "METRIC_LEVEL_21_CHEST_COUNT"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelIndex);
    build(c.levelIndex);
    // Readings are taken anew for each case, so whatever earlier cases added does not disturb the
    // comparison.
    std::vector<double> before;
    for (const char* name : chestMetrics) before.push_back(metric(name));
    const auto chest = std::dynamic_pointer_cast<veltmark::tdengine::Item>(
        controller->mission->createActor("item", "treasureChest"));
    ASSERT_TRUE(chest);
    const auto entry = std::dynamic_pointer_cast<MissionItemView>(controller->itemsViews.back().second);
    ASSERT_TRUE(entry);
    entry->pickUp();
    // All three metrics are checked each time, so a chest that raises the right one and also a
    // wrong one fails. With a null metric none of them may move.
    for (std::size_t i = 0; i < 3; ++i) {
      const bool raised = c.metric != nullptr && std::string(c.metric) == chestMetrics[i];
      EXPECT_EQ(metric(chestMetrics[i]), before[i] + (raised ? 1 : 0)) << chestMetrics[i];
    }
    EXPECT_TRUE(chest->get_activated());
    // The controller is disposed before the next pass builds another level.
    controller->dispose();
  }
}

TEST_F(ViewBlocksTest, TheItemBlockHearsOfANewItemBeforeAListenerAddedLater) {
  buildLate();
  // A starting value that the list cannot plausibly hold: if the listener were never called, 99
  // would remain and the test would fail.
  std::size_t entriesWhenHeard = 99;
  // Slots run in the order they were added, and the item block connected its own while the level
  // was built. This later listener must therefore already find the entry. Code that looks up a
  // view from such a signal relies on that order.
  controller->mission->signalItemCreated.addSlot(VltSlot<veltmark::tdengine::Item*>::closure(
      [&](veltmark::tdengine::Item*) { entriesWhenHeard = controller->itemsViews.size(); }));
  const auto potion = controller->mission->createActor("item", "goldCoin");
  ASSERT_TRUE(potion);
  EXPECT_EQ(entriesWhenHeard, 1u);
}

TEST_F(ViewBlocksTest, MineGunsLieOnTheObjectsLayerAndLeaveWithTheirActor) {
  buildLate();
  for (const char* kind : {"volcanicMineGun", "poisonMineGun", "energyMineGun"}) {
    SCOPED_TRACE(kind);
    const auto gun =
        std::dynamic_pointer_cast<veltmark::tdengine::Gun>(controller->mission->createActor("gun", kind));
    ASSERT_TRUE(gun);
    const auto view = controller->gunViewOf(gun.get());
    ASSERT_TRUE(view);
    EXPECT_TRUE(onLayer(view->get_image().get(), "objects"));
    // Actor positions are in tiles and picture positions in pixels. The tick carries them over: 3
    // * 32 = 96 and 4 * 32 = 128, with no height to lift the picture.
    gun->setPosition(3, 4, 0);
    tick();
    EXPECT_DOUBLE_EQ(view->get_image()->get_x(), 96);
    EXPECT_DOUBLE_EQ(view->get_image()->get_y(), 128);
    gun->dispose();
    EXPECT_FALSE(controller->gunViewOf(gun.get()));
    // The local pointer keeps the view alive after the controller has let go of it, so its
    // disposed state can still be read.
    EXPECT_TRUE(std::dynamic_pointer_cast<veltmark::core::VltDisposableObject>(view)->get_disposed());
  }
}

TEST_F(ViewBlocksTest, AProjectileTurnsToItsHeadingAndABeamStretchesFromWhereItTookItsTarget) {
  buildLate();
  const auto missile = std::dynamic_pointer_cast<veltmark::tdengine::Projectile>(
      controller->mission->createActor("projectile", "arrow"));
  ASSERT_TRUE(missile);
  // Whatever picture the builder gave it, the block places and turns this one.
  const auto picture = manager->createBitmap("arrow");
  // The builder's picture is taken out first, so the projectile has one entry and the numbers
  // below come from a picture the test knows.
  controller->removeProjectileView(missile.get());
  controller->projectilesViews.emplace_back(missile.get(), picture);
  missile->setPosition(2, 3, 0.5);
  missile->set_angle(0.25);
  controller->processProjectileBlock(TICK);
  // Height lifts the picture up the screen: x is 2 * 32 = 64 and y is (3 - 0.5) * 32 = 80.
  EXPECT_DOUBLE_EQ(picture->get_x(), 64);
  EXPECT_DOUBLE_EQ(picture->get_y(), 80);
  // Level flight: no tilt.
  EXPECT_NEAR(picture->get_rotation(), 0.25, 1e-12);

  // As a beam 96 pixels long (straight down the screen) over a picture 48 wide.
  missile->get_lastTargetChangedPos() = veltmark::actor::topdown::Vector2DTarget(2, 0, 0);
  missile->setPosition(2, 3, 0);
  // An entry in this list is what makes the block treat the projectile as a beam; without one it
  // was merely placed and turned above.
  controller->persistProjWidths.emplace_back(missile.get(), 48);
  controller->processProjectileBlock(TICK);
  EXPECT_DOUBLE_EQ(picture->get_scaleX(), 2);
  EXPECT_NEAR(picture->get_rotation(), std::numbers::pi / 2, 1e-9);

  // A beam picture without width keeps its scale.
  controller->persistProjWidths.back().second = 0;
  missile->setPosition(2, 6, 0);
  controller->processProjectileBlock(TICK);
  EXPECT_DOUBLE_EQ(picture->get_scaleX(), 2);
  EXPECT_TRUE(std::isfinite(picture->get_rotation()));

  // Disposing the actor must clear both lists. They are keyed by its raw pointer, which would
  // otherwise be left behind in them.
  missile->dispose();
  EXPECT_TRUE(picture->get_disposed());
  EXPECT_TRUE(controller->projectilesViews.empty());
  EXPECT_TRUE(controller->persistProjWidths.empty());
}

TEST(ViewBlocksRun, DisposalLeavesNoViewAndNoBlockActorUndisposed) {
  UnitRun run;
  std::shared_ptr<MissionApp> controller = run.runner->appPtr();
  run.unitsOnMap(2);
  // A coin and a mine gun are added by hand, so that the item and gun lists have something in them
  // when the controller is disposed.
  controller->mission->createActor("item", "goldCoin");
  controller->mission->createActor("gun", "volcanicMineGun");
  // Views and actors are collected before the disposal, since the controller's lists are emptied
  // by it. The shared pointers keep the objects readable afterwards.
  std::vector<std::shared_ptr<veltmark::core::VltDisposableObject>> views;
  std::vector<std::shared_ptr<veltmark::core::VltDisposableObject>> actors;
  for (const auto& [unit, view] : controller->unitsViews) {
    views.push_back(view);
    actors.push_back(sharedAs(unit));
  }
  for (const auto& [gun, view] : controller->m_gunViews) {
    views.push_back(std::dynamic_pointer_cast<veltmark::core::VltDisposableObject>(view));
    actors.push_back(sharedAs(gun));
  }
  for (const auto& [item, entry] : controller->itemsViews) {
    views.push_back(std::dynamic_pointer_cast<MissionItemView>(entry)->get_view());
    actors.push_back(sharedAs(item));
  }
  for (const auto& [wall, view] : controller->wallViews) {
    views.push_back(view);
    actors.push_back(sharedAs(wall));
  }
  for (const auto& [building, view] : controller->m_buildingViews) {
    views.push_back(view);
    actors.push_back(sharedAs(building));
  }
  // Gem pictures are gathered apart, because their list pairs a map gem with a plain picture and
  // there is no actor to dispose.
  std::vector<MissionApp::ViewPtr> gems;
  for (const auto& [gem, picture] : controller->m_gemViews) gems.push_back(picture);
  // Guards against passing on empty lists, where the loops below would check nothing.
  ASSERT_GE(views.size(), 5u);
  // Walls go before items, each view before its actor.
  std::vector<std::string> order;
  auto note = [&order](const std::shared_ptr<veltmark::core::VltDisposableObject>& object, const char* what) {
    ASSERT_TRUE(object);
    // The label is captured as a pointer, which is fine for the string literals passed here; a
    // temporary string's characters would be gone by the time the signal fires.
    object->signalDisposed.addSlot(VltSlot<veltmark::core::VltDisposableObject*>::closure(
        [&order, what](veltmark::core::VltDisposableObject*) { order.emplace_back(what); }));
  };
  ASSERT_FALSE(controller->wallViews.empty());
  ASSERT_FALSE(controller->itemsViews.empty());
  note(controller->wallViews.front().second, "wall view");
  note(sharedAs(controller->wallViews.front().first), "wall");
  note(std::dynamic_pointer_cast<MissionItemView>(controller->itemsViews.front().second)->get_view(),
       "item view");
  note(sharedAs(controller->itemsViews.front().first), "item");

  controller->dispose();
  // Comparing the whole list checks the order and also that each of the four signalled its
  // disposal exactly once.
  EXPECT_EQ(order, (std::vector<std::string>{"wall view", "wall", "item view", "item"}));
  for (const auto& view : views) EXPECT_TRUE(view && view->get_disposed());
  for (const auto& actor : actors) EXPECT_TRUE(actor && actor->get_disposed());
  for (const auto& gem : gems) EXPECT_TRUE(gem->get_disposed());
  EXPECT_TRUE(controller->unitsViews.empty());
  EXPECT_TRUE(controller->itemsViews.empty());
  EXPECT_TRUE(controller->m_gunViews.empty());
}

}  // namespace
}  // namespace mission::test

namespace mission::test {
namespace {

// A whole lost mission of the fixture level with every view: the record
// counts each hero that entered once and those of the waves never sent,
// gold lying on the map is collected at each attack's start and at the end,
// and the controller's disposal leaves no view behind.
TEST(ViewBlocksRun, AWholeMissionCountsEveryEnemyOnceAndLeavesNoViewBehind) {
  UnitRun run;
  MissionRunner& runner = *run.runner;
  Mission& mission = runner.mission();
  int entered = 0;
  mission.signalEnemyCreated.addSlot(VltSlot<Unit*>::closure([&entered](Unit*) { ++entered; }));
  // Gold left lying on the map when an attack starts or the mission ends.
  int goldLeft = 0;
  // Runs in slots added after the level was built, so the controller's own handlers for the same
  // signals come first. Any gold still in the list at that moment is gold they failed to collect.
  auto countGold = [&] {
    for (const auto& [item, view] : run.app().itemsViews) goldLeft += view && view->isGold() ? 1 : 0;
  };
  mission.signalAttackStarted.addSlot(VltSlot<int, bool>::closure([&](int, bool) { countGold(); }));
  mission.signalMissionOver.addSlot(VltSlot<MissionStats*>::closure([&](MissionStats*) { countGold(); }));
  std::vector<std::shared_ptr<veltmark::core::VltDisposableObject>> views;
  // The view can be looked up straight away because the controller's slot, added earlier, has
  // already made it. Holding it here also keeps the views of units that die or leave long before
  // the end, so these are checked too.
  mission.signalEnemyCreated.addSlot(VltSlot<Unit*>::closure([&](Unit* unit) {
    if (auto view = run.app().unitViewOf(unit)) views.push_back(view);
  }));
  ScriptedPlayer player(false);
  // The player is captured by reference and called before each frame, so it has to live until the
  // run is over.
  runner.beforeFrame = [&player](MissionRunner& played) { player(played); };
  // The tick limit keeps a mission that never finishes from running on without end.
  runner.runUntilOver(FORCED_LEVEL_TICK_LIMIT);

  const MissionStats& stats = *mission.get_missionStats();
  const auto& spawner = *mission.get_spawner();
  // The wave index starts at zero, so one is added to turn it into a number of waves: an index of
  // 4 means five waves were not sent. The spawner is then asked how many units of each kind those
  // waves hold.
  const int unsent = spawner.get_curWaveIndex() + 1;
  const double total =
      stats.enemies->def->maxValue + stats.champions->def->maxValue + stats.bosses->def->maxValue;
  // The record also includes heroes who never appeared, so the units that entered and those of the
  // unsent waves are added up before comparing.
  EXPECT_EQ(total, entered + spawner.getRegularUnitsNum(unsent) + spawner.getChampionUnitsNum(unsent) +
                       spawner.getBossUnitsNum(unsent));
  EXPECT_EQ(goldLeft, 0);
  ASSERT_FALSE(views.empty());

  // What still stands at the end of the mission joins the unit views collected during play. This
  // has to happen before dispose() empties the lists.
  for (const auto& [item, view] : run.app().itemsViews) {
    views.push_back(std::dynamic_pointer_cast<MissionItemView>(view)->get_view());
  }
  for (const auto& [tower, view] : run.app().m_towerViews) views.push_back(view);
  for (const auto& [building, view] : run.app().m_buildingViews) views.push_back(view);
  for (const auto& [wall, view] : run.app().wallViews) views.push_back(view);
  run.app().dispose();
  for (const auto& view : views) EXPECT_TRUE(view->get_disposed());
}

}  // namespace
}  // namespace mission::test
