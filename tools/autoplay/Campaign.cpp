// What the campaign's whole outcome table shows: its chart and the targets
// that the players' strengths and the economy's tension must meet.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/DataManager.h"
#include "autoplay/Autoplay.h"
#include "autoplay/ChartText.h"
#include "platform/display/BitmapData.h"

namespace autoplay {

namespace {

using chart::box;
using chart::LETTER_WIDTH;
using chart::write;

// ---- the chart's geometry and colours ---------------------------------------

constexpr int LEVELS = app::DataManager::LEVEL_COUNT;
// The panels' measures are in pixels: LEFT leaves room for the percent labels, RIGHT is an empty
// margin, and TOP keeps the band in which drawLegend writes its one line.
constexpr int LEFT = 56;
constexpr int RIGHT = 16;
constexpr int TOP = 40;
constexpr int SLOT = 36;  // one level: four bars of 7 pixels and a gap
// drawPanel sets bars BAR + 1 apart from 3 pixels into the slot, so four of them end at pixel 34
// of the 36. A wider bar or a fifth one needs a wider SLOT.
constexpr int BAR = 7;
constexpr int PLOT_HEIGHT = 150;
// The 56 pixels are 24 above the plot for the title and 32 below it for the lost marks and the
// level numbers. drawPanel relies on the same 24.
constexpr int PANEL_HEIGHT = PLOT_HEIGHT + 56;
constexpr int WIDTH = LEFT + LEVELS * SLOT + RIGHT;

// Colours are written as alpha, red, green, blue, all fully opaque.
constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t INK = 0xFF202020;
constexpr std::uint32_t GRID = 0xFFDDDDDD;
// The same red as LOST. The two are told apart by shape: a thin dashed line across the plot
// against a small block under the bars.
constexpr std::uint32_t TARGET = 0xFFD03030;
constexpr std::uint32_t GEMS_DAY = 0xFF3A7BD5;
constexpr std::uint32_t GEMS_NIGHT = 0xFF1B2F5E;
constexpr std::uint32_t GOLD_DAY = 0xFFF0A830;
constexpr std::uint32_t GOLD_NIGHT = 0xFF8A5A10;
constexpr std::uint32_t LOST = 0xFFD03030;

// The rows the chart and the targets read: of each player, level and mode
// the lowest seed on the shipped economy. The simple player plays some
// levels on several seeds, seed 1 first; the casual player plays each level
// on a seed of its own.
std::vector<Outcome> firstSeeds(const std::vector<Outcome>& rows) {
  // Holds pointers into `rows`, which must stay unchanged until the copies are made below. The
  // key's order also orders the result: by player name, then level, then day before night.
  std::map<std::tuple<std::string, int, std::string>, const Outcome*> first;
  for (const Outcome& row : rows) {
    // Skipped before the map is touched: a key made for a row that is then dropped would keep a
    // null pointer, which the copying loop dereferences.
    if (row.goldScale != 1.0) continue;
    // A reference to the map's own pointer, null for a new key, so assigning to it replaces the
    // row kept so far.
    const Outcome*& kept = first[{row.player, row.level, row.mode}];
    // With seeds 3, 1, 2 in the table, 3 is kept first and then gives way to 1. Of two rows with
    // the same seed the earlier one stays.
    if (!kept || row.seed < kept->seed) kept = &row;
  }
  std::vector<Outcome> kept;
  for (const auto& entry : first) kept.push_back(*entry.second);
  return kept;
}

// Returns a pointer into `rows`, good only as long as that vector is, or null when the level was
// not played. On rows from firstSeeds at most one can match.
const Outcome* find(const std::vector<Outcome>& rows, const std::string& player, int level,
                    const std::string& mode) {
  for (const Outcome& row : rows)
    if (row.player == player && row.level == level && row.mode == mode) return &row;
  return nullptr;
}

// The most of its gold a player may leave unspent on a level, for the
// players that have such a target.
std::optional<double> unspentTarget(const std::string& player, bool bossLevel) {
  // The whole label is compared, so "simple:orc" or a player with other skills has no target and
  // its panel gets no dashed line.
  if (player == PLAYER_SIMPLE) return BALANCE.simpleUnspentShare;
  if (player == PLAYER_CASUAL) return BALANCE.casualUnspentOn(bossLevel);
  return std::nullopt;
}

// Draws one player's panel downward from `top`. The rows must be firstSeeds', since one play
// stands for each level and mode; bossLevels counts the levels from 1.
void drawPanel(platform::display::BitmapData& picture, const std::vector<Outcome>& rows,
               const std::set<int>& bossLevels, const std::string& player, int top) {
  // The plot's zero line. Everything in the panel is placed from it, with y growing downward.
  const int bottom = top + 24 + PLOT_HEIGHT;
  // Both targets depend on the player alone for being there at all, so testing `unspent` is enough
  // before either is read.
  const std::optional<double> unspent = unspentTarget(player, false);
  const std::optional<double> bossUnspent = unspentTarget(player, true);
  std::string title = "player " + player;
  if (unspent) title += " - unspent at most " + fixed(100 * *unspent, 0) + "%";
  // The simple player has one limit for all levels and gets no second figure; the casual player's
  // title names 35% and 45%.
  if (unspent && *bossUnspent != *unspent)
    title += " - " + fixed(100 * *bossUnspent, 0) + "% on a boss level";
  write(picture, LEFT, top + 4, title, INK);
  // Despite its name the counter runs in quarters: lines at 0, 37, 75, 112 and 150 pixels above
  // the bottom, labelled 0% to 100%. Multiplying before the division keeps the integer steps even.
  for (int tenth = 0; tenth <= 4; ++tenth) {
    const int y = bottom - PLOT_HEIGHT * tenth / 4;
    box(picture, LEFT, y, LEVELS * SLOT, 1, tenth == 0 ? INK : GRID);
    write(picture, 8, y - 5, std::to_string(tenth * 25) + "%", INK);
  }
  // Dashes of 4 pixels, one every 8. Without a target the loop does not run at all.
  for (int x = LEFT; unspent && x < LEFT + LEVELS * SLOT; x += 8) {
    // Finds the level whose slot the dash starts in: 32 pixels from LEFT is still level 1, 40
    // pixels is level 2. The line thus steps up and down at boss levels.
    const bool boss = bossLevels.count((x - LEFT) / SLOT + 1) > 0;
    // For the casual player this is 52 pixels above the bottom, and 67 on a boss level.
    const int targetY = bottom - static_cast<int>(PLOT_HEIGHT * (boss ? *bossUnspent : *unspent));
    box(picture, x, targetY, 4, 1, TARGET);
  }
  for (int level = 1; level <= LEVELS; ++level) {
    const int x = LEFT + (level - 1) * SLOT + 3;
    const Outcome* day = find(rows, player, level, "day");
    const Outcome* night = find(rows, player, level, "night");
    // A share of 0.25 gives 38 pixels after rounding. The height is at least 1, so that a share of
    // 0 still shows as a played level while a level not played shows nothing; shares outside 0 to
    // 1 are cut to the plot.
    const auto bar = [&](int slot, double share, std::uint32_t colour) {
      const int height = std::max(1, static_cast<int>(PLOT_HEIGHT * std::clamp(share, 0.0, 1.0) + 0.5));
      box(picture, x + slot * (BAR + 1), bottom - height, BAR, height, colour);
    };
    // Slots 0 and 1 are the gems, 2 and 3 the gold, day before night in each pair, in the order of
    // the legend.
    if (day) bar(0, day->gemsShare(), GEMS_DAY);
    if (night) bar(1, night->gemsShare(), GEMS_NIGHT);
    if (day) bar(2, day->unspentShare(), GOLD_DAY);
    if (night) bar(3, night->unspentShare(), GOLD_NIGHT);
    // A lost level: a red mark under its day or night pair of bars.
    if (day && day->lost()) box(picture, x, bottom + 3, BAR, 4, LOST);
    // One bar to the right of the day's mark, so both can show. A play that ran into the time
    // limit gets no mark, since lost() takes only the result "lost".
    if (night && night->lost()) box(picture, x + BAR + 1, bottom + 3, BAR, 4, LOST);
    // A number of two digits starts 4 pixels further left, to stay about the middle of the slot.
    write(picture, x + (level < 10 ? 8 : 4), bottom + 10, std::to_string(level), INK);
  }
}

void drawLegend(platform::display::BitmapData& picture) {
  // The pen position, moved on by each call of `key`; the order of the calls is the order on the
  // picture, and the dashes follow wherever the last one ended.
  int x = LEFT;
  const auto key = [&](std::uint32_t colour, const std::string& text) {
    box(picture, x, 12, 10, 10, colour);
    write(picture, x + 14, 12, text, INK);
    // The swatch and its gap take 14 pixels, then the text, then 20 pixels before the next entry.
    // A longer text pushes all that follow to the right, and nothing wraps at the picture's edge.
    x += 14 + static_cast<int>(text.size()) * LETTER_WIDTH + 20;
  };
  key(GEMS_DAY, "gems kept day");
  key(GEMS_NIGHT, "gems kept night");
  key(GOLD_DAY, "gold unspent day");
  key(GOLD_NIGHT, "gold unspent night");
  key(LOST, "lost");
  // The same dash length and spacing as the target line in the panels.
  for (int dash = 0; dash < 3; ++dash) box(picture, x + dash * 8, 17, 4, 1, TARGET);
  write(picture, x + 28, 12, "unspent target", INK);
}

}  // namespace

bool drawOutcomeChart(const std::vector<Outcome>& table, const std::string& pngFile) {
  // Reduced once here, because drawPanel takes the first match it finds and would otherwise depend
  // on the table's order.
  const std::vector<Outcome> rows = firstSeeds(table);
  std::vector<std::string> players(PLAYERS.begin(), PLAYERS.end());
  // A set, so that each further player gets one panel however many rows it has, and the panels
  // come in order of name.
  std::set<std::string> others;
  for (const Outcome& row : rows)
    if (std::find(players.begin(), players.end(), row.player) == players.end()) others.insert(row.player);
  players.insert(players.end(), others.begin(), others.end());
  // The picture grows with the players: the five fixed ones alone give 40 + 5 * 206 = 1070 pixels.
  const int height = TOP + static_cast<int>(players.size()) * PANEL_HEIGHT;
  platform::display::BitmapData picture(WIDTH, height, false, WHITE);
  drawLegend(picture);
  int top = TOP;
  // Taken from the rows of all players together, so a level counts as a boss level in every panel
  // once one player's row met a boss there.
  const std::set<int> bosses = bossLevels(rows);
  for (const std::string& player : players) {
    drawPanel(picture, rows, bosses, player, top);
    top += PANEL_HEIGHT;
  }
  return picture.savePng(pngFile);
}

}  // namespace autoplay

// ---- the balance targets: the sweep's and the campaign cases' ----------------

namespace autoplay {

namespace {

// Spelled as in Outcome::mode, which they are compared with.
const char* const DAY = "day";
const char* const NIGHT = "night";
// Labels as PlayerSpec::label writes them, without a skills part: a one-race player with skills
// other than its own is not counted under these.
const std::array<const char*, 3> ONE_RACE_PLAYERS = {"simple:orc", "simple:undead", "simple:demon"};
// Shares computed from counts meet a threshold equal to them.
constexpr double SLACK = 1e-9;

using Plays = std::vector<const Outcome*>;
using Levels = std::map<int, Plays>;

std::string asPercent(double share) { return fixed(100 * share, 0) + "%"; }
std::string ofLevel(int level) { return " (level " + std::to_string(level) + ")"; }

// The rows of the shipped economy by player, mode and level.
class SweepTable {
 public:
  // The table keeps pointers into `rows`, so the vector must outlive it and must not change
  // meanwhile. Boss levels are read from the rows of every gold scale, the plays only from those
  // at 1.0.
  explicit SweepTable(const std::vector<Outcome>& rows) : m_bossLevels(bossLevels(rows)) {
    // A level's entry is made only together with its first play, so no list of plays in the table
    // is empty. The checks that divide by a list's size rest on this.
    for (const Outcome& row : rows)
      if (row.goldScale == 1.0) m_plays[row.player][row.mode][row.level].push_back(&row);
  }
  // Whether the level's plays meet a boss.
  bool bossLevel(int level) const { return m_bossLevels.count(level) > 0; }
  // Returns a reference in every case: for a player or mode not in the table, to one shared empty
  // map that lives as long as the program. Looking up with find keeps such questions from adding
  // entries.
  const Levels& levels(const std::string& player, const std::string& mode) const {
    static const Levels none;
    const auto byPlayer = m_plays.find(player);
    if (byPlayer == m_plays.end()) return none;
    const auto byMode = byPlayer->second.find(mode);
    return byMode == byPlayer->second.end() ? none : byMode->second;
  }
  // Day, then night: those the player played.
  std::vector<std::string> modes(const std::string& player) const {
    // Empty when the player has no play on the shipped economy. Callers that loop over the result
    // then add no check, which is why checkSweepTargets reports absent players itself.
    std::vector<std::string> found;
    for (const char* mode : {DAY, NIGHT})
      if (!levels(player, mode).empty()) found.emplace_back(mode);
    return found;
  }

 private:
  std::set<int> m_bossLevels;
  std::map<std::string, std::map<std::string, Levels>> m_plays;
};

// A timeout counts against the share like a loss: 3 won, 1 lost and 1 timed out give 0.6. An empty
// list gives 0.
double wonShare(const Plays& plays) {
  if (plays.empty()) return 0;
  const auto won = std::count_if(plays.begin(), plays.end(), [](const Outcome* play) { return play->won(); });
  return static_cast<double>(won) / static_cast<double>(plays.size());
}

// Takes the value of each play first and then the median of those, so one extreme seed hardly
// moves the figure.
double medianOver(const Plays& plays, const std::function<double(const Outcome&)>& value) {
  std::vector<double> values;
  for (const Outcome* play : plays) values.push_back(value(*play));
  return median(std::move(values));
}

// Counts the gems that were carried off rather than those kept; checkNight turns the difference
// round to get the gems kept.
double meanGemsLost(const Plays& plays) {
  double lost = 0;
  for (const Outcome* play : plays) lost += play->gemsTotal - play->gemsKept;
  return plays.empty() ? 0 : lost / static_cast<double>(plays.size());
}

// The plays of a seed the other list also holds.
Plays sameSeeds(const Plays& plays, const Plays& other) {
  // Seeds 1, 2, 3 against 2, 3, 4 leave 2 and 3. To compare two lists fairly it must be called
  // both ways round, once for each list.
  Plays kept;
  for (const Outcome* play : plays)
    if (std::any_of(other.begin(), other.end(), [&](const Outcome* o) { return o->seed == play->seed; }))
      kept.push_back(play);
  return kept;
}

struct Worst {
  int level = 0;
  double value = 0;
};
TargetCheck measured(std::string target, std::string figure, bool held) {
  return {std::move(target), std::move(figure), held ? TargetCheck::State::HELD : TargetCheck::State::MISSED};
}
TargetCheck notMeasured(std::string target, std::string why) {
  return {std::move(target), std::move(why), TargetCheck::State::NOT_MEASURED};
}

// A count of levels over the whole campaign from the levels played: held
// once reached, missed when even every level not played could not reach it.
TargetCheck campaignCount(std::string target, int counted, int played, int least) {
  // With 15 of 24 levels needed and 20 played, 15 counted is held, 10 is missed since the 4 others
  // could only bring 14, and 12 stays open since they could bring 16.
  std::string figure = std::to_string(counted) + " of the " + std::to_string(played) + " levels played";
  if (counted >= least) return measured(std::move(target), std::move(figure), true);
  if (counted + (LEVELS - played) < least) return measured(std::move(target), std::move(figure), false);
  return notMeasured(std::move(target),
                     figure + "; the " + std::to_string(LEVELS - played) + " levels not played decide");
}

std::string levelsFrom(int level) { return "levels " + std::to_string(level) + "-" + std::to_string(LEVELS); }

// The level of [from, to] played (of those `which` takes, when given)
// whose value is the highest (or the lowest), checked against a limit:
// held when it is within it, missed when it is not, not measured without
// such a level. A limit on each level is weighed on the levels played: the
// figure counts them when some are not.
TargetCheck eachLevel(std::string target, const Levels& levels, int from, int to, bool highest,
                      const std::function<double(const Plays&)>& value, double limit,
                      const std::function<std::string(double)>& shown,
                      const std::function<bool(int)>& which = nullptr) {
  // Stays empty until a level passes both the range and `which`, so that no made-up starting value
  // can win the comparison.
  std::optional<Worst> worst;
  int played = 0;
  for (const auto& [level, plays] : levels) {
    if (level < from || level > to) continue;
    // Counted before `which` is asked: the figure tells how much of the range was played, not how
    // many levels of the wanted kind.
    ++played;
    if (which && !which(level)) continue;
    const double v = value(plays);
    // Only a strictly worse value replaces the one held, and the map runs by rising level, so on a
    // tie the lowest level is named.
    if (!worst || (highest ? v > worst->value : v < worst->value)) worst = Worst{level, v};
  }
  const std::string range = from == to ? "level " + std::to_string(from)
                                       : "levels " + std::to_string(from) + "-" + std::to_string(to);
  // Two different reasons for having no figure: nothing of the range was played, or what was
  // played held no level of the wanted kind.
  if (played == 0) return notMeasured(std::move(target), range + " not played");
  if (!worst)
    return notMeasured(std::move(target),
                       "no such level among the " + std::to_string(played) + " of " + range + " played");
  std::string figure = (highest ? "most " : "lowest ") + shown(worst->value) + ofLevel(worst->level);
  if (played < to - from + 1) figure += "; " + std::to_string(played) + " of " + range + " played";
  // Checking the worst level alone settles the target for all of them. The limit itself still
  // passes, with SLACK for rounding.
  return measured(std::move(target), std::move(figure),
                  highest ? worst->value <= limit + SLACK : worst->value >= limit - SLACK);
}

// The median of each play's own share, not the share of all the gold taken together, so a play
// rich in gold weighs no more than another.
double medianUnspent(const Plays& plays) {
  return medianOver(plays, [](const Outcome& p) { return p.unspentShare(); });
}

double medianGoldAtWave(const Plays& plays) {
  return medianOver(plays, [](const Outcome& p) { return p.goldAtWaveMedian; });
}

// No boss level is all or nothing: of the seeds lost there, enough still
// held a gem when the boss came. A boss level without a loss holds; one
// whose losses were not all counted is not weighed.
TargetCheck bossLossesCheck(const SweepTable& table, const Levels& levels) {
  // Keeps the boss level with the smallest share of losses that still held a gem. With 1 of 4 on
  // one level and 3 of 5 on another, the figure is "lowest 1 of 4 losses" and the target is
  // missed.
  std::string target =
      "casual still holds a gem when the boss comes on >= " + asPercent(BALANCE.casualBossLossesWithGem) +
      " of its losses on each boss level by day";
  std::optional<Worst> worst;
  BossLosses worstCount;
  int withoutLoss = 0;
  int uncounted = 0;
  for (const auto& [level, plays] : levels) {
    if (!table.bossLevel(level)) continue;
    const BossLosses counted = bossLosses(plays);
    // One uncounted loss is enough to set the whole level aside, because its share could then not
    // be told.
    if (!counted.withGem) {
      ++uncounted;
    } else if (counted.losses == 0) {
      // Handled before the share is worked out, which would divide by zero losses.
      ++withoutLoss;
    } else if (const double share = static_cast<double>(*counted.withGem) / counted.losses;
               !worst || share < worst->value) {
      worst = Worst{level, share};
      worstCount = counted;
    }
  }
  const std::string notCounted =
      std::to_string(uncounted) + " boss levels with a loss from before gems_at_boss";
  // Levels without a loss are evidence enough for a held target; only when there are none of those
  // and no share either is there nothing to judge.
  if (!worst && withoutLoss == 0)
    return notMeasured(std::move(target), uncounted > 0 ? notCounted : "no boss level played by day");
  std::string figure = !worst ? "no loss on the " + std::to_string(withoutLoss) + " boss levels"
                              : "lowest " + std::to_string(*worstCount.withGem) + " of " +
                                    std::to_string(worstCount.losses) + " losses" + ofLevel(worst->level);
  // Levels set aside do not change the verdict, but the figure names them so that a held target is
  // not read as covering them.
  if (uncounted > 0) figure += "; " + notCounted;
  return measured(std::move(target), std::move(figure),
                  !worst || worst->value >= BALANCE.casualBossLossesWithGem - SLACK);
}

// A person plays a level by day first: the casual player's targets are the
// day's.
void checkCasual(const SweepTable& table, std::vector<TargetCheck>& checks) {
  const Levels& levels = table.levels(PLAYER_CASUAL, DAY);
  // One line stands for all the casual targets, instead of the same reason repeated for each of
  // them.
  if (levels.empty()) {
    checks.push_back(notMeasured("the casual player's wins and gold", "casual not played by day"));
    return;
  }
  // The lowest share of seeds won decides. The levels up to casualFirstLevels are checked twice,
  // first at the stricter share and then with all the others at the general one.
  const auto wins = [&](int last, double share) {
    checks.push_back(eachLevel("casual wins each of levels 1-" + std::to_string(last) +
                                   " on >= " + asPercent(share) + " of the seeds by day",
                               levels, 1, last, false, wonShare, share, asPercent));
  };
  wins(BALANCE.casualFirstLevels, BALANCE.casualFirstWinShare);
  wins(LEVELS, BALANCE.casualWinShare);
  checks.push_back(bossLossesCheck(table, levels));

  checks.push_back(eachLevel("casual's median gold at a wave's start <= " + fixed(BALANCE.goldAtWave, 0) +
                                 " on " + levelsFrom(BALANCE.goldFrom) + " by day",
                             levels, BALANCE.goldFrom, LEVELS, true, medianGoldAtWave, BALANCE.goldAtWave,
                             [](double gold) { return fixed(gold, 0); }));
  // Two checks over the same range, each taking only its own kind of level through the last
  // argument, since the limits differ: 0.35 without a boss, 0.45 with one.
  for (const bool boss : {false, true}) {
    const double limit = BALANCE.casualUnspentOn(boss);
    checks.push_back(eachLevel("casual's median unspent share <= " + asPercent(limit) + " on each " +
                                   (boss ? "boss level" : "level without a boss") + " of " +
                                   levelsFrom(BALANCE.goldFrom) + " by day",
                               levels, BALANCE.goldFrom, LEVELS, true, medianUnspent, limit, asPercent,
                               [&](int level) { return table.bossLevel(level) == boss; }));
  }
}

void checkSimple(const SweepTable& table, std::vector<TargetCheck>& checks) {
  // Day and night are judged apart, each with its own four checks. A mode that was not played adds
  // no line.
  for (const std::string& mode : table.modes(PLAYER_SIMPLE)) {
    const Levels& levels = table.levels(PLAYER_SIMPLE, mode);
    const std::string by = " by " + mode;
    checks.push_back(
        eachLevel("simple wins each level on >= " + asPercent(BALANCE.sureWinShare) + " of the seeds" + by,
                  levels, 1, LEVELS, false, wonShare, BALANCE.sureWinShare, asPercent));
    // Counts plays that ended with no gem whatever their result. On 50 seeds one such play is 0.02
    // and passes, two are 0.04 and miss.
    checks.push_back(eachLevel(
        "simple ends with 0 gems on <= " + asPercent(BALANCE.noGemsShare) + " of the seeds of each level" +
            by,
        levels, 1, LEVELS, true,
        [](const Plays& plays) {
          const auto none =
              std::count_if(plays.begin(), plays.end(), [](const Outcome* p) { return p->gemsKept == 0; });
          return static_cast<double>(none) / static_cast<double>(plays.size());
        },
        BALANCE.noGemsShare, asPercent));
    // Starts at simpleGoldFrom, so level 1 is left out of this check while the other three take
    // every level.
    checks.push_back(eachLevel("simple's median unspent share <= " + asPercent(BALANCE.simpleUnspentShare) +
                                   " on " + levelsFrom(BALANCE.simpleGoldFrom) + by,
                               levels, BALANCE.simpleGoldFrom, LEVELS, true, medianUnspent,
                               BALANCE.simpleUnspentShare, asPercent));
    checks.push_back(eachLevel(
        "simple builds <= " + std::to_string(BALANCE.mostTowers) + " towers on every play" + by, levels, 1,
        LEVELS, true,
        [](const Plays& plays) {
          // The most towers on one play of the level, not a median: eachLevel then takes the
          // highest over the levels, so a single play above the limit misses the target.
          double towers = 0;
          for (const Outcome* play : plays) towers = std::max(towers, double(play->towersBuilt));
          return towers;
        },
        BALANCE.mostTowers, [](double towers) { return fixed(towers, 0); }));
  }
}

void checkRaces(const SweepTable& table, std::vector<TargetCheck>& checks) {
  for (const char* race : ONE_RACE_PLAYERS) {
    const std::string target = std::string(race) + " by day wins >= " + std::to_string(BALANCE.raceLevels) +
                               " of the " + std::to_string(LEVELS) +
                               " levels (won on >= " + asPercent(BALANCE.mostSeedsShare) + " of the seeds)";
    const Levels& levels = table.levels(race, DAY);
    // Reported for each race apart, so one race missing from the sweep does not hide the others'
    // counts.
    if (levels.empty()) {
      checks.push_back(notMeasured(target, "not played by day"));
      continue;
    }
    // A level counts once it is won on 80% of its seeds: 4 of 5 is enough, 3 of 5 is not.
    const int won = static_cast<int>(std::count_if(levels.begin(), levels.end(), [](const auto& level) {
      return wonShare(level.second) >= BALANCE.mostSeedsShare - SLACK;
    }));
    checks.push_back(campaignCount(target, won, static_cast<int>(levels.size()), BALANCE.raceLevels));
  }
}

void checkNight(const SweepTable& table, std::vector<TargetCheck>& checks) {
  const Levels& days = table.levels(PLAYER_SIMPLE, DAY);
  const Levels& nights = table.levels(PLAYER_SIMPLE, NIGHT);
  const std::string easier = "simple keeps <= " + fixed(BALANCE.nightEasierGems, 1) +
                             " gems a level more by night than by day on average (same seeds)";
  // Each level adds one difference of means, so a level played on more seeds weighs no more than
  // the others.
  double aboveSum = 0;
  int levels = 0;
  for (const auto& [level, nightPlays] : nights) {
    const auto day = days.find(level);
    if (day == days.end()) continue;
    // Only seeds played both by day and by night are compared, as a different set of seeds could
    // shift the mean by itself. When this list is empty the day's would be too, and the level is
    // passed over.
    const Plays night = sameSeeds(nightPlays, day->second);
    if (night.empty()) continue;
    // The day's loss minus the night's: 2.0 gems lost by day and 1.5 by night give +0.5, half a
    // gem more kept by night. A harder night gives a negative number.
    aboveSum += meanGemsLost(sameSeeds(day->second, nightPlays)) - meanGemsLost(night);
    ++levels;
  }
  if (levels == 0) {
    checks.push_back(notMeasured(easier, "no level played by day and by night on the same seeds"));
    return;
  }
  const double above = aboveSum / levels;
  // The limit is one-sided: a night harder than the day holds this target however large the
  // difference. The plus sign is written out to make the direction plain.
  checks.push_back(measured(
      easier, (above >= 0 ? "+" : "") + fixed(above, 2) + " over " + std::to_string(levels) + " levels",
      above <= BALANCE.nightEasierGems + SLACK));
}

void checkWeaker(const SweepTable& table, std::vector<TargetCheck>& checks) {
  const std::string lostWhen = " (won on < " + asPercent(BALANCE.lostShare) + " of the seeds)";
  // A level won on exactly half of the seeds is not lost, as the share must be clearly below
  // lostShare. Timeouts help a level to count as lost.
  const auto lostLevels = [](const Levels& levels) {
    return static_cast<int>(std::count_if(levels.begin(), levels.end(), [](const auto& level) {
      return wonShare(level.second) < BALANCE.lostShare - SLACK;
    }));
  };
  // Both players go through campaignCount, so a sweep of a few levels can leave their targets open
  // instead of missed.
  for (const auto& [player, least] : {std::pair{PLAYER_RANDOM, BALANCE.randomLosses},
                                      std::pair{PLAYER_NO_UPGRADE, BALANCE.noUpgradeLosses}}) {
    for (const std::string& mode : table.modes(player)) {
      const Levels& levels = table.levels(player, mode);
      checks.push_back(campaignCount(std::string(player) + " loses >= " + std::to_string(least) + " of the " +
                                         std::to_string(LEVELS) + " levels by " + mode + lostWhen,
                                     lostLevels(levels), static_cast<int>(levels.size()), least));
    }
  }
  // Here every play counts and one win misses the target, so there is no count of levels to reach.
  // The verdict covers only the plays in the table.
  for (const std::string& mode : table.modes(PLAYER_IDLE)) {
    int played = 0;
    int won = 0;
    for (const auto& level : table.levels(PLAYER_IDLE, mode)) {
      const Plays& plays = level.second;
      played += static_cast<int>(plays.size());
      won += static_cast<int>(
          std::count_if(plays.begin(), plays.end(), [](const Outcome* p) { return p->won(); }));
    }
    checks.push_back(measured(std::string(PLAYER_IDLE) + " loses every level on every seed by " + mode,
                              "won " + std::to_string(won) + " of " + std::to_string(played) + " plays",
                              won == 0));
  }
}

}  // namespace

// One row that met a boss is enough for its level. Rows are taken as given, without regard to
// player, mode or gold scale.
std::set<int> bossLevels(const std::vector<Outcome>& rows) {
  std::set<int> levels;
  for (const Outcome& row : rows)
    if (row.metBoss()) levels.insert(row.level);
  return levels;
}

// Losses of 3, 0 and -1 gems at the boss give three losses and one with a gem: 0 means none was
// left, -1 that no boss came.
BossLosses bossLosses(const std::vector<const Outcome*>& plays) {
  BossLosses counted;
  for (const Outcome* play : plays) {
    // Whatever is not won is a loss here, a timeout included.
    if (play->won()) continue;
    ++counted.losses;
    if (!play->gemsAtBoss) {
      // Once dropped, the count stays dropped, since the branch below adds only to one that is
      // there. The losses are still counted to the end.
      counted.withGem.reset();
    } else if (counted.withGem && *play->gemsAtBoss > 0) {
      ++*counted.withGem;
    }
  }
  return counted;
}

// Collects one line for each miss and goes on, so a single run shows everything that is off. An
// empty result means that all targets weighed were met.
std::vector<std::string> checkCampaignTargets(const std::vector<Outcome>& table, bool casualGold) {
  std::vector<std::string> missed;
  // The lists below hold pointers into this vector, so it must stay alive and unchanged to the end
  // of the function.
  const std::vector<Outcome> rows = firstSeeds(table);
  const std::set<int> bosses = bossLevels(rows);
  Plays simple;
  Plays casualRows;
  std::map<std::string, Plays> byDay;
  for (const Outcome& row : rows) {
    if (row.player == PLAYER_SIMPLE) simple.push_back(&row);
    if (row.player == PLAYER_CASUAL && row.mode == DAY && row.level >= BALANCE.goldFrom)
      casualRows.push_back(&row);
    if (row.mode == DAY) byDay[row.player].push_back(&row);
  }
  const auto need = [&](bool held, const std::string& what) {
    if (!held) missed.push_back(what);
  };
  // A wrong number of rows is itself a miss and, by the returned false, skips the checks that need
  // the full set; they would otherwise judge a partial table.
  const auto rowsOf = [&](const Plays& list, std::size_t expected, const std::string& what) {
    need(list.size() == expected,
         what + ": " + std::to_string(list.size()) + " rows of " + std::to_string(expected));
    return list.size() == expected;
  };
  const auto overLevels = [](int from) {
    return " over levels " + std::to_string(from) + "-" + std::to_string(LEVELS);
  };
  const std::string goldLevels = overLevels(BALANCE.goldFrom);

  // Two modes on 24 levels make 48 rows. firstSeeds leaves one row for each, so further seeds of a
  // level do not disturb the count.
  if (rowsOf(simple, 2 * LEVELS, "simple, day and night")) {
    for (const Outcome* row : simple)
      need(row->towersBuilt <= BALANCE.mostTowers, "simple builds " + std::to_string(row->towersBuilt) +
                                                       " towers on level " + std::to_string(row->level) +
                                                       " by " + row->mode + " (at most " +
                                                       std::to_string(BALANCE.mostTowers) + ")");
    double nightAbove = 0;
    for (const char* mode : {DAY, NIGHT}) {
      Plays frugal;
      for (const Outcome* row : simple)
        if (row->mode == mode && row->level >= BALANCE.simpleGoldFrom) frugal.push_back(row);
      // One median over the levels together, where the sweep judges each level on its own: here a
      // level has just one play, too little for a verdict by level.
      const double share = medianUnspent(frugal);
      need(share <= BALANCE.simpleUnspentShare + SLACK,
           "simple leaves a median " + fixed(100 * share, 0) + " % of its gold unspent" +
               overLevels(BALANCE.simpleGoldFrom) + " by " + mode + " (at most " +
               fixed(100 * BALANCE.simpleUnspentShare, 0) + " %)");
    }
    // Adds the night's gems and takes away the day's. Over 24 levels, 4 gems more by night make
    // 0.17 and pass, 5 make 0.21 and miss.
    for (const Outcome* row : simple) nightAbove += (row->mode == NIGHT ? 1 : -1) * row->gemsKept;
    nightAbove /= LEVELS;
    need(nightAbove <= BALANCE.nightEasierGems + SLACK,
         "simple keeps " + fixed(nightAbove, 2) +
             " gems a level more by night than by day on average (at most " +
             fixed(BALANCE.nightEasierGems, 1) + ")");
  }
  // Leaves out the casual player entirely, even the line about having no rows.
  if (!casualGold) {
  } else if (casualRows.empty()) {
    // Only a complete lack of rows is reported; unlike the simple player's, a partial set is still
    // weighed on what it holds.
    missed.push_back("casual, by day: no row" + goldLevels);
  } else {
    const double gold = medianGoldAtWave(casualRows);
    need(gold <= BALANCE.goldAtWave + SLACK, "casual holds a median " + fixed(gold, 0) +
                                                 " gold at a wave's start" + goldLevels +
                                                 " by day (at most " + fixed(BALANCE.goldAtWave, 0) + ")");
    for (const bool boss : {false, true}) {
      Plays kind;
      for (const Outcome* row : casualRows)
        if ((bosses.count(row->level) > 0) == boss) kind.push_back(row);
      // The median of no values is 0, which would pass as a met target, so a kind of level without
      // rows is skipped.
      if (kind.empty()) continue;
      const double share = medianUnspent(kind);
      const double limit = BALANCE.casualUnspentOn(boss);
      need(share <= limit + SLACK, "casual leaves a median " + fixed(100 * share, 0) +
                                       " % of its gold unspent on the " +
                                       (boss ? "boss levels" : "levels without a boss") + goldLevels +
                                       " by day (at most " + fixed(100 * limit, 0) + " %)");
    }
  }
  const auto losses = [&](const char* player, int least) {
    // For a player without rows this makes an empty list, which rowsOf then reports as 0 rows.
    const Plays& list = byDay[player];
    if (!rowsOf(list, LEVELS, std::string(player) + ", by day")) return;
    // Counts each level not won, so a play stopped by the time limit is a loss too.
    const auto lost = std::count_if(list.begin(), list.end(), [](const Outcome* row) { return !row->won(); });
    need(lost >= least, std::string(player) + " loses " + std::to_string(lost) +
                            " of 24 levels by day (at least " + std::to_string(least) + ")");
  };
  losses(PLAYER_NO_UPGRADE, BALANCE.noUpgradeLosses);
  losses(PLAYER_RANDOM, BALANCE.randomLosses);
  // The idle player must lose all levels: a single win on the seeds kept is a miss.
  losses(PLAYER_IDLE, LEVELS);
  return missed;
}

// Plays in which no hero could ever be stopped are left out (without a
// tower, or with towers that reach none of them): the whole play would
// count as waiting, and what it shows is where the towers stand, not a
// level that runs on with nothing left to decide. So are lost plays: their
// last heroes walk on to the gems while the player may still build in
// their way, and the loss ends the walk.
void checkEndWait(const std::vector<Outcome>& rows, std::vector<TargetCheck>& checks) {
  const std::string target = "no play waits more than " + fixed(BALANCE.mostEndWaitSeconds, 0) +
                             " s after the last hero a tower could stop";
  // Points to the play with the longest wait so far; on a tie the first in the table stays. Its
  // level, mode, player and seed go into the figure, which is what it takes to play it again.
  const Outcome* longest = nullptr;
  for (const Outcome& row : rows)
    if (row.towersBuilt > 0 && row.everStoppable() && !row.lost() &&
        (longest == nullptr || row.endWaitSeconds > longest->endWaitSeconds))
      longest = &row;
  // Also reached when there were plays with towers but each of them was lost or never had a hero
  // within reach.
  if (longest == nullptr) {
    checks.push_back(notMeasured(target, "no play with a tower"));
    return;
  }
  checks.push_back(measured(target,
                            "most " + fixed(longest->endWaitSeconds, 1) + " s (level " +
                                std::to_string(longest->level) + ", " + longest->mode + ", " +
                                longest->player + ", seed " + std::to_string(longest->seed) + ")",
                            longest->endWaitSeconds <= BALANCE.mostEndWaitSeconds));
}

std::string TargetCheck::line() const {
  // The three marks are padded to the same 14 characters, so the targets line up under one another
  // in the report.
  const char* mark = state == State::HELD     ? "held          "
                     : state == State::MISSED ? "MISSED        "
                                              : "not measured  ";
  return mark + target + ": " + figure;
}

std::vector<TargetCheck> checkSweepTargets(const std::vector<Outcome>& rows) {
  // Points into `rows`, which the caller keeps for the length of this call; the checks returned
  // hold only their own strings.
  const SweepTable table(rows);
  std::vector<TargetCheck> checks;
  // Speaks up for players whose checks loop over the modes played and would leave no line at all
  // when there are none. checkCasual, checkRaces and checkNight report that themselves.
  const auto absent = [&](const std::string& player, const std::string& what) {
    if (table.modes(player).empty()) checks.push_back(notMeasured(what, player + " not played"));
  };
  // The order of these calls is the order of the lines in the report, so each `absent` stands
  // before the checks it covers.
  checkCasual(table, checks);
  absent(PLAYER_SIMPLE, "the simple player's wins, gems, gold and towers");
  checkSimple(table, checks);
  checkRaces(table, checks);
  checkNight(table, checks);
  absent(PLAYER_RANDOM, "the random player's losses");
  absent(PLAYER_NO_UPGRADE, "the noupgrade player's losses");
  absent(PLAYER_IDLE, "the idle player's losses");
  checkWeaker(table, checks);
  checkEndWait(rows, checks);
  return checks;
}

// Every line ends with a newline, the last one too; no checks give an empty text.
std::string targetLines(const std::vector<TargetCheck>& checks) {
  std::string text;
  for (const TargetCheck& check : checks) text += check.line() + "\n";
  return text;
}

// A target that was not measured does not count as missed, so a sweep of a few levels can come
// through with targets still open.
bool anyMissed(const std::vector<TargetCheck>& checks) {
  return std::any_of(checks.begin(), checks.end(),
                     [](const TargetCheck& check) { return check.state == TargetCheck::State::MISSED; });
}

}  // namespace autoplay
