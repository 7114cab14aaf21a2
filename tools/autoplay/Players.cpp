#include "autoplay/Players.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "metagame/MissionRestrictions.h"
#include "veltmark/math/RandomSource.h"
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

// The whole mission ticks on the controller's lifetime.
std::int64_t ticksOf(const MissionApp& app) { return std::llround(app.get_lifetime() / MissionRunner::TICK); }

// The gold an operation took.
template <typename Operation>
auto paying(Mission& mission, double& spent, Operation operation) {
  const double before = mission.get_gold();
  auto result = operation();
  spent += before - mission.get_gold();
  return result;
}

}  // namespace

SimplePlayer::Style SimplePlayer::steadyStyle() {
  Style style;
  style.steady = true;
  return style;
}

std::vector<std::string> SimplePlayer::towersOfRaces(const std::vector<std::string>& races) {
  std::vector<bool> chosen(RACES.size(), false);
  for (const std::string& race : races) {
    const auto found = std::find(RACES.begin(), RACES.end(), race);
    if (found == RACES.end()) return {};
    chosen[static_cast<std::size_t>(found - RACES.begin())] = true;
  }
  std::vector<std::string> towers;
  for (std::size_t i = 0; i < RACES.size(); ++i)
    if (chosen[i]) towers.emplace_back(FIRST_TIER[i]);
  return towers;
}

void SimplePlayer::operator()(MissionRunner& runner) { play(runner.app()); }

void SimplePlayer::play(MissionApp& app) {
  if (!app.mission) return;
  Mission& mission = *app.mission;
  if (mission.get_missionIsOver()) return;
  if (!m_ranked) rank(mission);
  const std::int64_t ticks = ticksOf(app);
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

// Every hero on the map is met at the act after his arrival, a second's walk
// at most from his entrance; the escape signal names the gems he carries.
void SimplePlayer::listenForEscapes(Mission& mission) {
  using veltmark::tdengine::Unit;
  const auto tileOf = [](const veltmark::actor::topdown::TopDownActor& actor) {
    return std::make_pair(static_cast<int>(std::floor(actor.xGlobal)), static_cast<int>(std::floor(actor.yGlobal)));
  };
  if (m_onEscaped.isNull()) {
    m_onEscaped = veltmark::signal::VltSlot<Unit*>::closure([this, &mission, tileOf](Unit* unit) {
      if (unit == nullptr || unit->get_gems().empty()) return;
      const auto arrival = std::find_if(m_arrivals.begin(), m_arrivals.end(),
                                        [unit](const Arrival& entry) { return entry.unit.lock().get() == unit; });
      const auto [outCol, outRow] = tileOf(*unit);
      std::string line = "escaped with " + std::to_string(unit->get_gems().size()) + " gem(s): " +
                         unit->get_def()->subName;
      if (arrival != m_arrivals.end())
        line += ", in at (" + std::to_string(arrival->tile.first) + ", " + std::to_string(arrival->tile.second) + ")";
      say(mission, line + ", out at (" + std::to_string(outCol) + ", " + std::to_string(outRow) + ")");
    });
  }
  std::erase_if(m_arrivals, [](const Arrival& arrival) { return arrival.unit.expired(); });
  for (const auto& actor : mission.getActors("unit")) {
    auto* unit = dynamic_cast<Unit*>(actor.get());
    if (unit == nullptr || unit->get_disposed() || !unit->signalEscaped) continue;
    const bool met = std::any_of(m_arrivals.begin(), m_arrivals.end(),
                                 [unit](const Arrival& arrival) { return arrival.unit.lock().get() == unit; });
    if (met) continue;
    m_arrivals.push_back({actor, tileOf(*unit)});
    unit->signalEscaped->addSlot(m_onEscaped);
  }
}

void SimplePlayer::act(MissionApp& app) {
  Mission& mission = *app.mission;
  ++acts;
  if (trace) listenForEscapes(mission);
  sayWave(mission);
  pickUpItems(mission);
  if (m_style.steady) {
    // What it saves for is bought before anything else.
    if (upgradeStrongestFirst(mission)) buildTowers(mission);
  } else {
    if (m_style.upgrade) upgradeTowers(mission);
    buildTowers(mission);
  }
  castMeteor(mission);
  // The field is clear whenever the next attack may be called: a wave's
  // enemies all come onto the map at its start.
  if ((!firstWaveStarted || m_style.steady) && app.canNextAttack()) {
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
    if (!paying(mission, goldSpent, [&] { return mission.upgradeTower(tower.get(), 0); })) continue;
    ++upgrades;
    say(mission, "upgrade to " + tower->get_def()->subName + " rank " + std::to_string(tower->get_rank()));
  }
}

bool SimplePlayer::upgradeStrongestFirst(Mission& mission) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < m_towers.size(); ++i)
    if (!m_towers[i]->get_disposed()) order.push_back(i);
  // Build order breaks the ties: the earliest tower holds the best cell.
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return m_towers[a]->get_rank() > m_towers[b]->get_rank();
  });
  for (const std::size_t i : order) {
    const std::shared_ptr<veltmark::tdengine::Tower>& tower = m_towers[i];
    // Offered, whether the gold pays or not (the window shows it greyed).
    if (!mission.checkTowerHasUpgrade(*tower) || !mission.checkUnlockTowerUpgrade(*tower, 0) ||
        mission.getTowerUpgradeCost(tower->get_rank() + 1, *tower) < 0)
      continue;
    if (!mission.checkTowerBranchCanUpgrade(*tower, 0) ||
        !paying(mission, goldSpent, [&] { return mission.upgradeTower(tower.get(), 0); }))
      return false;
    ++upgrades;
    say(mission, "upgrade to " + tower->get_def()->subName + " rank " + std::to_string(tower->get_rank()));
  }
  return true;
}

bool SimplePlayer::builds(const char* subName) const {
  return m_style.towers.empty() ||
         std::find(m_style.towers.begin(), m_style.towers.end(), subName) != m_style.towers.end();
}

void SimplePlayer::buildTowers(Mission& mission) {
  for (;;) {
    if (m_style.steady && towersBuilt >= STEADY_MAX_TOWERS) return;
    // The next race in turn whose tower the build window offers.
    const char* subName = nullptr;
    for (std::size_t tried = 0; tried < FIRST_TIER.size() && subName == nullptr; ++tried) {
      const char* candidate = FIRST_TIER[(m_nextRace + tried) % FIRST_TIER.size()];
      if (builds(candidate) && available(mission, candidate)) {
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
        paying(mission, goldSpent, [&] { return mission.buildTower(subName, cell->col, cell->row); });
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

// Each new wave with the gems still held, so that a trace shows where a level is lost.
void SimplePlayer::sayWave(const Mission& mission) {
  const auto& spawner = mission.get_spawner();
  const auto& stats = mission.get_missionStats();
  if (!trace || !spawner || !stats || !stats->gems) return;
  const int wave = spawner->get_curWaveIndex() + 1;
  if (wave == m_wave) return;
  m_wave = wave;
  say(mission, "wave " + std::to_string(wave) + ", gems " +
                   std::to_string(std::lround(stats->gems->get_value())));
}

void RandomPlayer::operator()(MissionRunner& runner) {
  MissionApp& app = runner.app();
  if (!app.mission || app.mission->get_missionIsOver()) return;
  const std::int64_t ticks = ticksOf(app);
  if (ticks < m_nextActTick) return;
  m_nextActTick = ticks + SimplePlayer::ACT_PERIOD_TICKS;
  act(app);
}

void RandomPlayer::act(MissionApp& app) {
  using veltmark::math::RandomSource;
  Mission& mission = *app.mission;
  ++acts;
  if (RandomSource::next() < UPGRADE_CHANCE) upgradeOne(mission);
  bool spentAll = false;
  while (!spentAll) spentAll = !buildOne(mission);
  if (!firstWaveStarted && app.canNextAttack()) {
    app.startForceAttack();
    firstWaveStarted = true;
  }
}

void RandomPlayer::upgradeOne(Mission& mission) {
  using veltmark::math::RandomSource;
  std::vector<std::pair<veltmark::tdengine::Tower*, std::vector<int>>> offered;
  for (const auto& tower : m_towers) {
    if (tower->get_disposed() || !mission.checkTowerHasUpgrade(*tower)) continue;
    std::vector<int> branches;
    for (int branch : {0, 1})
      if (mission.checkTowerBranchCanUpgrade(*tower, branch)) branches.push_back(branch);
    if (!branches.empty()) offered.emplace_back(tower.get(), std::move(branches));
  }
  if (offered.empty()) return;
  const auto& [tower, branches] = offered[RandomSource::nextIndex(offered.size())];
  const int branch = branches[RandomSource::nextIndex(branches.size())];
  if (paying(mission, goldSpent, [&, tower = tower] { return mission.upgradeTower(tower, branch); })) ++upgrades;
}

bool RandomPlayer::buildOne(Mission& mission) {
  using veltmark::math::RandomSource;
  std::vector<const char*> races;
  for (const char* subName : SimplePlayer::FIRST_TIER) {
    const bool allowed =
        m_allowed.empty() || std::find(m_allowed.begin(), m_allowed.end(), subName) != m_allowed.end();
    if (allowed && available(mission, subName)) races.push_back(subName);
  }
  if (races.empty()) return false;
  const char* subName = races[RandomSource::nextIndex(races.size())];
  const auto& bounds = mission.get_map()->get_bounds();
  std::vector<std::pair<int, int>> cells;
  for (int row = 0; row < bounds.rows; ++row)
    for (int col = 0; col < bounds.cols; ++col)
      if (mission.checkCanBuildTowerAt(subName, col, row)) cells.emplace_back(col, row);
  if (cells.empty()) return false;
  const auto [col, row] = cells[RandomSource::nextIndex(cells.size())];
  const std::shared_ptr<veltmark::tdengine::Tower> tower =
      paying(mission, goldSpent, [&, col = col, row = row] { return mission.buildTower(subName, col, row); });
  if (!tower) return false;  // the gold does not pay
  m_towers.push_back(tower);
  ++towersBuilt;
  return true;
}

void IdlePlayer::operator()(MissionRunner& runner) {
  if (!firstWaveStarted && runner.forceAttackIfAllowed()) firstWaveStarted = true;
}

}  // namespace autoplay
