// The balance targets a sweep's table is checked against, and the gold the
// income timer pays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "autoplay/Autoplay.h"
#include "autoplay/Sweep.h"

namespace {

using autoplay::Outcome;
using autoplay::TargetCheck;
using State = TargetCheck::State;

Outcome play(const std::string& player, const std::string& mode, int level, std::uint64_t seed, bool won) {
  Outcome outcome;
  outcome.level = level;
  outcome.mode = mode;
  outcome.player = player;
  outcome.seed = seed;
  outcome.result = won ? "won" : "lost";
  outcome.wavesReached = outcome.wavesTotal = 10;
  outcome.gemsKept = outcome.gemsTotal = 8;
  outcome.towersBuilt = 20;
  outcome.goldReceived = 1000;
  outcome.goldAtEnd = 100;
  outcome.goldIncome = 200;
  outcome.missionSeconds = 600;
  return outcome;
}

// The line of the checks whose target starts so; none (a failure) when
// there is no such line.
TargetCheck checkOf(const std::vector<TargetCheck>& checks, const std::string& start) {
  const auto found = std::find_if(checks.begin(), checks.end(), [&](const TargetCheck& check) {
    return check.target.rfind(start, 0) == 0;
  });
  EXPECT_NE(found, checks.end()) << start << " in\n" << autoplay::targetLines(checks);
  return found == checks.end() ? TargetCheck{} : *found;
}

// The check of the table's target that starts so: its state and a part of
// its figure.
void expectCheck(const std::vector<Outcome>& rows, const std::string& start, State state,
                 const std::string& figure) {
  const TargetCheck check = checkOf(autoplay::checkSweepTargets(rows), start);
  EXPECT_EQ(check.state, state) << check.line();
  EXPECT_NE(check.figure.find(figure), std::string::npos) << check.line();
}

// A small table that holds some targets, misses others and cannot measure
// the rest: every line's state and figure.
std::vector<Outcome> handMadeTable() {
  std::vector<Outcome> rows;
  // The casual player by day, four seeds a level. Level 1: little gold in
  // hand and unspent.
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    Outcome first = play("casual", "day", 1, seed, true);
    first.goldAtWaveMedian = 100;
    rows.push_back(first);
  }
  // Level 2, won on every seed: a median of 300 gold at a wave's start,
  // the most allowed, and 30 % unspent.
  for (double gold : {280, 290, 310, 320}) {
    Outcome second = play("casual", "day", 2, static_cast<std::uint64_t>(gold), true);
    second.goldAtWaveMedian = gold;
    second.goldAtEnd = 300;
    rows.push_back(second);
  }
  // Level 3, won on three seeds of four; a median unspent share of 35 %,
  // between 34 and 36.
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    Outcome third = play("casual", "day", 3, seed, seed != 4);
    third.goldAtEnd = seed % 2 == 0 ? 340 : 360;
    rows.push_back(third);
  }
  // Level 4, a boss level, won on one seed of four, with 301 gold at each
  // wave's start and 44 % unspent; of its three losses one still held a gem
  // when the boss came, one held none and one lost its last before.
  const std::vector<int> gemsAtBoss = {5, 3, 0, -1};
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    Outcome fourth = play("casual", "day", 4, seed, seed == 1);
    fourth.bossesTotal = 1;
    fourth.gemsAtBoss = gemsAtBoss[seed - 1];
    fourth.goldAtWaveMedian = 301;
    fourth.goldAtEnd = 440;
    rows.push_back(fourth);
  }
  // The simple player by day: level 1 kept whole; level 23 with 2 and 3 of
  // 8 gems, 31 towers once and 31 % of its gold unspent.
  for (std::uint64_t seed : {1, 2}) rows.push_back(play("simple", "day", 1, seed, true));
  Outcome hard = play("simple", "day", 23, 1, true);
  hard.gemsKept = 2;
  // Its play runs on 61 s after the last hero a tower could stop.
  hard.endWaitSeconds = 61;
  hard.goldAtEnd = 310;
  rows.push_back(hard);
  hard.seed = 2;
  hard.gemsKept = 3;
  hard.towersBuilt = 31;
  rows.push_back(hard);
  // A scaled economy is not the shipped game: its loss does not count.
  Outcome scaled = play("simple", "day", 1, 3, false);
  scaled.goldScale = 0.8;
  rows.push_back(scaled);
  // By night, level 23: 2 gems kept on seed 1, lost with none on seed 2.
  Outcome night = play("simple", "night", 23, 1, true);
  night.gemsKept = 2;
  rows.push_back(night);
  night.seed = 2;
  night.result = "lost";
  night.gemsKept = 0;
  rows.push_back(night);
  // One seed per level by day: orc wins all 24, undead all but 1-4 (20),
  // demon plays 20 levels and wins 10 of them.
  for (int level = 1; level <= 24; ++level) {
    rows.push_back(play("simple:orc", "day", level, 1, true));
    rows.push_back(play("simple:undead", "day", level, 1, level > 4));
    if (level <= 20) rows.push_back(play("simple:demon", "day", level, 1, level <= 10));
    // Noupgrade wins all but 11 levels.
    rows.push_back(play("noupgrade", "day", level, 1, level > 11));
  }
  // Random wins level 10; the idle player loses level 1, building nothing:
  // its whole play waits, and does not count for the wait. Nor does a
  // random play whose towers never reached a hero.
  for (std::uint64_t seed : {1, 2}) {
    rows.push_back(play("random", "day", 10, seed, true));
    Outcome astray = play("random", "day", 9, seed, false);
    astray.endWaitSeconds = astray.missionSeconds = 211;
    rows.push_back(astray);
    // Nor its loss, whose last heroes walk on to the gems.
    Outcome lost = play("random", "day", 9, seed + 2, false);
    lost.endWaitSeconds = 72;
    rows.push_back(lost);
    Outcome idle = play("nothing", "day", 1, seed, false);
    idle.towersBuilt = 0;
    idle.endWaitSeconds = 900;
    rows.push_back(idle);
  }
  return rows;
}

TEST(BalanceTargets, ChecksASweepsTable) {
  struct Expected {
    const char* target;
    State state;
    const char* figure;
  };
  const std::vector<Expected> expected = {
      {"casual wins each of levels 1-3 on >= 80% of the seeds by day", State::MISSED, "lowest 75% (level 3)"},
      {"casual wins each of levels 1-24 on >= 60% of the seeds by day", State::MISSED,
       "lowest 25% (level 4); 4 of levels 1-24 played"},
      {"casual still holds a gem when the boss comes on >= 50% of its losses on each boss level by day",
       State::MISSED, "lowest 1 of 3 losses (level 4)"},
      {"casual's median gold at a wave's start <= 300 on levels 1-24 by day", State::MISSED,
       "most 301 (level 4); 4 of levels 1-24 played"},
      {"casual's median unspent share <= 35% on each level without a boss of levels 1-24 by day", State::HELD,
       "most 35% (level 3); 4 of levels 1-24 played"},
      {"casual's median unspent share <= 45% on each boss level of levels 1-24 by day", State::HELD,
       "most 44% (level 4)"},
      {"simple wins each level on >= 98% of the seeds by day", State::HELD,
       "lowest 100% (level 1); 2 of levels 1-24 played"},
      {"simple ends with 0 gems on <= 2% of the seeds of each level by day", State::HELD,
       "most 0% (level 1)"},
      {"simple's median unspent share <= 30% on levels 2-24 by day", State::MISSED, "most 31% (level 23)"},
      {"simple builds <= 30 towers on every play by day", State::MISSED, "most 31 (level 23)"},
      {"simple wins each level on >= 98% of the seeds by night", State::MISSED, "lowest 50% (level 23)"},
      {"simple ends with 0 gems on <= 2% of the seeds of each level by night", State::MISSED,
       "most 50% (level 23)"},
      {"simple's median unspent share <= 30% on levels 2-24 by night", State::HELD, "most 10% (level 23)"},
      {"simple builds <= 30 towers on every play by night", State::HELD, "most 20 (level 23)"},
      {"simple:orc by day wins >= 15 of the 24 levels", State::HELD, "24 of the 24 levels played"},
      {"simple:undead by day wins >= 15 of the 24 levels", State::HELD, "20 of the 24 levels played"},
      {"simple:demon by day wins >= 15 of the 24 levels", State::MISSED, "10 of the 20 levels played"},
      // Day 5.5 gems lost on level 23, night 7.
      {"simple keeps <= 0.2 gems a level more by night than by day", State::HELD, "-1.50 over 1 levels"},
      {"random loses >= 16 of the 24 levels by day", State::NOT_MEASURED,
       "1 of the 2 levels played; the 22 levels not played decide"},
      {"noupgrade loses >= 12 of the 24 levels by day", State::MISSED, "11 of the 24 levels played"},
      {"nothing loses every level on every seed by day", State::HELD, "won 0 of 2 plays"},
      {"no play waits more than 60 s after the last hero a tower could stop", State::MISSED,
       "most 61.0 s (level 23, day, simple, seed 1)"},
  };
  const std::vector<TargetCheck> checks = autoplay::checkSweepTargets(handMadeTable());
  ASSERT_EQ(checks.size(), expected.size()) << autoplay::targetLines(checks);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    SCOPED_TRACE(checks[i].line());
    EXPECT_EQ(checks[i].target.rfind(expected[i].target, 0), 0U) << expected[i].target;
    EXPECT_EQ(checks[i].state, expected[i].state);
    EXPECT_NE(checks[i].figure.find(expected[i].figure), std::string::npos) << expected[i].figure;
  }
  EXPECT_TRUE(autoplay::anyMissed(checks));
  // A line per target, its state first.
  const std::string lines = autoplay::targetLines(checks);
  EXPECT_EQ(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')), checks.size());
  EXPECT_NE(lines.find("\nMISSED        simple:demon by day wins"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\nheld          nothing loses"), std::string::npos) << lines;
  EXPECT_NE(lines.find("\nnot measured  random loses >= 16"), std::string::npos) << lines;
}

// A boss level is no all-or-nothing for the casual player: of the seeds it
// loses there, on at least half it still held a gem when the boss came. A
// play that lost its last gem before the boss had none then; a loss from a
// table written before gems_at_boss cannot be weighed.
TEST(BalanceTargets, WeighsTheCasualPlayersLossesOnABossLevel) {
  struct Level {
    int level;
    bool boss;
    // Each seed's end: a win, or a loss with the gems held when the boss
    // came (-1: none came; none: not counted).
    std::vector<std::optional<int>> losses;
    int wins;
  };
  struct Case {
    const char* name;
    std::vector<Level> levels;
    State state;
    const char* figure;
  };
  const std::vector<Case> cases = {
      {"half the losses with a gem", {{5, true, {2, 0}, 6}}, State::HELD, "lowest 1 of 2 losses (level 5)"},
      {"lost with no gem at the boss",
       {{5, true, {0, 0, 1}, 5}},
       State::MISSED,
       "lowest 1 of 3 losses (level 5)"},
      {"lost before the boss came",
       {{5, true, {-1, -1, 3}, 5}},
       State::MISSED,
       "lowest 1 of 3 losses (level 5)"},
      {"the worse of two boss levels",
       {{5, true, {2, 0}, 6}, {8, true, {0}, 7}},
       State::MISSED,
       "lowest 0 of 1 losses (level 8)"},
      {"no loss", {{5, true, {}, 8}, {8, true, {}, 8}}, State::HELD, "no loss on the 2 boss levels"},
      {"a boss level without a loss beside one with",
       {{5, true, {}, 8}, {8, true, {3, 1}, 6}},
       State::HELD,
       "lowest 2 of 2 losses (level 8)"},
      {"a level without a boss is not weighed",
       {{4, false, {0, 0}, 6}, {5, true, {1}, 7}},
       State::HELD,
       "lowest 1 of 1 losses (level 5)"},
      {"no boss level", {{4, false, {0, 0}, 6}}, State::NOT_MEASURED, "no boss level played by day"},
      {"losses from before the column",
       {{5, true, {std::nullopt, 2}, 6}},
       State::NOT_MEASURED,
       "1 boss levels with a loss from before gems_at_boss"},
      {"the levels that were counted weighed",
       {{5, true, {std::nullopt}, 7}, {8, true, {0, 0}, 6}},
       State::MISSED,
       "lowest 0 of 2 losses (level 8); 1 boss levels with a loss from before gems_at_boss"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<Outcome> rows;
    for (const Level& level : test.levels) {
      std::uint64_t seed = 1;
      const auto add = [&](bool won, std::optional<int> gems) {
        rows.push_back(play("casual", "day", level.level, seed++, won));
        rows.back().bossesTotal = level.boss ? 1 : 0;
        rows.back().gemsAtBoss = gems;
      };
      for (int win = 0; win < level.wins; ++win) add(true, level.boss ? 4 : -1);
      for (const std::optional<int>& gems : level.losses) add(false, gems);
    }
    // By night the casual player's losses do not count.
    rows.push_back(play("casual", "night", test.levels.front().level, 1, false));
    rows.back().bossesTotal = test.levels.front().boss ? 1 : 0;
    rows.back().gemsAtBoss = 0;
    expectCheck(rows, "casual still holds a gem when the boss comes", test.state, test.figure);
  }
}

// The casual player's median unspent share, from the first level on: at
// most 35 % on a level without a boss, 45 % on a boss level, each kind of
// level weighed against its own limit. Whether a level has a boss is read
// from its plays.
TEST(BalanceTargets, WeighsTheCasualPlayersUnspentGoldByKindOfLevel) {
  struct Level {
    int level;
    bool boss;
    // The unspent shares of its seeds, in percent.
    std::vector<int> unspent;
  };
  struct Expected {
    State state;
    const char* figure;
  };
  struct Case {
    const char* name;
    std::vector<Level> levels;
    Expected withoutBoss;
    Expected boss;
  };
  const std::vector<Case> cases = {
      {"a boss level at 44 %",
       {{5, true, {40, 44, 50}}},
       {State::NOT_MEASURED, "no such level among the 1 of levels 1-24 played"},
       {State::HELD, "most 44% (level 5)"}},
      {"a level without a boss at 36 %",
       {{6, false, {36, 20, 40}}},
       {State::MISSED, "most 36% (level 6)"},
       {State::NOT_MEASURED, "no such level"}},
      {"a boss level at 46 %", {{5, true, {46}}}, {State::NOT_MEASURED, ""}, {State::MISSED, "most 46%"}},
      {"35 % and 45 %, each at its own limit",
       {{2, false, {35}}, {5, true, {45}}, {6, false, {30}}},
       {State::HELD, "most 35% (level 2); 3 of levels 1-24 played"},
       {State::HELD, "most 45% (level 5)"}},
      {"the first level is weighed",
       {{1, false, {36}}},
       {State::MISSED, "most 36% (level 1)"},
       {State::NOT_MEASURED, ""}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<Outcome> rows;
    for (const Level& level : test.levels) {
      for (std::size_t seed = 0; seed < level.unspent.size(); ++seed) {
        rows.push_back(play("casual", "day", level.level, seed + 1, true));
        rows.back().goldAtEnd = 10.0 * level.unspent[seed];
        rows.back().bossesTotal = level.boss ? 1 : 0;
      }
      // Another player's play of the level meets the boss too.
      rows.push_back(play("simple", "day", level.level, 1, true));
      rows.back().bossesTotal = level.boss ? 1 : 0;
    }
    expectCheck(rows, "casual's median unspent share <= 35% on each level without a boss",
                test.withoutBoss.state, test.withoutBoss.figure);
    expectCheck(rows, "casual's median unspent share <= 45% on each boss level", test.boss.state,
                test.boss.figure);
  }
}

// The simple player's gems kept by night against the day's on the same
// seeds, one seed a level of 8 gems: on average the night may keep 0.2 gems
// a level more.
TEST(BalanceTargets, WeighsTheNightAgainstTheDayOnTheSameSeeds) {
  struct Level {
    int day;                 // -1: not played by day
    std::vector<int> night;  // seeds 1, 2... (only seed 1 is played by day)
  };
  struct Case {
    const char* name;
    std::vector<Level> levels;
    State state;
    const char* figure;
  };
  const std::vector<Case> cases = {
      {"a gem more on one level of five",
       {{5, {6}}, {5, {5}}, {5, {5}}, {5, {5}}, {5, {5}}},
       State::HELD,
       "+0.20 over 5 levels"},
      {"a gem more on one level of four",
       {{5, {6}}, {5, {5}}, {5, {5}}, {5, {5}}},
       State::MISSED,
       "+0.25 over 4 levels"},
      {"harder by night", {{5, {3}}, {8, {8}}}, State::HELD, "-1.00 over 2 levels"},
      {"a seed played by night alone", {{5, {5, 8}}}, State::HELD, "+0.00 over 1 levels"},
      {"by night alone", {{-1, {5}}}, State::NOT_MEASURED, "no level played by day and by night"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<Outcome> rows;
    for (std::size_t i = 0; i < test.levels.size(); ++i) {
      const int level = static_cast<int>(i) + 1;
      if (test.levels[i].day >= 0) {
        rows.push_back(play("simple", "day", level, 1, true));
        rows.back().gemsKept = test.levels[i].day;
      }
      for (std::size_t seed = 0; seed < test.levels[i].night.size(); ++seed) {
        rows.push_back(play("simple", "night", level, seed + 1, true));
        rows.back().gemsKept = test.levels[i].night[seed];
      }
    }
    expectCheck(rows, "simple keeps <= 0.2 gems a level", test.state, test.figure);
  }
}

// What a table of the idle player alone can tell: no target missed, the
// players it lacks listed as not measured.
TEST(BalanceTargets, ListsWhatTheTableCannotMeasure) {
  std::vector<Outcome> rows = {play("nothing", "night", 5, 1, false), play("casual", "night", 5, 1, false)};
  std::vector<TargetCheck> checks = autoplay::checkSweepTargets(rows);
  EXPECT_FALSE(autoplay::anyMissed(checks)) << autoplay::targetLines(checks);
  const std::string lines = autoplay::targetLines(checks);
  for (const char* line :
       {"not measured  the casual player's wins and gold: casual not played by day\n",
        "not measured  the simple player's wins, gems, gold and towers: simple not played\n",
        "not measured  simple:orc by day wins >= 15 of the 24 levels (won on >= 80% of the seeds): not "
        "played by day\n",
        "not measured  the random player's losses: random not played\n",
        "held          nothing loses every level on every seed by night: won 0 of 1 plays\n"})
    EXPECT_NE(lines.find(line), std::string::npos) << line << " in\n" << lines;
}

// The column after gold_wave_max is written and read back; a row of a
// table written before it reads with no income.
TEST(BalanceTargets, WritesAndReadsTheIncomeColumn) {
  const std::string header = Outcome::header();
  EXPECT_NE(header.find("\tgold_wave_max\tgold_income\tmission_s\t"), std::string::npos) << header;
  Outcome written = play("steady:orc", "night", 9, 4, true);
  written.goldAtWaveMax = 612;
  written.goldIncome = 1840;
  written.missionSeconds = 401.5;
  const std::optional<Outcome> read = Outcome::parse(written.row());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->goldIncome, 1840);
  EXPECT_EQ(read->goldAtWaveMax, 612);
  EXPECT_DOUBLE_EQ(read->missionSeconds, 401.5);
  EXPECT_EQ(read->row(), written.row());

  const std::string oldTable =
      "level\tmode\tplayer\tseed\tgold_"
      "scale\tresult\twaves\tenemies\tchampions\tbosses\tgems\ttowers\tupgrades"
      "\tgold_received\tgold_unspent\tgold_wave_median\tgold_wave_max\tmission_s\twall_s\n"
      "9\tnight\tsteady:orc\t4\t1.00\twon\t10/10\t50/50\t2/2\t0/0\t8/"
      "8\t20\t7\t1000\t100\t140\t612\t401.5\t0.93\n";
  const std::vector<Outcome> rows = autoplay::readOutcomeTable(oldTable);
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].goldIncome, 0);
  EXPECT_EQ(rows[0].goldAtWaveMax, 612);
  EXPECT_DOUBLE_EQ(rows[0].missionSeconds, 401.5);
  EXPECT_DOUBLE_EQ(rows[0].wallSeconds, 0.93);

  // Joined with a new row, the old header is no row.
  const auto folder = std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / "targets";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "old.tsv") << oldTable;
  std::ofstream(folder / "new.tsv") << header << "\n" << written.row() << "\n";
  const std::string joined =
      autoplay::joinOutcomeRows({(folder / "old.tsv").string(), (folder / "new.tsv").string()});
  EXPECT_EQ(std::count(joined.begin(), joined.end(), '\n'), 3) << joined;
  EXPECT_EQ(autoplay::readOutcomeTable(joined).size(), 2U);
}

// The last column, the gems held when the first boss came: a count, -1
// when no boss came, empty when not counted; a table written before it
// reads as not counted.
TEST(BalanceTargets, WritesAndReadsTheGemsAtTheBoss) {
  const std::string header = Outcome::header();
  EXPECT_EQ(header.substr(header.rfind("\tend_wait_s")), "\tend_wait_s\tgems_at_boss");
  struct Case {
    std::optional<int> gems;
    const char* column;
  };
  for (const Case& test : std::vector<Case>{{3, "\t3"}, {0, "\t0"}, {-1, "\t-1"}, {std::nullopt, "\t"}}) {
    Outcome written = play("casual", "day", 15, 101, false);
    written.gemsAtBoss = test.gems;
    written.endWaitSeconds = 12.5;
    const std::string row = written.row();
    SCOPED_TRACE(row);
    EXPECT_EQ(row.substr(row.rfind("\t12.5")), "\t12.5" + std::string(test.column));
    const std::optional<Outcome> read = Outcome::parse(row);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->gemsAtBoss, test.gems);
    EXPECT_DOUBLE_EQ(read->endWaitSeconds, 12.5);
    EXPECT_EQ(read->row(), row);
  }
  const std::string beforeGemsAtBoss =
      "15\tday\tcasual\t101\t1.00\tlost\t9/20\t85/99\t0/2\t0/1\t0/8\t14\t5\t2995\t365\t224\t493"
      "\t740\t547.4\t0.77\t12.5";
  const std::optional<Outcome> old = Outcome::parse(beforeGemsAtBoss);
  ASSERT_TRUE(old.has_value());
  EXPECT_FALSE(old->gemsAtBoss.has_value());
  EXPECT_TRUE(old->metBoss());
  EXPECT_DOUBLE_EQ(old->endWaitSeconds, 12.5);
  EXPECT_FALSE(Outcome::parse(beforeGemsAtBoss + "\t2\t1").has_value()) << "a column too many";
  EXPECT_FALSE(Outcome::parse(beforeGemsAtBoss + "\ttwo").has_value());
}

// The idle player builds nothing and kills nothing: all the gold it gains
// over the settings' starting gold is the income timer's, counted to the
// coin.
TEST(IncomeGold, CountsTheTimersPayOnARealLevel) {
  std::ifstream settingsIn(std::filesystem::path(VELTMARK_ASSET_DIR) / "MissionSettings.xml");
  std::stringstream settings;
  settings << settingsIn.rdbuf();
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(settings.str().c_str()));
  const double start =
      document.document_element().child("initial").child("gold").attribute("defaultValue").as_double();
  const double perPayment =
      document.document_element().child("resourcesIncome").child("gold").attribute("value").as_double();
  ASSERT_GT(perPayment, 0);

  autoplay::SweepOptions options;
  options.levels = {1, 2};
  options.modes = {"night"};
  options.players = {*autoplay::PlayerSpec::parse("nothing")};
  options.seeds = {1};
  options.jobs = 2;
  options.program = AUTOPLAY_PROGRAM;
  options.assetDir = VELTMARK_ASSET_DIR;
  options.outDir = (std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / "sweep_income").string();
  std::filesystem::remove_all(options.outDir);
  const autoplay::SweepResult result = autoplay::runSweep(options);
  ASSERT_EQ(result.rows.size(), 2U);
  for (const Outcome& row : result.rows) {
    SCOPED_TRACE(row.row());
    EXPECT_TRUE(row.lost());
    EXPECT_EQ(row.towersBuilt, 0);
    EXPECT_GT(row.goldIncome, 0);
    EXPECT_EQ(row.goldIncome, row.goldReceived - start);
    const double payments = row.goldIncome / perPayment;
    EXPECT_EQ(payments, static_cast<double>(static_cast<long>(payments)));
  }
  // The sweep wrote the targets' lines beside its table, and at the end of
  // its summary.
  std::ifstream targetsIn(result.targetsFile);
  std::stringstream targets;
  targets << targetsIn.rdbuf();
  EXPECT_NE(targets.str().find(
                "held          nothing loses every level on every seed by night: won 0 of 2 plays\n"),
            std::string::npos)
      << targets.str();
  std::ifstream summaryIn(result.summaryFile);
  std::stringstream summary;
  summary << summaryIn.rdbuf();
  EXPECT_NE(summary.str().find("\nbalance targets\n" + targets.str()), std::string::npos) << summary.str();
  EXPECT_FALSE(result.targetsMissed);
}

}  // namespace
