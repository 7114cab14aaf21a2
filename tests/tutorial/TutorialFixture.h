#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/base/ScreenConst.h"
#include "app/base/ScreenConstKX5.h"
#include "data/LayoutTables.h"
#include "platform/Clock.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/steps/TutorialStep.h"
#include "tutorial/steps/TutorialSteps.h"
#include "tutorial/steps/TutorialView.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/WorldFixture.h"

namespace tutorial::test {

constexpr double TICK = 1.0 / 30.0;

// The real manager over the game's visual manager and the built art on a
// headless 1024 x 768 stage; the profile is a pair of counters (experience
// read, saves made) and the battle lock is followed as the mission would.
class TutorialFixture : public ::testing::Test {
 public:
  using ViewPtr = TutorialManager::ViewPtr;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;

  static void SetUpTestSuite() {
    data::registerLayoutTables();
    tutorial::installTutorialSteps();
  }

  void SetUp() override {
    app::ScreenConstKX5::create(1024, 768);
    app::ScreenConst::screen_window = {0, 0, 1024, 768};
    app::ScreenConst::screen_window_scale = 1;
    platform::display::StageOptions options;
    options.headless = true;
    stage = platform::display::Stage::create(options);
    vm = veltmark::core::create<render::KX5VisualManager>(
        stage->root(), std::vector<std::string>{"unkimage", "interface", "interface_2", "object"},
        std::vector<std::string>{});
    for (int i = 0; i < 100000 && !vm->isActive(); ++i) vm->process(TICK);
    ASSERT_TRUE(vm->isActive());
    manager = veltmark::core::create<TutorialManager>(nullptr);
    manager->setProfileHooks([this] { return xp; }, [this] { ++saves; });
    manager->signalLockCommand.addSlot(lockSlot);
  }

  void TearDown() override {
    if (manager) manager->dispose();
    for (auto& layer : layers) layer->dispose();
    if (vm) vm->dispose();
    app::ScreenConst::screen_window = {0, 0, 1024, 768};
    app::ScreenConst::screen_window_scale = 1;
  }

  // A fresh screen layer, shown on the stage.
  ContainerPtr newLayer() {
    auto layer = vm->createRenderLayer({"interface", "interface_2", "object"});
    vm->addRenderLayer(layer);
    layers.push_back(layer);
    return layer;
  }

  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) manager->process(TICK);
  }

  std::shared_ptr<TutorialView> panel(std::int32_t id) const {
    auto step = std::dynamic_pointer_cast<TutorialStep>(manager->getTutorial(id));
    return step ? step->get_tutorialView() : nullptr;
  }
  // The step's panel stands, not yet shrinking away, in the layer.
  bool shows(std::int32_t id, const ContainerPtr& layer) const {
    const auto view = panel(id);
    if (!view || !view->image || view->image->get_parent() != layer.get()) return false;
    return view->imageTutorView && !view->imageTutorView->get_disposed();
  }

  // The screens' signals.
  void mapLayer(const ContainerPtr& layer, std::int32_t rank) {
    manager->signalMapLayer.dispatch(layer, vm);
    manager->signalMapRank.dispatch(rank);
  }
  void mapGone() { manager->signalMapLayer.dispatch(nullptr, nullptr); }
  void playLevel(std::int32_t level, bool day = true) { manager->signalMapPlayLevel.dispatch(level, day); }
  void missionLayer(const ContainerPtr& layer, const ContainerPtr& insideMap) {
    manager->signalMissionLayer.dispatch(layer, vm, insideMap);
  }
  void skillsLayer(const ContainerPtr& layer) { manager->signalSkillsLayer.dispatch(layer, vm); }
  void statistic(const ContainerPtr& layer) { manager->signalStatisticLayer.dispatch(layer, vm); }

  // A tower of the world fixtures standing at (x, y) in tile units.
  std::shared_ptr<veltmark::tdengine::Tower> towerAt(double x, double y) {
    auto tower = std::dynamic_pointer_cast<veltmark::tdengine::Tower>(world->createActor("tower", "archer"));
    tower->x = x;
    tower->y = y;
    return tower;
  }
  void built(double x, double y, std::int32_t standing) {
    manager->signalMissionTowerBuilded.dispatch(towerAt(x, y), standing);
  }

  // A new manager with these steps completed and the others registered.
  void fresh(const std::vector<std::int32_t>& showed = {}) {
    if (manager) manager->dispose();
    manager = veltmark::core::create<TutorialManager>(nullptr);
    manager->setProfileHooks([this] { return xp; }, [this] { ++saves; });
    manager->signalLockCommand.addSlot(lockSlot);
    manager->deserializeMap(nlohmann::json{{"showed", showed}});
    manager->registerTutorials();
    locked.reset();
    saves = 0;
    named.clear();
  }
  // The layer a script calls by number, made on first use.
  ContainerPtr L(int n) {
    auto& layer = named[n];
    if (!layer) layer = newLayer();
    return layer;
  }
  void rank(std::int32_t r) { manager->signalMapRank.dispatch(r); }
  void tap(std::int32_t skill) { manager->signalSkillsTapSkill.dispatch(skill); }
  void added(std::int32_t total) { manager->signalSkillsTapSkillAdd.dispatch(total); }
  void deselect() { manager->signalSkillsDeselectSkill.dispatch(); }
  void attack(std::int32_t wave = 0) { manager->signalMissionAttack.dispatch(wave); }
  void waveCalled() { manager->signalMissionWaveCalled.dispatch(); }
  void letter(bool shown) { manager->signalMissionLetter.dispatch("aa11", shown); }
  void newSpell(const std::string& id) { manager->signalMissionNewSpell.dispatch(id); }
  void useSpell(const std::string& id) { manager->signalMissionSpellUse.dispatch(id); }
  void quit() { manager->signalMissionQuit.dispatch(); }

  // The ids of the live steps holding a panel that is not hidden yet.
  std::vector<std::int32_t> panels() const {
    std::vector<std::int32_t> ids;
    for (const std::int32_t id : manager->getTutorialIds()) {
      if (const auto view = panel(id); view && !view->isHided) ids.push_back(id);
    }
    return ids;
  }

  // One scripted sequence of screen signals and ticks with what it leaves:
  // the steps with a panel, the completed list and the battle lock (-1: not
  // sent, 0 unlocked, 1 locked).
  struct Script {
    const char* name;
    std::function<void(TutorialFixture&)> run;
    std::vector<std::int32_t> panels;
    std::vector<std::int32_t> completed;
    int lock = -1;
    std::vector<std::int32_t> showed = {};
  };
  void runScripts(const std::vector<Script>& scripts) {
    for (const Script& script : scripts) {
      fresh(script.showed);
      script.run(*this);
      EXPECT_EQ(panels(), script.panels) << script.name;
      EXPECT_EQ(manager->get_showed(), script.completed) << script.name;
      EXPECT_EQ(locked ? (*locked ? 1 : 0) : -1, script.lock) << script.name;
    }
  }

  std::map<int, ContainerPtr> named;
  platform::ManualTimerScope clock{5000};
  render::test::ScopedAssets assets{VELTMARK_ASSET_DIR};
  std::unique_ptr<platform::display::Stage> stage;
  std::shared_ptr<render::KX5VisualManager> vm;
  std::shared_ptr<TutorialManager> manager;
  std::vector<ContainerPtr> layers;
  veltmark::tdengine::testing::WorldScope world{veltmark::tdengine::testing::makeWorld()};
  std::int32_t xp = 0;
  int saves = 0;
  std::optional<bool> locked;
  veltmark::signal::VltSlot<std::int32_t, bool> lockSlot =
      veltmark::signal::VltSlot<std::int32_t, bool>::closure([this](std::int32_t command, bool lock) {
        if (command == 0) locked = lock;
      });
};

}  // namespace tutorial::test
