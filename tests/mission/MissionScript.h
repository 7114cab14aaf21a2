#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "mission/Mission.h"
#include "mission/stats/MissionStats.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

// A player for the fixture level without a display. It stands in for the
// controller where the model needs one: every hero that enters is counted
// in the statistics' totals (the controller's unit views do that), and the
// wave timer runs from the first tick. Towers go up in a fixed order at
// fixed cells as soon as the gold allows, ready towers are upgraded along
// their first branch, and the mission advances in ticks of 1/30 s until it
// is over or a tick limit is reached. Used by the play and determinism
// tests and the benchmark.
namespace mission::test {

struct PlannedTower {
  const char* subName;
  int col;
  int row;
};

// Around the corridor of the fixture level, the gem end first; (10, 3) is
// high ground and the demon towers take two by two tiles.
inline const std::vector<PlannedTower>& towerPlan() {
  static const std::vector<PlannedTower> plan = {
      {"orcTower", 15, 3},    {"orcTower", 16, 8},   {"undeadTower", 13, 3}, {"orcTower", 10, 3},
      {"demonTower", 14, 9},  {"undeadTower", 9, 8}, {"orcTower", 6, 3},     {"demonTower", 11, 1},
      {"undeadTower", 17, 3}, {"orcTower", 6, 8},    {"orcTower", 3, 3},     {"demonTower", 2, 9},
  };
  return plan;
}

struct PlayResult {
  bool over = false;
  std::int64_t ticks = 0;
  std::size_t towersBuilt = 0;
  std::size_t upgrades = 0;
};

class MissionScript {
 public:
  // A mission of the fixture started; towers only when withTowers.
  MissionScript(MissionFixture& fixture, bool withTowers) : m_fixture(fixture), m_withTowers(withTowers) {}

  // Called after every tick (the determinism test takes its snapshots here).
  std::function<void(Mission&, std::int64_t tick)> afterTick;
  // Called between two ticks, before the player acts.
  std::function<void()> betweenTicks;

  PlayResult play(std::int64_t tickLimit) {
    Mission& mission = *m_fixture.mission;
    Mission* counted = &mission;
    mission.signalEnemyCreated.addSlot(veltmark::signal::VltSlot<veltmark::tdengine::Unit*>::closure(
        [counted](veltmark::tdengine::Unit* unit) {
          counted->get_missionStats()->addEnemy(counted->determineUnitType(*unit));
        }));
    mission.spawnTimerOn = true;
    PlayResult result;
    for (; result.ticks < tickLimit && !mission.get_missionIsOver(); ++result.ticks) {
      if (betweenTicks) betweenTicks();
      if (m_withTowers) act(mission, result);
      mission.process(MissionFixture::STEP);
      if (afterTick) afterTick(mission, result.ticks);
    }
    result.over = mission.get_missionIsOver();
    return result;
  }

 private:
  void act(Mission& mission, PlayResult& result) {
    while (m_next < towerPlan().size()) {
      const PlannedTower& planned = towerPlan()[m_next];
      const auto def = mission.getTowerDef(planned.subName);
      if (!def) break;
      const std::shared_ptr<veltmark::tdengine::Tower> built =
          mission.buildTower(planned.subName, planned.col, planned.row);
      if (!built) break;  // not enough gold yet
      m_towers.push_back(built);
      ++m_next;
      ++result.towersBuilt;
    }
    for (const std::shared_ptr<veltmark::tdengine::Tower>& tower : m_towers) {
      if (tower->get_disposed() || !mission.checkTowerHasUpgrade(*tower)) continue;
      if (mission.upgradeTower(tower.get(), 0)) ++result.upgrades;
    }
  }

  MissionFixture& m_fixture;
  bool m_withTowers;
  std::size_t m_next = 0;
  std::vector<std::shared_ptr<veltmark::tdengine::Tower>> m_towers;
};

// Ticks a whole level may take: 25 waves a minute apart and the last attack.
inline constexpr std::int64_t LEVEL_TICK_LIMIT = 30LL * 60 * 28;

}  // namespace mission::test
