#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <cstddef>
#include <vector>

#include "mission/MissionFixture.h"
#include "mission/MissionScript.h"
#include "veltmark/signal/VltSlot.h"

namespace render {
class KX5VisualManager;
class RenderLayerNME;
}  // namespace render
namespace render::test {
class ScopedAssets;
}
namespace tutorial {
class TutorialManager;
}
namespace mission {
class MissionApp;
class MissionAppDef;
}  // namespace mission

// A mission screen without a screen: it fills the start record over the
// fixture files, builds the controller and steps it frame by frame as the
// frame loop does, headless. The whole-mission tests, the capture test, the
// benchmark and the auto-player script the mission through it.
namespace mission::test {

// The fixture folder served as the game's data files: the fixture level
// answers for the one level number it is given (any other answers null), and
// the map picture's settings are the fixture folder's "MapViewSettings.xml".
class RunnerDataManager : public FixtureDataManager {
 public:
  explicit RunnerDataManager(int level) : m_level(level) {}

  std::shared_ptr<veltmark::xml::XmlDocument> createMapViewSettings() override {
    return loadFixture("MapViewSettings.xml");
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createMap(int level) override {
    return level == m_level ? loadFixture("maps/Map_1.xml") : nullptr;
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createUnitSpawner(int level) override {
    return level == m_level ? loadFixture("maps/Enemies_1.xml") : nullptr;
  }

 private:
  int m_level;
};

struct MissionRunnerOptions {
  // The campaign level the fixture level is played as (its decorations, its
  // atlas, its analytics label).
  std::int32_t levelIndex = 0;
  std::string regim = "day";
  // The simulation's seed: the same seed plays the same mission.
  std::uint64_t seed = 1;
  // The stored speed-up setting as the mission screen passes it: 0 hold, 1 switch.
  std::int32_t speedUpType = 0;
  // The generated atlases' folder; empty loads none (every picture is then
  // the placeholder).
  std::string artDir;
  // Steps the two render layers and the visual manager after the controller
  // in every frame; off, only the controller runs (the benchmark).
  bool stepViews = true;
  // Given to the controller; none means nothing locks the forced attack.
  std::shared_ptr<tutorial::TutorialManager> tutorial;
  // The media switch for the runner's life (media::MediaLock); none keeps
  // every sound off, as headless runs do. With sounds on, a SoundConst
  // instance must exist.
  std::function<bool()> mediaLock;
};

class MissionRunner {
 public:
  static constexpr double TICK = 1.0 / 30;
  // The longest frame the frame loop passes on.
  static constexpr double MAX_FRAME = 0.1;

  // Builds the whole mission: fails with the controller's own error when a
  // file is missing or does not read.
  explicit MissionRunner(MissionRunnerOptions options = {});
  // Disposes the controller, then the layers and the visual manager.
  ~MissionRunner();
  MissionRunner(const MissionRunner&) = delete;
  MissionRunner& operator=(const MissionRunner&) = delete;

  MissionApp& app() const { return *m_app; }
  const std::shared_ptr<MissionApp>& appPtr() const { return m_app; }
  Mission& mission() const;
  MissionAppDef& def() const { return *m_def; }
  const MissionRunnerOptions& options() const { return m_options; }
  const std::shared_ptr<render::KX5VisualManager>& visualManager() const { return m_visualManager; }
  const std::shared_ptr<render::RenderLayerNME>& image() const { return m_image; }
  const std::shared_ptr<render::RenderLayerNME>& imageHud() const { return m_imageHud; }

  // Controller ticks run so far.
  std::int64_t ticks() const;

  // One frame of the given length (capped as the frame loop caps it): the
  // scripted operations of beforeFrame, then the controller, then (with
  // stepViews) the two render layers and the visual manager.
  void frame(double seconds = TICK);
  // Frames of frameLength until `count` more ticks have run; the last
  // frames are shortened so that no tick runs beyond them.
  void runTicks(std::int64_t count, double frameLength = TICK);
  // Frames until the controller's signalMissionOver or tickLimit ticks from
  // now; reaching the limit throws, so that a stuck mission fails its test
  // instead of hanging it. Answers the ticks it ran.
  std::int64_t runUntilOver(std::int64_t tickLimit, double frameLength = TICK);

  // Every frame, before the controller's step: the script's operations.
  std::function<void(MissionRunner&)> beforeFrame;
  // Starts a forced attack whenever the controller allows one (called by
  // the script or by beforeFrame); answers whether it started one.
  bool forceAttackIfAllowed();

  // What the controller's four outgoing signals brought.
  int missionOverCount = 0;
  MissionStats* missionOverStats = nullptr;
  std::int64_t missionOverTick = -1;
  int menuCount = 0;
  int powerUpMenuCount = 0;
  int grimoraliaCount = 0;

 private:
  void listen();

  MissionRunnerOptions m_options;
  std::unique_ptr<render::test::ScopedAssets> m_assets;
  std::shared_ptr<render::KX5VisualManager> m_visualManager;
  std::shared_ptr<render::RenderLayerNME> m_image;
  std::shared_ptr<render::RenderLayerNME> m_imageHud;
  std::shared_ptr<MissionAppDef> m_def;
  std::shared_ptr<MissionApp> m_app;
  veltmark::signal::VltSlot<MissionStats*> m_onMissionOver;
  veltmark::signal::VltSlot<> m_onMenu;
  veltmark::signal::VltSlot<> m_onPowerUpMenu;
  veltmark::signal::VltSlot<std::string, bool> m_onGrimoralia;
};

// The atlas the mission screen loads for a level: "object" up to the
// twentieth level, "object_d" from the twenty-first on.
std::string missionAtlasOf(std::int32_t levelIndex);

// The player of the whole-mission runs: the towers of the model tests' plan
// as soon as the gold allows, ready towers upgraded along their first
// branch, and the next wave called whenever the controller allows it. Set
// it as the runner's beforeFrame, or call it between stretches of ticks.
class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(bool withTowers) : m_withTowers(withTowers) {}

  void operator()(MissionRunner& runner) {
    if (m_withTowers) build(runner.mission());
    if (runner.forceAttackIfAllowed()) ++forcedAttacks;
  }

  int forcedAttacks = 0;
  std::size_t towersBuilt = 0;
  std::size_t upgrades = 0;

 private:
  void build(Mission& mission) {
    while (m_next < towerPlan().size()) {
      const PlannedTower& planned = towerPlan()[m_next];
      const std::shared_ptr<veltmark::tdengine::Tower> built =
          mission.buildTower(planned.subName, planned.col, planned.row);
      if (!built) break;  // not enough gold yet
      m_towers.push_back(built);
      ++m_next;
      ++towersBuilt;
    }
    for (const std::shared_ptr<veltmark::tdengine::Tower>& tower : m_towers) {
      if (tower->get_disposed() || !mission.checkTowerHasUpgrade(*tower)) continue;
      if (mission.upgradeTower(tower.get(), 0)) ++upgrades;
    }
  }

  bool m_withTowers;
  std::size_t m_next = 0;
  std::vector<std::shared_ptr<veltmark::tdengine::Tower>> m_towers;
};

// Ticks the fixture level may take when every wave is called early.
inline constexpr std::int64_t FORCED_LEVEL_TICK_LIMIT = 30LL * 60 * 20;

}  // namespace mission::test
