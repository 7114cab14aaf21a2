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
constexpr int LEFT = 56;
constexpr int RIGHT = 16;
constexpr int TOP = 40;
constexpr int SLOT = 36;  // one level: four bars of 7 pixels and a gap
constexpr int BAR = 7;
constexpr int PLOT_HEIGHT = 150;
constexpr int PANEL_HEIGHT = PLOT_HEIGHT + 56;
constexpr int WIDTH = LEFT + LEVELS * SLOT + RIGHT;

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t INK = 0xFF202020;
constexpr std::uint32_t GRID = 0xFFDDDDDD;
constexpr std::uint32_t TARGET = 0xFFD03030;
constexpr std::uint32_t GEMS_DAY = 0xFF3A7BD5;
constexpr std::uint32_t GEMS_NIGHT = 0xFF1B2F5E;
constexpr std::uint32_t GOLD_DAY = 0xFFF0A830;
constexpr std::uint32_t GOLD_NIGHT = 0xFF8A5A10;
constexpr std::uint32_t LOST = 0xFFD03030;
constexpr double UNSPENT_TARGET = BALANCE.campaignUnspentShare;

// The rows the chart and the targets read: seed 1 on the shipped economy.
bool plain(const Outcome& row) { return row.seed == 1 && row.goldScale == 1.0; }

const Outcome* find(const std::vector<Outcome>& rows, const std::string& player, int level, const std::string& mode) {
  for (const Outcome& row : rows)
    if (plain(row) && row.player == player && row.level == level && row.mode == mode) return &row;
  return nullptr;
}

void drawPanel(platform::display::BitmapData& picture, const std::vector<Outcome>& rows, const std::string& player,
               int top) {
  const int bottom = top + 24 + PLOT_HEIGHT;
  write(picture, LEFT, top + 4, "player " + player, INK);
  for (int tenth = 0; tenth <= 4; ++tenth) {
    const int y = bottom - PLOT_HEIGHT * tenth / 4;
    box(picture, LEFT, y, LEVELS * SLOT, 1, tenth == 0 ? INK : GRID);
    write(picture, 8, y - 5, std::to_string(tenth * 25) + "%", INK);
  }
  // The unspent share the simple player must stay under.
  const int targetY = bottom - static_cast<int>(PLOT_HEIGHT * UNSPENT_TARGET);
  for (int x = LEFT; x < LEFT + LEVELS * SLOT; x += 8) box(picture, x, targetY, 4, 1, TARGET);
  for (int level = 1; level <= LEVELS; ++level) {
    const int x = LEFT + (level - 1) * SLOT + 3;
    const Outcome* day = find(rows, player, level, "day");
    const Outcome* night = find(rows, player, level, "night");
    const auto bar = [&](int slot, double share, std::uint32_t colour) {
      const int height = std::max(1, static_cast<int>(PLOT_HEIGHT * std::clamp(share, 0.0, 1.0) + 0.5));
      box(picture, x + slot * (BAR + 1), bottom - height, BAR, height, colour);
    };
    if (day) bar(0, day->gemsShare(), GEMS_DAY);
    if (night) bar(1, night->gemsShare(), GEMS_NIGHT);
    if (day) bar(2, day->unspentShare(), GOLD_DAY);
    if (night) bar(3, night->unspentShare(), GOLD_NIGHT);
    // A lost level: a red mark under its day or night pair of bars.
    if (day && day->lost()) box(picture, x, bottom + 3, BAR, 4, LOST);
    if (night && night->lost()) box(picture, x + BAR + 1, bottom + 3, BAR, 4, LOST);
    write(picture, x + (level < 10 ? 8 : 4), bottom + 10, std::to_string(level), INK);
  }
}

void drawLegend(platform::display::BitmapData& picture) {
  int x = LEFT;
  const auto key = [&](std::uint32_t colour, const std::string& text) {
    box(picture, x, 12, 10, 10, colour);
    write(picture, x + 14, 12, text, INK);
    x += 14 + static_cast<int>(text.size()) * LETTER_WIDTH + 20;
  };
  key(GEMS_DAY, "gems kept day");
  key(GEMS_NIGHT, "gems kept night");
  key(GOLD_DAY, "gold unspent day");
  key(GOLD_NIGHT, "gold unspent night");
  key(LOST, "lost");
  for (int dash = 0; dash < 3; ++dash) box(picture, x + dash * 8, 17, 4, 1, TARGET);
  write(picture, x + 28, 12, fixed(100 * UNSPENT_TARGET, 0) + "%", INK);
}

int count(const std::vector<Outcome>& rows, const std::function<bool(const Outcome&)>& which) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), which));
}

}  // namespace

bool drawOutcomeChart(const std::vector<Outcome>& rows, const std::string& pngFile) {
  std::vector<std::string> players(PLAYERS.begin(), PLAYERS.end());
  std::set<std::string> others;
  for (const Outcome& row : rows)
    if (plain(row) && std::find(players.begin(), players.end(), row.player) == players.end()) others.insert(row.player);
  players.insert(players.end(), others.begin(), others.end());
  const int height = TOP + static_cast<int>(players.size()) * PANEL_HEIGHT;
  platform::display::BitmapData picture(WIDTH, height, false, WHITE);
  drawLegend(picture);
  int top = TOP;
  for (const std::string& player : players) {
    drawPanel(picture, rows, player, top);
    top += PANEL_HEIGHT;
  }
  return picture.savePng(pngFile);
}

std::vector<std::string> checkCampaignTargets(const std::vector<Outcome>& rows) {
  std::vector<std::string> missed;
  std::vector<Outcome> simple;
  std::map<std::string, std::vector<Outcome>> byDay;
  for (const Outcome& row : rows) {
    if (!plain(row)) continue;
    if (row.player == PLAYER_SIMPLE) simple.push_back(row);
    if (row.mode == "day") byDay[row.player].push_back(row);
  }
  const auto need = [&](bool held, const std::string& what) {
    if (!held) missed.push_back(what);
  };
  const auto rowsOf = [&](const std::vector<Outcome>& list, std::size_t expected, const std::string& what) {
    need(list.size() == expected, what + ": " + std::to_string(list.size()) + " rows of " +
                                      std::to_string(expected));
    return list.size() == expected;
  };

  if (rowsOf(simple, 2 * LEVELS, "simple, seed 1, day and night")) {
    for (const Outcome& row : simple)
      need(row.towersBuilt <= BALANCE.mostTowers,
           "simple builds " + std::to_string(row.towersBuilt) + " towers on level " + std::to_string(row.level) +
               " by " + row.mode + " (at most " + std::to_string(BALANCE.mostTowers) + ")");
    const int frugal = count(simple, [](const Outcome& row) { return row.unspentShare() <= UNSPENT_TARGET; });
    need(frugal >= BALANCE.campaignFrugalPlays,
         "simple leaves at most " + fixed(100 * UNSPENT_TARGET, 0) + " % of its gold unspent on " +
             std::to_string(frugal) + " of 48 levels and modes (at least " +
             std::to_string(BALANCE.campaignFrugalPlays) + ")");
    for (const Outcome& row : simple)
      if (row.level <= 3)
        need(row.gemsKept == row.gemsTotal, "simple loses a gem on level " + std::to_string(row.level) +
                                                " by " + row.mode + " (chapter 1 keeps every gem)");
    const int pressed = count(simple, [](const Outcome& row) {
      return row.mode == "day" && row.level >= BALANCE.campaignPressedFrom && row.gemsKept < row.gemsTotal;
    });
    need(pressed >= BALANCE.campaignPressedLevels,
         "simple loses a gem on " + std::to_string(pressed) + " of the " +
             std::to_string(LEVELS - BALANCE.campaignPressedFrom + 1) + " levels of chapters " +
             std::to_string((BALANCE.campaignPressedFrom - 1) / 3 + 1) + " to 8 by day (at least " +
             std::to_string(BALANCE.campaignPressedLevels) + ")");
  }
  const auto losses = [&](const char* player, int least) {
    const std::vector<Outcome>& list = byDay[player];
    if (!rowsOf(list, LEVELS, std::string(player) + ", seed 1, by day")) return;
    const int lost = count(list, [](const Outcome& row) { return !row.won(); });
    need(lost >= least, std::string(player) + " loses " + std::to_string(lost) + " of 24 levels by day (at least " +
                            std::to_string(least) + ")");
  };
  losses(PLAYER_NO_UPGRADE, BALANCE.noUpgradeLosses);
  losses(PLAYER_RANDOM, BALANCE.randomLosses);
  losses(PLAYER_IDLE, LEVELS);
  return missed;
}

}  // namespace autoplay

// ---- the sweep's balance targets ---------------------------------------------

namespace autoplay {

namespace {

const char* const DAY = "day";
const char* const NIGHT = "night";
constexpr int CHAPTER_LEVELS = 3;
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
  explicit SweepTable(const std::vector<Outcome>& rows) {
    for (const Outcome& row : rows)
      if (row.goldScale == 1.0) m_plays[row.player][row.mode][row.level].push_back(&row);
  }
  const Levels& levels(const std::string& player, const std::string& mode) const {
    static const Levels none;
    const auto byPlayer = m_plays.find(player);
    if (byPlayer == m_plays.end()) return none;
    const auto byMode = byPlayer->second.find(mode);
    return byMode == byPlayer->second.end() ? none : byMode->second;
  }
  // Day, then night: those the player played.
  std::vector<std::string> modes(const std::string& player) const {
    std::vector<std::string> found;
    for (const char* mode : {DAY, NIGHT})
      if (!levels(player, mode).empty()) found.emplace_back(mode);
    return found;
  }

 private:
  std::map<std::string, std::map<std::string, Levels>> m_plays;
};

double wonShare(const Plays& plays) {
  if (plays.empty()) return 0;
  const auto won = std::count_if(plays.begin(), plays.end(), [](const Outcome* play) { return play->won(); });
  return static_cast<double>(won) / static_cast<double>(plays.size());
}

double medianOver(const Plays& plays, const std::function<double(const Outcome&)>& value) {
  std::vector<double> values;
  for (const Outcome* play : plays) values.push_back(value(*play));
  return median(std::move(values));
}

double meanGemsLost(const Plays& plays) {
  double lost = 0;
  for (const Outcome* play : plays) lost += play->gemsTotal - play->gemsKept;
  return plays.empty() ? 0 : lost / static_cast<double>(plays.size());
}

// The plays of a seed the other list also holds.
Plays sameSeeds(const Plays& plays, const Plays& other) {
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
// Of the levels from `from` on, the one whose value is the highest (or the
// lowest); none without such a level.
std::optional<Worst> worstLevel(const Levels& levels, int from, bool highest,
                                const std::function<double(const Plays&)>& value) {
  std::optional<Worst> worst;
  for (const auto& [level, plays] : levels) {
    if (level < from) continue;
    const double v = value(plays);
    if (!worst || (highest ? v > worst->value : v < worst->value)) worst = Worst{level, v};
  }
  return worst;
}

TargetCheck measured(std::string target, std::string figure, bool held) {
  return {std::move(target), std::move(figure), held ? TargetCheck::State::HELD : TargetCheck::State::MISSED};
}
TargetCheck notMeasured(std::string target, std::string why) {
  return {std::move(target), std::move(why), TargetCheck::State::NOT_MEASURED};
}

// A count of levels over the whole campaign from the levels played: held
// once reached, missed when even every level not played could not reach it.
TargetCheck campaignCount(std::string target, int counted, int played, int least) {
  std::string figure = std::to_string(counted) + " of the " + std::to_string(played) + " levels played";
  if (counted >= least) return measured(std::move(target), std::move(figure), true);
  if (counted + (LEVELS - played) < least) return measured(std::move(target), std::move(figure), false);
  return notMeasured(std::move(target), figure + "; the " + std::to_string(LEVELS - played) +
                                            " levels not played decide");
}

std::string levelsFrom(int level) { return "levels " + std::to_string(level) + "-" + std::to_string(LEVELS); }

void checkSimple(const SweepTable& table, std::vector<TargetCheck>& checks) {
  for (const std::string& mode : table.modes(PLAYER_SIMPLE)) {
    const Levels& levels = table.levels(PLAYER_SIMPLE, mode);
    const std::string by = " by " + mode;
    const Worst won = *worstLevel(levels, 1, false, wonShare);
    checks.push_back(measured("simple wins each level on >= " + asPercent(BALANCE.sureWinShare) + " of the seeds" + by,
                              "lowest " + asPercent(won.value) + ofLevel(won.level),
                              won.value >= BALANCE.sureWinShare - SLACK));
    const Worst empty = *worstLevel(levels, 1, true, [](const Plays& plays) {
      const auto none = std::count_if(plays.begin(), plays.end(), [](const Outcome* p) { return p->gemsKept == 0; });
      return static_cast<double>(none) / static_cast<double>(plays.size());
    });
    checks.push_back(measured("simple ends with 0 gems on <= " + asPercent(BALANCE.noGemsShare) +
                                  " of the seeds of each level" + by,
                              "most " + asPercent(empty.value) + ofLevel(empty.level),
                              empty.value <= BALANCE.noGemsShare + SLACK));
    const std::string last = "simple keeps a median >= " + fixed(BALANCE.lastLevelsGemsShare, 2) +
                             " of the gems on " + levelsFrom(BALANCE.lastLevelsFrom) + by;
    if (const auto kept = worstLevel(levels, BALANCE.lastLevelsFrom, false, [](const Plays& plays) {
          return medianOver(plays, [](const Outcome& p) { return p.gemsShare(); });
        })) {
      const Plays& plays = levels.at(kept->level);
      const double gems = medianOver(plays, [](const Outcome& p) { return double(p.gemsKept); });
      checks.push_back(measured(last,
                                "lowest " + fixed(gems, 1) + "/" + std::to_string(plays.front()->gemsTotal) +
                                    ofLevel(kept->level),
                                kept->value >= BALANCE.lastLevelsGemsShare - SLACK));
    } else {
      checks.push_back(notMeasured(last, levelsFrom(BALANCE.lastLevelsFrom) + " not played"));
    }
  }
}

void checkRaces(const SweepTable& table, std::vector<TargetCheck>& checks) {
  const std::string alone = "won on >= " + asPercent(BALANCE.mostSeedsShare) + " of the seeds";
  std::vector<int> counts;
  bool whole = true;
  for (const char* race : ONE_RACE_PLAYERS) {
    const std::string target = std::string(race) + " by day wins >= " + std::to_string(BALANCE.raceLevels) +
                               " of the " + std::to_string(LEVELS) + " levels (" + alone + ")";
    const Levels& levels = table.levels(race, DAY);
    if (levels.empty()) {
      checks.push_back(notMeasured(target, "not played by day"));
      whole = false;
      continue;
    }
    const int won = static_cast<int>(std::count_if(levels.begin(), levels.end(), [](const auto& level) {
      return wonShare(level.second) >= BALANCE.mostSeedsShare - SLACK;
    }));
    checks.push_back(campaignCount(target, won, static_cast<int>(levels.size()), BALANCE.raceLevels));
    counts.push_back(won);
    whole = whole && static_cast<int>(levels.size()) == LEVELS;
  }
  const std::string spread = "the one-race players' counts of levels won differ by <= " +
                             std::to_string(BALANCE.raceSpread);
  if (whole) {
    const auto [fewest, most] = std::minmax_element(counts.begin(), counts.end());
    checks.push_back(measured(spread,
                              "orc " + std::to_string(counts[0]) + ", undead " + std::to_string(counts[1]) +
                                  ", demon " + std::to_string(counts[2]),
                              *most - *fewest <= BALANCE.raceSpread));
  } else {
    checks.push_back(notMeasured(spread, "needs every level of the three by day"));
  }
  // Each level the three played, by the races that win it.
  const std::string each = "each level is " + alone + " by >= " + std::to_string(BALANCE.racesPerLevel) +
                           " of the three one-race players by day";
  std::optional<Worst> fewest;
  for (int level = 1; level <= LEVELS; ++level) {
    int winners = 0;
    bool played = true;
    for (const char* race : ONE_RACE_PLAYERS) {
      const Levels& levels = table.levels(race, DAY);
      const auto plays = levels.find(level);
      if (plays == levels.end()) {
        played = false;
        break;
      }
      winners += wonShare(plays->second) >= BALANCE.mostSeedsShare - SLACK ? 1 : 0;
    }
    if (played && (!fewest || winners < fewest->value)) fewest = Worst{level, double(winners)};
  }
  if (fewest) {
    checks.push_back(measured(each, "fewest " + fixed(fewest->value, 0) + ofLevel(fewest->level),
                              fewest->value >= BALANCE.racesPerLevel));
  } else {
    checks.push_back(notMeasured(each, "no level played by all three by day"));
  }
}

void checkNight(const SweepTable& table, std::vector<TargetCheck>& checks) {
  const Levels& days = table.levels(PLAYER_SIMPLE, DAY);
  const Levels& nights = table.levels(PLAYER_SIMPLE, NIGHT);
  const std::string extra = "simple loses >= " + fixed(BALANCE.nightExtraGemsLost, 1) +
                            " more gems per level by night than by day over " + levelsFrom(BALANCE.nightFrom) +
                            " (same seeds)";
  const std::string better = "on no level is simple's median of gems kept by night more than " +
                             fixed(BALANCE.nightMedianAboveDay, 0) + " above the day's (same seeds)";
  double extraSum = 0;
  int extraLevels = 0;
  std::optional<Worst> mostBetter;
  for (const auto& [level, nightPlays] : nights) {
    const auto day = days.find(level);
    if (day == days.end()) continue;
    const Plays night = sameSeeds(nightPlays, day->second);
    const Plays paired = sameSeeds(day->second, nightPlays);
    if (night.empty()) continue;
    if (level >= BALANCE.nightFrom) {
      extraSum += meanGemsLost(night) - meanGemsLost(paired);
      ++extraLevels;
    }
    const auto kept = [](const Outcome& p) { return double(p.gemsKept); };
    const double above = medianOver(night, kept) - medianOver(paired, kept);
    if (!mostBetter || above > mostBetter->value) mostBetter = Worst{level, above};
  }
  if (extraLevels > 0) {
    const double mean = extraSum / extraLevels;
    checks.push_back(measured(extra,
                              (mean >= 0 ? "+" : "") + fixed(mean, 2) + " over " + std::to_string(extraLevels) +
                                  " levels",
                              mean >= BALANCE.nightExtraGemsLost - SLACK));
  } else {
    checks.push_back(notMeasured(extra, "no level from " + std::to_string(BALANCE.nightFrom) +
                                            " played by day and by night on the same seeds"));
  }
  if (mostBetter) {
    checks.push_back(measured(better,
                              "most " + std::string(mostBetter->value >= 0 ? "+" : "") +
                                  fixed(mostBetter->value, 1) + ofLevel(mostBetter->level),
                              mostBetter->value <= BALANCE.nightMedianAboveDay + SLACK));
  } else {
    checks.push_back(notMeasured(better, "no level played by day and by night on the same seeds"));
  }
}

void checkCurve(const SweepTable& table, std::vector<TargetCheck>& checks) {
  std::map<int, std::pair<double, double>> lostOfTotal;
  for (const auto& [level, plays] : table.levels(PLAYER_SIMPLE, DAY)) {
    auto& [lost, total] = lostOfTotal[(level - 1) / CHAPTER_LEVELS + 1];
    for (const Outcome* play : plays) {
      lost += play->gemsTotal - play->gemsKept;
      total += play->gemsTotal;
    }
  }
  std::map<int, double> share;
  std::string shares;
  for (const auto& [chapter, counted] : lostOfTotal) {
    share[chapter] = counted.second > 0 ? counted.first / counted.second : 0;
    shares += (shares.empty() ? "" : " ") + std::to_string(chapter) + ":" + asPercent(share[chapter]);
  }
  const std::string rising = "simple's share of gems lost by day per chapter >= the chapter two before's";
  std::string falls;
  bool compared = false;
  for (const auto& [chapter, value] : share) {
    const auto before = share.find(chapter - 2);
    if (before == share.end()) continue;
    compared = true;
    if (value < before->second - SLACK) falls += (falls.empty() ? "" : ", ") + std::to_string(chapter);
  }
  if (compared) {
    checks.push_back(measured(rising, shares + (falls.empty() ? "" : "; below the chapter two before: " + falls),
                              falls.empty()));
  } else {
    checks.push_back(notMeasured(rising, "no two chapters two apart played by day"));
  }
  const int lastChapter = LEVELS / CHAPTER_LEVELS;
  const std::string hardest = "chapter " + std::to_string(lastChapter) + " is simple's hardest by day";
  const auto last = share.find(lastChapter);
  if (last != share.end() && share.size() > 1) {
    int next = 0;
    for (const auto& [chapter, value] : share)
      if (chapter != lastChapter && (next == 0 || value > share[next])) next = chapter;
    checks.push_back(measured(hardest,
                              asPercent(last->second) + ", the next " + asPercent(share[next]) + " (chapter " +
                                  std::to_string(next) + ")",
                              last->second >= share[next] - SLACK));
  } else {
    checks.push_back(notMeasured(hardest, "chapter " + std::to_string(lastChapter) +
                                              " and another not both played by day"));
  }
}

void checkGold(const SweepTable& table, std::optional<double> firstTierPrice, std::vector<TargetCheck>& checks) {
  for (const std::string& mode : table.modes(PLAYER_STEADY)) {
    const Levels& levels = table.levels(PLAYER_STEADY, mode);
    const std::string by = " on " + levelsFrom(BALANCE.goldFrom) + " by " + mode;
    const std::string notPlayed = levelsFrom(BALANCE.goldFrom) + " not played";
    const std::string atWave = "steady's median gold at a wave's start <= " +
                               std::to_string(BALANCE.goldTowersAtWave) + " first-tier towers" + by;
    const auto gold = worstLevel(levels, BALANCE.goldFrom, true, [](const Plays& plays) {
      return medianOver(plays, [](const Outcome& p) { return p.goldAtWaveMedian; });
    });
    if (!firstTierPrice) {
      checks.push_back(notMeasured(atWave, "no tower price in the settings"));
    } else if (!gold) {
      checks.push_back(notMeasured(atWave, notPlayed));
    } else {
      const double limit = BALANCE.goldTowersAtWave * *firstTierPrice;
      checks.push_back(measured(atWave,
                                "most " + fixed(gold->value, 0) + ofLevel(gold->level) + ", at most " +
                                    fixed(limit, 0),
                                gold->value <= limit + SLACK));
    }
    const std::string unspent = "steady's median unspent share <= " + asPercent(BALANCE.steadyUnspentShare) + by;
    if (const auto share = worstLevel(levels, BALANCE.goldFrom, true, [](const Plays& plays) {
          return medianOver(plays, [](const Outcome& p) { return p.unspentShare(); });
        })) {
      checks.push_back(measured(unspent, "most " + asPercent(share->value) + ofLevel(share->level),
                                share->value <= BALANCE.steadyUnspentShare + SLACK));
    } else {
      checks.push_back(notMeasured(unspent, notPlayed));
    }
  }
  for (const std::string& mode : table.modes(PLAYER_SIMPLE)) {
    const Levels& levels = table.levels(PLAYER_SIMPLE, mode);
    const std::string target = "the income timer pays <= " + asPercent(BALANCE.incomeShare) +
                               " of the gold simple receives on each level by " + mode + " (median)";
    // The timer pays on every level played, so a table without a figure
    // for it is one written before it was counted.
    const bool counted = std::any_of(levels.begin(), levels.end(), [](const auto& level) {
      return std::any_of(level.second.begin(), level.second.end(),
                         [](const Outcome* p) { return p->goldIncome > 0; });
    });
    if (!counted) {
      checks.push_back(notMeasured(target, "no gold_income in the table"));
      continue;
    }
    const Worst share = *worstLevel(levels, 1, true, [](const Plays& plays) {
      return medianOver(plays, [](const Outcome& p) { return p.goldReceived > 0 ? p.goldIncome / p.goldReceived : 0; });
    });
    checks.push_back(measured(target, "most " + asPercent(share.value) + ofLevel(share.level),
                              share.value <= BALANCE.incomeShare + SLACK));
  }
}

void checkWeaker(const SweepTable& table, std::vector<TargetCheck>& checks) {
  const std::string lostWhen = " (won on < " + asPercent(BALANCE.lostShare) + " of the seeds)";
  const auto lostLevels = [](const Levels& levels) {
    return static_cast<int>(std::count_if(levels.begin(), levels.end(), [](const auto& level) {
      return wonShare(level.second) < BALANCE.lostShare - SLACK;
    }));
  };
  for (const auto& [player, least] : {std::pair{PLAYER_RANDOM, BALANCE.randomLosses},
                                      std::pair{PLAYER_NO_UPGRADE, BALANCE.noUpgradeLosses}}) {
    for (const std::string& mode : table.modes(player)) {
      const Levels& levels = table.levels(player, mode);
      checks.push_back(campaignCount(std::string(player) + " loses >= " + std::to_string(least) + " of the " +
                                         std::to_string(LEVELS) + " levels by " + mode + lostWhen,
                                     lostLevels(levels), static_cast<int>(levels.size()), least));
      if (std::string(player) != PLAYER_RANDOM) continue;
      const std::string late = "random loses each level from " + std::to_string(BALANCE.randomLosesFrom) +
                               " on by " + mode + lostWhen;
      if (const auto won = worstLevel(levels, BALANCE.randomLosesFrom, true, wonShare)) {
        checks.push_back(measured(late, "most won " + asPercent(won->value) + ofLevel(won->level),
                                  won->value < BALANCE.lostShare - SLACK));
      } else {
        checks.push_back(notMeasured(late, levelsFrom(BALANCE.randomLosesFrom) + " not played"));
      }
    }
  }
  for (const std::string& mode : table.modes(PLAYER_IDLE)) {
    int played = 0;
    int won = 0;
    for (const auto& level : table.levels(PLAYER_IDLE, mode)) {
      const Plays& plays = level.second;
      played += static_cast<int>(plays.size());
      won += static_cast<int>(std::count_if(plays.begin(), plays.end(), [](const Outcome* p) { return p->won(); }));
    }
    checks.push_back(measured(std::string(PLAYER_IDLE) + " loses every level on every seed by " + mode,
                              "won " + std::to_string(won) + " of " + std::to_string(played) + " plays", won == 0));
  }
}

void checkTowers(const SweepTable& table, std::vector<TargetCheck>& checks) {
  for (const std::string& mode : table.modes(PLAYER_SIMPLE)) {
    const Worst most = *worstLevel(table.levels(PLAYER_SIMPLE, mode), 1, true, [](const Plays& plays) {
      double towers = 0;
      for (const Outcome* play : plays) towers = std::max(towers, double(play->towersBuilt));
      return towers;
    });
    checks.push_back(measured("simple builds <= " + std::to_string(BALANCE.mostTowers) +
                                  " towers on every play by " + mode,
                              "most " + fixed(most.value, 0) + ofLevel(most.level),
                              most.value <= BALANCE.mostTowers));
  }
}

}  // namespace

std::string TargetCheck::line() const {
  const char* mark = state == State::HELD ? "held          " : state == State::MISSED ? "MISSED        "
                                                                                       : "not measured  ";
  return mark + target + ": " + figure;
}

std::vector<TargetCheck> checkSweepTargets(const std::vector<Outcome>& rows, std::optional<double> firstTierPrice) {
  const SweepTable table(rows);
  std::vector<TargetCheck> checks;
  const auto absent = [&](const std::string& player, const std::string& what) {
    if (table.modes(player).empty()) checks.push_back(notMeasured(what, player + " not played"));
  };
  absent(PLAYER_SIMPLE, "the simple player's wins, gems and towers");
  checkSimple(table, checks);
  checkRaces(table, checks);
  checkNight(table, checks);
  checkCurve(table, checks);
  absent(PLAYER_STEADY, "the steady player's gold");
  checkGold(table, firstTierPrice, checks);
  absent(PLAYER_RANDOM, "the random player's losses");
  absent(PLAYER_NO_UPGRADE, "the noupgrade player's losses");
  absent(PLAYER_IDLE, "the idle player's losses");
  checkWeaker(table, checks);
  checkTowers(table, checks);
  return checks;
}

std::string targetLines(const std::vector<TargetCheck>& checks) {
  std::string text;
  for (const TargetCheck& check : checks) text += check.line() + "\n";
  return text;
}

bool anyMissed(const std::vector<TargetCheck>& checks) {
  return std::any_of(checks.begin(), checks.end(),
                     [](const TargetCheck& check) { return check.state == TargetCheck::State::MISSED; });
}

}  // namespace autoplay
