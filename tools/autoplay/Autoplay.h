#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/DataManager.h"
#include "autoplay/CampaignSkills.h"
#include "veltmark/xml/XmlDocument.h"

namespace mission {
class Mission;
}
namespace veltmark::tdengine {
class Unit;
}

// The auto-player: one level of the campaign played headless by one of the
// players on the real definition files, the row of the campaign's outcome
// table it gives, and what the whole table shows.
namespace autoplay {

inline constexpr const char* PLAYER_SIMPLE = "simple";
inline constexpr const char* PLAYER_NO_UPGRADE = "noupgrade";
inline constexpr const char* PLAYER_RANDOM = "random";
inline constexpr const char* PLAYER_IDLE = "nothing";
// Plays as a careful person (SimplePlayer::steadyStyle); not in the
// campaign's chart.
inline constexpr const char* PLAYER_STEADY = "steady";
// Plays as a person new to the game (CasualPlayer).
inline constexpr const char* PLAYER_CASUAL = "casual";
// In the order of the chart's panels: the strongest first.
inline constexpr std::array<const char*, 5> PLAYERS = {PLAYER_SIMPLE, PLAYER_CASUAL, PLAYER_NO_UPGRADE,
                                                       PLAYER_RANDOM, PLAYER_IDLE};
// One of PLAYERS or the steady player.
bool knownPlayer(const std::string& name);

// A player, the races it builds and the skills it plays with, as "simple",
// "simple:orc+demon" or "casual@none" (a bare race name stands for the
// simple player of that race; the skills after "@" are skillsName's). The
// races are kept in the order orc, undead, demon.
struct PlayerSpec {
  std::string player = PLAYER_SIMPLE;
  std::vector<std::string> races;
  // None: the player's own (defaultSkills), which parse also makes of the
  // skills named when they are the player's own.
  std::optional<Skills> skills;

  // "player", "player:race+race", each with "@skills" when they are not the
  // player's own: the outcome table's player column.
  std::string label() const;
  // A known player, races the builders take (the idle player builds
  // nothing) and known skills; none otherwise.
  static std::optional<PlayerSpec> parse(const std::string& text);
};
// The race names of a list as "orc,demon"; none when one is unknown or
// named twice, or the list is empty.
std::optional<std::vector<std::string>> parseRaces(const std::string& list);

// The game's data manager, its mission settings with the gold economy
// scaled: the starting gold, the gold income and the four kill rewards.
class ScaledEconomyDataManager : public app::DataManager {
 public:
  explicit ScaledEconomyDataManager(double goldScale) : m_goldScale(goldScale) {}

  // Null (with a trace line) when the settings do not read.
  std::shared_ptr<veltmark::xml::XmlDocument> createMissionSettings() override;

  // The settings text with the gold economy scaled; empty when it does not
  // parse.
  static std::string scaleSettings(const std::string& settingsText, double goldScale);

 private:
  double m_goldScale;
};

// Serves the built assets (the folder of the program's "manifest") to the
// resource facade, as the game does at start: app::DataManager then reads
// the definition files from there. It makes that folder the current one,
// as the game runs from it. Once per process.
void useBuiltAssets(const std::string& assetDir);

struct PlayOptions {
  // 1 to 24.
  int level = 1;
  // "day" or "night".
  std::string mode = "day";
  // One of PLAYERS or PLAYER_STEADY.
  std::string player = PLAYER_SIMPLE;
  // The races it builds (SimplePlayer::RACES); empty: every one.
  std::vector<std::string> races;
  // None: the player's own (defaultSkills). With the campaign's, the mission
  // reads the bonuses of campaignProfile(level), by night as by day.
  std::optional<Skills> skills;
  std::uint64_t seed = 1;
  // Scales the gold economy of the settings (1: as shipped).
  double goldScale = 1.0;
  // Told of the skills played with and of the player's every build, upgrade
  // and meteor, when set.
  std::function<void(const std::string&)> trace;
  // The game's data; none means app::DataManager (or its scaled kind).
  std::shared_ptr<app::IDataManager> dataManager;
};

// What one played level gave.
struct Outcome {
  int level = 0;
  std::string mode;
  // PlayerSpec::label(): the player and the races it kept to.
  std::string player;
  std::uint64_t seed = 0;
  double goldScale = 1.0;
  // "won" (over with result 1 to 3), "lost" (over with result 0) or
  // "timeout" (still running at the time limit).
  std::string result;
  std::int32_t missionResult = 0;
  int wavesReached = 0;
  int wavesTotal = 0;
  int enemiesKilled = 0;
  int enemiesTotal = 0;
  int championsKilled = 0;
  int championsTotal = 0;
  int bossesKilled = 0;
  int bossesTotal = 0;
  int gemsKept = 0;
  int gemsTotal = 0;
  int towersBuilt = 0;
  int upgrades = 0;
  // All the gold the mission gave (the start, the income, the kills and the
  // pick-ups) and what of it was left unspent at the end.
  double goldReceived = 0;
  double goldAtEnd = 0;
  // The gold in hand as each wave came onto the map: the median over the
  // waves (the mean of the middle two for an even count) and the most; 0
  // when no wave came.
  double goldAtWaveMedian = 0;
  double goldAtWaveMax = 0;
  // The part of goldReceived the income timer paid (not the start, the
  // kills or the pick-ups); 0 in tables written before it was counted.
  double goldIncome = 0;
  double missionSeconds = 0;
  double wallSeconds = 0;
  // EndWait: the mission seconds the play ran on after the last hero who
  // could still be stopped was gone; 0 in tables written before it was
  // counted.
  double endWaitSeconds = 0;
  // GemsAtBoss: the gems not yet carried off when the first boss came onto
  // the map, -1 when none came; none in tables written before it was
  // counted.
  std::optional<int> gemsAtBoss = -1;

  bool won() const { return result == "won"; }
  bool lost() const { return result == "lost"; }
  // The unspent share of the gold received (0 when none was received).
  double unspentShare() const { return goldReceived > 0 ? goldAtEnd / goldReceived : 0; }
  double gemsShare() const { return gemsTotal > 0 ? static_cast<double>(gemsKept) / gemsTotal : 0; }
  // Some hero could be stopped at some time: the wait is not the whole play
  // (the table keeps a tenth of a second).
  bool everStoppable() const { return endWaitSeconds + 0.05 < missionSeconds; }
  // A boss was among the heroes the play met or would have met.
  bool metBoss() const { return bossesTotal > 0; }

  // The table's columns, tab-separated, and one row of it.
  static std::string header();
  std::string row() const;
  // A row as row() writes it, or as it was written before gems_at_boss
  // (which then reads none), before end_wait_s or before gold_income
  // (which then read 0); nothing when it does not read.
  static std::optional<Outcome> parse(const std::string& row);
};

// The median of the values (the mean of the middle two for an even count);
// 0 for none.
double median(std::vector<double> values);

// The levels whose plays meet a boss.
std::set<int> bossLevels(const std::vector<Outcome>& rows);

// Of plays, those not won and of them those that still held a gem when
// the first boss came (a play that lost its last gem before the boss never
// had one then); none when one of them comes from a table written before
// that was counted.
struct BossLosses {
  int losses = 0;
  std::optional<int> withGem = 0;
};
BossLosses bossLosses(const std::vector<const Outcome*>& plays);

// A number with a fixed count of decimals, as the tables write it.
std::string fixed(double value, int decimals);

// The gold in hand as each wave comes onto the map (all its enemies in one
// step): what the player chose to keep through the calm before it.
class WaveGold {
 public:
  // The spawner's wave index before the first wave.
  explicit WaveGold(int waveIndex) : m_wave(waveIndex) {}
  // After every frame: an index other than the last one seen is a new wave.
  void observe(int waveIndex, double gold);
  const std::vector<double>& atWaves() const { return m_gold; }
  double median() const;
  // 0 when no wave came.
  double most() const;

 private:
  int m_wave;
  std::vector<double> m_gold;
};

// The gold the mission's income timer pays. The timer falls by each step's
// length while the world's wave timer runs and rises by a period at each
// payment, so over frames in which the wave timer ran throughout, the
// payments are (its rise + the mission time passed) / period. The wave
// timer is only ever switched on, and only before a frame's steps (the
// player's call of the next wave), so the state seen after a frame held
// through all of its steps.
class IncomeGold {
 public:
  // The settings' period and gold per payment; the mission's income timer
  // and lifetime before the first frame.
  IncomeGold(double period, double goldPerPayment, double incomeTime, double lifetime);
  // After every frame.
  void observe(bool waveTimerOn, double incomeTime, double lifetime);
  long payments() const { return m_payments; }
  double paid() const { return static_cast<double>(m_payments) * m_gold; }

 private:
  double m_period;
  double m_gold;
  double m_incomeTime;
  double m_lifetime;
  long m_payments = 0;
};

// The mission seconds a play runs on after the last hero who could still
// be stopped is gone: what the player sits through with nothing left to
// decide. A hero can be stopped while a tower's gun could fire at him: its
// search takes him (alive, not escaped, on the map, of a kind it fires at,
// seen) within its reach. Heroes who walk where no tower reaches, who cannot
// be seen or who are on their way out do not count; with no tower no hero
// ever could be stopped, and the whole play counts.
class EndWait {
 public:
  // After every frame: the mission time and whether a hero could be
  // stopped then.
  void observe(double seconds, bool heroStoppable);
  // From the last frame that held a hero who could be stopped (the start
  // when none did) to `end`.
  double until(double end) const { return end - m_lastStoppable; }

 private:
  double m_lastStoppable = 0;
};

// The gems the player still holds (not yet carried off the map) when the
// first boss comes onto it: whether the heroes before it left him something
// to defend. A boss is a
// hero the mission's spawner definition counts as one by the kind he was
// created as, as for his kill reward and the mission's count of bosses.
class GemsAtBoss {
 public:
  // Listens to the heroes the mission creates; the mission outlives it.
  explicit GemsAtBoss(mission::Mission& mission);
  ~GemsAtBoss();
  GemsAtBoss(const GemsAtBoss&) = delete;
  GemsAtBoss& operator=(const GemsAtBoss&) = delete;
  // -1 while no boss came.
  int gems() const { return m_gems; }

 private:
  void onHeroCreated(veltmark::tdengine::Unit* hero);

  mission::Mission& m_mission;
  int m_gems = -1;
};

// Whether a tower's gun could fire at a hero now: its own search (the
// map's area, its reach, the kinds it fires at, the heroes it may take:
// alive, not escaped, seen, not invulnerable) finds one.
bool heroStoppable(const mission::Mission& mission);

// The income period and the gold per payment of mission settings; none
// when either is missing or the period is not above 0.
std::optional<std::pair<double, double>> incomeOfSettings(const veltmark::xml::XmlDocument& settings);

// Mission seconds after which a level still running fails: 60 per wave
// and 1200 more.
double timeLimitSeconds(int waves);

// Plays one level to its end or its time limit. A level whose files do not
// build throws the controller's error.
Outcome playLevel(const PlayOptions& options);

// Joins the rows of the files (each a header and one row, as the program
// writes them) under one header, in the order given; unreadable files are
// skipped and named in `missing`.
std::string joinOutcomeRows(const std::vector<std::string>& files,
                            std::vector<std::string>* missing = nullptr);
// The rows of a joined table that read.
std::vector<Outcome> readOutcomeTable(const std::string& table);

// The campaign's chart: a panel per player (PLAYERS, top to bottom; one
// that played nothing stays empty; then every other player of the rows, by
// name), the levels along x and, per level, the share of gems kept and the
// unspent share of the gold received, by day and by night, as four bars
// (the simple and the casual players' most unspent as a dashed line).
// Of each player, level and mode it draws the lowest seed played on the
// shipped economy (seed 1 where the campaign plays several). False when the
// picture cannot be written.
bool drawOutcomeChart(const std::vector<Outcome>& rows, const std::string& pngFile);

// The balance the campaign is tuned to, each figure once: the seed sweep's
// targets (many seeds: a share of the seeds of a level) and the campaign
// cases' (a seed of each level and mode).
struct BalanceTargets {
  // The casual player by day wins each of levels 1 to casualFirstLevels on
  // this share of the seeds and every level on casualWinShare.
  int casualFirstLevels = 3;
  double casualFirstWinShare = 0.8;
  double casualWinShare = 0.6;
  // No boss level is all or nothing for the casual player: of the seeds it
  // loses on a boss level (one whose plays meet a boss), on at least this
  // share it still held a gem when the first boss came onto the map.
  double casualBossLossesWithGem = 0.5;
  // From this level on gold is a choice for the casual player: its median
  // gold in hand at a wave's start (over the seeds, of each play's median)
  // is at most goldAtWave, and its median unspent share of the gold
  // received at most casualUnspentShare on a level without a boss and
  // casualBossUnspentShare on a boss level.
  int goldFrom = 1;
  double goldAtWave = 300;
  double casualUnspentShare = 0.35;
  double casualBossUnspentShare = 0.45;
  constexpr double casualUnspentOn(bool bossLevel) const {
    return bossLevel ? casualBossUnspentShare : casualUnspentShare;
  }
  // The simple player's median unspent share from simpleGoldFrom on.
  int simpleGoldFrom = 2;
  double simpleUnspentShare = 0.3;
  // The simple player (with the campaign's skills) wins each level on this
  // share of the seeds, by day and by night, and ends with no gem on at
  // most this share.
  double sureWinShare = 0.98;
  double noGemsShare = 0.02;
  // A level a player wins on this share of the seeds counts as won by it;
  // each one-race simple player by day wins this many levels so.
  double mostSeedsShare = 0.8;
  int raceLevels = 15;
  // The night may keep at most this many gems a level more than the day,
  // on average over the levels (the simple player, the same seeds).
  double nightEasierGems = 0.2;
  // Levels the weaker players lose (won on fewer than lostShare of the
  // seeds); the idle player loses every one.
  int noUpgradeLosses = 12;
  int randomLosses = 16;
  double lostShare = 0.5;
  // The simple player's towers on any play: more, and the gold it spends
  // buys sheer numbers rather than choices.
  int mostTowers = 30;
  // The most mission time a play may run on after the last hero a tower
  // could still stop is gone.
  double mostEndWaitSeconds = 60;
};
inline constexpr BalanceTargets BALANCE{};

// What the campaign cases' table must show beyond each case's own end, on
// the lowest seed of each player, level and mode: the simple player's
// towers, the casual player's gold from BALANCE.goldFrom on and the simple
// player's from BALANCE.simpleGoldFrom on (the medians over those levels;
// the casual player's unspent share over its boss levels and over the
// others apart), the night against the day and the weaker players' losses.
// Without casualGold the casual player's gold is not weighed. One line per
// target missed.
std::vector<std::string> checkCampaignTargets(const std::vector<Outcome>& rows, bool casualGold = true);

// One balance target checked on a sweep's table.
struct TargetCheck {
  enum class State { HELD, MISSED, NOT_MEASURED };
  std::string target;
  // What the table shows, or why it cannot tell.
  std::string figure;
  State state = State::NOT_MEASURED;

  // "held  <target>: <figure>", "MISSED  ..." or "not measured  ...".
  std::string line() const;
};

// Every balance target of the sweep (BALANCE), checked on the rows of the
// shipped economy: the targets of players and modes the table does not
// hold, and counts over the whole campaign that its levels cannot settle,
// are not measured; a target on each level is weighed on the levels
// played.
std::vector<TargetCheck> checkSweepTargets(const std::vector<Outcome>& rows);
// The lines of the checks, one each; whether one is missed.
std::string targetLines(const std::vector<TargetCheck>& checks);
bool anyMissed(const std::vector<TargetCheck>& checks);

}  // namespace autoplay
