/*
 * Runs a batch of plays as child processes, several at once, and turns their rows into a table, a
 * text summary, a target report and a bar chart. The options expand into a list of jobs; a child
 * writes its row to a file, which is read back after the child has ended with status 0. Rows are
 * collected in job order, whatever order the children end in. The summary's tables and the chart
 * work from the rows alone, grouped by player and mode and then by level, so a failed play is
 * listed by name but has no part in the figures.
 */
#include "autoplay/Sweep.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/DataManager.h"
#include "autoplay/Autoplay.h"
#include "autoplay/ChartText.h"
#include "platform/display/BitmapData.h"

extern char** environ;

namespace autoplay {

namespace {

constexpr int LEVELS_PER_CHAPTER = 3;

std::string percent(double share) { return fixed(100 * share, 0) + "%"; }

// The column takes width + 1 characters, since a space always follows; callers that want a cell of
// exactly w characters pass w - 1. Longer text is not cut, so it pushes the rest of its line to
// the right.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text + " ";
}

double secondsOf(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// A running play.
struct Running {
  // Index into runSweep's jobs and, equally, into its found rows.
  std::size_t job = 0;
  std::string rowFile;
};

// Builds the command line of one play, with the program itself as argument 0. Races, skills and
// the asset directory are passed on when set; otherwise their flags are left out.
std::vector<std::string> argumentsOf(const SweepOptions& options, const SweepJob& job,
                                     const std::string& rowFile) {
  std::vector<std::string> arguments = {options.program, "--level",  std::to_string(job.level), "--mode",
                                        job.mode,        "--player", job.player.player};
  if (!job.player.races.empty()) {
    std::string races;
    // The right side is evaluated before the append, so the first race gets no comma: orc and
    // undead give "orc,undead".
    for (const std::string& race : job.player.races) races += (races.empty() ? "" : ",") + race;
    arguments.insert(arguments.end(), {"--races", races});
  }
  if (job.player.skills) arguments.insert(arguments.end(), {"--skills", skillsName(*job.player.skills)});
  arguments.insert(arguments.end(),
                   {"--seed", std::to_string(job.seed), "--row", rowFile, "--expect", "any"});
  if (!options.assetDir.empty()) arguments.insert(arguments.end(), {"--assets", options.assetDir});
  return arguments;
}

// The child's output goes to a log beside its row; its row is the answer.
pid_t spawnPlay(const std::vector<std::string>& arguments, const std::string& logFile) {
  // These pointers borrow the strings of `arguments`, which must stay alive and unchanged until
  // posix_spawn returns. The cast is there because posix_spawn takes pointers to non-const char.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // posix_spawn finds the end of the list by this null pointer.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output is dropped and standard error goes to the log, which is emptied first, so a
  // repeated sweep does not append to an old log.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so the program must be given as a path. It returns its error
  // number instead of setting errno; the caller sees just -1.
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// A file that cannot be opened reads as empty text. Anything but exactly one row counts as no
// answer, which runSweep books as a failed play.
std::optional<Outcome> readRow(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<Outcome> rows = readOutcomeTable(text.str());
  if (rows.size() != 1) return std::nullopt;
  return rows.front();
}

// ---- the table's groups: a player in a mode ----------------------------------

struct Group {
  std::string player;
  std::string mode;
  std::string label() const { return player + " " + mode; }
};

// In the order the rows first show them.
std::vector<Group> groupsOf(const std::vector<Outcome>& rows) {
  // A linear search keeps the order of first appearance, which a set would lose. With rows in
  // sweepJobs's order the groups therefore come player by player, and mode by mode within a
  // player.
  std::vector<Group> groups;
  for (const Outcome& row : rows) {
    const bool known = std::any_of(groups.begin(), groups.end(), [&](const Group& group) {
      return group.player == row.player && group.mode == row.mode;
    });
    if (!known) groups.push_back({row.player, row.mode});
  }
  return groups;
}

// The set drops repeats and yields the levels in ascending order.
std::vector<int> levelsOf(const std::vector<Outcome>& rows) {
  std::set<int> levels;
  for (const Outcome& row : rows) levels.insert(row.level);
  return {levels.begin(), levels.end()};
}

// Level 0 stands for every level. The pointers refer into `rows`, so the vector must outlive the
// result and must not grow meanwhile.
std::vector<const Outcome*> playsOf(const std::vector<Outcome>& rows, const Group& group, int level = 0) {
  std::vector<const Outcome*> plays;
  for (const Outcome& row : rows)
    if (row.player == group.player && row.mode == group.mode && (level == 0 || row.level == level))
      plays.push_back(&row);
  return plays;
}

// Median over the plays of whatever number `value` takes from an outcome. The callers here pass at
// least one play: they skip or return early on an empty list, or use a group that came from a row.
template <typename Value>
double medianOf(const std::vector<const Outcome*>& plays, Value value) {
  std::vector<double> values;
  for (const Outcome* play : plays) values.push_back(value(*play));
  return median(std::move(values));
}

// No plays give 0 instead of a division by zero.
double winShare(const std::vector<const Outcome*>& plays) {
  if (plays.empty()) return 0;
  const auto won = std::count_if(plays.begin(), plays.end(), [](const Outcome* play) { return play->won(); });
  return static_cast<double>(won) / static_cast<double>(plays.size());
}

// Pools the gems before dividing, so a play with many gems weighs more: 2 of 10 lost and 0 of 30
// lost give 2/40, or 5%, not the 10% that the mean of the two shares would be.
double gemsLostShare(const std::vector<const Outcome*>& plays) {
  double lost = 0;
  double total = 0;
  for (const Outcome* play : plays) {
    lost += play->gemsTotal - play->gemsKept;
    total += play->gemsTotal;
  }
  return total > 0 ? lost / total : 0;
}

// Up to a decimal: a median of an even count may fall between two.
std::string upToTenths(double value) { return fixed(value, value == std::floor(value) ? 0 : 1); }

// A level's cell of the summary: seeds won, median gems kept, gold at a
// wave's start and unspent share, in columns; with `boss`, on a boss level,
// the losses that still held a gem when the boss came, of the losses ("?"
// when some were not counted).
constexpr std::size_t LEVEL_CELL_WIDTH = 28;
// Added to LEVEL_CELL_WIDTH for the groups that have the boss column.
constexpr std::size_t BOSS_CELL_WIDTH = 6;
std::string levelCell(const std::vector<const Outcome*>& plays, bool boss, bool bossLevel) {
  if (plays.empty()) return "-";
  const auto won = std::count_if(plays.begin(), plays.end(), [](const Outcome* play) { return play->won(); });
  // Three columns of six characters and then the share: 3 wins of 5 start the cell with "3/5" and
  // three spaces. The gem total is taken from the first play, on the assumption that the plays of
  // one level and mode share it. The heading in sweepSummary uses the same widths, so change both
  // together.
  std::string cell =
      padded(std::to_string(won) + "/" + std::to_string(plays.size()), 5) +
      padded(upToTenths(medianOf(plays, [](const Outcome& play) { return double(play.gemsKept); })) + "/" +
                 std::to_string(plays.front()->gemsTotal),
             5) +
      padded(fixed(medianOf(plays, [](const Outcome& play) { return play.goldAtWaveMedian; }), 0), 5) +
      percent(medianOf(plays, [](const Outcome& play) { return play.unspentShare(); }));
  if (!boss) return cell;
  const BossLosses losses = bossLosses(plays);
  // The padding brings the first part to LEVEL_CELL_WIDTH characters, where the heading puts
  // "boss".
  return padded(cell, LEVEL_CELL_WIDTH - 1) +
         (!bossLevel ? "-"
                     : (losses.withGem ? std::to_string(*losses.withGem) : "?") + "/" +
                           std::to_string(losses.losses));
}

// The casual player's cells tell its losses on the boss levels.
bool withBossColumn(const std::string& player) {
  // The row's player text is parsed back into a spec, so casual players with further settings get
  // the column too. Text that does not parse gets none.
  const std::optional<PlayerSpec> spec = PlayerSpec::parse(player);
  return spec && spec->player == PLAYER_CASUAL;
}

// ---- the chart ----------------------------------------------------------------

constexpr int CHART_LEFT = 56;
constexpr int CHART_RIGHT = 16;
constexpr int CHART_TOP = 44;
// Width in pixels of one level's share of the x axis, holding a bar for each player.
constexpr int CHART_SLOT = 40;
constexpr int CHART_PLOT_HEIGHT = 120;
// Of the 52 pixels beyond the plot, 20 lie above it for the title; the other 32 hold the level
// numbers and the gap to the next panel.
constexpr int CHART_PANEL_HEIGHT = CHART_PLOT_HEIGHT + 52;
constexpr std::uint32_t CHART_WHITE = 0xFFFFFFFF;
constexpr std::uint32_t CHART_INK = 0xFF202020;
constexpr std::uint32_t CHART_GRID = 0xFFDDDDDD;
// Told apart at a glance, the first ones the most.
constexpr std::array<std::uint32_t, 8> PLAYER_COLOURS = {0xFF3A7BD5, 0xFFE07B1A, 0xFF2E9E44, 0xFFB03AB8,
                                                         0xFFD03030, 0xFF8C6D3F, 0xFF17A2B8, 0xFF707070};

constexpr std::uint32_t CHART_TARGET = 0xFFD03030;

// One kind of panel in the chart: what is measured and how its axis is scaled.
struct Metric {
  const char* title;
  // A share, on a scale of 100 %; or a count, on a scale of the fewest
  // multiples of 4 `grain`s that hold every bar and the target, and at
  // least `least`, so that the grid's quarters fall on whole grains.
  bool share;
  double least;
  double grain;
  // A plain function pointer, so the lambdas in METRICS cannot capture. drawSweepChart calls it
  // with at least one play.
  double (*value)(const std::vector<const Outcome*>& plays);
};

// The panels are drawn in this order for every mode. The gold metric must stay last, because
// GOLD_AT_WAVE takes the back of the array.
const std::array<Metric, 5> METRICS = {{
    {"seeds won", true, 1, 1, winShare},
    {"gems kept - median", true, 1, 1,
     [](const std::vector<const Outcome*>& plays) {
       return medianOf(plays, [](const Outcome& play) { return play.gemsShare(); });
     }},
    // Just above the 30 towers the simple player may build.
    {"towers built - median", false, 32, 1,
     [](const std::vector<const Outcome*>& plays) {
       return medianOf(plays, [](const Outcome& play) { return static_cast<double>(play.towersBuilt); });
     }},
    {"gold unspent - median share of the gold received", true, 1, 1,
     [](const std::vector<const Outcome*>& plays) {
       return medianOf(plays, [](const Outcome& play) { return play.unspentShare(); });
     }},
    {"gold in hand as a wave starts - median - dashed: the most for casual", false, 400, 100,
     [](const std::vector<const Outcome*>& plays) {
       return medianOf(plays, [](const Outcome& play) { return play.goldAtWaveMedian; });
     }},
}};

// The gold panel's target: the casual player's most gold at a wave's start.
const Metric& GOLD_AT_WAVE = METRICS.back();

}  // namespace

// Names the play in the list of failures and forms the base of its row and log files, so the jobs
// of one sweep need distinct names. A label "a:b+c" with mode "m", level 3 and seed 7 gives
// "a_b_c_m_3_7".
std::string SweepJob::name() const {
  std::string text = player.label();
  std::replace(text.begin(), text.end(), ':', '_');
  std::replace(text.begin(), text.end(), '+', '_');
  return text + "_" + mode + "_" + std::to_string(level) + "_" + std::to_string(seed);
}

// The full product of the options, with the seed changing fastest and the player slowest: 2
// players, 2 modes, 3 levels and 5 seeds make 60 jobs. This order carries through to the table's
// rows and the order of the groups.
std::vector<SweepJob> sweepJobs(const SweepOptions& options) {
  std::vector<SweepJob> jobs;
  for (const PlayerSpec& player : options.players)
    for (const std::string& mode : options.modes)
      for (int level : options.levels)
        for (std::uint64_t seed : options.seeds) jobs.push_back({level, mode, player, seed});
  return jobs;
}

// Reads single numbers and inclusive ranges, sorted and without repeats: "7,1-3,2" gives 1, 2, 3,
// 7. One bad part rejects the whole text, and so does an empty part, as in "1,,2".
std::optional<std::vector<std::uint64_t>> parseNumberList(const std::string& text) {
  std::set<std::uint64_t> numbers;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    unsigned long long first = 0;
    unsigned long long last = 0;
    char rest = 0;
    // The final %c catches trailing characters. "1-3" fills two fields and passes; "1-3x" fills
    // three, then fails the single-number form as well, because the "-" lands in `rest`.
    if (std::sscanf(part.c_str(), "%llu-%llu%c", &first, &last, &rest) == 2) {
      // The order is tested first, so that the unsigned subtraction cannot wrap. The limit keeps a
      // mistyped range from filling memory.
      if (last < first || last - first > 100000) return std::nullopt;
    } else if (std::sscanf(part.c_str(), "%llu%c", &first, &rest) == 1) {
      last = first;
    } else {
      return std::nullopt;
    }
    for (unsigned long long number = first; number <= last; ++number) numbers.insert(number);
  }
  if (numbers.empty()) return std::nullopt;
  return std::vector<std::uint64_t>(numbers.begin(), numbers.end());
}

// Keeps up to `width` children running until the jobs run out, then writes the reports. A play
// that cannot be started, ends badly or leaves no single row is added to `failed`, and the sweep
// goes on.
SweepResult runSweep(const SweepOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  const std::filesystem::path out(options.outDir);
  const std::filesystem::path rowsDir = out / "rows";
  std::filesystem::create_directories(rowsDir);
  const std::vector<SweepJob> jobs = sweepJobs(options);

  SweepResult result;
  // One place per job, filled as children end, so the rows come out in job order and not in
  // finishing order.
  std::vector<std::optional<Outcome>> found(jobs.size());
  std::map<pid_t, Running> running;
  std::size_t next = 0;
  // At least one at a time: with a width of 0 nothing would start and the loop below would never
  // end.
  const std::size_t width = static_cast<std::size_t>(std::max(1, options.jobs));
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && running.size() < width) {
      const std::string base = (rowsDir / jobs[next].name()).string();
      const std::string rowFile = base + ".tsv";
      // Removes the row of an earlier sweep in the same directory, which could otherwise be read
      // as this play's answer.
      std::filesystem::remove(rowFile);
      const pid_t pid = spawnPlay(argumentsOf(options, jobs[next], rowFile), base + ".log");
      if (pid > 0) {
        running[pid] = {next, rowFile};
      } else {
        result.failed.push_back(jobs[next].name());
      }
      ++next;
    }
    // Reached when the last starts failed and no child is left. The outer condition then ends the
    // loop, without waiting for a child that does not exist.
    if (running.empty()) continue;
    int status = 0;
    rusage usage{};
    // Blocks until any child ends. wait4 is used for the usage it reports of that one child, which
    // adds up to the sweep's processor time.
    const pid_t pid = wait4(-1, &status, 0, &usage);
    if (pid < 0) {
      // A signal interrupted the wait; no child was collected, so wait again.
      if (errno == EINTR) continue;
      break;  // no child left to wait for
    }
    const auto play = running.find(pid);
    if (play == running.end()) continue;  // not one of the sweep's
    result.cpuSeconds += secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    // A child killed by a signal fails the first test, and its exit status is then not looked at.
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The row is read after the child has ended, so it is not caught half written. After a bad end
    // the file is ignored even if it holds a row.
    found[play->second.job] = ended ? readRow(play->second.rowFile) : std::nullopt;
    if (!found[play->second.job]) result.failed.push_back(jobs[play->second.job].name());
    // Frees the slot for the next job. This must come last, as it invalidates `play`.
    running.erase(play);
  }
  for (const std::optional<Outcome>& row : found)
    if (row) result.rows.push_back(*row);
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  result.tableFile = (out / "sweep_outcome.tsv").string();
  result.summaryFile = (out / "sweep_summary.txt").string();
  result.chartFile = (out / "sweep_chart.png").string();
  result.targetsFile = (out / "sweep_targets.txt").string();
  std::ofstream table(result.tableFile);
  table << Outcome::header() << "\n";
  for (const Outcome& row : result.rows) table << row.row() << "\n";
  std::ofstream summary(result.summaryFile);
  summary << "plays " << jobs.size() << ", failed " << result.failed.size() << "; processor time "
          << fixed(result.cpuSeconds, 1) << " s, time " << fixed(result.wallSeconds, 1) << " s with " << width
          << " at once\n";
  for (const std::string& failed : result.failed) summary << "failed: " << failed << "\n";
  summary << sweepSummary(result.rows);
  // Checked once, for the flag in the result, the targets file and the end of the summary alike.
  const std::vector<TargetCheck> checks = checkSweepTargets(result.rows);
  result.targetsMissed = anyMissed(checks);
  std::ofstream targets(result.targetsFile);
  targets << targetLines(checks);
  summary << "\nbalance targets\n" << targetLines(checks);
  // An empty chart name tells the caller that no picture was saved.
  if (!drawSweepChart(result.rows, result.chartFile)) result.chartFile.clear();
  return result;
}

// Builds three tables from the rows: totals per group, gems lost per chapter, and a line per level
// with the groups side by side.
std::string sweepSummary(const std::vector<Outcome>& rows) {
  const std::vector<Group> groups = groupsOf(rows);
  const std::vector<int> levels = levelsOf(rows);
  std::size_t nameWidth = 12;
  for (const Group& group : groups) nameWidth = std::max(nameWidth, group.label().size());
  std::ostringstream text;
  text << "\n"
       << padded("player mode", nameWidth)
       << "plays  won   levels-won-on-all  on-80%  0-gems>2%  gems-lost  towers  unspent  gold@wave-median  "
          "max\n";
  for (const Group& group : groups) {
    const std::vector<const Outcome*> plays = playsOf(rows, group);
    int everySeed = 0;
    int mostSeeds = 0;
    int noGems = 0;
    for (int level : levels) {
      const std::vector<const Outcome*> ofLevel = playsOf(rows, group, level);
      // The levels come from all groups together, so this group may not have played this one; it
      // then counts neither for nor against it.
      if (ofLevel.empty()) continue;
      const double won = winShare(ofLevel);
      // The exact comparison holds, because a count divided by itself is exactly 1.
      everySeed += won == 1.0 ? 1 : 0;
      mostSeeds += won >= BALANCE.mostSeedsShare ? 1 : 0;
      const auto empty = std::count_if(ofLevel.begin(), ofLevel.end(),
                                       [](const Outcome* play) { return play->gemsKept == 0; });
      // Strictly more than the share: were it 2%, 1 play of 50 without gems would not count the
      // level, but 2 of 50 would.
      noGems +=
          static_cast<double>(empty) > BALANCE.noGemsShare * static_cast<double>(ofLevel.size()) ? 1 : 0;
    }
    double mostGold = 0;
    // The highest value of any single play, unlike the medians beside it.
    for (const Outcome* play : plays) mostGold = std::max(mostGold, play->goldAtWaveMax);
    const auto won =
        std::count_if(plays.begin(), plays.end(), [](const Outcome* play) { return play->won(); });
    // Each width is one less than that of its heading, counted with the spaces after it, because
    // padded adds a space: "plays" and two spaces make 7, hence 6. A changed heading needs its
    // number changed too.
    text << padded(group.label(), nameWidth) << padded(std::to_string(plays.size()), 6)
         << padded(std::to_string(won), 5) << padded(std::to_string(everySeed), 18)
         << padded(std::to_string(mostSeeds), 7) << padded(std::to_string(noGems), 10)
         << padded(percent(gemsLostShare(plays)), 10)
         << padded(fixed(medianOf(plays, [](const Outcome& play) { return double(play.towersBuilt); }), 0), 7)
         << padded(percent(medianOf(plays, [](const Outcome& play) { return play.unspentShare(); })), 8)
         << padded(fixed(medianOf(plays, [](const Outcome& play) { return play.goldAtWaveMedian; }), 0), 17)
         << fixed(mostGold, 0) << "\n";
  }
  text << "\ngems lost by chapter (" << LEVELS_PER_CHAPTER << " levels each)\n";
  for (const Group& group : groups) {
    text << padded(group.label(), nameWidth);
    std::map<int, std::vector<const Outcome*>> chapters;
    // Levels count from 1, so the shift by one before the division puts levels 1 to 3 in chapter 1
    // and level 4 in chapter 2. The map keeps the chapters in order.
    for (const Outcome* play : playsOf(rows, group))
      chapters[(play->level - 1) / LEVELS_PER_CHAPTER + 1].push_back(play);
    for (const auto& [chapter, plays] : chapters)
      text << padded(std::to_string(chapter) + ":" + percent(gemsLostShare(plays)), 8);
    text << "\n";
  }
  // Each player and mode side by side, a column each of what a level gave.
  text << "\nper level: seeds won/played, median gems kept/gems, median gold in hand at a wave's start,"
          " median unspent share of the gold received; the casual player's boss: on a boss level, the"
          " losses that still held a gem when the boss came/losses\n";
  // Wide enough for the group's label and a space, even when the label is longer than the cells.
  // The headings and the level lines all use it, which keeps the columns aligned.
  const auto cellWidth = [](const Group& group) {
    const std::size_t width = LEVEL_CELL_WIDTH + (withBossColumn(group.player) ? BOSS_CELL_WIDTH : 0);
    return std::max(width, group.label().size() + 1);
  };
  text << padded("", 5);
  for (const Group& group : groups) text << padded(group.label(), cellWidth(group) - 1);
  text << "\n" << padded("level", 5);
  for (const Group& group : groups) {
    std::string head = padded("won", 5) + padded("gems", 5) + padded("gold", 5) + "unspent";
    if (withBossColumn(group.player)) head = padded(head, LEVEL_CELL_WIDTH - 1) + "boss";
    text << padded(head, cellWidth(group) - 1);
  }
  text << "\n";
  const std::set<int> bosses = bossLevels(rows);
  for (int level : levels) {
    text << padded(std::to_string(level), 5);
    // A group without plays on this level still prints a "-" padded to full width, so the groups
    // after it stay in their columns.
    for (const Group& group : groups)
      text << padded(
          levelCell(playsOf(rows, group, level), withBossColumn(group.player), bosses.count(level) > 0),
          cellWidth(group) - 1);
    text << "\n";
  }
  return text.str();
}

// Draws one panel for each mode and metric, stacked from top to bottom, with a slot per level and
// a bar per player. Answers whether the picture was saved.
bool drawSweepChart(const std::vector<Outcome>& rows, const std::string& pngFile) {
  using chart::box;
  using chart::write;
  std::vector<std::string> players;
  std::vector<std::string> modes;
  for (const Group& group : groupsOf(rows)) {
    if (std::find(players.begin(), players.end(), group.player) == players.end())
      players.push_back(group.player);
    if (std::find(modes.begin(), modes.end(), group.mode) == modes.end()) modes.push_back(group.mode);
  }
  // Every level gets a slot, played or not, so charts of different sweeps can be laid side by
  // side.
  const int levelCount = app::DataManager::LEVEL_COUNT;
  const int width = CHART_LEFT + levelCount * CHART_SLOT + CHART_RIGHT;
  // At least one panel's height, so that an empty table still gives a picture.
  const int panels = std::max<int>(1, static_cast<int>(modes.size() * METRICS.size()));
  platform::display::BitmapData picture(width, CHART_TOP + panels * CHART_PANEL_HEIGHT, false, CHART_WHITE);
  const int playerCount = std::max<int>(1, static_cast<int>(players.size()));
  // The bars share the slot less 6 pixels, with a pixel between them: 3 players get 34 / 3 - 1 =
  // 10 pixels each. With many players the minimum of 2 keeps bars visible, though they may then
  // run past their slot.
  const int bar = std::max(2, (CHART_SLOT - 6) / playerCount - 1);

  // The legend: a colour per player, wrapped onto a second line when long.
  int x = CHART_LEFT;
  int y = 8;
  for (std::size_t i = 0; i < players.size(); ++i) {
    // The colour box and its gap, the letters, and the space before the next key.
    const int keyWidth = 14 + static_cast<int>(players[i].size()) * chart::LETTER_WIDTH + 18;
    if (x + keyWidth > width - CHART_RIGHT) {
      x = CHART_LEFT;
      y += 16;
    }
    // Colours repeat after the eighth player. The bars below pick theirs by the same index, which
    // is what ties them to the legend.
    box(picture, x, y, 10, 10, PLAYER_COLOURS[i % PLAYER_COLOURS.size()]);
    write(picture, x + 14, y, players[i], CHART_INK);
    x += keyWidth;
  }

  int top = CHART_TOP;
  for (const std::string& mode : modes) {
    for (const Metric& metric : METRICS) {
      // The y of the zero line. Y grows downwards, so heights are subtracted from it.
      const int bottom = top + 20 + CHART_PLOT_HEIGHT;
      write(picture, CHART_LEFT, top + 4, std::string(metric.title) + " - by " + mode, CHART_INK);
      // Compares addresses, which works because the loop takes the metrics by reference; a copy
      // would never match and the target line would vanish.
      const std::optional<double> target =
          &metric == &GOLD_AT_WAVE ? std::optional<double>(BALANCE.goldAtWave) : std::nullopt;
      double scale = 1;
      if (!metric.share) {
        scale = std::max(metric.least, target.value_or(0));
        // The scale covers all players and levels of this mode, so the same metric may have
        // another scale in another mode's panel.
        for (const std::string& player : players)
          for (int level = 1; level <= levelCount; ++level) {
            const std::vector<const Outcome*> plays = playsOf(rows, {player, mode}, level);
            if (!plays.empty()) scale = std::max(scale, metric.value(plays));
          }
        // Rounds up to four whole steps: with a grain of 100, a highest value of 950 becomes 1200
        // and the grid lines read 300, 600, 900 and 1200.
        scale = 4 * metric.grain * std::ceil(scale / (4 * metric.grain));
      }
      for (int quarter = 0; quarter <= 4; ++quarter) {
        const int lineY = bottom - CHART_PLOT_HEIGHT * quarter / 4;
        box(picture, CHART_LEFT, lineY, levelCount * CHART_SLOT, 1, quarter == 0 ? CHART_INK : CHART_GRID);
        const std::string label =
            metric.share ? std::to_string(quarter * 25) + "%" : fixed(scale * quarter / 4, 0);
        write(picture, 8, lineY - 5, label, CHART_INK);
      }
      if (target) {
        // Adding 0.5 before the cast rounds to the nearest pixel instead of cutting off.
        const int targetY = bottom - static_cast<int>(CHART_PLOT_HEIGHT * *target / scale + 0.5);
        for (int dashX = CHART_LEFT; dashX < CHART_LEFT + levelCount * CHART_SLOT; dashX += 8)
          box(picture, dashX, targetY, 4, 1, CHART_TARGET);
      }
      for (int level = 1; level <= levelCount; ++level) {
        // Half of the 6 pixels kept free of bars, which leaves a margin on both sides of the slot.
        const int slotX = CHART_LEFT + (level - 1) * CHART_SLOT + 3;
        for (std::size_t i = 0; i < players.size(); ++i) {
          const std::vector<const Outcome*> plays = playsOf(rows, {players[i], mode}, level);
          // No plays leave a gap, while a value of 0 still draws a bar one pixel high, so the two
          // can be told apart.
          if (plays.empty()) continue;
          const double share = std::clamp(metric.value(plays) / scale, 0.0, 1.0);
          const int height = std::max(1, static_cast<int>(CHART_PLOT_HEIGHT * share + 0.5));
          box(picture, slotX + static_cast<int>(i) * (bar + 1), bottom - height, bar, height,
              PLAYER_COLOURS[i % PLAYER_COLOURS.size()]);
        }
        // A single digit starts 4 pixels further right, to sit in the middle of the slot as two
        // digits do.
        write(picture, slotX + (level < 10 ? 12 : 8), bottom + 6, std::to_string(level), CHART_INK);
      }
      top += CHART_PANEL_HEIGHT;
    }
  }
  return picture.savePng(pngFile);
}

}  // namespace autoplay
