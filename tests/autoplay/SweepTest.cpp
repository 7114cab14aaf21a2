// The seed sweep over the real levels (the autoplay program on the built
// definition files, a play per process), and what its table counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay/Autoplay.h"
#include "autoplay/Sweep.h"
#include "platform/display/BitmapData.h"

namespace {

using autoplay::Outcome;
using autoplay::PlayerSpec;

// Gold seen after each frame, with the spawner's wave index then.
TEST(WaveGold, CountsTheGoldInHandAsEachWaveComes) {
  struct Frame {
    int wave;
    double gold;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    std::vector<double> atWaves;
    double median;
    double most;
  };
  const std::vector<Case> cases = {
      {"no wave", {{-1, 300}, {-1, 50}}, {}, 0, 0},
      {"three waves, each counted once",
       {{-1, 400}, {0, 120}, {0, 80}, {1, 500}, {1, 10}, {2, 60}},
       {120, 500, 60},
       120,
       500},
      {"an even count: the middle two's mean",
       {{0, 10}, {1, 30}, {2, 70}, {3, 20}},
       {10, 30, 70, 20},
       25,
       70},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    autoplay::WaveGold gold(-1);
    for (const Frame& frame : test.frames) gold.observe(frame.wave, frame.gold);
    EXPECT_EQ(gold.atWaves(), test.atWaves);
    EXPECT_DOUBLE_EQ(gold.median(), test.median);
    EXPECT_DOUBLE_EQ(gold.most(), test.most);
  }
}

TEST(PlayerSpec, ReadsPlayersRacesAndSkills) {
  struct Case {
    const char* text;
    std::optional<std::string> label;
  };
  const std::vector<Case> cases = {
      {"simple", "simple"},
      {"steady", "steady"},
      {"orc", "simple:orc"},
      {"steady:demon+orc", "steady:orc+demon"},
      {"random:undead", "random:undead"},
      {"noupgrade:orc+undead+demon", "noupgrade:orc+undead+demon"},
      {"nothing:orc", std::nullopt},
      {"simple:elf", std::nullopt},
      {"simple:orc+orc", std::nullopt},
      {"simple:", std::nullopt},
      {"clever", std::nullopt},
      // The skills after "@", named only where they are not the player's own.
      {"casual@none", "casual@none"},
      {"casual@campaign", "casual"},
      {"simple@campaign", "simple"},
      {"simple@none", "simple@none"},
      {"orc@campaign", "simple:orc"},
      {"undead+demon@none", "simple:undead+demon@none"},
      {"steady@campaign", "steady@campaign"},
      {"steady@none", "steady"},
      {"casual:orc@none", std::nullopt},
      {"casual@all", std::nullopt},
      {"@none", std::nullopt},
  };
  for (const Case& test : cases) {
    const std::optional<PlayerSpec> spec = PlayerSpec::parse(test.text);
    ASSERT_EQ(spec.has_value(), test.label.has_value()) << test.text;
    if (spec) {
      EXPECT_EQ(spec->label(), *test.label) << test.text;
    }
  }
  EXPECT_EQ(autoplay::parseRaces("demon,undead"), (std::vector<std::string>{"undead", "demon"}));
  EXPECT_FALSE(autoplay::parseRaces("").has_value());
  EXPECT_EQ(autoplay::parseNumberList("101-103,7,102"), (std::vector<std::uint64_t>{7, 101, 102, 103}));
  EXPECT_FALSE(autoplay::parseNumberList("3-1").has_value());
  EXPECT_FALSE(autoplay::parseNumberList("1,x").has_value());
}

// The summary's levels: each player and mode side by side, a column each
// for the seeds won, the median gems kept (a half where the middle two
// differ), gold at a wave's start and unspent share, and for the casual
// player its losses that held a gem when the boss came on a boss level;
// "-" where a player did not play the level.
TEST(Sweep, SummarisesEachLevelSideBySide) {
  std::vector<Outcome> rows;
  const auto add = [&](const char* player, int level, std::uint64_t seed, bool won, int gems, double gold,
                       double unspent) {
    Outcome outcome;
    outcome.level = level;
    outcome.mode = "day";
    outcome.player = player;
    outcome.seed = seed;
    outcome.result = won ? "won" : "lost";
    outcome.gemsKept = gems;
    outcome.gemsTotal = 5;
    outcome.goldReceived = 1000;
    outcome.goldAtEnd = unspent;
    outcome.goldAtWaveMedian = gold;
    rows.push_back(outcome);
  };
  add("casual", 3, 1, true, 4, 100, 300);
  add("casual", 3, 2, false, 1, 300, 500);
  add("simple", 3, 1, true, 5, 40, 50);
  add("simple", 3, 2, true, 5, 60, 50);
  add("simple", 4, 1, true, 3, 1250, 100);
  add("casual", 5, 1, false, 0, 200, 100);
  // Level 3 is a boss level: the casual player's loss still held a gem
  // when its boss came. Level 5 has none.
  for (Outcome& outcome : rows) outcome.bossesTotal = outcome.level == 3 ? 1 : 0;
  rows[1].gemsAtBoss = 2;
  const std::string summary = autoplay::sweepSummary(rows);
  // A line of the summary, without its trailing blanks.
  const auto lineOf = [&](const std::string& start) {
    const std::size_t at = summary.find("\n" + start);
    if (at == std::string::npos) return std::string();
    std::string line = summary.substr(at + 1, summary.find('\n', at + 1) - at - 1);
    return line.erase(line.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(lineOf("      casual day"), "      casual day                        simple day") << summary;
  EXPECT_EQ(lineOf("level"), "level won   gems  gold  unspent   boss  won   gems  gold  unspent") << summary;
  EXPECT_EQ(lineOf("3  "), "3     1/2   2.5/5 200   40%       1/1   2/2   5/5   50    5%") << summary;
  EXPECT_EQ(lineOf("4  "), "4     -                                 1/1   3/5   1250  10%") << summary;
  EXPECT_EQ(lineOf("5  "), "5     0/1   0/5   200   10%       -     -") << summary;
  // Each group's gems lost by chapter: casual 5 of 10 in chapter 1.
  EXPECT_EQ(lineOf("casual day   1:"), "casual day   1:50%    2:100%") << summary;
}

// A level by day, two seeds, the simple and a one-race player: a row per
// play in the table's order, every figure read back from the table the
// sweep wrote, the gold counted at each wave, the summary and the chart.
TEST(Sweep, PlaysEveryLevelSeedAndPlayerAndWritesTheTable) {
  autoplay::SweepOptions options;
  options.levels = {1};
  options.modes = {"day"};
  options.players = {*PlayerSpec::parse("simple"), *PlayerSpec::parse("undead")};
  options.seeds = {1, 2};
  options.jobs = 3;
  options.program = AUTOPLAY_PROGRAM;
  options.assetDir = VELTMARK_ASSET_DIR;
  options.outDir = (std::filesystem::path(VELTMARK_TEST_ARTIFACT_DIR) / "sweep").string();
  std::filesystem::remove_all(options.outDir);
  const autoplay::SweepResult result = autoplay::runSweep(options);

  EXPECT_TRUE(result.failed.empty());
  ASSERT_EQ(result.rows.size(), 4U);
  const std::vector<autoplay::SweepJob> jobs = autoplay::sweepJobs(options);
  ASSERT_EQ(jobs.size(), 4U);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const Outcome& row = result.rows[i];
    SCOPED_TRACE(jobs[i].name());
    EXPECT_EQ(row.level, jobs[i].level);
    EXPECT_EQ(row.mode, "day");
    EXPECT_EQ(row.player, jobs[i].player.label());
    EXPECT_EQ(row.seed, jobs[i].seed);
    EXPECT_TRUE(row.won()) << "the first level is won by both";
    EXPECT_EQ(row.wavesReached, row.wavesTotal);
    EXPECT_GT(row.towersBuilt, 0);
    EXPECT_GT(row.goldAtWaveMax, 0) << "gold is counted as the waves come";
    EXPECT_LE(row.goldAtWaveMedian, row.goldAtWaveMax);
    EXPECT_LE(row.goldAtWaveMax, row.goldReceived);
  }
  EXPECT_EQ(result.rows[0].player, "simple");
  EXPECT_EQ(result.rows[2].player, "simple:undead");
  EXPECT_GT(result.cpuSeconds, 0);

  std::ifstream tableIn(result.tableFile);
  std::stringstream table;
  table << tableIn.rdbuf();
  const std::vector<Outcome> read = autoplay::readOutcomeTable(table.str());
  ASSERT_EQ(read.size(), result.rows.size());
  for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].row(), result.rows[i].row());

  std::ifstream summaryIn(result.summaryFile);
  std::stringstream summary;
  summary << summaryIn.rdbuf();
  EXPECT_NE(summary.str().find("processor time"), std::string::npos);
  EXPECT_NE(summary.str().find("simple:undead day"), std::string::npos);
  // The level won on both seeds by each player.
  EXPECT_NE(summary.str().find("\n1     2/2 "), std::string::npos) << summary.str();

  ASSERT_FALSE(result.chartFile.empty());
  const auto chart = platform::display::BitmapData::loadFile(result.chartFile);
  ASSERT_NE(chart, nullptr);
  chart->setPixelRetention(platform::display::PixelRetention::KEEP);
  // The first panel (seeds won) from y 44: its floor 140 pixels down, the
  // first level's bars from x 59, 16 pixels wide for two players; both won
  // every seed, so both bars reach the top.
  const int floor = 44 + 20 + 120;
  EXPECT_EQ(chart->getPixel32(59 + 2, floor - 118), 0xFF3A7BD5U);
  EXPECT_EQ(chart->getPixel32(59 + 17 + 2, floor - 118), 0xFFE07B1AU);
  // Level 3 was not played: no bar.
  EXPECT_EQ(chart->getPixel32(56 + 2 * 40 + 5, floor - 50), 0xFFFFFFFFU);
}

}  // namespace
