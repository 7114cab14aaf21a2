#include "autoplay/Players.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "metagame/MissionRestrictions.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tilemap/TileMapSafeLayer.h"

namespace autoplay {

namespace {

const char* const TOWER = "tower";

bool available(const Mission& mission, const std::string& id) {
  const auto& restrictions = mission.get_missionRestrictions();
  return !restrictions || restrictions->checkIDAvailable(id);
}

}  // namespace

void SimplePlayer::operator()(MissionRunner& runner) { play(runner.app()); }

void SimplePlayer::play(MissionApp& app) {
  if (!app.mission) return;
  Mission& mission = *app.mission;
  if (mission.get_missionIsOver()) return;
  if (!m_ranked) rank(mission);
  const std::int64_t ticks = std::llround(app.get_lifetime() / MissionRunner::TICK);
  if (ticks < m_nextActTick) return;
  m_nextActTick = ticks + ACT_PERIOD_TICKS;
  act(app);
}

// A tower's centre lies half its footprint from its top-left cell; a tile
// counts when its centre is within RANGE of it.
void SimplePlayer::rank(Mission& mission) {
  m_ranked = true;
  const auto& map = mission.get_map();
  const std::shared_ptr<veltmark::tilemap::TileMapSafeLayer> gems =
      map->getPathLayer(veltmark::tdengine::map::TDMap::GEMS);
  const auto& bounds = map->get_bounds();
  std::vector<std::pair<int, int>> gemTiles;
  if (gems) {
    for (int row = 0; row < bounds.rows; ++row)
      for (int col = 0; col < bounds.cols; ++col)
        if (gems->front.getTileMark(col, row) > 0) gemTiles.emplace_back(col, row);
  }
  for (int row = 0; row < bounds.rows; ++row) {
    for (int col = 0; col < bounds.cols; ++col) {
      const char* standing = nullptr;
      for (const char* subName : FIRST_TIER) {
        if (mission.canPlaceActorOnMap(col, row, TOWER, subName)) {
          standing = subName;
          break;
        }
      }
      if (standing == nullptr) continue;
      const auto footprint = mission.getActorMapObjectDef(TOWER, standing);
      const double centreCol = col + (footprint ? footprint->width : 1) / 2.0;
      const double centreRow = row + (footprint ? footprint->height : 1) / 2.0;
      RankedCell cell{col, row, 0};
      for (const auto& [tileCol, tileRow] : gemTiles) {
        const double dx = tileCol + 0.5 - centreCol;
        const double dy = tileRow + 0.5 - centreRow;
        if (dx * dx + dy * dy <= RANGE * RANGE) ++cell.gemTiles;
      }
      m_cells.push_back(cell);
    }
  }
  std::stable_sort(m_cells.begin(), m_cells.end(), [](const RankedCell& a, const RankedCell& b) {
    if (a.gemTiles != b.gemTiles) return a.gemTiles > b.gemTiles;
    if (a.row != b.row) return a.row < b.row;
    return a.col < b.col;
  });
}

void SimplePlayer::act(MissionApp& app) {
  Mission& mission = *app.mission;
  ++acts;
  pickUpItems(mission);
  upgradeTowers(mission);
  buildTowers(mission);
  castMeteor(mission);
  if (!firstWaveStarted && app.canNextAttack()) {
    app.startForceAttack();
    firstWaveStarted = true;
  }
}

// As a tap on each: the item yields what it holds and goes.
void SimplePlayer::pickUpItems(Mission& mission) {
  std::vector<veltmark::tdengine::Item*> items;
  for (const auto& actor : mission.get_actors()) {
    auto* item = dynamic_cast<veltmark::tdengine::Item*>(actor.get());
    if (item != nullptr && !item->get_disposed() && !item->get_activated()) items.push_back(item);
  }
  // Collected apart from the walk: an item's pick-up may create actors.
  for (veltmark::tdengine::Item* item : items) {
    item->activate();
    ++itemsPicked;
  }
}

void SimplePlayer::upgradeTowers(Mission& mission) {
  for (const auto& tower : m_towers) {
    if (tower->get_disposed()) continue;
    if (!mission.checkTowerHasUpgrade(*tower) || !mission.checkTowerBranchCanUpgrade(*tower, 0)) continue;
    if (!mission.upgradeTower(tower.get(), 0)) continue;
    ++upgrades;
    say(mission, "upgrade to " + tower->get_def()->subName + " rank " + std::to_string(tower->get_rank()));
  }
}

void SimplePlayer::buildTowers(Mission& mission) {
  for (;;) {
    // The next race in turn whose tower the build window offers.
    const char* subName = nullptr;
    for (std::size_t tried = 0; tried < FIRST_TIER.size() && subName == nullptr; ++tried) {
      const char* candidate = FIRST_TIER[(m_nextRace + tried) % FIRST_TIER.size()];
      if (available(mission, candidate)) {
        subName = candidate;
        m_nextRace = (m_nextRace + tried) % FIRST_TIER.size();
      }
    }
    if (subName == nullptr) return;
    const auto cell = std::find_if(m_cells.begin(), m_cells.end(), [&](const RankedCell& ranked) {
      return mission.checkCanBuildTowerAt(subName, ranked.col, ranked.row);
    });
    if (cell == m_cells.end()) return;
    const std::shared_ptr<veltmark::tdengine::Tower> tower =
        mission.buildTower(subName, cell->col, cell->row);
    if (!tower) return;  // the gold does not pay
    m_towers.push_back(tower);
    m_builtCells.emplace_back(cell->col, cell->row);
    ++towersBuilt;
    say(mission, std::string("build ") + subName + " at (" + std::to_string(cell->col) + ", " +
                     std::to_string(cell->row) + "), " + std::to_string(cell->gemTiles) +
                     " gem-path tiles in range");
    m_nextRace = (m_nextRace + 1) % FIRST_TIER.size();
  }
}

void SimplePlayer::castMeteor(Mission& mission) {
  if (!available(mission, METEOR)) return;
  const std::int32_t cost = mission.getSpellCost(METEOR);
  if (cost < 0 || mission.get_mana() < cost) return;
  for (const auto& actor : mission.get_actors()) {
    auto* unit = dynamic_cast<veltmark::tdengine::Unit*>(actor.get());
    if (unit == nullptr || unit->get_disposed() || unit->get_dead() || !unit->get_hasGem()) continue;
    if (mission.activateSpell(METEOR, unit->xGlobal, unit->yGlobal)) {
      ++meteors;
      say(mission, "meteor on " + unit->get_def()->subName);
    }
    return;
  }
}

void SimplePlayer::say(const Mission& mission, const std::string& line) const {
  if (!trace) return;
  char time[32];
  std::snprintf(time, sizeof time, "%.1f s: ", mission.get_lifetime());
  trace(time + line + ", gold " + std::to_string(static_cast<long>(mission.get_gold())));
}

void IdlePlayer::operator()(MissionRunner& runner) {
  if (!firstWaveStarted && runner.forceAttackIfAllowed()) firstWaveStarted = true;
}

}  // namespace autoplay
