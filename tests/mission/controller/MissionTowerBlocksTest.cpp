// The tower, gun and projectile blocks on the field of the shipped
// definition files: the race build effects where the tower stands and the
// tower count, held guns drawn once at their own map point, a gun taken
// from its tower disposed with its view, stand-alone guns on their layers,
// and the beams that are not stretched.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "actorview/BuildingView.h"
#include "actorview/IGunView.h"
#include "actorview/ObstacleView.h"
#include "actorview/TowerView.h"
#include "ids/IMG_ID.h"
#include "media/SoundConst.h"
#include "mission/Mission.h"
#include "mission/controller/FieldMission.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/display/GlowFilter.h"
#include "veltmark/actor/topdown/Vector2DTarget.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/sound/ISoundManager.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Gun.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Obstacle.h"
#include "veltmark/tdengine/actor/Projectile.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/MapObject.h"
#include "veltmark/xml/XmlDocument.h"

namespace mission::test {
namespace {

using veltmark::graphic::VltViewObject;
using veltmark::graphic::VltViewObjectContainer;
using veltmark::signal::VltSlot;
using veltmark::tdengine::Gun;
using veltmark::tdengine::Tower;

// The runner's visual manager behind a recorder of the animations made.
class RecordingForwarder : public veltmark::graphic::IVltViewManager {
 public:
  // Shares ownership of the real manager, so the wrapped one stays alive after the definition's
  // visualManager pointer is replaced by this object.
  explicit RecordingForwarder(std::shared_ptr<IVltViewManager> real) : m_real(std::move(real)) {}
  ViewPtr createBitmap(const std::string& name) override { return m_real->createBitmap(name); }
  ViewPtr createAnimation(const std::string& name, bool selfDestroy = false) override {
    ViewPtr view = m_real->createAnimation(name, selfDestroy);
    // The result is kept as it comes, even if null. Holding the shared pointer also keeps the
    // picture alive after it leaves the screen, so a test can still read its position. Other kinds
    // of picture are forwarded without being noted.
    animations.emplace_back(name, view);
    if (log) log->push_back("effect " + name);
    return view;
  }
  ViewPtr createSprite() override { return m_real->createSprite(); }
  ViewPtr createTextField() override { return m_real->createTextField(); }
  ViewPtr createGraphics() override { return m_real->createGraphics(); }
  ViewPtr createButton(const ViewPtr& up, const ViewPtr& down, const ViewPtr& over, const ViewPtr& disabled,
                       const ViewPtr& hit) override {
    return m_real->createButton(up, down, over, disabled, hit);
  }
  platform::display::GlowFilter createGlowFilter(std::uint32_t color, double alpha, double blurX,
                                                 double blurY, double strength, int quality, bool inner,
                                                 bool knockout) override {
    return m_real->createGlowFilter(color, alpha, blurX, blurY, strength, quality, inner, knockout);
  }
  // The runner disposes the real one.
  void dispose() override {}

  // The first animation of that art, or null.
  ViewPtr animation(const std::string& name) const {
    // Searches in order of creation, so with several animations of one art the oldest wins. A test
    // that wants the latest has to read the back of the list itself.
    for (const auto& [made, view] : animations) {
      if (made == name) return view;
    }
    return nullptr;
  }
  std::vector<std::pair<std::string, ViewPtr>> animations;
  // When set, each animation made is noted here too.
  std::vector<std::string>* log = nullptr;

 private:
  std::shared_ptr<IVltViewManager> m_real;
};

// Gives each test a fresh field whose new animations are recorded and whose gold is raised at the
// start. The helpers look pictures up in the controller's own lists, so the tests check what the
// controller really holds.
class TowerBlocks : public ::testing::Test {
 public:
  TowerBlocks() : runner(fieldOptions()) {
    // The swap happens once the runner is built, so animations made while the field was being set
    // up are not in the list. What a test finds there was made after this point.
    recorder = std::make_shared<RecordingForwarder>(runner.def().visualManager);
    runner.def().visualManager = recorder;
    // Paid for up front: buildTower answers null when it cannot build, and a den with two upgrades
    // must not fail for lack of gold.
    app().processCommand("gold", "100000");
  }

  MissionApp& app() { return runner.app(); }
  Mission& mission() { return runner.mission(); }
  VltViewObjectContainer* layer(const char* name) {
    // Null when the layer is not a container. The pointer is not owning and relies on the map view
    // keeping its layer; the tests mostly compare it with a picture's parent.
    return dynamic_cast<VltViewObjectContainer*>(app().mapView->getLayer(name).get());
  }
  // Where a picture stands in the layer that holds it.
  std::pair<double, double> inLayer(const VltViewObject& picture, const VltViewObjectContainer* top) {
    double x = 0;
    double y = 0;
    // Adds up the offsets from the picture to the child of top, leaving out top's own. A picture
    // at (3, -5) in a holder at (96, 48) gives (99, 43). Scale and rotation of the holders are not
    // counted. If top is not among the parents, the sum runs on to the root.
    for (const VltViewObject* at = &picture; at != nullptr && at != top; at = at->get_parent()) {
      x += at->get_x();
      y += at->get_y();
    }
    return {x, y};
  }

  // A den upgraded to the ballista den, whose gun has a picture.
  std::shared_ptr<Tower> ballistaDen(int col, int row) {
    const std::shared_ptr<Tower> tower = mission().buildTower("denTower", col, row);
    if (!tower) return nullptr;
    // Takes branch 0 first and then branch 1 of what that gave. The experience is set high before
    // each step so that it does not hold the upgrade back. The same tower object is upgraded in
    // place and returned; a refused step gives null, which callers must check.
    for (int branch : {0, 1}) {
      tower->getParameter("xp")->set_value(1e9);
      if (!mission().upgradeTower(tower.get(), branch)) return nullptr;
    }
    return tower;
  }
  // The tower's held guns that have a view.
  std::vector<std::pair<Gun*, std::shared_ptr<actorview::IGunView>>> heldGuns(const Tower& tower) {
    std::vector<std::pair<Gun*, std::shared_ptr<actorview::IGunView>>> held;
    for (const auto& [gun, view] : app().m_gunViews) {
      // An entry counts if the gun's parent is this very tower, the entry has a view, and that
      // view has an image. The last two are tested in that order because the view may be null. The
      // gun pointers returned do not own their guns.
      if (gun->get_parent().get() == &tower && view && view->get_image()) held.emplace_back(gun, view);
    }
    return held;
  }

  // Declared before the recorder and so destroyed after it. The definition's shared pointer still
  // holds the recorder while the runner is taken down.
  MissionRunner runner;
  std::shared_ptr<RecordingForwarder> recorder;
};

TEST_F(TowerBlocks, EachRaceShowsItsBuildEffectWhereTheTowerStandsAndTheCountGrows) {
  std::vector<std::int32_t> counts;
  // Connected before the first build, so the three builds must report 1, 2 and 3: the running
  // number of towers, not a count for each kind.
  app().signalCreateTower.addSlot(VltSlot<Tower*, std::int32_t>::closure(
      [&counts](Tower*, std::int32_t count) { counts.push_back(count); }));
  struct Build {
    const char* kind;
    int col;
    int row;
    const char* effect;
  };
  const Build builds[] = {{"denTower", 2, 0, "GFX_Den_Build"},
                          {"cryptTower", 5, 0, "GFX_Crypt_Build"},
                          {"templeTower", 8, 0, "GFX_Temple_Build"}};
  for (const Build& build : builds) {
    SCOPED_TRACE(build.kind);
    const std::shared_ptr<Tower> tower = mission().buildTower(build.kind, build.col, build.row);
    ASSERT_TRUE(tower);
    const auto effect = recorder->animation(build.effect);
    ASSERT_TRUE(effect);
    std::shared_ptr<actorview::TowerView> view;
    // The views are kept as a list of pairs keyed by the raw tower pointer, hence the search by
    // address.
    for (const auto& [key, towerView] : app().m_towerViews) {
      if (key == tower.get()) view = towerView;
    }
    ASSERT_TRUE(view);
    EXPECT_EQ(view->get_image()->get_parent(), layer("objects"));
    // The effect must share both the layer and the coordinates of the tower's picture. Comparing x
    // and y directly is meaningful because both pictures have the same parent, checked on the
    // lines around this one.
    EXPECT_DOUBLE_EQ(effect->get_x(), view->get_image()->get_x());
    EXPECT_DOUBLE_EQ(effect->get_y(), view->get_image()->get_y());
    EXPECT_EQ(effect->get_parent(), layer("objects"));
  }
  EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(TowerBlocks, AnUpgradedTowerKeepsItsFirstViewAndAKindWithoutOneGetsNoEntry) {
  ASSERT_TRUE(mission().buildTower("denTower", 2, 0));
  ASSERT_EQ(app().m_towerViews.size(), 1u);
  const auto first = app().m_towerViews[0].second;
  // This den goes through two upgrades yet may add just one entry, taking the list from 1 to 2. An
  // entry added by an upgrade would make it 3 or more.
  ASSERT_TRUE(ballistaDen(5, 0));
  ASSERT_EQ(app().m_towerViews.size(), 2u);
  EXPECT_EQ(app().m_towerViews[0].second, first);

  // Created directly as the upgraded kind, without being built as a den first. Such a tower still
  // has to exist as an actor, but the list of views stays at 2.
  ASSERT_TRUE(mission().createActor("tower", "denTower2"));
  EXPECT_EQ(app().m_towerViews.size(), 2u);
}

TEST_F(TowerBlocks, AHeldGunIsDrawnOnceAtItsOwnMapPoint) {
  const std::shared_ptr<Tower> tower = ballistaDen(5, 2);
  ASSERT_TRUE(tower);
  // Lets the controller step a few times, so the positions compared below come from its regular
  // update and not just from the moment of creation.
  runner.runTicks(3);
  int held = 0;
  for (const auto& [gun, view] : heldGuns(*tower)) {
    ++held;
    // Summing through the parents catches an offset applied twice, for example once by the tower's
    // picture and once by the gun's. Height is drawn as a shift up the screen: a gun at y 2.5 and
    // height 0.5 belongs 2 tiles down.
    const auto [x, y] = inLayer(*view->get_image(), layer("objects"));
    const double side = MapView::MAP_TILE_SIDE;
    EXPECT_NEAR(x, side * gun->xGlobal, 1e-9);
    EXPECT_NEAR(y, side * (gun->yGlobal - gun->zGlobal), 1e-9);
  }
  // Without this the test would pass with no guns found, since the loop would check nothing.
  EXPECT_GE(held, 1);
}

TEST_F(TowerBlocks, AGunTakenFromItsTowerIsDetachedDroppedAndDisposed) {
  const std::shared_ptr<Tower> tower = ballistaDen(5, 2);
  ASSERT_TRUE(tower);
  const auto held = heldGuns(*tower);
  ASSERT_FALSE(held.empty());
  // Owning pointers to the gun, its view and its picture are taken before the removal. The tower
  // and the controller may drop theirs in removeChildActor, and the checks afterwards still read
  // these objects.
  const std::shared_ptr<Gun> gun = veltmark::core::sharedAs<Gun>(held[0].first);
  const std::shared_ptr<actorview::IGunView> view = held[0].second;
  ASSERT_TRUE(gun && view);
  const MissionApp::ViewPtr picture = view->get_image();
  ASSERT_NE(picture->get_parent(), nullptr);

  tower->removeChildActor(gun.get());
  EXPECT_FALSE(app().gunViewOf(gun.get()));
  EXPECT_EQ(picture->get_parent(), nullptr);
  EXPECT_TRUE(std::dynamic_pointer_cast<veltmark::core::VltDisposableObject>(view)->get_disposed());
  // The gun's own disposal later finds nothing to remove.
  gun->dispose();
  runner.runTicks(1);
}

TEST_F(TowerBlocks, StandAloneGunsLieOnTheirOwnLayersAndLeaveWithTheirActor) {
  const std::pair<const char*, const char*> cases[] = {{"lavaGun", "waterTop"}, {"smokeBombGun", "blasts"}};
  for (const auto& [kind, layerName] : cases) {
    SCOPED_TRACE(kind);
    const auto gun = std::dynamic_pointer_cast<Gun>(mission().createActor("gun", kind));
    ASSERT_TRUE(gun);
    const auto view = app().gunViewOf(gun.get());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->get_image()->get_parent(), layer(layerName));
    gun->dispose();
    // The test still owns the gun here, so the entry must go because of the disposal itself and
    // not because the last pointer was released.
    EXPECT_FALSE(app().gunViewOf(gun.get()));
    EXPECT_TRUE(std::dynamic_pointer_cast<veltmark::core::VltDisposableObject>(view)->get_disposed());
  }
}

TEST_F(TowerBlocks, TheBeholdersEyeTurnsButIsNotStretchedAndTheMythrilBeamDoesNeither) {
  struct Case {
    const char* name;
    const char* kind;
    const char* layer;
    bool turned;
  };
  for (const Case& c : {Case{"projectile", "templeOfBeholderEye", "projectiles", true},
                        Case{"projectile5", "mythrilKingBeam", "waterTop", false}}) {
    SCOPED_TRACE(c.kind);
    const auto projectile =
        std::dynamic_pointer_cast<veltmark::tdengine::Projectile>(mission().createActor(c.name, c.kind));
    ASSERT_TRUE(projectile);
    MissionApp::ViewPtr view;
    for (const auto& [key, picture] : app().projectilesViews) {
      if (key == projectile.get()) view = picture;
    }
    ASSERT_TRUE(view);
    EXPECT_EQ(view->get_parent(), layer(c.layer));
    // Neither beam may have a stored width; the check of the scale below covers the same rule from
    // the picture's side.
    for (const auto& [key, width] : app().persistProjWidths) EXPECT_NE(key, projectile.get());
    // The point (1, 1) and the position (6, 4) lie about 5.83 tiles apart, so a picture stretched
    // over that distance would not keep a scale of 1. The angle 0.75 likewise tells a turned
    // picture from one left at 0.
    projectile->get_lastTargetChangedPos() = veltmark::actor::topdown::Vector2DTarget(1, 1, 0);
    projectile->setPosition(6, 4, 0);
    projectile->set_angle(0.75);
    // The block is called alone, without a mission step, so the projectile cannot move or turn
    // between the values set above and the checks.
    app().processProjectileBlock(MissionRunner::TICK);
    EXPECT_DOUBLE_EQ(view->get_scaleX(), 1);
    EXPECT_NEAR(view->get_rotation(), c.turned ? 0.75 : 0, 1e-12);
    projectile->dispose();
  }
}

// A sound manager that plays nothing and notes each sound in a shared log.
class LoggingSoundManager : public veltmark::sound::ISoundManager {
 public:
  // The log is borrowed and must outlive the manager. Several managers may write to the same one,
  // which keeps the order of their sounds.
  explicit LoggingSoundManager(std::vector<std::string>* log) : m_log(log) {}
  double get_masterVolume() const override { return m_volume; }
  double set_masterVolume(double volume) override { return m_volume = volume; }
  int play(int soundId, int) override {
    m_log->push_back("sound " + std::to_string(soundId));
    return 1;
  }
  void stopAll() override {}
  void clear() override {}
  bool hasSound(int) const override { return true; }
  void stopInstance(int) override {}
  bool get_paused() const override { return false; }
  void set_paused(bool) override {}
  void process(double) override {}

 private:
  std::vector<std::string>* m_log;
  double m_volume = 1;
};

// The field with its sounds on, effects and sounds noted in one log.
class BlockSounds : public ::testing::Test {
 public:
  // The order matters: the sounds exist before the runner is built, and the recorder goes in
  // afterwards. Both managers of the router and the recorder write to one log, so a test can check
  // whether an effect came before a sound.
  BlockSounds() {
    media::SoundConst::create(std::make_shared<media::SoundRouter>(
        std::make_shared<LoggingSoundManager>(&log), std::make_shared<LoggingSoundManager>(&log)));
    autoplay::MissionRunnerOptions options = fieldOptions();
    // Answering false leaves the sounds unlocked.
    options.mediaLock = [] { return false; };
    runner = std::make_unique<MissionRunner>(options);
    recorder = std::make_shared<RecordingForwarder>(runner->def().visualManager);
    recorder->log = &log;
    runner->def().visualManager = recorder;
  }
  ~BlockSounds() override {
    // The runner goes first, so that the sounds are still there for whatever its teardown calls.
    // The log outlives both, as it is a member and is destroyed after this body.
    runner.reset();
    media::SoundConst::destroy();
  }

  std::vector<std::string> log;
  std::unique_ptr<MissionRunner> runner;
  std::shared_ptr<RecordingForwarder> recorder;
};

TEST_F(BlockSounds, AFlyerSoundsItsTakeOffButNotItsDeath) {
  // The returned shared pointer ends with this statement, so the unit is kept alive by the mission
  // alone.
  auto* valkyrie =
      dynamic_cast<veltmark::tdengine::Unit*>(runner->mission().createActor("unit", "valkyrie").get());
  ASSERT_TRUE(valkyrie);
  // Drops what creating the unit may have logged, so the checks see just the two state changes
  // below.
  log.clear();
  runner->app().onStateStarted(valkyrie, "dead");
  EXPECT_TRUE(log.empty());
  runner->app().onStateStarted(valkyrie, "flying");
  EXPECT_EQ(log, (std::vector<std::string>{"sound 1604"}));
}

TEST_F(BlockSounds, ASelfBreakingEggShowsItsBreakWhereItLiesThenSoundsIt) {
  const auto egg = runner->mission().createActor("item", "archDruidEgg2");
  ASSERT_TRUE(egg);
  auto* item = dynamic_cast<veltmark::tdengine::Item*>(egg.get());
  ASSERT_TRUE(item);
  item->setPosition(6.5, 4.5, 0);
  log.clear();
  // Sends the signal by hand in place of waiting for the egg to break. The exact list compared
  // next fixes the order, effect before sound, and rules out further entries.
  egg->signalSelfDisposed.dispatch(egg.get());
  EXPECT_EQ(log, (std::vector<std::string>{"effect ITEM_ArchDruidEgg2_SelfBreak", "sound 1712"}));
  const auto effect = recorder->animation("ITEM_ArchDruidEgg2_SelfBreak");
  ASSERT_TRUE(effect);
  EXPECT_DOUBLE_EQ(effect->get_x(), MapView::MAP_TILE_SIDE * item->xGlobal);
  EXPECT_DOUBLE_EQ(effect->get_y(), MapView::MAP_TILE_SIDE * (item->yGlobal - item->zGlobal));
}

// A parameter of that name and value added to an actor or map object.
template <class Holder>
void addParameter(Holder& holder, const std::string& name, double value) {
  // The definition is read from a small piece of XML, as it would be from the data files. The
  // value is written with six decimals, 1 as "1.000000", which is exact for the 0 and 1 passed
  // here.
  const auto document = veltmark::xml::XmlDocument::parse(
      "<parameter parameterName=\"" + name + "\" defaultValue=\"" + std::to_string(value) + "\"/>");
  auto def = std::make_shared<veltmark::core::parameter::ParameterDef>();
  def->parseXml(document->root());
  holder.addParameter(def);
}

TEST_F(TowerBlocks, AMissileIsTiltedByItsFallWhenFlyingAcrossTheScreenAndNotAlongIt) {
  struct Case {
    const char* way;
    double dx;
    double dy;
    // The picture's turn for the missile's heading a and vertical angle z.
    double (*rotation)(double a, double z);
  };
  // The vertical angle z is negative in a fall. Dropping 2 tiles over 6 gives about -0.32, just
  // beyond the -0.3 checked below. Flying right, the picture turns by +0.32, nose down as y grows
  // downward; flying left, by 3.14 - 0.32 = 2.82. Flying down the screen it stays at a plain
  // quarter turn.
  const Case cases[] = {
      {"right", 6, 0, [](double, double z) { return -z; }},
      {"left", -6, 0, [](double, double z) { return std::numbers::pi + z; }},
      {"down", 0, 6, [](double, double) { return std::numbers::pi / 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    const auto missile = std::dynamic_pointer_cast<veltmark::tdengine::Projectile>(
        mission().createActor("projectile", "denArrow"));
    ASSERT_TRUE(missile);
    MissionApp::ViewPtr view;
    for (const auto& [key, picture] : app().projectilesViews) {
      if (key == missile.get()) view = picture;
    }
    ASSERT_TRUE(view);
    // Shot from two tiles up at (10, 10) toward the ground: it falls.
    missile->setPosition(10, 10, 2);
    missile->get_lastTargetChangedPos() = veltmark::actor::topdown::Vector2DTarget(10, 10, 2);
    missile->setTarget(std::make_shared<veltmark::actor::topdown::Vector2DTarget>(10 + c.dx, 10 + c.dy, 0));
    // The missile's own step works out its heading and vertical angle, and the block then copies
    // them to the picture, so the two calls must stay in this order.
    missile->process(MissionRunner::TICK);
    app().processProjectileBlock(MissionRunner::TICK);
    EXPECT_LT(missile->get_zAngle(), -0.3) << "falling";
    EXPECT_NEAR(view->get_rotation(), c.rotation(missile->get_angle(), missile->get_zAngle()), 1e-9);
    missile->dispose();
  }
}

TEST_F(TowerBlocks, ASmokingProjectileLeavesOnePuffPerMissionStep) {
  for (const double smoke : {0.0, 1.0}) {
    SCOPED_TRACE(smoke);
    const auto missile = std::dynamic_pointer_cast<veltmark::tdengine::Projectile>(
        mission().createActor("projectile", "denArrow"));
    ASSERT_TRUE(missile);
    // Set to 0 as well as 1: having the parameter is not enough, its value must be above zero for
    // puffs to appear.
    addParameter(*missile, "smoke", smoke);
    missile->setPosition(7, 4, 0.5);
    // Held where it is: only the block's steps are counted.
    missile->set_paused(true);
    const auto puffs = [this] {
      int made = 0;
      for (const auto& [name, view] : recorder->animations)
        made += name == ids::IMG_ID::GfxSmokeParticle ? 1 : 0;
      return made;
    };
    // Both counts below are measured from here. The frame at normal speed adds 1 and the one at
    // high speed 4, so the second check expects 5 in total.
    const int before = puffs();
    app().enableFastSpeed(false);
    runner.frame();
    EXPECT_EQ(puffs() - before, smoke > 0 ? 1 : 0) << "normal speed";
    app().enableFastSpeed(true);
    runner.frame();
    EXPECT_EQ(puffs() - before, smoke > 0 ? 5 : 0) << "high speed: four more";
    if (smoke > 0) {
      const MissionApp::ViewPtr puff = recorder->animations.back().second;
      EXPECT_EQ(puff->get_parent(), layer("projectiles"));
      EXPECT_DOUBLE_EQ(puff->get_x(), 7 * MapView::MAP_TILE_SIDE);
      // The missile is at y 4 and height 0.5, so the puff belongs at 4 - 0.5 = 3.5 tiles.
      EXPECT_DOUBLE_EQ(puff->get_y(), 3.5 * MapView::MAP_TILE_SIDE);
    }
    // The runner is shared by both passes of the loop, so the speed is put back and the missile
    // removed before the next one.
    app().enableFastSpeed(false);
    missile->dispose();
  }
}

// The map object's parameter of that name, set to value.
void setMapParameter(veltmark::tdengine::map::MapObject& object, const std::string& name, double value) {
  addParameter(object, name, value);
}

TEST(MapObjectViews, MapObjectParametersMirrorABuildingAndTurnAWallUpright) {
  for (const double value : {0.0, 1.0}) {
    SCOPED_TRACE(value);
    // A new field for each value, because the parameters added below stay on the plots.
    MissionRunner played(fieldOptions());
    MissionApp& controller = played.app();
    // Put in after the field is built, so an upright wall picture found later must come from the
    // calls below.
    auto forwarder = std::make_shared<RecordingForwarder>(played.def().visualManager);
    played.def().visualManager = forwarder;
    ASSERT_FALSE(controller.m_buildingViews.empty());
    ASSERT_EQ(controller.wallViews.size(), 1u);
    // The pairs are copied, so the views stay valid even if the controller changes its lists.
    auto [building, buildingView] = controller.m_buildingViews[0];
    auto [wall, wallView] = controller.wallViews[0];
    const auto buildingPlot = played.mission().getMapObjectByActor(building);
    const auto wallPlot = played.mission().getMapObjectByActor(wall);
    ASSERT_TRUE(buildingPlot && wallPlot);
    ASSERT_FALSE(buildingView->get_flippedImage()) << "as built";
    setMapParameter(*buildingPlot, "flipImage", value);
    setMapParameter(*wallPlot, "orientationVert", value);

    // The actors were placed before their plots had these parameters, so the handler is called
    // again to make the controller read them.
    controller.onActorAddedOnMap(building);
    controller.onActorAddedOnMap(wall);
    EXPECT_EQ(buildingView->get_flippedImage(), value == 1);
    const auto upright = forwarder->animation(ids::IMG_ID::WallObstacle2);
    EXPECT_EQ(upright != nullptr, value == 1);
    if (upright) {
      // The wall keeps its view object; only the picture inside it is exchanged for the new one.
      EXPECT_EQ(wallView->get_view(), upright);
    }
  }
}

}  // namespace
}  // namespace mission::test
