// What the campaign's whole outcome table shows: its chart and the targets
// that the players' strengths and the economy's tension must meet.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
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
constexpr double UNSPENT_TARGET = 0.3;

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
  write(picture, x + 28, 12, "30%", INK);
}

int count(const std::vector<Outcome>& rows, const std::function<bool(const Outcome&)>& which) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), which));
}

}  // namespace

bool drawOutcomeChart(const std::vector<Outcome>& rows, const std::string& pngFile) {
  const int height = TOP + static_cast<int>(PLAYERS.size()) * PANEL_HEIGHT;
  platform::display::BitmapData picture(WIDTH, height, false, WHITE);
  drawLegend(picture);
  int top = TOP;
  for (const char* player : PLAYERS) {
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
      need(row.towersBuilt <= 30, "simple builds " + std::to_string(row.towersBuilt) + " towers on level " +
                                      std::to_string(row.level) + " by " + row.mode + " (at most 30)");
    const int frugal = count(simple, [](const Outcome& row) { return row.unspentShare() <= UNSPENT_TARGET; });
    need(frugal >= 40, "simple leaves at most 30 % of its gold unspent on " + std::to_string(frugal) +
                           " of 48 levels and modes (at least 40)");
    for (const Outcome& row : simple)
      if (row.level <= 3)
        need(row.gemsKept == row.gemsTotal, "simple loses a gem on level " + std::to_string(row.level) +
                                                " by " + row.mode + " (chapter 1 keeps every gem)");
    const int pressed = count(simple, [](const Outcome& row) {
      return row.mode == "day" && row.level >= 13 && row.gemsKept < row.gemsTotal;
    });
    need(pressed >= 6, "simple loses a gem on " + std::to_string(pressed) +
                           " of the 12 levels of chapters 5 to 8 by day (at least 6)");
  }
  const auto losses = [&](const char* player, int least) {
    const std::vector<Outcome>& list = byDay[player];
    if (!rowsOf(list, LEVELS, std::string(player) + ", seed 1, by day")) return;
    const int lost = count(list, [](const Outcome& row) { return !row.won(); });
    need(lost >= least, std::string(player) + " loses " + std::to_string(lost) + " of 24 levels by day (at least " +
                            std::to_string(least) + ")");
  };
  losses(PLAYER_NO_UPGRADE, 12);
  losses(PLAYER_RANDOM, 16);
  losses(PLAYER_IDLE, LEVELS);
  return missed;
}

}  // namespace autoplay
