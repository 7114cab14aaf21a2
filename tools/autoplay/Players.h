#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/MissionRunner.h"

namespace veltmark::actor::topdown {
class TopDownActor;
}
namespace veltmark::tdengine {
class Tower;
class Unit;
}  // namespace veltmark::tdengine

// The players of the auto-player. Each acts only as the HUD lets a person
// act: the mission's operations and their check functions, the content
// locks' checkIDAvailable, a tap on an item and the forced attack's button.
// Set one as the runner's beforeFrame.
namespace autoplay {

// A tower cell and the gem-path tiles in range of a tower standing there.
struct RankedCell {
  int col = 0;
  int row = 0;
  int gemTiles = 0;
};

// Every cell where a first-tier tower may stand, best first: by the number
// of "gems"-field tiles within `range` tiles of the tower's centre (more
// first; ties: row, then column).
std::vector<RankedCell> rankCells(Mission& mission, double range);

// As a tap on each item lying on the map: it yields what it holds and goes.
// Answers how many were picked.
int pickUpItems(Mission& mission);

// A player's account of its play, when `trace` is set: a line with the
// mission's time for each thing it says, each new wave with the gems still
// held, and every hero who leaves the map with gems (his kind, the tile he
// came in by and the tile he left by), so that a trace shows where a level
// is lost.
class PlayTrace {
 public:
  std::function<void(const std::string&)> trace;

  explicit operator bool() const { return static_cast<bool>(trace); }
  void say(const Mission& mission, const std::string& line) const;
  // At each of the player's acts.
  void everyAct(Mission& mission);

 private:
  void sayWave(const Mission& mission);
  void sayBosses(const Mission& mission);
  void listenForEscapes(Mission& mission);

  // Acts between two reports on the bosses.
  static constexpr int BOSS_PERIOD_ACTS = 3;
  int m_wave = 0;
  int m_acts = 0;
  // The heroes on the map, each with the tile he was first seen on, in
  // arrival order.
  struct Arrival {
    std::weak_ptr<veltmark::actor::topdown::TopDownActor> unit;
    std::pair<int, int> tile;
  };
  std::vector<Arrival> m_arrivals;
  veltmark::signal::VltSlot<veltmark::tdengine::Unit*> m_onEscaped;
};

// The plain strategy that every level must be won with:
// - at the first frame it ranks every cell where a first-tier tower may
//   stand by the number of "gems"-field tiles within RANGE tiles of the
//   tower's centre (more first; ties: row, then column);
// - every second it picks up every item lying on the map, upgrades along
//   branch 0 (in build order) each tower the tower window would offer it
//   for (unless it is made with upgrade off: the "noupgrade" player), then
//   builds first-tier towers (orcs, undead, demons in turn, a race
//   the locks hide skipped) on the best free cell the build test accepts
//   while gold pays, and throws the meteor at a gem carrier when the spell
//   is open and the mana pays;
// - after its first such round it starts the first wave, and never calls a
//   wave early again. It never sells, seizes, clears forests or uses
//   power-ups.
// Its Style narrows it: the races it builds, and the steady player's ways.
class SimplePlayer {
 public:
  static constexpr double RANGE = 5.0;
  static constexpr std::int64_t ACT_PERIOD_TICKS = 30;  // one second of 1/30 s ticks
  // Orcs, undead, demons: the races' names as the options give them, in
  // the order of their first-tier towers.
  static constexpr std::array<const char*, 3> FIRST_TIER = {"denTower", "cryptTower", "templeTower"};
  static constexpr std::array<const char*, 3> RACES = {"orc", "undead", "demon"};
  static constexpr const char* METEOR = "meteorSpell";
  static constexpr int STEADY_MAX_TOWERS = 10;

  struct Style {
    // Along branch 0, whatever the tower window offers (off: "noupgrade").
    bool upgrade = true;
    // The first-tier towers it builds (of FIRST_TIER, in its order); empty:
    // every race in turn.
    std::vector<std::string> towers;
    // The steady player, as a careful person plays: at most
    // STEADY_MAX_TOWERS towers built; the upgrades offered taken strongest
    // tower first (the highest rank, then the earliest built), and while
    // one offered does not pay it saves for it (no weaker upgrade, no new
    // tower); the next wave called at every act that finds the field clear.
    bool steady = false;
  };
  // The steady player's style.
  static Style steadyStyle();
  // The first-tier towers of race names ("orc", "undead", "demon", each at
  // most once, in any order), in FIRST_TIER's order; empty when a name is
  // none of them.
  static std::vector<std::string> towersOfRaces(const std::vector<std::string>& races);

  explicit SimplePlayer(bool upgrade = true) { m_style.upgrade = upgrade; }
  explicit SimplePlayer(Style style) : m_style(std::move(style)) {}

  void operator()(MissionRunner& runner);
  // The same on a controller run by anything else (the mission screen):
  // its ticks are read from the controller's lifetime.
  void play(MissionApp& app);

  // Told of every build, upgrade and meteor.
  PlayTrace trace;

  // The ranking of the first frame.
  const std::vector<RankedCell>& rankedCells() const { return m_cells; }
  // Every tower built, in build order (a sold or destroyed one stays listed).
  const std::vector<std::shared_ptr<veltmark::tdengine::Tower>>& towers() const { return m_towers; }
  // The cells built on, in build order.
  const std::vector<std::pair<int, int>>& builtCells() const { return m_builtCells; }

  // Rounds of step 2 so far.
  int acts = 0;
  int towersBuilt = 0;
  int upgrades = 0;
  double goldSpent = 0;
  int meteors = 0;
  int itemsPicked = 0;
  bool firstWaveStarted = false;

 private:
  void act(MissionApp& app);
  void upgradeTowers(Mission& mission);
  // False when an upgrade offered to the strongest towers waits for gold.
  bool upgradeStrongestFirst(Mission& mission);
  bool builds(const char* subName) const;
  void buildTowers(Mission& mission);
  void castMeteor(Mission& mission);

  Style m_style;
  bool m_ranked = false;
  std::int64_t m_nextActTick = 0;
  std::size_t m_nextRace = 0;
  std::vector<RankedCell> m_cells;
  std::vector<std::shared_ptr<veltmark::tdengine::Tower>> m_towers;
  std::vector<std::pair<int, int>> m_builtCells;
};

// A player who knows nothing of the map: every second, with probability one
// half, it upgrades a tower drawn among those the tower window offers an
// upgrade (along a branch drawn among those it offers), then builds
// first-tier towers of drawn races on drawn cells the build test accepts
// while the gold pays; the first time the gold does not pay (or no cell is
// left) it starts the first wave. Every draw comes from the mission's
// simulation source, so that the seed replays the game. It picks up
// nothing, casts nothing and never calls a wave early again.
class RandomPlayer {
 public:
  static constexpr double UPGRADE_CHANCE = 0.5;

  RandomPlayer() = default;
  // Drawing its races among these first-tier towers only (empty: all).
  explicit RandomPlayer(std::vector<std::string> towers) : m_allowed(std::move(towers)) {}

  void operator()(MissionRunner& runner);

  int acts = 0;
  int towersBuilt = 0;
  int upgrades = 0;
  double goldSpent = 0;
  bool firstWaveStarted = false;

 private:
  void act(MissionApp& app);
  void upgradeOne(Mission& mission);
  // False when the gold did not pay or no cell was left.
  bool buildOne(Mission& mission);

  std::vector<std::string> m_allowed;
  std::int64_t m_nextActTick = 0;
  std::vector<std::shared_ptr<veltmark::tdengine::Tower>> m_towers;
};

// A player who plays as a person new to the game does, deterministic from
// the seed (every draw comes from the mission's simulation source):
// - it builds FIRST_TOWERS towers; each time it decides on a race drawn
//   among those the build window offers and saves for it, then builds on a
//   cell drawn among the SITES best by the simple player's ranking that the
//   build test accepts for that race;
// - past FIRST_TOWERS it builds another only with gold in hand, as a person
//   with gold to spare does: when the gold pays the tower and still the
//   upgrade it waits for, and only on such a cell that reaches the road to
//   the gems;
// - every second, before building, it upgrades the tower that has killed
//   most among those the tower window offers an upgrade (along a branch
//   drawn among those offered) when the gold pays;
// - it picks up every item, throws the meteor at the densest group of heroes
//   whenever the mana pays, and never casts a grand spell;
// - after its first round it starts the first wave; later, each time the
//   field is clear again, it calls the next wave at once on a draw of one
//   half and otherwise lets the wave timer bring it.
class CasualPlayer {
 public:
  static constexpr int FIRST_TOWERS = 12;
  static constexpr std::size_t SITES = 8;
  static constexpr double CALL_EARLY_CHANCE = 0.5;
  // Heroes within this many tiles of one count as one group.
  static constexpr double GROUP_RADIUS = 2.0;

  void operator()(MissionRunner& runner);

  int acts = 0;
  int towersBuilt = 0;
  int upgrades = 0;
  double goldSpent = 0;
  int meteors = 0;
  int earlyCalls = 0;
  bool firstWaveStarted = false;
  // Told of every build, upgrade, meteor and early call.
  PlayTrace trace;

 private:
  void act(MissionApp& app);
  // The tower that has killed most among those the tower window offers an
  // upgrade; null when none.
  veltmark::tdengine::Tower* bestKiller(Mission& mission) const;
  void upgradeBestKiller(Mission& mission);
  // Whether the gold in hand pays a tower of the sub-name beside the upgrade
  // of bestKiller.
  bool sparesFor(Mission& mission, const char* subName) const;
  void buildTower(Mission& mission);
  void castMeteor(Mission& mission);
  void callWave(MissionApp& app);

  bool m_ranked = false;
  std::int64_t m_nextActTick = 0;
  std::vector<RankedCell> m_cells;
  std::vector<std::shared_ptr<veltmark::tdengine::Tower>> m_towers;
  // The race it saves for; none before the first draw.
  const char* m_wish = nullptr;
  bool m_fieldWasClear = false;
};

// Starts the first wave and does nothing more.
class IdlePlayer {
 public:
  void operator()(MissionRunner& runner);

  bool firstWaveStarted = false;
};

}  // namespace autoplay
