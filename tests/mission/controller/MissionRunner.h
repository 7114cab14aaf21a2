#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <cstddef>
#include <vector>

#include "autoplay/MissionRunner.h"
#include "mission/MissionFixture.h"
#include "mission/MissionScript.h"
#include "render/RenderFixtures.h"

// The headless mission runner (tools/autoplay) over the fixture level.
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

using autoplay::missionAtlasOf;
using autoplay::MissionRunner;
using autoplay::MissionRunnerOptions;

// The fixture level as the runner's data (played as options.levelIndex, so
// set that first), and with an art folder its generated atlases.
inline void playFixture(MissionRunnerOptions& options, const std::string& artDir = {}) {
  options.dataManager = std::make_shared<RunnerDataManager>(options.levelIndex + 1);
  if (!artDir.empty()) options.assets = std::make_shared<render::test::FolderAssetLibrary>(artDir);
}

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
