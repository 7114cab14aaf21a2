#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/base/ScreenConstKX5.h"
#include "mission/MissionFixture.h"
#include "mission/controller/MissionApp.h"
#include "mission/mapview/MapView.h"
#include "platform/display/Sprite.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"
#include "tutorial/TutorialManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

// The controller's test bench: the mission fixture level behind a data
// manager that records what it is asked, a visual manager on no stage that
// records the art it makes, two render layers that record their darkness
// and steps, and hooks that put recording stand-ins in place of the HUD.
namespace mission::test {

// Every call, in order, by the name of the file it stands for. Any level is
// served the fixture level; a file named in `missing` answers null. The map
// picture's settings are the map view's fixture settings.
class RecordingDataManager : public app::IDataManager {
 public:
  std::vector<std::string> asked;
  std::set<std::string> missing;

  std::shared_ptr<veltmark::xml::XmlDocument> createMapDefinition() override {
    return serve("MapDefinition.xml", [&] { return m_data.createMapDefinition(); });
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createActorsMapObjects() override {
    return serve("ActorsMapObjects.xml", [&] { return m_data.createActorsMapObjects(); });
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createSpawnerDefs() override {
    return serve("SpawnerDefs.xml", [&] { return m_data.createSpawnerDefs(); });
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createActorsDb() override {
    return serve("Actors.xml", [&] { return m_data.createActorsDb(); });
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createSpellsDb() override {
    return serve("Spells.xml", [&] { return m_data.createSpellsDb(); });
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createMissionSettings() override {
    return serve("MissionSettings.xml", [&] { return m_data.createMissionSettings(); });
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createMapViewSettings() override {
    return serve("MapViewSettings.xml", [] { return loadFixture("mapview/MapViewSettings.xml"); });
  }
  // The level goes into the recorded name only: createMap(4) is noted as maps/Map_4.xml but loads
  // the map of fixture level 1. An entry in missing has to use that same full name.
  std::shared_ptr<veltmark::xml::XmlDocument> createMap(int level) override {
    return serve("maps/Map_" + std::to_string(level) + ".xml", [&] { return m_data.createMap(1); });
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createUnitSpawner(int level) override {
    return serve("maps/Enemies_" + std::to_string(level) + ".xml",
                 [&] { return m_data.createUnitSpawner(1); });
  }

 private:
  std::shared_ptr<veltmark::xml::XmlDocument> serve(
      const std::string& file, const std::function<std::shared_ptr<veltmark::xml::XmlDocument>()>& load) {
    // Noted before missing is looked up, so a file that answers null still appears in asked. The
    // loader is passed as a function so that it does not run for such a file.
    asked.push_back(file);
    return missing.count(file) != 0 ? nullptr : load();
  }

  FixtureDataManager m_data;
};

// A visual manager on no stage that notes the art ids it is asked for.
class RecordingVisualManager : public render::KX5VisualManager {
 public:
  RecordingVisualManager()
      : KX5VisualManager(std::make_shared<platform::display::Sprite>(), std::vector<std::string>{},
                         std::vector<std::string>{}) {}
  ViewPtr createBitmap(const std::string& name) override {
    bitmaps.push_back(name);
    return KX5VisualManager::createBitmap(name);
  }
  // The name is noted before the base class makes the view. A placeholder the base puts in for art
  // it lacks can be requested through here too, so a test comparing the whole list has to skip the
  // placeholder's id.
  ViewPtr createAnimation(const std::string& name, bool selfDestroy = false) override {
    animations.push_back(name);
    return KX5VisualManager::createAnimation(name, selfDestroy);
  }
  std::vector<std::string> bitmaps;
  std::vector<std::string> animations;
};

// A render layer that notes its darkness calls into a shared log and
// checks, at each of its steps, whether the build markers are paused.
class RecordingLayer : public render::RenderLayerNME {
 public:
  explicit RecordingLayer(std::vector<std::string>* log) : RenderLayerNME({"object"}), m_log(log) {}
  void updateHoles(const std::vector<render::HoleData>& holes) override {
    if (m_log) m_log->push_back("holes");
    RenderLayerNME::updateHoles(holes);
  }
  void process(double dt) override {
    ++steps;
    // The hook runs before the layer's own step, so it sees the pause flags as the controller set
    // them for this step.
    if (onStep) onStep();
    RenderLayerNME::process(dt);
  }
  // The controller steps this layer only in the extra mission steps: a tick at normal speed adds
  // 0, a tick at high speed adds 3.
  int steps = 0;
  std::function<void()> onStep;

 private:
  // Not owned and may be null, in which case nothing is logged. The log has to outlive the layer.
  std::vector<std::string>* m_log;
};

// A HUD root that notes what the controller asks of it.
class RecordingHud : public IMissionHud {
 public:
  using ViewPtr = MissionApp::ViewPtr;

  // The picture comes from the controller's view manager, so that has to be in place before the
  // HUD is created.
  RecordingHud(MissionApp& app, std::vector<std::string>* log)
      : m_app(&app), m_log(log), m_picture(app.get_viewManager()->createSprite()) {}
  void process(double) override {
    ++steps;
    if (m_log) m_log->push_back("hud");
    // Gold, mana and skulls, read during the HUD's step, before the controller takes the values as
    // seen. The first step gives {true, true, true}; if only gold is added before the next one,
    // that gives {true, false, false}.
    updatesSeen.push_back(
        {m_app->isGoldValueUpdated(), m_app->isManaValueUpdated(), m_app->isSkullValueUpdated()});
  }
  std::int32_t get_speedUpType() const override { return m_speedUpType; }
  void set_speedUpType(std::int32_t type) override { m_speedUpType = type; }
  // Accepts whatever arrives, so a command the controller does not know itself still counts as
  // handled. The list tells which commands were passed on.
  bool processCommand(const std::string& command, const std::string& parameter) override {
    commands.emplace_back(command, parameter);
    return true;
  }
  void resize() override {
    // The same word as for a step, so a test of resizing clears the log first to tell the two
    // apart.
    if (m_log) m_log->push_back("hud");
  }
  ViewPtr get_picture() const override { return m_picture; }
  std::optional<veltmark::math::Vector2D> get_counterPoint(
      veltmark::tdengine::GameResource resource) const override {
    using veltmark::tdengine::GameResource;
    // Gold and mana have no point either until a test sets one; other resources never have one.
    return resource == GameResource::GOLD   ? goldPoint
           : resource == GameResource::MANA ? manaPoint
                                            : std::nullopt;
  }
  void dispose() override {
    ++disposals;
    if (m_log) m_log->push_back("hud disposed");
    // What the controller still holds while the HUD goes.
    missionAliveAtDisposal = m_app->mission && !m_app->mission->get_disposed();
    // Both signals must be gone already; if either is still alive, this is false.
    signalsGoneAtDisposal = m_app->signalMissionOver.isDisposed() && m_app->signalMenu.isDisposed();
  }

  int steps = 0;
  int disposals = 0;
  bool missionAliveAtDisposal = false;
  bool signalsGoneAtDisposal = false;
  std::vector<std::array<bool, 3>> updatesSeen;
  std::vector<std::pair<std::string, std::string>> commands;
  std::optional<veltmark::math::Vector2D> goldPoint;
  std::optional<veltmark::math::Vector2D> manaPoint;

 private:
  // Not owned. Steps and disposal read through it, so the controller has to exist for as long as
  // those are called.
  MissionApp* m_app;
  std::vector<std::string>* m_log;
  ViewPtr m_picture;
  std::int32_t m_speedUpType = 0;
};

// Keeps the five factory arguments unchanged, so a test can check the size and factors the
// controller worked out without a real hint being built.
class RecordingHints : public IMissionHints {
 public:
  RecordingHints(MissionApp& app, std::vector<std::string>* log, std::array<double, 5> factors)
      : factors(factors), m_log(log), m_picture(app.get_viewManager()->createSprite()) {}
  void resize() override {
    if (m_log) m_log->push_back("hints");
  }
  MissionApp::ViewPtr get_picture() const override { return m_picture; }
  void dispose() override {
    ++disposals;
    if (m_log) m_log->push_back("hints disposed");
  }
  // width, height, fire rate, damage, range
  std::array<double, 5> factors;
  int disposals = 0;

 private:
  std::vector<std::string>* m_log;
  MissionApp::ViewPtr m_picture;
};

// An item's view that notes its steps and what picked it up.
class StandInItemView : public IMissionItemView {
 public:
  // With both flags false it stands for some other item, such as a scroll, which the controller
  // leaves lying when a wave comes.
  StandInItemView(bool gold, bool skull, std::function<void()> onPickUp = {})
      : m_gold(gold), m_skull(skull), m_onPickUp(std::move(onPickUp)) {}
  bool isGold() const override { return m_gold; }
  bool isSkull() const override { return m_skull; }
  void pickUp() override {
    ++pickUps;
    // Runs inside the controller's walk over its items, so a test can erase the item from
    // itemsViews here and check that the next one is still visited.
    if (m_onPickUp) m_onPickUp();
  }
  void process(double) override {
    ++steps;
    if (onStep) onStep();
  }
  // Without a hit function no point hits the item.
  bool hitTest(double x, double y) override { return hit && hit(x, y); }
  int pickUps = 0;
  std::function<bool(double, double)> hit;
  // Counts mission steps, not ticks: one tick adds 1 at normal speed and 4 at high speed.
  int steps = 0;
  std::function<void()> onStep;

 private:
  bool m_gold;
  bool m_skull;
  std::function<void()> m_onPickUp;
};

// Reads and sets the wave timer that the world keeps to itself.
struct WaveTimer : Mission {
  // A protected member may only be named through the derived class here, but the resulting pointer
  // belongs to the base, so it applies to any Mission without a cast. No WaveTimer object is ever
  // created.
  static void set(Mission& mission, double seconds) { mission.*(&WaveTimer::m_spawnTimer) = seconds; }
};

class MissionAppTest : public ::testing::Test {
 public:
  // Seconds per tick at 30 ticks a second, so tick(60) covers 2 s at normal speed.
  static constexpr double TICK = 1.0 / 30;

  void SetUp() override {
    // This binding is static, like the two factories below, so TearDown has to clear all three or
    // they would carry over into the next test.
    media::MediaLock::bind([] { return true; });
    app::ScreenConstKX5::create(1024, 768);
    manager = veltmark::core::create<RecordingVisualManager>();
    image = veltmark::core::create<RecordingLayer>(&log);
    // A plain layer that logs nothing, so a "holes" entry in the log comes from image.
    imageHud = veltmark::core::create<render::RenderLayerNME>(std::vector<std::string>{"object"});
    tutorial = veltmark::core::create<tutorial::TutorialManager>(nullptr);
    // The fixture keeps its own share of the HUD, as it does of the hints, so their counters can
    // still be read after the controller has been disposed.
    MissionApp::hudFactory = [this](MissionApp& app) {
      hud = std::make_shared<RecordingHud>(app, &log);
      return hud;
    };
    MissionApp::hintsFactory = [this](MissionApp& app, double w, double h, double fire, double damage,
                                      double range) {
      hints = std::make_shared<RecordingHints>(app, &log, std::array<double, 5>{w, h, fire, damage, range});
      return hints;
    };
  }

  void TearDown() override {
    // The controller goes first, while the layers, the tutorial and the manager it works with are
    // still usable. A test that never called build() has none.
    if (controller) controller->dispose();
    controller.reset();
    hud.reset();
    hints.reset();
    // The factories capture this fixture; left bound, they would write into a destroyed object
    // when a later test builds a controller.
    MissionApp::hudFactory = nullptr;
    MissionApp::hintsFactory = nullptr;
    image->dispose();
    imageHud->dispose();
    tutorial->dispose();
    manager->dispose();
    media::MediaLock::bind({});
  }

  // Copies the fixture's shared pointers, so a test that replaces data, bonuses or wallet with
  // another object does so before build(). The level index counts from 0: index 4 by day is
  // labelled d-05 in the analytics events.
  std::shared_ptr<MissionAppDef> makeDef(std::int32_t levelIndex = 0, const std::string& regim = "day") {
    auto def = std::make_shared<MissionAppDef>();
    def->visualManager = manager;
    def->dataManager = data;
    def->levelIndex = levelIndex;
    def->image = image;
    def->imageHud = imageHud;
    def->regim = regim;
    def->playerBonuses = bonuses;
    def->badges = badges;
    def->missionRestrictions = restrictions;
    def->premiumCurrency = wallet;
    // A fixed seed, so that random draws repeat from run to run.
    def->randomSeed = 7;
    return def;
  }

  MissionApp& build(std::int32_t levelIndex = 0, const std::string& regim = "day") {
    controller = veltmark::core::create<MissionApp>(tutorial);
    controller->initMissionApp(makeDef(levelIndex, regim));
    return *controller;
  }

  void tick(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) controller->process(TICK);
  }

  veltmark::graphic::VltViewObjectContainer& layer(const std::string& name) {
    auto* container =
        dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(controller->mapView->getLayer(name).get());
    // A missing layer and one that is no container both end here, as the cast gives null for
    // either. It throws because the fatal assertions of gtest work only in functions returning
    // void.
    if (container == nullptr) throw std::runtime_error("no layer " + name);
    return *container;
  }

  // The generated art, for the visual manager's own tables (no atlas is loaded).
  render::test::ScopedAssets assets{VELTMARK_ART_DIR};
  // Declared ahead of image, hud and hints, which hold its address, so that it is destroyed after
  // the fixture has released them.
  std::vector<std::string> log;
  std::shared_ptr<RecordingDataManager> data = std::make_shared<RecordingDataManager>();
  std::shared_ptr<metagame::PlayerBonuses> bonuses = std::make_shared<metagame::PlayerBonuses>();
  std::shared_ptr<badges::Badges> badges = std::make_shared<badges::Badges>();
  std::shared_ptr<metagame::MissionRestrictions> restrictions =
      veltmark::core::create<metagame::MissionRestrictions>();
  std::shared_ptr<purchases::PremiumCurrency> wallet = std::make_shared<purchases::PremiumCurrency>();
  std::shared_ptr<RecordingVisualManager> manager;
  std::shared_ptr<RecordingLayer> image;
  std::shared_ptr<render::RenderLayerNME> imageHud;
  std::shared_ptr<tutorial::TutorialManager> tutorial;
  std::shared_ptr<RecordingHud> hud;
  std::shared_ptr<RecordingHints> hints;
  std::shared_ptr<MissionApp> controller;
};

}  // namespace mission::test
