#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/Autoplay.h"

// The seed sweep: many levels, modes, players and seeds, each played by its
// own run of the autoplay program (a mission's simulation source is the
// process's own, so processes keep the plays apart), a few at a time; then
// the whole outcome table, a summary of it and its chart.
namespace autoplay {

struct SweepOptions {
  std::vector<int> levels;
  std::vector<std::string> modes;
  std::vector<PlayerSpec> players;
  std::vector<std::uint64_t> seeds;
  // Plays at once.
  int jobs = 3;
  // Where the table, the summary, the chart and the plays' rows go.
  std::string outDir;
  // The autoplay program and the built assets it is given.
  std::string program;
  std::string assetDir;
};

// One play of the sweep.
struct SweepJob {
  int level = 1;
  std::string mode;
  PlayerSpec player;
  std::uint64_t seed = 1;

  // A file name of its own among the sweep's.
  std::string name() const;
};

// Every play: by player, then mode, level and seed (the table's order).
std::vector<SweepJob> sweepJobs(const SweepOptions& options);

struct SweepResult {
  // In the order of sweepJobs; a failed play has no row.
  std::vector<Outcome> rows;
  // The plays that ended without a row (their log is beside their row).
  std::vector<std::string> failed;
  // The processor time of all the plays (user and system) and the sweep's
  // own time from start to end.
  double cpuSeconds = 0;
  double wallSeconds = 0;
  std::string tableFile;
  std::string summaryFile;
  std::string chartFile;
  // The balance targets' lines (also at the summary's end) and whether one
  // is missed.
  std::string targetsFile;
  bool targetsMissed = false;
};

// Plays every job, writes sweep_outcome.tsv, sweep_summary.txt (the summary,
// the times and the balance targets), sweep_targets.txt (the targets alone)
// and sweep_chart.png into outDir (the rows and logs of the
// plays into outDir/rows), and answers what it found.
SweepResult runSweep(const SweepOptions& options);

// Per player and mode: the plays won, the levels won on every seed and on
// at least 80 % of them, the levels that ended with no gem on more than 2 %
// of them, the gems lost (in all and per chapter of three levels), the
// median towers and unspent share, and the gold in hand at a wave's start
// (the median of the plays' medians and the most); then, per level, each
// player and mode side by side: the seeds won, the median gems kept, the
// median gold at a wave's start and the median unspent share, and for the
// casual player on a boss level its losses that still held a gem when the
// boss came.
std::string sweepSummary(const std::vector<Outcome>& rows);

// Per mode, five panels with the levels along x and a bar per player: the
// share of seeds won, the median share of gems kept, the median towers
// built, the median unspent share of the gold received and the median gold
// in hand at a wave's start (with the casual player's most as a dashed
// line). False when the picture cannot be written.
bool drawSweepChart(const std::vector<Outcome>& rows, const std::string& pngFile);

// "101-110", "1,3,5-7": the numbers in order, each once; none when the
// list does not read or is empty.
std::optional<std::vector<std::uint64_t>> parseNumberList(const std::string& text);

}  // namespace autoplay
