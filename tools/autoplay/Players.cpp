/*
 * Plays missions without a person, through four players of different skill that share the helpers
 * at the top. The runner calls a player with itself, and three of the four then hold back until
 * the controller's lifetime reaches the next act tick. An act spends gold on upgrades and towers
 * and may call an attack; two of the players also pick up items, cast a spell and feed a trace.
 * The fourth only gets the first attack started. Players that draw use the static RandomSource, so
 * adding, dropping or reordering a draw changes the play that follows.
 */
#include "autoplay/Players.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "metagame/MissionRestrictions.h"
#include "mission/Mission.h"
#include "mission/controller/MissionApp.h"
#include "veltmark/actor/database/ActorDef.h"
#include "veltmark/math/RandomSource.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Tower.h"
#include "veltmark/tdengine/actor/Unit.h"
#include "veltmark/tdengine/map/MapObjectDefinition.h"
#include "veltmark/tdengine/map/TDMap.h"
#include "veltmark/tilemap/TileMapSafeLayer.h"

namespace autoplay {

namespace {

// The actor type under which the mission looks up the FIRST_TIER names, for placement and for
// footprints alike.
const char* const TOWER = "tower";

// A mission with no restrictions object allows every id, towers and spells alike.
bool available(const Mission& mission, const std::string& id) {
  const auto& restrictions = mission.get_missionRestrictions();
  return !restrictions || restrictions->checkIDAvailable(id);
}

// The whole mission ticks on the controller's lifetime.
std::int64_t ticksOf(const MissionApp& app) { return std::llround(app.get_lifetime() / MissionRunner::TICK); }

// The gold an operation took.
template <typename Operation>
auto paying(Mission& mission, double& spent, Operation operation) {
  // Measured as a difference, so no price has to be known here: 300 gold before and 230 after adds
  // 70. An operation that fails and leaves the gold alone adds 0.
  const double before = mission.get_gold();
  auto result = operation();
  spent += before - mission.get_gold();
  return result;
}

}  // namespace

// A tower's centre lies half its footprint from its top-left cell; a tile
// counts when its centre is within range of it.
std::vector<RankedCell> rankCells(Mission& mission, double range) {
  const auto& map = mission.get_map();
  const std::shared_ptr<veltmark::tilemap::TileMapSafeLayer> gems =
      map->getPathLayer(veltmark::tdengine::map::TDMap::GEMS);
  const auto& bounds = map->get_bounds();
  std::vector<std::pair<int, int>> gemTiles;
  // Without the layer the tile list stays empty, so the cells all score 0 and come out in plain
  // row and column order.
  if (gems) {
    for (int row = 0; row < bounds.rows; ++row)
      for (int col = 0; col < bounds.cols; ++col)
        if (gems->front.getTileMark(col, row) > 0) gemTiles.emplace_back(col, row);
  }
  std::vector<RankedCell> cells;
  for (int row = 0; row < bounds.rows; ++row) {
    for (int col = 0; col < bounds.cols; ++col) {
      const char* standing = nullptr;
      // The first tower that may stand here speaks for the cell and lends it its footprint, so a
      // cell is listed once however many towers fit. Whether another tower fits is asked again
      // when it is built.
      for (const char* subName : SimplePlayer::FIRST_TIER) {
        if (mission.canPlaceActorOnMap(col, row, TOWER, subName)) {
          standing = subName;
          break;
        }
      }
      if (standing == nullptr) continue;
      const auto footprint = mission.getActorMapObjectDef(TOWER, standing);
      // A tower 2 wide at column 4 has its centre at 5.0, so the tile in column 5, centred at 5.5,
      // is 0.5 away. An unknown footprint counts as one cell, which puts the centre at 4.5.
      const double centreCol = col + (footprint ? footprint->width : 1) / 2.0;
      const double centreRow = row + (footprint ? footprint->height : 1) / 2.0;
      RankedCell cell{col, row, 0};
      for (const auto& [tileCol, tileRow] : gemTiles) {
        const double dx = tileCol + 0.5 - centreCol;
        const double dy = tileRow + 0.5 - centreRow;
        // Squares are compared, which needs no root, and the edge counts: at range 3 a tile
        // exactly 3 columns away gives 9 <= 9.
        if (dx * dx + dy * dy <= range * range) ++cell.gemTiles;
      }
      cells.push_back(cell);
    }
  }
  // Most gem tiles first, then the upper row, then the left column. A cell occurs once, so no two
  // compare equal and the order is fully fixed. CasualPlayer::buildTower relies on the cells
  // scoring 0 standing last.
  std::stable_sort(cells.begin(), cells.end(), [](const RankedCell& a, const RankedCell& b) {
    if (a.gemTiles != b.gemTiles) return a.gemTiles > b.gemTiles;
    if (a.row != b.row) return a.row < b.row;
    return a.col < b.col;
  });
  return cells;
}

// Answers how many items it activated. Items already activated or disposed are passed over, so an
// item lying about for several acts is not counted again.
int pickUpItems(Mission& mission) {
  std::vector<veltmark::tdengine::Item*> items;
  for (const auto& actor : mission.get_actors()) {
    auto* item = dynamic_cast<veltmark::tdengine::Item*>(actor.get());
    if (item != nullptr && !item->get_disposed() && !item->get_activated()) items.push_back(item);
  }
  // Collected apart from the walk: an item's pick-up may create actors.
  for (veltmark::tdengine::Item* item : items) item->activate();
  return static_cast<int>(items.size());
}

// Every hero on the map is met at the act after his arrival, a second's walk
// at most from his entrance; the escape signal names the gems he carries.
void PlayTrace::listenForEscapes(Mission& mission) {
  using veltmark::tdengine::Unit;
  // Floor, not a plain cast, keeps positions beyond the map's edge apart: -0.3 becomes tile -1,
  // where a cast would give 0.
  const auto tileOf = [](const veltmark::actor::topdown::TopDownActor& actor) {
    return std::make_pair(static_cast<int>(std::floor(actor.xGlobal)),
                          static_cast<int>(std::floor(actor.yGlobal)));
  };
  // One slot is made at the first call and shared by the units met later. Its closure holds this
  // object and the mission by reference, so both must stay alive and in place while an escape can
  // still be signalled.
  if (m_onEscaped.isNull()) {
    m_onEscaped = veltmark::signal::VltSlot<Unit*>::closure([this, &mission, tileOf](Unit* unit) {
      // Only an escape that costs gems is worth a line.
      if (unit == nullptr || unit->get_gems().empty()) return;
      // An entry whose unit is gone locks to null and so cannot match the escaping unit. Without a
      // match the line simply leaves out the place of arrival.
      const auto arrival = std::find_if(m_arrivals.begin(), m_arrivals.end(), [unit](const Arrival& entry) {
        return entry.unit.lock().get() == unit;
      });
      const auto [outCol, outRow] = tileOf(*unit);
      std::string line =
          "escaped with " + std::to_string(unit->get_gems().size()) + " gem(s): " + unit->get_def()->subName;
      if (arrival != m_arrivals.end())
        line += ", in at (" + std::to_string(arrival->tile.first) + ", " +
                std::to_string(arrival->tile.second) + ")";
      say(mission, line + ", out at (" + std::to_string(outCol) + ", " + std::to_string(outRow) + ")");
    });
  }
  // Forgets units that no longer exist, so the list does not grow with each wave.
  std::erase_if(m_arrivals, [](const Arrival& arrival) { return arrival.unit.expired(); });
  for (const auto& actor : mission.getActors("unit")) {
    auto* unit = dynamic_cast<Unit*>(actor.get());
    // A unit whose escape signal is already disposed can report nothing more and is not recorded.
    if (unit == nullptr || unit->get_disposed() || unit->signalEscaped.isDisposed()) continue;
    const bool met = std::any_of(m_arrivals.begin(), m_arrivals.end(), [unit](const Arrival& arrival) {
      return arrival.unit.lock().get() == unit;
    });
    if (met) continue;
    // Recording and attaching belong together: the test above then also keeps the slot from being
    // added to the same unit twice.
    m_arrivals.push_back({actor, tileOf(*unit)});
    unit->signalEscaped.addSlot(m_onEscaped);
  }
}

// Puts the mission time before the line and the gold after it. The gold loses its fraction, so
// 149.9 reads 149. Without a trace function nothing is written.
void PlayTrace::say(const Mission& mission, const std::string& line) const {
  if (!trace) return;
  char time[32];
  std::snprintf(time, sizeof time, "%.1f s: ", mission.get_lifetime());
  trace(time + line + ", gold " + std::to_string(static_cast<long>(mission.get_gold())));
}

// Each new wave with the gems still held, so that a trace shows where a level is lost.
void PlayTrace::sayWave(const Mission& mission) {
  const auto& spawner = mission.get_spawner();
  const auto& stats = mission.get_missionStats();
  if (!trace || !spawner || !stats || !stats->gems) return;
  // The spawner's index starts one below the number shown: index 0 is traced as wave 1.
  // Remembering the last number in m_wave gives one line per change instead of one per act.
  const int wave = spawner->get_curWaveIndex() + 1;
  if (wave == m_wave) return;
  m_wave = wave;
  say(mission,
      "wave " + std::to_string(wave) + ", gems " + std::to_string(std::lround(stats->gems->get_value())));
}

// With no trace function nothing is tracked either, and the acts are not counted. Units are met
// before the wave is reported, so their escapes can be named from then on.
void PlayTrace::everyAct(Mission& mission) {
  if (!trace) return;
  listenForEscapes(mission);
  sayWave(mission);
  // Counted up before the test, so the first boss report comes after a full period and not at the
  // first act.
  if (++m_acts % BOSS_PERIOD_ACTS == 0) sayBosses(mission);
}

// Where each boss on the map is and what is left of him, so that a trace
// shows how a boss level is lost.
void PlayTrace::sayBosses(const Mission& mission) {
  for (const auto& actor : mission.getActors("unit")) {
    const auto* unit = dynamic_cast<const veltmark::tdengine::Unit*>(actor.get());
    if (unit == nullptr || unit->get_disposed() || !mission.isUnitBoss(*unit)) continue;
    // A boss without an hp parameter is shown with -1, which tells it apart from one at 0.
    const auto hp = unit->getParameter("hp");
    char line[160];
    std::snprintf(line, sizeof line, "boss %s at (%.1f, %.1f), hp %.0f, gems %zu",
                  unit->get_def()->subName.c_str(), unit->xGlobal, unit->yGlobal, hp ? hp->get_value() : -1.0,
                  unit->get_gems().size());
    say(mission, line);
  }
}

// Steady play puts upgrades before new towers, stops building at STEADY_MAX_TOWERS and calls an
// attack at each act that allows one. The style's upgrade switch is not consulted then.
SimplePlayer::Style SimplePlayer::steadyStyle() {
  Style style;
  style.steady = true;
  return style;
}

// RACES and FIRST_TIER run in parallel: the same index names a race and its tower. The answer
// follows that order, without repeats, whatever the order of the request. It is empty for an
// unknown race as well as for an empty request, and builds() reads an empty list as no limit.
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

// Can be called every frame: it does nothing without a mission, after its end, or before the next
// act is due.
void SimplePlayer::play(MissionApp& app) {
  if (!app.mission) return;
  Mission& mission = *app.mission;
  if (mission.get_missionIsOver()) return;
  // Ranked once, so a player object belongs to one mission. Cells that fill up later stay in the
  // list and are refused by checkCanBuildTowerAt when a site is sought.
  if (!m_ranked) {
    m_ranked = true;
    m_cells = rankCells(mission, RANGE);
  }
  const std::int64_t ticks = ticksOf(app);
  if (ticks < m_nextActTick) return;
  // Counted from the tick actually reached, not the one that was due: an act due at tick 20 but
  // reached at 22 sets the next one a full period after 22, and missed acts are not made up.
  m_nextActTick = ticks + ACT_PERIOD_TICKS;
  act(app);
}

void SimplePlayer::act(MissionApp& app) {
  Mission& mission = *app.mission;
  ++acts;
  trace.everyAct(mission);
  itemsPicked += pickUpItems(mission);
  if (m_style.steady) {
    // What it saves for is bought before anything else.
    if (upgradeStrongestFirst(mission)) buildTowers(mission);
  } else {
    // Upgrades have first claim on the gold here, and buildTowers then spends what is left.
    if (m_style.upgrade) upgradeTowers(mission);
    buildTowers(mission);
  }
  castMeteor(mission);
  // The field is clear whenever the next attack may be called: a wave's
  // enemies all come onto the map at its start.
  if ((!firstWaveStarted || m_style.steady) && app.canNextAttack()) {
    // The plain style forces the first attack only; the steady one comes back here for later ones
    // too.
    app.startForceAttack();
    firstWaveStarted = true;
  }
}

// One pass in build order, with at most one upgrade per tower and branch 0 throughout. An upgrade
// that fails does not end the pass, so a later tower may still get one.
void SimplePlayer::upgradeTowers(Mission& mission) {
  for (const auto& tower : m_towers) {
    if (tower->get_disposed()) continue;
    if (!mission.checkTowerHasUpgrade(*tower) || !mission.checkTowerBranchCanUpgrade(*tower, 0)) continue;
    if (!paying(mission, goldSpent, [&] { return mission.upgradeTower(tower.get(), 0); })) continue;
    ++upgrades;
    trace.say(mission,
              "upgrade to " + tower->get_def()->subName + " rank " + std::to_string(tower->get_rank()));
  }
}

// True means no offered upgrade is left waiting, and act may build. False means one is offered but
// could not be bought now; act then builds nothing, so the gold gathers for it.
bool SimplePlayer::upgradeStrongestFirst(Mission& mission) {
  // Holds indexes into m_towers, sorted by rank: ranks 1, 3, 2 give the order 1, 2, 0. The order
  // is not renewed after an upgrade, so a tower rises at most one rank per call.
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
    // A tower with nothing on offer was passed over above, but one whose upgrade cannot be had yet
    // stops the pass. Weaker towers wait behind it, or they would use up the gold it needs.
    if (!mission.checkTowerBranchCanUpgrade(*tower, 0) ||
        !paying(mission, goldSpent, [&] { return mission.upgradeTower(tower.get(), 0); }))
      return false;
    ++upgrades;
    trace.say(mission,
              "upgrade to " + tower->get_def()->subName + " rank " + std::to_string(tower->get_rank()));
  }
  return true;
}

bool SimplePlayer::builds(const char* subName) const {
  return m_style.towers.empty() ||
         std::find(m_style.towers.begin(), m_style.towers.end(), subName) != m_style.towers.end();
}

// Builds one tower per turn of the loop until the steady limit is reached, no tower is offered, no
// cell takes it, or the purchase fails. The limit counts towers built, including any that have
// since gone.
void SimplePlayer::buildTowers(Mission& mission) {
  for (;;) {
    if (m_style.steady && towersBuilt >= STEADY_MAX_TOWERS) return;
    // The next race in turn whose tower the build window offers.
    const char* subName = nullptr;
    // Walks once round the list from m_nextRace: with four names and m_nextRace at 2 it tries 2,
    // 3, 0, 1.
    for (std::size_t tried = 0; tried < FIRST_TIER.size() && subName == nullptr; ++tried) {
      const char* candidate = FIRST_TIER[(m_nextRace + tried) % FIRST_TIER.size()];
      if (builds(candidate) && available(mission, candidate)) {
        subName = candidate;
        m_nextRace = (m_nextRace + tried) % FIRST_TIER.size();
      }
    }
    if (subName == nullptr) return;
    // The cells are in ranked order, so the first that accepts this tower is the best one left for
    // it.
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
    trace.say(mission, std::string("build ") + subName + " at (" + std::to_string(cell->col) + ", " +
                           std::to_string(cell->row) + "), " + std::to_string(cell->gemTiles) +
                           " gem-path tiles in range");
    // Moves on only after a purchase. When the gold does not pay, the turn stays with this race
    // and the next act tries it again instead of slipping to a cheaper one.
    m_nextRace = (m_nextRace + 1) % FIRST_TIER.size();
  }
}

// Aims at the first living gem carrier in the mission's actor order, at most one cast per act.
void SimplePlayer::castMeteor(Mission& mission) {
  if (!available(mission, METEOR)) return;
  const std::int32_t cost = mission.getSpellCost(METEOR);
  // A negative cost is treated as a spell that cannot be cast.
  if (cost < 0 || mission.get_mana() < cost) return;
  for (const auto& actor : mission.get_actors()) {
    auto* unit = dynamic_cast<veltmark::tdengine::Unit*>(actor.get());
    if (unit == nullptr || unit->get_disposed() || unit->get_dead() || !unit->get_hasGem()) continue;
    if (mission.activateSpell(METEOR, unit->xGlobal, unit->yGlobal)) {
      ++meteors;
      trace.say(mission, "meteor on " + unit->get_def()->subName);
    }
    // Leaves after the first carrier whether or not the cast succeeded; no second target is tried.
    return;
  }
}

void RandomPlayer::operator()(MissionRunner& runner) {
  MissionApp& app = runner.app();
  if (!app.mission || app.mission->get_missionIsOver()) return;
  const std::int64_t ticks = ticksOf(app);
  if (ticks < m_nextActTick) return;
  m_nextActTick = ticks + SimplePlayer::ACT_PERIOD_TICKS;
  act(app);
}

// The upgrade draw is made at each act, even with no tower standing, so the sequence of draws does
// not depend on that. Building then goes on until buildOne refuses.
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

// Draws a tower first and then one of its open branches. With even draws, a tower with two
// branches and another with one are each chosen half the time, and the two branches get a quarter
// each.
void RandomPlayer::upgradeOne(Mission& mission) {
  using veltmark::math::RandomSource;
  std::vector<std::pair<veltmark::tdengine::Tower*, std::vector<int>>> offered;
  for (const auto& tower : m_towers) {
    if (tower->get_disposed() || !mission.checkTowerHasUpgrade(*tower)) continue;
    std::vector<int> branches;
    for (int branch : {0, 1})
      if (mission.checkTowerBranchCanUpgrade(*tower, branch)) branches.push_back(branch);
    // Towers with no open branch are left out, so both draws below have at least one entry to
    // choose from.
    if (!branches.empty()) offered.emplace_back(tower.get(), std::move(branches));
  }
  if (offered.empty()) return;
  const auto& [tower, branches] = offered[RandomSource::nextIndex(offered.size())];
  const int branch = branches[RandomSource::nextIndex(branches.size())];
  // The init-capture gives the lambda an ordinary variable, as a structured binding could not be
  // captured by name before C++20.
  if (paying(mission, goldSpent, [&, tower = tower] { return mission.upgradeTower(tower, branch); }))
    ++upgrades;
}

// Draws the race before the cell, so a race with few free cells is as likely as one with many.
// False ends the act's building: no race is allowed, the drawn one has no cell, or the purchase
// failed.
bool RandomPlayer::buildOne(Mission& mission) {
  using veltmark::math::RandomSource;
  std::vector<const char*> races;
  for (const char* subName : SimplePlayer::FIRST_TIER) {
    // An empty list of allowed towers sets no limit.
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

void CasualPlayer::operator()(MissionRunner& runner) {
  MissionApp& app = runner.app();
  if (!app.mission || app.mission->get_missionIsOver()) return;
  Mission& mission = *app.mission;
  if (!m_ranked) {
    m_ranked = true;
    m_cells = rankCells(mission, SimplePlayer::RANGE);
  }
  const std::int64_t ticks = ticksOf(app);
  if (ticks < m_nextActTick) return;
  m_nextActTick = ticks + SimplePlayer::ACT_PERIOD_TICKS;
  act(app);
}

// The upgrade comes before the build, so a new tower is weighed against the gold that remains.
// callWave has to run at each act, because it notices a cleared field by comparing with the act
// before.
void CasualPlayer::act(MissionApp& app) {
  Mission& mission = *app.mission;
  ++acts;
  trace.everyAct(mission);
  pickUpItems(mission);
  upgradeBestKiller(mission);
  buildTower(mission);
  castMeteor(mission);
  callWave(app);
}

// Looks only at standing towers with at least one branch that can be upgraded, and answers null
// when there is none. The strict comparison keeps the earlier tower on equal scores.
veltmark::tdengine::Tower* CasualPlayer::bestKiller(Mission& mission) const {
  veltmark::tdengine::Tower* best = nullptr;
  // The kills the game counts, then the experience; build order breaks the
  // ties.
  const auto score = [](const veltmark::tdengine::Tower& t) {
    // Pairs compare by their first value and use the second only on a tie: 12 kills beat 11
    // whatever the experience.
    return std::make_pair(t.get_killCount(), t.get_potentialRank());
  };
  for (const auto& tower : m_towers) {
    if (tower->get_disposed() || !mission.checkTowerHasUpgrade(*tower)) continue;
    if (!mission.checkTowerBranchCanUpgrade(*tower, 0) && !mission.checkTowerBranchCanUpgrade(*tower, 1))
      continue;
    if (best == nullptr || score(*tower) > score(*best)) best = tower.get();
  }
  return best;
}

void CasualPlayer::upgradeBestKiller(Mission& mission) {
  using veltmark::math::RandomSource;
  veltmark::tdengine::Tower* tower = bestKiller(mission);
  if (tower == nullptr) return;
  std::vector<int> branches;
  for (int branch : {0, 1})
    if (mission.checkTowerBranchCanUpgrade(*tower, branch)) branches.push_back(branch);
  // Never an empty draw: bestKiller returned this tower because one of these two checks held, and
  // nothing has changed since.
  const int branch = branches[RandomSource::nextIndex(branches.size())];
  if (!paying(mission, goldSpent, [&] { return mission.upgradeTower(tower, branch); })) return;
  ++upgrades;
  trace.say(mission, "upgrade to " + tower->get_def()->subName + " rank " +
                         std::to_string(tower->get_rank()) + ", " + std::to_string(tower->get_killCount()) +
                         " kills");
}

// Asks whether the gold covers the tower and still leaves the next upgrade of the best killer: a
// price of 70 and an upgrade of 110 need 180. With no tower waiting, or a negative upgrade cost,
// 70 is enough. A negative price refuses the tower.
bool CasualPlayer::sparesFor(Mission& mission, const char* subName) const {
  const std::int32_t price = mission.getTowerCost(mission.getTowerRace(subName));
  const veltmark::tdengine::Tower* waiting = bestKiller(mission);
  const std::int32_t upgrade =
      waiting == nullptr ? 0 : mission.getTowerUpgradeCost(waiting->get_rank() + 1, *waiting);
  return price >= 0 && mission.get_gold() >= price + std::max(0, upgrade);
}

void CasualPlayer::buildTower(Mission& mission) {
  using veltmark::math::RandomSource;
  while (true) {
    // The wish outlives the act, so the player saves for one tower over several acts. It is drawn
    // anew only after a build or when the tower is no longer available.
    if (m_wish == nullptr || !available(mission, m_wish)) {
      std::vector<const char*> races;
      for (const char* subName : SimplePlayer::FIRST_TIER)
        if (available(mission, subName)) races.push_back(subName);
      if (races.empty()) return;
      m_wish = races[RandomSource::nextIndex(races.size())];
    }
    // The first FIRST_TOWERS are built as soon as the gold pays; after that a build must leave the
    // upgrade money untouched.
    const bool spare = towersBuilt >= FIRST_TOWERS;
    if (spare && !sparesFor(mission, m_wish)) return;
    std::vector<const RankedCell*> sites;
    for (const RankedCell& cell : m_cells) {
      // Collects the best SITES cells that accept the tower, and the draw below picks among them,
      // so towers land well but not always on the very best cell.
      if (sites.size() == SITES) break;
      if (spare && cell.gemTiles == 0) break;  // the ranking puts the cells off the road last
      if (mission.checkCanBuildTowerAt(m_wish, cell.col, cell.row)) sites.push_back(&cell);
    }
    if (sites.empty()) return;
    const RankedCell& site = *sites[RandomSource::nextIndex(sites.size())];
    const std::shared_ptr<veltmark::tdengine::Tower> tower =
        paying(mission, goldSpent, [&] { return mission.buildTower(m_wish, site.col, site.row); });
    if (!tower) return;  // the gold does not pay yet: it saves for this one
    m_towers.push_back(tower);
    ++towersBuilt;
    trace.say(mission, std::string("build ") + m_wish + " at (" + std::to_string(site.col) + ", " +
                           std::to_string(site.row) + "), " + std::to_string(site.gemTiles) +
                           " gem-path tiles in range");
    // Clearing the wish makes the next turn of the loop draw a new race.
    m_wish = nullptr;
  }
}

// The hero with the most others within GROUP_RADIUS (the first in the
// mission's order among equals) marks the group.
void CasualPlayer::castMeteor(Mission& mission) {
  const char* const meteor = SimplePlayer::METEOR;
  if (!available(mission, meteor)) return;
  const std::int32_t cost = mission.getSpellCost(meteor);
  if (cost < 0 || mission.get_mana() < cost) return;
  std::vector<const veltmark::tdengine::Unit*> heroes;
  for (const auto& actor : mission.getActors("unit")) {
    const auto* unit = dynamic_cast<const veltmark::tdengine::Unit*>(actor.get());
    if (unit != nullptr && !unit->get_disposed() && !unit->get_dead()) heroes.push_back(unit);
  }
  const veltmark::tdengine::Unit* centre = nullptr;
  // Starts below any possible count, so the first hero is taken even when alone. Each hero counts
  // himself: in one row at x 0, 1 and 5 with a radius of 2 the counts are 2, 2 and 1, and the
  // first hero is chosen. The traced number includes him too.
  int most = -1;
  for (const auto* unit : heroes) {
    const int near = static_cast<int>(std::count_if(heroes.begin(), heroes.end(), [unit](const auto* other) {
      const double dx = other->xGlobal - unit->xGlobal;
      const double dy = other->yGlobal - unit->yGlobal;
      return dx * dx + dy * dy <= GROUP_RADIUS * GROUP_RADIUS;
    }));
    if (near > most) {
      most = near;
      centre = unit;
    }
  }
  // No centre means no living hero on the map, and the mana is kept.
  if (centre == nullptr || !mission.activateSpell(meteor, centre->xGlobal, centre->yGlobal)) return;
  ++meteors;
  trace.say(mission, "meteor on " + std::to_string(most) + " around " + centre->get_def()->subName);
}

// The field is clear whenever the next attack may be called: a wave's
// enemies all come onto the map at its start. One draw per clear field.
void CasualPlayer::callWave(MissionApp& app) {
  using veltmark::math::RandomSource;
  const bool clear = app.canNextAttack();
  // True only at the act where the field turns clear. If successive acts see no, yes, yes, no,
  // yes, the second and the fifth count, so waiting on a clear field does not repeat the chance.
  const bool newlyClear = clear && !m_fieldWasClear;
  m_fieldWasClear = clear;
  if (!clear) return;
  if (!firstWaveStarted) {
    app.startForceAttack();
    firstWaveStarted = true;
    // Forgets the clear field that was just used, so the next one found counts as new and gets its
    // own draw.
    m_fieldWasClear = false;
    return;
  }
  // The draw comes second in the test, so acts without a newly clear field use up no random
  // number.
  if (newlyClear && RandomSource::next() < CALL_EARLY_CHANCE) {
    app.startForceAttack();
    ++earlyCalls;
    m_fieldWasClear = false;
    trace.say(*app.mission, "calls the next wave");
  }
}

// Asks at every frame, without an act period, until the runner reports an attack started; from
// then on it does nothing.
void IdlePlayer::operator()(MissionRunner& runner) {
  if (!firstWaveStarted && runner.forceAttackIfAllowed()) firstWaveStarted = true;
}

}  // namespace autoplay
